// Surfaces to draw on and compare, and a main window that records what
// controls post to it: what a controls test needs besides the controls.
#pragma once

#include <cstddef>
#include <vector>

#include "win/afxwin.h"
#include "win/surface.h"

namespace tctest {

// A memory surface with a DC on it.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(20, 90, 50))
      : surface(width, height, gdi::PixelFromColorref(fill)) {
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  }
  ~Canvas() { ::DeleteDC(dc.Detach()); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  COLORREF Pixel(int x, int y) const { return gdi::ColorrefFromPixel(surface.At(x, y)); }
  // Pixels that differ from `other` (same size).
  int Diff(const Canvas& other) const {
    int n = 0;
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) n += surface.pixels[i] != other.surface.pixels[i];
    return n;
  }
  // Pixels at (x0, y0) onwards that differ from `other` laid there.
  int DiffAt(int x0, int y0, const Canvas& other) const {
    int n = 0;
    for (int y = 0; y < other.surface.height; ++y)
      for (int x = 0; x < other.surface.width; ++x) n += Pixel(x0 + x, y0 + y) != other.Pixel(x, y);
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

// A top-level window standing in for the game dialog: records the messages
// from WM_USER on that are posted or sent to it.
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

}  // namespace tctest
