/*
 * Paints the default button looks in memory, with no picture files. DrawButtonStrip lays one cell
 * per state side by side on the key colour, taking the colours from LookOf and the body from
 * FillGradient; CreateButtonStrip wraps the result in a bitmap handle.
 */
#include "platform/skin/SkinArt.h"

namespace skin {
namespace {

// Gives a at num = 0 and b at num = den: from 70 to 40 with 5 of 25 it is 70 - 150 / 25 = 64. A
// zero den, as for a gradient one row high, counts as 1 and yields a.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  auto ch = [&](int ca, int cb) { return ca + (cb - ca) * num / (den > 0 ? den : 1); };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)), ch(GetBValue(a), GetBValue(b)));
}

struct StateLook {
  COLORREF top, bottom, border;
};

// The numbers are cell positions in the strip, so they must match what CSkinButton::CurrentState
// returns.
StateLook LookOf(int state) {
  switch (state) {
    case 1: return {RGB(150, 180, 220), RGB(200, 220, 245), RGB(40, 70, 120)};   // pressed
    case 2: return {RGB(255, 255, 255), RGB(190, 215, 245), RGB(60, 110, 190)};  // hover
    case 3: return {RGB(225, 225, 225), RGB(200, 200, 200), RGB(150, 150, 150)}; // disabled
    case 4: return {RGB(245, 250, 255), RGB(170, 200, 240), RGB(30, 80, 170)};   // default
    default: return {RGB(250, 252, 255), RGB(176, 200, 232), RGB(80, 110, 160)}; // normal
  }
}

}  // namespace

void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  int h = rect.bottom - rect.top;
  for (int y = 0; y < h; ++y) {
    HBRUSH brush = CreateSolidBrush(Mix(top, bottom, y, h - 1));
    RECT line{rect.left, rect.top + y, rect.right, rect.top + y + 1};
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
}

gdi::Surface DrawButtonStrip(int width, int height, int states) {
  if (width <= 0 || height <= 0 || states <= 0) return gdi::Surface();
  gdi::Surface strip(width * states, height, gdi::PixelFromColorref(kKeyColour));
  HDC dc = gdi::CreateSurfaceDC(&strip, POINT{0, 0}, nullptr);
  for (int s = 0; s < states; ++s) {
    StateLook look = LookOf(s);
    RECT cell{s * width, 0, s * width + width, height};
    // The rounded body: a gradient clipped to a round rectangle.
    HRGN body = CreateRoundRectRgn(cell.left, cell.top, cell.right + 1, cell.bottom + 1, 8, 8);
    // Selecting copies the region, so body stays ours for the frame and the delete. The corners
    // outside it keep the key colour.
    SelectClipRgn(dc, body);
    FillGradient(dc, cell, look.top, look.bottom);
    SelectClipRgn(dc, nullptr);
    HBRUSH frame = CreateSolidBrush(look.border);
    FrameRgn(dc, body, frame, 1, 1);
    DeleteObject(frame);
    DeleteObject(body);
  }
  DeleteDC(dc);
  return strip;
}

HBITMAP CreateButtonStrip(int width, int height, int states) {
  return gdi::CreateBitmapFromSurface(DrawButtonStrip(width, height, states));
}

}  // namespace skin
