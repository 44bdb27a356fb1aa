// PNG pictures: any 8/16-bit colour type in, 0xAARRGGBB out; RGBA out.
// Plain 8-bit RGB and RGBA files (the pictures the programs ship) are read
// here with zlib and SSE2 rows; every other file, and any plain file that is
// not quite well formed, goes through libpng, which reports what is wrong.
// Malformed files fail with a message on stderr and leave the output
// untouched.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "win/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

constexpr int kMaxSide = 16384;
// libpng refuses larger chunks (other than image data) by default.
constexpr std::uint32_t kMaxPlainChunk = 8000000;

std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool IsChunkType(const unsigned char* t) {
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i] | 0x20);
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

struct PlainPng {
  int width = 0, height = 0, bpp = 0;
  std::vector<std::pair<const unsigned char*, std::uint32_t>> data;  // the IDAT chunks in order
};

// The chunks of a plain file: IHDR first (8-bit RGB or RGBA, not interlaced),
// one run of IDAT, IEND, ancillary chunks anywhere but tRNS; every critical
// chunk's CRC right. False for anything else.
bool ReadPlainChunks(const unsigned char* file, std::size_t size, PlainPng* png) {
  std::size_t pos = 8;
  bool dataDone = false;
  while (size - pos >= 12) {
    const std::uint32_t length = Be32(file + pos);
    const unsigned char* type = file + pos + 4;
    const unsigned char* body = file + pos + 8;
    if (length > kMaxPlainChunk || length > size - pos - 12 || !IsChunkType(type)) return false;
    const bool critical = (type[0] & 0x20) == 0;
    if (critical && crc32(crc32(0, nullptr, 0), type, length + 4) != Be32(body + length)) return false;
    const bool header = std::memcmp(type, "IHDR", 4) == 0;
    if (header != (pos == 8)) return false;
    if (header) {
      if (length != 13) return false;
      const std::uint32_t w = Be32(body), h = Be32(body + 4);
      if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || body[8] != 8 || (body[9] != 2 && body[9] != 6) ||
          body[10] != 0 || body[11] != 0 || body[12] != 0)
        return false;
      png->width = static_cast<int>(w);
      png->height = static_cast<int>(h);
      png->bpp = body[9] == 6 ? 4 : 3;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      if (dataDone) return false;
      png->data.emplace_back(body, length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return !png->data.empty();
    } else if (critical || std::memcmp(type, "tRNS", 4) == 0) {
      return false;
    } else {
      dataDone = !png->data.empty();
    }
    pos += 12 + std::size_t{length};
  }
  return false;
}

