/*
 * Draws the table's card controls on off-screen canvases and compares the pixels with single cards
 * placed at expected coordinates. A test fills a control through its setters, gives it an anchor
 * point and a direction, and calls Draw; a second canvas built card by card, or a probe for one
 * card, then shows whether faces, backs and places agree. The setters are also tested alone: a
 * refused call has to leave the earlier cards or count in place.
 */
#include "quenbry/controls/TableCards.h"

#include <gtest/gtest.h>

#include <vector>

#include "quenbry/tests/Fixture.h"

namespace quenbry::test {
namespace {

constexpr int kSize = 400;

// Fits both row types because they share the two member names. The braces hold pointers, which
// cannot become BYTE elements, so the iterator-range constructor is chosen.
template <class Row>
std::vector<BYTE> Cards(const Row& r) {
  return {r.m_cbCards, r.m_cbCards + r.m_wCardCount};
}

using TableCardsTest = ControlsTest;

TEST_F(TableCardsTest, StripsHaveTheirCellsAndNominalSizes) {
  // Cell and nominal size are separate: STRIP_LEFT has cells of 106 by 30 but a nominal 30 by 106,
  // so one cannot stand in for the other.
  const struct {
    int strip, cellWidth, cellHeight, width, height;
  } cases[] = {{STRIP_BOTTOM, 30, 106, 30, 106},      {STRIP_LEFT, 106, 30, 30, 106},
               {STRIP_TABLE_LEFT, 53, 15, 46, 13},    {STRIP_TABLE_RIGHT, 53, 15, 46, 13},
               {STRIP_TABLE_BOTTOM, 13, 46, 13, 46},  {STRIP_LARGE, 45, 184, 45, 184}};
  for (const auto& c : cases) {
    zipai::CCardStripImage& strip = g_CardResource.Strip(c.strip);
    EXPECT_EQ(strip.m_nCellWidth, c.cellWidth) << c.strip;
    EXPECT_EQ(strip.m_nCellHeight, c.cellHeight) << c.strip;
    EXPECT_EQ(strip.m_nWidth, c.width) << c.strip;
    EXPECT_EQ(strip.m_nHeight, c.height) << c.strip;
  }
}

TEST_F(TableCardsTest, RowsKeepTheNewestSixteenAndDrawByDirection) {
  CTurnedCards turned;
  CDiscardCards played;
  // Seventeen cards enter rows of sixteen, so the oldest, 0x01, drops out and 0x02 moves to the
  // front.
  for (BYTE i = 0; i < 17; ++i) {
    turned.AddCard(CGameRules::IndexToCard(i));
    played.AddCard(CGameRules::IndexToCard(i));
  }
  ASSERT_EQ(turned.m_wCardCount, 16);
  EXPECT_EQ(turned.m_cbCards[0], 0x02);  // the first card dropped
  EXPECT_EQ(Cards(turned), Cards(played));
  const BYTE three[3] = {0x01, 0x12, 0x23};
  const struct {
    bool turnedRow;
    int direction, strip;
    int dx, dy;  // from (x, y) to card i, per card
    int x0, y0;  // card 0 from (x, y)
  } cases[] = {
      {true, 0, STRIP_TABLE_RIGHT, 0, 14, 0, 0},   {true, 1, STRIP_TABLE_BOTTOM, -13, 0, -13, 0},
      {true, 2, STRIP_TABLE_LEFT, 0, -14, 0, -14}, {false, 0, STRIP_TABLE_BOTTOM, -13, 0, -13, 0},
      {false, 1, STRIP_TABLE_BOTTOM, 13, 0, 0, 0}, {false, 2, STRIP_TABLE_BOTTOM, 13, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Canvas canvas(kSize, kSize);
    const int x = 200, y = 200;
    // Both rows live on across the cases, so SetCards has to replace the earlier cards, sixteen at
    // first, rather than add to them.
    if (c.turnedRow) {
      ASSERT_TRUE(turned.SetCards(three, 3));
      turned.m_nX = x, turned.m_nY = y, turned.m_nDirection = c.direction;
      turned.Draw(&canvas.dc);
    } else {
      ASSERT_TRUE(played.SetCards(three, 3));
      played.m_nX = x, played.m_nY = y, played.m_nDirection = c.direction;
      played.Draw(&canvas.dc);
    }
    Canvas expected(kSize, kSize);
    for (int i = 0; i < 3; ++i) Card(expected, c.strip, three[i], x + c.x0 + c.dx * i, y + c.y0 + c.dy * i);
    EXPECT_EQ(canvas.Diff(expected), 0) << c.turnedRow << " " << c.direction;
  }
  BYTE seventeen[17] = {};
  EXPECT_FALSE(played.SetCards(seventeen, 17));
  EXPECT_EQ(played.m_wCardCount, 3);
}

TEST_F(TableCardsTest, OpponentHandsGroupByKindFromTheirSide) {
  Canvas blank(kSize, kSize);
  // Uses EXPECT because a fatal ASSERT returns without a value, which a lambda that returns a
  // canvas does not allow.
  const auto draw = [&](const BYTE* cards, BYTE count, bool concealed, int direction) {
    auto canvas = std::make_unique<Canvas>(kSize, kSize);
    COpponentHand hand;
    if (concealed)
      EXPECT_TRUE(hand.SetCardCount(count));
    else
      EXPECT_TRUE(hand.SetCards(cards, count));
    hand.m_nX = 100, hand.m_nY = 200, hand.m_nDirection = direction;
    hand.Draw(&canvas->dc);
    return canvas;
  };
  // The value decides the order before the colour: 0x01 and 0x11 lie together and 0x02 follows. In
  // direction 2 they run down the screen in steps of 16, from -49 to -17; direction 0 reverses
  // them, from 34 to 66. Direction 1 draws nothing.
  const BYTE cards[3] = {0x02, 0x11, 0x01};
  EXPECT_EQ(draw(cards, 0, false, 0)->Diff(blank), 0);
  EXPECT_EQ(draw(cards, 3, false, 1)->Diff(blank), 0);
  auto backs = draw(nullptr, 3, true, 0);
  for (int y : {34, 50, 66}) EXPECT_EQ(Overdraw(*backs, STRIP_TABLE_RIGHT, 0, 100, 200 + y), 0) << y;
  auto left = draw(cards, 3, false, 2);
  EXPECT_EQ(Overdraw(*left, STRIP_TABLE_LEFT, 0x01, 100, 200 - 49), 0);
  EXPECT_EQ(Overdraw(*left, STRIP_TABLE_LEFT, 0x11, 100, 200 - 33), 0);
  EXPECT_EQ(Overdraw(*left, STRIP_TABLE_LEFT, 0x02, 100, 200 - 17), 0);
  auto right = draw(cards, 3, false, 0);
  EXPECT_EQ(Overdraw(*right, STRIP_TABLE_RIGHT, 0x02, 100, 200 + 34), 0);
  EXPECT_EQ(Overdraw(*right, STRIP_TABLE_RIGHT, 0x11, 100, 200 + 50), 0);
  EXPECT_EQ(Overdraw(*right, STRIP_TABLE_RIGHT, 0x01, 100, 200 + 66), 0);

  COpponentHand hand;
  EXPECT_TRUE(hand.SetCardCount(22));
  EXPECT_FALSE(hand.SetCardCount(23));
  EXPECT_EQ(hand.m_cbCardCount, 22);
}

// The faces run through the card indexes, so up to 24 cards all differ and an exchanged card shows
// in the pixels.
tagWeaveItem Weave(std::uint16_t kind, int count, BYTE faceDown = 0) {
  tagWeaveItem w{};
  w.wWeaveKind = kind;
  for (int i = 0; i < count; ++i) w.cbCardData[i] = CGameRules::IndexToCard(static_cast<std::uint8_t>(i % 24));
  w.cbCardCount = static_cast<std::uint8_t>(count);
  w.cbConcealFlags = faceDown;
  return w;
}

TEST_F(TableCardsTest, WeavesTakeTheirKindsCards) {
  const struct {
    std::uint16_t kind;
    bool ok;
    int count;
  } cases[] = {{0, true, 0},           {ACT_ZHAO, true, 4},     {ACT_CHI, true, 4},     {ACT_DUI, true, 3},
               {ACT_KAN, true, 3},     {ACT_JU, true, 3},       {ACT_KUA, true, 4},     {ACT_KUA_LOW, true, 5},
               {ACT_KUA_HIGH, true, 5}, {ACT_KUA_FULL, true, 6}, {ACT_DOUBLE_DRAGON_1, true, 9},
               {ACT_NEST, true, 12},   {3, false, 2},           {ACT_YAKOU, false, 2}};
  for (const auto& c : cases) {
    CWeaveCards w;
    // Old content that a refused kind must leave alone. Kind 0 is accepted instead and empties the
    // weave.
    w.m_wCardCount = 2;
    w.m_cbCards[0] = w.m_cbCards[1] = 0x07;
    // The item offers twelve cards, but the control takes the number its kind calls for: a dui
    // keeps 3 of them.
    tagWeaveItem item = Weave(c.kind, 12, 0x01);
    if (c.kind == ACT_ZHAO || c.kind == ACT_CHI) item = Weave(c.kind, 4, 0x01);  // four nonzero cards
    EXPECT_EQ(w.SetWeave(item), c.ok) << c.kind;
    EXPECT_EQ(w.m_wCardCount, c.count) << c.kind;
    EXPECT_EQ(w.m_cbCards[0], c.ok ? (c.count ? item.cbCardData[0] : 0) : 0x07) << c.kind;
    EXPECT_EQ(w.m_cbFaceDown, c.ok ? 0x01 : 0) << c.kind;
  }
}

TEST_F(TableCardsTest, WeaveOffsetsAndFaceDownGroups) {
  // The nine offsets equal 23 * i / 4 in whole numbers: card 5 gives 115 / 4 = 28. Working each
  // out from the start ends at 46, where a fixed step of 5 would end at 40.
  const auto offsets = [](int n, int direction) {
    CWeaveCards w;
    w.m_nDirection = direction;
    w.m_wCardCount = static_cast<std::uint16_t>(n);
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(w.CardOffset(i));
    return v;
  };
  EXPECT_EQ(offsets(5, 0), (std::vector<int>{0, 9, 18, 27, 36}));
  EXPECT_EQ(offsets(9, 2), (std::vector<int>{0, 5, 11, 17, 23, 28, 34, 40, 46}));
  EXPECT_EQ(offsets(12, 1), (std::vector<int>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44}));
  EXPECT_EQ(offsets(3, 0), (std::vector<int>{0, 13, 26}));
  EXPECT_EQ(offsets(3, 1), (std::vector<int>{0, 12, 24}));

  // A 9-card weave with face-down byte 0x12: back, four faces, two backs, two faces.
  CWeaveCards w;
  // Each half of 0x12 counts the backs that lead its group, 1 in the first five and 2 in the next
  // four, so places 0, 5 and 6 show backs.
  ASSERT_TRUE(w.SetWeave(Weave(ACT_DOUBLE_DRAGON, 9, 0x12)));
  w.m_nX = 100, w.m_nY = 100, w.m_nDirection = 1;
  Canvas canvas(kSize, kSize);
  w.Draw(&canvas.dc);
  const int at[9] = {0, 5, 11, 17, 23, 28, 34, 40, 46};
  const bool back[9] = {true, false, false, false, false, true, true, false, false};
  Canvas expected(kSize, kSize);
  for (int i = 0; i < 9; ++i) Card(expected, STRIP_TABLE_BOTTOM, back[i] ? 0 : w.m_cbCards[i], 100 + at[i], 195);
  EXPECT_EQ(canvas.Diff(expected), 0);
  // Twelve cards in fours: a = 1, c = 2, b = 3.
  ASSERT_TRUE(w.SetWeave(Weave(ACT_NEST, 12, 0x1B)));
  const bool nest[12] = {true, false, false, false, true, true, false, false, true, true, true, false};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w.IsFaceDown(i), nest[i]) << i;
}

TEST_F(TableCardsTest, WeavesLieAlongTheirSeatsLine) {
  // Direction 0 runs up the screen, with cards at (180, 200), (180, 187) and (180, 174). Direction
  // 2 runs down, and 1 runs to the right, 95 below the anchor.
  const struct {
    int direction, strip, x, y, dx, dy;
  } cases[] = {{0, STRIP_TABLE_RIGHT, -20, 0, 0, -13}, {1, STRIP_TABLE_BOTTOM, 0, 95, 12, 0},
               {2, STRIP_TABLE_LEFT, -26, 0, 0, 13}};
  for (const auto& c : cases) {
    CWeaveCards w;
    ASSERT_TRUE(w.SetWeave(Weave(ACT_DUI, 3)));
    w.m_nX = 200, w.m_nY = 200, w.m_nDirection = c.direction;
    Canvas canvas(kSize, kSize);
    w.Draw(&canvas.dc);
    Canvas expected(kSize, kSize);
    for (int i = 0; i < 3; ++i) Card(expected, c.strip, w.m_cbCards[i], 200 + c.x + c.dx * i, 200 + c.y + c.dy * i);
    EXPECT_EQ(canvas.Diff(expected), 0) << c.direction;
  }
}

}  // namespace
}  // namespace quenbry::test
