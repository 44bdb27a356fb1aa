// The headless Mabrel dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns.
#include <cstddef>
#include <cstdint>

#include "common/testing/ClientFuzzSteps.h"
#include "mabrel/app/GameClientDlg.h"
#include "platform/frame/testing/FuzzTable.h"
#include "platform/frame/testing/Program.h"

namespace {

struct Harness : tctest::TableHarness<mabrel::CGameClientApp, mabrel::CGameClientDlg> {
  explicit Harness(const tctest::TableOptions& options) : TableHarness(tctest::Program(), options) {}
};

// Gives the record size for a listed code and 0 for any other. The scene flag is needed because
// the two number ranges overlap: 101 is GS_PLAYING as a scene but SC_OUT_CARD as a message.
std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace mabrel;
  if (scene) {
    switch (code) {
      case mabrel::GS_FREE: return sizeof(tagSceneFree);
      case mabrel::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_OUT_CARD: return sizeof(tagOutCard);
    case SC_SEND_CARD: return sizeof(tagSendCard);
    case SC_OPERATE_NOTIFY: return sizeof(tagOperateNotify);
    case SC_OPERATE_RESULT: return sizeof(tagOperateResult);
    case SC_SEA_BOTTOM: return sizeof(tagSeaBottom);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_DICE: return sizeof(tagDice);
    case SC_TRUSTEE: return sizeof(tagTrustee);
    default: return 0;
  }
}

constexpr UINT kDialogMessages[] = {mabrel::IDM_START, mabrel::IDM_OUT_CARD, mabrel::IDM_SEA_BOTTOM,
                                    mabrel::IDM_TRUSTEE, mabrel::IDM_OPERATE};

Harness* Table() {
  tctest::TableOptions options;
  // Names and genders are listed by chair, so the player's own entry is at index 2. The genders
  // cover 0, 1 and 2, which take both the A_ and the B_ branch of ActionVoicePath.
  options.meChair = 2;
  options.names = {"东家", "南家", "玩家", "北家"};
  options.genders = {1, 2, 1, 0};
  return &tctest::FuzzTable<Harness>(
      800, 600,
      [](Harness& t) {
        // The dialog may have lost its window already, so the handle is tested first.
        if (t.dlg->GetSafeHwnd()) t.dlg->DestroyWindow();
      },
      options);
}

}  // namespace

// Plays one input in order: the steps are applied to the dialog, then the input is closed, and the
// table is reset last so that the next input does not start from this one's state.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table()->dlg, s, kDialogMessages, mabrel::IDT_START, mabrel::IDT_OPERATE);
  });
  tctest::EndClientInput(*Table(), data, size);
  tctest::ResetFuzzTable(*Table());
  return 0;
}