int PaethPredict(int a, int b, int c) {
  const int p = b - c, q = a - c;
  const int pa = p < 0 ? -p : p, pb = q < 0 ? -q : q, pc = p + q < 0 ? -(p + q) : p + q;
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes a row's filter in place; `prior` is the row above, unfiltered (zeros
// above the first row). False for an unknown filter type.
bool UnfilterRow(int filter, unsigned char* row, const unsigned char* prior, std::size_t n, std::size_t bpp) {
  switch (filter) {
    case 0: return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<unsigned char>(row[i] + ((left + prior[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0, upLeft = i >= bpp ? prior[i - bpp] : 0;
        row[i] = static_cast<unsigned char>(row[i] + PaethPredict(left, prior[i], upLeft));
      }
      return true;
    default: return false;
  }
}

#if defined(__SSE2__)
__m128i Load4(const unsigned char* p) {
  int v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}
void Store4(unsigned char* p, __m128i v) {
  const int x = _mm_cvtsi128_si32(v);
  std::memcpy(p, &x, 4);
}

// UnfilterRow for four bytes a pixel: a pixel at a time where each needs the
// one to its left, sixteen bytes at a time for the row above alone.
bool UnfilterRow4(int filter, unsigned char* row, const unsigned char* prior, std::size_t n) {
  const __m128i zero = _mm_setzero_si128();
  switch (filter) {
    case 0: return true;
    case 1: {
      __m128i left = zero;
      for (std::size_t i = 0; i < n; i += 4) {
        left = _mm_add_epi8(Load4(row + i), left);
        Store4(row + i, left);
      }
      return true;
    }
    case 2: {
      std::size_t i = 0;
      for (; i + 16 <= n; i += 16) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(r, b));
      }
      for (; i < n; i += 4) Store4(row + i, _mm_add_epi8(Load4(row + i), Load4(prior + i)));
      return true;
    }
    case 3: {
      const __m128i one = _mm_set1_epi8(1);
      __m128i left = zero;
      for (std::size_t i = 0; i < n; i += 4) {
        const __m128i b = Load4(prior + i);
        // (left + up) / 2 rounded down: the rounded-up average less the odd bit
        const __m128i avg = _mm_sub_epi8(_mm_avg_epu8(left, b), _mm_and_si128(_mm_xor_si128(left, b), one));
        left = _mm_add_epi8(Load4(row + i), avg);
        Store4(row + i, left);
      }
      return true;
    }
    case 4: {
      __m128i a = zero, c = zero;  // left and up-left, 16 bits a channel
      for (std::size_t i = 0; i < n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(Load4(prior + i), zero);
        const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
        const __m128i pq = _mm_add_epi16(p, q);
        const __m128i pa = _mm_max_epi16(p, _mm_sub_epi16(zero, p));
        const __m128i pb = _mm_max_epi16(q, _mm_sub_epi16(zero, q));
        const __m128i pc = _mm_max_epi16(pq, _mm_sub_epi16(zero, pq));
        const __m128i least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i isA = _mm_cmpeq_epi16(pa, least), isB = _mm_cmpeq_epi16(pb, least);
        const __m128i bc = _mm_or_si128(_mm_and_si128(isB, b), _mm_andnot_si128(isB, c));
        const __m128i pred = _mm_or_si128(_mm_and_si128(isA, a), _mm_andnot_si128(isA, bc));
        const __m128i x = _mm_add_epi8(Load4(row + i), _mm_packus_epi16(pred, pred));
        Store4(row + i, x);
        a = _mm_unpacklo_epi8(x, zero);
        c = b;
      }
      return true;
    }
    default: return false;
  }
}
#else
bool UnfilterRow4(int filter, unsigned char* row, const unsigned char* prior, std::size_t n) {
  return UnfilterRow(filter, row, prior, n, 4);
}
#endif

// R and B of each RGBA pixel swapped: BGRA, the bytes of 0xAARRGGBB.
void SwapRedBlue(unsigned char* row, std::size_t pixels) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i ga = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  for (; i + 4 <= pixels; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i * 4));
    const __m128i rb = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low), _mm_slli_epi32(_mm_and_si128(v, low), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i * 4), _mm_or_si128(_mm_and_si128(v, ga), rb));
  }
#endif
  for (; i < pixels; ++i) std::swap(row[i * 4], row[i * 4 + 2]);
}

