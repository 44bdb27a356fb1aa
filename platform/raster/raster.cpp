// The engine's span rasteriser. Geometry is set up exactly as SDL2's software
// renderer sets it up (its rectangle test, integer corners, half-pixel fixed
// point, top-left rule, texel rounding), then each row is one span: its ends
// come from the three edge functions solved for x, texels from exact integer
// steps of the renderer's barycentric division, so no pixel is tested or
// divided on its own.

#include "platform/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RASTER_AVX2 1
#endif

namespace raster {

namespace {

#if defined(RASTER_AVX2)
// Eight-wide texel gathers and blends for turned quads, where the processor
// has them.
bool g_wideGather = __builtin_cpu_supports("avx2");
#endif

struct Point {
  int x, y;
};

// Floor division for a positive divisor.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// floor((a + k * s) / d) for k = 0, 1, ... (d > 0): whole part and remainder
// stepped exactly, one division each for a and s at the start.
class Quotient {
 public:
  Quotient() = default;
  Quotient(std::int64_t a, std::int64_t s, std::int64_t d) : whole_(FloorDiv(a, d)), rest_(a - whole_ * d), d_(d) {
    const std::int64_t stepWhole = FloorDiv(s, d);
    less_ = s - stepWhole * d - d;
    up_ = stepWhole + 1;
  }
  std::int64_t Whole() const { return whole_; }
  void Next() {
    // Without a branch: rows' carries follow no pattern a predictor learns.
    rest_ += less_;
    const std::int64_t borrow = rest_ >> 63;  // -1 where no carry
    rest_ += borrow & d_;
    whole_ += up_ + borrow;
  }

 private:
  // The remainder stays in [0, d); each step adds its own less d, and one
  // more to the whole part than its whole part.
  std::int64_t whole_ = 0, rest_ = 0, less_ = -1, up_ = 1, d_ = 1;
};

// The colour the corners give the texels, and the blend.
struct Shade {
  std::uint32_t r = 255, g = 255, b = 255, a = 255;
  bool white = true;
  Blend blend = Blend::Alpha;
  explicit Shade(std::uint32_t colour, Blend mode)
      : r((colour >> 16) & 0xFF),
        g((colour >> 8) & 0xFF),
        b(colour & 0xFF),
        a(colour >> 24),
        white(colour == 0xFFFFFFFFu),
        blend(mode) {}
};

// One texel onto one pixel, with the renderer's sums: the texel modulated
// by the colour, premultiplied, then blended or added.
std::uint32_t Mix(std::uint32_t texel, std::uint32_t dst, const Shade& s) {
  std::uint32_t sa = texel >> 24;
  std::uint32_t sr = (texel >> 16) & 0xFF, sg = (texel >> 8) & 0xFF, sb = texel & 0xFF;
  if (!s.white) {
    sr = sr * s.r / 255;
    sg = sg * s.g / 255;
    sb = sb * s.b / 255;
    sa = sa * s.a / 255;
  }
  if (sa < 255) {
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
  }
  std::uint32_t da = dst >> 24, dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF;
  if (s.blend == Blend::Alpha) {
    const std::uint32_t k = 255 - sa;
    dr = sr + k * dr / 255;
    dg = sg + k * dg / 255;
    db = sb + k * db / 255;
    da = sa + k * da / 255;
  } else {
    dr = std::min<std::uint32_t>(255, sr + dr);
    dg = std::min<std::uint32_t>(255, sg + dg);
    db = std::min<std::uint32_t>(255, sb + db);
  }
  return da << 24 | dr << 16 | dg << 8 | db;
}

// A span of texels onto a span of pixels with Mix's sums; four pixels at a
// time where SSE2 is there, with the same integer sums. An untinted texel
// that is opaque (blended) or empty gives its result without reading the
// pixel. Chosen once a draw.
template <bool kUntinted, Blend kBlend>
struct SpanBlender {
  const Shade& shade;

  static constexpr bool kUntintedShade = kUntinted;
  static constexpr Blend kBlendMode = kBlend;
  // Untinted opaque texels replace the pixels when blended.
  static constexpr bool kCopiesOpaque = kUntinted && kBlend == Blend::Alpha;

#if defined(__SSE2__)
  // Whether four texels are all opaque.
  static bool Opaque(__m128i texels) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(texels, 24), _mm_set1_epi32(255))) == 0xFFFF;
  }

  // Four texels onto out[0..3]; kOpaqueSeen: they are known not all to
  // be opaque.
  template <bool kOpaqueSeen = false>
  void Four(__m128i sv, std::uint32_t* out) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_srli_epi32(sv, 24);
    if (kCopiesOpaque && !kOpaqueSeen && Opaque(sv)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sv);
      return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) return;
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i tint =
        _mm_set_epi16(static_cast<short>(shade.a), static_cast<short>(shade.r), static_cast<short>(shade.g),
                      static_cast<short>(shade.b), static_cast<short>(shade.a), static_cast<short>(shade.r),
                      static_cast<short>(shade.g), static_cast<short>(shade.b));
    // x / 255, rounded down, for any 16-bit x: x * 0x8081 >> 23.
    auto div255 = [](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(-0x7F7F)), 7); };
    auto two = [&](__m128i s16, __m128i d16) {  // two pixels in 16-bit lanes
      if (!kUntinted) s16 = div255(_mm_mullo_epi16(s16, tint));
      const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      // Colour times alpha; the alpha lane itself times 255.
      const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, a16), alphaLanes);
      const __m128i p16 = div255(_mm_mullo_epi16(s16, by));
      if (kBlend == Blend::Alpha) return _mm_add_epi16(p16, div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a16))));
      const __m128i sum = _mm_min_epi16(_mm_add_epi16(p16, d16), full);
      return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d16));
    };
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i lo = two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
  }
#endif

  // Four texels given one by one: opaque ones that replace the pixels are
  // stored as they are, without gathering them first.
  void Four(std::uint32_t t0, std::uint32_t t1, std::uint32_t t2, std::uint32_t t3, std::uint32_t* out) const {
    if (kCopiesOpaque && (t0 & t1 & t2 & t3) >= 0xFF000000u) {
      out[0] = t0;
      out[1] = t1;
      out[2] = t2;
      out[3] = t3;
      return;
    }
#if defined(__SSE2__)
    Four<kCopiesOpaque>(
        _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0)), out);
#else
    const std::uint32_t texels[4] = {t0, t1, t2, t3};
    (*this)(texels, out, 4);
#endif
  }

  void operator()(const std::uint32_t* texels, std::uint32_t* out, int n) const {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) Four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + x)), out + x);
#endif
    for (; x < n; ++x) {
      const std::uint32_t texel = texels[x], sa = texel >> 24;
      if (sa == 0) continue;
      if (kCopiesOpaque && sa == 255) {
        out[x] = texel;
        continue;
      }
      out[x] = Mix(texel, out[x], shade);
    }
  }

  // Texels in[at[x]] onto out[x] for x < n (0 < n <= room, `out` has room
  // pixels), four at a time. The last one to three go as a four where there
  // is room, with empty texels past n, which leave their pixels as they are;
  // else as a four of their own. `at` has room for three more entries.
  void Gather(const std::uint32_t* in, std::uint32_t* at, int n, int room, std::uint32_t* out) const {
    int x = 0;
#if defined(__SSE2__)
    auto load = [&](int k) { return static_cast<int>(in[at[k]]); };
    // Eight at a time, stored as they are when all opaque and copied.
    for (; x + 8 <= n; x += 8) {
      const __m128i a = _mm_set_epi32(load(x + 3), load(x + 2), load(x + 1), load(x));
      const __m128i b = _mm_set_epi32(load(x + 7), load(x + 6), load(x + 5), load(x + 4));
      if (kCopiesOpaque && Opaque(_mm_and_si128(a, b))) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), b);
        continue;
      }
      Four(a, out + x);
      Four(b, out + x + 4);
    }
    for (; x + 4 <= n; x += 4) Four(_mm_set_epi32(load(x + 3), load(x + 2), load(x + 1), load(x)), out + x);
#else
    for (; x + 4 <= n; x += 4) Four(in[at[x]], in[at[x + 1]], in[at[x + 2]], in[at[x + 3]], out + x);
#endif
    const int left = n - x;
    if (left == 0) return;
