// A client's game dialog on the shared headless host, seated at a table of
// N chairs through the frame, with a link that records every request and a
// profile in a temporary folder of its own. Tests, fuzz targets and
// benchmarks drive it directly: scenes and messages into the frame's hooks,
// seat countdowns on virtual time. TableRun (TableRun.h) plays a whole table
// script through the program instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/frame/GameFrameApp.h"
#include "platform/frame/testing/RecordingLink.h"
#include "platform/frame/testing/SharedHost.h"
#include "platform/frame/testing/TempDir.h"
#include "win/winbase.h"

namespace tctest {

// Where a client's built program lives and what its profile is called.
struct ClientFolders {
  std::string name;     // the program's name: "<name>.ini" is its profile
  std::string program;  // the folder of the built program
  std::string resources;  // its res/ folder ("" = program + "/res")
};

struct TableOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  WORD meChair = 1;
  bool watching = false;
  WORD tableKind = 0;
  BYTE autoReady = 0;  // the table readies the players itself
  // One entry per chair: the table has as many chairs as there are names.
  std::vector<std::string> names = {"东家", "玩家", "西家"};
  std::vector<BYTE> genders = {1, 2, 1};  // per chair; a missing one is 1
};

// The shared host with a screen of `width` x `height` (a 40-pixel task bar
// off its work area) and `client`'s folders as the program's.
inline host::HeadlessHost& HostFor(const ClientFolders& client, int width, int height) {
  host::HeadlessHost& host = SharedHost();
  host.SetScreen(width, height);
  host.SetWorkArea(RECT{0, 0, width, height - 40});
  SetProgramFolder(client.program);
  SetResourceRoot(client.resources.empty() ? client.program + "/res" : client.resources);
  return host;
}

// `app`'s game dialog made, linked to a recording link that logs into
// `requests`, created and shown (or left to its view to show), as the frame
// does before it seats a table; `app` has it as its main window.
template <class TDlg, class TApp>
TDlg* OpenGameDialog(TApp& app, std::vector<SentRequest>* requests) {
  auto* dlg = static_cast<TDlg*>(app.CreateGameDialog());
  app.m_pMainWnd = dlg;
  dlg->SetTableLink(std::make_unique<RecordingLink>(requests));
  dlg->CreateFrame();
  dlg->InitGameClient();
  dlg->ShowGameFrame();
  return dlg;
}

// Everything ready handled, and a quit request dropped: a dialog that closed
// itself as the main window asked the loop to end, and the next table of the
// test program must not end with it.
inline void PumpWithoutQuit(host::HeadlessHost& host) {
  host.Pump();
  MSG quit;
  while (PeekMessage(&quit, nullptr, 0, 0, PM_NOREMOVE) && quit.message == WM_QUIT) {
    PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE);
    host.Pump();
  }
}

// Takes the dialog and then the application down. The dialog is no longer
// the main window when it goes, and a dialog that closed itself leaves no
// quit behind: a main window's end would end the loop that the next table
// runs in.
template <class TApp, class TDlg>
void CloseGameDialog(std::unique_ptr<TApp>& app, TDlg*& dlg, host::HeadlessHost& host) {
  app->m_pMainWnd = nullptr;
  if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
  PumpWithoutQuit(host);
  delete dlg;
  dlg = nullptr;
  app.reset();
  PumpWithoutQuit(host);
}

template <class TApp, class TDlg>
class TableHarness {
 public:
  TableHarness(const ClientFolders& client, const TableOptions& options)
      : host(HostFor(client, options.screenWidth, options.screenHeight)), m_dir(client.name + "_profile") {
    profile = m_dir.File(client.name + ".ini");
    wnd::SetProfilePath(profile);

    app = std::make_unique<TApp>();
    dlg = OpenGameDialog<TDlg>(*app, &requests);

    tableframe::TableSetup setup;
    setup.attribute.wChairCount = static_cast<WORD>(options.names.size());
    setup.attribute.wTableKind = options.tableKind;
    setup.attribute.cbAutoReady = options.autoReady;
    setup.meChair = options.meChair;
    setup.watching = options.watching;
    for (WORD chair = 0; chair < options.names.size(); ++chair) {
      tableframe::ScriptUser user;
      user.chair = chair;
      user.name = options.names[chair];
      user.gender = chair < options.genders.size() ? options.genders[chair] : 1;
      setup.users.push_back(tableframe::MakeUserData(user));
    }
    dlg->OnLinkTable(setup);
    host.Pump();
  }

  // The profile folder goes last.
  ~TableHarness() { CloseGameDialog(app, dlg, host); }
  TableHarness(const TableHarness&) = delete;
  TableHarness& operator=(const TableHarness&) = delete;

  // A server message or scene record, as the frame hands it over: under the
  // record's own kSubCmd or kGameStatus, or under the one given.
  template <class T>
  bool Send(const T& record) {
    return Send(T::kSubCmd, record);
  }
  template <class T>
  bool Send(WORD sub, const T& record) {
    return dlg->OnGameCommand(sub, &record, sizeof(record));
  }
  template <class T>
  bool Scene(const T& record, bool watching = false) {
    return Scene(T::kGameStatus, record, watching);
  }
  template <class T>
  bool Scene(BYTE status, const T& record, bool watching = false) {
    return dlg->OnGameScene(status, watching, &record, sizeof(record));
  }
  // The requests sent since the last call.
  std::vector<SentRequest> TakeRequests() {
    std::vector<SentRequest> out;
    out.swap(requests);
    return out;
  }

  host::HeadlessHost& host;
  std::unique_ptr<TApp> app;
  TDlg* dlg = nullptr;
  std::vector<SentRequest> requests;
  std::string profile;

 private:
  TempDir m_dir;
};

}  // namespace tctest
