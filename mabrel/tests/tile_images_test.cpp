/*
 * Draws each table control into one canvas, places the same tiles in a second canvas from formulas
 * or literal offsets, and expects no difference between the two. The fixture shares the table, the
 * global tile resource and both canvases, and each drawing case clears the canvases first so that
 * nothing stays from the case before. Where tiles overlap the later one covers the earlier, so
 * these cases check the drawing order as well as the places. Strip steps, line arithmetic and the
 * points of the newest discard are checked as plain numbers, without drawing.
 */
#include "mahjong/controls/TileImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "mabrel/tests/Fixture.h"

namespace mabrel::test {
namespace {

constexpr COLORREF kFelt = RGB(20, 90, 50);

// The control under test draws into got, while Tile and Back draw only into want. Keeping the two
// apart is what makes the comparison mean something.
class TileImagesTest : public ControlsTest {
 protected:
  const TileTable& table = kMabrelTiles;
  CTileResource& res = g_TileResource;
  Canvas got{800, 700};
  Canvas want{800, 700};
  // The strip is picked by the same direction number that the controls take in m_nDirection.
  void Tile(int strip, BYTE tile, int x, int y) { res.StripOfDirection(strip).DrawTile(&want.dc, tile, x, y); }
  void Back(CSkinImage& image, int x, int y) { image.AlphaDrawImage(&want.dc, x, y, kKeyColour); }
  void Clear() {
    // The fill writes straight to the surface, so the colour is first turned into the surface's
    // own pixel form.
    for (Canvas* c : {&got, &want}) std::fill(c->surface.pixels.begin(), c->surface.pixels.end(), gdi::PixelFromColorref(kFelt));
  }
};

TEST_F(TileImagesTest, StripsHaveTheTableSteps) {
  const struct {
    CTileStripImage* strip;
    int sw, sh;
  } cases[] = {{&res.m_HandStrip, 49, 78}, {&res.m_OwnStrip, 29, 36}, {&res.m_TopStrip, 29, 36},
               {&res.m_LeftStrip, 37, 25}, {&res.m_RightStrip, 37, 25}};
  for (const auto& c : cases) {
    // The cell width has no fixed value here and need only be set; the steps must match exactly,
    // since they decide where neighbouring tiles land.
    EXPECT_GT(c.strip->m_nCellWidth, 0);
    EXPECT_EQ(c.strip->m_nStepWidth, c.sw);
    EXPECT_EQ(c.strip->m_nStepHeight, c.sh);
  }
}

// Wall sides with the front and back counts odd and even: stacks step 23
// lying and 30 upright, a half-taken stack's single lies 9 (lying) or 12
// (upright) lower, and in direction 3 the front single one pixel to the left.
TEST_F(TileImagesTest, WallSides) {
  const int x = 100, y = 50;
  const struct {
    int direction;
    bool lying;
    bool frontAtLow;  // the front count starts at stack 0
  } sides[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, false, true}};
  // Besides odd and even counts, the pairs cover a full side (0, 0), one tile left (33, 0) and
  // nothing left (20, 14 and 34, 0).
  const struct {
    WORD f, b;
  } counts[] = {{0, 0}, {1, 0}, {0, 1}, {3, 2}, {2, 5}, {5, 7}, {33, 0}, {20, 14}, {34, 0}, {30, 6}};
  for (const auto& s : sides) {
    for (const auto& c : counts) {
      SCOPED_TRACE(::testing::Message() << "direction " << s.direction << " F " << c.f << " B " << c.b);
      Clear();
      CWallTiles wall(table);
      wall.m_nXPos = x;
      wall.m_nYPos = y;
      wall.m_nDirection = s.direction;
      wall.SetTakenCounts(c.f, c.b, 34);
      wall.Draw(&got.dc);
      // A used-up side draws nothing. Without this check, odd counts that add up to 34, such as 33
      // and 1, would still put singles at stack 16.
      if (34 - c.f - c.b > 0) {
        CSkinImage& single = s.lying ? res.m_LyingSingle : res.m_UprightSingle;
        CSkinImage& stack = s.lying ? res.m_LyingStack : res.m_UprightStack;
        auto at = [&](int i) { return s.lying ? CPoint(x, y + 23 * i) : CPoint(x + 30 * i, y); };
        const int drop = s.lying ? 9 : 12;
        // Low is the end at stack 0 and high the end at stack 16, so the steps below need not know
        // which of them the front count belongs to.
        const int low = s.frontAtLow ? c.f : c.b, high = s.frontAtLow ? c.b : c.f;
        // An odd count leaves one tile of a stack: with 3 taken, stack 0 is gone and stack 1 keeps
        // its single. The shift applies only to direction 3, where the low end is the front.
        if (low % 2) Back(single, at(low / 2).x - (s.direction == 3 ? 1 : 0), at(low / 2).y + drop);
        // Whole stacks run from the first untouched one to the last. With low 3 and high 2 that is
        // 2 to 15; with low 33 and high 0 it is 17 to 16, so none.
        for (int i = (low + 1) / 2; i <= (34 - high) / 2 - 1; ++i) Back(stack, at(i).x, at(i).y);
        // With high 5 the single lies at stack 14, right after the last whole stack, 13.
        if (high % 2) Back(single, at((34 - high) / 2).x, at((34 - high) / 2).y + drop);
      }
      EXPECT_EQ(got.Diff(want), 0);
    }
  }
}

// Where discard j of a direction lies: lines of nine places, 0-8 from place
// 0, 9-15 from place 1, 16-21 from place 2.
CPoint DiscardAt(int direction, int x, int y, int j) {
  const int line = j < 9 ? 0 : j < 16 ? 1 : 2;
  const int place = j < 9 ? j : j < 16 ? j - 8 : j - 14;
  switch (direction) {
    case 0: return {x - 36 * line, y + 25 * place};
    case 1: return {x - 28 * (place + 1), y - 34 * line};
    case 2: return {x + 36 * (line + 1), y - 25 * (place + 1)};
    default: return {x + 28 * place, y + 34 * (line + 1)};
  }
}

// Places and drawing order (later lines first, line 0 on top; the left seat
// newest first) for counts around the line ends, and the oldest dropped by
// the 23rd discard.
TEST_F(TileImagesTest, DiscardLines) {
  const int x = 400, y = 300;
  BYTE tiles[23];
  // The 23 tiles all differ (0x01 to 0x09, 0x11 to 0x19, 0x21 to 0x25), so a swapped or wrongly
  // dropped tile shows up in the picture.
  for (int i = 0; i < 23; ++i) tiles[i] = static_cast<BYTE>(0x01 + i % 9 + (i / 9) * 0x10);
  for (int direction = 0; direction < 4; ++direction) {
    for (int n : {1, 9, 10, 16, 17, 22, 23}) {
      SCOPED_TRACE(::testing::Message() << "direction " << direction << " n " << n);
      Clear();
      CDiscardTiles d(table);
      d.m_nXPos = x;
      d.m_nYPos = y;
      d.m_nDirection = direction;
      for (int i = 0; i < n; ++i) d.AddTile(tiles[i]);
      // With 23 discards the expected tiles start at the second one and 22 remain.
      const BYTE* shown = tiles + (n > 22 ? n - 22 : 0);
      const int count = std::min(n, 22);
      ASSERT_EQ(d.m_wTileCount, count);
      d.Draw(&got.dc);
      std::vector<int> order;
      if (direction == 2) {
        for (int j = count - 1; j >= 0; --j) order.push_back(j);
      } else {
        // The upper bound is cut at the count, so a line not yet begun adds nothing: 10 discards
        // give 9, then 0 to 8.
        for (const auto& [from, to] : {std::pair{16, 22}, {9, 16}, {0, 9}})
          for (int j = from; j < std::min(to, count); ++j) order.push_back(j);
      }
      for (int j : order) {
        const CPoint p = DiscardAt(direction, x, y, j);
        Tile(direction, shown[j], p.x, p.y);
      }
      EXPECT_EQ(got.Diff(want), 0);
    }
  }
}

// The last line given stands for every later one, its places wrapped when
// the line says so: nine to a line from place 2, the last two at 0 and 1.
TEST(DiscardLinesTest, TheLastLineRepeatsAndWraps) {
  // This is a copy, so changing its last line leaves the shared table as it is.
  DiscardLines lines = kMabrelTiles.discardLines[0];
  lines.line[2] = {9, 2, 9};
  const struct {
    int j, line, place;
  } cases[] = {{0, 0, 0}, {8, 0, 8}, {9, 1, 1}, {15, 1, 7}, {16, 2, 2},
               {22, 2, 8}, {23, 2, 0}, {24, 2, 1}, {25, 3, 2}, {49, 5, 8}};
  for (const auto& c : cases) {
    const DiscardSpot s = lines.SpotOf(c.j);
    EXPECT_EQ(s.line, c.line) << c.j;
    EXPECT_EQ(s.place, c.place) << c.j;
  }
}

// The points are written out because they are not the drawing places moved by one offset: the
// lines of direction 0 are 38 apart here but 36 when drawn, and those of directions 1 and 3 are 33
// apart instead of 34.
TEST_F(TileImagesTest, NewestDiscardPoints) {
  const int x = 400, y = 300;
  const struct {
    int direction;
    int n;
    CPoint point;
  } cases[] = {
      {0, 1, {x + 4, y - 19}},       {0, 9, {x + 4, y + 200 - 19}}, {0, 10, {x - 34, y + 6}},
      {0, 17, {x - 72, y + 175 + 31}}, {0, 22, {x - 72, y + 75 + 31}},
      {1, 1, {x - 30, y - 20}},      {1, 9, {x - 224 - 30, y - 20}}, {1, 10, {x - 58, y - 53}},
      {1, 16, {x - 168 - 58, y - 53}}, {1, 17, {x - 86, y - 86}},  {1, 22, {x - 140 - 86, y - 86}},
      {2, 1, {x + 42, y - 44}},      {2, 10, {x + 78, y - 69}},     {2, 17, {x + 114, y - 25 * 0 - 94}},
      {2, 22, {x + 114, y - 125 - 94}},
      {3, 1, {x, y + 17}},           {3, 9, {x + 224, y + 17}},     {3, 10, {x + 28, y + 50}},
      {3, 17, {x + 56, y + 83}},     {3, 22, {x + 28 * 7, y + 83}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " n " << c.n);
    CDiscardTiles d(table);
    d.m_nXPos = x;
    d.m_nYPos = y;
    d.m_nDirection = c.direction;
    for (int i = 0; i < c.n; ++i) d.AddTile(0x11);
    CPoint p;
    d.GetLastTilePos(p);
    EXPECT_EQ(p, c.point);
  }
  // Direction 4 is no seat. The point starts at (1, 1), so the zeros show that the call writes its
  // result even then.
  CDiscardTiles d(table);
  d.m_nDirection = 4;
  d.AddTile(0x11);
  CPoint p(1, 1);
  d.GetLastTilePos(p);
  EXPECT_EQ(p, CPoint(0, 0));
}

// Melds of three and four tiles with the face-up flag on and off: T1 always
// shows its face, the others follow the flag; a fourth tile on T1's place,
// and in rows T0 once more above it. A backs flag of 1 hides the faces.
TEST_F(TileImagesTest, Melds) {
  const int x = 400, y = 300;
  using Draws = std::vector<std::pair<int, CPoint>>;  // tile index, offset
  // Both lists are in drawing order, and four holds only what a fourth tile adds after the first
  // three. In directions 0 and 2 that tile lies 5 and 10 pixels above T1, in the other two exactly
  // on it.
  const struct {
    int direction;
    Draws three, four;
  } cases[] = {
      {0, {{2, {21, 36}}, {1, {21, 61}}, {0, {21, 86}}}, {{3, {21, 56}}}},
      {1, {{2, {-37, 14}}, {1, {-66, 14}}, {0, {-95, 14}}}, {{3, {-66, 14}}, {0, {-66, 2}}}},
      {2, {{0, {-58, -86}}, {1, {-58, -61}}, {2, {-58, -36}}}, {{3, {-58, -71}}}},
      {3, {{2, {8, -50}}, {1, {37, -50}}, {0, {66, -50}}}, {{3, {37, -50}}, {0, {37, -61}}}},
  };
  const BYTE tiles[4] = {0x13, 0x14, 0x15, 0x16};
  for (const auto& c : cases) {
    for (WORD count : {3, 4}) {
      for (BYTE faces : {0, 1}) {
        for (BYTE backs : {0, 1}) {
          SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " count " << count << " faces "
                                            << int(faces) << " backs " << int(backs));
          Clear();
          CMeldTiles meld(table);
          meld.m_nXPos = x;
          meld.m_nYPos = y;
          meld.m_nDirection = c.direction;
          meld.m_cbFaces = faces;
          meld.m_cbBacks = backs;
          ASSERT_TRUE(meld.SetTiles(tiles, count));
          meld.Draw(&got.dc);
          Draws draws = c.three;
          if (count == 4) draws.insert(draws.end(), c.four.begin(), c.four.end());
          for (const auto& [i, at] : draws)
            Tile(c.direction, i == 1 || (faces && !backs) ? tiles[i] : BYTE(0), x + at.x, y + at.y);
          EXPECT_EQ(got.Diff(want), 0);
        }
      }
    }
  }
}

