// PNG pictures through libpng: any 8/16-bit colour type in, 0xAARRGGBB out;
// RGBA out. Malformed files fail with a message on stderr and leave the
// output untouched.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "win/surface.h"

namespace gdi {

namespace {

constexpr int kMaxSide = 16384;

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
  std::vector<std::uint32_t> pixels;
  std::vector<png_bytep> rows;
  int w = 0, h = 0;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxSide, kMaxSide);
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
