// Font-file and string-table readers.

#include "hge/parse/TextFiles.h"

#include <algorithm>
#include <cstring>

namespace hge {

namespace {

// Reads two text formats from memory: font descriptions into FontFileLine records, and string
// tables into pairs of name and value, both in file order. Each reader works within the given size
// and returns false when the opening tag is not there. The font reader goes line by line and
// passes over lines it cannot use, while the table reader goes character by character and gives up
// at the first syntax error, leaving the pairs already read in the output. Texts over the limits
// here are cut, not refused.
constexpr std::size_t kLineMax = 255;
constexpr std::size_t kNameMax = 63;
constexpr std::size_t kValueMax = 8191;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// " , %d" read one at a time: blanks, a comma, blanks, a signed number.
bool ReadCommaInt(const char*& p, int* out) {
  while (IsBlank(*p)) ++p;
  if (*p != ',') return false;
  ++p;
  while (IsBlank(*p)) ++p;
  bool neg = false;
  // Either sign is stepped over, but only '-' negates.
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long v = 0;
  while (*p >= '0' && *p <= '9') {
    // Digits after the ninth are read but not added: 1234567890 gives 123456789, which still fits
    // an int.
    if (v < 100000000) v = v * 10 + (*p - '0');
    ++p;
  }
  *out = static_cast<int>(neg ? -v : v);
  return true;
}

}  // namespace

bool ParseFontFile(const char* text, std::size_t size, std::vector<FontFileLine>* out) {
  out->clear();
  std::size_t pos = 0;
  bool first = true;
  while (pos < size) {
    std::size_t end = pos;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    // Only the first 255 characters count; the rest of a longer line is dropped, not read as a new
    // line.
    std::string line(text + pos, std::min(end - pos, kLineMax));
    pos = end;
    while (pos < size && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
    if (line.empty()) continue;
    line = std::string(line.c_str());  // a zero byte ends the line
    if (first) {
      if (line != "[HGEFONT]") return false;
      first = false;
      continue;
    }
    const char* p = line.c_str();
    if (std::strncmp(p, "Bitmap", 6) == 0) {
      p += 6;
      while (IsBlank(*p)) ++p;
      if (*p != '=') continue;
      ++p;
      while (IsBlank(*p)) ++p;
      const char* q = p;
      while (*q && !IsWhite(*q)) ++q;
      if (q == p) continue;
      FontFileLine l;
      l.kind = FontFileLine::Bitmap;
      l.bitmap.assign(p, q);
      out->push_back(l);
    } else if (std::strncmp(p, "Char", 4) == 0) {
      p = std::strchr(p, '=');
      if (!p) continue;
      ++p;
      while (*p == ' ') ++p;
      FontFileLine l;
      // The character comes in quotes or as a hex code: "A" and 41 both give 65.
      if (*p == '"') {
        if (!p[1]) continue;
        l.code = static_cast<unsigned char>(p[1]);
        p += 2;
        if (*p == '"') ++p;
      } else {
        int digits = 0;
        long code = 0;
        // The code stops growing once above 0xFFFF, so a long run of digits cannot overflow and is
        // still refused as over 255.
        for (int d; (d = HexDigit(*p)) >= 0; ++p, ++digits)
          if (code <= 0xFFFF) code = code * 16 + d;
        if (!digits || code > 255) continue;
        l.code = static_cast<int>(code);
      }
      int* fields[] = {&l.x, &l.y, &l.w, &l.h, &l.pre, &l.post};
      // Stops at the first number missing. The fields after it keep their defaults, and the glyph
      // is added all the same.
      for (int* f : fields)
        if (!ReadCommaInt(p, f)) break;
      out->push_back(l);
    }
  }
  return !first;
}

// "fonts/a.fnt" with "a.png" gives "fonts/a.png"; a font file without a folder leaves the bitmap's
// name as it is.
std::string FontBitmapPath(const std::string& fontFile, const std::string& bitmap) {
  std::size_t cut = fontFile.find_last_of("\\/");
  return cut == std::string::npos ? bitmap : fontFile.substr(0, cut + 1) + bitmap;
}

bool ParseStringTable(const char* text, std::size_t size, std::vector<std::pair<std::string, std::string>>* out) {
  out->clear();
  static const char kHead[] = "[HGESTRINGTABLE]";
  constexpr std::size_t kHeadLen = sizeof kHead - 1;
  if (size < kHeadLen || std::memcmp(text, kHead, kHeadLen) != 0) return false;
  std::size_t pos = kHeadLen + 1;  // and one character after the tag
  // Reads as zero past the end, so the loops below stop there without a test of their own.
  auto at = [&](std::size_t i) { return i < size ? text[i] : '\0'; };
  for (;;) {
    // White space and comments between entries.
    for (;;) {
      while (IsWhite(at(pos))) ++pos;
      if (at(pos) != ';') break;
      while (pos < size && text[pos] != '\n') ++pos;
    }
    if (pos >= size || !at(pos)) return true;
    std::string name;
    while (pos < size && at(pos) && at(pos) != '=' && !IsWhite(at(pos))) {
      // A name is cut to 63 characters but read to its end, so the '=' is still found.
      if (name.size() < kNameMax) name.push_back(text[pos]);
      ++pos;
    }
    while (IsWhite(at(pos))) ++pos;
    if (at(pos) != '=') return false;
    ++pos;
    while (IsWhite(at(pos))) ++pos;
    if (at(pos) != '"') return false;
    ++pos;
    std::string value;
    auto put = [&value](char c) {
      if (value.size() < kValueMax) value.push_back(c);
    };
    while (pos < size && at(pos) && at(pos) != '"') {
      char c = text[pos];
      if (c == '\\' && pos + 1 < size && at(pos + 1)) {
        // Only \n has a meaning of its own; any other character stands for itself, so \" does not
        // close the value.
        put(text[pos + 1] == 'n' ? '\n' : text[pos + 1]);
        pos += 2;
      } else if (c == '\r' || c == '\n') {
        // A line break and the white space around it become one space.
        while (!value.empty() && IsBlank(value.back())) value.pop_back();
        while (IsWhite(at(pos))) ++pos;
        put(' ');
      } else {
        put(c);
        ++pos;
      }
    }
    // A value cut off by the end of the data is accepted without its closing quote.
    if (at(pos) == '"') ++pos;
    out->emplace_back(std::move(name), std::move(value));
  }
}

}  // namespace hge