// Decodes a plain file into `pixels`; false (and libpng to try) for anything
// the chunks, the compressed data or the filters do not hold exactly.
bool DecodePlain(const unsigned char* file, std::size_t size, Surface* out) {
  PlainPng png;
  if (!ReadPlainChunks(file, size, &png)) return false;
  const std::size_t w = static_cast<std::size_t>(png.width), bpp = static_cast<std::size_t>(png.bpp);
  const std::size_t rowBytes = w * bpp;
  PixelVector pixels(w * static_cast<std::size_t>(png.height));
  std::vector<unsigned char> zeros(png.bpp == 4 ? rowBytes : 0), rgb(png.bpp == 3 ? 2 * rowBytes : 0);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  // Every chunk's CRC is checked above, the data's included: zlib's own
  // checksum of the inflated bytes would find nothing more.
  inflateValidate(&z, 0);
  std::size_t next = 0;
  // Inflates into [to, to + n): false unless exactly that much comes before
  // the stream ends (or, with n == 0, unless the stream ends there).
  // All the data must be the one stream.
  bool ended = false;
  auto inflateTo = [&](unsigned char* to, std::size_t n) {
    unsigned char spare = 0;
    const bool end = n == 0;
    z.next_out = end ? &spare : to;
    z.avail_out = end ? 1u : static_cast<uInt>(n);
    while (!ended) {
      while (z.avail_in == 0 && next < png.data.size()) {
        z.next_in = const_cast<Bytef*>(png.data[next].first);
        z.avail_in = png.data[next].second;
        ++next;
      }
      const int r = inflate(&z, Z_NO_FLUSH);
      ended = r == Z_STREAM_END;
      if (r != Z_OK && !ended) return false;
      if (z.avail_out == 0) return !end;
      if (!ended && z.avail_in == 0 && next == png.data.size()) return false;
    }
    return end && z.avail_in == 0 && next == png.data.size();
  };
  bool ok = true;
  for (int y = 0; ok && y < png.height; ++y) {
    unsigned char filter = 0;
    if (png.bpp == 4) {
      auto* row = reinterpret_cast<unsigned char*>(pixels.data() + static_cast<std::size_t>(y) * w);
      ok = inflateTo(&filter, 1) && inflateTo(row, rowBytes);
      if (!ok) break;
      SwapRedBlue(row, w);  // the filters work a channel at a time, so the order can change first
      ok = UnfilterRow4(filter, row, y > 0 ? row - rowBytes : zeros.data(), rowBytes);
    } else {
      unsigned char* row = rgb.data() + static_cast<std::size_t>(y % 2) * rowBytes;
      const unsigned char* prior = rgb.data() + static_cast<std::size_t>((y + 1) % 2) * rowBytes;
      ok = inflateTo(&filter, 1) && inflateTo(row, rowBytes) && UnfilterRow(filter, row, prior, rowBytes, 3);
      std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y) * w;
      for (std::size_t x = 0; ok && x < w; ++x)
        to[x] = 0xFF000000u | (std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x + 2];
    }
  }
  ok = ok && inflateTo(nullptr, 0);
  inflateEnd(&z);
  if (!ok) return false;
  out->width = png.width;
  out->height = png.height;
  out->pixels = std::move(pixels);
  return true;
}

struct MemReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

void ReadMem(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<MemReader*>(png_get_io_ptr(png));
  if (n > r->size - r->pos) png_error(png, "truncated data");
  std::memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

void OnError(png_structp png, png_const_charp msg) {
  std::fprintf(stderr, "png: %s\n", msg);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Reads through an already set-up source; fills *out only on success.
bool Decode(png_structp png, png_infop info, Surface* out) {
  PixelVector pixels;
  std::vector<png_bytep> rows;
  int w = 0, h = 0;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxSide, kMaxSide);
  // The chunks' CRCs cover the compressed data already.
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  png_read_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  int type = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);  // B, G, R, A in memory = 0xAARRGGBB
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected row size");
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  rows.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(&pixels[static_cast<std::size_t>(y) * w]);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  out->width = w;
  out->height = h;
  out->pixels = std::move(pixels);
  return true;
}

}  // namespace

bool LoadPngFromMemory(const void* data, std::size_t size, Surface* out) {
  if (!data || !out || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
    std::fprintf(stderr, "png: not a PNG picture\n");
    return false;
  }
  if (DecodePlain(static_cast<const unsigned char*>(data), size, out)) return true;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  MemReader reader{static_cast<const unsigned char*>(data), size, 0};
  bool ok = false;
  if (info) {
    png_set_read_fn(png, &reader, ReadMem);
    ok = Decode(png, info, out);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return ok;
}

bool LoadPng(const char* path, Surface* out) {
  if (!path || !out) return false;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::fprintf(stderr, "png: cannot open %s\n", path);
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return LoadPngFromMemory(bytes.data(), bytes.size(), out);
}

bool SavePng(const Surface& surface, const char* path) {
  if (!path || surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height))
    return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "png: cannot write %s\n", path);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(surface.height));
    for (int y = 0; y < surface.height; ++y)
      rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(surface.Row(y)));
    if (!setjmp(png_jmpbuf(png))) {
      png_init_io(png, f);
      png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
                   PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      // Fast over small: screenshots and test pictures, read back by the programs.
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
      png_set_compression_level(png, Z_BEST_SPEED);
      png_write_info(png, info);
      png_set_bgr(png);
      png_write_image(png, rows.data());
      png_write_end(png, nullptr);
      ok = true;
    }
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(path);
  return ok;
}

}  // namespace gdi