#if defined(__SSE2__)
    if (x + 4 <= room) {
      alignas(16) static constexpr std::uint32_t kLanes[3][4] = {{~0u, 0, 0, 0}, {~0u, ~0u, 0, 0}, {~0u, ~0u, ~0u, 0}};
      at[n] = at[n + 1] = at[n + 2] = at[x];
      const __m128i texels = _mm_set_epi32(load(x + 3), load(x + 2), load(x + 1), load(x));
      Four(_mm_and_si128(texels, _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes[left - 1]))), out + x);
      return;
    }
#endif
    std::uint32_t pixel[4] = {out[x], 0, 0, 0};
    const std::uint32_t t1 = left > 1 ? in[at[x + 1]] : 0, t2 = left > 2 ? in[at[x + 2]] : 0;
    if (left > 1) pixel[1] = out[x + 1];
    if (left > 2) pixel[2] = out[x + 2];
    Four(in[at[x]], t1, t2, 0, pixel);
    out[x] = pixel[0];
    if (left > 1) out[x + 1] = pixel[1];
    if (left > 2) out[x + 2] = pixel[2];
  }
};

// Calls draw(blender) with the blender for this shade.
template <class Draw>
void WithBlender(const Shade& shade, Draw draw) {
  if (shade.white) {
    if (shade.blend == Blend::Alpha)
      draw(SpanBlender<true, Blend::Alpha>{shade});
    else
      draw(SpanBlender<true, Blend::Add>{shade});
  } else {
    if (shade.blend == Blend::Alpha)
      draw(SpanBlender<false, Blend::Alpha>{shade});
    else
      draw(SpanBlender<false, Blend::Add>{shade});
  }
}

// The four texels around a sample point (16.16 texel coordinates, texel
// centres at .5) mixed, inside [x0, x1) x [y0, y1).
std::uint32_t Bilinear(const Image& tex, std::int64_t u, std::int64_t v, int x0, int y0, int x1, int y1) {
  const std::int64_t tu = u - 0x8000, tv = v - 0x8000;
  const int i = static_cast<int>(tu >> 16), j = static_cast<int>(tv >> 16);
  const std::uint32_t fu = static_cast<std::uint32_t>((tu >> 8) & 0xFF),
                      fv = static_cast<std::uint32_t>((tv >> 8) & 0xFF);
  const int ia = std::clamp(i, x0, x1 - 1), ib = std::clamp(i + 1, x0, x1 - 1);
  const int ja = std::clamp(j, y0, y1 - 1), jb = std::clamp(j + 1, y0, y1 - 1);
  const std::uint32_t* ra = tex.pixels + static_cast<std::size_t>(ja) * tex.width;
  const std::uint32_t* rb = tex.pixels + static_cast<std::size_t>(jb) * tex.width;
  const std::uint32_t p00 = ra[ia], p10 = ra[ib], p01 = rb[ia], p11 = rb[ib];
  const std::uint32_t w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv, w11 = fu * fv;
  std::uint32_t out = 0;
  for (int sh = 0; sh < 32; sh += 8) {
    const std::uint32_t c = (((p00 >> sh) & 0xFF) * w00 + ((p10 >> sh) & 0xFF) * w10 + ((p01 >> sh) & 0xFF) * w01 +
                             ((p11 >> sh) & 0xFF) * w11 + 0x8000) >>
                            16;
    out |= c << sh;
  }
  return out;
}

// ---- Triangles, as the renderer's triangle blit draws them ----

std::int64_t Cross(const Point& a, const Point& b, std::int64_t cx, std::int64_t cy) {
  return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) - static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

bool IsTopLeft(const Point& a, const Point& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A corner in whole pixels, then the renderer's one bit of fixed point.
Point HalfPixels(const Corner& c) { return Point{static_cast<int>(c.x) * 2, static_cast<int>(c.y) * 2}; }

// ceil(n * 2^kBits / d) modulo 2^64, for 0 < d < 2^36, with inv = 1 / d:
// fixed point never below the exact quotient. The whole part and the
// fraction are guessed from the reciprocal, then made exact by their
// remainders, which fit 64 bits.
template <int kBits>
std::uint64_t FixedCeil(std::int64_t n, std::int64_t d, double inv) {
  std::int64_t q = static_cast<std::int64_t>(static_cast<double>(n) * inv);
  std::int64_t r = n - q * d;
  for (; r < 0; r += d) --q;
  for (; r >= d; r -= d) ++q;
  // r * 2^kBits less the fraction's multiple of d is within a few d of zero.
  std::uint64_t frac = static_cast<std::uint64_t>(static_cast<double>(r) * inv * static_cast<double>(1ULL << kBits));
  auto rest =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(r) << kBits) - frac * static_cast<std::uint64_t>(d));
  for (; rest < 0; rest += d) --frac;
  for (; rest >= d; rest -= d) ++frac;
  return (static_cast<std::uint64_t>(q) << kBits) + frac + (rest != 0 ? 1 : 0);
}

// Edge a -> b of a shape of winding `clockwise`, from the pixel whose centre
// is (px, py): pixel (px + x, py + y) is on its inner side (top-left rule
// taken) where at + x * stepX + y * stepY >= 0.
struct Edge {
  std::int64_t at = 0, stepX = 0, stepY = 0;
  Edge(const Point& a, const Point& b, bool clockwise, int px, int py) {
    const int sign = clockwise ? 1 : -1;
    stepX = sign * (a.y - b.y) * 2LL;
    stepY = sign * (b.x - a.x) * 2LL;
    at = sign * Cross(a, b, px, py) + (IsTopLeft(a, b, clockwise) ? 0 : -1);
  }
  // Row by row, a rising edge's first column in (stepX > 0) and a falling
  // one's last (stepX < 0).
  Quotient FirstIn() const { return Quotient(-at + stepX - 1, -stepY, stepX); }
  Quotient LastIn() const { return Quotient(at, stepY, -stepX); }
  // The same in 24.40 fixed point rounded up, from row `row` and per row,
  // shifted by `by` columns: whole parts exact for k rows while (k + 1) *
  // |stepX| <= 2^40.
  void Fixed40(int row, int by, std::int64_t* x, std::int64_t* step) const {
    const bool first = stepX > 0;
    const std::int64_t n = first ? -at + stepX - 1 - row * stepY : at + row * stepY;
    const std::int64_t d = first ? stepX : -stepX, s = first ? -stepY : stepY;
    const double inv = 1.0 / static_cast<double>(d);
    *x = static_cast<std::int64_t>(FixedCeil<40>(n, d, inv) + (static_cast<std::uint64_t>(by) << 40));
    *step = static_cast<std::int64_t>(FixedCeil<40>(s, d, inv));
  }
};

// A triangle's corners in texels as the renderer takes them.
void TexelCorners(const Image& tex, const Corner& c0, const Corner& c1, const Corner& c2, Point* s) {
  const Corner* c[3] = {&c0, &c1, &c2};
  for (int k = 0; k < 3; ++k)
    s[k] = Point{static_cast<int>(c[k]->u * static_cast<float>(tex.width)),
                 static_cast<int>(c[k]->v * static_cast<float>(tex.height))};
  // Texture coordinates reach the largest one included: one less.
  const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}), sMinX = std::min({s[0].x, s[1].x, s[2].x});
  const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}), sMinY = std::min({s[0].y, s[1].y, s[2].y});
  for (int k = 0; k < 3; ++k) {
    Point& p = s[k];
    if (sMaxX > sMinX && p.x == sMaxX) --p.x;
    if (sMaxY > sMinY && p.y == sMaxY) --p.y;
    // Inside the texture: every texel taken lies between the corners' ones.
    p.x = std::clamp(p.x, 0, tex.width - 1);
    p.y = std::clamp(p.y, 0, tex.height - 1);
  }
}

// Whether a triangle of this area (twice it, in half pixels) keeps its texel
// coordinates exact in 16.48 fixed point on this target.
bool FixedPointHolds(std::int64_t area, const Image& target, const Image& tex) {
  return area < (std::int64_t{1} << 36) && area * (target.width + target.height + 2) < (std::int64_t{1} << 48) &&
         tex.width <= 0xFFFF && tex.height <= 0xFFFF;
}

// A triangle's texel coordinates in 16.48 fixed point rounded up, at one
// pixel and per step along x and y. Pixels right of and below that one get
// theirs by whole steps: the sums of at most width + height + 1 rounded-up
// steps stay below the next multiple of 1 / area, so their whole part is the
// renderer's quotient.
struct TexelPlane {
  std::uint64_t u, v, dux, dvx, duy, dvy;
  int x0, y0;

