/*
 * Checks CGameRules against tables of inputs and expected results. Cards appear in two forms that
 * the tests convert between: a byte such as 0x15, and a kind index from 0 to 21 that a jing copy
 * shares with its plain twin. The tests of weaves, values and lists rest on that mapping, so when
 * it breaks they fail along with the first tests. Each test makes its own hands, counts and lists
 * and needs no other test to run before it.
 */
#include "fenrow/rules/GameRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fenrow {
namespace {

using Cards = std::vector<std::uint8_t>;

// A weave built from (weave kind, card or kind index, jing count): its card
// count and cards; no cards means nothing may be written.
struct WeaveCase {
  // A count can be non-zero while cards is empty: a three of 0x05 with 3 jing reports 3 but writes
  // nothing, as a kind has at most two jing copies.
  std::uint8_t kind, from, jing, count;
  Cards cards;
};

template <class Build>
void ExpectWeaves(const std::vector<WeaveCase>& cases, Build build) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << "/" << int(c.from) << "/" << int(c.jing));
    // 0xEE is no card, so a byte the builder leaves alone can be told from one it wrote.
    std::uint8_t out[MAX_WEAVE_CARDS] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(build(c.kind, c.from, out, c.jing), c.count);
    if (c.cards.empty())
      EXPECT_EQ(Cards(out, out + MAX_WEAVE_CARDS), Cards(MAX_WEAVE_CARDS, 0xEE));
    else
      EXPECT_EQ(Cards(out, out + std::min<int>(c.count, MAX_WEAVE_CARDS)), c.cards);
  }
}

// Numerals 0x01 to 0x0A take indices 0 to 9 and 0x21 to 0x2C continue at 10, so 0x24 is 10 + 3 =
// 13. A jing twin is the plain byte plus 0x10 and maps to the same index, while IndexToCard gives
// back the plain byte.
TEST(FlowerCards, IndexAndCardForEveryKindAndJingTwin) {
  struct Case {
    std::uint8_t card;
    std::uint8_t index;
    std::uint8_t jingTwin;  // 0 when the kind has none
  };
  const Case cases[] = {
      {0x01, 0, 0x11},  {0x02, 1, 0},  {0x03, 2, 0x13},  {0x04, 3, 0},  {0x05, 4, 0x15},  {0x06, 5, 0},
      {0x07, 6, 0x17},  {0x08, 7, 0},  {0x09, 8, 0x19},  {0x0A, 9, 0},  {0x21, 10, 0},    {0x22, 11, 0},
      {0x23, 12, 0},    {0x24, 13, 0}, {0x25, 14, 0},    {0x26, 15, 0}, {0x27, 16, 0},    {0x28, 17, 0},
      {0x29, 18, 0},    {0x2A, 19, 0}, {0x2B, 20, 0},    {0x2C, 21, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    EXPECT_EQ(CGameRules::CardToIndex(c.card), c.index);
    EXPECT_EQ(CGameRules::IndexToCard(c.index), c.card);
    // Oddness belongs to the numeral, not the index: 三 is 0x03 but sits at index 2.
    EXPECT_EQ(CGameRules::IsOddKind(c.index), c.jingTwin != 0);
    if (c.jingTwin != 0) {
      EXPECT_EQ(CGameRules::CardToIndex(c.jingTwin), c.index);
      EXPECT_TRUE(CGameRules::IsJingCard(c.jingTwin));
      EXPECT_EQ(CGameRules::JingSlot(c.index), c.index / 2);
    }
  }
}

TEST(FlowerCards, BytesThatAreNoCardHaveNoKind) {
  // 0 is no card; the others would have landed on another kind or past the
  // 22 counts with the plain nibble arithmetic.
  for (std::uint8_t card : {0x00, 0x0B, 0x0F, 0x10, 0x12, 0x1A, 0x1F, 0x20, 0x2D, 0x2F, 0x31, 0x41, 0xFF}) {
    SCOPED_TRACE(card);
    EXPECT_FALSE(CGameRules::IsValidCard(card));
    EXPECT_EQ(CGameRules::CardToIndex(card), 0xFF);
  }
  for (std::uint8_t index : {22, 30, 0xFF}) EXPECT_EQ(CGameRules::IndexToCard(index), 0) << int(index);
}

TEST(FlowerCards, DeckHoldsFiveOfEveryKindInKindOrder) {
  constexpr auto deck = CGameRules::Deck();
  static_assert(deck.size() == 110);
  const Cards head(deck.begin(), deck.begin() + 15);
  EXPECT_EQ(head, (Cards{0x01, 0x01, 0x01, 0x11, 0x11, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x03, 0x03, 0x13, 0x13}));
  EXPECT_EQ(deck[50], 0x21);
  EXPECT_EQ(deck[109], 0x2C);
  CGameRules::KindCounts counts;
  CGameRules::CardsToHistogram(deck.data(), deck.size(), counts);
  for (int index = 0; index < 22; ++index) EXPECT_EQ(counts[index], 5) << index;
  // Must start at zero, as CountJingCards adds to what is there. Five odd kinds with two jing
  // copies each make 10.
  CGameRules::JingCounts jing{};
  EXPECT_EQ(CGameRules::CountJingCards(deck.data(), deck.size(), jing), 10);
  for (auto slot : jing) EXPECT_EQ(slot, 2);
}

TEST(FlowerCards, HistogramCountsJingWithPlainAndSkipsBytesThatAreNoCard) {
  CGameRules::KindCounts counts;
  // Stale counts of 9 show that CardsToHistogram clears the array before it counts.
  std::fill(std::begin(counts), std::end(counts), 9);
  const Cards hand = {0x01, 0x11, 0x2C, 0x00, 0x2F, 0x1F, 0x0A};
  CGameRules::CardsToHistogram(hand.data(), hand.size(), counts);
  CGameRules::KindCounts expected{};
  expected[0] = 2;
  expected[9] = 1;
  expected[21] = 1;
  EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(expected)));
}

