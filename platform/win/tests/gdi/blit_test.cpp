/*
 * Checks the pixel-copying calls: plain and stretched blits, raster operations, colour keys, alpha
 * blending, surface drawing and icons. Usually a MemDc supplies the source and a SurfaceDc takes
 * the result, which is then probed by coordinate or counted by colour. Expected values are worked
 * out by hand or, for the per-pixel alpha path, recomputed with separate arithmetic. Alpha is
 * premultiplied for AlphaBlend but straight for DrawSurface, so the two kinds of pixel data are
 * not interchangeable.
 */
#include "GdiFixture.h"

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255),
                   kBlue = RGB(0, 0, 255);

TEST(GdiBlit, BitBltCopiesAndClipsToBothSurfaces) {
  MemDc src(10, 10, kRed);
  SurfaceDc dst(20, 20);
  // Only columns and rows 15..19 of the 10 x 10 copy land on the 20 x 20 surface, which gives 5 *
  // 5 = 25 pixels.
  EXPECT_TRUE(BitBlt(dst.dc, 15, 15, 10, 10, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Count(kRed), 25);
  // A source rectangle hanging off the source copies only what exists.
  SurfaceDc d2(20, 20);
  BitBlt(d2.dc, 0, 0, 10, 10, src.dc, 5, 5, SRCCOPY);
  EXPECT_EQ(d2.Count(kRed), 25);
  EXPECT_EQ(d2.At(0, 0), kRed);
  EXPECT_EQ(d2.At(5, 5), kWhite);
  EXPECT_FALSE(BitBlt(d2.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiBlit, OverlappingCopyOnOneSurfaceReadsTheOriginal) {
  SurfaceDc s(10, 1);
  for (int x = 0; x < 10; ++x) SetPixel(s.dc, x, 0, RGB(x, 0, 0));
  // The ranges overlap, and the copy moves right. Done in place from left to right, pixel 2 would
  // take 0 first and pixel 4 would then read that 0 instead of the original 2.
  BitBlt(s.dc, 2, 0, 8, 1, s.dc, 0, 0, SRCCOPY);
  for (int x = 2; x < 10; ++x) EXPECT_EQ(s.At(x, 0), RGB(x - 2, 0, 0));
}

TEST(GdiBlit, RasterOperationsTable) {
  // Channels are chosen so that the operations give different results. For SRCAND, 0xF0 & 0x3C =
  // 0x30 and 0x0F & 0x3C = 0x0C.
  struct Case {
    DWORD rop;
    COLORREF dst, src, expect;
  } cases[] = {
      {SRCCOPY, RGB(1, 2, 3), RGB(0x50, 0x60, 0x70), RGB(0x50, 0x60, 0x70)},
      {SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0x3C, 0x00), RGB(0x30, 0x0C, 0x00)},
      {SRCPAINT, RGB(0xF0, 0x00, 0x01), RGB(0x0F, 0x10, 0x02), RGB(0xFF, 0x10, 0x03)},
      {SRCINVERT, RGB(0xFF, 0x00, 0xAA), RGB(0x0F, 0x0F, 0xAA), RGB(0xF0, 0x0F, 0x00)},
      {NOTSRCCOPY, RGB(0, 0, 0), RGB(0xFF, 0x00, 0x0F), RGB(0x00, 0xFF, 0xF0)},
      {BLACKNESS, RGB(9, 9, 9), RGB(1, 1, 1), RGB(0, 0, 0)},
      {WHITENESS, RGB(9, 9, 9), RGB(1, 1, 1), RGB(255, 255, 255)},
      {DSTINVERT, RGB(0x0F, 0xF0, 0x00), RGB(1, 1, 1), RGB(0xF0, 0x0F, 0xFF)},
  };
  for (const Case& c : cases) {
    MemDc src(2, 2, c.src);
    SurfaceDc dst(2, 2, c.dst);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop));
    EXPECT_EQ(dst.At(1, 1), c.expect) << std::hex << c.rop;
  }
  // PATCOPY paints the selected brush.
  SurfaceDc dst(4, 4);
  HBRUSH b = CreateSolidBrush(kBlue);
  SelectObject(dst.dc, b);
  PatBlt(dst.dc, 0, 0, 2, 2, PATCOPY);
  EXPECT_EQ(dst.Count(kBlue), 4);
  // The DC still holds the blue brush, so a stock brush takes its place before the handle is
  // deleted.
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
}

