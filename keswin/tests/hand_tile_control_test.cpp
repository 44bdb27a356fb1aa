#include "mahjong/controls/HandTileControl.h"

#include <gtest/gtest.h>

#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

// Every case runs for Keswin's and Lorrum's table.
class HandTileControlTest : public ControlsTest, public ::testing::WithParamInterface<const TileTable*> {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    hand.SetBenchmarkPos(400, 600, 1, 1);  // left 60, top 560
    for (int i = 0; i < 13; ++i) thirteen[i] = static_cast<BYTE>(0x01 + i % 9);
  }
  // Moves to (dx, dy) from the control's corner; returns the changed flag.
  bool Move(int dx, int dy) {
    bool changed = false;
    hand.UpdateHover(hand.m_nLeft + dx, hand.m_nTop + dy, changed);
    return changed;
  }
  CHandTileControl hand{*GetParam()};
  BYTE thirteen[13];
  CTileStripImage& strip = g_TileResource.m_HandStrip;
};

INSTANTIATE_TEST_SUITE_P(Builds, HandTileControlTest, ::testing::Values(&kKeswinTiles, &kLorrumTiles),
                         [](const auto& info) { return info.param == &kKeswinTiles ? "Keswin" : "Lorrum"; });

TEST_P(HandTileControlTest, AnchorAndAlignments) {
  const struct {
    int xa, ya, left, top;
  } cases[] = {{0, 0, 400, 600}, {1, 1, 60, 560}, {2, 2, -280, 520}};
  for (const auto& c : cases) {
    hand.SetBenchmarkPos(400, 600, c.xa, c.ya);
    EXPECT_EQ(hand.m_nLeft, c.left);
    EXPECT_EQ(hand.m_nTop, c.top);
  }
  hand.SetBenchmarkPos(10, 10, 5, -1);  // another alignment leaves the corner alone
  EXPECT_EQ(hand.m_nLeft, -280);
  EXPECT_EQ(hand.m_nTop, 520);
}

TEST_P(HandTileControlTest, HitsOfAShortHandAndTheCurrentTile) {
  ASSERT_TRUE(hand.SetHandTiles(thirteen, 10, 0));
  const struct {
    int dx, dy;
    WORD slot;
  } noCurrent[] = {{100, 40, 0xFFFF}, {144, 40, 0}, {623, 40, 9}, {624, 40, 0xFFFF}, {650, 40, 0xFFFF},
                   {200, 4, 0xFFFF},  {200, 5, 1},  {200, 80, 1}, {200, 81, 0xFFFF}, {-1, 40, 0xFFFF}};
  for (const auto& c : noCurrent) EXPECT_EQ(hand.HitTest(CPoint(60 + c.dx, 560 + c.dy)), c.slot) << c.dx << "," << c.dy;
  hand.SetCurrentTile(0x31);
  const struct {
    int dx;
    WORD slot;
  } withCurrent[] = {{631, 0xFFFF}, {632, 13}, {680, 13}, {681, 0xFFFF}};
  for (const auto& c : withCurrent) EXPECT_EQ(hand.HitTest(CPoint(60 + c.dx, 600)), c.slot) << c.dx;
}

