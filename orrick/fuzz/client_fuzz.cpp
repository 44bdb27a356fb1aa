// The headless character-card dialog fed arbitrary scenes, server messages,
// dialog messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/testing/ClientFuzzSteps.h"
#include "orrick/tests/ClientHarness.h"
#include "platform/frame/testing/FuzzTable.h"

namespace {

using orrick::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace orrick;
  if (scene) {
    switch (code) {
      case orrick::GS_FREE: return sizeof(tagSceneFree);
      case orrick::GS_OPENING: return sizeof(tagSceneOpening);
      case orrick::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_PLAY_START: return sizeof(tagPlayStart);
    case SC_OPERATE_NOTIFY: return sizeof(tagOperateNotify);
    case SC_OUT_CARD: return sizeof(tagOutCard);
    case SC_SEND_CARD: return sizeof(tagSendCard);
    case SC_EXTRA_CARD: return sizeof(tagExtraCard);
    case SC_OPERATE_RESULT: return sizeof(tagOperateResult);
    case SC_OPENING_RESULT: return sizeof(tagOpeningResult);
    case SC_OPENING_NOTIFY: return sizeof(tagOpeningNotify);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_GAME_TYPE: return sizeof(tagGameType);
    case SC_TYPE_CHOICE: return sizeof(tagTypeChoice);
    case SC_BANKER: return sizeof(tagBanker);
    default: return 0;
  }
}

// The dialog messages that take the player's input.
constexpr UINT kDialogMessages[] = {orrick::IDM_START,     orrick::IDM_GAME_TYPE_A, orrick::IDM_GAME_TYPE_B,
                                    orrick::IDM_AUTO_PLAY, orrick::IDM_OPERATE,     orrick::IDM_OUT_CARD};

// One table for the whole run; the music stream closes at exit.
ClientHarness& Table() {
  return tctest::FuzzTable<ClientHarness>(640, 480, [](ClientHarness& t) { t.dlg->StopMusic(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table().dlg, s, kDialogMessages, orrick::IDI_START_GAME, orrick::IDI_OPERATE);
  });
  tctest::EndClientInput(Table(), data, size);
  tctest::ResetFuzzTable(Table());
  return 0;
}