  TexelPlane() = default;
  // Half-pixel corners d, texel corners s, area = |Cross(d0, d1, d2)| > 0
  // with the winding's sign, from pixel (x, y).
  TexelPlane(const Point* d, const Point* s, std::int64_t area, int sign, int x, int y) : x0(x), y0(y) {
    const int px = x * 2 + 1, py = y * 2 + 1;  // the pixel's centre
    const std::int64_t w0 = sign * Cross(d[1], d[2], px, py), w1 = sign * Cross(d[2], d[0], px, py);
    const std::int64_t x0Step = sign * (d[1].y - d[2].y) * 2LL, x1Step = sign * (d[2].y - d[0].y) * 2LL;
    const std::int64_t y0Step = sign * (d[2].x - d[1].x) * 2LL, y1Step = sign * (d[0].x - d[2].x) * 2LL;
    const std::int64_t s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x;
    const std::int64_t s20y = s[0].y - s[2].y, s21y = s[1].y - s[2].y;
    const double inv = 1.0 / static_cast<double>(area);
    u = FixedCeil<48>(w0 * s20x + w1 * s21x + s[2].x * area, area, inv);
    v = FixedCeil<48>(w0 * s20y + w1 * s21y + s[2].y * area, area, inv);
    dux = FixedCeil<48>(x0Step * s20x + x1Step * s21x, area, inv);
    dvx = FixedCeil<48>(x0Step * s20y + x1Step * s21y, area, inv);
    duy = FixedCeil<48>(y0Step * s20x + y1Step * s21x, area, inv);
    dvy = FixedCeil<48>(y0Step * s20y + y1Step * s21y, area, inv);
  }

  // Texel coordinates of pixel (x, y).
  std::uint64_t U(int y, int x) const { return At(u, duy, dux, y, x); }
  std::uint64_t V(int y, int x) const { return At(v, dvy, dvx, y, x); }

 private:
  std::uint64_t At(std::uint64_t at, std::uint64_t stepY, std::uint64_t stepX, int y, int x) const {
    return at + static_cast<std::uint64_t>(y - y0) * stepY + static_cast<std::uint64_t>(x - x0) * stepX;
  }
};

// One triangle set up as the renderer sets it up. Span ends are stepped
// from row to row and texel coordinates taken from the first pixel's by
// whole steps, so a row costs no division.
class TriangleRows {
 public:
  // Corners within this many pixels of the origin either way: every sum
  // below fits 64 bits.
  static constexpr float kReach = 32768.0f;

  TriangleRows() = default;
  TriangleRows(const Image& target, const Box& clip, const Image& tex, const Corner& c0, const Corner& c1,
               const Corner& c2)
      : tex_(&tex) {
    const Point d[3] = {HalfPixels(c0), HalfPixels(c1), HalfPixels(c2)};
    std::int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;
    const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    int rx = minX >> 1, ry = minY >> 1;
    const int rw = (maxX - minX) >> 1, rh = (maxY - minY) >> 1;
    // Cut to the target, where the texel coordinates start whatever the
    // clip, then to the clip.
    const int tx0 = std::max(rx, 0), ty0 = std::max(ry, 0);
    const int tx1 = std::min(rx + rw, target.width), ty1 = std::min(ry + rh, target.height);
    if (tx0 >= tx1 || ty0 >= ty1) return;
    const bool clockwise = area > 0;
    area = area < 0 ? -area : area;
    // Past these the fixed point could round wrong: the renderer draws it.
    if (!FixedPointHolds(area, target, tex)) {
      tooLarge_ = true;
      return;
    }
    const int cx0 = std::max(tx0, clip.left), cy0 = std::max(ty0, clip.top);
    const int cx1 = std::min(tx1, clip.right), cy1 = std::min(ty1, clip.bottom);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    x0_ = cx0;
    y0_ = cy0;
    width_ = cx1 - cx0;
    y1_ = cy1;

    const int sign = clockwise ? 1 : -1;
    const int px = x0_ * 2 + 1, py = y0_ * 2 + 1;  // the first pixel's centre
    const int ds[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    // A rising edge bounds each row's span on the left, a falling one on
    // the right (two at most of each: the three steps sum to zero), a flat
    // one bounds the rows. Bounds not taken stay at the clip box.
    int firsts = 0, lasts = 0;
    std::int64_t rowsFrom = 0, rowsTo = y1_ - y0_;
    for (int k = 0; k < 3; ++k) {
      const Edge e(d[ds[k][0]], d[ds[k][1]], clockwise, px, py);
      if (e.stepX > 0)
        first_[firsts++] = e.FirstIn();
      else if (e.stepX < 0)
        last_[lasts++] = e.LastIn();
      else if (e.stepY > 0)
        rowsFrom = std::max(rowsFrom, FloorDiv(-e.at + e.stepY - 1, e.stepY));
      else if (e.stepY < 0)
        rowsTo = std::min(rowsTo, FloorDiv(e.at, -e.stepY) + 1);
      else if (e.at < 0)
        rowsTo = 0;
    }
    twoFirsts_ = firsts == 2;
    twoLasts_ = lasts == 2;
    for (; firsts < 2; ++firsts) first_[firsts] = Quotient(0, 0, 1);
    for (; lasts < 2; ++lasts) last_[lasts] = Quotient(width_ - 1, 0, 1);
    // Rows outside [rowsFrom, rowsTo) are empty: the rows drawn shrink to them.
    const int rowsFromY = y0_ + static_cast<int>(std::min<std::int64_t>(rowsFrom, y1_ - y0_));
    const int rowsToY = y0_ + static_cast<int>(std::clamp<std::int64_t>(rowsTo, 0, y1_ - y0_));
    Point s[3];
    TexelCorners(tex, c0, c1, c2, s);
    texels_ = TexelPlane(d, s, area, sign, tx0, ty0);
    fastIndices_ = tex.width <= 0x7FFF && tex.height <= 0x8000;
    for (; y0_ < rowsFromY; ++y0_)
      for (Quotient* q : {&first_[0], &first_[1], &last_[0], &last_[1]}) q->Next();
    y1_ = std::max(y0_, rowsToY);
    nonEmpty_ = y0_ < y1_;
  }

  bool Empty() const { return !nonEmpty_; }
  bool TooLarge() const { return tooLarge_; }
  int Top() const { return y0_; }
  int Bottom() const { return y1_; }
  bool FastIndices() const { return fastIndices_; }

  // Each row's span [from[r], to[r]) in target columns, rows Top() + r up
  // to Bottom() (empty: from >= to), where all three edge functions with the
  // top-left bias are >= 0.
  void Spans(int* from, int* to) const {
    if (twoFirsts_)
      twoLasts_ ? SpansOf<true, true>(from, to) : SpansOf<true, false>(from, to);
    else
      twoLasts_ ? SpansOf<false, true>(from, to) : SpansOf<false, false>(from, to);
  }


  // Bilinear texels of row y's pixels [from, from + n) into `texels`.
  void Bilinears(int y, int from, int n, std::uint32_t* texels) const {
    std::uint64_t u = texels_.U(y, from), v = texels_.V(y, from);
    // The same sample point with 16 bits of fraction.
    for (int x = 0; x < n; ++x, u += texels_.dux, v += texels_.dvx)
      texels[x] = Bilinear(*tex_, static_cast<std::int64_t>(u >> 32) + 0x8000,
                           static_cast<std::int64_t>(v >> 32) + 0x8000, 0, 0, tex_->width, tex_->height);
  }

  // Where the nearest texels of row y's pixels [from, from + n) lie in the
  // texture, into `at`; whole fours are written, so up to seven entries past
  // n are overwritten with numbers of no use.
  void Indices(int y, int from, int n, std::uint32_t* at) const {
    const std::uint64_t u = texels_.U(y, from), v = texels_.V(y, from);
    const std::uint64_t dux = texels_.dux, dvx = texels_.dvx;
    const std::uint32_t pitch = static_cast<std::uint32_t>(tex_->width);
#if defined(__SSE2__)
    if (fastIndices_) {
      // Two 64-bit lanes each of u and v; their high halves give the whole
      // parts, which one multiply-add of 16-bit halves turns into row * pitch
      // + column.
      auto pair = [](std::uint64_t a, std::uint64_t b) {
        return _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
      };
      __m128i u01 = pair(u, u + dux), v01 = pair(v, v + dvx);
      __m128i u23 = pair(u + 2 * dux, u + 3 * dux), v23 = pair(v + 2 * dvx, v + 3 * dvx);
      const __m128i du4 = _mm_set1_epi64x(static_cast<long long>(4 * dux));
      const __m128i dv4 = _mm_set1_epi64x(static_cast<long long>(4 * dvx));
      const __m128i weights = _mm_set1_epi32(static_cast<int>(0x10000u | pitch));
      const __m128i columns = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
      auto highs = [](__m128i a, __m128i b) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0xDD));
      };
      for (int x = 0; x < n; x += 4) {
        const __m128i whole =
            _mm_or_si128(_mm_and_si128(highs(u01, u23), columns), _mm_srli_epi32(highs(v01, v23), 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + x), _mm_madd_epi16(whole, weights));
        u01 = _mm_add_epi64(u01, du4);
        u23 = _mm_add_epi64(u23, du4);
        v01 = _mm_add_epi64(v01, dv4);
        v23 = _mm_add_epi64(v23, dv4);
      }
      return;
    }
