// A memory surface with a DC on it, to draw on and compare pixels.
#pragma once

#include <cstddef>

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
  // Pixels inside `r` that differ from the same place of `other`.
  int DiffIn(const Canvas& other, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) != other.surface.At(x, y);
    return n;
  }
  gdi::Surface surface;
  CDC dc;
};

}  // namespace keswin::test
