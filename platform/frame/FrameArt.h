// The frame's own pictures, drawn in code: user faces (a colour per face
// number, grey when offline), the ready mark and the countdown clock with
// segment digits, so that they stay legible whatever fonts are installed.
#pragma once

#include "platform/frame/GlobalFrame.h"
#include "win/afxwin.h"
#include "win/surface.h"

namespace tableframe {

constexpr int kFaceSize = 48;
constexpr int kTimerSize = 48;
constexpr int kReadyWidth = 56;
constexpr int kReadyHeight = 28;

void DrawFacePicture(HDC dc, int x, int y, int size, WORD faceId, bool offline);
void DrawReadyPicture(HDC dc, int x, int y);
// A clock with `seconds` (0-99) in two segment digits.
void DrawTimerPicture(HDC dc, int x, int y, int size, int seconds);
// One segment digit of height `h` at (x, y); width h / 2.
void DrawSegmentDigit(HDC dc, int x, int y, int h, int digit, COLORREF colour);
// The frame's faces as the user-face component a client hands its view and
// its video seats; one for the program.
IUserFaceRes& FrameUserFaces();

}  // namespace tableframe
