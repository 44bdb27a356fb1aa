#include "keswin/controls/TileImages.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

constexpr COLORREF kFelt = RGB(20, 90, 50);

class TileImagesTest : public ControlsTest {
 protected:
  CTileResource& res = g_TileResource;
  Canvas got{800, 700};
  Canvas want{800, 700};
  void Tile(CTileStripImage& strip, BYTE tile, int x, int y) { strip.DrawTile(&want.dc, tile, x, y); }
  void Back(CSkinImage& image, int x, int y) { image.AlphaDrawImage(&want.dc, x, y, kKeyColour); }
};

TEST_F(TileImagesTest, CellsOfTileBytes) {
  const struct {
    BYTE tile;
    int cell;
  } cases[] = {{0x00, 0},  {0x01, 1},  {0x09, 9},  {0x11, 10}, {0x19, 18}, {0x21, 19},
               {0x29, 27}, {0x31, 28}, {0x37, 34}, {0x38, -1}, {0x41, -1}, {0xFF, -1}};
  for (const auto& c : cases) EXPECT_EQ(CTileStripImage::CellIndex(c.tile), c.cell) << int(c.tile);
}

TEST_F(TileImagesTest, StripsHaveTheCellAndStepSizes) {
  const struct {
    CTileStripImage* strip;
    int cw, ch, sw, sh;
  } cases[] = {{&res.m_HandStrip, 49, 78, 48, 75}, {&res.m_OwnStrip, 29, 44, 30, 45},
               {&res.m_TopStrip, 29, 44, 30, 45},  {&res.m_LeftStrip, 37, 36, 38, 34},
               {&res.m_RightStrip, 37, 36, 38, 34}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.strip->m_nCellWidth, c.cw);
    EXPECT_EQ(c.strip->m_nCellHeight, c.ch);
    EXPECT_EQ(c.strip->m_nStepWidth, c.sw);
    EXPECT_EQ(c.strip->m_nStepHeight, c.sh);
  }
  const struct {
    CSkinImage* image;
    int w, h;
  } backs[] = {{&res.m_TopHandBack, 34, 48},   {&res.m_LeftHandBack, 21, 63}, {&res.m_RightHandBack, 21, 63},
               {&res.m_UprightSingle, 29, 44}, {&res.m_UprightStack, 29, 56}, {&res.m_LyingSingle, 37, 36},
               {&res.m_LyingStack, 37, 49}};
  for (const auto& b : backs) {
    EXPECT_EQ(b.image->GetWidth(), b.w);
    EXPECT_EQ(b.image->GetHeight(), b.h);
  }
  EXPECT_EQ(res.m_Info.GetWidth(), 198);
  EXPECT_EQ(res.m_Info.GetHeight(), 135);
}

// Every tile of every strip has a picture of its own, and the magenta key never
// reaches the table.
TEST_F(TileImagesTest, EveryTileIsDrawnDistinctlyWithoutTheKeyColour) {
  for (CTileStripImage* strip : {&res.m_HandStrip, &res.m_OwnStrip, &res.m_TopStrip, &res.m_LeftStrip, &res.m_RightStrip}) {
    std::set<std::vector<std::uint32_t>> seen;
    for (int colour = 0; colour < 4; ++colour) {
      for (int value = colour == 3 ? 0 : 1; value <= (colour == 3 ? 7 : 9); ++value) {
        // Honour "value 0" stands for tile 0, the back.
        const BYTE tile = colour == 3 && value == 0 ? 0 : static_cast<BYTE>(colour << 4 | value);
        auto c = TileAlone(*strip, tile, kFelt);
        for (int y = 0; y < c->surface.height; ++y)
          for (int x = 0; x < c->surface.width; ++x) ASSERT_NE(c->Pixel(x, y), RGB(255, 0, 255));
        EXPECT_TRUE(seen.insert(c->surface.pixels).second) << "tile " << int(tile);
      }
    }
    // Byte 0x38 draws nothing.
    EXPECT_EQ(TileAlone(*strip, 0x38, kFelt)->Diff(Canvas(strip->m_nCellWidth, strip->m_nCellHeight, kFelt)), 0);
  }
}

