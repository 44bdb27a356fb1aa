/*
 * Checks the PNG loader against images whose raw bytes the tests choose. libpng writes the bytes
 * to a temporary file or a memory vector, the loader turns them into a surface, and the pixels are
 * compared with ARGB values given in a table or worked out from the same bytes. The last test
 * saves a surface and loads it back, then cuts and corrupts the saved bytes to see that a failed
 * load leaves the caller's surface untouched.
 */
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GdiFixture.h"

namespace {

// Writes a PNG of the given colour type with libpng directly.
std::string WritePng(const char* name, int colorType, int w, int h, const std::vector<BYTE>& data, int depth = 8,
                     const png_color* palette = nullptr, int paletteSize = 0) {
  std::string path = testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that come ahead of
  // the image data.
  if (palette) png_set_PLTE(png, info, palette, paletteSize);
  png_write_info(png, info);
  // Bytes per row come from the data and not from width times depth, so packed pixels work: the
  // palette case passes one byte for two 2-bit pixels. The data must hold h rows of equal length.
  size_t stride = data.size() / static_cast<size_t>(h);
  for (int y = 0; y < h; ++y) png_write_row(png, data.data() + stride * static_cast<size_t>(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path;
}

// Surface pixels are 0xAARRGGBB while the file stores R, G, B, A, so the bytes 0, 0, 255, 128
// become 0x800000FF. Formats without alpha get 0xFF, and grey is repeated in the three colours.
// Colour is kept under zero alpha: grey 10 with alpha 0 gives 0x000A0A0A, not 0.
TEST(GdiPng, FormatsConvertToArgb) {
  struct Case {
    const char* name;
    int type;
    std::vector<BYTE> data;  // 2 x 1 pixels
    std::uint32_t expect0, expect1;
  } cases[] = {
      {"rgba.png", PNG_COLOR_TYPE_RGB_ALPHA, {255, 0, 0, 255, 0, 0, 255, 128}, 0xFFFF0000u, 0x800000FFu},
      {"rgb.png", PNG_COLOR_TYPE_RGB, {1, 2, 3, 250, 251, 252}, 0xFF010203u, 0xFFFAFBFCu},
      {"grey.png", PNG_COLOR_TYPE_GRAY, {0, 200}, 0xFF000000u, 0xFFC8C8C8u},
      {"greya.png", PNG_COLOR_TYPE_GRAY_ALPHA, {10, 0, 20, 255}, 0x000A0A0Au, 0xFF141414u},
  };
  for (const Case& c : cases) {
    std::string path = WritePng(c.name, c.type, 2, 1, c.data);
    gdi::Surface s;
    ASSERT_TRUE(gdi::LoadPng(path.c_str(), &s)) << c.name;
    ASSERT_EQ(s.width, 2);
    ASSERT_EQ(s.height, 1);
    EXPECT_EQ(s.At(0, 0), c.expect0) << c.name;
    EXPECT_EQ(s.At(1, 0), c.expect1) << c.name;
    std::remove(path.c_str());
  }
  png_color pal[2] = {{255, 0, 255}, {0, 128, 0}};
  // Pixels are packed from the high bits down: 0x10 is 00 01 00 00, two indices and four bits of
  // padding.
  std::string path = WritePng("pal.png", PNG_COLOR_TYPE_PALETTE, 2, 1, {0x10}, 2, pal, 2);  // indices 0, 1
  gdi::Surface s;
  ASSERT_TRUE(gdi::LoadPng(path.c_str(), &s));
  EXPECT_EQ(s.At(0, 0), 0xFFFF00FFu);
  EXPECT_EQ(s.At(1, 0), 0xFF008000u);
  std::remove(path.c_str());
}

// A PNG in memory written by libpng with one row filter (or all), small
// IDAT chunks, and optionally interlaced or with a tRNS colour.
struct MemPng {
  // The test table fills these members by position, so their order matters.
  int type = PNG_COLOR_TYPE_RGB_ALPHA;
  int filters = PNG_ALL_FILTERS;
  int interlace = PNG_INTERLACE_NONE;
  const png_color_16* transparent = nullptr;
};
std::vector<unsigned char> WritePngToMemory(const MemPng& opt, int w, int h, const std::vector<BYTE>& data) {
  std::vector<unsigned char> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* to = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        to->insert(to->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, 8, opt.type, opt.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (opt.transparent) png_set_tRNS(png, info, nullptr, 0, opt.transparent);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, opt.filters);
  png_set_compression_buffer_size(png, 64);  // many IDAT chunks
  png_write_info(png, info);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  const size_t stride = data.size() / static_cast<size_t>(h);
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = const_cast<BYTE*>(data.data()) + stride * static_cast<size_t>(y);
  // Adam7 needs several passes over the rows; png_write_image runs them itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// Every row filter, RGB and RGBA, at widths that leave the wide rows a tail,
// on bytes that wrap when filtered; interlaced and tRNS files as well.
TEST(GdiPng, EveryFilterAndLayoutDecodesExactly) {
  const png_color_16 key{0, 7, 8, 9, 0};
  struct Case {
    MemPng png;
    int channels;
  } cases[] = {
      {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_NONE}, 4},  {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_SUB}, 4},
      {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_UP}, 4},    {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_AVG}, 4},
      {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_FILTER_PAETH}, 4}, {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS}, 4},
      {{PNG_COLOR_TYPE_RGB, PNG_FILTER_SUB}, 3},         {{PNG_COLOR_TYPE_RGB, PNG_FILTER_UP}, 3},
      {{PNG_COLOR_TYPE_RGB, PNG_FILTER_AVG}, 3},         {{PNG_COLOR_TYPE_RGB, PNG_FILTER_PAETH}, 3},
      {{PNG_COLOR_TYPE_RGB_ALPHA, PNG_ALL_FILTERS, PNG_INTERLACE_ADAM7}, 4},
      {{PNG_COLOR_TYPE_RGB, PNG_ALL_FILTERS, PNG_INTERLACE_NONE, &key}, 3},
  };
  for (const Case& c : cases) {
    // A width of 1 has no left neighbour to filter from. Rows are 4, 20 and 68 bytes with four
    // channels and 3, 15 and 51 with three, none a multiple of 16.
    for (int w : {1, 5, 17}) {
      const int h = 6;
      std::vector<BYTE> data(static_cast<size_t>(w * h * c.channels));
      std::uint32_t seed = 12345u + static_cast<std::uint32_t>(w);
      for (BYTE& b : data) {
        seed = seed * 1103515245u + 12345u;
        // The seed is fixed per width, so failures repeat. About a third of the bytes fall in 252
        // to 255, which makes sums overflow a byte; the rest are the seed's top byte.
        b = static_cast<BYTE>((seed >> 16) % 3 == 0 ? 255 - (seed >> 24) % 4 : seed >> 24);
      }
      // Plants the key colour in the first pixel, so the transparent case below is reached at
      // least once.
      if (c.png.transparent) std::copy_n(std::begin({BYTE{7}, BYTE{8}, BYTE{9}}), 3, data.begin());
      const std::vector<unsigned char> bytes = WritePngToMemory(c.png, w, h, data);
      gdi::Surface s;
      ASSERT_TRUE(gdi::LoadPngFromMemory(bytes.data(), bytes.size(), &s)) << c.png.filters << " " << w;
      ASSERT_EQ(s.width, w);
      ASSERT_EQ(s.height, h);
      for (int i = 0; i < w * h; ++i) {
        const BYTE* p = &data[static_cast<size_t>(i * c.channels)];
        std::uint32_t alpha = c.channels == 4 ? p[3] : 255;
        // A match with the key clears only the alpha: 7, 8, 9 is expected as 0x00070809.
        if (c.png.transparent && p[0] == 7 && p[1] == 8 && p[2] == 9) alpha = 0;
        const std::uint32_t expect = alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        ASSERT_EQ(s.pixels[static_cast<size_t>(i)], expect)
            << "type " << c.png.type << " filters " << c.png.filters << " width " << w << " pixel " << i;
      }
    }
  }
}

