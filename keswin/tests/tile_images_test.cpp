/*
 * Checks the tile strips and the controls that draw walls, discards, melds and hands, for both
 * tile tables. Most tests let a control draw on the canvas got, build the expected picture on want
 * from single tiles and backs at places written out in the test, and demand that no pixel differs.
 * Neighbouring pictures often overlap, so the order of drawing is checked along with the places.
 * Clear resets both canvases between cases. All drawing reads the shared g_TileResource, and the
 * last test loads other step sizes into it.
 */
#include "mahjong/controls/TileImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

constexpr COLORREF kFelt = RGB(20, 90, 50);
// These are direction numbers as well as strip numbers: several tests pass a direction straight to
// Tile, so the values must match what StripOfDirection expects.
constexpr int kRight = 0, kOwn = 1, kLeft = 2, kTop = 3;

// Every display test runs for Keswin's and Lorrum's table.
class TileImagesTest : public ControlsTest, public ::testing::WithParamInterface<const TileTable*> {
 protected:
  const TileTable& table = *GetParam();
  CTileResource& res = g_TileResource;
  Canvas got{800, 700};
  Canvas want{800, 700};
  void Tile(int strip, BYTE tile, int x, int y) { res.StripOfDirection(strip).DrawTile(&want.dc, tile, x, y); }
  // Pixels in the key colour are left out, so the felt shows through around the back.
  void Back(CSkinImage& image, int x, int y) { image.AlphaDrawImage(&want.dc, x, y, kKeyColour); }
  // Starts a new pair of canvases.
  void Clear() {
    // The surface holds converted pixels, so the colour is translated before it is written to them
    // directly.
    for (Canvas* c : {&got, &want}) std::fill(c->surface.pixels.begin(), c->surface.pixels.end(), gdi::PixelFromColorref(kFelt));
  }
};

INSTANTIATE_TEST_SUITE_P(Builds, TileImagesTest, ::testing::Values(&kKeswinTiles, &kLorrumTiles),
                         [](const auto& info) { return info.param == &kKeswinTiles ? "Keswin" : "Lorrum"; });

// The cell is 9 times the high nibble plus the low one: 0x19 gives 9 + 9 = 18 and 0x37 gives 27 +
// 7 = 34. The high nibble 3 has only seven values, so 0x38 and everything tested above it give -1.
TEST(TileStrip, CellsOfTileBytes) {
  const struct {
    BYTE tile;
    int cell;
  } cases[] = {{0x00, 0},  {0x01, 1},  {0x09, 9},  {0x11, 10}, {0x19, 18}, {0x21, 19},
               {0x29, 27}, {0x31, 28}, {0x37, 34}, {0x38, -1}, {0x41, -1}, {0xFF, -1}};
  for (const auto& c : cases) EXPECT_EQ(CTileStripImage::CellIndex(c.tile), c.cell) << int(c.tile);
}

