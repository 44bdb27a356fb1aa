/*
 * Draws user faces, the ready mark and the countdown clock into a caller's DC from plain GDI
 * shapes, with no bitmaps to load. Positions are top left corners, and inner parts of the scalable
 * pictures are integer fractions of the size. Outlined shapes go through Tools, which puts the
 * DC's pen and brush back, while digits are filled with a brush of their own. The clock centres
 * two such digits, and FrameUserFaces offers the face drawing at one fixed size through a shared
 * object.
 */
#include "platform/frame/FrameArt.h"

namespace tableframe {
namespace {

// Selects a pen and brush for a while; puts back what the DC had.
class Tools {
 public:
  explicit Tools(HDC dc) : m_dc(dc) {
    m_oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    m_oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  }
  ~Tools() {
    SelectObject(m_dc, m_oldPen);
    SelectObject(m_dc, m_oldBrush);
    Drop();
  }
  // The new pair is selected before Drop deletes the last one, because a GDI object must not be
  // deleted while a DC has it selected. The destructor keeps the same order.
  void Use(COLORREF pen, COLORREF brush, int width = 1) {
    HPEN p = CreatePen(PS_SOLID, width, pen);
    HBRUSH b = CreateSolidBrush(brush);
    SelectObject(m_dc, p);
    SelectObject(m_dc, b);
    Drop();
    m_pen = p;
    m_brush = b;
  }

 private:
  void Drop() {
    if (m_pen) DeleteObject(m_pen);
    if (m_brush) DeleteObject(m_brush);
    m_pen = nullptr;
    m_brush = nullptr;
  }
  HDC m_dc;
  HGDIOBJ m_oldPen;
  HGDIOBJ m_oldBrush;
  HPEN m_pen = nullptr;
  HBRUSH m_brush = nullptr;
};

COLORREF FaceColour(WORD faceId) {
  static const COLORREF colours[] = {RGB(235, 176, 120), RGB(120, 170, 235), RGB(150, 210, 120), RGB(230, 130, 150),
                                     RGB(190, 150, 230), RGB(240, 210, 100), RGB(110, 200, 200), RGB(210, 160, 110)};
  // Any face number gets a colour; numbers that differ by a multiple of 8 share one.
  return colours[faceId % 8];
}

}  // namespace

void DrawFacePicture(HDC dc, int x, int y, int size, WORD faceId, bool offline) {
  COLORREF skin = offline ? RGB(170, 170, 170) : FaceColour(faceId);
  COLORREF line = offline ? RGB(100, 100, 100) : RGB(60, 40, 30);
  // Frame, then head, eyes and mouth.
  Tools tools(dc);
  tools.Use(RGB(70, 70, 90), offline ? RGB(210, 210, 210) : RGB(250, 245, 230));
  RoundRect(dc, x, y, x + size, y + size, 8, 8);
  const int m = size / 8;
  tools.Use(line, skin, 2);
  Ellipse(dc, x + m, y + m, x + size - m, y + size - m);
  tools.Use(line, line);
  // Radius of an eye, never under 2, so small faces still show them.
  const int eye = size / 12 > 1 ? size / 12 : 2;
  Ellipse(dc, x + size * 3 / 8 - eye, y + size * 5 / 12 - eye, x + size * 3 / 8 + eye, y + size * 5 / 12 + eye);
  Ellipse(dc, x + size * 5 / 8 - eye, y + size * 5 / 12 - eye, x + size * 5 / 8 + eye, y + size * 5 / 12 + eye);
  tools.Use(line, line, 2);
  // At size 32 the mouth runs from (12, 20) through (16, 22) to (20, 20); the middle point is
  // lower, as y grows downwards.
  MoveToEx(dc, x + size * 3 / 8, y + size * 5 / 8, nullptr);
  if (!offline) LineTo(dc, x + size / 2, y + size * 7 / 10);  // a smile; offline faces keep a flat mouth
  LineTo(dc, x + size * 5 / 8, y + size * 5 / 8);
}

void DrawReadyPicture(HDC dc, int x, int y) {
  Tools tools(dc);
  tools.Use(RGB(20, 110, 40), RGB(60, 180, 80), 2);
  RoundRect(dc, x, y, x + kReadyWidth, y + kReadyHeight, 10, 10);
  // A check mark.
  tools.Use(RGB(255, 255, 255), RGB(255, 255, 255), 4);
  MoveToEx(dc, x + 17, y + 14, nullptr);
  LineTo(dc, x + 25, y + 21);
  LineTo(dc, x + 39, y + 7);
}

void DrawSegmentDigit(HDC dc, int x, int y, int h, int digit, COLORREF colour) {
  // Segments a..g: top, top right, bottom right, bottom, bottom left, top left, middle.
  static const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // Other values would read outside the table, so they draw nothing.
  if (digit < 0 || digit > 9) return;
  const int w = h / 2;
  const int t = h / 8 > 1 ? h / 8 : 2;
  const int half = h / 2;
  const RECT parts[7] = {
      {x + t, y, x + w - t, y + t},                          // a
      {x + w - t, y + t, x + w, y + half},                   // b
      {x + w - t, y + half, x + w, y + h - t},               // c
      {x + t, y + h - t, x + w - t, y + h},                  // d
      {x, y + half, x + t, y + h - t},                       // e
      {x, y + t, x + t, y + half},                           // f
      {x + t, y + half - t / 2, x + w - t, y + half + t - t / 2},  // g
  };
  HBRUSH brush = CreateSolidBrush(colour);
  // Bit k of the digit's entry lights parts[k], so the rectangles must stay in the order a to g.
  for (int k = 0; k < 7; ++k)
    if (kSegments[digit] & (1 << k)) FillRect(dc, &parts[k], brush);
  DeleteObject(brush);
}

void DrawTimerPicture(HDC dc, int x, int y, int size, int seconds) {
  // Two digits are all there is room for. A negative time shows as 00 and counts as urgent.
  if (seconds < 0) seconds = 0;
  if (seconds > 99) seconds = 99;
  const bool urgent = seconds <= 5;
  {
    Tools tools(dc);
    tools.Use(RGB(120, 60, 20), urgent ? RGB(255, 220, 210) : RGB(255, 246, 214), 3);
    Ellipse(dc, x + 1, y + 1, x + size - 1, y + size - 1);
  }
  const int h = size * 7 / 16;
  const int w = h / 2;
  const int gap = size / 16 > 1 ? size / 16 : 2;
  // Centres both digits with their gap: at size 64 they are 14 wide with 4 between, so they start
  // at x + 16 and x + 34 and end at x + 48.
  const int left = x + (size - 2 * w - gap) / 2;
  const int top = y + (size - h) / 2;
  const COLORREF ink = urgent ? RGB(200, 20, 20) : RGB(40, 40, 40);
  DrawSegmentDigit(dc, left, top, h, seconds / 10, ink);
  DrawSegmentDigit(dc, left + w + gap, top, h, seconds % 10, ink);
}

IUserFaceRes& FrameUserFaces() {
  class Faces : public IUserFaceRes {
   public:
    SIZE GetFaceSize() const override { return SIZE{kFaceSize, kFaceSize}; }
    void DrawFace(HDC dc, int x, int y, WORD faceId, bool offline) override {
      DrawFacePicture(dc, x, y, kFaceSize, faceId, offline);
    }
  };
  // Made on the first call and kept until the program ends; callers get a reference and must not
  // delete it.
  static Faces faces;
  return faces;
}

}  // namespace tableframe
