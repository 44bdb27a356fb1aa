// Morvane's headless dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks (common/testing/ClientFuzzSteps.h). A tick
// whose first record byte has bit 1 is the exchange countdown's, bit 2 the
// after-end countdown's. The save and leave requests stay out: one writes
// into the program's folder, the other closes the table.
#include <cstddef>
#include <cstdint>

#include "common/testing/ClientFuzzSteps.h"
#include "morvane/tests/AppHarness.h"
#include "platform/frame/testing/FuzzTable.h"

namespace {

// The size of the record the reader takes for a status or sub-command.
std::size_t ListedSize(bool scene, std::uint16_t code) {
  static tctest::ReadableSizes sizes;
  return sizes.Find(scene, code, [](bool isScene, std::uint16_t c, const std::uint8_t* zeros, std::size_t size) {
    if (isScene) {
      morvane::SceneRecord out;
      return morvane::ReadScene(static_cast<std::uint8_t>(c), zeros, size, out) != morvane::ReadResult::BadSize;
    }
    morvane::ServerRecord out;
    return morvane::ReadServerMessage(c, zeros, size, out) != morvane::ReadResult::BadSize;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using morvane::test::Harness;
  static Harness* const table = &tctest::FuzzTable<Harness, morvane::test::HarnessOptions>(800, 600);
  static const UINT messages[] = {morvane::IDM_START,          morvane::IDM_OUT_CARD,  morvane::IDM_TRUSTEE,
                                  morvane::IDM_EXCHANGE_CONFIRM, morvane::IDM_SWITCH_TABLE, morvane::IDM_SHOW_TING,
                                  morvane::IDM_HOVER_TING,     morvane::IDM_GAME_TYPE, morvane::IDM_GAME_TYPE_2,
                                  morvane::IDM_EXCHANGE_SHOWN, morvane::IDM_OPERATE};
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    if (s.kind == tctest::ClientStepKind::CountdownTick && !s.record.empty() && (s.record[0] & 6)) {
      const UINT id = (s.record[0] & 2) ? morvane::IDT_EXCHANGE : morvane::IDT_AFTER_END;
      table->dlg->OnSeatTimer(s.Chair(), s.SecondsLeft(), id);
      return;
    }
    tctest::ApplyToFrameDialog(*table->dlg, s, messages, morvane::IDT_START, morvane::IDT_OPERATE);
  });
  tctest::EndClientInput(*table, data, size);
  tctest::ResetFuzzTable(*table);
  return 0;
}
