// The bitmap-font file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hge/parse/TextFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<hge::FontFileLine> lines;
  hge::ParseFontFile(reinterpret_cast<const char*>(data), size, &lines);
  // A Char line's code must lie in 0 to 255; a value such as -1 or 256 traps, which the fuzzer
  // reports.
  for (const auto& l : lines)
    if (l.kind == hge::FontFileLine::Char && (l.code < 0 || l.code > 255)) __builtin_trap();
  return 0;
}
