// Blits between DCs: BitBlt with the common raster operations, StretchBlt
// (nearest, or smooth in HALFTONE mode), colour-keyed TransparentBlt,
// AlphaBlend (constant and premultiplied per-pixel alpha) and DrawIconEx.
// Rectangles are clipped first; the inner loops run over whole rows.
#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gdi/gdi_internal.h"

using namespace gdi;

namespace {

// Calls op(dstRow, srcRow, count) for every visible row piece of the
// w x h block from (sx, sy) on src to (dx, dy) on dst (surface coordinates).
template <class Op>
void ForEachRun(Surface* dst, const Region& clip, int dx, int dy, int w, int h, const Surface* src, int sx, int sy,
                Op op) {
  // Keep the source inside its surface.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  // Cutting source rows off the top moves the destination down by as many: sy = -3, dy = 10, h = 8
  // becomes sy = 0, dy = 13, h = 5.
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min(w, src->width - sx);
  h = std::min(h, src->height - sy);
  if (w <= 0 || h <= 0) return;
  Surface copy;
  // Writing in place would overwrite pixels that later rows still have to read. Only the needed
  // block is copied, so its origin becomes (0, 0).
  if (src == dst) {  // overlapping copies read from a snapshot
    copy.Resize(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(copy.Row(y), src->Row(sy + y) + sx, static_cast<size_t>(w) * 4);
    src = &copy;
    sx = sy = 0;
  }
  for (const RECT& c : clip.Rects()) {
    // Relies on the clip rectangles being ordered by their top edge; otherwise this would have to
    // skip on instead of stopping.
    if (c.top >= dy + h) break;
    int x0 = std::max(dx, static_cast<int>(c.left)), x1 = std::min(dx + w, static_cast<int>(c.right));
    int y0 = std::max(dy, static_cast<int>(c.top)), y1 = std::min(dy + h, static_cast<int>(c.bottom));
    if (x0 >= x1 || y0 >= y1) continue;
    for (int y = y0; y < y1; ++y)
      op(dst->Row(y) + x0, src->Row(sy + y - dy) + (sx + x0 - dx), x1 - x0);
  }
}

void CopyRun(std::uint32_t* d, const std::uint32_t* s, int n) { std::memcpy(d, s, static_cast<size_t>(n) * 4); }

// The key must have a zero top byte, because the source's alpha byte is masked off before
// comparing. Callers strip it with the same mask.
void KeyRun(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  for (; x + 4 <= n; x += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i isKey = _mm_cmpeq_epi32(_mm_and_si128(sv, rgb), k);
    // Picks the destination where the mask is set and the source elsewhere, so four pixels are
    // settled without a branch.
    __m128i out = _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
#endif
  // Finishes what the vector loop left, such as the last 2 pixels of 10, or does the whole run
  // where SSE2 is missing.
  for (; x < n; ++x)
    if ((s[x] & 0x00FFFFFFu) != key) d[x] = s[x];
}

// Premultiplied source over destination at full constant opacity, per
// channel min(255, s + Div255(d * (255 - source alpha))). Four pixels at a
// time where SSE2 is there; the same sums, so the same result, as the
// scalar rest.
void PremultipliedOverRun(std::uint32_t* d, const std::uint32_t* s, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  auto over = [&](__m128i dv, __m128i alpha) {  // 2 pixels in 16-bit lanes
    // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane. Adding the
    // high byte and shifting then divides by 255 with rounding: destination 200 under alpha 128
    // gives 25400, then 25528, then (25528 + 99) >> 8 = 100.
    __m128i prod = _mm_mullo_epi16(dv, _mm_sub_epi16(full, alpha));
    __m128i t = _mm_add_epi16(prod, half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  for (; x + 4 <= n; x += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    // The shift leaves alpha in the low byte and zeros above it, which match the zeros of the
    // constant. All 16 mask bits are therefore set only when all four pixels are opaque.
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(sv, 24), _mm_set1_epi32(255)));
    if (opaque == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
      continue;
    }
    // Pixels of all zeros add nothing, so the destination need not be read or written.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF) continue;
    __m128i dv = _mm_loadu_si128(reinterpret_cast<__m128i*>(d + x));
    // Each pixel's alpha in all four of its channels.
    __m128i a = _mm_srli_epi32(sv, 24);
    // An alpha of 0x80 becomes 0x8080 here and 0x80808080 on the next line.
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i lo = over(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(a, zero));
    __m128i hi = over(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(a, zero));
    // The saturating add supplies the min(255, ...) of the scalar code, for sources whose colour
    // exceeds their alpha.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_adds_epu8(sv, _mm_packus_epi16(lo, hi)));
  }
#endif
  for (; x < n; ++x) {
    const std::uint32_t sp = s[x], dp = d[x], sa = sp >> 24;
    if (sa == 255) {
      d[x] = sp;
      continue;
    }
    // Tests the whole pixel and not just alpha: with alpha 0 but some colour left, the colour is
    // still added.
    if (sp == 0) continue;
    std::uint32_t r = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      const std::uint32_t sc = (sp >> sh) & 0xFF, dc = (dp >> sh) & 0xFF;
      r |= std::min<std::uint32_t>(255, sc + Div255(dc * (255 - sa))) << sh;
    }
    d[x] = r;
  }
}

// The DCs of one blit after lookup. It owns nothing: clip points at the destination DC's region,
// and src stays null for operations without a source.
struct Pair {
  HDC__* dst = nullptr;
  HDC__* src = nullptr;
  const Region* clip = nullptr;
};

// Resolves the handles and fails if a DC that is needed is missing or has no surface, so code
// after it can use the surfaces without testing them.
bool BeginPair(HDC dest, HDC src, Pair* p, bool needSrc = true) {
  p->dst = LookupDc(dest);
  if (!p->dst || !p->dst->surface) return false;
  p->clip = &DcClip(p->dst);
  if (!needSrc) return true;
  p->src = LookupDc(src);
  return p->src && p->src->surface;
}

// Source taps of one axis: for each destination pixel, source indexes and
// weights (8-bit fixed point, summing to 256). Nearest takes one tap,
// enlarging two (linear), shrinking averages the footprint (area).
struct Taps {
  std::vector<int> first;  // per destination pixel, into idx/w; one extra at the end
  std::vector<int> idx;
  std::vector<int> w;
  int lo = 0, hi = 0;  // source range touched
};

Taps MakeTaps(int s0, int sLen, int lim0, int lim1, int dLen, int from, int to, bool flip, bool smooth) {
  Taps t;
  // The range starts reversed, so the first tap sets both ends.
  t.lo = lim1;
  t.hi = lim0;
  double scale = static_cast<double>(sLen) / dLen;
  auto add = [&](int i, int w) {
    // Taps beyond the allowed range repeat the edge pixel. Their weight is kept, so the sum is
    // still 256.
    i = std::clamp(i, lim0, lim1 - 1);
    t.idx.push_back(i);
    t.w.push_back(w);
    t.lo = std::min(t.lo, i);
    t.hi = std::max(t.hi, i);
  };
  for (int d = from; d < to; ++d) {
    t.first.push_back(static_cast<int>(t.idx.size()));
    int dd = flip ? dLen - 1 - d : d;
    // Maps the centre of the destination pixel into the source. Doubling 2 pixels to 4 gives u =
    // 0.25, 0.75, 1.25 and 1.75, so nearest picks 0, 0, 1, 1.
    double u = s0 + (dd + 0.5) * scale;
    if (!smooth) {
      add(static_cast<int>(std::floor(u)), 256);
    } else if (scale <= 1.0) {
      // Measures from source pixel centres. In the same doubling, destination pixel 1 has f =
      // 0.25, which gives weights 192 and 64 to source pixels 0 and 1.
      double f = u - 0.5;
      int a = static_cast<int>(std::floor(f));
      int wb = static_cast<int>(std::lround((f - a) * 256));
      add(a, 256 - wb);
      add(a + 1, wb);
    } else {
      // The span of source this pixel covers; each source pixel is weighted by its overlap.
      // Shrinking 3 to 2, pixel 0 spans 0 to 1.5 and gets weights 171 and 85.
      double lo = u - scale / 2, hi = u + scale / 2;
      int total = 0;
      size_t start = t.idx.size();
      for (int k = static_cast<int>(std::floor(lo)); k < hi; ++k) {
        double cover = std::min(hi, k + 1.0) - std::max(lo, static_cast<double>(k));
        int w = static_cast<int>(std::lround(cover / scale * 256));
        add(k, w);
        total += w;
      }
      // Exact sum: the rounding error goes to the heaviest tap.
      size_t heaviest = static_cast<size_t>(std::max_element(t.w.begin() + static_cast<std::ptrdiff_t>(start), t.w.end()) - t.w.begin());
      t.w[heaviest] += 256 - total;
    }
  }
  // The closing entry lets first[d + 1] - first[d] give the tap count for the last pixel too.
  t.first.push_back(static_cast<int>(t.idx.size()));
  return t;
}

// Resamples the part of the source rectangle that lands on the visible dest
// box. Returns false when nothing is visible; *outX/*outY: the dest origin.
bool Resample(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
              const Region& clip, bool smooth, Surface* out, int* outX, int* outY) {
  bool flipX = false, flipY = false;
  // A negative extent runs leftwards (upwards) from the pixel at the origin.
  if (dw < 0) { dx += dw + 1; dw = -dw; flipX = !flipX; }
  // With dy = 20 and dh = -10, dy becomes 11 and rows 11 to 20 are covered.
  if (dh < 0) { dy += dh + 1; dh = -dh; flipY = !flipY; }
  // Toggling, not setting, the flip lets a negative source extent cancel a negative destination
  // extent.
  if (sw < 0) { sx += sw + 1; sw = -sw; flipX = !flipX; }
  if (sh < 0) { sy += sh + 1; sh = -sh; flipY = !flipY; }
  if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || src.width <= 0 || src.height <= 0) return false;
  // The bounding box is enough here, as ForEachRun applies the exact clip when the result is
  // drawn.
  RECT box = clip.Box();
  int x0 = std::max(dx, static_cast<int>(box.left)), x1 = std::min(dx + dw, static_cast<int>(box.right));
  int y0 = std::max(dy, static_cast<int>(box.top)), y1 = std::min(dy + dh, static_cast<int>(box.bottom));
  if (x0 >= x1 || y0 >= y1) return false;
  // Samples stay inside both the source rectangle and the source surface.
  int cx0 = std::max(sx, 0), cx1 = std::min(sx + sw, src.width);
  int cy0 = std::max(sy, 0), cy1 = std::min(sy + sh, src.height);
  if (cx0 >= cx1 || cy0 >= cy1) return false;
  // The full extents set the scale while the from and to arguments select the visible part, so a
  // partly clipped image is sampled exactly as the whole one would be.
  Taps tx = MakeTaps(sx, sw, cx0, cx1, dw, x0 - dx, x1 - dx, flipX, smooth);
  Taps ty = MakeTaps(sy, sh, cy0, cy1, dh, y0 - dy, y1 - dy, flipY, smooth);
  out->Resize(x1 - x0, y1 - y0);
  const int w = x1 - x0;
  // Nearest makes exactly one tap per pixel, so idx can be indexed by pixel without going through
  // first.
  if (!smooth) {
    for (int y = 0; y < out->height; ++y) {
      const std::uint32_t* srow = src.Row(ty.idx[static_cast<size_t>(y)]);
      std::uint32_t* o = out->Row(y);
      for (int x = 0; x < w; ++x) o[x] = srow[tx.idx[static_cast<size_t>(x)]];
    }
  } else {
    // Per row: the vertical taps into one row of source columns, then the
    // horizontal taps. Two channels per 32-bit lane pair: with weights
    // summing to 256, each 16-bit lane holds at most 255 * 256.
    constexpr std::uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00800080u;
    // lo carries channels 0 and 2, whose results must move down a byte; hi carries channels 1 and
    // 3, already in place. The half added beforehand rounds the result, and 255 * 256 + 128 =
    // 65408 still fits 16 bits, so no lane carries into the next.
    auto pack = [](std::uint32_t lo, std::uint32_t hi) { return ((lo >> 8) & kLanes) | (hi & 0xFF00FF00u); };
    auto mix2 = [&](std::uint32_t p, std::uint32_t q, std::uint32_t wp, std::uint32_t wq) {
      return pack(kHalf + (p & kLanes) * wp + (q & kLanes) * wq,
                  kHalf + ((p >> 8) & kLanes) * wp + ((q >> 8) & kLanes) * wq);
    };
    // Only source columns that some tap uses are mixed; row[0] stands for column tx.lo.
    const int span = tx.hi - tx.lo + 1;
    std::vector<std::uint32_t> row(static_cast<size_t>(span));
    std::vector<const std::uint32_t*> rows;
    for (int y = 0; y < out->height; ++y) {
      const int k0 = ty.first[static_cast<size_t>(y)], n = ty.first[static_cast<size_t>(y) + 1] - k0;
      const int* wv = ty.w.data() + k0;
      rows.clear();
      for (int k = 0; k < n; ++k) rows.push_back(src.Row(ty.idx[static_cast<size_t>(k0 + k)]) + tx.lo);
      // A shortcut for two taps, the usual case when enlarging; it forms the same sum as the
      // general loop.
      if (n == 2) {
        const std::uint32_t *r0 = rows[0], *r1 = rows[1];
        const std::uint32_t w0 = static_cast<std::uint32_t>(wv[0]), w1 = static_cast<std::uint32_t>(wv[1]);
        for (int x = 0; x < span; ++x) row[static_cast<size_t>(x)] = mix2(r0[x], r1[x], w0, w1);
      } else {
        for (int x = 0; x < span; ++x) {
          std::uint32_t lo = kHalf, hi = kHalf;
          for (int k = 0; k < n; ++k) {
            std::uint32_t p = rows[static_cast<size_t>(k)][x], wk = static_cast<std::uint32_t>(wv[k]);
            lo += (p & kLanes) * wk;
            hi += ((p >> 8) & kLanes) * wk;
          }
          row[static_cast<size_t>(x)] = pack(lo, hi);
        }
      }
      std::uint32_t* o = out->Row(y);
      const std::uint32_t* r = row.data() - tx.lo;
      for (int x = 0; x < w; ++x) {
        const int h0 = tx.first[static_cast<size_t>(x)], m = tx.first[static_cast<size_t>(x) + 1] - h0;
        // These indexes are absolute source columns, not positions within row.
        const int* id = tx.idx.data() + h0;
        const int* wh = tx.w.data() + h0;
        if (m == 2) {
          o[x] = mix2(r[id[0]], r[id[1]], static_cast<std::uint32_t>(wh[0]), static_cast<std::uint32_t>(wh[1]));
          continue;
        }
        std::uint32_t lo = kHalf, hi = kHalf;
        for (int k = 0; k < m; ++k) {
          std::uint32_t p = r[id[k]], wk = static_cast<std::uint32_t>(wh[k]);
          lo += (p & kLanes) * wk;
          hi += ((p >> 8) & kLanes) * wk;
        }
        o[x] = pack(lo, hi);
      }
    }
  }
  *outX = x0;
  *outY = y0;
  return true;
}

// Maps both origins to device coordinates, then runs op over the visible pixels. Equal positive
// sizes go straight from surface to surface. Otherwise the source is resampled into tmp before
// anything is drawn, so a surface can also be stretched onto itself. Having nothing visible still
// counts as success.
template <class Op>
BOOL RunBlit(const Pair& p, int x, int y, int w, int h, int xs, int ys, int ws, int hs, bool smooth, Op op) {
  int dx = DevX(p.dst, x), dy = DevY(p.dst, y);
  int sx = DevX(p.src, xs), sy = DevY(p.src, ys);
  if (w == ws && h == hs && w > 0 && h > 0) {
    ForEachRun(p.dst->surface, *p.clip, dx, dy, w, h, p.src->surface, sx, sy, op);
    return TRUE;
  }
  Surface tmp;
  int ox = 0, oy = 0;
  if (Resample(*p.src->surface, sx, sy, ws, hs, dx, dy, w, h, *p.clip, smooth, &tmp, &ox, &oy))
    ForEachRun(p.dst->surface, *p.clip, ox, oy, tmp.width, tmp.height, &tmp, 0, 0, op);
  return TRUE;
}

// Raster operations; results are opaque.
template <class F>
auto RopRun(F f) {
  return [f](std::uint32_t* d, const std::uint32_t* s, int n) {
    // Alpha has to be forced, since XOR of two opaque pixels would leave it at 0.
    for (int i = 0; i < n; ++i) d[i] = f(d[i], s[i]) | 0xFF000000u;
  };
}

// An operation not listed returns FALSE with nothing drawn. SRCCOPY carries the source's alpha
// byte across, while the others set it to 255.
BOOL SourceBlit(const Pair& p, int x, int y, int w, int h, int xs, int ys, int ws, int hs, DWORD rop, bool smooth) {
  switch (rop) {
    case SRCCOPY: return RunBlit(p, x, y, w, h, xs, ys, ws, hs, smooth, CopyRun);
    case SRCPAINT:
      return RunBlit(p, x, y, w, h, xs, ys, ws, hs, smooth, RopRun([](std::uint32_t d, std::uint32_t s) { return d | s; }));
    case SRCAND:
      return RunBlit(p, x, y, w, h, xs, ys, ws, hs, smooth, RopRun([](std::uint32_t d, std::uint32_t s) { return d & s; }));
    case SRCINVERT:
      return RunBlit(p, x, y, w, h, xs, ys, ws, hs, smooth, RopRun([](std::uint32_t d, std::uint32_t s) { return d ^ s; }));
    case NOTSRCCOPY:
      return RunBlit(p, x, y, w, h, xs, ys, ws, hs, smooth, RopRun([](std::uint32_t, std::uint32_t s) { return ~s; }));
    default: return FALSE;
  }
}

// Operations that read no source. BitBlt and StretchBlt pass them to PatBlt before looking up src,
// so src may be null for them.
bool IsPatternRop(DWORD rop) {
  return rop == PATCOPY || rop == PATINVERT || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  Pair p;
  if (!BeginPair(hdc, nullptr, &p, false) || !IsPatternRop(rop)) return FALSE;
  // A negative width covers the pixels left of x: x = 10, w = -5 becomes x = 5, w = 5, columns 5
  // to 9. Resample differs, as it counts the origin pixel in.
  if (w < 0) { x += w; w = -w; }
  if (h < 0) { y += h; h = -h; }
  RECT r{DevX(p.dst, x), DevY(p.dst, y), DevX(p.dst, x) + w, DevY(p.dst, y) + h};
  Paint paint;
  switch (rop) {
    case PATCOPY: paint = BrushPaint(p.dst, p.dst->st.brush, true); break;
    case BLACKNESS: paint = SolidPaint(RGB(0, 0, 0)); break;
    case WHITENESS: paint = SolidPaint(RGB(255, 255, 255)); break;
    case DSTINVERT: paint.type = Paint::Invert; break;
    case PATINVERT: {
      Paint b = BrushPaint(p.dst, p.dst->st.brush, true);
      if (b.type == Paint::Solid) {
        // XOR with a solid colour, row by row.
        for (const RECT& c : p.clip->Rects()) {
          // Limits the rows and columns to this clip rectangle. The mask on the brush pixel keeps
          // the destination's alpha, and a second identical call restores the colours.
          int x0 = std::max(r.left, c.left), x1 = std::min(r.right, c.right);
          int y0 = std::max(r.top, c.top), y1 = std::min(r.bottom, c.bottom);
          for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx) p.dst->surface->Row(yy)[xx] ^= b.pixel & 0x00FFFFFFu;
        }
      }
      return TRUE;
    }
    default: break;
  }
  FillRectClipped(p.dst->surface, *p.clip, r, paint);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  if (IsPatternRop(rop)) return PatBlt(dest, x, y, w, h, rop);
  Pair p;
  if (!BeginPair(dest, src, &p)) return FALSE;
  // An empty or negative size draws nothing yet succeeds, so mirroring is left to StretchBlt.
  if (w <= 0 || h <= 0) return TRUE;
  return SourceBlit(p, x, y, w, h, xs, ys, w, h, rop, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  if (IsPatternRop(rop)) return PatBlt(dest, x, y, w, h, rop);
  Pair p;
  if (!BeginPair(dest, src, &p)) return FALSE;
  // The mode is read from the destination DC, not the source.
  bool smooth = p.dst->st.stretchMode == HALFTONE;
  return SourceBlit(p, x, y, w, h, xs, ys, ws, hs, rop, smooth);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT key) {
  Pair p;
  if (!BeginPair(dest, src, &p) || w < 0 || h < 0 || ws < 0 || hs < 0) return FALSE;
  // The key goes into surface pixel layout without its alpha byte, as KeyRun compares it.
  std::uint32_t k = PixelFromColorref(key) & 0x00FFFFFFu;
  // Samples by nearest, because smoothing would mix the key into neighbouring pixels, which would
  // then no longer match it and would show as a fringe.
  return RunBlit(p, x, y, w, h, xs, ys, ws, hs, false,
                 [k](std::uint32_t* d, const std::uint32_t* s, int n) { KeyRun(d, s, n, k); });
}

BOOL GdiTransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, UINT key) {
  return TransparentBlt(dest, x, y, w, h, src, xs, ys, ws, hs, key);
}

BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf) {
  Pair p;
  // Negative extents are refused, so there is no mirroring here, and AC_SRC_OVER is the one blend
  // operation accepted.
  if (!BeginPair(dest, src, &p) || w < 0 || h < 0 || ws < 0 || hs < 0 || bf.BlendOp != AC_SRC_OVER) return FALSE;
  std::uint32_t sca = bf.SourceConstantAlpha;
  if (bf.AlphaFormat & AC_SRC_ALPHA) {
    if (sca == 255) return RunBlit(p, x, y, w, h, xs, ys, ws, hs, true, PremultipliedOverRun);
    return RunBlit(p, x, y, w, h, xs, ys, ws, hs, true, [sca](std::uint32_t* d, const std::uint32_t* s, int n) {
      for (int i = 0; i < n; ++i) {
        std::uint32_t sp = s[i], dp = d[i];
        // In premultiplied pixels the constant must scale alpha and colour alike. With sca 128,
        // opaque white gives sa = 128 and sc = 128; over white that is 128 + 127 = 255, so white
        // stays white.
        std::uint32_t sa = Div255((sp >> 24) * sca);
        std::uint32_t r = 0;
        for (int sh = 0; sh < 32; sh += 8) {
          std::uint32_t sc = Div255(((sp >> sh) & 0xFF) * sca);
          std::uint32_t dc = (dp >> sh) & 0xFF;
          r |= std::min<std::uint32_t>(255, sc + Div255(dc * (255 - sa))) << sh;
        }
        d[i] = r;
      }
    });
  }
  // Without AC_SRC_ALPHA the source's alpha does not weight the colours; the constant alone does.
  // With sca 128, source 200 over destination 100 gives (25600 + 12700) / 255 = 150. The alpha
  // byte is mixed the same way.
  return RunBlit(p, x, y, w, h, xs, ys, ws, hs, true, [sca](std::uint32_t* d, const std::uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) {
      std::uint32_t sp = s[i], dp = d[i], r = 0;
      for (int sh = 0; sh < 32; sh += 8)
        r |= Div255(((sp >> sh) & 0xFF) * sca + ((dp >> sh) & 0xFF) * (255 - sca)) << sh;
      d[i] = r;
    }
  });
}

