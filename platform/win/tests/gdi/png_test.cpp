#include <png.h>

#include <cstdio>
#include <string>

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
  if (palette) png_set_PLTE(png, info, palette, paletteSize);
  png_write_info(png, info);
  size_t stride = data.size() / static_cast<size_t>(h);
  for (int y = 0; y < h; ++y) png_write_row(png, data.data() + stride * static_cast<size_t>(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return path;
}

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
  std::string path = WritePng("pal.png", PNG_COLOR_TYPE_PALETTE, 2, 1, {0x10}, 2, pal, 2);  // indices 0, 1
  gdi::Surface s;
  ASSERT_TRUE(gdi::LoadPng(path.c_str(), &s));
  EXPECT_EQ(s.At(0, 0), 0xFFFF00FFu);
  EXPECT_EQ(s.At(1, 0), 0xFF008000u);
  std::remove(path.c_str());
}

TEST(GdiPng, SaveLoadRoundTripAndMalformedInput) {
  gdi::Surface s(3, 2);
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
  for (size_t cut : {size_t{0}, size_t{7}, size_t{20}, bytes.size() / 2, bytes.size() - 13}) {
    EXPECT_FALSE(gdi::LoadPngFromMemory(bytes.data(), cut, &keep)) << cut;
    EXPECT_EQ(keep.width, 1);
    EXPECT_EQ(keep.At(0, 0), 0xFFABCDEFu);
  }
  std::vector<unsigned char> bad = bytes;
  bad[bytes.size() / 2] ^= 0xFF;  // corrupt compressed data (CRC fails)
  EXPECT_FALSE(gdi::LoadPngFromMemory(bad.data(), bad.size(), &keep));
  EXPECT_FALSE(gdi::LoadPng("/nonexistent/x.png", &keep));
  EXPECT_FALSE(gdi::SavePng(gdi::Surface(), path.c_str()));
}

}  // namespace
