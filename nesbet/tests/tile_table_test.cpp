// Nesbet's tile table drawn by the family's displays, probed against the
// pictures placed where the table says: wall sides, discards, melds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/testing/ControlsFixture.h"
#include "mahjong/controls/TileImages.h"
#include "nesbet/app/NesbetTiles.h"

namespace nesbet::test {
namespace {

using namespace mahjong;
using tctest::Canvas;

constexpr COLORREF kFelt = RGB(20, 90, 50);

class NesbetTiles : public tctest::ControlsFixture {
 protected:
  void SetUp() override {
    Open(TC_PROGRAM_RES_DIR, "nesbet_tile_table_test");
    ASSERT_TRUE(g_TileResource.LoadResource(kNesbetTiles.pictures));
  }
  CTileResource& res = g_TileResource;
  Canvas got{900, 800};
  Canvas want{900, 800};
  void Clear() {
    for (Canvas* c : {&got, &want})
      std::fill(c->surface.pixels.begin(), c->surface.pixels.end(), gdi::PixelFromColorref(kFelt));
  }
  void Tile(int strip, BYTE tile, CPoint at) { res.StripOfDirection(strip).DrawTile(&want.dc, tile, at.x, at.y); }
  void Back(CSkinImage& image, CPoint at) { image.AlphaDrawImage(&want.dc, at.x, at.y, kKeyColour); }
};

TEST_F(NesbetTiles, PicturesHaveTheirSizes) {
  const struct {
    CSkinImage* image;
    int w, h;
  } cases[] = {{&res.m_TopHandBack, 30, 45},   {&res.m_LeftHandBack, 21, 63}, {&res.m_RightHandBack, 21, 63},
               {&res.m_UprightSingle, 29, 44}, {&res.m_UprightStack, 29, 56}, {&res.m_LyingSingle, 37, 36},
               {&res.m_LyingStack, 37, 49}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.image->GetWidth(), c.w);
    EXPECT_EQ(c.image->GetHeight(), c.h);
  }
  EXPECT_EQ(res.m_HandStrip.m_nCellWidth, 49);
  EXPECT_EQ(res.m_OwnStrip.m_nStepWidth, 27);
  EXPECT_EQ(res.m_RightStrip.m_nStepHeight, 23);
}

// Columns (directions 0 and 2) step 27 down, rows (1 and 3) 29 right; the
// front count starts at stack 0 for directions 0 and 3; exactly 14 full
// stacks move by the direction's offset, single tiles do not.
TEST_F(NesbetTiles, WallSides) {
  const struct {
    int direction;
    bool column, frontAtLow;
    CPoint shift;
  } cases[] = {{0, true, true, {0, -10}}, {1, false, false, {25, 0}}, {2, true, false, {0, 30}}, {3, false, true, {-15, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    CWallTiles wall(kNesbetTiles);
    wall.m_nXPos = 100;
    wall.m_nYPos = 60;
    wall.m_nDirection = c.direction;
    CSkinImage& single = c.column ? res.m_LyingSingle : res.m_UprightSingle;
    CSkinImage& stack = c.column ? res.m_LyingStack : res.m_UprightStack;
    auto at = [&](int s) { return c.column ? CPoint(100, 60 + 27 * s) : CPoint(100 + 29 * s, 60); };

    // Taken from both ends to 34: nothing.
    Clear();
    for (const WORD front : {34, 0, 17, 33}) {
      wall.SetTakenCounts(front, static_cast<WORD>(34 - front), 34);
      wall.Draw(&got.dc);
    }
    EXPECT_EQ(got.Diff(want), 0);

    // One from the front: its single tile 11 lower at the front end, 16 full stacks unmoved.
    Clear();
    wall.SetTakenCounts(1, 0, 34);
    wall.Draw(&got.dc);
    if (c.frontAtLow) Back(single, at(0) + CPoint(0, 11));
    for (int s = c.frontAtLow ? 1 : 0; s <= (c.frontAtLow ? 16 : 15); ++s) Back(stack, at(s));
    if (!c.frontAtLow) Back(single, at(16) + CPoint(0, 11));
    EXPECT_EQ(got.Diff(want), 0);

    // Three from the front, one from the back: two singles, 14 full stacks moved.
    Clear();
    wall.SetTakenCounts(3, 1, 34);
    wall.Draw(&got.dc);
    const int low = c.frontAtLow ? 3 : 1, high = c.frontAtLow ? 1 : 3;
    Back(single, at(low / 2) + CPoint(0, 11));
    ASSERT_EQ((34 - high) / 2 - (low + 1) / 2, 14);
    for (int s = (low + 1) / 2; s <= (34 - high) / 2 - 1; ++s) Back(stack, at(s) + c.shift);
    Back(single, at((34 - high) / 2) + CPoint(0, 11));
    EXPECT_EQ(got.Diff(want), 0);
  }
}

// Rows of 10 or 12; direction 0 draws the newest first.
TEST_F(NesbetTiles, DiscardPlacesAndOrder) {
  const struct {
    int direction, perRow;
    CPoint step, rowStep;
    bool newestFirst;
  } cases[] = {{0, 10, {0, -26}, {-37, -46}, true},
               {1, 12, {28, 0}, {37, -44}, false},
               {2, 10, {0, 26}, {37, 44}, false},
               {3, 12, {-28, 0}, {-37, 44}, false}};
  std::vector<BYTE> tiles;
  for (int i = 0; i < 15; ++i) tiles.push_back(static_cast<BYTE>(0x01 + i % 9 + (i / 9) * 0x10));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    Clear();
    CDiscardTiles d(kNesbetTiles);
    d.m_nDirection = c.direction;
    d.m_nXPos = 450;
    d.m_nYPos = 400;
    ASSERT_TRUE(d.SetTiles(tiles.data(), static_cast<WORD>(tiles.size())));
    d.Draw(&got.dc);
    const int n = static_cast<int>(tiles.size());
    for (int k = 0; k < n; ++k) {
      const int i = c.newestFirst ? n - 1 - k : k;
      const int col = i % c.perRow, row = i / c.perRow;
      Tile(c.direction, tiles[i],
           CPoint(450 + c.step.x * col + c.rowStep.x * row, 400 + c.step.y * col + c.rowStep.y * row));
    }
    EXPECT_EQ(got.Diff(want), 0);
  }
}

// A scene's 23 discards are refused: the display keeps what it showed.
TEST_F(NesbetTiles, TooManyDiscardsLeaveTheDisplay) {
  CDiscardTiles d(kNesbetTiles);
  const BYTE kept[2] = {0x11, 0x12};
  ASSERT_TRUE(d.SetTiles(kept, 2));
  std::vector<BYTE> many(23, 0x05);
  EXPECT_FALSE(d.SetTiles(many.data(), 23));
  EXPECT_EQ(d.m_wTileCount, 2);
  EXPECT_EQ(d.m_cbTiles[1], 0x12);
  EXPECT_TRUE(d.SetTiles(many.data(), 22));
}

// Low, middle and high whatever order the meld came in; the concealed style
// as backs; the fourth tile over the high one, 10 higher, a back only for a
// concealed meld whose fourth tile is face down.
TEST_F(NesbetTiles, Melds) {
  const struct {
    int direction;
    CPoint low, middle, high;
    bool highFirst;
  } places[] = {{0, {300, 446}, {300, 423}, {300, 400}, true},
                {1, {219, 400}, {246, 400}, {273, 400}, false},
                {2, {300, 331}, {300, 354}, {300, 377}, false},
                {3, {354, 400}, {327, 400}, {300, 400}, true}};
  const struct {
    const char* what;
    BYTE tiles[4];
    WORD count;
    BYTE concealed, fourthUp;
    BYTE shown[3], fourth;
  } looks[] = {{"chi given high first", {0x14, 0x12, 0x13}, 3, 0, 1, {0x12, 0x13, 0x14}, 0},
               {"concealed peng", {0x25, 0x25, 0x25}, 3, 1, 1, {0, 0, 0}, 0},
               {"exposed gang", {0x07, 0x07, 0x07, 0x07}, 4, 0, 0, {0x07, 0x07, 0x07}, 0x07},
               {"own concealed gang", {0x31, 0x31, 0x31, 0x31}, 4, 1, 1, {0, 0, 0}, 0x31},
               {"another's concealed gang", {0x31, 0x31, 0x31, 0x31}, 4, 1, 0, {0, 0, 0}, 0}};
  for (const auto& p : places) {
    for (const auto& l : looks) {
      SCOPED_TRACE(::testing::Message() << "direction " << p.direction << ", " << l.what);
      Clear();
      CMeldTiles meld(kNesbetTiles);
      meld.m_nDirection = p.direction;
      meld.m_nXPos = 300;
      meld.m_nYPos = 400;
      meld.m_cbConcealed = l.concealed;
      meld.m_cbFourthFaceUp = l.fourthUp;
      ASSERT_TRUE(meld.SetTiles(l.tiles, l.count));
      meld.Draw(&got.dc);
      const CPoint at[3] = {p.low, p.middle, p.high};
      for (int k = 0; k < 3; ++k) {
        const int i = p.highFirst ? 2 - k : k;
        Tile(p.direction, l.shown[i], at[i]);
      }
      if (l.count == 4) Tile(p.direction, l.fourth, CPoint(p.high.x, p.high.y - 10));
      EXPECT_EQ(got.Diff(want), 0);
    }
  }
}

}  // namespace
}  // namespace nesbet::test