TEST(FlowerCards, RemoveCardsIsAllOrNothing) {
  const Cards hand = {0x03, 0x13, 0x03, 0x24, 0x24};
  struct Case {
    Cards remove;
    bool ok;
  };
  // Order matters in the failing rows: 0x03 and 0x24 could be taken before 0x02 is found missing,
  // and the counts must still come back untouched.
  const Case cases[] = {
      {{}, true},
      {{0x03, 0x13, 0x24}, true},
      {{0x03, 0x03, 0x03}, true},           // jing and plain share the count
      {{0x24, 0x24, 0x24}, false},          // third card missing
      {{0x03, 0x24, 0x02}, false},          // kind never held
      {{0x03, 0x2F}, false},                // no card
      {{0x03, 0x00}, false},
  };
  for (const auto& c : cases) {
    CGameRules::KindCounts before, counts;
    CGameRules::CardsToHistogram(hand.data(), hand.size(), before);
    std::copy(std::begin(before), std::end(before), std::begin(counts));
    EXPECT_EQ(CGameRules::RemoveCards(counts, c.remove.data(), c.remove.size()), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(before)));
    } else {
      std::uint8_t expect2 = before[2], expect13 = before[13];
      for (auto card : c.remove) (CGameRules::CardToIndex(card) == 2 ? expect2 : expect13)--;
      EXPECT_EQ(counts[2], expect2);
      EXPECT_EQ(counts[13], expect13);
    }
  }
}