#endif
    std::uint64_t uu = u, vv = v;
    for (int x = 0; x < n; ++x, uu += dux, vv += dvx)
      at[x] = static_cast<std::uint32_t>((vv >> 48) * pitch + (uu >> 48));
  }

 private:
  // Spans with one bounding edge a side or two: a bound not taken stays at
  // the clip box, which the spans are held to anyway.
  template <bool kTwoFirsts, bool kTwoLasts>
  void SpansOf(int* from, int* to) const {
    Quotient f0 = first_[0], f1 = first_[1], l0 = last_[0], l1 = last_[1];
    const std::int64_t right = width_;
    for (int y = y0_; y < y1_; ++y) {
      const std::int64_t first = kTwoFirsts ? std::max(f0.Whole(), f1.Whole()) : f0.Whole();
      const std::int64_t last = kTwoLasts ? std::min(l0.Whole(), l1.Whole()) : l0.Whole();
      *from++ = x0_ + static_cast<int>(std::clamp(first, std::int64_t{0}, right));
      *to++ = x0_ + static_cast<int>(std::clamp(last + 1, std::int64_t{0}, right));
      f0.Next();
      l0.Next();
      if (kTwoFirsts) f1.Next();
      if (kTwoLasts) l1.Next();
    }
  }

  const Image* tex_ = nullptr;
  bool nonEmpty_ = false, tooLarge_ = false, fastIndices_ = false, twoFirsts_ = true, twoLasts_ = true;
  int x0_ = 0, y0_ = 0, y1_ = 0, width_ = 0;
  // Columns from x0_ of the next row's first pixel in and last one in, by
  // the edges that bound the rows on the left and on the right.
  Quotient first_[2], last_[2];
  TexelPlane texels_{};
};

// A row's pixels of one or two triangles (a quad's halves) as runs of
// neighbouring pixels: where the halves meet, one run of two parts, the
// left one first.
struct RowRuns {
  struct Part {
    int tri = 0, from = 0, n = 0;
  };
  struct Run {
    int start = 0, n = 0, parts = 0;
    Part part[2];
  };
  Run run[2];
  int runs = 0;
};

// Rows of one or two triangles, their span ends found first.
class QuadRows {
 public:
  // `ends`: room for four entries a target row.
  QuadRows(const TriangleRows* tris, int count, int height, int* ends) : count_(count) {
    for (int k = 0; k < count; ++k) {
      if (tris[k].Empty()) continue;
      top_ = std::min(top_, tris[k].Top());
      bottom_ = std::max(bottom_, tris[k].Bottom());
    }
    for (int k = 0; k < count; ++k) {
      from_[k] = ends + 2 * k * height;
      to_[k] = from_[k] + height;
      // Rows the triangle does not reach are empty.
      const int top = tris[k].Empty() ? bottom_ : tris[k].Top(), bottom = tris[k].Empty() ? bottom_ : tris[k].Bottom();
      for (int y = top_; y < top; ++y) from_[k][y - top_] = to_[k][y - top_] = 0;
      if (top < bottom) tris[k].Spans(from_[k] + (top - top_), to_[k] + (top - top_));
      for (int y = std::max(top, bottom); y < bottom_; ++y) from_[k][y - top_] = to_[k][y - top_] = 0;
    }
  }
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }

  // Row y's span of each triangle (empty: x0 >= x1).
  void Spans(int y, int* x0, int* x1) const {
    for (int k = 0; k < 2; ++k) {
      x0[k] = k < count_ ? from_[k][y - top_] : 0;
      x1[k] = k < count_ ? to_[k][y - top_] : 0;
    }
  }

  // Row y's runs.
  void Row(int y, RowRuns* out) const {
    int x0[2], x1[2];
    Spans(y, x0, x1);
    out->runs = 0;
    if (count_ == 2 && x0[0] < x1[0] && x0[1] < x1[1] && (x1[0] == x0[1] || x1[1] == x0[0])) {
      const int left = x1[0] == x0[1] ? 0 : 1, right = 1 - left;
      RowRuns::Run& run = out->run[out->runs++];
      run.start = x0[left];
      run.n = x1[right] - x0[left];
      run.parts = 2;
      run.part[0] = RowRuns::Part{left, x0[left], x1[left] - x0[left]};
      run.part[1] = RowRuns::Part{right, x0[right], x1[right] - x0[right]};
      return;
    }
    for (int k = 0; k < count_; ++k) {
      if (x0[k] >= x1[k]) continue;
      RowRuns::Run& run = out->run[out->runs++];
      run.start = x0[k];
      run.n = x1[k] - x0[k];
      run.parts = 1;
      run.part[0] = RowRuns::Part{k, x0[k], run.n};
    }
  }

 private:
  int count_ = 0, top_ = 1 << 30, bottom_ = 0;
  int* from_[2] = {nullptr, nullptr};
  int* to_[2] = {nullptr, nullptr};
};

// One or two triangles row by row, one run at a time: nearest texels' places
// found for the whole run and the texels read as they are blended, or
// bilinear ones mixed into `span` first.
template <Filter kFilter, class B>
void DrawTriangles(const Image& target, const Image& tex, const TriangleRows* tris, int count, const B& blend,
                   std::uint32_t* span, int* ends) {
  const QuadRows rows(tris, count, target.height, ends);
  RowRuns runs;
  for (int y = rows.Top(); y < rows.Bottom(); ++y) {
    rows.Row(y, &runs);
    std::uint32_t* line = target.pixels + static_cast<std::size_t>(y) * target.width;
    for (int i = 0; i < runs.runs; ++i) {
      const RowRuns::Run& run = runs.run[i];
      for (int p = 0, n = 0; p < run.parts; n += run.part[p++].n) {
        const RowRuns::Part& part = run.part[p];
        if (kFilter == Filter::Bilinear)
          tris[part.tri].Bilinears(y, part.from, part.n, span + n);
        else
          tris[part.tri].Indices(y, part.from, part.n, span + n);
      }
      if (kFilter == Filter::Bilinear)
        blend(span, line + run.start, run.n);
      else
        blend.Gather(tex.pixels, span, run.n, target.width - run.start, line + run.start);
    }
  }
}

#if defined(RASTER_AVX2)
#define RASTER_WIDE __attribute__((target("avx2")))

