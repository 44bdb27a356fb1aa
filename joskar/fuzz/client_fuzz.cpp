// The headless Dou Dizhu dialog fed arbitrary scenes, server messages,
// dialog messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records, its
// input messages and countdowns. Leaving (a close of the dialog) is left
// out: the runs after it need an open dialog.
#include <cstddef>
#include <cstdint>

#include "common/testing/ClientFuzzSteps.h"
#include "platform/frame/testing/FuzzTable.h"
#include "joskar/tests/ClientHarness.h"

namespace {

using joskar::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace joskar;
  if (scene) {
    switch (code) {
      case joskar::GS_FREE: return sizeof(tagStatusFree);
      case joskar::GS_CALL: return sizeof(tagStatusCall);
      case joskar::GS_ROB: return sizeof(tagStatusRob);
      case joskar::GS_DOUBLE: return sizeof(tagStatusDouble);
      case joskar::GS_PLAYING: return sizeof(tagStatusPlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_TRUSTEE: return sizeof(CMD_S_Trustee);
    case SC_GAME_START: return sizeof(CMD_S_GameStart);
    case SC_CALL_SCORE: return sizeof(CMD_S_CallScore);
    case SC_BANKER_INFO: return sizeof(CMD_S_BankerInfo);
    case SC_OUT_CARD: return sizeof(CMD_S_OutCardHead) + 1;  // one card and its concrete card
    case SC_PASS_CARD: return sizeof(CMD_S_PassCard);
    case SC_GAME_END: return sizeof(CMD_S_GameEnd);
    case SC_SHOW_CARD: return sizeof(CMD_S_ShowCard);
    case SC_ROB_BANKER: return sizeof(CMD_S_RobBanker);
    case SC_SHOW_CARD_NOW: return sizeof(CMD_S_ShowCardNow);
    case SC_DOUBLE: return sizeof(CMD_S_Double);
    default: return 0;
  }
}

constexpr UINT kDialogMessages[] = {
    joskar::IDM_START,      joskar::IDM_OUT_CARD,     joskar::IDM_PASS_CARD,    joskar::IDM_CALL_SCORE,
    joskar::IDM_OUT_PROMPT, joskar::IDM_TRUSTEE,      joskar::IDM_SORT_HAND,    joskar::IDM_START_SHOWN,
    joskar::IDM_SHOW_NOW,   joskar::IDM_ROB_BANKER,   joskar::IDM_SHOW_AT_PLAY, joskar::IDM_DOUBLE,
    joskar::IDM_SWITCH_TABLE, joskar::IDM_LEFT_HIT_CARD, joskar::IDM_RIGHT_HIT_CARD};

// The table, with what Joskar keeps outside its reset hooks undone between
// inputs: the voices asked for, and the sounds, which never play out on the
// silent mixer.
struct FuzzHarness : ClientHarness {
  using ClientHarness::ClientHarness;
  void OnNewTable() {
    dlg->m_PlayedVoices.clear();
    if (irrklang::ISoundEngine* sound = dlg->SoundEngine()) sound->stopAllSounds();
  }
};

// One table for the whole run, on a small screen where it repaints cheaply.
FuzzHarness& Table() {
  static FuzzHarness& table = tctest::FuzzTable<FuzzHarness>(800, 600, nullptr, joskar::apptest::Options());
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table().dlg, s, kDialogMessages, joskar::IDI_START_GAME, joskar::IDI_OUT_CARD);
  });
  tctest::EndClientInput(Table(), data, size, 300);
  tctest::ResetFuzzTable(Table());
  return 0;
}
