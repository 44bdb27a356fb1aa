// A wild-tile program's dialog on the headless host, seated at a table of
// four through the frame with a link that records every request; and a
// table script played through the program as it plays it. The build's
// program folder (its pictures and sounds) is ProgramDir<Build>(), defined
// by the test file of each program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "keswin/app/GameClientDlg.h"
#include "platform/frame/GameFrameApp.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"
#include "win/winbase.h"

namespace keswin::test {

template <class Build>
std::string ProgramDir();

struct SentRequest {
  enum Kind { kData, kReady, kSwitch } kind;
  WORD sub;
  std::vector<std::uint8_t> data;
  bool operator==(const SentRequest&) const = default;
};
inline SentRequest Data(WORD sub, std::vector<std::uint8_t> bytes = {}) {
  return {SentRequest::kData, sub, std::move(bytes)};
}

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

// One headless host for the whole test program; its clock only moves on.
inline host::HeadlessHost& SharedHost() {
  static host::HeadlessHost* shared = [] {
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    auto* h = new host::HeadlessHost;
    wnd::SetHost(h);
    return h;
  }();
  return *shared;
}

// A folder of its own, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

// Pixels of `r` within `tolerance` of `colour` in each channel.
inline int CountNear(const gdi::Surface& s, const RECT& r, COLORREF colour, int tolerance = 12) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!s.Contains(x, y)) continue;
      const COLORREF p = gdi::ColorrefFromPixel(s.At(x, y));
      n += std::abs(GetRValue(p) - GetRValue(colour)) <= tolerance && std::abs(GetGValue(p) - GetGValue(colour)) <= tolerance &&
           std::abs(GetBValue(p) - GetBValue(colour)) <= tolerance;
    }
  return n;
}

struct TableOptions {
  int screenWidth = 1920;
  int screenHeight = 1080;
  WORD meChair = 2;
  bool watching = false;
  WORD tableKind = 0;
  BYTE autoReady = 0;
  BYTE genders[4] = {1, 2, 1, 2};
};

template <class Build>
class TAppHarness {
 public:
  using Dialog = TGameClientDlg<Build>;
  using App = common::TGameClientApp<Dialog>;

  explicit TAppHarness(const TableOptions& options = {}) : host(SharedHost()), m_dir("keswin_profile") {
    host.SetScreen(options.screenWidth, options.screenHeight);
    host.SetWorkArea(RECT{0, 0, options.screenWidth, options.screenHeight - 40});
    SetProgramFolder(ProgramDir<Build>());
    SetResourceRoot(ProgramDir<Build>() + "/res");
    wnd::SetProfilePath(m_dir.File("client.ini"));
    app = std::make_unique<App>();
    dlg = static_cast<Dialog*>(app->CreateGameDialog());
    app->m_pMainWnd = dlg;
    dlg->SetTableLink(std::make_unique<RecordingLink>(&requests));
    dlg->CreateFrame();
    dlg->InitGameClient();
    dlg->ShowWindow(SW_SHOW);

    tableframe::TableSetup setup;
    setup.attribute.wChairCount = 4;
    setup.attribute.wTableKind = options.tableKind;
    setup.attribute.cbAutoReady = options.autoReady;
    setup.meChair = options.meChair;
    setup.watching = options.watching;
    const char* names[4] = {"东家", "南家", "玩家", "北家"};
    for (WORD chair = 0; chair < 4; ++chair) {
      tableframe::ScriptUser user;
      user.chair = chair;
      user.name = names[chair];
      user.gender = options.genders[chair];
      user.status = US_PLAYING;
      setup.users.push_back(tableframe::MakeUserData(user));
    }
    dlg->OnLinkTable(setup);
    host.Pump();
  }
  ~TAppHarness() {
    app->m_pMainWnd = nullptr;
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    host.Pump();
    delete dlg;
    app.reset();
    host.Pump();
  }
  TAppHarness(const TAppHarness&) = delete;
  TAppHarness& operator=(const TAppHarness&) = delete;

  template <class T>
  bool Send(WORD sub, const T& record) {
    return dlg->OnGameCommand(sub, &record, sizeof(record));
  }
  bool SendBytes(WORD sub, const std::vector<std::uint8_t>& bytes) {
    return dlg->OnGameCommand(sub, bytes.data(), static_cast<WORD>(bytes.size()));
  }
  template <class T>
  bool Scene(BYTE status, const T& record) {
    return dlg->OnGameScene(status, dlg->IsLookonMode(), &record, sizeof(record));
  }
  std::vector<SentRequest> TakeRequests() {
    std::vector<SentRequest> out;
    out.swap(requests);
    return out;
  }
  CGameClientView& View() { return dlg->m_GameClientView; }
  // The chat lines written so far, as one text.
  std::string Chat() const {
    std::string all;
    for (const auto& run : dlg->GetChatLines()) all += run.text;
    return all;
  }

  host::HeadlessHost& host;
  std::unique_ptr<App> app;
  Dialog* dlg = nullptr;
  std::vector<SentRequest> requests;

 private:
  TempFolder m_dir;
};

// A table script played through the program headless, in a folder of its
// own; the dialog stays for the test to look at until the run goes.
template <class Build>
class TTableRun {
 public:
  using App = common::TGameClientApp<TGameClientDlg<Build>>;

  TTableRun() : m_dir("keswin_table") {
    host::HeadlessHost& host = SharedHost();
    host.SetScreen(1920, 1080);
    host.SetWorkArea(RECT{0, 0, 1920, 1040});
    SetProgramFolder(ProgramDir<Build>());
    SetResourceRoot(ProgramDir<Build>() + "/res");
    wnd::SetProfilePath(m_dir.File("client.ini"));
    options.headless = true;
    options.screenshot = m_dir.File("table.png");
    options.requests = m_dir.File("requests.txt");
    app = std::make_unique<App>();
  }
  ~TTableRun() { app.reset(); }

  int Play(const std::string& table) {
    options.table = table;
    return app->RunFrame(options, Build::kTitle);
  }
  int PlayText(const std::string& script) {
    const std::string path = m_dir.File("script.table");
    std::ofstream(path) << script;
    return Play(path);
  }
  std::vector<std::string> Requests() const {
    std::vector<std::string> sent;
    std::ifstream in(options.requests);
    for (std::string line; std::getline(in, line);) sent.push_back(line.substr(0, line.find("  #")));
    return sent;
  }
  // The table window at the end of the run (its window is gone by then).
  gdi::Surface Shot() const {
    gdi::Surface shot;
    gdi::LoadPng(options.screenshot.c_str(), &shot);
    return shot;
  }
  TGameClientDlg<Build>* Dlg() const { return static_cast<TGameClientDlg<Build>*>(app->GetGameFrame()); }
  std::string Failure() const { return app->GetFailure(); }
  std::string Dir() const { return m_dir.path; }

  tableframe::FrameOptions options;
  std::unique_ptr<App> app;

 private:
  TempFolder m_dir;
};

}  // namespace keswin::test