// A convex quad's rows (or a lone triangle's) walked as one outline: each
// row's span runs from the edge on its left to the edge on its right, and a
// quad's diagonal splits it between the two triangles, each pixel going to
// the side the top-left rule gives it. The pixels are the triangles' own.
// Each side's edges take the rows between their ends' rows: corners lie on
// even half-pixels and pixel centres on odd ones, and where the outline is
// strictly convex, a pixel inside one edge of a side is inside the others.
class Outline {
 public:
  // False where the corners make no such outline: a quad not strictly
  // convex, or with a flat diagonal.
  bool Set(const Image& target, const Box& clip, const Corner* c, int count) {
    Point* d = d_;
    for (int k = 0; k < count; ++k) d[k] = HalfPixels(c[k]);
    const std::int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return false;
    const bool clockwise = area > 0;
    for (int k = 0; count == 4 && k < 4; ++k) {
      const Point& next = d[(k + 2) % 4];
      const std::int64_t turn = Cross(d[k], d[(k + 1) % 4], next.x, next.y);
      if (turn == 0 || (turn > 0) != clockwise) return false;
    }
    int minX = d[0].x, maxX = d[0].x, minY = d[0].y, maxY = d[0].y;
    for (int k = 1; k < count; ++k) {
      minX = std::min(minX, d[k].x), maxX = std::max(maxX, d[k].x);
      minY = std::min(minY, d[k].y), maxY = std::max(maxY, d[k].y);
    }
    // Pixel centres inside lie inside the corners' box; flat edges bound
    // nothing else. (Half-pixel values are even: a shift halves them.) The
    // texel coordinates start where the box meets the target, the rows and
    // columns walked where it meets the clip.
    planeX_ = std::max(minX >> 1, 0);
    planeY_ = std::max(minY >> 1, 0);
    x0_ = std::max(planeX_, clip.left);
    y0_ = std::max(planeY_, clip.top);
    width_ = std::min({maxX >> 1, target.width, clip.right}) - x0_;
    y1_ = std::max(y0_, std::min({maxY >> 1, target.height, clip.bottom}));
    if (width_ <= 0) y1_ = y0_;
    const int px = x0_ * 2 + 1, py = y0_ * 2 + 1;
    // Bounds as target columns: the first column in, the last one in and
    // one more. An edge's bound is taken only for the rows whose centres lie
    // between its ends: its column stays within the reach, and with fewer
    // than 2^16 rows and |stepX| < 2^18 its fixed point stays exact.
    for (int k = 0; k < count; ++k) {
      const Point &a = d[k], &b = d[k + 1 < count ? k + 1 : 0];
      if (a.y == b.y) continue;
      const Edge e(a, b, clockwise, px, py);
      // Rows whose centres lie between the ends, from the first drawn.
      const int from = std::max((std::min(a.y, b.y) >> 1) - y0_, 0), until = (std::max(a.y, b.y) >> 1) - y0_;
      if (from >= until) continue;
      Bound bound{0, 0, from, until};
      e.Fixed40(from, e.stepX > 0 ? x0_ : x0_ + 1, &bound.x, &bound.step);
      (e.stepX > 0 ? left_ : right_).Add(bound);
    }
    // Every row drawn has its centre between the ends of an edge a side.
    if (y0_ < y1_ && (left_.n == 0 || right_.n == 0)) return false;
    // The split: all of a lone triangle's pixels are left of it.
    if (count == 3) {
      split_.Add(Bound{kPast, 0, 0, 0});
      return true;
    }
    // Triangle (0, 1, 2) lies on the inner side of 2 -> 0, (0, 2, 3) on the
    // other. Only between the diagonal's ends does it split a row: above and
    // below, a row of a strictly convex quad meets only the triangle of the
    // corner there.
    const Edge e(d[2], d[0], clockwise, px, py);
    if (e.stepX == 0) return false;
    leftTri_ = e.stepX > 0 ? 1 : 0;
    const int top = std::min(d[0].y, d[2].y), bottom = std::max(d[0].y, d[2].y);
    const int from = std::max((top >> 1) - y0_, 0), until = std::max((bottom >> 1) - y0_, from);
    // The left triangle's pixels lie before the split.
    auto all = [&](int tri) { return tri == leftTri_ ? kPast : -kPast; };
    if (from > 0) split_.Add(Bound{all(d[1].y < top ? 0 : 1), 0, 0, from});
    if (from < until) {
      Bound diagonal{0, 0, from, until};
      e.Fixed40(from, e.stepX > 0 ? x0_ : x0_ + 1, &diagonal.x, &diagonal.step);
      split_.Add(diagonal);
    }
    split_.Add(Bound{all(d[1].y > bottom ? 0 : 1), 0, until, until});
    return true;
  }

  int Top() const { return y0_; }
  int Bottom() const { return y1_; }

  // Each triangle's texel coordinates from where the outline's box meets
  // the target. False where 16.48 fixed point could not keep one exact (a
  // triangle wholly off the target has none).
  bool Texels(const Image& target, const Image& tex, const Corner* c, int count, TexelPlane* planes) const {
    static constexpr int kTris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int k = 0; k < count - 2; ++k) {
      const int* i = kTris[k];
      const Point d[3] = {d_[i[0]], d_[i[1]], d_[i[2]]};
      const int minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
      const int minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
      const bool off = std::max(minX >> 1, 0) >= std::min(maxX >> 1, target.width) ||
                       std::max(minY >> 1, 0) >= std::min(maxY >> 1, target.height);
      const std::int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
      if (!off && !FixedPointHolds(area < 0 ? -area : area, target, tex)) return false;
      if (off || y0_ == y1_) {
        planes[k] = TexelPlane{};
        continue;
      }
      Point s[3];
      TexelCorners(tex, c[i[0]], c[i[1]], c[i[2]], s);
      planes[k] = TexelPlane(d, s, area < 0 ? -area : area, area > 0 ? 1 : -1, planeX_, planeY_);
    }
    return true;
  }

  // The triangles left and right of the split.
  int LeftTri() const { return leftTri_; }
  int RightTri() const { return 1 - leftTri_; }

  // Each row's span in target columns, rows Top() + r up to Bottom(): four
  // entries a row, from, split, to (and one of no use): pixels [from, to),
  // the left triangle's before split.
  void Spans(int* spans) const {
    const int rows = y1_ - y0_;
    // Each side's bound for row r, and the row where the next one takes over.
    const Side* sides[3] = {&left_, &split_, &right_};
    int at[3] = {0, 0, 0}, next[3] = {0, 0, 0};
    alignas(32) std::int64_t x[4] = {0, 0, 0, 0}, step[4] = {0, 0, 0, 0};
    for (int r = 0; r < rows;) {
      for (int k = 0; k < 3; ++k)
        if (r == next[k]) sides[k]->Take(r, &at[k], &x[k], &step[k], &next[k], rows);
      const int until = std::min({next[0], next[1], next[2], rows});
      SpanRows(x, step, x0_, x0_ + width_, spans + 4 * r, until - r);
      r = until;
    }
  }

 private:
  // A column bound from row `from` up to row `until`: 24.40 fixed point at
  // row `from` and its step a row.
  struct Bound {
    std::int64_t x, step;
    int from, until;
  };
  // A split past every column, or before every one.
  static constexpr std::int64_t kPast = std::int64_t{1} << 60;

  // n rows' spans, held to columns [lo, hi]: the bounds from, split and to
  // at x[0..2], stepped side by side, whole parts in the high halves.
  RASTER_WIDE static void SpanRows(std::int64_t* x, const std::int64_t* step, int lo, int hi, int* spans, int n) {
    __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(x));
    const __m256i by = _mm256_load_si256(reinterpret_cast<const __m256i*>(step));
    const __m256i highs = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
    const __m128i low = _mm_set1_epi32(lo), high = _mm_set1_epi32(hi);
    for (int r = 0; r < n; ++r, spans += 4, at = _mm256_add_epi64(at, by)) {
      __m128i v = _mm_srai_epi32(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(at, highs)), 8);
      v = _mm_min_epi32(_mm_max_epi32(v, low), high);
      // At least the first column in, at most the last one and one more.
      v = _mm_max_epi32(v, _mm_shuffle_epi32(v, 0x00));
      v = _mm_min_epi32(v, _mm_shuffle_epi32(v, 0xAA));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(spans), v);
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(x), at);
  }

  // Bounds in order of their rows, each taking rows none before it takes.
  struct Side {
    Bound bound[4];
    int n = 0;
    void Add(const Bound& b) {
      int k = n++;
      for (; k > 0 && bound[k - 1].from > b.from; --k) bound[k] = bound[k - 1];
      bound[k] = b;
    }
    // The bound for row r (from bound *at on) and its step, and the row
    // where the next one takes over: the last one takes the rows left.
    void Take(int r, int* at, std::int64_t* x, std::int64_t* step, int* until, int rows) const {
      while (*at + 1 < n && bound[*at].until <= r) ++*at;
      const Bound& b = bound[*at];
      *x = static_cast<std::int64_t>(static_cast<std::uint64_t>(b.x) +
                                     static_cast<std::uint64_t>(r - b.from) * static_cast<std::uint64_t>(b.step));
      *step = b.step;
      *until = *at + 1 < n ? std::max(b.until, r + 1) : rows;
    }
  };
  int planeX_ = 0, planeY_ = 0, x0_ = 0, y0_ = 0, y1_ = 0, width_ = 0, leftTri_ = 0;
  Point d_[4];  // the corners in half pixels
  Side left_, right_, split_;
};

// A texel walk eight pixels wide: 16.48 u and v of pixels 0, 1, 4, 5 (a)
// and 2, 3, 6, 7 (b) of a block.
struct WideWalk {
  __m256i ua, ub, va, vb;
};

