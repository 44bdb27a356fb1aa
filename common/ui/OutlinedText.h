// Outlined text of the clients' views and windows: the text drawn in the
// outline colour around the point, then in the text colour on it. Needs only
// the drawing toolkit. Left out: choosing the font and the background mode
// (the caller's).
#pragma once

#include "win/afxgdi.h"

namespace common {

// Draws `text` at its eight neighbours of (x, y) in `outline`, then at (x, y)
// in `colour`. Returns the result of the last TextOut; FALSE without a DC or
// text.
BOOL DrawOutlinedText(CDC* dc, LPCTSTR text, COLORREF colour, COLORREF outline, int x, int y);

}  // namespace common