TEST_F(TileImagesTest, WallSideShowsSinglesAtHalfTakenEnds) {
  CWallTiles wall;
  wall.m_nXPos = 100;
  wall.m_nYPos = 50;
  wall.m_nDirection = 3;
  // F = 1: a single back at index 0, 11 pixels lower, then full stacks 1 to 16.
  wall.SetTakenCounts(1, 0, 34);
  wall.Draw(&got.dc);
  Back(res.m_UprightSingle, 100, 61);
  for (int s = 1; s <= 16; ++s) Back(res.m_UprightStack, 100 + 29 * s, 50);
  EXPECT_EQ(got.Diff(want), 0);

  // F = 2 and B = 3 in direction 0: stacks 1 to 14 downward, a single at 15;
  // the face-up tile at position 3 lies on stack (34 - 3) / 2 - 3 = 12.
  Canvas got2(800, 700), want2(800, 700);
  wall.m_nDirection = 0;
  wall.m_wFaceUpTile = 0x25;
  wall.m_wFaceUpPos = 3;
  wall.SetTakenCounts(2, 3, 34);
  wall.Draw(&got2.dc);
  for (int s = 1; s <= 14; ++s) {
    res.m_LyingStack.AlphaDrawImage(&want2.dc, 100, 50 + 26 * s, kKeyColour);
    if (s == 12) res.m_RightStrip.DrawTile(&want2.dc, 0x25, 100, 50 + 26 * s);
  }
  res.m_LyingSingle.AlphaDrawImage(&want2.dc, 100, 50 + 26 * 15 + 9, kKeyColour);
  EXPECT_EQ(got2.Diff(want2), 0);
}

