// A table script played through a client headless, as its program plays it,
// in a temporary folder of its own (profile, screenshot, request log); the
// dialog stays for the test to look at until the run goes.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/GameFrameApp.h"
#include "platform/frame/testing/TableHarness.h"
#include "platform/frame/testing/TempDir.h"
#include "win/surface.h"
#include "win/winbase.h"

namespace tctest {

template <class TApp, class TDlg>
class TableRun {
 public:
  explicit TableRun(const ClientFolders& client, int screenWidth = 1920, int screenHeight = 1080)
      : m_name(client.name), m_dir(client.name + "_table") {
    HostFor(client, screenWidth, screenHeight);
    dir = m_dir.path().string();
    wnd::SetProfilePath(m_dir.File(client.name + ".ini"));
    options.headless = true;
    options.screenshot = m_dir.File("table.png");
    options.requests = m_dir.File("requests.txt");
    app = std::make_unique<TApp>();
  }
  // The program goes before its folder.
  ~TableRun() { app.reset(); }
  TableRun(const TableRun&) = delete;
  TableRun& operator=(const TableRun&) = delete;

  // Plays the script file `table`: the program's exit status.
  int Play(const std::string& table) {
    options.table = table;
    return app->RunFrame(options, m_name.c_str());
  }
  // Plays a script written out here.
  int PlayText(const std::string& script) {
    const std::string path = m_dir.File("script.table");
    std::ofstream(path) << script;
    return Play(path);
  }
  // The requests sent, as `expect` lines.
  std::vector<std::string> Requests() const {
    std::vector<std::string> sent;
    std::ifstream in(options.requests);
    for (std::string line; std::getline(in, line);) sent.push_back(line.substr(0, line.find("  #")));
    return sent;
  }
  TDlg* Dlg() const { return static_cast<TDlg*>(app->GetGameFrame()); }
  // The table window at the end of the run (the window itself is gone);
  // empty when no screenshot was written.
  gdi::Surface Shot() const {
    gdi::Surface shot;
    gdi::LoadPng(options.screenshot.c_str(), &shot);
    return shot;
  }
  std::string Failure() const { return app->GetFailure(); }

  std::string dir;
  tableframe::FrameOptions options;
  std::unique_ptr<TApp> app;

 private:
  std::string m_name;
  TempDir m_dir;
};

}  // namespace tctest