TEST(FlowerCards, IndicesToCardsSpendsOneJingBudget) {
  CGameRules::JingCounts budget = {2, 0, 0, 0, 1};
  const std::uint8_t first[] = {0, 0, 0};
  std::uint8_t out[3];
  CGameRules::IndicesToCards(first, 3, out, budget);
  EXPECT_EQ(Cards(out, out + 3), (Cards{0x11, 0x11, 0x01}));
  EXPECT_EQ(budget[0], 0);
  // A second list from the same budget: only the copy of 九 left is jing.
  const std::uint8_t second[] = {8, 7, 8, 21, 0, 0xFF};
  std::uint8_t out2[6];
  CGameRules::IndicesToCards(second, 6, out2, budget);
  EXPECT_EQ(Cards(out2, out2 + 6), (Cards{0x19, 0x08, 0x09, 0x2C, 0x01, 0x00}));
  EXPECT_EQ(budget[4], 0);
}

TEST(FlowerCards, CountJingCardsAddsWithoutClearing) {
  CGameRules::JingCounts jing = {1, 0, 0, 0, 0};
  const Cards cards = {0x11, 0x13, 0x03, 0x19, 0x12, 0x1F, 0x1B};
  // The result counts the jing cards of this call, 0x11, 0x13 and 0x19, not the array's total of
  // 4. 0x12, 0x1F and 0x1B share the high nibble of a jing card but are no cards.
  EXPECT_EQ(CGameRules::CountJingCards(cards.data(), cards.size(), jing), 3);
  EXPECT_EQ(Cards(jing, jing + 5), (Cards{2, 1, 0, 0, 1}));
  CGameRules::CountJingCardsEx(cards.data(), 1, jing);
  EXPECT_EQ(jing[0], 3);
}

TEST(FlowerCards, KindWeaveCardsPutJingFirst) {
  // From one jing up, the jing bytes come first and plain ones fill the rest, whichever twin was
  // given. Five copies of 九 must include both jing, so a five with 1 writes nothing though 5 is
  // still returned. Kinds without jing copies ignore the jing count, and a weave kind or card the
  // builder does not take returns 0.
  ExpectWeaves({
      {1, 0x05, 0, 3, {0x05, 0x05, 0x05}},
      {1, 0x15, 0, 3, {0x15, 0x15, 0x15}},  // jing 0 copies the byte given
      {1, 0x05, 1, 3, {0x15, 0x05, 0x05}},
      {1, 0x15, 2, 3, {0x15, 0x15, 0x05}},
      {1, 0x05, 3, 3, {}},
      {2, 0x07, 1, 4, {0x17, 0x07, 0x07, 0x07}},
      {2, 0x07, 2, 4, {0x17, 0x17, 0x07, 0x07}},
      {4, 0x09, 0, 5, {0x09, 0x09, 0x09, 0x09, 0x09}},
      {4, 0x09, 1, 5, {}},
      {4, 0x09, 2, 5, {0x19, 0x19, 0x09, 0x09, 0x09}},
      {2, 0x02, 1, 4, {0x02, 0x02, 0x02, 0x02}},  // no jing copies of 二
      {1, 0x23, 2, 3, {0x23, 0x23, 0x23}},
      {16, 0x03, 0, 0, {}},
      {64, 0x03, 0, 0, {}},
      {1, 0x00, 0, 0, {}},
      {2, 0x2F, 0, 0, {}},
  }, CGameRules::GetKindWeaveCards);
}