TEST_F(TileImagesTest, EmptyWallSideDrawsNothingEvenWithAFaceUpTile) {
  CWallTiles wall;
  wall.m_nDirection = 1;
  wall.m_wFaceUpTile = 0x11;
  wall.m_wFaceUpPos = 1;
  for (WORD taken : {34, 40}) {
    wall.SetTakenCounts(taken, 0, 34);
    wall.Draw(&got.dc);
    wall.SetTakenCounts(20, 14, 34);
    wall.Draw(&got.dc);
  }
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_F(TileImagesTest, DiscardsDropTheOldestAndRefuseTooMany) {
  CDiscardTiles d;
  for (int i = 1; i <= 23; ++i) EXPECT_TRUE(d.AddTile(static_cast<BYTE>(i)));
  ASSERT_EQ(d.m_wTileCount, 22);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(d.m_cbTiles[i], i + 2);
  BYTE many[23] = {};
  EXPECT_FALSE(d.SetTiles(many, 23));
  EXPECT_EQ(d.m_wTileCount, 22);
  EXPECT_EQ(d.m_cbTiles[0], 2);
  EXPECT_TRUE(d.SetTiles(many, 0));
  EXPECT_EQ(d.m_wTileCount, 0);
  d.m_nDirection = 1;
  d.Draw(&got.dc);
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_F(TileImagesTest, DiscardRowsAndArrowPoints) {
  CDiscardTiles d;
  d.m_nXPos = 400;
  d.m_nYPos = 300;
  BYTE tiles[14];
  for (int i = 0; i < 14; ++i) tiles[i] = static_cast<BYTE>(0x01 + i % 9);
  d.SetTiles(tiles, 14);
  const struct {
    int direction;
    CPoint arrow;
  } cases[] = {{0, {400 + 48 + 5, 300 + 100 - 15}},
               {1, {400 - 30, 300 + 35 - 8}},
               {2, {400 - 38, 300 - 100 - 18}},
               {3, {400 + 30, 300 - 35 - 21}},
               {7, {0, 0}}};
  for (const auto& c : cases) {
    d.m_nDirection = c.direction;
    CPoint p;
    d.GetLastTilePos(p);
    EXPECT_EQ(p, c.arrow) << c.direction;
  }
  // Direction 3 draws the newest first, in rows of 12 to the right, new rows upward.
  d.m_nDirection = 3;
  d.Draw(&got.dc);
  for (int j = 13; j >= 0; --j) Tile(res.m_TopStrip, tiles[j], 400 + 30 * (j % 12), 300 - 11 - 35 * (j / 12));
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_F(TileImagesTest, MeldColumnOfTheLeftSeat) {
  CMeldTiles meld;
  meld.m_nDirection = 2;
  meld.m_nXPos = 300;
  meld.m_nYPos = 400;
  meld.m_cbFaces = 1;
  const BYTE tiles[3] = {0x12, 0x13, 0x14};
  ASSERT_TRUE(meld.SetTiles(tiles, 3));
  // The owner's own meld (M = 3) takes the M = 2 places, all lying.
  meld.m_cbProvider = 3;
  meld.Draw(&got.dc);
  Tile(res.m_LeftStrip, 0x12, 240, 317);
  Tile(res.m_LeftStrip, 0x13, 240, 341);
  Tile(res.m_LeftStrip, 0x14, 240, 365);
  EXPECT_EQ(got.Diff(want), 0);

  Canvas got1(800, 700), want1(800, 700);
  meld.m_cbProvider = 1;
  meld.Draw(&got1.dc);
  res.m_LeftStrip.DrawTile(&want1.dc, 0x12, 240, 328);
  res.m_LeftStrip.DrawTile(&want1.dc, 0x13, 240, 352);
  res.m_LeftStrip.DrawTile(&want1.dc, 0x14, 240, 376);
  EXPECT_EQ(got1.Diff(want1), 0);

  BYTE five[5] = {};
  EXPECT_FALSE(meld.SetTiles(five, 5));
  EXPECT_EQ(meld.m_wTileCount, 3);
  EXPECT_EQ(meld.m_cbTiles[0], 0x12);
}

// A concealed gang (faces 0): back, T1's face, back, and on top what the build,
// direction and flags give.
TEST_F(TileImagesTest, FourthTileOfAConcealedGang) {
  const struct {
    ClientBuild build;
    int direction;
    BYTE gangDisplay, watching;
    BYTE top;  // 0 = a back, else T1's face
  } cases[] = {
      {ClientBuild::Keswin, 3, 1, 0, 0},    {ClientBuild::Keswin, 3, 0, 0, 0x27}, {ClientBuild::Keswin, 1, 1, 0, 0x27},
      {ClientBuild::Keswin, 1, 1, 1, 0},    {ClientBuild::Lorrum, 3, 0, 0, 0},    {ClientBuild::Lorrum, 1, 1, 1, 0x27},
  };
  for (const auto& c : cases) {
    CMeldTiles meld(c.build);
    meld.m_nDirection = c.direction;
    meld.m_nXPos = 300;
    meld.m_nYPos = 300;
    meld.m_cbFaces = 0;
    meld.m_cbGangDisplay = c.gangDisplay;
    meld.m_cbWatching = c.watching;
    const BYTE tiles[4] = {0x27, 0x27, 0x27, 0x27};
    meld.SetTiles(tiles, 4);
    Canvas g(800, 700), w(800, 700);
    meld.Draw(&g.dc);
    CTileStripImage& strip = c.direction == 1 ? res.m_OwnStrip : res.m_TopStrip;
    if (c.direction == 1) {
      strip.DrawTile(&w.dc, 0, 210, 323);
      strip.DrawTile(&w.dc, 0x27, 240, 323);
      strip.DrawTile(&w.dc, 0, 270, 323);
      strip.DrawTile(&w.dc, c.top, 240, 311);
    } else {
      strip.DrawTile(&w.dc, 0, 300, 255);
      strip.DrawTile(&w.dc, 0x27, 330, 255);
      strip.DrawTile(&w.dc, 0, 360, 255);
      strip.DrawTile(&w.dc, c.top, 330, 243);
    }
    EXPECT_EQ(g.Diff(w), 0) << int(c.build) << " dir " << c.direction;
  }
}

TEST_F(TileImagesTest, ProviderTurnsAnEndTile) {
  CMeldTiles meld;
  meld.m_nDirection = 1;
  meld.m_nXPos = 400;
  meld.m_nYPos = 300;
  meld.m_cbFaces = 1;
  meld.m_cbProvider = 0;
  const BYTE tiles[3] = {0x05, 0x05, 0x05};
  meld.SetTiles(tiles, 3);
  meld.Draw(&got.dc);
  Tile(res.m_RightStrip, 0x05, 400 - 30 - 30 - 38, 331);
  Tile(res.m_OwnStrip, 0x05, 370 - 30, 323);
  Tile(res.m_OwnStrip, 0x05, 370, 323);
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_F(TileImagesTest, OpponentHandsAndLaidOpenHands) {
  COpponentHand hand;
  hand.m_nXPos = 600;
  hand.m_nYPos = 100;
  hand.SetTileCount(13, 1);
  hand.m_nDirection = 1;
  hand.Draw(&got.dc);
  EXPECT_EQ(got.Diff(want), 0);  // the own seat is the hand control's

  hand.m_nDirection = 0;
  hand.Draw(&got.dc);
  Back(res.m_RightHandBack, 600, 100);
  for (int i = 0; i < 13; ++i) Back(res.m_RightHandBack, 600, 140 + 29 * i);
  EXPECT_EQ(got.Diff(want), 0);

  Canvas got2(800, 700), want2(800, 700);
  CTableTiles table;
  table.m_nDirection = 1;
  table.m_nXPos = 500;
  table.m_nYPos = 600;
  const BYTE tiles[3] = {0x31, 0x32, 0x33};
  EXPECT_TRUE(table.SetTiles(tiles, 3));
  BYTE many[15] = {};
  EXPECT_FALSE(table.SetTiles(many, 15));
  table.Draw(&got2.dc);
  for (int k = 0; k < 3; ++k) res.m_OwnStrip.DrawTile(&want2.dc, tiles[k], 500 + 26 * (k - 3), 564);
  EXPECT_EQ(got2.Diff(want2), 0);
}

}  // namespace
}  // namespace keswin::test