// The hand of direction 2 grows upwards from a fixed end, so its places depend on the count; the
// other two start at a fixed point. Longer hands run past the canvas, as with back 0 of 13 in
// direction 2 at y = -232, and only the visible part is compared.
TEST_F(TileImagesTest, OpponentHands) {
  const struct {
    int direction;
    CSkinImage* back;
    std::function<CPoint(int, int)> place;  // of back i of n
    CPoint drawn;
    bool drawnLast;
  } cases[] = {
      {0, &res.m_RightHandBack, [](int i, int) { return CPoint(600, 100 + 20 * (i + 4)); }, {600, 150}, false},
      {2, &res.m_LeftHandBack, [](int i, int n) { return CPoint(600, 100 + 20 * (i - n) - 72); }, {600, 41}, true},
      {3, &res.m_TopHandBack, [](int i, int) { return CPoint(640 + 38 * i, 300); }, {600, 300}, false},
  };
  for (const auto& c : cases) {
    for (int n : {1, 10, 13}) {
      SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " n " << n);
      Clear();
      COpponentHand hand(table);
      hand.m_nXPos = 600;
      hand.m_nYPos = 100;
      hand.m_nDirection = c.direction;
      hand.SetTileCount(static_cast<WORD>(n), 1);
      hand.Draw(&got.dc);
      // The drawn tile overlaps the row in some seats, so it must go under the backs in directions
      // 0 and 3 and over them in direction 2.
      if (!c.drawnLast) Back(*c.back, c.drawn.x, c.drawn.y);
      for (int i = 0; i < n; ++i) Back(*c.back, c.place(i, n).x, c.place(i, n).y);
      if (c.drawnLast) Back(*c.back, c.drawn.x, c.drawn.y);
      EXPECT_EQ(got.Diff(want), 0);
    }
  }
  // For direction 1 the expected canvas stays bare: this control draws nothing for the player's
  // own seat.
  Clear();
  COpponentHand own(table);
  own.m_nDirection = 1;
  own.SetTileCount(13, 1);
  own.Draw(&got.dc);
  EXPECT_EQ(got.Diff(want), 0);
}