TEST(FlowerCards, BuildWeaveCardsFromKindIndex) {
  // A sentence need not begin with the card of its index: index 15 is 0x26, which comes last in
  // 0x07, 0x0A, 0x26. Kinds 16 and 32 build a four and a five just as 2 and 4 do. Kind 3 sets two
  // bits at once and returns 0, as does index 22.
  ExpectWeaves({
      {64, 10, 0, 3, {0x21, 0x01, 0x22}},
      {64, 12, 0, 3, {0x23, 0x24, 0x25}},
      {64, 15, 0, 3, {0x07, 0x0A, 0x26}},
      {64, 16, 0, 3, {0x27, 0x03, 0x28}},
      {64, 18, 0, 3, {0x29, 0x2A, 0x2B}},
      {64, 21, 0, 3, {0x08, 0x09, 0x2C}},
      {64, 0, 2, 3, {0x01, 0x02, 0x03}},  // sentences are always plain
      {64, 7, 0, 3, {0x08, 0x09, 0x0A}},
      {64, 9, 0, 3, {}},                   // not a sentence: nothing written
      {1, 2, 2, 3, {0x13, 0x13, 0x03}},
      {2, 6, 1, 4, {0x17, 0x07, 0x07, 0x07}},
      {16, 6, 2, 4, {0x17, 0x17, 0x07, 0x07}},
      {4, 0, 0, 5, {0x01, 0x01, 0x01, 0x01, 0x01}},
      {32, 4, 1, 5, {0x15, 0x15, 0x05, 0x05, 0x05}},
      {4, 4, 2, 5, {0x15, 0x15, 0x05, 0x05, 0x05}},
      {4, 4, 3, 5, {}},
      {32, 13, 0, 5, {0x24, 0x24, 0x24, 0x24, 0x24}},
      {3, 2, 0, 0, {}},
      {0, 2, 0, 0, {}},
      {128, 2, 0, 0, {}},
      {1, 22, 0, 0, {}},
  }, CGameRules::BuildWeaveCards);
}

TEST(FlowerCards, HuValueOfOneWeave) {
  struct Case {
    std::uint8_t kind, card, jing, hu;
  };
  // A three of 三, 五 or 七 is worth 3 plus one per jing, so 0x13 with 2 gives 5; 一 and 九 take the
  // same steps from 0. An odd kind has three plain and two jing copies, so a three with 3 jing or
  // a four with none cannot exist and is worth 0.
  const Case cases[] = {
      {1, 0x01, 0, 0},  {1, 0x11, 1, 1},  {1, 0x09, 2, 2},  {1, 0x01, 3, 0},   // 一 九 three
      {1, 0x03, 0, 3},  {1, 0x05, 1, 4},  {1, 0x13, 2, 5},  {1, 0x07, 3, 0},   // 三 五 七 three
      {1, 0x23, 0, 1},  {1, 0x2B, 0, 1},  {1, 0x02, 0, 0},  {1, 0x21, 0, 0},
      {2, 0x01, 0, 0},  {2, 0x19, 1, 3},  {2, 0x09, 2, 4},                      // claimed four
      {2, 0x07, 1, 12}, {2, 0x05, 2, 14}, {2, 0x03, 0, 0},
      {2, 0x24, 0, 4},  {2, 0x02, 0, 2},  {2, 0x2C, 0, 2},
      {4, 0x09, 2, 6},  {4, 0x05, 2, 28}, {4, 0x2A, 0, 8},  {4, 0x26, 0, 4},   // five
      {16, 0x05, 2, 0}, {32, 0x05, 2, 0}, {64, 0x03, 0, 0}, {0, 0x03, 0, 0},   // never valued
      {1, 0x2F, 0, 0},  {4, 0x00, 0, 0},
  };
  for (const auto& c : cases) {
    const tagWeaveItem weave = {c.kind, c.card, 1, 0, c.jing};
    EXPECT_EQ(CGameRules::GetWeaveHuCount(weave), c.hu)
        << int(c.kind) << "/" << int(c.card) << "/" << int(c.jing);
  }
}

TEST(FlowerCards, FourOrFiveKindsListsKindsHeldFourOrFiveTimes) {
  CGameRules::KindCounts counts{};
  counts[1] = 4;   // 二, even
  counts[4] = 5;   // 五, odd
  counts[13] = 3;
  counts[21] = 4;
  tagFourKindList list;
  std::fill_n(reinterpret_cast<std::uint8_t*>(&list), sizeof(list), 0xEE);
  EXPECT_EQ(CGameRules::GetFourOrFiveKinds(counts, list), 0x10);
  EXPECT_EQ(Cards(list.cbCardData, list.cbCardData + list.cbCount), (Cards{0x02, 0x05, 0x2C}));
  EXPECT_EQ(list.cbCardData[3], 0);  // cleared past the entries

  CGameRules::KindCounts none{};
  none[0] = 3;
  EXPECT_EQ(CGameRules::GetFourOrFiveKinds(none, list), 0);
  EXPECT_EQ(list.cbCount, 0);
}