TEST_P(TileImagesTest, StripsHaveTheCellAndStepSizes) {
  // Cell size is what gets cut from the strip, step size is the distance between neighbours on the
  // table. They differ both ways: hand tiles of 49 pixels step by 48 and overlap by one, own tiles
  // of 29 step by 30 and leave a gap of one.
  const struct {
    CTileStripImage* strip;
    int cw, ch, sw, sh;
  } cases[] = {{&res.m_HandStrip, 49, 78, 48, 75}, {&res.m_OwnStrip, 29, 44, 30, 45},
               {&res.m_TopStrip, 29, 44, 30, 45},  {&res.m_LeftStrip, 37, 36, 38, 34},
               {&res.m_RightStrip, 37, 36, 38, 34}};
  for (const auto& c : cases) {
    // Each strip is 43 cells wide, more than the 35 that tile bytes can reach.
    EXPECT_EQ(c.strip->m_Image.GetWidth(), 43 * c.cw);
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

// A byte draws exactly its cell of the strip: the back for 0, its own face
// for a tile, nothing above 0x37; the magenta key never reaches the table.
TEST_P(TileImagesTest, TileBytesDrawTheirOwnCells) {
  const struct {
    BYTE tile;
    int cell;
  } cases[] = {{0x00, 0}, {0x01, 1}, {0x19, 18}, {0x21, 19}, {0x37, 34}};
  for (CTileStripImage* strip : {&res.m_HandStrip, &res.m_OwnStrip, &res.m_TopStrip, &res.m_LeftStrip, &res.m_RightStrip}) {
    const int w = strip->m_nCellWidth, h = strip->m_nCellHeight;
    // Cuts the cell out by its offset, w * cell, without going through DrawTile, so the expected
    // picture doesn't depend on the mapping from byte to cell.
    auto cellAlone = [&](int cell) {
      auto c = std::make_unique<Canvas>(w, h, kFelt);
      strip->m_Image.AlphaDrawImage(&c->dc, 0, 0, w, h, w * cell, 0, kKeyColour);
      return c;
    };
    for (const auto& c : cases) {
      auto drawn = TileAlone(*strip, c.tile, kFelt);
      EXPECT_EQ(drawn->Diff(*cellAlone(c.cell)), 0) << int(c.tile);
      // The next cell must look clearly different; otherwise an index that is off by one could
      // pass the comparison above.
      EXPECT_GT(drawn->Diff(*cellAlone(c.cell + 1)), 20) << int(c.tile);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_NE(drawn->Pixel(x, y), RGB(255, 0, 255));
    }
    // A byte without a cell has to leave the bare felt.
    EXPECT_EQ(TileAlone(*strip, 0x38, kFelt)->Diff(Canvas(w, h, kFelt)), 0);
  }
}

// Every tile of every strip has a picture of its own.
TEST_P(TileImagesTest, EveryTileIsDrawnDistinctly) {
  for (CTileStripImage* strip : {&res.m_HandStrip, &res.m_OwnStrip, &res.m_TopStrip, &res.m_LeftStrip, &res.m_RightStrip}) {
    std::set<gdi::PixelVector> seen;
    std::vector<BYTE> tiles = {0};
    // Three groups of nine, one of seven and the back make 35 pictures. The set refuses a picture
    // it already holds, so insert returns false for a duplicate.
    for (int colour = 0; colour < 4; ++colour)
      for (int value = 1; value <= (colour == 3 ? 7 : 9); ++value) tiles.push_back(static_cast<BYTE>(colour << 4 | value));
    for (BYTE tile : tiles) EXPECT_TRUE(seen.insert(TileAlone(*strip, tile, kFelt)->surface.pixels).second) << int(tile);
  }
}

// A wall side, per direction: the front end where its formula puts it, a
// half-taken stack as a single back, and the face-up tile on its stack.
TEST_P(TileImagesTest, WallSides) {
  const struct {
    int direction;
    bool lying;
    bool frontAtLow;     // the front-taken count starts at stack 0
    // Positions count from the end opposite the front. With the front at stack 0, position 3 is
    // the third from stack 16, which is 17 - 3 = 14; with the front at stack 16 it is 3 - 1 = 2.
    int faceUpStack;     // of position 3 with nothing taken from the back
    // Direction 3 shows its upright face from the own strip, not from the top strip.
    int faceUpStrip;
  } cases[] = {{0, true, true, 17 - 3, kRight}, {1, false, false, 3 - 1, kOwn},
               {2, true, false, 3 - 1, kLeft},  {3, false, true, 17 - 3, kOwn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    CWallTiles wall(table);
    wall.m_nXPos = 100;
    wall.m_nYPos = 50;
    wall.m_nDirection = c.direction;
    CSkinImage& single = c.lying ? res.m_LyingSingle : res.m_UprightSingle;
    CSkinImage& stack = c.lying ? res.m_LyingStack : res.m_UprightStack;
    // Lying stacks run down the screen 26 pixels apart but are 49 high, so each covers part of the
    // one before. Upright stacks are 29 wide and 29 apart, so they only touch.
    auto at = [&](int s) { return c.lying ? CPoint(100, 50 + 26 * s) : CPoint(100 + 29 * s, 50); };
    // A lone back is drawn this many pixels lower than a full stack in the same place.
    const int drop = c.lying ? 9 : 11;

    // F = 1: one back left at the front end, full stacks after it; the
    // face-up tile at position 3 on its stack.
    Clear();
    wall.m_wFaceUpTile = 0x25;
    wall.m_wFaceUpPos = 3;
    // The arguments are the tiles taken from the front, those taken from the back, and the size of
    // the side: 34 tiles in 17 stacks of two.
    wall.SetTakenCounts(1, 0, 34);
    wall.Draw(&got.dc);
    const int front = c.frontAtLow ? 0 : 16;
    if (c.frontAtLow) Back(single, at(0).x, at(0).y + drop);
    // Stacks are painted in rising order whichever end is the front. The face-up tile follows its
    // own stack at once, so that the next stack can cover part of it; painting it last would
    // change the picture.
    for (int s = c.frontAtLow ? 1 : 0; s <= (c.frontAtLow ? 16 : 15); ++s) {
      Back(stack, at(s).x, at(s).y);
      if (s == c.faceUpStack) Tile(c.faceUpStrip, 0x25, at(s).x, at(s).y);
    }
    // With the front at stack 16 the single back has the highest place and is painted last.
    if (!c.frontAtLow) Back(single, at(16).x, at(16).y + drop);
    EXPECT_EQ(got.Diff(want), 0);

    // F = 2: that stack is gone, and no single is left.
    Clear();
    wall.m_wFaceUpTile = 0;
    wall.SetTakenCounts(2, 0, 34);
    wall.Draw(&got.dc);
    for (int s = 0; s <= 16; ++s)
      if (s != front) Back(stack, at(s).x, at(s).y);
    EXPECT_EQ(got.Diff(want), 0);

    // Nothing left in the side: nothing drawn, even with a face-up tile.
    Clear();
    wall.m_wFaceUpTile = 0x11;
    wall.m_wFaceUpPos = 1;
    // The side is used up from the front, beyond its size, from both ends together (20 + 14 = 34),
    // and from the back with one too many. An excess has to count as an empty side.
    for (const auto& taken : {std::array<WORD, 2>{34, 0}, {40, 0}, {20, 14}, {0, 35}}) {
      wall.SetTakenCounts(taken[0], taken[1], 34);
      wall.Draw(&got.dc);
    }
    EXPECT_EQ(got.Diff(want), 0);
  }
}

TEST_P(TileImagesTest, DiscardsDropTheOldestAndRefuseTooMany) {
  CDiscardTiles d(table);
  // The values serve only as markers here and are never drawn. There is room for 22, so adding 23
  // succeeds by pushing out 1, and slot i then holds i + 2.
  for (int i = 1; i <= 23; ++i) EXPECT_TRUE(d.AddTile(static_cast<BYTE>(i)));
  ASSERT_EQ(d.m_wTileCount, 22);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(d.m_cbTiles[i], i + 2);
  BYTE many[23] = {};
  // SetTiles, unlike AddTile, refuses what doesn't fit and leaves the old tiles alone. The zeros
  // in many would show in slot 0 if anything had been copied.
  EXPECT_FALSE(d.SetTiles(many, 23));
  EXPECT_EQ(d.m_wTileCount, 22);
  EXPECT_EQ(d.m_cbTiles[0], 2);
  EXPECT_TRUE(d.SetTiles(many, 0));
  EXPECT_EQ(d.m_wTileCount, 0);
  d.m_nDirection = 1;
  d.Draw(&got.dc);
  EXPECT_EQ(got.Diff(want), 0);
}

// Positions, drawing order and the newest-discard point of 14 discards
// (past the first column of 8 and the first row of 12) per direction.
TEST_P(TileImagesTest, DiscardPlacesOrderAndArrow) {
  const int x = 400, y = 300;
  const struct {
    int direction;
    std::function<CPoint(int)> place;
    // With newestFirst the line grows up the screen, so the newest tile lies furthest up and is
    // painted first, and the older ones below it cover its lower edge.
    bool newestFirst;
    CPoint arrow;  // j = 13
  } cases[] = {
      {0, [](int j) { return CPoint(x + 38 * (j / 8), y + 22 * (j % 8)); }, false, {x + 48 + 5, y + 100 - 15}},
      {1, [](int j) { return CPoint(x - 30 * (j % 12), y + 35 * (j / 12)); }, false, {x - 30, y + 35 - 8}},
      {2, [](int j) { return CPoint(x - 38 * (j / 8), y - 22 * (j % 8)); }, true, {x - 38, y - 100 - 18}},
      {3, [](int j) { return CPoint(x + 30 * (j % 12), y - 11 - 35 * (j / 12)); }, true, {x + 30, y - 35 - 21}},
  };
  BYTE tiles[14];
  // Gives 0x01 to 0x09 and then 0x11 to 0x15: all different, so two swapped tiles would show.
  for (int i = 0; i < 14; ++i) tiles[i] = static_cast<BYTE>(0x01 + i % 9 + (i / 9) * 0x10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    Clear();
    CDiscardTiles d(table);
    d.m_nXPos = x;
    d.m_nYPos = y;
    d.m_nDirection = c.direction;
    ASSERT_TRUE(d.SetTiles(tiles, 14));
    CPoint p;
    d.GetLastTilePos(p);
    EXPECT_EQ(p, c.arrow);
    d.Draw(&got.dc);
    for (int k = 0; k < 14; ++k) {
      const int j = c.newestFirst ? 13 - k : k;
      Tile(c.direction, tiles[j], c.place(j).x, c.place(j).y);
    }
    EXPECT_EQ(got.Diff(want), 0);
  }
}

// A direction outside 0 to 3 draws nothing and points nowhere.
TEST_P(TileImagesTest, DirectionsOutsideTheFourDrawNothing) {
  const BYTE tiles[4] = {0x11, 0x12, 0x13, 0x14};
  // These are the neighbours of the valid range, a larger value and the largest int. The canvases
  // aren't cleared in between, so a stray pixel from any round reaches the final comparison.
  for (int direction : {-1, 4, 7, 0x7FFFFFFF}) {
    SCOPED_TRACE(direction);
    CWallTiles wall(table);
    wall.m_wFaceUpTile = 0x21;
    wall.m_wFaceUpPos = 2;
    CMeldTiles meld(table);
    meld.SetTiles(tiles, 4);
    COpponentHand hand(table);
    hand.SetTileCount(13, 1);
    CDiscardTiles discards(table);
    discards.SetTiles(tiles, 4);
    CTableTiles open(table);
    open.SetTiles(tiles, 4);
    wall.m_nDirection = meld.m_nDirection = hand.m_nDirection = discards.m_nDirection = open.m_nDirection = direction;
    wall.Draw(&got.dc);
    meld.Draw(&got.dc);
    hand.Draw(&got.dc);
    discards.Draw(&got.dc);
    open.Draw(&got.dc);
    // Starts away from the origin, so that (0, 0) proves the call wrote the point.
    CPoint p(1, 1);
    discards.GetLastTilePos(p);
    EXPECT_EQ(p, CPoint(0, 0));
  }
  EXPECT_EQ(got.Diff(want), 0);
}

// Where the three lower tiles of a meld go, per direction and provider
// position, and which strip each comes from (a turned tile from another's).
TEST_P(TileImagesTest, MeldPlacesByDirectionAndProvider) {
  // T0 to T2 are the meld's tiles in the order stored. Provider 0 turns T0, 2 turns T2, and 1
  // turns none.
  struct Place {
    int strip, x, y;
  };
  const struct {
    int direction, provider;
    Place t0, t1, t2;
    bool fromT2;
  } cases[] = {
      {0, 1, {kRight, 322, 448}, {kRight, 322, 424}, {kRight, 322, 400}, true},
      {0, 2, {kRight, 322, 459}, {kRight, 322, 435}, {kTop, 330, 400}, true},
      {0, 0, {kOwn, 330, 448}, {kRight, 322, 424}, {kRight, 322, 400}, true},
      {1, 1, {kOwn, 210, 423}, {kOwn, 240, 423}, {kOwn, 270, 423}, false},
      {1, 2, {kOwn, 202, 423}, {kOwn, 232, 423}, {kLeft, 262, 431}, false},
      {1, 0, {kRight, 202, 431}, {kOwn, 240, 423}, {kOwn, 270, 423}, false},
      {2, 1, {kLeft, 240, 328}, {kLeft, 240, 352}, {kLeft, 240, 376}, false},
      {2, 0, {kOwn, 240, 317}, {kLeft, 240, 352}, {kLeft, 240, 376}, false},
      {2, 2, {kLeft, 240, 317}, {kLeft, 240, 341}, {kOwn, 240, 365}, false},
      {2, 3, {kLeft, 240, 317}, {kLeft, 240, 341}, {kLeft, 240, 365}, false},
      {3, 1, {kTop, 360, 355}, {kTop, 330, 355}, {kTop, 300, 355}, true},
      {3, 2, {kTop, 368, 355}, {kTop, 338, 355}, {kRight, 300, 355}, true},
      {3, 0, {kLeft, 360, 355}, {kTop, 330, 355}, {kTop, 300, 355}, true},
  };
  const BYTE tiles[3] = {0x12, 0x13, 0x14};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " provider " << c.provider);
    Clear();
    CMeldTiles meld(table);
    meld.m_nDirection = c.direction;
    meld.m_nXPos = 300;
    meld.m_nYPos = 400;
    meld.m_cbFaces = 1;
    meld.m_cbProvider = static_cast<BYTE>(c.provider);
    ASSERT_TRUE(meld.SetTiles(tiles, 3));
    meld.Draw(&got.dc);
    const Place* places[3] = {&c.t0, &c.t1, &c.t2};
    for (int k = 0; k < 3; ++k) {
      // Directions 0 and 3 store their tiles against the direction of painting, so T2 comes first.
      // On the screen the painting then runs from top to bottom or from left to right in all four.
      const int i = c.fromT2 ? 2 - k : k;
      Tile(places[i]->strip, tiles[i], places[i]->x, places[i]->y);
    }
    EXPECT_EQ(got.Diff(want), 0);
  }
}

TEST_P(TileImagesTest, MeldRefusesFiveAndDrawsNothingEmpty) {
  CMeldTiles meld(table);
  meld.m_nXPos = 300;
  meld.m_nYPos = 400;
  const BYTE tiles[5] = {0x12, 0x13, 0x14, 0, 0};
  ASSERT_TRUE(meld.SetTiles(tiles, 3));
  // A meld holds four tiles. The refused call must keep both the count and the bytes of the
  // earlier one.
  EXPECT_FALSE(meld.SetTiles(tiles, 5));
  EXPECT_EQ(meld.m_wTileCount, 3);
  EXPECT_EQ(meld.m_cbTiles[0], 0x12);
  ASSERT_TRUE(meld.SetTiles(tiles, 0));
  for (int direction = 0; direction <= 3; ++direction) {
    meld.m_nDirection = direction;
    meld.Draw(&got.dc);
  }
  EXPECT_EQ(got.Diff(want), 0);
}

// A concealed gang (faces 0): back, T1's face, back, and on top what the
// table, direction and flags give.
TEST_P(TileImagesTest, FourthTileOfAGang) {
  // This flag of the table decides which of the two expected columns applies.
  const bool keswin = table.meld.gangFlags;
  const struct {
    int direction;
    BYTE faces, gangDisplay, watching;
    BYTE keswinTop, lorrumTop;  // 0 a back, 0x27 T1's face, 0x28 the fourth tile
  } cases[] = {
      {3, 0, 1, 0, 0, 0},          {3, 0, 0, 0, 0x27, 0},       {3, 1, 1, 0, 0x28, 0x28}, {3, 1, 0, 0, 0x27, 0x28},
      {0, 0, 1, 0, 0, 0},          {2, 1, 0, 1, 0x27, 0x28},    {1, 0, 1, 0, 0x27, 0x27}, {1, 0, 1, 1, 0, 0x27},
      {1, 1, 1, 1, 0x28, 0x27},    {1, 1, 0, 1, 0x27, 0x27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " faces " << int(c.faces) << " display "
                                      << int(c.gangDisplay) << " watching " << int(c.watching));
    Clear();
    CMeldTiles meld(table);
    meld.m_nDirection = c.direction;
    meld.m_nXPos = 300;
    meld.m_nYPos = 300;
    meld.m_cbFaces = c.faces;
    meld.m_cbGangDisplay = c.gangDisplay;
    meld.m_cbWatching = c.watching;
    // The fourth tile differs from the other three, so the picture tells whose face lies on top.
    const BYTE tiles[4] = {0x27, 0x27, 0x27, 0x28};
    meld.SetTiles(tiles, 4);
    meld.Draw(&got.dc);
    const BYTE end = c.faces ? BYTE(0x27) : BYTE(0);
    const BYTE top = keswin ? c.keswinTop : c.lorrumTop;
    // Provider position 1: no tile turned.
    switch (c.direction) {
      case 0:
        for (int i = 2; i >= 0; --i) Tile(kRight, i == 1 ? 0x27 : end, 322, 300 + 24 * (2 - i));
        // The top tile is painted last in each direction, 12 pixels above the middle one, so it
        // covers part of what is below.
        Tile(kRight, top, 322, 324 - 12);
        break;
      case 1:
        for (int i = 0; i < 3; ++i) Tile(kOwn, i == 1 ? 0x27 : end, 210 + 30 * i, 323);
        Tile(kOwn, top, 240, 311);
        break;
      case 2:
        for (int i = 0; i < 3; ++i) Tile(kLeft, i == 1 ? 0x27 : end, 240, 228 + 24 * i);
        Tile(kLeft, top, 240, 252 - 12);
        break;
      default:
        for (int i = 2; i >= 0; --i) Tile(kTop, i == 1 ? 0x27 : end, 300 + 30 * (2 - i), 255);
        Tile(kTop, top, 330, 243);
        break;
    }
    EXPECT_EQ(got.Diff(want), 0);
  }
}

TEST_P(TileImagesTest, OpponentHands) {
  const struct {
    int direction;
    CSkinImage* back;
    std::function<CPoint(int)> place;  // of back i
    CPoint drawn;
    bool drawnLast;
  } cases[] = {
      {0, &res.m_RightHandBack, [](int i) { return CPoint(600, 140 + 29 * i); }, {600, 100}, false},
      {2, &res.m_LeftHandBack, [](int i) { return CPoint(600, 100 - 63 + 29 * (i - 13)); }, {600, 51}, true},
      {3, &res.m_TopHandBack, [](int i) { return CPoint(640 + 29 * i, 100); }, {600, 100}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    Clear();
    COpponentHand hand(table);
    hand.m_nXPos = 600;
    hand.m_nYPos = 100;
    hand.m_nDirection = c.direction;
    hand.SetTileCount(13, 1);
    hand.Draw(&got.dc);
    if (!c.drawnLast) Back(*c.back, c.drawn.x, c.drawn.y);
    for (int i = 0; i < 13; ++i) Back(*c.back, c.place(i).x, c.place(i).y);
    if (c.drawnLast) Back(*c.back, c.drawn.x, c.drawn.y);
    EXPECT_EQ(got.Diff(want), 0);
  }
  // The own seat is the hand control's: direction 1 draws nothing at any count.
  Clear();
  COpponentHand own(table);
  own.m_nDirection = 1;
  for (WORD n : {0, 1, 13, 14, 200}) {
    own.SetTileCount(n, 1);
    own.Draw(&got.dc);
  }
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_P(TileImagesTest, LaidOpenHands) {
  const BYTE tiles[4] = {0x31, 0x32, 0x33, 0x34};
  const int x = 500, y = 400, n = 4;
  const struct {
    int direction;
    std::function<CPoint(int)> place;  // of tile k
    bool lastFirst;
  } cases[] = {
      {0, [](int k) { return CPoint(x - 33, y + 25 * (n - 1 - k)); }, true},
      {1, [](int k) { return CPoint(x + 26 * (k - n), y - 36); }, false},
      {2, [](int k) { return CPoint(x, y + 25 * (k - n)); }, false},
      {3, [](int k) { return CPoint(x + 26 * (n - 1 - k), y); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    Clear();
    CTableTiles open(table);
    open.m_nDirection = c.direction;
    open.m_nXPos = x;
    open.m_nYPos = y;
    EXPECT_TRUE(open.SetTiles(tiles, n));
    open.Draw(&got.dc);
    for (int i = 0; i < n; ++i) {
      const int k = c.lastFirst ? n - 1 - i : i;
      Tile(c.direction, tiles[k], c.place(k).x, c.place(k).y);
    }
    EXPECT_EQ(got.Diff(want), 0);
  }
  CTableTiles open(table);
  BYTE many[15] = {};
  ASSERT_TRUE(open.SetTiles(tiles, 2));
  // A hand too long to hold is refused whole, and the two tiles from before stay.
  EXPECT_FALSE(open.SetTiles(many, 15));
  EXPECT_EQ(open.m_wTileCount, 2);
}

// A table of other steps moves the drawing with no change of code.
TEST_F(ControlsTest, AnotherTableMovesTheDrawing) {
  constexpr TileTable kWide = [] {
    // A copy of Keswin's table with only some steps and offsets changed, so a control that still
    // had one of the old numbers built in would miss its expected place.
    TileTable t = kKeswinTiles;
    t.pictures.own = {156, 34, 50};
    t.pictures.top = {159, 34, 50};
    t.wall[3].step = {31, 0};
    t.wall[3].lowSingle = {-1, 12};
    t.discards[1] = {6, {-33, 0}, {0, 40}, {2, 0}, true};
    t.laidOpen[1] = {{29, 0}, {0, -40}, false};
    t.opponent[3].step = {25, 0};
    return t;
  }();
  CTileResource& res = g_TileResource;
  // The strips keep their own step sizes, so the changed pictures must be loaded before anything
  // is drawn. Passing kWide to the controls alone wouldn't change the strips.
  ASSERT_TRUE(res.LoadResource(kWide.pictures));
  EXPECT_EQ(res.m_OwnStrip.m_nStepWidth, 34);
  Canvas got(800, 700), want(800, 700);
  auto tile = [&](CTileStripImage& strip, BYTE t, int x, int y) { strip.DrawTile(&want.dc, t, x, y); };

  CWallTiles wall(kWide);
  wall.m_nDirection = 3;
  wall.m_nXPos = 10;
  wall.m_nYPos = 20;
  // 31 taken is 15 stacks and one tile more. The single back is at stack 15, x = 10 + 31 * 15 - 1
  // = 474, and the full stack at 16.
  wall.SetTakenCounts(31, 0, 34);  // a single and one stack left
  wall.Draw(&got.dc);
  res.m_UprightSingle.AlphaDrawImage(&want.dc, 10 + 31 * 15 - 1, 32, kKeyColour);
  res.m_UprightStack.AlphaDrawImage(&want.dc, 10 + 31 * 16, 20, kKeyColour);

  CDiscardTiles discards(kWide);
  discards.m_nDirection = 1;
  discards.m_nXPos = 700;
  discards.m_nYPos = 100;
  const BYTE seven[7] = {1, 2, 3, 4, 5, 6, 7};
  discards.SetTiles(seven, 7);
  discards.Draw(&got.dc);
  // Rows now hold six, so tile 6 opens the second row at (702, 140). The table asks for the newest
  // first, hence the falling index.
  for (int j = 6; j >= 0; --j) tile(res.m_OwnStrip, seven[j], 702 - 33 * (j % 6), 100 + 40 * (j / 6));

  CTableTiles open(kWide);
  open.m_nDirection = 1;
  open.m_nXPos = 400;
  open.m_nYPos = 600;
  open.SetTiles(seven, 2);
  open.Draw(&got.dc);
  // Two tiles 29 apart end at x = 400, and the table's offset of -40 gives y = 560.
  tile(res.m_OwnStrip, 1, 400 - 58, 560);
  tile(res.m_OwnStrip, 2, 400 - 29, 560);

  // The meld follows the strips' steps: T2, T1, T0 one step apart, at y - h.
  CMeldTiles meld(kWide);
  meld.m_nDirection = 3;
  meld.m_nXPos = 100;
  meld.m_nYPos = 400;
  meld.m_cbFaces = 1;
  meld.SetTiles(seven, 3);
  meld.Draw(&got.dc);
  for (int i = 2; i >= 0; --i) tile(res.m_TopStrip, seven[i], 100 + 34 * (2 - i), 350);

  COpponentHand hand(kWide);
  hand.m_nDirection = 3;
  hand.m_nXPos = 300;
  hand.m_nYPos = 250;
  // No drawn tile this time, yet the hand still begins 40 pixels right of its position.
  hand.SetTileCount(3, 0);
  hand.Draw(&got.dc);
  for (int i = 0; i < 3; ++i) res.m_TopHandBack.AlphaDrawImage(&want.dc, 340 + 25 * i, 250, kKeyColour);
  // All five controls have drawn on the same canvas, so this one comparison covers them together.
  EXPECT_EQ(got.Diff(want), 0);
}

}  // namespace
}  // namespace keswin::test
