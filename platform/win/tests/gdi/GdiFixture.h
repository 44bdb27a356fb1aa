// A surface with a DC drawing into it, for pixel-probe tests.
#pragma once

#include <gtest/gtest.h>

#include "win/wingdi.h"

struct SurfaceDc {
  gdi::Surface surface;
  HDC dc = nullptr;
  explicit SurfaceDc(int w = 64, int h = 64, COLORREF fill = RGB(255, 255, 255))
      : surface(w, h, gdi::PixelFromColorref(fill)) {
    dc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
  }
  ~SurfaceDc() { DeleteDC(dc); }
  SurfaceDc(const SurfaceDc&) = delete;
  SurfaceDc& operator=(const SurfaceDc&) = delete;
  COLORREF At(int x, int y) const { return gdi::ColorrefFromPixel(surface.At(x, y)); }
  // Pixels of colour c inside [l, r) x [t, b).
  int Count(COLORREF c, int l, int t, int r, int b) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += At(x, y) == c;
    return n;
  }
  int Count(COLORREF c) const { return Count(c, 0, 0, surface.width, surface.height); }
};

// A memory DC with a w x h bitmap filled with `fill`.
struct MemDc {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  MemDc(int w, int h, COLORREF fill) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(fill);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~MemDc() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  gdi::Surface& Pixels() { return *gdi::GetBitmapSurface(bitmap); }
};