TEST(GdiBlit, ColourKeyLeavesTheKeyOut) {
  // A 30 x 106 card: magenta background, red body, a blue mark.
  MemDc card(30, 106, kMagenta);
  // Leaves a border of the key colour three pixels wide on all sides.
  RECT body{3, 3, 27, 103};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(card.dc, &body, red);
  SetPixel(card.dc, 15, 50, kBlue);
  SurfaceDc table(100, 200, RGB(0, 128, 0));
  for (int x : {0, 13, 70, 85})  // the last one is clipped at the right edge
    EXPECT_TRUE(TransparentBlt(table.dc, x, 40, 30, 106, card.dc, 0, 0, 30, 106, kMagenta));
  EXPECT_EQ(table.Count(kMagenta), 0);
  EXPECT_EQ(table.At(1, 41), RGB(0, 128, 0));
  EXPECT_EQ(table.At(3, 43), kRed);
  // The second card starts at x = 13, y = 40, so (28, 91) is its pixel (15, 51), plain red, and
  // (28, 90) is its blue mark at (15, 50).
  EXPECT_EQ(table.At(28, 91), kRed);  // second card over the first
  EXPECT_EQ(table.At(28, 90), kBlue);
  // This is the first card's mark. The second card has its pixel (2, 50) here, which is border in
  // the key colour, so the mark stays visible.
  EXPECT_EQ(table.At(15, 90), kBlue);
  // Stretched keyed blit keeps the key out too.
  SurfaceDc big(100, 220, kWhite);
  TransparentBlt(big.dc, 0, 0, 60, 212, card.dc, 0, 0, 30, 106, kMagenta);
  EXPECT_EQ(big.Count(kMagenta), 0);
  // At twice the size, (30, 120) comes from (15, 60) on the card, inside the red body.
  EXPECT_EQ(big.At(30, 120), kRed);
  DeleteObject(red);
}

TEST(GdiBlit, KeyedBlendLeavesTheKeyOutAndBlendsTheRest) {
  MemDc src(2, 1, kMagenta);
  SetPixel(src.dc, 1, 0, RGB(200, 0, 0));
  SurfaceDc dst(2, 1, RGB(0, 0, 100));
  EXPECT_TRUE(gdi::KeyedBlend(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, kMagenta, 180));
  EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 100));
  EXPECT_EQ(dst.At(1, 0), RGB(141, 0, 29));  // 200 * 180/255, 100 * 75/255
}

TEST(GdiBlit, AlphaBlendConstantAndPerPixel) {
  MemDc src(4, 4, RGB(200, 100, 0));
  SurfaceDc dst(4, 4, RGB(0, 0, 100));
  BLENDFUNCTION half{AC_SRC_OVER, 0, 120, 0};
  EXPECT_TRUE(AlphaBlend(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 4, 4, half));
  // 200 * 120/255 = 94.1, 100 * 135/255 = 52.9
  EXPECT_EQ(dst.At(0, 0), RGB(94, 47, 53));

  // Per-pixel alpha with premultiplied pixels: 50% red over white.
  MemDc px(2, 1, 0);
  px.Pixels().pixels = {0x80800000u, 0x00000000u};
  SurfaceDc d2(2, 1, kWhite);
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(d2.dc, 0, 0, 2, 1, px.dc, 0, 0, 2, 1, perPixel);
  // Red is 128 + 255 * 127 / 255 = 255; green and blue add nothing from the source and keep 127.
  EXPECT_EQ(d2.At(0, 0), RGB(255, 127, 127));
  EXPECT_EQ(d2.At(1, 0), kWhite);  // fully transparent pixel
  gdi::Surface straight(1, 1, 0x80FF0000u);
  gdi::PremultiplyAlpha(&straight);
  // 255 * 128 / 255 = 128, so red drops to 0x80 while alpha is unchanged.
  EXPECT_EQ(straight.At(0, 0), 0x80800000u);
  // The first field is the blend operation; a value other than AC_SRC_OVER must make the call
  // fail.
  BLENDFUNCTION bad{1, 0, 255, 0};
  EXPECT_FALSE(AlphaBlend(d2.dc, 0, 0, 2, 1, px.dc, 0, 0, 2, 1, bad));
}

// Full opacity with per-pixel alpha has a fast path of its own: it must give
// what the blend sums give, for opaque, empty and partly covered pixels, in
// runs of any length.
TEST(GdiBlit, PerPixelAlphaAtFullOpacityMatchesTheSums) {
  constexpr int kW = 37, kH = 5;
  MemDc src(kW, kH, 0);
  SurfaceDc dst(kW, kH, 0);
  // A fixed seed gives the same pixels on each run, so a reported index can be reproduced. The top
  // byte is used because the low bits of such a generator repeat in short cycles.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  std::vector<std::uint32_t> before(static_cast<std::size_t>(kW) * kH);
  for (std::size_t i = 0; i < before.size(); ++i) {
    std::uint32_t a = next() >> 24;
    // Fixed strides mix opaque and empty pixels in among the random ones. Later lines win: pixel 7
    // is opaque, pixel 11 is empty, and pixel 77, hit by both strides, is empty.
    if (i % 7 == 0) a = 255;
    if (i % 11 == 0) a = 0;
    std::uint32_t p = a << 24;
    // Scaling by alpha with rounding keeps a channel at or below its alpha, as premultiplied data
    // requires: 255 at alpha 128 becomes 128.
    for (int sh = 0; sh < 24; sh += 8) p |= (((next() >> 24) * a + 127) / 255) << sh;  // premultiplied
    if (i % 13 == 0) p = 0;
    src.Pixels().pixels[i] = p;
    // The destination starts opaque, and its old pixels are kept because the blend overwrites
    // them.
    before[i] = next() | 0xFF000000u;
  }
  dst.surface.pixels.assign(before.begin(), before.end());
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, kW, kH, src.dc, 0, 0, kW, kH, perPixel));
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::uint32_t s = src.Pixels().pixels[i], d = before[i], a = s >> 24;
    std::uint32_t want = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      // The source is already scaled, so only the destination is weighted. With d = 255 and a =
      // 128, keep = 255 * 127 = 32385, and (32385 + 127) / 255 = 127. The loop runs to 32 so that
      // the alpha byte is checked as well.
      std::uint32_t keep = ((d >> sh) & 0xFF) * (255 - a);
      want |= std::min<std::uint32_t>(255, ((s >> sh) & 0xFF) + (keep + 127) / 255) << sh;
    }
    ASSERT_EQ(dst.surface.pixels[i], want) << "pixel " << i;
  }
}

