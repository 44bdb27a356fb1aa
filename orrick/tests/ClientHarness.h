// The character-card dialog on the headless host, seated at a three-chair
// table through the frame with a link that records every request. Until the
// shared test-support layer is there, this is the client's own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "orrick/app/GameClientDlg.h"
#include "platform/host/HeadlessHost.h"
#include "win/winbase.h"

#ifndef ORRICK_APP_DIR
#error "ORRICK_APP_DIR names the folder of the built program"
#endif

namespace orrick::apptest {

struct SentRequest {
  enum Kind { kData, kReady, kSwitch } kind;
  WORD sub;
  std::vector<std::uint8_t> data;
  bool operator==(const SentRequest&) const = default;
};

inline SentRequest Data(WORD sub, std::vector<std::uint8_t> bytes) {
  return {SentRequest::kData, sub, std::move(bytes)};
}
inline const SentRequest kReady{SentRequest::kReady, 0, {}};
inline const SentRequest kSwitch{SentRequest::kSwitch, 0, {}};

class RecordingLink : public tableframe::ITableLink {
 public:
  explicit RecordingLink(std::vector<SentRequest>* log) : m_log(log) {}
  void Start(tableframe::ITableLinkSink*) override {}
  void OnWake() override {}
  bool SendData(WORD sub, const void* data, WORD size) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_log->push_back(Data(sub, std::vector<std::uint8_t>(bytes, bytes + size)));
    return true;
  }
  bool SendUserReady(const void*, WORD) override { return Log(kReady); }
  bool SendSwitchTable(const void*, WORD) override { return Log(kSwitch); }
  void OnClientClosed() override {}
  bool IsEnded() const override { return false; }
  bool RanThrough() const override { return false; }
  std::string EndReason() const override { return {}; }

 private:
  bool Log(const SentRequest& r) {
    m_log->push_back(r);
    return true;
  }
  std::vector<SentRequest>* m_log;
};

struct TableOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  WORD meChair = 1;
  bool watching = false;
  WORD tableKind = 0;
  BYTE autoReady = 0;
};

// One headless host for the whole test program: its clock only moves on.
inline host::HeadlessHost& SharedHost() {
  static host::HeadlessHost* shared = [] {
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    auto* h = new host::HeadlessHost;
    wnd::SetHost(h);
    return h;
  }();
  return *shared;
}

inline std::string TempFolder(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

class ClientHarness {
 public:
  explicit ClientHarness(const TableOptions& options = {}) : host(SharedHost()), m_dir(TempFolder("orrick_profile")) {
    host.SetScreen(options.screenWidth, options.screenHeight);
    host.SetWorkArea(RECT{0, 0, options.screenWidth, options.screenHeight - 40});
    SetProgramFolder(ORRICK_APP_DIR);
    SetResourceRoot(std::string(ORRICK_APP_DIR) + "/res");
    profile = m_dir + "/orrick.ini";
    wnd::SetProfilePath(profile);
    app = std::make_unique<CGameClientApp>();
    dlg = static_cast<CGameClientDlg*>(app->CreateGameDialog());
    app->m_pMainWnd = dlg;
    dlg->SetTableLink(std::make_unique<RecordingLink>(&requests));
    dlg->CreateFrame();
    dlg->InitGameClient();
    dlg->ShowWindow(SW_SHOW);
    tableframe::TableSetup setup;
    setup.attribute.wChairCount = 3;
    setup.attribute.wTableKind = options.tableKind;
    setup.attribute.cbAutoReady = options.autoReady;
    setup.meChair = options.meChair;
    setup.watching = options.watching;
    const char* names[3] = {"东家", "玩家", "西家"};
    const BYTE genders[3] = {1, 2, 1};
    for (WORD chair = 0; chair < 3; ++chair) {
      tableframe::ScriptUser user;
      user.chair = chair;
      user.name = names[chair];
      user.gender = genders[chair];
      setup.users.push_back(tableframe::MakeUserData(user));
    }
    dlg->OnLinkTable(setup);
    host.Pump();
  }
  ~ClientHarness() {
    app->m_pMainWnd = nullptr;
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    host.Pump();
    delete dlg;
    app.reset();
    host.Pump();
    if (!m_dir.empty()) std::system(("rm -rf '" + m_dir + "'").c_str());
  }
  ClientHarness(const ClientHarness&) = delete;
  ClientHarness& operator=(const ClientHarness&) = delete;

  template <class T>
  bool Send(WORD sub, const T& record) {
    return dlg->OnGameCommand(sub, &record, sizeof(record));
  }
  template <class T>
  bool Scene(BYTE status, const T& record, bool watching = false) {
    return dlg->OnGameScene(status, watching, &record, sizeof(record));
  }
  std::vector<SentRequest> TakeRequests() {
    std::vector<SentRequest> out;
    out.swap(requests);
    return out;
  }
  CGameClientView& View() { return dlg->m_GameClientView; }

  host::HeadlessHost& host;
  std::unique_ptr<CGameClientApp> app;
  CGameClientDlg* dlg = nullptr;
  std::vector<SentRequest> requests;
  std::string profile;

 private:
  std::string m_dir;
};

}  // namespace orrick::apptest
