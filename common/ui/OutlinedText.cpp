/*
 * Draws text with a one-pixel outline and shortens text to a pixel width, measuring with the font
 * selected in the DC.
 */
#include "common/ui/OutlinedText.h"

#include <cstring>
#include <string>

namespace common {

BOOL DrawOutlinedText(CDC* dc, LPCTSTR text, COLORREF colour, COLORREF outline, int x, int y) {
  if (dc == nullptr || text == nullptr) return FALSE;
  static constexpr int kAround[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
  const int length = static_cast<int>(std::strlen(text));
  dc->SetTextColor(outline);
  // The outline goes first so that the text covers its inner part. The background mode must be
  // transparent, or each TextOut would blank the ones before it.
  for (const auto& d : kAround) dc->TextOut(x + d[0], y + d[1], text, length);
  dc->SetTextColor(colour);
  return dc->TextOut(x, y, text, length);
}

std::string FitText(CDC* dc, const std::string& text, int width) {
  if (dc == nullptr) return text;
  auto fits = [&](const std::string& s) {
    return dc->GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx <= width;
  };
  if (fits(text)) return text;
  static const std::string kCut = "..";
  // Back one character at a time from the end: a UTF-8 character starts at a
  // byte that is not 10xxxxxx.
  std::size_t end = text.size();
  while (end > 0) {
    do {
      --end;
    } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    std::string shown = text.substr(0, end) + kCut;
    if (fits(shown)) return shown;
  }
  // The loop has already tried the bare "..", so a width too small even for that gives an empty
  // string.
  return fits(kCut) ? kCut : std::string();
}

}  // namespace common
