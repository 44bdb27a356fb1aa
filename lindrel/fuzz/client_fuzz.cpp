// The headless Lindrel dialog fed arbitrary scenes, server messages, dialog
// messages and clicks on the board through the kernel's sink: the input's
// steps are read by common/testing/ClientFuzzSteps.h (a countdown-tick step
// is a click here, at the step's code as a board cell).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/testing/ClientFuzzSteps.h"
#include "lindrel/app/GameClientDlg.h"
#include "lindrel/controls/ControlMessages.h"
#include "lindrel/tests/FakeKernel.h"
#include "platform/host/HeadlessHost.h"

namespace {

std::size_t ListedSize(bool scene, std::uint16_t code) {
  using namespace lindrel;
  if (scene) return code == GS_RACING ? sizeof(tagSceneRacing) : 0;
  switch (code) {
    case SC_GAME_START: return sizeof(tagGameStart);
    case SC_GAME_END: return sizeof(tagGameEnd);
    case SC_SEAT_OUT: return sizeof(tagSeatOut);
    case SC_LINK_MADE: return sizeof(tagLinkMade);
    case SC_NEW_BOARD: return sizeof(tagNewBoard);
    default: return 0;
  }
}

// The messages the board, the view and the panel send the dialog (the exit
// button is left out: it would close the table for the rest of the run).
constexpr UINT kDialogMessages[] = {
    lindrel::panel::IDM_START,    lindrel::IDM_LINKED,         lindrel::IDM_USED_COMPASS,
    lindrel::IDM_SHUFFLED,        lindrel::IDM_COUNTDOWN,      lindrel::IDM_PLAY_SOUND,
    lindrel::panel::IDM_PRACTICE, lindrel::panel::IDM_COMPASS, lindrel::panel::IDM_BOMB};

struct Table {
  host::HeadlessHost host;
  std::unique_ptr<CWinApp> app;
  lindreltest::CFakeKernel kernel;
  lindrel::CGlobalOptions options;
  std::unique_ptr<lindrel::CGameClientDlg> dlg;
  Table() {
    wnd::SetHost(&host);
    host.SetScreen(1280, 800);
    SetResourceRoot(LINDREL_ART_DIR);
    app = std::make_unique<CWinApp>("lindrel");
    kernel.me.wChairID = 1;
    dlg = std::make_unique<lindrel::CGameClientDlg>();
    dlg->SetKernel(&kernel);
    dlg->SetGlobalOptions(&options);
    dlg->Create(lindrel::CGameClientDlg::IDD, nullptr);
    app->m_pMainWnd = dlg.get();
  }
};

// One table for the whole run, never torn down.
Table* TheTable() {
  static Table* table = new Table();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Table* t = TheTable();
  lindrel::CGameClientDlg& dlg = *t->dlg;
  if (size > 0) t->kernel.lookon = data[0] & 1;
  dlg.ResetClient();
  tctest::WalkClientSteps(data, size, ListedSize, [&](const tctest::ClientStep& s) {
    switch (s.kind) {
      case tctest::ClientStepKind::Scene:
        dlg.OnSceneMessage(static_cast<BYTE>(s.code), s.watching, s.record.data(), s.Size());
        break;
      case tctest::ClientStepKind::ServerMessage:
        dlg.OnSocketMessage(tableframe::CMD_Command{static_cast<WORD>(s.code & 1 ? 400 : s.code >> 4), s.code},
                            s.record.data(), s.Size());
        dlg.OnSocketMessage(tableframe::CMD_Command{lindrel::MDM_GAME, s.code}, s.record.data(), s.Size());
        break;
      case tctest::ClientStepKind::DialogMessage:
        dlg.SendMessage(kDialogMessages[s.code % std::size(kDialogMessages)], s.WParam(), s.LParam());
        break;
      case tctest::ClientStepKind::CountdownTick: {
        lindrel::CD3DWnd& board = dlg.View().m_D3DWnd;
        t->host.Click(board.GetSafeHwnd(), (s.code & 0xFF) * 4, (s.code >> 8) * 3);
        break;
      }
    }
  });
  t->host.RunFor(40);  // a few frames of the board on the virtual clock
  return 0;
}
