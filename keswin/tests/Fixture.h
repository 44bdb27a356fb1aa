// Shared test scaffolding for the wild-tile controls: the headless host with
// the built pictures as the program's resources, a main window that records
// what the controls post to it, and canvases to draw on and compare.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "keswin/controls/TileImages.h"
#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"
#include "win/surface.h"

namespace keswin::test {

// A memory surface with a DC on it.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(20, 90, 50))
      : surface(width, height, gdi::PixelFromColorref(fill)) {
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  }
  ~Canvas() { ::DeleteDC(dc.Detach()); }
  COLORREF Pixel(int x, int y) const { return gdi::ColorrefFromPixel(surface.At(x, y)); }
  int Diff(const Canvas& other) const {
    int n = 0;
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) n += surface.pixels[i] != other.surface.pixels[i];
    return n;
  }
  // Pixels of (x, y, w, h) that differ from `other` drawn at (0, 0).
  int DiffAt(int x0, int y0, const Canvas& other) const {
    int n = 0;
    for (int y = 0; y < other.surface.height; ++y)
      for (int x = 0; x < other.surface.width; ++x) n += Pixel(x0 + x, y0 + y) != other.Pixel(x, y);
    return n;
  }
  gdi::Surface surface;
  CDC dc;
};

// A top-level window standing in for the game dialog: records posted messages.
class CRecordingMain : public CWnd {
 public:
  struct Posted {
    UINT message;
    WPARAM wp;
    LPARAM lp;
  };
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message >= WM_USER && message < WM_USER + 1000) {
      posted.push_back({message, wp, lp});
      return 0;
    }
    return CWnd::WindowProc(message, wp, lp);
  }
  std::vector<Posted> posted;
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<host::HeadlessHost>();
    wnd::SetHost(host.get());
    host->SetScreen(1920, 1080);
    SetResourceRoot(KESWIN_RES_DIR);
    app = std::make_unique<CWinApp>("keswin_controls_test");
    ASSERT_TRUE(g_TileResource.LoadResource());
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 760), nullptr, 0));
    app->m_pMainWnd = &main;
  }
  void TearDown() override {
    if (main.GetSafeHwnd()) main.DestroyWindow();
    host->Pump();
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
  // A tile of `strip` alone on a canvas of its cell size: the expected picture.
  static std::unique_ptr<Canvas> TileAlone(CTileStripImage& strip, BYTE tile, COLORREF fill) {
    auto c = std::make_unique<Canvas>(strip.m_nCellWidth, strip.m_nCellHeight, fill);
    strip.DrawTile(&c->dc, tile, 0, 0);
    return c;
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<CWinApp> app;
  CRecordingMain main;
};

}  // namespace keswin::test
