// The art generator's picture lists: a plain text format (README.md) read
// into pictures with drawing steps, and drawn with the toolkit's GDI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/surface.h"

namespace artgen {

struct Step {
  int line = 0;
  std::string op;                  // fill, rect, frame, gradient, round, ellipse, line, text, key, clear
  std::vector<std::string> args;   // in cells steps, an argument may hold "a|b|c" choices
  bool perCell = false;
};

struct Picture {
  int line = 0;
  std::string name;  // file name inside the output folder
  int width = 0, height = 0;
  int cells = 1;
  bool down = false;  // cells stacked top to bottom instead of left to right
  std::vector<Step> steps;
};

// Parses a list; on failure returns false with "line N: what is wrong".
bool ParseList(std::string_view text, std::vector<Picture>* out, std::string* error);

// Draws one picture; on failure returns false with the step's line in error.
bool DrawPicture(const Picture& picture, gdi::Surface* out, std::string* error);

}  // namespace artgen
