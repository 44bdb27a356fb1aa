// Nesbet's headless dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks (common/testing/ClientFuzzSteps.h). A tick
// whose first record byte has bit 1 is the sea-bottom countdown's.
#include <cstddef>
#include <cstdint>

#include "common/testing/ClientFuzzSteps.h"
#include "nesbet/tests/AppHarness.h"
#include "platform/frame/testing/FuzzTable.h"

namespace {

// The size of the record the reader takes for a status or sub-command.
std::size_t ListedSize(bool scene, std::uint16_t code) {
  static tctest::ReadableSizes sizes;
  return sizes.Find(scene, code, [](bool isScene, std::uint16_t c, const std::uint8_t* zeros, std::size_t size) {
    if (isScene) {
      nesbet::SceneRecord out;
      return nesbet::ReadScene(static_cast<std::uint8_t>(c), zeros, size, out) != nesbet::ReadResult::BadSize;
    }
    nesbet::ServerRecord out;
    return nesbet::ReadServerMessage(c, zeros, size, out) != nesbet::ReadResult::BadSize;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nesbet::test::Harness;
  static Harness* const table = &tctest::FuzzTable<Harness, nesbet::test::HarnessOptions>(800, 600);
  static const UINT messages[] = {nesbet::IDM_START,   nesbet::IDM_OUT_CARD, nesbet::IDM_SEA_BOTTOM,
                                  nesbet::IDM_TRUSTEE, nesbet::IDM_LISTEN,   nesbet::IDM_OPERATE};
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    if (s.kind == tctest::ClientStepKind::CountdownTick && !s.record.empty() && (s.record[0] & 2)) {
      table->dlg->OnSeatTimer(s.Chair(), s.SecondsLeft(), nesbet::IDT_SEA_BOTTOM);
      return;
    }
    tctest::ApplyToFrameDialog(*table->dlg, s, messages, nesbet::IDT_START, nesbet::IDT_OPERATE);
  });
  tctest::EndClientInput(*table, data, size);
  tctest::ResetFuzzTable(*table);
  return 0;
}
