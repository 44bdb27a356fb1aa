// The fixture of a client's controls tests: a headless host of its own with
// the client's built pictures as the program's resources, an application and
// a recording main window, and a shot of what a window shows. A client's
// fixture derives from it, opens it with its folder and loads its pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/Canvas.h"
#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"
#include "win/surface.h"

namespace tctest {

class ControlsFixture : public ::testing::Test {
 protected:
  // The host, the resources at `resDir`, the application named `appName`
  // and the main window; call first from the client's SetUp.
  void Open(const std::string& resDir, const char* appName) {
    host = std::make_unique<host::HeadlessHost>();
    wnd::SetHost(host.get());
    host->SetScreen(1920, 1080);
    SetResourceRoot(resDir);
    app = std::make_unique<CWinApp>(appName);
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 760), nullptr, 0));
    app->m_pMainWnd = &main;
  }
  void TearDown() override {
    if (main.GetSafeHwnd()) main.DestroyWindow();
    if (host) host->Pump();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    app.reset();
    wnd::SetHost(nullptr);
    host.reset();
  }

  // What the window shows now, as a canvas of its client size.
  std::unique_ptr<Canvas> Shot(CWnd& window) {
    host->Pump();
    const gdi::Surface* top = wnd::PaintedSurface(wnd::TopLevelWindow(window.GetSafeHwnd()));
    CRect rc;
    window.GetClientRect(&rc);
    auto shot = std::make_unique<Canvas>(rc.Width(), rc.Height());
    const POINT origin = wnd::ClientOriginInTopLevel(window.GetSafeHwnd());
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x)
        if (top && top->Contains(origin.x + x, origin.y + y))
          shot->surface.Row(y)[x] = top->At(origin.x + x, origin.y + y);
    return shot;
  }
  // The messages of one id the main window received, in order.
  std::vector<CRecordingMain::Posted> Posted(UINT message) const {
    std::vector<CRecordingMain::Posted> v;
    for (const auto& p : main.posted)
      if (p.message == message) v.push_back(p);
    return v;
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<CWinApp> app;
  CRecordingMain main;
};

}  // namespace tctest
