// Picture lists: any text either parses into pictures that draw, or fails
// with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/artgen/ArtList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<artgen::Picture> pics;
  std::string err;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!artgen::ParseList(text, &pics, &err)) return err.empty() ? __builtin_trap(), 0 : 0;
  for (const artgen::Picture& p : pics) {
    if (static_cast<long long>(p.width) * p.height > 256 * 256) continue;  // keep runs fast
    gdi::Surface s;
    artgen::DrawPicture(p, &s, &err);
  }
  return 0;
}
