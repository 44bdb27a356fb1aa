#include "mahjong/controls/TileImages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "morvane/controls/ExchangeTiles.h"
#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

constexpr COLORREF kFelt = RGB(20, 90, 50);

class TileImagesTest : public ControlsTest {
 protected:
  CTileResource& res = g_TileResource;
  Canvas got{700, 500};
  Canvas want{700, 500};
  void Back(CSkinImage& image, int x, int y) { image.AlphaDrawImage(&want.dc, x, y, kKeyColour); }
  void Clear() {
    for (Canvas* c : {&got, &want})
      std::fill(c->surface.pixels.begin(), c->surface.pixels.end(), gdi::PixelFromColorref(kFelt));
  }
};

TEST_F(TileImagesTest, StripsOfTheSetAtTheirStepSizes) {
  const struct {
    CTileStripImage* strip;
    int sw, sh;
  } cases[] = {{&res.m_HandStrip, 49, 78},         {&res.m_WonHandStrip, 49, 78},     {&res.m_OwnStrip, 29, 36},
               {&res.m_TopStrip, 29, 36},          {&res.m_LeftStrip, 37, 25},        {&res.m_RightStrip, 37, 25},
               {&res.m_MarkedStrips[0], 32, 23},   {&res.m_MarkedStrips[1], 27, 33},  {&res.m_MarkedStrips[2], 32, 23},
               {&res.m_MarkedStrips[3], 27, 33},   {&res.m_SmallStrip, 17, 26}};
  for (const auto& c : cases) {
    EXPECT_GT(c.strip->m_nCellWidth, 0);
    EXPECT_EQ(c.strip->m_nStepWidth, c.sw);
    EXPECT_EQ(c.strip->m_nStepHeight, c.sh);
  }
  for (CSkinImage* image : {&res.m_Extra[0], &res.m_Extra[1], &res.m_RightHandBack, &res.m_LyingStack})
    EXPECT_FALSE(image->IsNull());
  // Marked faces stand apart from plain ones at a glance.
  for (int d = 0; d < 4; ++d) {
    auto plain = TileAlone(res.StripOfDirection(d), 0x05, kFelt);
    auto marked = TileAlone(res.m_MarkedStrips[d], 0x05, kFelt);
    EXPECT_GT(plain->Diff(*marked), plain->surface.width * plain->surface.height / 3) << d;
  }
}

// Lying stacks step 25, an upright single lies 12 below a stack, and the
// front single of the seat opposite stands one pixel to the left.
TEST_F(TileImagesTest, WallSinglesAndSteps) {
  const struct {
    int direction;
    WORD front, back;
    CPoint single;  // offset from the first stack's point
    bool lying;
  } cases[] = {{3, 1, 0, {-1, 12}, false}, {1, 0, 1, {0, 12}, false}, {0, 1, 0, {0, 9}, true}};
  for (const auto& c : cases) {
    Clear();
    CWallTiles wall(kMorvaneTiles);
    wall.m_nXPos = 100;
    wall.m_nYPos = 100;
    wall.m_nDirection = c.direction;
    wall.SetTakenCounts(c.front, c.back, 8);
    wall.Draw(&got.dc);
    CSkinImage& single = c.lying ? res.m_LyingSingle : res.m_UprightSingle;
    CSkinImage& stack = c.lying ? res.m_LyingStack : res.m_UprightStack;
    const CPoint step = c.lying ? CPoint(0, 25) : CPoint(29, 0);
    Back(single, 100 + c.single.x, 100 + c.single.y);
    for (int s = 1; s < 4; ++s) Back(stack, 100 + step.x * s, 100 + step.y * s);
    EXPECT_EQ(got.Diff(want), 0) << c.direction;
  }
}

TEST_F(TileImagesTest, ExchangeTilesSmallAndAtAPoint) {
  CExchangeTiles ex;
  const BYTE tiles[4] = {0x11, 0x00, 0x19, 0x21};
  EXPECT_FALSE(ex.SetTiles(tiles, 4));
  EXPECT_TRUE(ex.SetTiles(tiles, 3));
  const BYTE one = 0x07;
  EXPECT_TRUE(ex.SetTiles(&one, 1));  // the other two keep theirs
  ex.m_nXPos = 50;
  ex.m_nYPos = 60;
  Clear();
  ex.Draw(&got.dc);
  ex.DrawAt(&got.dc, 200, 300);
  const BYTE shown[3] = {0x07, 0x00, 0x19};
  for (int i = 0; i < 3; ++i) {
    res.m_SmallStrip.DrawTile(&want.dc, shown[i], 50 + 25 * i, 60);
    res.m_OwnStrip.DrawTile(&want.dc, shown[i], 200 + 28 * i, 300);
  }
  EXPECT_EQ(got.Diff(want), 0);
  EXPECT_GT(got.Diff(Canvas(700, 500)), 1000);
}

}  // namespace
}  // namespace morvane::test
