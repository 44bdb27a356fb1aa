// The headless mill dialog fed arbitrary scenes, server messages, dialog
// messages (clicks on points among them) and countdown ticks: the input's
// steps are read by common/testing/ClientFuzzSteps.h; here are the dialog's
// listed records, its input messages and countdowns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/testing/ClientFuzzSteps.h"
#include "platform/frame/testing/FuzzTable.h"
#include "rivvel/tests/ClientHarness.h"

namespace {

using rivvel::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace rivvel;
  if (scene) {
    switch (code) {
      case rivvel::GS_FREE: return sizeof(tagSceneFree);
      case rivvel::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_PLACE_PIECE: return sizeof(tagPlacePiece);
    case SC_REGRET_FAILED: return sizeof(tagRegretFailed);
    case SC_REGRET_RESULT: return sizeof(tagRegretResult);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_GAME_HISTORY: return sizeof(tagStepRecord);
    case SC_CAPTURE_PIECE: return sizeof(tagCapturePiece);
    case SC_MOVE_PIECE: return sizeof(tagMovePiece);
    default: return 0;
  }
}

// The dialog messages that take the player's input; the board's clicks
// appear most often.
constexpr UINT kDialogMessages[] = {
    rivvel::IDM_BOARD_CLICK,  rivvel::IDM_BOARD_CLICK,   rivvel::IDM_BOARD_CLICK,   rivvel::IDM_START,
    rivvel::IDM_REGRET,       rivvel::IDM_DRAW,          rivvel::IDM_GIVE_UP,       rivvel::IDM_SWAP,
    rivvel::IDM_SHOW_NUMBERS, rivvel::IDM_OPEN_VIEWER,   rivvel::IDM_REGRET_ANSWER, rivvel::IDM_DRAW_ANSWER};

// One table for the whole run, never torn down: its sound library must stay
// mapped while the fuzzer runs, also after the dialog closed itself (its
// start countdown) and let its own reference go.
ClientHarness* Table() {
  static ClientHarness* table = [] {
    rivvel::apptest::TableOptions options = rivvel::apptest::TwoChairs();
    options.screenWidth = 640;
    options.screenHeight = 480;
    auto* t = new ClientHarness(options);
    static const HMODULE kept = LoadLibrary("bass.dll");  // from the program's folder
    (void)kept;
    t->app->m_pMainWnd = nullptr;
    tctest::RecordSeatedWindows(*t);
    std::atexit([] { Table()->dlg->StopMusic(); });
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    // The last second of the start countdown closes the dialog for good (the
    // tests check it): the shared table would fuzz a closed window from then on.
    if (s.kind == tctest::ClientStepKind::CountdownTick && s.SecondsLeft() == 0) return;
    tctest::ApplyToFrameDialog(*Table()->dlg, s, kDialogMessages, rivvel::IDI_START_GAME, rivvel::IDI_START_GAME);
  });
  // The clocks' timer runs on the virtual clock.
  tctest::EndClientInput(*Table(), data, size, 1000);
  tctest::ResetFuzzTable(*Table());
  return 0;
}