// A triangle's texel steps eight pixels wide, and its texel coordinates at
// one column of the current row.
struct WideTexels {
  __m256i lanes[4];  // u a, u b, v a, v b from the block's first pixel
  __m256i du8, dv8;  // eight pixels along
  std::uint64_t u = 0, v = 0, dux = 0, dvx = 0, duy = 0, dvy = 0;
  int x0 = 0;

  // From row y, column x0.
  RASTER_WIDE void Set(const TexelPlane& tri, int y, int column) {
    dux = tri.dux;
    dvx = tri.dvx;
    duy = tri.duy;
    dvy = tri.dvy;
    // Pixels 0, 1, 4, 5 in the a lanes, 2, 3, 6, 7 in the b ones.
    lanes[0] = _mm256_set_epi64x(static_cast<long long>(5 * dux), static_cast<long long>(4 * dux),
                                 static_cast<long long>(dux), 0);
    lanes[1] = _mm256_add_epi64(lanes[0], _mm256_set1_epi64x(static_cast<long long>(2 * dux)));
    lanes[2] = _mm256_set_epi64x(static_cast<long long>(5 * dvx), static_cast<long long>(4 * dvx),
                                 static_cast<long long>(dvx), 0);
    lanes[3] = _mm256_add_epi64(lanes[2], _mm256_set1_epi64x(static_cast<long long>(2 * dvx)));
    du8 = _mm256_set1_epi64x(static_cast<long long>(8 * dux));
    dv8 = _mm256_set1_epi64x(static_cast<long long>(8 * dvx));
    u = tri.U(y, column);
    v = tri.V(y, column);
    x0 = column;
  }
  // The walk from column x of the current row.
  RASTER_WIDE WideWalk At(int x) const {
    const auto along = static_cast<std::uint64_t>(x - x0);
    const __m256i uu = _mm256_set1_epi64x(static_cast<long long>(u + along * dux));
    const __m256i vv = _mm256_set1_epi64x(static_cast<long long>(v + along * dvx));
    return WideWalk{_mm256_add_epi64(uu, lanes[0]), _mm256_add_epi64(uu, lanes[1]), _mm256_add_epi64(vv, lanes[2]),
                    _mm256_add_epi64(vv, lanes[3])};
  }
  RASTER_WIDE void Next(WideWalk& w) const {
    w.ua = _mm256_add_epi64(w.ua, du8);
    w.ub = _mm256_add_epi64(w.ub, du8);
    w.va = _mm256_add_epi64(w.va, dv8);
    w.vb = _mm256_add_epi64(w.vb, dv8);
  }
  void NextRow() {
    u += duy;
    v += dvy;
  }
};

// Where a block's nearest texels lie: row * pitch + column, from the whole
// parts (bits 48 to 63) of the walk's lanes, column in the high and row in
// the low half of each 32-bit lane, weighed by `weights`.
RASTER_WIDE inline __m256i Highs(__m256i a, __m256i b) {
  return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), 0xDD));
}
RASTER_WIDE inline __m256i TexelAt(const WideWalk& w, __m256i weights) {
  return _mm256_madd_epi16(_mm256_blend_epi16(Highs(w.ua, w.ub), _mm256_srli_epi32(Highs(w.va, w.vb), 16), 0x55),
                           weights);
}

// What a draw's blocks share: the tint, the texel weights and the blend's
// constants. Each is hidden from the optimiser once made, so that it is
// kept or read again rather than made anew before every loop.
struct WideBlend {
  __m256i tint, weights, alpha, flip, notOdd, half, magic;

  RASTER_WIDE WideBlend(const Shade& s, int texWidth) {
    const auto r = static_cast<short>(s.r), g = static_cast<short>(s.g), b = static_cast<short>(s.b),
               a = static_cast<short>(s.a);
    tint = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
    weights = _mm256_set1_epi32(static_cast<int>(0x10000u | static_cast<std::uint32_t>(texWidth)));
    alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    flip = _mm256_set1_epi8(-128);
    notOdd = _mm256_set1_epi16(static_cast<short>(0xFF00));
    half = _mm256_set1_epi16(128 * 255);
    magic = _mm256_set1_epi16(-0x7F7F);
    for (__m256i* v : {&tint, &weights, &alpha, &flip, &notOdd, &half, &magic}) asm("" : "+x"(*v));
  }
};

// Lanes below n.
RASTER_WIDE inline __m256i LanesBelow(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// x / 255, rounded down, for any 16-bit x: x * 0x8081 >> 23.
RASTER_WIDE inline __m256i Div255(__m256i v) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(-0x7F7F)), 7);
}

// Two pixels a 128-bit lane in 16-bit lanes: SpanBlender's sums.
template <bool kUntinted, Blend kBlend>
RASTER_WIDE inline __m256i MixSixteen(__m256i s16, __m256i d16, __m256i tint) {
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  if (!kUntinted) s16 = Div255(_mm256_mullo_epi16(s16, tint));
  // Each pixel's alpha in its four lanes.
  const __m256i a16 = _mm256_shuffle_epi8(
      s16, _mm256_set_epi8(15, 14, 15, 14, 15, 14, 15, 14, 7, 6, 7, 6, 7, 6, 7, 6, 15, 14, 15, 14, 15, 14, 15, 14, 7, 6,
                           7, 6, 7, 6, 7, 6));
  // Colour times alpha; the alpha lane itself times 255.
  const __m256i by = _mm256_blend_epi16(a16, full, 0x88);
  const __m256i p16 = Div255(_mm256_mullo_epi16(s16, by));
  if (kBlend == Blend::Alpha)
    return _mm256_add_epi16(p16, Div255(_mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a16))));
  const __m256i sum = _mm256_min_epi16(_mm256_add_epi16(p16, d16), full);
  return _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sum), _mm256_and_si256(alphaLanes, d16));
}

// Eight texels onto eight pixels. Untinted ones blended: (s * a + d * (255
// - a)) / 255 rounded down, one multiply-add of bytes a channel, which is
// SpanBlender's sum or one more (those round the two products down apart);
// empty texels leave the pixels and opaque ones replace them exactly. The
// rest with SpanBlender's sums.
template <bool kUntinted, Blend kBlend>
RASTER_WIDE inline __m256i MixEight(__m256i sv, __m256i dv, const WideBlend& k) {
  if (kUntinted && kBlend == Blend::Alpha) {
    // Bytes less 128 as signed: a * (s - 128) + (255 - a) * (d - 128) is
    // the sum less 128 * 255, within 16 bits. The texel's own alpha byte
    // taken as 255 gives the alpha sum.
    const __m256i flip = k.flip;
    const __m256i s = _mm256_xor_si256(_mm256_or_si256(sv, k.alpha), flip);
    const __m256i d = _mm256_xor_si256(dv, flip);
    // Each pixel's a, 255 - a in its four pairs of bytes.
    const __m256i notOdd = k.notOdd;
    const __m256i wLo = _mm256_xor_si256(
        _mm256_shuffle_epi8(sv, _mm256_set_epi8(7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 3, 3, 3, 3, 3, 3, 7, 7, 7, 7, 7, 7, 7, 7,
                                                3, 3, 3, 3, 3, 3, 3, 3)),
        notOdd);
    const __m256i wHi = _mm256_xor_si256(
        _mm256_shuffle_epi8(sv, _mm256_set_epi8(15, 15, 15, 15, 15, 15, 15, 15, 11, 11, 11, 11, 11, 11, 11, 11, 15, 15,
                                                15, 15, 15, 15, 15, 15, 11, 11, 11, 11, 11, 11, 11, 11)),
        notOdd);
    const __m256i half = k.half;
    const __m256i lo = _mm256_add_epi16(_mm256_maddubs_epi16(wLo, _mm256_unpacklo_epi8(s, d)), half);
    const __m256i hi = _mm256_add_epi16(_mm256_maddubs_epi16(wHi, _mm256_unpackhi_epi8(s, d)), half);
    const __m256i magic = k.magic;
    auto div255 = [magic](__m256i v) __attribute__((target("avx2"))) {
      return _mm256_srli_epi16(_mm256_mulhi_epu16(v, magic), 7);
    };
    return _mm256_packus_epi16(div255(lo), div255(hi));
  } else {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo =
        MixSixteen<kUntinted, kBlend>(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), k.tint);
    const __m256i hi =
        MixSixteen<kUntinted, kBlend>(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), k.tint);
    return _mm256_packus_epi16(lo, hi);
  }
}