TEST(FlowerCards, FourListStopsAtItsSixEntries) {
  CGameRules::KindCounts counts{};
  for (int index = 0; index < 9; ++index) counts[index] = 4;  // more fours than the list holds
  tagFourKindList list;
  EXPECT_EQ(CGameRules::GetFourOrFiveKinds(counts, list), 0x10);
  // Indices 0 to 5 fill the list and the other three fours are dropped, so the last entry is card
  // 0x06. The flag is raised all the same.
  EXPECT_EQ(list.cbCount, 6);
  EXPECT_EQ(list.cbCardData[5], 0x06);
}

TEST(FlowerCards, FiveOfKindChoices) {
  const tagWeaveItem claimedTwo = {WEAVE_KAIZHAO, 0x02, 1, 0, 0};
  const tagWeaveItem declaredTwo = {WEAVE_CANG_FOUR, 0x02, 1, 0, 0};
  const tagWeaveItem claimedSeven = {WEAVE_KAIZHAO, 0x17, 1, 0, 1};
  const tagWeaveItem badCard = {WEAVE_KAIZHAO, 0x2F, 1, 0, 0};
  struct Case {
    std::vector<tagWeaveItem> weaves;
    std::vector<std::pair<int, std::uint8_t>> held;
    std::uint8_t flags;
    Cards list;
  };
  // A claimed four plus exactly one held copy makes five; two held would be six copies, more than
  // the deck has. Kinds held five times come first, then the weaves in their order, hence 0x04,
  // 0x02, 0x07. A weave whose byte is no card is passed over.
  const Case cases[] = {
      {{claimedTwo}, {{1, 1}}, 0x20, {0x02}},                    // even kind extends a claimed four
      {{declaredTwo}, {{1, 1}}, 0, {}},                          // a declared four is never extended
      {{claimedSeven}, {{6, 1}}, 0x20, {0x07}},                  // odd kind, weave named by its jing copy
      {{claimedSeven}, {{6, 2}}, 0, {}},
      {{}, {{6, 5}, {14, 5}, {2, 4}}, 0x20, {0x07, 0x25}},      // odd and character kinds held five times
      {{claimedTwo, claimedSeven}, {{3, 5}, {1, 1}, {6, 1}}, 0x20, {0x04, 0x02, 0x07}},
      {{badCard}, {}, 0, {}},
  };
  for (const auto& c : cases) {
    CGameRules::KindCounts counts{};
    for (auto [index, n] : c.held) counts[index] = n;
    tagFiveKindList list;
    EXPECT_EQ(CGameRules::GetFiveOfKindChoices(counts, c.weaves.data(), c.weaves.size(), list), c.flags);
    EXPECT_EQ(Cards(list.cbCardData, list.cbCardData + list.cbCount), c.list);
  }
}

TEST(FlowerCards, FiveListStopsAtItsFiveEntries) {
  CGameRules::KindCounts counts{};
  for (int index = 10; index < 16; ++index) counts[index] = 5;
  const tagWeaveItem claimed[] = {{WEAVE_KAIZHAO, 0x02, 1, 0, 0}};
  // Seven candidates compete for five places. The kinds held five times go first and fill the list
  // up to index 14, card 0x25, so neither index 15 nor the claimed 二 gets in.
  counts[1] = 1;
  tagFiveKindList list;
  EXPECT_EQ(CGameRules::GetFiveOfKindChoices(counts, claimed, 1, list), 0x20);
  EXPECT_EQ(list.cbCount, 5);
  EXPECT_EQ(list.cbCardData[4], 0x25);
}

}  // namespace
}  // namespace fenrow
