// The pixel surface every drawing lands in: top-level windows, memory bitmaps,
// engine targets. Drawing into it goes through device contexts (gdi).
#pragma once

#include <cstdint>

#include "win/pixelstore.h"
#include "win/windef.h"

namespace gdi {

// 32-bit pixels 0xAARRGGBB (bytes B, G, R, A in memory), rows top-down with
// no padding.
struct Surface {
  int width = 0;
  int height = 0;
  PixelVector pixels;

  Surface() = default;
  Surface(int w, int h, std::uint32_t fill = 0xFF000000u) { Resize(w, h, fill); }
  void Resize(int w, int h, std::uint32_t fill = 0xFF000000u) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  }
  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

constexpr std::uint32_t PixelFromColorref(COLORREF c) {
  return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
constexpr COLORREF ColorrefFromPixel(std::uint32_t p) {
  return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
}

// A device context drawing into `surface` with its logical origin at `origin`
// (surface coordinates) and clipped to `clip` (a region in surface
// coordinates; null: the whole surface). The DC keeps its own copy of the
// clip. Freed with DeleteDC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip);

// PNG files, straight alpha.
bool SavePng(const Surface& surface, const char* path);
bool LoadPng(const char* path, Surface* out);
bool LoadPngFromMemory(const void* data, std::size_t size, Surface* out);
// A PNG file decoded once per process: a later load of the same unchanged
// file copies the pixels kept from the first (program pictures).
bool LoadPicture(const char* path, Surface* out);

}  // namespace gdi