BOOL GdiAlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf) {
  return AlphaBlend(dest, x, y, w, h, src, xs, ys, ws, hs, bf);
}

namespace gdi {

bool KeyedBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, COLORREF key, BYTE opacity) {
  Pair p;
  if (!BeginPair(dest, src, &p) || w < 0 || h < 0) return false;
  const std::uint32_t k = PixelFromColorref(key) & 0x00FFFFFFu, a = opacity;
  // Source and destination sizes are equal, so nothing is resampled and the key comparison sees
  // the original pixels.
  RunBlit(p, x, y, w, h, xs, ys, w, h, false, [k, a](std::uint32_t* d, const std::uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) {
      if ((s[i] & 0x00FFFFFFu) != k) d[i] = BlendOpaque(d[i], s[i], a);
    }
  });
  return true;
}

// Draws from a bare surface, so sx and sy are plain surface coordinates and only x and y go
// through the DC's mapping. False means no usable DC surface or an empty picture; having nothing
// to draw returns true.
bool DrawSurface(HDC hdc, int x, int y, int w, int h, const Surface& pic, int sx, int sy, int sw, int sh,
                 BYTE opacity, bool useAlpha) {
  Pair p;
  if (!BeginPair(hdc, nullptr, &p, false) || pic.width <= 0 || pic.height <= 0) return false;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return true;
  int dx = DevX(p.dst, x), dy = DevY(p.dst, y);
  Surface tmp;
  const Surface* src = &pic;
  if (w != sw || h != sh) {
    // Resample also moves dx and dy to the visible corner. As tmp holds just that part, the source
    // origin and the size must be reset to match.
    if (!Resample(pic, sx, sy, sw, sh, dx, dy, w, h, *p.clip, true, &tmp, &dx, &dy)) return true;
    src = &tmp;
    sx = sy = 0;
    w = tmp.width;
    h = tmp.height;
  }
  const std::uint32_t k = opacity;
  ForEachRun(p.dst->surface, *p.clip, dx, dy, w, h, src, sx, sy,
             [useAlpha, k](std::uint32_t* d, const std::uint32_t* s, int n) {
               for (int i = 0; i < n; ++i) {
                 // Combines pixel alpha with the overall opacity: 128 and 128 give 16384 / 255,
                 // about 64. Without useAlpha each pixel counts as opaque.
                 std::uint32_t a = Div255((useAlpha ? s[i] >> 24 : 255) * k);
                 if (a == 255) { d[i] = s[i] | 0xFF000000u; continue; }
                 if (a != 0) d[i] = BlendOpaque(d[i], s[i], a);
               }
             });
  return true;
}

}  // namespace gdi

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int w, int h, UINT, HBRUSH, UINT flags) {
  const Surface* is = GetIconSurface(icon);
  if (!is) return FALSE;
  // A width or height of zero or less means the icon's own size. Without DI_MASK the icon's alpha
  // is ignored and its full rectangle is painted.
  return gdi::DrawSurface(hdc, x, y, w > 0 ? w : is->width, h > 0 ? h : is->height, *is, 0, 0, is->width,
                          is->height, 255, (flags & DI_MASK) != 0)
             ? TRUE
             : FALSE;
}

// Zero sizes select the icon's own size, and DI_NORMAL includes DI_MASK, so transparency applies.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DestroyIcon(HICON icon) {
  // Keeps handles of other kinds of object from being deleted through this call.
  if (!GetIconSurface(icon)) return FALSE;
  return DeleteObject(icon);
}
