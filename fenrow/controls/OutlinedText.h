// Outlined text of the card clients' views and windows: the text drawn in the
// outline colour around the point, then in the text colour on it. Needs only
// the drawing toolkit, so any card client can link it.
#pragma once

#include "win/afxgdi.h"

namespace fenrow {

// Draws `text` at its eight neighbours of (x, y) in `outline`, then at (x, y)
// in `colour`; the caller chooses the font and the background mode. Returns
// the result of the last TextOut.
BOOL DrawOutlinedText(CDC* dc, LPCTSTR text, COLORREF colour, COLORREF outline, int x, int y);

}  // namespace fenrow
