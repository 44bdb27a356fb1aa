// The headless snooker dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns. Both countdown kinds tick as the shot
// countdown: the placing countdown closes the client when the D is full, and
// the runs after it need an open dialog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/testing/ClientFuzzSteps.h"
#include "platform/frame/testing/FuzzTable.h"
#include "sotterby/tests/ClientHarness.h"

namespace {

using sotterby::apptest::ClientHarness;
using tctest::TableOptions;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace sotterby;
  if (scene) return code == sotterby::GS_PLAYING ? sizeof(tagScenePlay) : code == sotterby::GS_FREE ? 1 : 0;
  switch (code) {
    case SC_AIM: return sizeof(tagAimRecord);
    case SC_SHOT: return sizeof(tagShotRecord);
    case SC_SHOT_OUTCOME: return sizeof(tagShotOutcome);
    case SC_CUE_BALL_POTTED: return sizeof(tagCueBallPotted);
    case SC_CUE_BALL_PLACED: return sizeof(tagCueBallPlaced);
    case SC_FOUL_BALLS: return sizeof(tagFoulBalls);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_GAME_START: return sizeof(tagGameStart);
    default: return 0;
  }
}

constexpr UINT kDialogMessages[] = {sotterby::IDM_START,   sotterby::IDM_SHOOT,    sotterby::IDM_PLACE_CUE_BALL,
                                    sotterby::IDM_GIVE_UP, sotterby::IDM_OFFER_DRAW, sotterby::IDM_LET_PLAY,
                                    sotterby::IDM_DRAW_ANSWER};

// One table for the whole run, never torn down: its sound library must stay
// mapped while the fuzzer runs. The tick thread and the painter wait on the
// toolkit's clock: they end with the window, before the process's own
// teardown would wait on them.
ClientHarness& Table() {
  static ClientHarness& table = tctest::FuzzTable<ClientHarness>(
      1920, 1080,
      [](ClientHarness& t) {
        if (t.dlg->GetSafeHwnd()) t.dlg->DestroyWindow();
      },
      TableOptions{.meChair = sotterby::apptest::kMe, .names = {"玩家", "对手"}});
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table().dlg, s, kDialogMessages, sotterby::IDI_SHOT, sotterby::IDI_SHOT);
  });
  tctest::EndClientInput(Table(), data, size, 20);
  tctest::ResetFuzzTable(Table());
  return 0;
}
