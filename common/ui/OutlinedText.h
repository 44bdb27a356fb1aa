// Outlined text of the clients' views and windows: the text drawn in the
// outline colour around the point, then in the text colour on it. Needs only
// the drawing toolkit. Left out: choosing the font and the background mode
// (the caller's).
#pragma once

#include <string>

#include "win/afxgdi.h"

namespace common {

// Draws `text` at its eight neighbours of (x, y) in `outline`, then at (x, y)
// in `colour`. Returns the result of the last TextOut; FALSE without a DC or
// text.
BOOL DrawOutlinedText(CDC* dc, LPCTSTR text, COLORREF colour, COLORREF outline, int x, int y);

// The longest start of `text` (whole UTF-8 characters) that fits `width`
// pixels in the DC's font, ".." ending it when something was cut: a seat's
// name stays inside its box.
std::string FitText(CDC* dc, const std::string& text, int width);

}  // namespace common