// A short hand keeps its right end: 10 tiles fill slots 3 to 12.
TEST_P(HandTileControlTest, ShortHandFillsTheRightSlots) {
  hand.m_cbFaces = 1;
  ASSERT_TRUE(hand.SetHandTiles(thirteen, 10, 0));
  EXPECT_EQ(hand.m_nWidth, 680);
  EXPECT_EQ(hand.m_nHeight, 80);
  Canvas got(800, 700), want(800, 700);
  hand.Draw(&got.dc);
  for (int i = 0; i < 10; ++i) strip.DrawTile(&want.dc, thirteen[i], 60 + 48 * (3 + i), 565);
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_P(HandTileControlTest, RefusesMoreThanThirteen) {
  ASSERT_TRUE(hand.SetHandTiles(thirteen, 13, 0x21));
  BYTE many[14] = {};
  EXPECT_FALSE(hand.SetHandTiles(many, 14, 0));
  EXPECT_EQ(hand.m_wHandCount, 13);
  EXPECT_EQ(hand.m_cbCurrentTile, 0x21);
}

TEST_P(HandTileControlTest, HoverRaisesOnlyASelectableHand) {
  hand.m_cbFaces = 1;
  hand.SetHandTiles(thirteen, 13, 0x31);
  // Not selectable: nothing hovers, the cursor stays.
  EXPECT_FALSE(Move(10, 40));
  EXPECT_EQ(hand.GetHoverTile(), 0);
  EXPECT_NE(host->CursorShape(), GetParam()->hand.cursor);

  hand.m_cbSelectable = 1;
  EXPECT_TRUE(Move(10, 40));
  EXPECT_EQ(hand.GetHoverTile(), thirteen[0]);
  EXPECT_EQ(host->CursorShape(), GetParam()->hand.cursor);
  EXPECT_FALSE(Move(20, 40));  // same slot
  EXPECT_TRUE(Move(640, 40));
  EXPECT_EQ(hand.GetHoverTile(), 0x31);

  // The hovered current tile stands 5 pixels higher than the hand.
  Canvas got(800, 700), want(800, 700);
  hand.Draw(&got.dc);
  for (int i = 0; i < 13; ++i) strip.DrawTile(&want.dc, thirteen[i], 60 + 48 * i, 565);
  strip.DrawTile(&want.dc, 0x31, 60 + 632, 560);
  EXPECT_EQ(got.Diff(want), 0);

  // Clearing the flag lowers the tile on the next move.
  hand.m_cbSelectable = 0;
  EXPECT_TRUE(Move(640, 40));
  EXPECT_EQ(hand.GetHoverTile(), 0);
  EXPECT_FALSE(Move(10, 40));
}

TEST_P(HandTileControlTest, LaiziMarkOnHandAndCurrentTile) {
  const BYTE tiles[2] = {0x05, 0x07};
  hand.SetHandTiles(tiles, 2, 0x07);
  hand.m_cbLaiziTile = 0x07;
  hand.m_cbFaces = 1;
  Canvas got(800, 700), marked(800, 700);
  hand.Draw(&got.dc);
  const int slot0 = 60 + 48 * 11, slot1 = 60 + 48 * 12, cur = 60 + 632, y = 565;
  strip.DrawTile(&marked.dc, 0x05, slot0, y);
  for (int x : {slot1, cur}) {
    strip.DrawTile(&marked.dc, 0x07, x, y);
    g_TileResource.m_Info.DrawImage(&marked.dc, x + 31, y + 60, 18, 18, 40, 64);
  }
  EXPECT_EQ(got.Diff(marked), 0);
  Canvas plain(800, 700);
  for (int x : {slot0, slot1, cur}) strip.DrawTile(&plain.dc, x == slot0 ? 0x05 : 0x07, x, y);
  EXPECT_GT(got.Diff(plain), 100) << "the marks show over the faces";

}

// Faces off: 13 backs and a back for the current tile, and no mark, whatever
// the laizi value (0 is Lorrum's "none", 0xFF Keswin's, 0x07 a tile held).
TEST_P(HandTileControlTest, BacksCarryNoLaiziMark) {
  hand.SetHandTiles(thirteen, 13, 0x07);
  hand.m_cbFaces = 0;
  Canvas want(800, 700);
  for (int i = 0; i < 13; ++i) strip.DrawTile(&want.dc, 0, 60 + 48 * i, 565);
  strip.DrawTile(&want.dc, 0, 60 + 632, 565);
  for (BYTE laizi : {0xFF, 0x00, 0x07}) {
    hand.m_cbLaiziTile = laizi;
    Canvas backs(800, 700);
    hand.Draw(&backs.dc);
    EXPECT_EQ(backs.Diff(want), 0) << int(laizi);
  }
  // With faces shown, a laizi value of 0 marks nothing either.
  hand.m_cbFaces = 1;
  hand.m_cbLaiziTile = 0;
  Canvas faces(800, 700), plain(800, 700);
  hand.Draw(&faces.dc);
  for (int i = 0; i < 13; ++i) strip.DrawTile(&plain.dc, thirteen[i], 60 + 48 * i, 565);
  strip.DrawTile(&plain.dc, 0x07, 60 + 632, 565);
  EXPECT_EQ(faces.Diff(plain), 0);
}

}  // namespace
}  // namespace keswin::test
