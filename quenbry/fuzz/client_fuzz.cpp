// Quenbry's headless dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns.
#include <cstddef>
#include <cstdint>

#include "common/testing/ClientFuzzSteps.h"
#include "platform/frame/testing/FuzzTable.h"
#include "quenbry/tests/ClientHarness.h"

namespace {

using quenbry::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace quenbry;
  if (scene) {
    switch (code) {
      case quenbry::GS_FREE: return sizeof(tagSceneFree);
      case quenbry::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_PLAY_START: return sizeof(tagPlayStart);
    case SC_OPERATE_NOTIFY: return sizeof(tagOperateNotify);
    case SC_OUT_CARD: return sizeof(tagOutCard);
    case SC_SEND_CARD: return sizeof(tagSendCard);
    case SC_OPERATE_RESULT: return sizeof(tagOperateResult);
    case SC_DECLARED_WEAVE: return sizeof(tagDeclaredWeave);
    case SC_TRUSTEE: return sizeof(tagTrustee);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_TURN_CARD: return sizeof(tagTurnCard);
    case SC_TURNED_TO_STRIP: return sizeof(tagTurnedToStrip);
    case SC_OUT_TO_STRIP: return sizeof(tagOutToStrip);
    case SC_OWN_TURN: return sizeof(tagOwnTurn);
    case SC_LAUGH_HU: return sizeof(tagLaughHu);
    case SC_GAME_TYPE: return sizeof(tagGameType);
    case SC_TYPE_CHOICE: return sizeof(tagTypeChoice);
    case SC_BANKER: return sizeof(tagBanker);
    default: return 0;
  }
}

// The dialog messages that take the player's input.
constexpr UINT kDialogMessages[] = {quenbry::IDM_START,           quenbry::IDM_TRUSTEE,     quenbry::IDM_GAME_TYPE_1,
                                    quenbry::IDM_GAME_TYPE_1 + 1, quenbry::IDM_GAME_TYPE_4, quenbry::IDM_OPERATE,
                                    quenbry::IDM_OUT_CARD};

// One table for the whole run, its players playing a hand.
ClientHarness& Table() {
  return tctest::FuzzTable<ClientHarness>(640, 480, [](ClientHarness& t) { t.dlg->StopMusic(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool playing = [] {
    Table().AllPlaying();
    return true;
  }();
  (void)playing;
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table().dlg, s, kDialogMessages, quenbry::IDI_START_GAME, quenbry::IDI_OUT_CARD);
  });
  tctest::EndClientInput(Table(), data, size);
  tctest::ResetFuzzTable(Table());
  return 0;
}