TEST_F(TileImagesTest, LaidOpenHands) {
  const BYTE tiles[5] = {0x31, 0x32, 0x33, 0x34, 0x35};
  const int x = 500, y = 400, n = 5;
  // Directions 1 and 2 end at the anchor (the last tile at x - 30 or y - 27), while 0 and 3 run on
  // from it with the last tile first.
  const struct {
    int direction;
    std::function<CPoint(int)> place;  // of the k-th draw
    bool lastFirst;                    // the k-th draw is tile n - 1 - k
  } cases[] = {
      {0, [](int k) { return CPoint(x - 33, y - 25 + 27 * k); }, true},
      {1, [](int k) { return CPoint(x + 30 * (k - n), y - 36); }, false},
      {2, [](int k) { return CPoint(x, y + 27 * (k - n)); }, false},
      {3, [](int k) { return CPoint(x + 30 * k, y); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    Clear();
    CTableTiles open(table);
    open.m_nDirection = c.direction;
    open.m_nXPos = x;
    open.m_nYPos = y;
    ASSERT_TRUE(open.SetTiles(tiles, n));
    open.Draw(&got.dc);
    for (int k = 0; k < n; ++k) Tile(c.direction, tiles[c.lastFirst ? n - 1 - k : k], c.place(k).x, c.place(k).y);
    EXPECT_EQ(got.Diff(want), 0);
  }
}

}  // namespace
}  // namespace mabrel::test