TEST(GdiBlit, StretchNearestAndSmooth) {
  MemDc src(2, 1, kWhite);
  SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
  SurfaceDc dst(8, 2, kBlue);
  // Two source pixels spread over eight columns, four each, so the colour changes between columns
  // 3 and 4.
  StretchBlt(dst.dc, 0, 0, 8, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst.At(3, 1), RGB(0, 0, 0));
  EXPECT_EQ(dst.At(4, 0), kWhite);
  // Smooth scaling gives in-between greys at the edge.
  SetStretchBltMode(dst.dc, HALFTONE);
  StretchBlt(dst.dc, 0, 0, 8, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
  COLORREF mid = dst.At(3, 0);
  EXPECT_GT(GetRValue(mid), 0);
  EXPECT_LT(GetRValue(mid), 255);
  EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(dst.At(7, 0), kWhite);
  // Shrinking averages.
  MemDc stripes(4, 4, kWhite);
  // Columns 0 and 2 are black, so a 2 x 2 block holds two black and two white pixels, averaging
  // 127.5; the check allows either rounding.
  for (int y = 0; y < 4; ++y) {
    SetPixel(stripes.dc, 0, y, 0);
    SetPixel(stripes.dc, 2, y, 0);
  }
  SurfaceDc small(2, 2);
  SetStretchBltMode(small.dc, HALFTONE);
  StretchBlt(small.dc, 0, 0, 2, 2, stripes.dc, 0, 0, 4, 4, SRCCOPY);
  EXPECT_NEAR(GetRValue(small.At(0, 0)), 128, 1);
  // A mirrored stretch flips.
  SurfaceDc m(2, 1);
  // The negative width runs leftwards from x = 1, so source column 0 ends in column 1.
  StretchBlt(m.dc, 1, 0, -2, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(m.At(0, 0), kWhite);
  EXPECT_EQ(m.At(1, 0), RGB(0, 0, 0));
}

TEST(GdiBlit, StraightAlphaPicturesBlendWithOpacityAndClip) {
  gdi::Surface pic(2, 1);
  pic.pixels = {0xFFFF0000u, 0x800000FFu};  // opaque red, half blue
  SurfaceDc dst(4, 2);
  EXPECT_TRUE(gdi::DrawSurface(dst.dc, 0, 0, 2, 1, pic, 0, 0, 2, 1));
  EXPECT_EQ(dst.At(0, 0), kRed);
  // Alpha 128 over white leaves 255 * 127 / 255 = 127 in red and green, while blue stays full.
  EXPECT_EQ(dst.At(1, 0), RGB(127, 127, 255));
  EXPECT_TRUE(gdi::DrawSurface(dst.dc, 2, 0, 2, 1, pic, 0, 0, 2, 1, 120));
  // Opacity 120 lets 255 * 135 / 255 = 135 of the white through, even under an opaque pixel.
  EXPECT_EQ(dst.At(2, 0), RGB(255, 135, 135));
  // Scaled 2x into a clip that keeps only the left column.
  SurfaceDc big(4, 2);
  IntersectClipRect(big.dc, 0, 0, 1, 2);
  gdi::DrawSurface(big.dc, 0, 0, 4, 2, pic, 0, 0, 2, 1);
  EXPECT_EQ(big.At(0, 1), kRed);
  // The clip admits two of the eight pixels, so six stay white.
  EXPECT_EQ(big.Count(kWhite), 6);
}

TEST(GdiBlit, IconsDrawWithTheirAlpha) {
  gdi::Surface pic(2, 1);
  // The second pixel is red with zero alpha, so its colour must not reach the surface.
  pic.pixels = {0xFFFF0000u, 0x00FF0000u};
  HICON icon = gdi::CreateIconFromSurface(pic);
  SurfaceDc dst(4, 4);
  // Zero width and height stand for the icon's own size, here 2 x 1.
  EXPECT_TRUE(DrawIconEx(dst.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(dst.At(1, 1), kRed);
  EXPECT_EQ(dst.At(2, 1), kWhite);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(dst.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

}  // namespace