// The texels at `at` onto out[0..7]: all opaque and copied, stored as they
// are.
template <bool kUntinted, Blend kBlend>
RASTER_WIDE inline void BlendEight(const int* tex, __m256i at, std::uint32_t* out, const WideBlend& k) {
  const __m256i sv = _mm256_i32gather_epi32(tex, at, 4);
  __m256i* to = reinterpret_cast<__m256i*>(out);
  if (SpanBlender<kUntinted, kBlend>::kCopiesOpaque && _mm256_testc_si256(sv, k.alpha)) {
    _mm256_storeu_si256(to, sv);
    return;
  }
  _mm256_storeu_si256(to, MixEight<kUntinted, kBlend>(sv, _mm256_loadu_si256(to), k));
}

// BlendEight for the lanes below n (0 < n < 8) only: with `room` for eight
// pixels, the others are blended with empty texels, which leave them as
// they are; else they are neither read nor written.
template <bool kUntinted, Blend kBlend>
RASTER_WIDE inline void BlendPart(const int* tex, __m256i at, std::uint32_t* out, int n, int room,
                                  const WideBlend& k) {
  const __m256i wanted = LanesBelow(n);
  const __m256i sv = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), tex, at, wanted, 4);
  if (room >= 8) {
    __m256i* to = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(to, MixEight<kUntinted, kBlend>(sv, _mm256_loadu_si256(to), k));
    return;
  }
  int* to = reinterpret_cast<int*>(out);
  _mm256_maskstore_epi32(to, wanted, MixEight<kUntinted, kBlend>(sv, _mm256_maskload_epi32(to, wanted), k));
}

// Pixels [from, to) of a row (`line`, `width` pixels), those before `split`
// of the left triangle, the rest of the right one. Each block of eight is
// gathered and blended straight away; the block where the halves meet takes
// each lane's texel from its own half, the last one is masked.
template <bool kUntinted, Blend kBlend>
RASTER_WIDE inline void DrawRunWide(const int* tex, const WideBlend& k, const WideTexels& left,
                                    const WideTexels& right, int from, int split, int to, int width,
                                    std::uint32_t* line) {
  int x = from;
  WideWalk w;
  if (x < split) {
    w = left.At(x);
    for (; x + 8 <= split; x += 8, left.Next(w)) BlendEight<kUntinted, kBlend>(tex, TexelAt(w, k.weights), line + x, k);
    if (x < split) {
      __m256i at = TexelAt(w, k.weights);
      if (split < to) {
        // The block where they meet.
        w = right.At(x);
        at = _mm256_blendv_epi8(TexelAt(w, k.weights), at, LanesBelow(split - x));
      }
      if (x + 8 > to) {
        BlendPart<kUntinted, kBlend>(tex, at, line + x, to - x, width - x, k);
        return;
      }
      BlendEight<kUntinted, kBlend>(tex, at, line + x, k);
      x += 8;
      right.Next(w);
    } else {
      w = right.At(x);
    }
  } else {
    w = right.At(x);
  }
  for (; x + 8 <= to; x += 8, right.Next(w)) BlendEight<kUntinted, kBlend>(tex, TexelAt(w, k.weights), line + x, k);
  if (x < to) BlendPart<kUntinted, kBlend>(tex, TexelAt(w, k.weights), line + x, to - x, width - x, k);
}

// A convex quad or a triangle, nearest texels gathered eight at a time;
// `ends` has room for four entries a row.
template <bool kUntinted, Blend kBlend>
RASTER_WIDE void DrawOutlineWide(const Image& target, const Image& tex, const Outline& outline,
                                 const TexelPlane* tris, const Shade& s, int* ends) {
  const WideBlend k(s, tex.width);
  const int* texels = reinterpret_cast<const int*>(tex.pixels);
  WideTexels left, right;
  const int top = outline.Top(), rows = outline.Bottom() - top;
  left.Set(tris[outline.LeftTri()], top, 0);
  right.Set(tris[outline.RightTri()], top, 0);
  outline.Spans(ends);
  const int width = target.width;
  std::uint32_t* line = target.pixels + static_cast<std::size_t>(top) * width;
  for (const int* span = ends; span < ends + 4 * rows; span += 4, line += width, left.NextRow(), right.NextRow())
    if (span[0] < span[2]) DrawRunWide<kUntinted, kBlend>(texels, k, left, right, span[0], span[1], span[2], width, line);
}
#endif

// ---- Rectangles, as the renderer's scaled blit draws them ----

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The renderer's rectangle test: the second triangle's top-left and
// bottom-right corners, each triangle a right angle at its third corner.
bool IsRectangle(const Corner* c, int* topLeft, int* bottomRight) {
  const int cur[3] = {0, 2, 3}, prev[3] = {0, 1, 2};
  const Corner &p0 = c[cur[0]], &p1 = c[cur[1]], &p2 = c[cur[2]];
  int a, b;
  if (p0.x <= p1.x && p0.y <= p1.y)
    a = (p0.x <= p2.x && p0.y <= p2.y) ? cur[0] : cur[2];
  else
    a = (p1.x <= p2.x && p1.y <= p2.y) ? cur[1] : cur[2];
  if (p0.x >= p1.x && p0.y >= p1.y)
    b = (p0.x >= p2.x && p0.y >= p2.y) ? cur[0] : cur[2];
  else
    b = (p1.x >= p2.x && p1.y >= p2.y) ? cur[1] : cur[2];
  auto third = [&](const int* tri) {
    for (int k = 0; k < 2; ++k)
      if (tri[k] != a && tri[k] != b) return tri[k];
    return tri[2];
  };
  const Corner &ca = c[a], &cb = c[b];
  for (int k : {third(cur), third(prev)}) {
    const Corner& cc = c[k];
    if (!((ca.x == cc.x && cb.y == cc.y) || (ca.y == cc.y && cb.x == cc.x))) return false;
  }
  *topLeft = a;
  *bottomRight = b;
  return true;
}

// The scaled blit: 16.16 steps from half a step in. Nearest texels are
// blended straight from the texture four at a time, their columns found
// once a draw. Only the rows and columns inside `clip` are drawn.
template <class B>
void DrawScaled(const Image& target, const Box& clip, const Image& tex, const Rect& src, const Rect& dst,
                const B& blend, Filter filter, std::vector<std::uint32_t>& span) {
  const std::uint32_t incX = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dst.w);
  const std::uint32_t incY = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dst.h);
  // Columns [x0, x1) and rows [y0, y1) of the rectangle.
  const int x0 = std::max(clip.left - dst.x, 0), x1 = std::min(clip.right - dst.x, dst.w);
  const int y0 = std::max(clip.top - dst.y, 0), y1 = std::min(clip.bottom - dst.y, dst.h);
  if (x0 >= x1 || y0 >= y1) return;
  const int n = x1 - x0, fours = n & ~3;
  // Nearest: the texels' columns after the span's first target.width entries.
  std::uint32_t* texels = span.data();
  std::uint32_t* columns = texels + target.width;
  const std::uint32_t firstX = incX / 2 + static_cast<std::uint32_t>(x0) * incX;
  if (filter == Filter::Nearest) {
    std::uint32_t posX = firstX;
    for (int x = 0; x < n; ++x, posX += incX) columns[x] = posX >> 16;
  }
  std::uint32_t posY = incY / 2 + static_cast<std::uint32_t>(y0) * incY;
  for (int y = y0; y < y1; ++y, posY += incY) {
    std::uint32_t* out = target.pixels + static_cast<std::size_t>(dst.y + y) * target.width + dst.x + x0;
    if (filter == Filter::Nearest) {
      const std::uint32_t* in = tex.pixels + static_cast<std::size_t>(src.y + (posY >> 16)) * tex.width + src.x;
      int x = 0;
      for (; x < fours; x += 4)
        blend.Four(in[columns[x]], in[columns[x + 1]], in[columns[x + 2]], in[columns[x + 3]], out + x);
      for (int k = x; k < n; ++k) texels[k - x] = in[columns[k]];
      blend(texels, out + x, n - x);
    } else {
      std::uint32_t posX = firstX;
      const std::int64_t v = (static_cast<std::int64_t>(src.y) << 16) + posY;
      for (int x = 0; x < n; ++x, posX += incX)
        texels[x] = Bilinear(tex, (static_cast<std::int64_t>(src.x) << 16) + posX, v, src.x, src.y, src.x + src.w,
                             src.y + src.h);
      blend(texels, out, n);
    }
  }
}

// ---- Rectangles drawn 1:1, as the renderer's plain blit draws them ----

