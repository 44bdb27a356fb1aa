// Finds a picture in a screenshot: the pixels a drawing makes alike on a
// black and on a white canvas are its own, and the first place of `area`
// where the shot holds all of them is where it shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "common/testing/Canvas.h"
#include "win/afxwin.h"
#include "win/surface.h"

namespace fenrow::apptest {

// Top-left corner of the w x h drawing of `draw` in `shot`, or (-1, -1).
inline CPoint FindDrawn(const gdi::Surface& shot, const CRect& area, int w, int h,
                        const std::function<void(CDC*)>& draw) {
  tctest::Canvas a(w, h, RGB(0, 0, 0)), b(w, h, RGB(255, 255, 255));
  draw(&a.dc);
  draw(&b.dc);
  std::vector<std::pair<CPoint, std::uint32_t>> own;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.surface.At(x, y) == b.surface.At(x, y)) own.emplace_back(CPoint(x, y), a.surface.At(x, y) & 0xFFFFFF);
  if (own.empty()) return CPoint(-1, -1);
  for (int y = std::max<int>(0, area.top); y + h <= std::min<int>(area.bottom, shot.height); ++y)
    for (int x = std::max<int>(0, area.left); x + w <= std::min<int>(area.right, shot.width); ++x) {
      bool all = true;
      for (const auto& [at, pixel] : own)
        if ((shot.pixels[static_cast<std::size_t>(y + at.y) * shot.width + x + at.x] & 0xFFFFFF) != pixel) {
          all = false;
          break;
        }
      if (all) return CPoint(x, y);
    }
  return CPoint(-1, -1);
}

}  // namespace fenrow::apptest
