#include "common/ui/OutlinedText.h"

#include <cstring>

namespace common {

BOOL DrawOutlinedText(CDC* dc, LPCTSTR text, COLORREF colour, COLORREF outline, int x, int y) {
  if (dc == nullptr || text == nullptr) return FALSE;
  static constexpr int kAround[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
  const int length = static_cast<int>(std::strlen(text));
  dc->SetTextColor(outline);
  for (const auto& d : kAround) dc->TextOut(x + d[0], y + d[1], text, length);
  dc->SetTextColor(colour);
  return dc->TextOut(x, y, text, length);
}

}  // namespace common
