/*
 * Compares the cards painted for the table (stack, opponents' hands, weaves, discards and open
 * hands) with pictures built from explicit strips, bytes and coordinates. A test sets a control's
 * contents, anchor point and direction, draws it on a canvas, and expects no differing pixel from
 * the same cards drawn one by one. The coordinates therefore fix the spacing, the anchoring and,
 * where cards overlap, the drawing order for each seat tested. A separate test covers setters that
 * refuse too many cards.
 */
#include "fenrow/controls/TableCards.h"

#include <gtest/gtest.h>

#include <vector>

#include "fenrow/tests/Fixture.h"

namespace fenrow::test {
namespace {

// One expected card: the strip, the byte drawn and where.
struct At {
  int strip;
  BYTE card;
  int x;
  int y;
};

class TableCardsTest : public ControlsTest {
 protected:
  static constexpr int kW = 420;
  static constexpr int kH = 420;
  // The expected picture: the cards of `cards` drawn in order.
  static std::unique_ptr<Canvas> Expected(const std::vector<At>& cards) {
    auto c = std::make_unique<Canvas>(kW, kH);
    // Later cards cover earlier ones, so the lists must follow the control's own drawing order.
    for (const At& a : cards) Card(*c, a.strip, a.card, a.x, a.y);
    return c;
  }
};

TEST_F(TableCardsTest, StackIsCentredAndEmptyStackDrawsNothing) {
  CStackCards stack;
  Canvas blank(763, 60), drawn(763, 60), expected(763, 60);
  stack.Draw(&drawn.dc, 0, 763, 5);
  EXPECT_EQ(drawn.Diff(blank), 0);
  stack.Draw(&drawn.dc, 25, 763, 5);
  // A card takes 11 pixels, so 25 take 275 and the row starts at (763 - 275) / 2 = 244.
  for (int i = 0; i < 25; ++i) g_CardResource.m_BackTop.DrawImage(&expected.dc, 244 + 11 * i, 5);
  EXPECT_EQ(drawn.Diff(expected), 0);
  // Shows that the stack left ink inside the row and none just before it, which two equally blank
  // pictures would not.
  EXPECT_NE(drawn.Pixel(250, 30), blank.Pixel(250, 30));
  EXPECT_EQ(drawn.Pixel(243, 30), blank.Pixel(243, 30));
}

TEST_F(TableCardsTest, OpponentHandsOfBothSidesAndNoneElsewhere) {
  COpponentHand hand;
  hand.m_nX = 100;
  hand.m_nY = 200;
  // Three cards in the row and one extra card, which is drawn apart from them.
  hand.SetCardCount(3, 1);
  // Right-hand seat: the extra card at the point, the rest from 17 below it.
  hand.m_nDirection = 0;
  Canvas right(kW, kH), expRight(kW, kH);
  hand.Draw(&right.dc);
  for (int y : {200, 217, 232, 247}) g_CardResource.m_BackRight.DrawImage(&expRight.dc, 100, y);
  EXPECT_EQ(right.Diff(expRight), 0);
  // Left-hand seat: the cards end 32 above the point, the extra card 15 above it.
  hand.m_nDirection = 2;
  // Lengthens the row to four and leaves the extra card alone. The row grows upwards from its
  // fixed end at 200 - 32 = 168, so its first card is at 168 - 3 * 15 = 123.
  hand.AddCards(1);
  Canvas left(kW, kH), expLeft(kW, kH);
  hand.Draw(&left.dc);
  for (int y : {123, 138, 153, 168, 185}) g_CardResource.m_BackLeft.DrawImage(&expLeft.dc, 100, y);
  EXPECT_EQ(left.Diff(expLeft), 0);
  // Directions 1 and 3 and the unset value -1 draw nothing.
  for (int direction : {1, 3, -1}) {
    hand.m_nDirection = direction;
    Canvas none(kW, kH), blank(kW, kH);
    hand.Draw(&none.dc);
    EXPECT_EQ(none.Diff(blank), 0) << direction;
  }
}

TEST_F(TableCardsTest, WeavesOfFiveInEveryDirection) {
  // The cards with the 0x10 bit come from the jing strips. Placing them at both ends of the five
  // makes a wrong order or strip visible.
  const BYTE cards[5] = {0x13, 0x03, 0x03, 0x03, 0x13};
  const struct {
    int direction;
    std::vector<At> expected;
  } cases[] = {
      {0,
       {{STRIP_TABLE_RIGHT, 0x03, 177, 298},
        {STRIP_TABLE_RIGHT, 0x03, 177, 283},
        {STRIP_TABLE_RIGHT_JING, 0x13, 177, 268},
        {STRIP_TABLE_TOP, 0x03, 200, 260},
        {STRIP_TABLE_TOP_JING, 0x13, 215, 260}}},
      {1,
       {{STRIP_TABLE_BOTTOM, 0x03, 170, 295},
        {STRIP_TABLE_BOTTOM, 0x03, 155, 295},
        {STRIP_TABLE_BOTTOM_JING, 0x13, 140, 295},
        {STRIP_TABLE_RIGHT, 0x03, 140, 320},
        {STRIP_TABLE_RIGHT_JING, 0x13, 140, 335}}},
      {2,
       {{STRIP_TABLE_LEFT_JING, 0x13, 170, 102},
        {STRIP_TABLE_LEFT, 0x03, 170, 117},
        {STRIP_TABLE_LEFT, 0x03, 170, 132},
        {STRIP_TABLE_BOTTOM, 0x03, 185, 102},
        {STRIP_TABLE_BOTTOM_JING, 0x13, 170, 102}}},
  };
  // Three cards lie in a row 15 pixels apart, and the other two come from a strip of another
  // orientation. In direction 2 the last card lands on 170, 102, the place of the first, and must
  // cover it.
  for (const auto& c : cases) {
    CWeaveCards weave;
    ASSERT_TRUE(weave.SetCards(cards, 5));
    // Without this the weave shows backs in place of faces.
    weave.m_cbShown = 1;
    weave.m_nX = 200;
    weave.m_nY = 200;
    weave.m_nDirection = c.direction;
    Canvas drawn(kW, kH);
    weave.Draw(&drawn.dc);
    EXPECT_EQ(drawn.Diff(*Expected(c.expected)), 0) << "direction " << c.direction;
  }
}

TEST_F(TableCardsTest, HiddenWeaveShowsOnlyTheMiddleFaceAndUnshownShowsBacks) {
  const BYTE four[4] = {0x25, 0x25, 0x25, 0x25};
  CWeaveCards weave;
  ASSERT_TRUE(weave.SetCards(four, 4));
  weave.m_nX = 200;
  weave.m_nY = 200;
  // Hiding turns the cards into backs, drawn as card byte 0, except the middle one of the row,
  // which still tells what the weave is made of.
  weave.m_cbHide = 1;
  weave.m_cbShown = 1;
  Canvas hidden(kW, kH);
  weave.Draw(&hidden.dc);
  EXPECT_EQ(hidden.Diff(*Expected({{STRIP_TABLE_BOTTOM, 0, 170, 295},
                                   {STRIP_TABLE_BOTTOM, 0x25, 155, 295},
                                   {STRIP_TABLE_BOTTOM, 0, 140, 295},
                                   {STRIP_TABLE_RIGHT, 0, 140, 320}})),
            0);
  // Unshown wins over the middle face: m_cbHide is still 1, yet no face remains.
  weave.m_cbShown = 0;
  Canvas unshown(kW, kH);
  weave.Draw(&unshown.dc);
  EXPECT_EQ(unshown.Diff(*Expected({{STRIP_TABLE_BOTTOM, 0, 170, 295},
                                    {STRIP_TABLE_BOTTOM, 0, 155, 295},
                                    {STRIP_TABLE_BOTTOM, 0, 140, 295},
                                    {STRIP_TABLE_RIGHT, 0, 140, 320}})),
            0);
}

TEST_F(TableCardsTest, SettersPastCapacityKeepTheOldContents) {
  // Longer than the largest request, so even the refused calls get a source that holds enough
  // bytes.
  const BYTE many[40] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  CWeaveCards weave;
  ASSERT_TRUE(weave.SetCards(many, 3));
  // The source is shifted by one so that a partial copy would show: slot 0 would become 0x02 and
  // slot 3 would become 0x05.
  EXPECT_FALSE(weave.SetCards(many + 1, 6));
  EXPECT_EQ(weave.m_wCardCount, 3);
  EXPECT_EQ(weave.m_cbCards[0], 0x01);
  EXPECT_EQ(weave.m_cbCards[3], 0);
  // A count of zero clears the old bytes as well as accepting a null source.
  ASSERT_TRUE(weave.SetCards(nullptr, 0));
  EXPECT_EQ(weave.m_cbCards[0], 0);

  CDiscardCards discards;
  ASSERT_TRUE(discards.SetCards(many, 2));
  EXPECT_FALSE(discards.SetCards(many + 1, 23));
  EXPECT_EQ(discards.m_wCardCount, 2);
  EXPECT_EQ(discards.m_cbCards[1], 0x02);

  CTableCards table;
  ASSERT_TRUE(table.SetCards(many, 7));
  EXPECT_FALSE(table.SetCards(many + 1, 37));
  EXPECT_EQ(table.m_wCardCount, 7);
  EXPECT_EQ(table.m_cbCards[6], 0x07);
  // Null with a count means that many unknown cards: the count is kept and the bytes become 0.
  ASSERT_TRUE(table.SetCards(nullptr, 3));
  EXPECT_EQ(table.m_wCardCount, 3);
  EXPECT_EQ(table.m_cbCards[0], 0);
}

TEST_F(TableCardsTest, TheTwentyThirdDiscardPushesOutTheOldestAndPlacesShift) {
  CDiscardCards discards;
  // Values run from 0x21 to 0x2C and then start again at 0x21, so the front slot reveals whether
  // exactly one card was dropped.
  for (BYTE i = 0; i < 22; ++i) discards.AddCard(static_cast<BYTE>(0x21 + i % 12));
  discards.AddCard(0x0A);
  ASSERT_EQ(discards.m_wCardCount, 22);
  EXPECT_EQ(discards.m_cbCards[0], 0x22);  // the first 0x21 left
  EXPECT_EQ(discards.m_cbCards[21], 0x0A);
  // Bottom seat: 13 places to the left of x, then the same places again.
  discards.m_nDirection = 1;
  discards.m_nX = 300;
  discards.m_nY = 100;
  std::vector<At> expected;
  // Place 12 is at x = 120, and card 13 returns to 300 on the same line. Cards 13 to 21 thus cover
  // cards 0 to 8, which holds only when drawing runs from oldest to newest.
  for (int i = 0; i < 22; ++i) expected.push_back({STRIP_TABLE_BOTTOM, discards.m_cbCards[i], 300 - 15 * (i % 13), 100});
  Canvas drawn(kW, kH);
  discards.Draw(&drawn.dc);
  EXPECT_EQ(drawn.Diff(*Expected(expected)), 0);
}

TEST_F(TableCardsTest, DiscardsOfTheSideSeats) {
  const BYTE cards[14] = {0x01, 0x02, 0x13, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x21, 0x22, 0x23, 0x24};
  CDiscardCards discards;
  ASSERT_TRUE(discards.SetCards(cards, 14));
  discards.m_nX = 200;
  discards.m_nY = 200;
  std::vector<At> right, left;
  // The right seat runs downwards and wraps after 13 cards, so card 13 lies over card 0 at y =
  // 200.
  for (int i = 0; i < 14; ++i)
    right.push_back({StripForCard(STRIP_TABLE_RIGHT, cards[i]), cards[i], 200, 200 + 15 * (i % 13)});
  // The left seat runs upwards, wraps after 11 and draws the newest first. Card 0 is at 200 - 15 =
  // 185, card 10 at 35, and card 11 is back at 185 beneath card 0.
  for (int i = 13; i >= 0; --i)
    left.push_back({StripForCard(STRIP_TABLE_LEFT, cards[i]), cards[i], 200, 200 - 15 * ((i % 11) + 1)});
  discards.m_nDirection = 0;
  Canvas r(kW, kH);
  discards.Draw(&r.dc);
  EXPECT_EQ(r.Diff(*Expected(right)), 0);
  discards.m_nDirection = 2;
  Canvas l(kW, kH);
  discards.Draw(&l.dc);
  EXPECT_EQ(l.Diff(*Expected(left)), 0);
}

TEST_F(TableCardsTest, OpenHandsInEveryDirection) {
  const BYTE loose[3] = {0x01, 0x15, 0x2A};
  CTableCards table;
  ASSERT_TRUE(table.SetCards(loose, 3));
  table.m_nX = 200;
  table.m_nY = 200;
  // Loose cards and groups are set together because the direction decides which are drawn: the
  // side seats use the loose cards, direction 1 uses the groups.
  table.m_cbGroupCount = 2;
  table.m_cbGroupSize[0] = 3;
  table.m_cbGroupSize[1] = 2;
  const BYTE g0[3] = {0x11, 0x01, 0x01}, g1[2] = {0x2C, 0x2C};
  std::copy(g0, g0 + 3, table.m_cbGroupCards[0]);
  std::copy(g1, g1 + 2, table.m_cbGroupCards[1]);
  const struct {
    int direction;
    std::vector<At> expected;
  } cases[] = {
      {0,
       {{STRIP_TABLE_RIGHT, 0x2A, 200, 200},
        {STRIP_TABLE_RIGHT_JING, 0x15, 200, 216},
        {STRIP_TABLE_RIGHT, 0x01, 200, 232}}},
      {1,
       {{STRIP_HAND_JING, 0x11, 140, 155},
        {STRIP_HAND, 0x01, 140, 175},
        {STRIP_HAND, 0x01, 140, 195},
        {STRIP_HAND, 0x2C, 170, 155},
        {STRIP_HAND, 0x2C, 170, 175}}},
      {2,
       {{STRIP_TABLE_LEFT, 0x01, 200, 152},
        {STRIP_TABLE_LEFT_JING, 0x15, 200, 168},
        {STRIP_TABLE_LEFT, 0x2A, 200, 184}}},
  };
  // Loose cards are 16 pixels apart. Direction 0 lists them from last to first, downwards from y =
  // 200; direction 2 starts at 200 - 3 * 16 = 152 and keeps their order. In direction 1 each group
  // is a column, 30 pixels from the next, with its cards 20 pixels apart from y = 155.
  for (const auto& c : cases) {
    table.m_nDirection = c.direction;
    Canvas drawn(kW, kH);
    table.Draw(&drawn.dc);
    EXPECT_EQ(drawn.Diff(*Expected(c.expected)), 0) << "direction " << c.direction;
  }
}

}  // namespace
}  // namespace fenrow::test
