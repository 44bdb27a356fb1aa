#include "mahjong/controls/TileImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Opponent hands as backs: the right seat's drawn tile above its column,
// the left seat's column ending at its anchor with the drawn tile below it,
// the top seat's row with the drawn tile to its left.
TEST_F(TileImagesTest, OpponentHandsWithTheirDrawnTile) {
  const struct {
    int direction;
    CSkinImage* back;
    CPoint drawn;
    std::vector<CPoint> tiles;
    bool drawnLast;
  } cases[] = {
      {0, &res.m_RightHandBack, {300, 100}, {{300, 140}, {300, 165}, {300, 190}}, false},
      {2, &res.m_LeftHandBack, {300, 251}, {{300, 158}, {300, 183}, {300, 208}}, true},
      {3, &res.m_TopHandBack, {100, 300}, {{140, 300}, {174, 300}, {208, 300}}, false},
  };
  const CPoint anchors[4] = {{300, 100}, {}, {300, 300}, {100, 100}};
  for (const auto& c : cases) {
    Clear();
    COpponentHand hand(kMorvaneTiles);
    hand.SetTileCount(3, 1);
    hand.m_nXPos = anchors[c.direction].x;
    hand.m_nYPos = anchors[c.direction].y;
    hand.m_nDirection = c.direction;
    hand.Draw(&got.dc);
    const CImageHandle image(c.back);
    if (!c.drawnLast) Back(*c.back, c.drawn.x, c.drawn.y);
    for (const CPoint& p : c.tiles) Back(*c.back, p.x, p.y);
    if (c.drawnLast) Back(*c.back, c.drawn.x, c.drawn.y);
    EXPECT_EQ(got.Diff(want), 0) << c.direction;
    EXPECT_GT(got.Diff(Canvas(700, 500, kFelt)), 100) << c.direction;
  }
}

// Laid-open hands of the own seat (direction 1) and the seat opposite
// (direction 3) step 29 pixels along the row, ending at their anchor.
TEST_F(TileImagesTest, LaidOpenHandsStep29) {
  const BYTE tiles[3] = {0x01, 0x12, 0x23};
  const struct {
    int direction;
    CPoint first;  // tile 0; the next ones follow 29 to the right or left
    int step;
  } cases[] = {{1, {400 - 87, 300 - 36}, 29}, {3, {400 + 58, 300}, -29}};
  for (const auto& c : cases) {
    Clear();
    CTableTiles open(kMorvaneTiles);
    open.SetTiles(tiles, 3);
    open.m_nXPos = 400;
    open.m_nYPos = 300;
    open.m_nDirection = c.direction;
    open.Draw(&got.dc);
    CTileStripImage& strip = res.StripOfDirection(c.direction);
    for (int k = 0; k < 3; ++k) strip.DrawTile(&want.dc, tiles[k], c.first.x + c.step * k, c.first.y);
    EXPECT_EQ(got.Diff(want), 0) << c.direction;
  }
}

// A concealed gang of another seat: backs but for T1, whose face shows on
// its own place and again raised (or on the fourth tile's place).
TEST_F(TileImagesTest, ConcealedGangOfAnotherSeatShowsT1Twice) {
  const BYTE gang[4] = {0x15, 0x15, 0x15, 0x15};
  const struct {
    int direction;
    CPoint t2, t1, t0, fourth, raised;
  } cases[] = {{0, {21, 36}, {21, 61}, {21, 86}, {21, 56}, {21, 56}},
               {3, {8, -50}, {37, -50}, {66, -50}, {37, -50}, {37, -61}},
               {2, {-58, -36}, {-58, -61}, {-58, -86}, {-58, -71}, {-58, -71}}};
  for (const auto& c : cases) {
    Clear();
    CMeldTiles meld(kMorvaneTiles);
    meld.SetTiles(gang, 4);
    meld.m_cbBacks = 1;
    meld.m_cbFaces = 0;
    meld.m_nXPos = 300;
    meld.m_nYPos = 250;
    meld.m_nDirection = c.direction;
    meld.Draw(&got.dc);
    CTileStripImage& strip = res.StripOfDirection(c.direction);
    const CPoint at(300, 250);
    auto draw = [&](CPoint p, BYTE t) { strip.DrawTile(&want.dc, t, at.x + p.x, at.y + p.y); };
    if (c.direction == 2) {
      draw(c.t0, 0), draw(c.t1, 0x15), draw(c.t2, 0);
    } else {
      draw(c.t2, 0), draw(c.t1, 0x15), draw(c.t0, 0);
    }
    draw(c.fourth, 0), draw(c.raised, 0x15);
    EXPECT_EQ(got.Diff(want), 0) << c.direction;
  }
}

class DiscardTest : public TileImagesTest {
 protected:
  CDiscardTiles Pile(int direction, int count) {
    CDiscardTiles pile(kMorvaneTiles);
    pile.m_nXPos = 300;
    pile.m_nYPos = 250;
    pile.m_nDirection = direction;
    for (int i = 0; i < count; ++i) pile.AddTile(static_cast<BYTE>(0x01 + i % 9));
    return pile;
  }
};

