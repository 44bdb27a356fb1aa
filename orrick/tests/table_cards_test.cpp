/*
 * Tests the discard row, the opponents' hands and the laid-out weaves, first as plain data and
 * then as pictures. The data tests check the limits of 16 discards and 20 hand cards and what a
 * refused call leaves behind. The drawing tests set the anchor and direction, call Draw on one
 * canvas, place the expected cards one by one on another and require that no pixel differs.
 * Directions 0, 1 and 2 draw from the right, bottom and left strips.
 */
#include "orrick/controls/TableCards.h"

#include <gtest/gtest.h>

#include <vector>

#include "orrick/tests/Fixture.h"

namespace orrick::test {
namespace {

constexpr int kSize = 400;

// Copies only the cards in use; what lies in the array past m_wCardCount is left out.
std::vector<BYTE> Discards(const CDiscardCards& d) { return {d.m_cbCards, d.m_cbCards + d.m_wCardCount}; }

TEST(DiscardCards, SeventeenthCardPushesOutTheOldest) {
  CDiscardCards d;
  for (BYTE i = 0; i < 17; ++i) d.AddCard(CCardHelpers::IndexToCard(i));
  ASSERT_EQ(d.m_wCardCount, 16);
  // Indices 0 to 16 were added, so 0x01 has dropped out and 0x21, index 16, is last.
  EXPECT_EQ(d.m_cbCards[0], 0x02);
  EXPECT_EQ(d.m_cbCards[15], 0x21);
  const BYTE seventeen[17] = {};
  // Unlike AddCard, SetCards refuses a row that is too long as a whole and keeps the old cards.
  EXPECT_FALSE(d.SetCards(seventeen, 17));
  EXPECT_EQ(d.m_cbCards[0], 0x02);
  const BYTE two[2] = {0x05, 0x15};
  EXPECT_TRUE(d.SetCards(two, 2));
  EXPECT_EQ(Discards(d), (std::vector<BYTE>{0x05, 0x15}));
  EXPECT_TRUE(d.SetCards(nullptr, 0));
  EXPECT_EQ(d.m_wCardCount, 0);
}

TEST(DiscardCards, ARestoredRowKeepsTheNewestSixteen) {
  BYTE twenty[20];
  for (BYTE i = 0; i < 20; ++i) twenty[i] = CCardHelpers::IndexToCard(i);
  CDiscardCards d;
  d.SetNewestCards(twenty, 20);
  ASSERT_EQ(d.m_wCardCount, 16);
  // The first four of the twenty are dropped and the order of the rest is kept.
  EXPECT_EQ(Discards(d), std::vector<BYTE>(twenty + 4, twenty + 20));
  d.SetNewestCards(twenty, 3);
  EXPECT_EQ(Discards(d), std::vector<BYTE>(twenty, twenty + 3));
  // A null pointer empties the row, whatever count comes with it.
  d.SetNewestCards(nullptr, 5);
  EXPECT_EQ(d.m_wCardCount, 0);
}

TEST(OpponentHand, CountsStopAtTwenty) {
  COpponentHand h;
  EXPECT_FALSE(h.SetCardCount(21));
  EXPECT_EQ(h.m_cbCardCount, 0);
  const BYTE cards[3] = {0x01, 0x02, 0x03};
  ASSERT_TRUE(h.SetCards(cards, 3));
  EXPECT_EQ(h.m_cbCards[2], 0x03);
  ASSERT_TRUE(h.SetCardCount(18));
  EXPECT_EQ(h.m_cbCards[0], 0);  // concealed again
  h.AddCards(1);
  EXPECT_EQ(h.m_cbCardCount, 19);
  h.AddCards(3);
  EXPECT_EQ(h.m_cbCardCount, 20);
  // In a byte 20 + 255 would wrap to 19, so the limit has to be applied before the sum is stored.
  h.AddCards(255);
  EXPECT_EQ(h.m_cbCardCount, 20);
  BYTE many[21] = {};
  EXPECT_FALSE(h.SetCards(many, 21));
  EXPECT_EQ(h.m_cbCardCount, 20);
}

TEST(WeaveCards, SetWeaveTakesTheCardsOfItsKind) {
  const struct {
    BYTE kind;
    bool ok;
    int count;
  } cases[] = {{0x00, true, 0}, {0x01, true, 4}, {0x02, true, 4}, {0x04, true, 3}, {0x08, true, 3},
               {0x10, true, 3}, {0x20, true, 3}, {0x40, false, 2}, {0x80, false, 2}, {0x03, false, 2}};
  for (const auto& c : cases) {
    CWeaveCards w;
    // Two old cards are put in first, so a refused kind, which must leave them, can be told from
    // kind 0, which clears them.
    w.m_wCardCount = 2;
    w.m_cbCards[0] = w.m_cbCards[1] = 0x07;
    // The item claims 4 cards for every kind, but the count must come from the kind: 0x04 takes
    // three and sets the fourth slot to 0. 0x03 has two kind bits and is refused.
    const tagWeaveItem item{c.kind, 0x11, 1, 0, 4, {0x11, 0x12, 0x13, 0x14}};
    EXPECT_EQ(w.SetWeave(item), c.ok) << int(c.kind);
    EXPECT_EQ(w.m_wCardCount, c.count) << int(c.kind);
    if (c.ok) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(w.m_cbCards[i], i < c.count ? item.cbCardData[i] : 0) << int(c.kind);
    } else {
      EXPECT_EQ(w.m_cbCards[0], 0x07);
    }
  }
}

using TableDrawTest = ControlsTest;

TEST_F(TableDrawTest, DiscardsRunFromTheAnchorInTheSeatsDirection) {
  const BYTE cards[3] = {0x01, 0x12, 0x23};
  const struct {
    int direction, strip, dx, dy, x0, y0;
  } cases[] = {{0, STRIP_TABLE_RIGHT, 0, 16, 0, 0}, {1, STRIP_TABLE_BOTTOM, -16, 0, -16, 0},
               {2, STRIP_TABLE_LEFT, 0, -16, 0, -16}};
  for (const auto& c : cases) {
    CDiscardCards d;
    ASSERT_TRUE(d.SetCards(cards, 3));
    d.m_nX = 200;
    d.m_nY = 200;
    d.m_nDirection = c.direction;
    Canvas drawn(kSize, kSize), expected(kSize, kSize);
    d.Draw(&drawn.dc);
    // Direction 0 starts at the anchor itself, while 1 and 2 start one step of 16 away from it:
    // direction 1 draws at x 184, 168 and 152.
    for (int i = 0; i < 3; ++i) Card(expected, c.strip, cards[i], 200 + c.x0 + c.dx * i, 200 + c.y0 + c.dy * i);
    EXPECT_EQ(drawn.Diff(expected), 0) << c.direction;
  }
}

TEST_F(TableDrawTest, OpponentHandsStackBacksAndTheDrawnCard) {
  COpponentHand right;
  right.m_nX = 100;
  right.m_nY = 50;
  right.m_nDirection = 0;
  const BYTE shown[3] = {0x01, 0x02, 0x03};
  ASSERT_TRUE(right.SetCards(shown, 3));
  right.SetDrawnCard(1);
  Canvas drawn(kSize, kSize), expected(kSize, kSize);
  right.Draw(&drawn.dc);
  Card(expected, STRIP_TABLE_RIGHT, 0x01, 100, 50);
  // The separate card is at the anchor and the row starts 18 below it in reverse order: 0x03 at y
  // 68, 0x02 at 84, 0x01 at 100.
  for (int k = 0; k < 3; ++k) Card(expected, STRIP_TABLE_RIGHT, shown[2 - k], 100, 50 + 16 * k + 18);
  EXPECT_EQ(drawn.Diff(expected), 0);

  COpponentHand left;
  left.m_nX = 100;
  left.m_nY = 300;
  left.m_nDirection = 2;
  ASSERT_TRUE(left.SetCardCount(4));
  left.SetDrawnCard(1);
  Canvas drawnLeft(kSize, kSize), expectedLeft(kSize, kSize);
  left.Draw(&drawnLeft.dc);
  // SetCardCount leaves the faces at 0, so backs are expected. This row lies above the anchor, at
  // y 219, 235, 251 and 267, and the separate card follows at 285.
  for (int k = 0; k < 4; ++k) Card(expectedLeft, STRIP_TABLE_LEFT, 0, 100, 300 + 16 * (k - 4) - 17);
  Card(expectedLeft, STRIP_TABLE_LEFT, 0, 100, 285);
  EXPECT_EQ(drawnLeft.Diff(expectedLeft), 0);
}

TEST_F(TableDrawTest, AHandAddedPastTwentyDrawsTwenty) {
  COpponentHand a, b;
  for (COpponentHand* h : {&a, &b}) {
    h->m_nX = 10;
    h->m_nY = 10;
    h->m_nDirection = 0;
  }
  ASSERT_TRUE(a.SetCardCount(20));
  ASSERT_TRUE(b.SetCardCount(18));
  // 18 + 60 is cut to 20, so both hands must give the same picture.
  b.AddCards(60);
  Canvas da(100, kSize), db(100, kSize);
  a.Draw(&da.dc);
  b.Draw(&db.dc);
  EXPECT_EQ(da.Diff(db), 0);
}

TEST_F(TableDrawTest, WeavesPlaceThreeCardsAndTheFourthPerDirection) {
  const tagWeaveItem four{ACT_MAO, 0x05, 1, 0, 4, {0x05, 0x05, 0x05, 0x05}};
  const struct {
    int direction, strip, x, y, dx, dy, fourthStrip, fx, fy;
  } cases[] = {{0, STRIP_TABLE_RIGHT, -23, 66, 0, 16, STRIP_TABLE_TOP, 0, 60},
               {1, STRIP_TABLE_BOTTOM, -60, 95, 16, 0, STRIP_TABLE_RIGHT, -60, 120},
               {2, STRIP_TABLE_LEFT, -30, -98, 0, 16, STRIP_TABLE_BOTTOM, -15, -98}};
  for (const auto& c : cases) {
    CWeaveCards w;
    ASSERT_TRUE(w.SetWeave(four));
    w.m_nX = 200;
    w.m_nY = 200;
    w.m_nDirection = c.direction;
    Canvas drawn(kSize, kSize), expected(kSize, kSize);
    w.Draw(&drawn.dc);
    for (int i = 0; i < 3; ++i) Card(expected, c.strip, 0x05, 200 + c.x + c.dx * i, 200 + c.y + c.dy * i);
    // The fourth card comes from another strip than the first three and is drawn last, so it
    // covers them wherever they overlap.
    Card(expected, c.fourthStrip, 0x05, 200 + c.fx, 200 + c.fy);
    EXPECT_EQ(drawn.Diff(expected), 0) << c.direction;
  }
  CWeaveCards empty;
  Canvas drawn(kSize, kSize), blank(kSize, kSize);
  empty.Draw(&drawn.dc);
  EXPECT_EQ(drawn.Diff(blank), 0);
}

}  // namespace
}  // namespace orrick::test
