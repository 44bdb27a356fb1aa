// The headless host every window test runs on, with the profile and the
// program folder sent to a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<host::HeadlessHost>();
    wnd::SetHost(host.get());
    folder = std::filesystem::temp_directory_path() /
             ("wndtest-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SetProgramFolder(folder.string());
    SetResourceRoot((folder / "res").string());
    wnd::SetProfilePath((folder / "config" / "test.ini").string());
    DrainQuit();
  }
  void TearDown() override {
    host->Pump();
    DrainQuit();
    wnd::SetHost(nullptr);
    host.reset();
    std::filesystem::remove_all(folder);
  }
  static void DrainQuit() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message != WM_QUIT) DispatchMessage(&m);
    }
  }
  std::unique_ptr<host::HeadlessHost> host;
  std::filesystem::path folder;
};

// A top-level popup window (the test's "main window").
inline void CreateTopLevel(CWnd& w, int width, int height, int x = 100, int y = 100) {
  ASSERT_TRUE(w.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(x, y, x + width, y + height), nullptr, 0));
}
