// The headless flower dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "common/testing/ClientFuzzSteps.h"
#include "fenrow/tests/ClientHarness.h"
#include "platform/frame/testing/FuzzTable.h"

namespace {

using fenrow::apptest::ClientHarness;

std::size_t ListedSize(bool scene, std::uint16_t code) {
  if (scene) {
    switch (code) {
      case 0: return sizeof(fenrow::tagSceneFree);
      case 101: return sizeof(fenrow::tagSceneOpening);
      case 102: return sizeof(fenrow::tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case 98: return sizeof(fenrow::SC_GAME_START);
    case 99: return sizeof(fenrow::SC_PLAY_START);
    case 101: return sizeof(fenrow::SC_OUT_CARD);
    case 102: return sizeof(fenrow::SC_SEND_CARD);
    case 103: return sizeof(fenrow::SC_OPERATE_NOTIFY);
    case 104: return sizeof(fenrow::SC_OPERATE_RESULT);
    case 106: return sizeof(fenrow::SC_GAME_END);
    case 108: return sizeof(fenrow::SC_SEAT_FLAG);
    case 109: return sizeof(fenrow::tagNoticeInfo);
    case 112: return sizeof(fenrow::SC_EXTRA_CARDS);
    case 124: return sizeof(fenrow::SC_OPENING_RESULT);
    default: return 0;
  }
}

// The dialog messages that take the player's input (the card-face buttons
// only reload pictures).
constexpr UINT kDialogMessages[] = {fenrow::IDM_START, fenrow::IDM_OUT_CARD, fenrow::IDM_OPERATE,
                                    fenrow::IDM_TRUSTEE_ON, fenrow::IDM_TRUSTEE_OFF};

// One table for the whole run. The music stream closes before the libraries'
// own objects go at exit (its windows are left: the toolkit's thread state is
// gone by then).
ClientHarness& Table() {
  return tctest::FuzzTable<ClientHarness>(640, 480, [](ClientHarness& t) { t.dlg->StopMusic(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table().dlg, s, kDialogMessages, fenrow::IDI_START_GAME, fenrow::IDI_OPERATE);
  });
  Table().host.Pump();
  return 0;
}
