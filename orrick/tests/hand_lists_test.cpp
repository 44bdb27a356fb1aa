/*
 * Checks how ArrangeHandLists splits a hand, given as copies held per card index, into lists of
 * cards, one per column. Accepted hands go through Arrange, which builds the count table, runs the
 * split and returns the filled columns as vectors. The refused hand calls the function directly,
 * because its test has to look at the output arrays themselves.
 */
#include "orrick/controls/CardColumn.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orrick::test {
namespace {

// Each block of eight indexes shares a high digit: index 18 is 2 * 8 + 2 and comes back as 0x23.
// Empty columns are dropped, so the result's size is the number in use.
std::vector<std::vector<BYTE>> Arrange(const std::vector<std::pair<int, int>>& held) {
  BYTE counts[MAX_INDEX] = {};
  for (auto [index, n] : held) counts[index] = static_cast<BYTE>(n);
  BYTE lists[kHandColumns][CCardColumn::kMaxCards];
  BYTE sizes[kHandColumns];
  EXPECT_TRUE(ArrangeHandLists(counts, lists, sizes));
  std::vector<std::vector<BYTE>> out;
  for (int i = 0; i < kHandColumns; ++i)
    if (sizes[i] > 0) out.emplace_back(lists[i], lists[i] + sizes[i]);
  return out;
}

TEST(ArrangeHandLists, TriplesThenSentencesThenFoursOfLeftovers) {
  using L = std::vector<std::vector<BYTE>>;
  EXPECT_EQ(Arrange({{1, 3}, {0, 1}, {8, 1}, {16, 1}, {2, 1}, {3, 1}}),
            (L{{0x02, 0x02, 0x02}, {0x01, 0x11, 0x21}, {0x03, 0x04}}));
  EXPECT_EQ(Arrange({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}),
            (L{{0x01, 0x02, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x08}}));
  // A four of a kind is one list; a sentence takes every copy of its value.
  EXPECT_EQ(Arrange({{5, 4}, {2, 2}, {18, 1}, {9, 1}}), (L{{0x06, 0x06, 0x06, 0x06}, {0x03, 0x03, 0x23}, {0x12}}));
}

TEST(ArrangeHandLists, EightTwoCardSentences) {
  std::vector<std::pair<int, int>> held;
  for (int v = 0; v < 8; ++v) held.push_back({v, 1}), held.push_back({v + 8, 1});
  const auto lists = Arrange(held);
  ASSERT_EQ(lists.size(), 8u);
  EXPECT_EQ(lists[0], (std::vector<BYTE>{0x01, 0x11}));
  EXPECT_EQ(lists[7], (std::vector<BYTE>{0x08, 0x18}));
}

TEST(ArrangeHandLists, ATenthListGoesIntoTheNinthColumn) {
  // Two triples and eight sentences: ten lists for nine columns.
  std::vector<std::pair<int, int>> held = {{0, 3}, {1, 3}, {8, 1}, {16, 1}, {9, 1}, {17, 1}};
  for (int v = 2; v < 8; ++v) held.push_back({v, 1}), held.push_back({v + 8, 1}), held.push_back({v + 16, 1});
  const auto lists = Arrange(held);
  ASSERT_EQ(lists.size(), 9u);
  size_t total = 0;
  // Merging must not lose cards: 6 in triples, 4 in the two short sentences and 6 * 3 in the rest
  // make 28.
  for (const auto& l : lists) total += l.size();
  EXPECT_EQ(total, 28u);
  EXPECT_EQ(lists[8], (std::vector<BYTE>{0x07, 0x17, 0x27, 0x08, 0x18, 0x28}));
}

TEST(ArrangeHandLists, MoreThanFourOfAKindIsRefused) {
  BYTE bad[MAX_INDEX] = {};
  bad[3] = 5;
  // Markers in the first elements show that a refusal leaves the caller's arrays as they were.
  BYTE out[kHandColumns][CCardColumn::kMaxCards] = {{0x77}};
  BYTE sizes[kHandColumns] = {9};
  EXPECT_FALSE(ArrangeHandLists(bad, out, sizes));
  EXPECT_EQ(out[0][0], 0x77);
  EXPECT_EQ(sizes[0], 9);
}

}  // namespace
}  // namespace orrick::test
