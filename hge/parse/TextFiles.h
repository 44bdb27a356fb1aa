// The bitmap-font file and the string-table file: pure readers, separate from
// drawing so they can be checked alone.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace hge {

// One meaningful line of a font file, in file order.
struct FontFileLine {
  enum Kind { Bitmap, Char } kind = Char;
  std::string bitmap;  // Bitmap: the texture file named
  int code = 0;        // Char: 0..255
  int x = 0, y = 0, w = 0, h = 0, pre = 0, post = 0;
};

// False when the first line is not exactly "[HGEFONT]". Lines are read as
// through a 256-character buffer: longer ones are cut.
bool ParseFontFile(const char* text, std::size_t size, std::vector<FontFileLine>* out);

// The texture path of a Bitmap line: the font file's folder and that name.
std::string FontBitmapPath(const std::string& fontFile, const std::string& bitmap);

// Entries in file order. False on a format error (wrong head, an entry
// without "=" or without an opening quote); the entries read before it are
// kept. Names are cut to 63 characters, values to 8191.
bool ParseStringTable(const char* text, std::size_t size, std::vector<std::pair<std::string, std::string>>* out);

}  // namespace hge
