// The default skin's pictures, drawn in code at the sizes asked: button
// strips, the shaped default button and the colours the skinned windows use.
#pragma once

#include "win/afxwin.h"
#include "win/surface.h"

namespace skin {

constexpr COLORREF kKeyColour = RGB(255, 0, 255);
constexpr COLORREF kFaceColour = RGB(236, 240, 246);
constexpr COLORREF kBorderColour = RGB(96, 122, 160);
constexpr COLORREF kTitleTop = RGB(70, 110, 170);
constexpr COLORREF kTitleBottom = RGB(40, 72, 128);
constexpr COLORREF kTitleText = RGB(255, 255, 255);
constexpr COLORREF kChatBack = RGB(250, 250, 244);
constexpr int kTitleHeight = 26;
constexpr int kBorderWidth = 3;

// A strip of `states` cells of width x height: normal, pressed, hover,
// disabled and (fifth) default; rounded, with the key colour outside.
gdi::Surface DrawButtonStrip(int width, int height, int states);
// A bitmap handle of the same strip.
HBITMAP CreateButtonStrip(int width, int height, int states);
// A vertical gradient fill.
void FillGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom);

}  // namespace skin