// Rows of nine: tiles 0-8 at slots 0-8, tiles 9-15 at slots 1-7, then rows
// of nine from slot 2.
TEST_F(DiscardTest, RowsAndSlots) {
  const struct {
    int direction, j;
    CPoint at;  // from the anchor
  } cases[] = {
      {0, 0, {0, 0}},      {0, 8, {0, 200}},    {0, 9, {-36, 25}},    {0, 15, {-36, 175}},
      {0, 16, {-72, 50}},  {0, 23, {-72, 0}},   {0, 24, {-72, 25}},   {0, 25, {-108, 50}},
      {1, 0, {-28, 0}},    {1, 9, {-56, -34}},  {1, 16, {-84, -68}},  {2, 0, {36, -25}},
      {2, 15, {72, -200}}, {3, 0, {0, 34}},     {3, 9, {28, 68}},     {3, 24, {280, 102}},
  };
  for (const auto& c : cases) {
    const CPoint p = kMorvaneTiles.discardLines[c.direction].At(CPoint(300, 250), c.j);
    EXPECT_EQ(p, CPoint(300, 250) + c.at) << c.direction << " tile " << c.j;
  }
}

TEST_F(DiscardTest, NewestDiscardPoints) {
  const struct {
    int direction, n;
    CPoint at;
  } cases[] = {
      {0, 1, {4, -19}},   {0, 10, {-32, 6}},   {0, 17, {-68, 31 + 25 * 0}}, {0, 18, {-68, 31 + 25 * 1}},
      {1, 1, {-30, -20}}, {1, 10, {-58, -53}}, {1, 17, {-86, -86}},         {2, 1, {42, -44}},
      {2, 10, {78, -69}}, {2, 17, {114, -94}}, {3, 1, {0, 17}},             {3, 10, {28, 50}},
      {3, 17, {56 + 0, 83}}, {3, 16, {28 + 28 * 6, 50}},
  };
  for (const auto& c : cases) {
    CPoint p;
    Pile(c.direction, c.n).GetLastTilePos(p);
    EXPECT_EQ(p, CPoint(300, 250) + c.at) << c.direction << " n " << c.n;
  }
  CPoint none(1, 1);
  Pile(7, 3).GetLastTilePos(none);
  EXPECT_EQ(none, CPoint(0, 0));
}

TEST_F(DiscardTest, FullPileAndWinningTiles) {
  CDiscardTiles pile = Pile(1, 50);
  EXPECT_FALSE(pile.SetTiles(pile.m_cbTiles, 51));
  pile.AddTile(0x29);  // the 51st drops the oldest
  EXPECT_EQ(pile.m_wTileCount, 50);
  EXPECT_EQ(pile.m_cbTiles[0], 0x02);
  EXPECT_EQ(pile.m_cbTiles[49], 0x29);
  // A winning tile goes in front and is drawn from the marked strip; on the
  // full pile the oldest plain discard makes room.
  Clear();
  CDiscardTiles small = Pile(1, 3);
  small.InsertHuTile(0x27, 0);
  EXPECT_EQ(small.m_wTileCount, 3);
  small.InsertHuTile(0x27, 1);
  small.MarkHuTile();
  ASSERT_EQ(small.m_wTileCount, 4);
  EXPECT_EQ(small.m_cbTiles[0], 0x27);
  EXPECT_EQ(small.m_cbTiles[1], 0x01);
  small.Draw(&got.dc);
  const CPoint first = kMorvaneTiles.discardLines[1].At(CPoint(300, 250), 0);
  EXPECT_EQ(got.DiffAt(first.x, first.y, *TileAlone(res.m_MarkedStrips[1], 0x27, kFelt)), 0);
  const CPoint second = kMorvaneTiles.discardLines[1].At(CPoint(300, 250), 1);
  EXPECT_GT(got.DiffAt(second.x, second.y, *TileAlone(res.m_MarkedStrips[1], 0x01, kFelt)), 100);
  // Reset empties the pile and its marks, keeping its place.
  small.Reset();
  EXPECT_EQ(small.m_wTileCount, 0);
  EXPECT_EQ(small.m_cbHuCount, 0);
  EXPECT_EQ(small.m_cbMarks[0], 0);
  EXPECT_EQ(small.m_cbTiles[0], 0);
  EXPECT_EQ(CPoint(small.m_nXPos, small.m_nYPos), CPoint(300, 250));
  EXPECT_EQ(small.m_nDirection, 1);
}

// However many wins a full pile takes, it stays at 50 tiles and 48 marks,
// the winning tiles in front and the plain discards after them, oldest gone.
TEST_F(DiscardTest, WinsOnAFullPileStayInside) {
  CDiscardTiles pile = Pile(0, 50);
  for (int k = 0; k < 60; ++k) {
    pile.InsertHuTile(0x21, 1);
    pile.MarkHuTile();
    ASSERT_LE(pile.m_wTileCount, 50);
    ASSERT_LE(pile.m_cbHuCount, 48);
  }
  EXPECT_EQ(pile.m_wTileCount, 50);
  EXPECT_EQ(pile.m_cbHuCount, 48);
  for (int j = 0; j < 48; ++j) EXPECT_EQ(pile.m_cbTiles[j], 0x21) << j;
  CDiscardTiles two = Pile(0, 50);
  two.InsertHuTile(0x21, 1);
  two.MarkHuTile();
  EXPECT_EQ(two.m_cbTiles[0], 0x21);
  EXPECT_EQ(two.m_cbTiles[1], 0x02);  // the oldest plain discard (0x01) made room
  EXPECT_EQ(two.m_cbTiles[49], 0x05);
}

}  // namespace
}  // namespace morvane::test
