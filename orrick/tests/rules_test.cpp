/*
 * Pins down the card arithmetic and weave rules of CGameRules with fixed bytes and no window. A
 * card byte holds a colour 0 to 2 in its high half and a value 1 to 8 in its low half; its index
 * is colour * 8 + value - 1, so 0x11 is 8 and 0x28 is 23. The tests go from this conversion to
 * histograms, which count cards per index, and on to the layout, hu value and storage of weaves.
 * Bad bytes and full buffers are tried beside good input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orrick/rules/CardRules.h"

namespace orrick {
namespace {

using Cards = std::vector<std::uint8_t>;

TEST(CardHelpers, ConvertsEveryCardAndIndexBothWays) {
  for (std::uint8_t index = 0; index < MAX_INDEX; ++index) {
    const std::uint8_t card = CGameRules::IndexToCard(index);
    EXPECT_TRUE(IsValidCard(card)) << int(index);
    EXPECT_EQ(CGameRules::CardToIndex(card), index);
  }
  // The loop above would also pass with a shuffled but reversible order; these pairs fix the order
  // itself.
  struct Case { std::uint8_t card, index; };
  for (auto c : {Case{0x01, 0}, Case{0x11, 8}, Case{0x18, 15}, Case{0x28, 23}}) {
    EXPECT_EQ(CGameRules::CardToIndex(c.card), c.index);
    EXPECT_EQ(CGameRules::IndexToCard(c.index), c.card);
  }
}

TEST(CardHelpers, BytesThatAreNotCardsHaveNoIndex) {
  // 0x09 and 0x10 would otherwise land on the indices of 0x11 and 0x08.
  for (std::uint8_t card : {0x00, 0x09, 0x0F, 0x10, 0x19, 0x30, 0x31, 0xFF})
    EXPECT_EQ(CGameRules::CardToIndex(card), INVALID_INDEX) << std::hex << int(card);
  // By the formula 24 would become 0x31, a fourth colour. An index without a card gives 0 instead.
  EXPECT_EQ(CGameRules::IndexToCard(24), 0);
  EXPECT_EQ(CGameRules::IndexToCard(0xFF), 0);
}

TEST(CardHelpers, HistogramRoundTripAndOutputRoom) {
  std::uint8_t counts[MAX_INDEX] = {};
  counts[5] = 2;
  counts[17] = 1;
  std::uint8_t cards[20] = {};
  // Cards come out in index order, each as often as it was counted: index 5 twice gives 0x06 0x06,
  // and index 17 = 2 * 8 + 1 gives 0x22.
  ASSERT_EQ(CGameRules::HistogramToCards(counts, cards, 20), 3);
  EXPECT_EQ(Cards(cards, cards + 3), (Cards{0x06, 0x06, 0x22}));

  std::uint8_t back[MAX_INDEX];
  EXPECT_TRUE(CGameRules::CardsToHistogram(cards, 3, back));
  EXPECT_EQ(Cards(back, back + MAX_INDEX), Cards(counts, counts + MAX_INDEX));

  // A full histogram of 96 cards into a 20-card buffer writes 20 and stops.
  std::uint8_t full[MAX_INDEX];
  std::fill(full, full + MAX_INDEX, 4);
  std::uint8_t room[21];
  // Guard byte just behind the 20 bytes the call may fill; it must keep its value.
  room[20] = 0xEE;
  EXPECT_EQ(CGameRules::HistogramToCards(full, room, 20), 20);
  EXPECT_EQ(room[19], 0x05);  // five kinds of four
  EXPECT_EQ(room[20], 0xEE);
}

TEST(CardHelpers, CardsToHistogramSkipsBytesThatAreNotCards) {
  const std::uint8_t cards[] = {0x01, 0x31, 0x09, 0x28, 0x00};
  std::uint8_t counts[MAX_INDEX];
  // Starting from 9s shows that the histogram is cleared and not added to. The valid 0x01 and 0x28
  // are counted even though the other three bytes make the call return false.
  std::fill(counts, counts + MAX_INDEX, 9);
  EXPECT_FALSE(CGameRules::CardsToHistogram(cards, 5, counts));
  Cards expected(MAX_INDEX, 0);
  expected[0] = 1;
  expected[23] = 1;
  EXPECT_EQ(Cards(counts, counts + MAX_INDEX), expected);
}

// One row for three functions that share a signature. An empty expected list means the function
// returns 0 and writes nothing.
struct WeaveCase {
  const char* name;
  std::uint8_t (*fn)(std::uint8_t, std::uint8_t, std::uint8_t*);
  // arg is a card byte for GetWeaveCards and GetHandCardsOfWeave, but an index for
  // BuildWeaveCards.
  std::uint8_t kind, arg;
  Cards expected;
};

// ACT_CHI and ACT_JU take one value in all three colours; index 12 is 0x15 and so gives 0x05,
// 0x15, 0x25. The other accepted kinds repeat one card. GetHandCardsOfWeave leaves out the given
// card for chi, ju, dui and kai mao, so chi of 0x12 gives 0x02 and 0x22, while mao returns all
// four cards and kan none.
TEST(GameRules, WeaveCardLayouts) {
  const WeaveCase cases[] = {
      {"chi from colour 1", CGameRules::GetWeaveCards, ACT_CHI, 0x13, {0x03, 0x13, 0x23}},
      {"ju from colour 2", CGameRules::GetWeaveCards, ACT_JU, 0x21, {0x01, 0x11, 0x21}},
      {"kan", CGameRules::GetWeaveCards, ACT_KAN, 0x15, {0x15, 0x15, 0x15}},
      {"dui", CGameRules::GetWeaveCards, ACT_DUI, 0x08, {0x08, 0x08, 0x08}},
      {"mao", CGameRules::GetWeaveCards, ACT_MAO, 0x26, {0x26, 0x26, 0x26, 0x26}},
      {"kai mao", CGameRules::GetWeaveCards, ACT_KAI_MAO, 0x02, {0x02, 0x02, 0x02, 0x02}},
      {"hu is no weave", CGameRules::GetWeaveCards, ACT_HU, 0x02, {}},
      {"yakou has no layout", CGameRules::GetWeaveCards, ACT_YAKOU, 0x02, {}},
      {"empty kind", CGameRules::GetWeaveCards, 0, 0x02, {}},
      {"colour 3 byte", CGameRules::GetWeaveCards, ACT_CHI, 0x33, {}},
      {"value 9 byte", CGameRules::GetWeaveCards, ACT_MAO, 0x09, {}},
      {"ju from index 12", CGameRules::BuildWeaveCards, ACT_JU, 12, {0x05, 0x15, 0x25}},
      {"mao from index 23", CGameRules::BuildWeaveCards, ACT_MAO, 23, {0x28, 0x28, 0x28, 0x28}},
      {"dui from index 0", CGameRules::BuildWeaveCards, ACT_DUI, 0, {0x01, 0x01, 0x01}},
      {"hu from index", CGameRules::BuildWeaveCards, ACT_HU, 3, {}},
      {"index 24", CGameRules::BuildWeaveCards, ACT_JU, 24, {}},
      {"hand of chi", CGameRules::GetHandCardsOfWeave, ACT_CHI, 0x12, {0x02, 0x22}},
      {"hand of ju", CGameRules::GetHandCardsOfWeave, ACT_JU, 0x01, {0x11, 0x21}},
      {"hand of kai mao", CGameRules::GetHandCardsOfWeave, ACT_KAI_MAO, 0x07, {0x07, 0x07, 0x07}},
      {"hand of mao", CGameRules::GetHandCardsOfWeave, ACT_MAO, 0x07, {0x07, 0x07, 0x07, 0x07}},
      {"hand of dui", CGameRules::GetHandCardsOfWeave, ACT_DUI, 0x24, {0x24, 0x24}},
      {"hand of kan", CGameRules::GetHandCardsOfWeave, ACT_KAN, 0x07, {}},
      {"hand of colour 3", CGameRules::GetHandCardsOfWeave, ACT_CHI, 0x32, {}},
  };
  for (const auto& c : cases) {
    // One byte longer than the largest weave, so out[n] can be read even when n is
    // MAX_WEAVE_CARDS.
    std::uint8_t out[MAX_WEAVE_CARDS + 1];
    std::fill(std::begin(out), std::end(out), 0xEE);
    const std::uint8_t n = c.fn(c.kind, c.arg, out);
    EXPECT_EQ(Cards(out, out + n), c.expected) << c.name;
    EXPECT_EQ(out[n], 0xEE) << c.name << ": wrote past its result";
  }
}

// In these cases the values 2, 6 and 7 score high. For equal cards that holds only in colour 0:
// four 0x06 give 20, four 0x16 only 6. Sentences and pairs go by value alone, so 0x12 0x22 gives
// 5.
TEST(GameRules, WeaveHuValues) {
  struct Case { const char* name; std::uint8_t kind; Cards cards; std::uint8_t hu; };
  const Case cases[] = {
      {"mao of 0x06", ACT_MAO, {0x06, 0x06, 0x06, 0x06}, 20},
      {"mao of 0x16", ACT_MAO, {0x16, 0x16, 0x16, 0x16}, 6},
      {"kai mao of 0x07", ACT_KAI_MAO, {0x07, 0x07, 0x07, 0x07}, 20},
      {"kai mao of 0x05", ACT_KAI_MAO, {0x05, 0x05, 0x05, 0x05}, 6},
      {"kan of 0x02", ACT_KAN, {0x02, 0x02, 0x02}, 15},
      {"kan of 0x03", ACT_KAN, {0x03, 0x03, 0x03}, 4},
      {"dui of 0x07", ACT_DUI, {0x07, 0x07, 0x07}, 15},
      {"dui of 0x27", ACT_DUI, {0x27, 0x27, 0x27}, 2},
      {"sentence of 6", ACT_JU, {0x06, 0x16, 0x26}, 5},
      {"chi of 7", ACT_CHI, {0x07, 0x17, 0x27}, 5},
      {"sentence of 3", ACT_CHI, {0x03, 0x13, 0x23}, 1},
      {"pair 0x12 0x22", ACT_YAKOU, {0x12, 0x22}, 5},
      {"pair 0x03 0x13", ACT_YAKOU, {0x03, 0x13}, 0},
      {"empty", 0, {}, 0},
      {"hu bit", ACT_HU, {0x02, 0x02, 0x02}, 0},
  };
  for (const auto& c : cases) {
    tagWeaveItem weave{};
    // cbCardCount stays 0, so the hu has to follow from the kind and the card bytes.
    weave.cbWeaveKind = c.kind;
    std::copy(c.cards.begin(), c.cards.end(), weave.cbCardData);
    EXPECT_EQ(CGameRules::GetWeaveHuCount(weave), c.hu) << c.name;
  }
}

}  // namespace
}  // namespace orrick

namespace orrick {
namespace {

TEST(GameRules, CardNamesAndWeaveCapacity) {
  EXPECT_STREQ(CGameRules::GetCardName(0x01), "孔");
  EXPECT_STREQ(CGameRules::GetCardName(0x16), "禄");
  EXPECT_STREQ(CGameRules::GetCardName(0x28), "子");
  for (std::uint8_t card : {0x00, 0x09, 0x30, 0xFF}) EXPECT_EQ(CGameRules::GetCardName(card), nullptr);

  tagWeaveItem weaves[MAX_WEAVE] = {};
  std::uint8_t count = 0;
  tagWeaveItem dui{};
  dui.cbWeaveKind = ACT_DUI;
  // AddWeave raises count through its reference on each success, which is how the loop fills the
  // array; the next call is refused and leaves count at MAX_WEAVE.
  for (int i = 0; i < MAX_WEAVE; ++i) EXPECT_TRUE(CGameRules::AddWeave(weaves, count, dui));
  EXPECT_FALSE(CGameRules::AddWeave(weaves, count, dui));
  EXPECT_EQ(count, MAX_WEAVE);
  // A count already past the array is refused and left unchanged, not used as a place to write to.
  std::uint8_t broken = 200;
  EXPECT_FALSE(CGameRules::AddWeave(weaves, broken, dui));
  EXPECT_EQ(broken, 200);
}

}  // namespace
}  // namespace orrick
