// The headless sample dialog fed arbitrary scenes, server messages, dialog
// messages and countdown ticks: the input's steps are read by
// common/testing/ClientFuzzSteps.h; here are the dialog's listed records,
// its input messages and countdowns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/testing/ClientFuzzSteps.h"
#include "platform/frame/testing/FuzzTable.h"
#include "platform/frame/testing/Program.h"
#include "sample/app/GameClientDlg.h"
#include "sample/app/Messages.h"

namespace {

struct Harness : tctest::TableHarness<sample::CGameClientApp, sample::CGameClientDlg> {
  explicit Harness(const tctest::TableOptions& options) : TableHarness(tctest::Program(), options) {}
};

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace sample;
  if (scene) {
    switch (code) {
      case sample::GS_FREE: return sizeof(tagSceneFree);
      case sample::GS_PLAYING: return sizeof(tagScenePlay);
      default: return 0;
    }
  }
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_SEND_CARD: return sizeof(tagSendCard);
    case SC_PLAY_CARD: return sizeof(tagPlayCard);
    default: return 0;
  }
}

constexpr UINT kDialogMessages[] = {sample::IDM_START, sample::IDM_PLAY_CARD};

Harness* Table() {
  return &tctest::FuzzTable<Harness>(640, 480, [](Harness& t) { t.dlg->StopMusic(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tctest::WalkClientSteps(data, size, ListedSize, [](const tctest::ClientStep& s) {
    tctest::ApplyToFrameDialog(*Table()->dlg, s, kDialogMessages, sample::IDI_START_GAME, sample::IDI_PLAY_CARD);
  });
  tctest::EndClientInput(*Table(), data, size);
  tctest::ResetFuzzTable(*Table());
  return 0;
}
