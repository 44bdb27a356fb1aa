// The headless Lindrel dialog fed arbitrary scenes, server messages, dialog
// messages and clicks on the board through the kernel's sink: the input's
// steps are read by common/testing/ClientFuzzSteps.h (a countdown-tick step
// is a click here, on the board cell its code names).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    lindreltest::LinkModules(&kernel);
    dlg = std::make_unique<lindrel::CGameClientDlg>();
    dlg->SetGlobalOptions(&options);
    dlg->Create(lindrel::CGameClientDlg::IDD, nullptr);
    // Hidden: nothing is painted, so a run goes fast; clicks pick cells directly.
    dlg->ShowWindow(SW_HIDE);
    app->m_pMainWnd = dlg.get();
  }
  // The kernel's logs of what the dialog sent.
  void TakeRequests() {
    kernel.sent.clear();
    kernel.chats.clear();
  }
};

// One table for the whole run, never torn down; its music and its board's
// tick thread are stopped before the process's own teardown, which would
// wait on them.
Table* TheTable() {
  static Table* table = [] {
    auto* t = new Table();
    std::atexit([] {
      TheTable()->dlg->Music().Stop(false);
      if (TheTable()->dlg->GetSafeHwnd()) TheTable()->dlg->DestroyWindow();
    });
    return t;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Table* t = TheTable();
  lindrel::CGameClientDlg& dlg = *t->dlg;
  if (size > 0) t->kernel.lookon = data[0] & 1;
  // Practice boards and shuffles draw from the board's generator: the same
  // draws for an input whatever ran before it.
  dlg.View().m_D3DWnd.Random().seed(1);
  // Its clock starts afresh too; an input whose last byte is odd owes it
  // half a second, so that its first frame steps the countdown and the
  // link animations.
  dlg.View().m_D3DWnd.RestartFrameClock(size > 0 && (data[size - 1] & 1) ? 500 : 0);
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
      case tctest::ClientStepKind::CountdownTick:
        // A click: only a running board takes it, as its mouse handler does.
        if (dlg.View().m_D3DWnd.IsRunning()) dlg.View().m_D3DWnd.SelectCell(s.code & 0xFF, s.code >> 8);
        break;
    }
  });
  // Two frames of the board on the virtual clock (the second copies a grey
  // board back from its cache).
  tctest::EndClientInput(*t, data, size, 20);
  // A fresh table for the next input, made now so that what this input
  // allocated is freed within it (the leak checker scans the heap only
  // after an input that leaves more allocated than it found).
  dlg.ResetClient();
  dlg.View().m_ListView.SendMessage(WM_COMMAND, lindrel::panel::IDC_CLEAR, 0);
  dlg.Music().Pause();  // a game start resumes it from the top
  // What the reset posted is handled, and what it logged dropped.
  t->host.Pump();
  t->TakeRequests();
  t->host.ForgetHistory();
  return 0;
}
