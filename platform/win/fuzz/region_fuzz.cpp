// Regions: random shapes and combinations agree with a pixel-set oracle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "win/wingdi.h"

namespace {
// Builds two regions from the input bytes, combines them, and traps if any point of the result
// differs from the same operation done on plain bit masks. Shape coordinates are taken modulo this
// side, so they stay within 0 to 23 and the mask covers them.
constexpr int kSide = 24;
std::vector<bool> Mask(HRGN r) {
  std::vector<bool> m(kSide * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) m[static_cast<size_t>(y * kSide + x)] = PtInRegion(r, x, y) != 0;
  return m;
}
HRGN Shape(const uint8_t* d) {
  int l = d[1] % kSide, t = d[2] % kSide, r = d[3] % kSide, b = d[4] % kSide;
  switch (d[0] % 4) {
    case 0: return CreateRectRgn(l, t, r, b);
    case 1: return CreateEllipticRgn(l, t, r, b);
    case 2: return CreateRoundRectRgn(l, t, r, b, d[5] % 12, d[5] / 12 % 12);
    default: {
      POINT pts[3] = {{l, t}, {r, b}, {d[5] % kSide, d[5] / kSide % kSide}};
      return CreatePolygonRgn(pts, 3, d[5] & 1 ? WINDING : ALTERNATE);
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two shapes of 6 bytes each and one mode byte make 13.
  if (size < 13) return 0;
  HRGN a = Shape(data), b = Shape(data + 6), d = CreateRectRgn(0, 0, 0, 0);
  // Gives 1 to 5, the values RGN_AND to RGN_COPY; the copy case is the final `x` below.
  int mode = data[12] % 5 + 1;
  std::vector<bool> ma = Mask(a), mb = Mask(b);
  if (CombineRgn(d, a, b, mode) == ERROR) __builtin_trap();
  std::vector<bool> md = Mask(d);
  for (size_t i = 0; i < md.size(); ++i) {
    bool x = ma[i], y = mb[i];
    bool want = mode == RGN_AND ? x && y : mode == RGN_OR ? x || y : mode == RGN_XOR ? x != y : mode == RGN_DIFF ? x && !y : x;
    if (md[i] != want) __builtin_trap();
  }
  HRGN again = CreateRectRgn(0, 0, 0, 0);
  // A copy must compare equal to its source.
  CombineRgn(again, d, nullptr, RGN_COPY);
  if (!EqualRgn(again, d)) __builtin_trap();
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(d);
  DeleteObject(again);
  return 0;
}
