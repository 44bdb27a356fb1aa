// The headless poker dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns. The start countdown is left out: at 0
// it closes the client, and the runs after it need an open dialog.
#include <cstddef>
#include <cstdint>

#include "common/testing/ClientFuzzSteps.h"
#include "platform/frame/testing/FuzzTable.h"
#include "pendry/tests/ClientHarness.h"

namespace {

using pendry::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace pendry;
  if (scene) {
    switch (code) {
      case pendry::GS_FREE: return sizeof(tagSceneFree);
      case pendry::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_ADD_SCORE: return sizeof(tagAddScore);
    case SC_GIVE_UP: return sizeof(tagGiveUp);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_COMPARE_CARD: return sizeof(tagCompareCard);
    case SC_LOOK_CARD: return sizeof(tagLookCard);
    case SC_PLAYER_EXIT: return sizeof(tagPlayerExit);
    case SC_OPEN_CARD: return sizeof(tagOpenCard);
    case SC_WAIT_COMPARE: return sizeof(tagWaitCompare);
    case SC_SHOW_CARDS: return sizeof(tagShowCards);
    default: return 0;
  }
}

// The dialog messages that take the player's input and the view's ends.
constexpr UINT kDialogMessages[] = {
    pendry::IDM_START,        pendry::IDM_RAISE_PANEL, pendry::IDM_RAISE_CLEAR,   pendry::IDM_RAISE_MAX,
    pendry::IDM_LOOK_CARD,    pendry::IDM_COMPARE_CARD, pendry::IDM_OPEN_CARD,    pendry::IDM_GIVE_UP,
    pendry::IDM_TURN_READY,   pendry::IDM_ADD_SCORE,   pendry::IDM_COMPARE_CHAIR, pendry::IDM_FLASH_END,
    pendry::IDM_AUTO_FOLLOW,  pendry::IDM_RAISE_CANCEL, pendry::IDM_VOICE_ON,     pendry::IDM_VOICE_OFF};

// One table for the whole run, never torn down: its sound library must stay
// mapped while the fuzzer runs.
ClientHarness* Table() {
  static ClientHarness* table = [] {
    auto* t = new ClientHarness();
    t->app->m_pMainWnd = nullptr;
    tctest::RecordSeatedWindows(*t);
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table()->dlg, s, kDialogMessages, pendry::IDI_CHOOSE_COMPARE,
                               pendry::IDI_USER_ACTION);
  });
  tctest::EndClientInput(*Table(), data, size, 200);
  tctest::ResetFuzzTable(*Table());
  return 0;
}
