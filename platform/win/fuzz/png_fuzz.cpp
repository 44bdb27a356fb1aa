// PNG reader: any bytes either decode into a picture of the stated size or
// fail, leaving the output untouched.
#include <cstddef>
#include <cstdint>

#include "win/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gdi::Surface s(1, 1, 0x12345678u);
  if (gdi::LoadPngFromMemory(data, size, &s)) {
    if (s.pixels.size() != static_cast<size_t>(s.width) * static_cast<size_t>(s.height)) __builtin_trap();
  } else if (s.width != 1 || s.At(0, 0) != 0x12345678u) {
    __builtin_trap();
  }
  return 0;
}
