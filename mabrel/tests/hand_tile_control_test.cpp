/*
 * Checks the hand control's geometry in three ways: its fixed size, the pixels it draws and the
 * slot it reports for a point. The drawing tests paint the control on one canvas, paint the
 * expected tiles straight from the shared strip on a second, and require no differing pixel.
 * Points are given relative to the control's top left corner.
 */
#include "mahjong/controls/HandTileControl.h"

#include <gtest/gtest.h>

#include "mabrel/tests/Fixture.h"

namespace mabrel::test {
namespace {

class HandTileControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    hand.SetBenchmarkPos(400, 600, 1, 2);  // left 400 - 345, top 600 - 83
    // Thirteen different tiles, 0x01 to 0x09 and then 0x11 to 0x14, so a tile drawn or reported in
    // the wrong slot shows up.
    for (int i = 0; i < 13; ++i) thirteen[i] = static_cast<BYTE>(0x01 + i % 9 + (i / 9) * 0x10);
  }
  CPoint At(int dx, int dy) const { return CPoint(hand.m_nLeft + dx, hand.m_nTop + dy); }
  CHandTileControl hand{kMabrelTiles};
  BYTE thirteen[13];
  CTileStripImage& strip = g_TileResource.m_HandStrip;
};

TEST_F(HandTileControlTest, SizeAndPlaces) {
  EXPECT_EQ(hand.m_nWidth, 691);
  EXPECT_EQ(hand.m_nHeight, 83);
  EXPECT_EQ(hand.m_cbSelectable, 0);
  EXPECT_EQ(hand.m_cbFaces, 0);
  hand.m_cbFaces = 1;
  for (WORD n : {13, 10}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(hand.SetHandTiles(thirteen, n, 0x35));
    Canvas got(800, 700), want(800, 700);
    hand.Draw(&got.dc);
    // A shorter hand keeps its right edge: ten tiles start at 3 * 49 = 147. The hand ends at 13 *
    // 49 = 637 and the current tile stands 5 pixels further on, at 642.
    for (int k = 0; k < n; ++k) strip.DrawTile(&want.dc, thirteen[k], hand.m_nLeft + (13 - n + k) * 49, hand.m_nTop + 5);
    strip.DrawTile(&want.dc, 0x35, hand.m_nLeft + 642, hand.m_nTop + 5);
    EXPECT_EQ(got.Diff(want), 0);
  }
}

// Hits at the edges of the hand, the gap before the current tile and the
// control's borders, with and without a current tile.
TEST_F(HandTileControlTest, HitEdges) {
  ASSERT_TRUE(hand.SetHandTiles(thirteen, 10, 0x35));
  // Slots count from the first tile held, so x 300 is slot (300 - 147) / 49 = 3, and 13 is the
  // current tile. The control's right and bottom edges, 691 and 83, still hit.
  const struct {
    int dx, dy;
    WORD slot, slotWithoutCurrent;
  } cases[] = {
      {146, 40, 0xFFFF, 0xFFFF}, {147, 40, 0, 0},  {636, 40, 9, 9},           {637, 40, 0xFFFF, 0xFFFF},
      {641, 40, 0xFFFF, 0xFFFF}, {642, 40, 13, 0xFFFF}, {691, 40, 13, 0xFFFF}, {692, 40, 0xFFFF, 0xFFFF},
      {300, 4, 0xFFFF, 0xFFFF},  {300, 5, 3, 3},   {300, 83, 3, 3},           {300, 84, 0xFFFF, 0xFFFF},
      {-1, 40, 0xFFFF, 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(hand.HitTest(At(c.dx, c.dy)), c.slot) << c.dx << "," << c.dy;
  hand.SetCurrentTile(0);
  for (const auto& c : cases) EXPECT_EQ(hand.HitTest(At(c.dx, c.dy)), c.slotWithoutCurrent) << c.dx << "," << c.dy;
}

// A hovered tile of a selectable hand stands 5 pixels higher and the cursor
// becomes 148.
TEST_F(HandTileControlTest, HoverRaisesTheTileAndSetsTheCursor) {
  hand.m_cbFaces = 1;
  hand.m_cbSelectable = 1;
  ASSERT_TRUE(hand.SetHandTiles(thirteen, 13, 0x35));
  bool changed = false;
  // x 206 lies in slot 4, which spans 196 to 244.
  EXPECT_TRUE(hand.UpdateHover(At(49 * 4 + 10, 40).x, At(0, 40).y, changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(hand.GetHoverTile(), thirteen[4]);
  EXPECT_EQ(host->CursorShape(), 148u);
  Canvas got(800, 700), want(800, 700);
  hand.Draw(&got.dc);
  for (int k = 0; k < 13; ++k) strip.DrawTile(&want.dc, thirteen[k], hand.m_nLeft + k * 49, hand.m_nTop + (k == 4 ? 0 : 5));
  strip.DrawTile(&want.dc, 0x35, hand.m_nLeft + 642, hand.m_nTop + 5);
  EXPECT_EQ(got.Diff(want), 0);
}

}  // namespace
}  // namespace mabrel::test