TEST(GdiPng, SaveLoadRoundTripAndMalformedInput) {
  gdi::Surface s(3, 2);
  // Includes a low alpha with colour, 0x01020304, which would not survive a trip through
  // premultiplied values.
  s.pixels = {0xFF112233u, 0x80445566u, 0x00000000u, 0xFFFFFFFFu, 0x01020304u, 0xFF00FF00u};
  std::string path = testing::TempDir() + "round.png";
  ASSERT_TRUE(gdi::SavePng(s, path.c_str()));
  gdi::Surface back;
  ASSERT_TRUE(gdi::LoadPng(path.c_str(), &back));
  EXPECT_EQ(back.width, 3);
  EXPECT_TRUE(back.pixels == s.pixels);

  // Truncated and garbage data fail and leave the output as it was.
  FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<unsigned char> bytes(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  gdi::Surface keep(1, 1, 0xFFABCDEFu);
  // The cuts leave nothing, part of the 8-byte signature, part of the header chunk, half the file,
  // and all but the 12-byte IEND chunk and the last byte before it.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{20}, bytes.size() / 2, bytes.size() - 13}) {
    EXPECT_FALSE(gdi::LoadPngFromMemory(bytes.data(), cut, &keep)) << cut;
    EXPECT_EQ(keep.width, 1);
    EXPECT_EQ(keep.At(0, 0), 0xFFABCDEFu);
  }
  std::vector<unsigned char> bad = bytes;
  bad[bytes.size() / 2] ^= 0xFF;  // corrupt compressed data (CRC fails)
  EXPECT_FALSE(gdi::LoadPngFromMemory(bad.data(), bad.size(), &keep));
  EXPECT_EQ(keep.width, 1);
  EXPECT_FALSE(gdi::LoadPng("/nonexistent/x.png", &keep));
  EXPECT_FALSE(gdi::SavePng(gdi::Surface(), path.c_str()));
}

}  // namespace
