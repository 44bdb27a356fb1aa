// The own hand: arranging into columns, hit-testing, moving cards between
// columns, removing cards and what is drawn.

#include <gtest/gtest.h>

#include "tessik/controls/HandCardControl.h"
#include "tessik/tests/Fixture.h"

namespace tessik {
namespace {

using test::HgeCanvas;

// A position packs the column into the high byte and the row into the low byte, with row 0 at the
// bottom. Pos(1, 0xFF) is 0x01FF.
constexpr std::uint16_t Pos(int col, int row) { return static_cast<std::uint16_t>(col << 8 | row); }

// Lists the cards of each column from the bottom up. Empty columns are skipped, so a place in the
// result equals the column number only while the used columns stand together from 0. What lies
// above cbCount is not copied; tests that care about it read GetColumn.
std::vector<std::vector<std::uint8_t>> Columns(const CHandCardControl& hand) {
  std::vector<std::vector<std::uint8_t>> out;
  for (int i = 0; i < CHandCardControl::MAX_COLUMNS; ++i) {
    const tagHandColumn& c = hand.GetColumn(i);
    if (c.cbCount == 0) continue;
    out.emplace_back(c.cbCards, c.cbCards + c.cbCount);
  }
  return out;
}

// Builds a hand that is active, shown and drawn once. Without that Draw, GetLeft would not yet fit
// the columns, and the tests reckon their mouse points from it. EXPECT_TRUE is used since the
// ASSERT macros need a function returning void.
CHandCardControl HandOf(std::vector<std::uint8_t> cards) {
  CHandCardControl hand;
  hand.SetBenchmarkPos(500, 400, 1, 0);
  EXPECT_TRUE(hand.SetHandCards(cards.data(), static_cast<std::uint16_t>(cards.size())));
  hand.SetActive(true);
  hand.SetShow(true);
  hand.Draw();  // the left x follows the columns
  return hand;
}

TEST(HandArrangement, ColumnsByValue) {
  using Cols = std::vector<std::vector<std::uint8_t>>;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> cards;
    Cols columns;
    std::vector<int> markers;
  };
  // Three or four cards of one kind get a column of their own with marker 1, which locks it.
  // Otherwise the small and big cards of a value share one column with the small ones below, so
  // 0x17, 0x07, 0x17 becomes 0x07, 0x17, 0x17.
  const Case cases[] = {
      {"a locked three and an unmarked single", {0x02, 0x12, 0x02, 0x02}, {{0x02, 0x02, 0x02}, {0x12}}, {1, 0}},
      {"one mixed column, small at the bottom", {0x17, 0x07, 0x17}, {{0x07, 0x17, 0x17}}, {0}},
      {"values in order, two each at most share", {0x1A, 0x03, 0x13, 0x01, 0x11, 0x11}, {{0x01, 0x11, 0x11}, {0x03, 0x13}, {0x1A}}, {0, 0, 0}},
      {"four held and three held", {0x05, 0x05, 0x05, 0x05, 0x15, 0x15, 0x15}, {{0x05, 0x05, 0x05, 0x05}, {0x15, 0x15, 0x15}}, {1, 1}},
      {"three small and one big", {0x09, 0x09, 0x09, 0x19}, {{0x09, 0x09, 0x09}, {0x19}}, {1, 0}},
  };
  for (const Case& c : cases) {
    CHandCardControl hand;
    ASSERT_TRUE(hand.SetHandCards(c.cards.data(), static_cast<std::uint16_t>(c.cards.size()))) << c.what;
    EXPECT_EQ(Columns(hand), c.columns) << c.what;
    for (std::size_t i = 0; i < c.markers.size(); ++i) EXPECT_EQ(hand.GetColumn(static_cast<int>(i)).cbMarker, c.markers[i]) << c.what;
  }
}

TEST(HandArrangement, RefusedHandsKeepTheOldOne) {
  CHandCardControl hand;
  std::uint8_t old[2] = {0x01, 0x02};
  ASSERT_TRUE(hand.SetHandCards(old, 2));
  std::vector<std::uint8_t> tooMany(22, 0x01);
  // The values run 1 to 10 twice and then 1, 2, so no kind is held more than three times and the
  // count of 22 is the one thing wrong.
  for (int i = 0; i < 22; ++i) tooMany[i] = static_cast<std::uint8_t>(1 + i % 10);
  EXPECT_FALSE(hand.SetHandCards(tooMany.data(), 22));
  std::uint8_t notCards[2] = {0x01, 0x2B};
  EXPECT_FALSE(hand.SetHandCards(notCards, 2));
  std::uint8_t fiveOfAKind[5] = {0x04, 0x04, 0x04, 0x04, 0x04};
  EXPECT_FALSE(hand.SetHandCards(fiveOfAKind, 5));
  EXPECT_EQ(hand.GetCardCount(), 2);
  EXPECT_EQ(Columns(hand), (std::vector<std::vector<std::uint8_t>>{{0x01}, {0x02}}));
  std::uint8_t out[2];
  // A buffer too small for the hand gives 0, not a part of the hand.
  EXPECT_EQ(hand.GetHandCards(out, 1), 0) << "a buffer too small";
  EXPECT_EQ(hand.GetHandCards(out, 2), 2);
  EXPECT_EQ(out[1], 0x02);
}

TEST(HandHitTest, PositionsAroundAndOverTheColumns) {
  // Columns: locked three small 2s, then big 2, then small 3.
  CHandCardControl hand = HandOf({0x02, 0x02, 0x02, 0x12, 0x03});
  const float L = hand.GetLeft(), T = hand.GetTop();
  // Three columns of 35 pixels make 105, halved in whole numbers to 52, so the left edge is 448.
  ASSERT_EQ(L, 500 - (35 * 3) / 2);
  struct Case {
    const char* what;
    float x, y;
    std::uint16_t expected;
  };
  // The bottom card starts at T + 105 and is 127 high, so the hand ends at T + 232. Each row above
  // it adds 35 pixels: T + 80 is row 1, the first free place over a single card, while T + 20 is
  // row 3 and gives row 0xFF. With five cards an empty column 3 is still named by its number, but
  // column 6 gives 0xFF.
  const Case cases[] = {
      {"left of the hand", L - 1, T + 150, NEW_COLUMN},
      {"above", L + 40, T - 1, NO_POSITION},
      {"below", L + 40, T + 233, NO_POSITION},
      {"the locked column", L + 10, T + 200, NO_POSITION},
      {"the single card of column 1", L + 40, T + 200, Pos(1, 0)},
      {"the free place above it", L + 40, T + 80, Pos(1, 1)},
      {"over column 1 but higher still", L + 40, T + 20, Pos(1, 0xFF)},
      {"an empty column within the card count", L + 3 * 35 + 5, T + 200, Pos(3, 0)},
      {"a column past the card count", L + 6 * 35 + 5, T + 200, Pos(0xFF, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(hand.HitTest(c.x, c.y), c.expected) << c.what;
}

TEST(HandMoves, RefusalsChangeNothing) {
  // Columns: 0 locked small 5s, 1 big 5, 2 small 6 + big 6 + big 6? (2 and 2 share) -> 6,16,16 ; 3 small 7 x2 + big 7 x2 (full).
  CHandCardControl hand = HandOf({0x05, 0x05, 0x05, 0x15, 0x06, 0x16, 0x16, 0x07, 0x07, 0x17, 0x17});
  const auto before = Columns(hand);
  ASSERT_EQ(before.size(), 4u);
  struct Case {
    const char* what;
    std::uint16_t from, to;
  };
  // A column has four places, rows 0 to 3, so row 4 is out of range at either end of a move. One
  // hand serves the whole table, so a refused move that changed something would also spoil the
  // cases after it.
  const Case cases[] = {
      {"out of a locked column", Pos(0, 0), Pos(1, 1)},
      {"onto a locked column", Pos(1, 0), Pos(0, 3)},
      {"onto a full column", Pos(1, 0), Pos(3, 2)},
      {"from row 4", Pos(3, 4), Pos(1, 1)},
      {"to row 4", Pos(1, 0), Pos(2, 4)},
      {"from an empty place", Pos(1, 2), Pos(2, 0)},
      {"from column 20", Pos(20, 0), Pos(1, 0)},
      {"onto the same place", Pos(2, 1), Pos(2, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(hand.MoveCard(c.from, c.to)) << c.what;
    EXPECT_EQ(Columns(hand), before) << c.what;
  }
  EXPECT_FALSE(hand.MoveCardToNewColumn(Pos(0, 1))) << "a locked card stays";
  EXPECT_EQ(Columns(hand), before);
}

TEST(HandMoves, CardsMoveSwapAndColumnsCloseUp) {
  CHandCardControl hand = HandOf({0x01, 0x12, 0x03, 0x13});
  ASSERT_EQ(Columns(hand), (std::vector<std::vector<std::uint8_t>>{{0x01}, {0x12}, {0x03, 0x13}}));
  EXPECT_TRUE(hand.MoveCard(Pos(2, 0), Pos(2, 1))) << "a swap within a column";
  EXPECT_EQ(Columns(hand)[2], (std::vector<std::uint8_t>{0x13, 0x03}));
  // The card is inserted at row 1 and pushes 0x03 up to row 2. Its old column is then empty and
  // closes up, so the target, column 2 in the call, is column 1 afterwards. Positions taken before
  // a move may not hold after it.
  EXPECT_TRUE(hand.MoveCard(Pos(0, 0), Pos(2, 1))) << "the only card of column 0 into column 2";
  EXPECT_EQ(Columns(hand), (std::vector<std::vector<std::uint8_t>>{{0x12}, {0x13, 0x01, 0x03}}));
  EXPECT_EQ(hand.GetColumn(2).cbCount, 0) << "the emptied column is gone";
  // A new column is put in front, so the others shift one to the right.
  EXPECT_TRUE(hand.MoveCardToNewColumn(Pos(1, 2)));
  EXPECT_EQ(Columns(hand), (std::vector<std::vector<std::uint8_t>>{{0x03}, {0x12}, {0x13, 0x01}}));
  EXPECT_EQ(hand.GetColumn(2).cbCards[2], 0xFF) << "empty places above the top card";
  EXPECT_TRUE(hand.RemoveCard(Pos(2, 0)));
  EXPECT_EQ(Columns(hand)[2], (std::vector<std::uint8_t>{0x01}));
  // An empty place may hold 0xFF or 0, so cbCount decides whether a card is there, not the byte.
  EXPECT_EQ(hand.GetColumn(2).cbCards[1], 0) << "a removal leaves 0";
  std::uint8_t gone[2] = {0x12, 0x0A};
  // No 0x0A is held, yet the call succeeds and still removes the 0x12, unlike
  // CGameRules::RemoveCards, which then refuses the whole list.
  EXPECT_TRUE(hand.RemoveCards(gone, 2));
  EXPECT_EQ(Columns(hand), (std::vector<std::vector<std::uint8_t>>{{0x03}, {0x01}}));
}

TEST(HandMoves, NoNewFirstColumnWithTwentyInUse) {
  // Twenty single columns by hand moves: every value small and big apart.
  std::vector<std::uint8_t> cards;
  for (int v = 1; v <= 10; ++v) cards.insert(cards.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(0x10 | v)});
  cards.push_back(0x01);
  CHandCardControl hand = HandOf(cards);  // ten mixed columns, the first of three cards
  // Each pass takes one card out of a shared column and so adds one column, from 10 to 20. With 21
  // cards in at most 20 columns some column holds two or more, so the searches for one end, both
  // here and after the loop.
  while (hand.GetUsedColumnCount() < 20) {
    int col = 0;
    while (hand.GetColumn(col).cbCount < 2) ++col;
    ASSERT_TRUE(hand.MoveCardToNewColumn(Pos(col, 0)));
  }
  const auto before = Columns(hand);
  int full = 0;
  while (hand.GetColumn(full).cbCount < 2) ++full;
  EXPECT_FALSE(hand.MoveCardToNewColumn(Pos(full, 0))) << "it would push the last column out";
  EXPECT_EQ(Columns(hand), before);
  int single = 0;
  while (hand.GetColumn(single).cbCount != 1) ++single;
  // The old column closes as the new one opens, so the number in use stays at 20.
  EXPECT_TRUE(hand.MoveCardToNewColumn(Pos(single, 0))) << "a single card leaves its own column free";
  EXPECT_EQ(hand.GetUsedColumnCount(), 20);
}

// The hover position may name a free place where a card could be put, but the hover card must then
// be 0, whatever filler byte lies there. T + 60 falls in row 2 and T + 95 in row 1. An inactive
// hand gives neither position nor card.
TEST(HandHover, AnEmptyPlaceGivesNoCard) {
  CHandCardControl hand = HandOf({0x04, 0x14});
  const float L = hand.GetLeft(), T = hand.GetTop();
  hand.UpdateHover(L + 10, T + 200);
  EXPECT_EQ(hand.GetHoverCard(), 0x04);
  hand.UpdateHover(L + 10, T + 60);  // the free place above the top card
  EXPECT_EQ(hand.GetHoverPos(), Pos(0, 2));
  EXPECT_EQ(hand.GetHoverCard(), 0) << "not the 0xFF of the empty place";
  ASSERT_TRUE(hand.RemoveCard(Pos(0, 1)));
  hand.UpdateHover(L + 10, T + 95);
  EXPECT_EQ(hand.GetHoverPos(), Pos(0, 1));
  EXPECT_EQ(hand.GetHoverCard(), 0) << "not the 0 a removal leaves";
  hand.SetActive(false);
  hand.UpdateHover(L + 10, T + 200);
  EXPECT_EQ(hand.GetHoverPos(), NO_POSITION);
  EXPECT_EQ(hand.GetHoverCard(), 0);
}

// TEST_F uses the fixture's name as the suite name, so this empty class gives the drawing tests
// their own.
class HandDrawing : public HgeCanvas {};

TEST_F(HandDrawing, ColumnsMarkersAndTheShowFlag) {
  CHandCardControl hand = HandOf({0x02, 0x02, 0x02, 0x12, 0x13});
  // The strip has 22 cells. A card's cell is case * 10 + value, so 0x13 is cell 13, and cell 21 is
  // the marker.
  hand.SetCardSprite(0, Strip(35, 127, 22, false));
  const float L = hand.GetLeft(), T = hand.GetTop();
  hand.OnMouseMove(L + 40, T + 200);
  hand.UpdateHover(L + 40, T + 200);  // clears the arranged markers
  Render([&] { hand.Draw(); });
  const int l = static_cast<int>(L), t = static_cast<int>(T);
  // A card's top edge lies at t + 105 - 35 * row, so the third card starts at t + 35, and a
  // covered card shows just its lower part's place in the column to the card drawn there.
  EXPECT_EQ(CellAt(l + 2, t + 35 + 2), 2) << "top card of a column of three";
  EXPECT_EQ(CellAt(l + 2, t + 105 + 100), 2) << "the bottom card shows whole";
  EXPECT_EQ(CellAt(l + 35 + 2, t + 105 + 2), 21) << "the insertion marker over the hovered card";
  EXPECT_EQ(CellAt(l + 70 + 2, t + 105 + 2), 13);

  // HitTest is the only call between the two draws, so it is what turns on the locked column's
  // marker. It is more than a query, and an extra call can change the next picture.
  EXPECT_EQ(hand.HitTest(L + 10, T + 200), NO_POSITION);
  Render([&] { hand.Draw(); });
  EXPECT_EQ(CellAt(l + 2, t + 35 + 2), 21) << "the locked column's marker";

  hand.SetShow(false);
  hand.UpdateHover(L + 70, T + 200);
  EXPECT_EQ(hand.GetHoverCard(), 0x13) << "hover works with nothing shown";
  // The drag starts while nothing is shown, so the samples below also cover the dragged card.
  // Their step of 7 pixels is far smaller than a card.
  hand.SetDragState(true, L + 70, T + 200);
  EXPECT_EQ(hand.GetDragSource(), Pos(2, 0));
  Render([&] { hand.Draw(); });
  for (int x = 0; x < kWidth; x += 7)
    for (int y = t - 70; y < t + 240; y += 7) ASSERT_EQ(Pixel(x, y), 0u) << x << "," << y;
}

TEST_F(HandDrawing, DraggedCardAndNewColumnMarker) {
  CHandCardControl hand = HandOf({0x05, 0x16});
  hand.SetCardSprite(0, Strip(35, 127, 22, false));
  const float L = hand.GetLeft(), T = hand.GetTop();
  hand.OnMouseMove(L + 40, T + 200);
  hand.SetDragState(true, L + 40, T + 200);
  hand.OnMouseMove(L + 300, T + 10);  // right of the range: held at its end
  Render([&] { hand.Draw(); });
  // The cursor is held half a card past the last column, at L + 70 + 17. The dragged card is
  // centred on it, 17 pixels to the left and 63 up, half of 35 and 127 in whole numbers.
  const int cx = static_cast<int>(L + 35 * 2 + 17);
  EXPECT_EQ(CellAt(cx - 17 + 2, static_cast<int>(T + 10 - 63 + 2)), 16) << "the dragged card follows the cursor";

  hand.OnMouseMove(L - 30, T + 150);  // 30 px left: the cursor stays at the range's end
  hand.UpdateHover(L - 30, T + 150);
  EXPECT_EQ(hand.HitTest(L - 30, T + 150), NEW_COLUMN);
  // The new column's marker stands one card width left of the hand, in the bottom row.
  const int mx = static_cast<int>(L - 35) + 2, my = static_cast<int>(T + 105) + 2;
  Render([&] { hand.Draw(); });
  EXPECT_EQ(CellAt(mx, my), 21) << "the new-column marker";
  // Dropped there: the marker goes with the drag, the mouse resting where it was.
  hand.SetDragState(false, L - 17, T + 150);
  hand.OnMouseMove(L - 17, T + 150);
  Render([&] { hand.Draw(); });
  EXPECT_NE(CellAt(mx, my), 21) << "no marker left behind";
}

}  // namespace
}  // namespace tessik
