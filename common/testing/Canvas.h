// Surfaces to draw on and compare, and a main window that records what
// controls post to it: what a controls test needs besides the controls.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "win/afxwin.h"
#include "win/surface.h"

namespace tctest {

// Whether `inner` is non-empty and lies wholly within `outer`.
inline bool Within(const RECT& inner, const RECT& outer) {
  return inner.left < inner.right && inner.top < inner.bottom && inner.left >= outer.left &&
         inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// The contrast ratio of two colours (1 to 21) by their relative luminance,
// as text legibility is judged.
inline double ContrastRatio(COLORREF a, COLORREF b) {
  const auto luminance = [](COLORREF c) {
    const auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

  // Bounding box of the pixels that differ from `other` (same size); empty when none.
  CRect DiffBox(const Canvas& other) const {
    return BoxWhere([&](int x, int y) { return surface.At(x, y) != other.surface.At(x, y); });
  }
  // Bounding box of the pixels of `colour`; empty when none.
  CRect BoxOf(COLORREF colour) const {
    return BoxWhere([&](int x, int y) { return Pixel(x, y) == colour; });
  }

  gdi::Surface surface;
  CDC dc;

 private:
  template <class Pred>
  CRect BoxWhere(Pred pred) const {
    CRect box;
    bool any = false;
    for (int y = 0; y < surface.height; ++y)
      for (int x = 0; x < surface.width; ++x) {
        if (!pred(x, y)) continue;
        if (!any) box = CRect(x, y, x + 1, y + 1);
        box.left = std::min<LONG>(box.left, x);
        box.right = std::max<LONG>(box.right, x + 1);
        box.top = std::min<LONG>(box.top, y);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
        any = true;
      }
    return any ? box : CRect();
  }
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