// One texel of BlendPlainRow.
std::uint32_t PlainMix(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d;
  const std::uint32_t k = 255 - a;
  std::uint32_t out = ((a * 255 >> 8) + ((d >> 24) * k >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((s >> shift) & 0xFF) * a >> 8) + (((d >> shift) & 0xFF) * k >> 8)) << shift;
  return out;
}

}  // namespace

// Eight at a time with SSE2, stored as they are where all are opaque.
void BlendPlainRow(const std::uint32_t* in, std::uint32_t* out, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0), full = _mm_set1_epi16(255);
  auto four = [&](__m128i sv, std::uint32_t* to) {
    const __m128i alpha = _mm_srli_epi32(sv, 24);
    const __m128i isOpaque = _mm_cmpeq_epi32(alpha, opaque), isEmpty = _mm_cmpeq_epi32(alpha, zero);
    const int opaqueBits = _mm_movemask_epi8(isOpaque), emptyBits = _mm_movemask_epi8(isEmpty);
    if (opaqueBits == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), sv);
      return;
    }
    if (emptyBits == 0xFFFF) return;
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    auto two = [&](__m128i s16, __m128i d16) {  // two pixels in 16-bit lanes
      const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      const __m128i by = _mm_or_si128(a16, alphaLanes);  // the alpha lane times 255
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, by), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a16, full)), 8));
    };
    const __m128i mixed = _mm_packus_epi16(two(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                           two(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
    const __m128i kept = _mm_or_si128(_mm_and_si128(isOpaque, sv), _mm_and_si128(isEmpty, dv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_or_si128(kept, _mm_andnot_si128(_mm_or_si128(isOpaque, isEmpty), mixed)));
  };
  for (; x + 8 <= n; x += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(_mm_and_si128(a, b), 24), opaque)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), b);
      continue;
    }
    four(a, out + x);
    four(b, out + x + 4);
  }
  for (; x + 4 <= n; x += 4) four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), out + x);
#endif
  for (; x < n; ++x) out[x] = PlainMix(in[x], out[x]);
}

void FillRow(std::uint32_t* pixels, int n, std::uint32_t colour) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
  for (; x + 8 <= n; x += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + x + 4), c);
  }
#endif
  for (; x < n; ++x) pixels[x] = colour;
}

namespace {

// The plain blit: texture rectangle `src` onto the target at (x, y), cut to
// the clip.
template <class B>
void DrawPlain(const Image& target, const Box& clip, const Image& tex, Rect src, int x, int y, const B& blend,
               bool untintedBlend) {
  if (x < clip.left) src.x += clip.left - x, src.w -= clip.left - x, x = clip.left;
  if (y < clip.top) src.y += clip.top - y, src.h -= clip.top - y, y = clip.top;
  src.w = std::min(src.w, clip.right - x);
  src.h = std::min(src.h, clip.bottom - y);
  if (src.w <= 0 || src.h <= 0) return;
  for (int j = 0; j < src.h; ++j) {
    const std::uint32_t* in = tex.pixels + static_cast<std::size_t>(src.y + j) * tex.width + src.x;
    std::uint32_t* out = target.pixels + static_cast<std::size_t>(y + j) * target.width + x;
    if (untintedBlend)
      BlendPlainRow(in, out, src.w);
    else
      blend(in, out, src.w);
  }
}

}  // namespace

void SetWideGather(bool on) {
#if defined(RASTER_AVX2)
  g_wideGather = on && __builtin_cpu_supports("avx2");
#else
  (void)on;
#endif
}

bool Draw(const Image& target, const Image& texture, const Corner* c, int count, Blend blend, Filter filter) {
  return Draw(target, Box{0, 0, target.width, target.height}, texture, c, count, blend, filter);
}

bool Draw(const Image& target, const Box& clipTo, const Image& texture, const Corner* c, int count, Blend blend,
          Filter filter) {
  if ((count != 3 && count != 4) || !target.pixels || !texture.pixels || texture.width <= 0 || texture.height <= 0)
    return false;
  const Box clip{std::max(clipTo.left, 0), std::max(clipTo.top, 0), std::min(clipTo.right, target.width),
                 std::min(clipTo.bottom, target.height)};
  // Corners far off (or not numbers at all): left to the renderer.
  for (int k = 0; k < count; ++k)
    if (!(std::fabs(c[k].x) < TriangleRows::kReach && std::fabs(c[k].y) < TriangleRows::kReach)) return false;
  // Texture coordinates outside 0..1: the renderer draws nothing.
  for (int k = 0; k < count; ++k)
    if (!(c[k].u >= 0.0f && c[k].v >= 0.0f && c[k].u <= 1.0f && c[k].v <= 1.0f)) return true;
  for (int k = 1; k < count; ++k)
    if (c[k].colour != c[0].colour) return false;
  const Shade shade(c[0].colour, blend);
  // One row of texels at a time (and scaled columns), kept between draws.
  thread_local std::vector<std::uint32_t> span;
  const std::size_t spanSize = 2 * static_cast<std::size_t>(target.width) + 8;
  if (span.size() < spanSize) span.resize(spanSize);
  int a = 0, b = 0;
  if (count == 3 || !IsRectangle(c, &a, &b)) {
    // Span ends, four entries a row.
    thread_local std::vector<int> ends;
    if (ends.size() < 4 * static_cast<std::size_t>(target.height))
      ends.resize(4 * static_cast<std::size_t>(target.height));
#if defined(RASTER_AVX2)
    if (filter == Filter::Nearest && g_wideGather && texture.width <= 0x7FFF && texture.height <= 0x8000) {
      Outline outline;
      if (outline.Set(target, clip, c, count)) {
        TexelPlane planes[2];
        if (count == 3) planes[1] = TexelPlane{};  // a lone triangle's other walk: no pixel takes it
        if (!outline.Texels(target, texture, c, count, planes)) return false;
        WithBlender(shade, [&](const auto& mix) {
          using B = std::decay_t<decltype(mix)>;
          DrawOutlineWide<B::kUntintedShade, B::kBlendMode>(target, texture, outline, planes, shade, ends.data());
        });
        return true;
      }
    }
#endif
    TriangleRows tris[2] = {
        TriangleRows(target, clip, texture, c[0], c[1], c[2]),
        count == 4 ? TriangleRows(target, clip, texture, c[0], c[2], c[3])
                   : TriangleRows(target, clip, texture, c[0], c[0], c[0])};
    if (tris[0].TooLarge() || tris[1].TooLarge()) return false;
    const int n = count == 4 ? 2 : 1;
    WithBlender(shade, [&](const auto& mix) {
      if (filter == Filter::Nearest)
        DrawTriangles<Filter::Nearest>(target, texture, tris, n, mix, span.data(), ends.data());
      else
        DrawTriangles<Filter::Bilinear>(target, texture, tris, n, mix, span.data(), ends.data());
    });
    return true;
  }
  const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
  Rect src;
  src.x = static_cast<int>(c[a].u * tw);
  src.y = static_cast<int>(c[a].v * th);
  src.w = static_cast<int>(c[b].u * tw - static_cast<float>(src.x));
  src.h = static_cast<int>(c[b].v * th - static_cast<float>(src.y));
  const float fx = c[a].x, fy = c[a].y, fw = c[b].x - fx, fh = c[b].y - fy;
  if (src.w <= 0 || src.h <= 0 || !(fw > 0.0f) || !(fh > 0.0f)) return false;
  // Nothing of it on the target: nothing drawn.
  if (fx >= static_cast<float>(target.width) || fy >= static_cast<float>(target.height) || fx + fw <= 0.0f ||
      fy + fh <= 0.0f)
    return true;
  const Rect dst{static_cast<int>(fx), static_cast<int>(fy), static_cast<int>(fw), static_cast<int>(fh)};
  if (dst.w == src.w && dst.h == src.h) {
    // Untinted blending has sums of its own there; the rest those of Mix.
    WithBlender(shade, [&](const auto& mix) {
      DrawPlain(target, clip, texture, src, dst.x, dst.y, mix, shade.white && blend == Blend::Alpha);
    });
    return true;
  }
  if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > target.width || dst.y + dst.h > target.height) return false;
  if (dst.w == 0 || dst.h == 0) return true;
  if (src.w > 65535 || src.h > 65535 || dst.w > 65535 || dst.h > 65535) return false;
  WithBlender(shade, [&](const auto& mix) { DrawScaled(target, clip, texture, src, dst, mix, filter, span); });
  return true;
}

}  // namespace raster
