// The flower client's dialog on the headless host, seated at a three-chair
// table through the frame with a link that records every request. Tests,
// the fuzz target and the benchmark drive it directly: scenes and messages
// into the frame's hooks, seat countdowns on virtual time. ClientHarness
// seats the three-jing dialog, TClientHarness<TGameClientDlg<Build>> another
// build's. TableRun plays a whole table script through the frame instead.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "fenrow/app/GameClientDlg.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/protocol/RecordReader.h"
#include "platform/host/HeadlessHost.h"
#include "win/winbase.h"

#ifndef FENROW_APP_DIR
#error "FENROW_APP_DIR names the folder of the built program"
#endif

namespace fenrow::apptest {

struct SentRequest {
  enum Kind { kData, kReady, kSwitch } kind;
  WORD sub;
  std::vector<std::uint8_t> data;
  bool operator==(const SentRequest&) const = default;
};

class RecordingLink : public tableframe::ITableLink {
 public:
  explicit RecordingLink(std::vector<SentRequest>* log) : m_log(log) {}
  void Start(tableframe::ITableLinkSink*) override {}
  void OnWake() override {}
  bool SendData(WORD sub, const void* data, WORD size) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_log->push_back({SentRequest::kData, sub, std::vector<std::uint8_t>(bytes, bytes + size)});
    return true;
  }
  bool SendUserReady(const void*, WORD) override {
    m_log->push_back({SentRequest::kReady, 0, {}});
    return true;
  }
  bool SendSwitchTable(const void*, WORD) override {
    m_log->push_back({SentRequest::kSwitch, 0, {}});
    return true;
  }
  void OnClientClosed() override {}
  bool IsEnded() const override { return false; }
  bool RanThrough() const override { return false; }
  std::string EndReason() const override { return {}; }

 private:
  std::vector<SentRequest>* m_log;
};

struct TableOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  WORD meChair = 1;
  bool watching = false;
  WORD tableKind = 0;
  BYTE genders[3] = {1, 2, 1};
};

// One headless host for the whole test program: its clock only moves on, so
// no worker of an earlier table ever waits on a clock that went back.
inline host::HeadlessHost& SharedHost() {
  static host::HeadlessHost* shared = [] {
    // Sound goes to the capture sink, as in the program's headless runs.
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    auto* h = new host::HeadlessHost;
    wnd::SetHost(h);
    return h;
  }();
  return *shared;
}

template <class Dialog>
class TClientHarness {
 public:
  explicit TClientHarness(const TableOptions& options = {}) : host(SharedHost()) {
    host.SetScreen(options.screenWidth, options.screenHeight);
    host.SetWorkArea(RECT{0, 0, options.screenWidth, options.screenHeight - 40});
    SetProgramFolder(FENROW_APP_DIR);
    SetResourceRoot(std::string(FENROW_APP_DIR) + "/res");
    char pattern[] = "/tmp/fenrow_profile_XXXXXX";
    if (mkdtemp(pattern)) m_dir = pattern;
    profile = m_dir + "/fenrow.ini";
    wnd::SetProfilePath(profile);

    app = std::make_unique<common::TGameClientApp<Dialog>>();
    dlg = static_cast<Dialog*>(app->CreateGameDialog());
    app->m_pMainWnd = dlg;
    dlg->SetTableLink(std::make_unique<RecordingLink>(&requests));
    dlg->CreateFrame();
    dlg->InitGameClient();
    dlg->ShowWindow(SW_SHOW);

    tableframe::TableSetup setup;
    setup.attribute.wChairCount = 3;
    setup.attribute.wTableKind = options.tableKind;
    setup.meChair = options.meChair;
    setup.watching = options.watching;
    const char* names[3] = {"东家", "玩家", "西家"};
    for (WORD chair = 0; chair < 3; ++chair) {
      tableframe::ScriptUser user;
      user.chair = chair;
      user.name = names[chair];
      user.gender = options.genders[chair];
      setup.users.push_back(tableframe::MakeUserData(user));
    }
    dlg->OnLinkTable(setup);
    host.Pump();
  }

  // Not the main window when it goes: a main window's end would end the
  // loop that the next table runs in.
  ~TClientHarness() {
    app->m_pMainWnd = nullptr;
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    host.Pump();
    delete dlg;
    app.reset();
    host.Pump();
    if (!m_dir.empty()) std::system(("rm -rf '" + m_dir + "'").c_str());
  }

  template <class T>
  bool Send(const T& record) {
    return dlg->OnGameCommand(T::kSubCmd, &record, sizeof(record));
  }
  template <class T>
  bool Scene(const T& record, bool watching = false) {
    return dlg->OnGameScene(T::kGameStatus, watching, &record, sizeof(record));
  }
  // The requests sent since the last call.
  std::vector<SentRequest> TakeRequests() {
    std::vector<SentRequest> out;
    out.swap(requests);
    return out;
  }
  CGameClientView& View() { return dlg->m_GameClientView; }

  host::HeadlessHost& host;
  std::unique_ptr<common::TGameClientApp<Dialog>> app;
  Dialog* dlg = nullptr;
  std::vector<SentRequest> requests;
  std::string profile;

 private:
  std::string m_dir;
};

using ClientHarness = TClientHarness<CGameClientDlg>;

// A table script played through the frame headless, as the program plays
// it, in a folder of its own; the dialog stays for the test to look at.
// TableRun plays the three-jing program, TTableRun<Dialog> another build's.
template <class Dialog>
class TTableRun {
 public:
  explicit TTableRun(std::string program = "fenrow") : m_program(std::move(program)) {
    host::HeadlessHost& host = SharedHost();
    host.SetScreen(1920, 1080);
    host.SetWorkArea(RECT{0, 0, 1920, 1040});
    SetProgramFolder(FENROW_APP_DIR);
    SetResourceRoot(std::string(FENROW_APP_DIR) + "/res");
    char pattern[] = "/tmp/fenrow_table_XXXXXX";
    if (mkdtemp(pattern)) dir = pattern;
    wnd::SetProfilePath(dir + "/fenrow.ini");
    options.headless = true;
    options.screenshot = dir + "/table.png";
    options.requests = dir + "/requests.txt";
    app = std::make_unique<common::TGameClientApp<Dialog>>();
  }
  // The program goes before its folder.
  ~TTableRun() {
    app.reset();
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }

  // Plays the script file `table`: the program's exit status.
  int Play(const std::string& table) {
    options.table = table;
    return app->RunFrame(options, m_program.c_str());
  }
  // Plays a script written out here.
  int PlayText(const std::string& script) {
    const std::string path = dir + "/script.table";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
      std::fputs(script.c_str(), f);
      std::fclose(f);
    }
    return Play(path);
  }
  // The requests sent, as `expect` lines.
  std::vector<std::string> Requests() const {
    std::vector<std::string> sent;
    std::ifstream in(options.requests);
    for (std::string line; std::getline(in, line);) sent.push_back(line.substr(0, line.find("  #")));
    return sent;
  }
  Dialog* Dlg() const { return static_cast<Dialog*>(app->GetGameFrame()); }
  std::string Failure() const { return app->GetFailure(); }

  std::string dir;
  tableframe::FrameOptions options;
  std::unique_ptr<common::TGameClientApp<Dialog>> app;

 private:
  std::string m_program;
};

using TableRun = TTableRun<CGameClientDlg>;

inline SentRequest Data(WORD sub, std::vector<std::uint8_t> bytes) { return {SentRequest::kData, sub, std::move(bytes)}; }

}  // namespace fenrow::apptest
