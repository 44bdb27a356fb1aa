/*
 * Checks how a hand is spread over seven columns of at most nine cards. ArrangeHand rebuilds the
 * columns from kind counts and marks, AddCardToColumns puts single cards into what is there, and
 * LockKindInColumns sets one locked kind on all of them. The layouts are compared whole, empty
 * columns included, because the position of each card matters as much as its presence.
 */
#include "pallowe/rules/HandColumns.h"

#include <gtest/gtest.h>

#include <vector>

namespace pallowe {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies only the places in use, so bytes behind a column's count never enter a comparison.
std::vector<Bytes> Layout(const HandColumns& columns) {
  std::vector<Bytes> out;
  for (const tagHandColumn& c : columns) out.emplace_back(c.cbCards, c.cbCards + c.cbCount);
  return out;
}

TEST(PalloweHandColumns, FoursThenTriplesThenFivePerColumn) {
  KindCounts counts = {};
  // Nineteen cards. The two same-kind columns come first, then the groups 3-4-5 and character 1
  // with two 1s. The six cards left over follow in kind order, five to a column, which pushes 0x28
  // into a column of its own.
  counts[20] = 4;                                  // character 11 four times
  counts[3] = 3;                                   // number 4 three times
  counts[12] = counts[13] = counts[14] = 1;        // characters 3 4 5
  counts[10] = 1, counts[0] = 2;                   // character 1 and two 1s
  counts[1] = 1, counts[5] = 2, counts[9] = 2, counts[17] = 1;
  const FlowerCounts flower = {1, 0, 0, 0, 0};
  HandColumns columns;
  ASSERT_TRUE(ArrangeHand(counts, flower, columns));
  EXPECT_EQ(Layout(columns), (std::vector<Bytes>{
                                 {0x04, 0x04, 0x04},
                                 {0x2B, 0x2B, 0x2B, 0x2B},
                                 {0x23, 0x24, 0x25},
                                 {0x21, 0x11, 0x01},  // the first 1 placed takes the mark
                                 {0x02, 0x06, 0x06, 0x0A, 0x0A},
                                 {0x28},
                                 {},
                             }));
  for (const tagHandColumn& c : columns) EXPECT_TRUE(c.bArranged);
}

TEST(PalloweHandColumns, ThreeCopiesGoFirstAndTheTripleTakesOnlyWhatRemains) {
  struct Case {
    std::uint8_t second;  // copies of character 4 beside three character 3s and one character 5
    std::vector<Bytes> layout;
  };
  // The three character 3s leave none for a 3-4-5 group, so the 4s and the 5 share the next
  // column.
  const Case cases[] = {
      {1, {{0x23, 0x23, 0x23}, {0x24, 0x25}, {}, {}, {}, {}, {}}},
      {2, {{0x23, 0x23, 0x23}, {0x24, 0x24, 0x25}, {}, {}, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    KindCounts counts = {};
    counts[12] = 3, counts[13] = c.second, counts[14] = 1;
    HandColumns columns;
    ArrangeHand(counts, FlowerCounts{}, columns);
    EXPECT_EQ(Layout(columns), c.layout);
  }
}

TEST(PalloweHandColumns, TwentyCardsWithoutGroupsFillFourColumnsOfFive) {
  KindCounts counts = {};
  // The numbers 2 to 8 are all here in pairs, yet a run such as 2-3-4 gets no column of its own.
  // Filling by five may split a pair: one 0x04 ends the first column and the other opens the
  // second.
  for (const int kind : {1, 3, 4, 5, 12, 18, 10, 2, 7, 6}) counts[kind] = 2;
  HandColumns columns;
  ASSERT_TRUE(ArrangeHand(counts, FlowerCounts{0, 2, 0, 1, 0}, columns));
  EXPECT_EQ(Layout(columns), (std::vector<Bytes>{
                                 {0x02, 0x02, 0x13, 0x13, 0x04},
                                 {0x04, 0x05, 0x05, 0x06, 0x06},
                                 {0x17, 0x07, 0x08, 0x08, 0x21},
                                 {0x21, 0x23, 0x23, 0x29, 0x29},
                                 {},
                                 {},
                                 {},
                             }));
}

TEST(PalloweHandColumns, RearrangingEmptiesColumnsAndKeepsTheLock) {
  HandColumns columns;
  // The lock is set by the marked card but kept as a kind, so 0x13 is stored as 2.
  LockKindInColumns(columns, 0x13);
  AddCardToColumns(columns, 0x2C, 3);
  KindCounts counts = {};
  counts[0] = 1;
  ArrangeHand(counts, FlowerCounts{}, columns);
  EXPECT_EQ(Layout(columns), (std::vector<Bytes>{{0x01}, {}, {}, {}, {}, {}, {}}));
  for (const tagHandColumn& c : columns) EXPECT_EQ(c.cbLockedKind, 2);
}

TEST(PalloweHandColumns, TooManyCardsFillEveryColumnAndReportTheRest) {
  KindCounts counts = {};
  for (int k = 0; k < KIND_COUNT; ++k) counts[k] = 3;  // 66 cards, room for 63
  HandColumns columns;
  EXPECT_FALSE(ArrangeHand(counts, FlowerCounts{}, columns));
  for (const tagHandColumn& c : columns) EXPECT_EQ(c.cbCount, COLUMN_CARDS);

  KindCounts flood = {};
  // One kind far beyond the room of 7 * 9 = 63 must stop at the last column's ninth place.
  flood[4] = 255;
  EXPECT_FALSE(ArrangeHand(flood, FlowerCounts{}, columns));
  for (const tagHandColumn& c : columns) EXPECT_EQ(Bytes(c.cbCards, c.cbCards + c.cbCount), Bytes(9, 0x05));
}

TEST(PalloweHandColumns, AddCardFillsFromTheSeventhColumnDown) {
  HandColumns columns;
  // One place is free in the seventh column and none in the sixth. Of three cards the first fills
  // the seventh and the other two skip to the fifth. The result is the number placed, so 0 means
  // the card was invalid or nothing had room.
  columns[6].cbCount = 8;
  columns[5].cbCount = COLUMN_CARDS;
  EXPECT_EQ(AddCardToColumns(columns, 0x15, 3), 3);
  EXPECT_EQ(columns[6].cbCount, COLUMN_CARDS);
  EXPECT_EQ(columns[6].cbCards[8], 0x15);
  EXPECT_EQ(columns[5].cbCount, COLUMN_CARDS);
  EXPECT_EQ(Bytes(columns[4].cbCards, columns[4].cbCards + columns[4].cbCount), (Bytes{0x15, 0x15}));

  EXPECT_EQ(AddCardToColumns(columns, 0x0B, 1), 0);
  EXPECT_EQ(AddCardToColumns(columns, 0x00, 1), 0);

  HandColumns full;
  for (tagHandColumn& c : full) c.cbCount = COLUMN_CARDS;
  EXPECT_EQ(AddCardToColumns(full, 0x01, 1), 0);
}

TEST(PalloweHandColumns, LockKind) {
  HandColumns columns;
  LockKindInColumns(columns, 0x2C);
  for (const tagHandColumn& c : columns) EXPECT_EQ(c.cbLockedKind, 21);
  // Card 0 is how a lock is taken off.
  LockKindInColumns(columns, 0);
  for (const tagHandColumn& c : columns) EXPECT_EQ(c.cbLockedKind, INVALID_KIND);
}

}  // namespace
}  // namespace pallowe
