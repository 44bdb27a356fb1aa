// Test scaffolding for the character-card controls: the headless host with
// the built pictures as the program's resources, a main window that records
// what the controls post to it, and canvases to draw on and compare.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orrick/controls/CardImages.h"
#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"
#include "win/surface.h"

namespace orrick::test {

// A memory surface with a DC on it.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(20, 90, 50))
      : surface(width, height, gdi::PixelFromColorref(fill)) {
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  }
  ~Canvas() { ::DeleteDC(dc.Detach()); }
  COLORREF Pixel(int x, int y) const { return gdi::ColorrefFromPixel(surface.At(x, y)); }
  // Pixels that differ from `other` (same size).
  int Diff(const Canvas& other) const {
    int n = 0;
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) n += surface.pixels[i] != other.surface.pixels[i];
    return n;
  }
  // Pixels of the rectangle that differ from `colour`.
  int Painted(int x, int y, int w, int h, COLORREF colour) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) n += Pixel(i, j) != colour;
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
    SetResourceRoot(ORRICK_RES_DIR);
    app = std::make_unique<CWinApp>("orrick_controls_test");
    ASSERT_TRUE(g_CardResource.LoadCardFaces());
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
  // Draws `card` from strip `strip` at (x, y) of `canvas`: the expected picture.
  static void Card(Canvas& canvas, int strip, BYTE card, int x, int y) {
    g_CardResource.Strip(strip).DrawCard(&canvas.dc, card, x, y);
  }
  // Pixels that change when `card` is drawn over a copy of `shot` at (x, y):
  // 0 when the shot already shows that card there.
  static int Overdraw(const Canvas& shot, int strip, BYTE card, int x, int y) {
    Canvas copy(shot.surface.width, shot.surface.height);
    copy.surface.pixels = shot.surface.pixels;
    Card(copy, strip, card, x, y);
    return copy.Diff(shot);
  }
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

}  // namespace orrick::test
