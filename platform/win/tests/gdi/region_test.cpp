/*
 * Compares regions with the points they should cover. Shapes are built, combined, moved and drawn
 * through the GDI calls, then read back by hit tests, bounding boxes or pixel counts. Right and
 * bottom edges lie outside a region, and each test deletes the handles it made.
 */
#include <random>

#include "GdiFixture.h"

namespace {

// Pixel-set oracle for a region over a small window.
std::vector<bool> Mask(HRGN r, int n = 40) {
  // Samples from -5 to 34 on both axes, so a margin around the shapes is tested too. Entry i
  // stands for x = i % 40 - 5, y = i / 40 - 5, which turns the index in a failure message back
  // into a point.
  std::vector<bool> m(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) m[static_cast<size_t>(y * n + x)] = PtInRegion(r, x - 5, y - 5) != 0;
  return m;
}

TEST(GdiRegion, CombineMatchesPixelSetsForEveryMode) {
  HRGN a = CreateRoundRectRgn(0, 0, 20, 16, 8, 8);
  HRGN b = CreateEllipticRgn(8, 4, 30, 26);
  std::vector<bool> ma = Mask(a), mb = Mask(b);
  struct Case {
    int mode;
    bool (*op)(bool, bool);
  } cases[] = {
      {RGN_AND, [](bool x, bool y) { return x && y; }},
      {RGN_OR, [](bool x, bool y) { return x || y; }},
      {RGN_XOR, [](bool x, bool y) { return x != y; }},
      {RGN_DIFF, [](bool x, bool y) { return x && !y; }},
      {RGN_COPY, [](bool x, bool) { return x; }},
  };
  for (const Case& c : cases) {
    // CombineRgn writes into an existing region, so an empty one is made first.
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), COMPLEXREGION) << c.mode;
    std::vector<bool> md = Mask(d);
    for (size_t i = 0; i < md.size(); ++i) ASSERT_EQ(md[i], c.op(ma[i], mb[i])) << "mode " << c.mode << " at " << i;
    DeleteObject(d);
  }
  DeleteObject(a);
  DeleteObject(b);
}

TEST(GdiRegion, BoxesOffsetsEqualityAndResults) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(10, 0, 20, 10);
  HRGN u = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(u, a, b, RGN_OR), SIMPLEREGION);  // touching rectangles merge
  HRGN whole = CreateRectRgn(0, 0, 20, 10);
  EXPECT_TRUE(EqualRgn(u, whole));
  // The two rectangles meet at x = 10, but that column belongs to b alone.
  EXPECT_EQ(CombineRgn(u, a, b, RGN_AND), NULLREGION);
  RECT box{};
  EXPECT_EQ(GetRgnBox(u, &box), NULLREGION);
  // {0, 0, 20, 10} moves to {5, -3, 25, 7}, whose last pixel is (24, 6).
  EXPECT_EQ(OffsetRgn(whole, 5, -3), SIMPLEREGION);
  EXPECT_EQ(GetRgnBox(whole, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, -3);
  EXPECT_EQ(box.right, 25);
  EXPECT_TRUE(PtInRegion(whole, 24, 6));
  EXPECT_FALSE(PtInRegion(whole, 25, 6));
  RECT probe{24, 6, 30, 30};
  EXPECT_TRUE(RectInRegion(whole, &probe));
  // RGN_OR needs both sources, and 9 is no combine mode.
  EXPECT_EQ(CombineRgn(u, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(u, a, b, 9), ERROR);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(u);
  DeleteObject(whole);
}

TEST(GdiRegion, PolygonRegionHitTestsLikeTheShape) {
  // A window shape cut at two corners, as skinned dialogs use.
  POINT pts[] = {{5, 0}, {30, 0}, {30, 20}, {0, 20}, {0, 5}};
  // The closing edge from (0, 5) to (5, 0) takes off the top left corner, so (0, 0) is outside and
  // (5, 1) inside.
  HRGN r = CreatePolygonRgn(pts, 5, ALTERNATE);
  EXPECT_TRUE(PtInRegion(r, 10, 10));
  EXPECT_TRUE(PtInRegion(r, 29, 19));
  EXPECT_FALSE(PtInRegion(r, 30, 19));
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(PtInRegion(r, 5, 1));
  RECT box{};
  GetRgnBox(r, &box);
  EXPECT_EQ(box.right, 30);
  EXPECT_EQ(box.bottom, 20);
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, ALTERNATE), nullptr);
  DeleteObject(r);
}

TEST(GdiRegion, FillAndFrameRegion) {
  SurfaceDc s;
  HRGN r = CreateRectRgn(10, 10, 20, 20);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FrameRgn(s.dc, r, red, 1, 1);
  // The frame lies inside the region and is one pixel wide: 10 x 10 less 8 x 8 is 36.
  EXPECT_EQ(s.Count(RGB(255, 0, 0)), 36);
  EXPECT_EQ(s.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(s.At(11, 11), RGB(255, 255, 255));
  FillRgn(s.dc, r, red);
  EXPECT_EQ(s.Count(RGB(255, 0, 0)), 100);
  DeleteObject(r);
  DeleteObject(red);
}

}  // namespace
