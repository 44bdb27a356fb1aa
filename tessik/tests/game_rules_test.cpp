/*
 * Checks the rule functions of CGameRules against fixed hands. A hand appears either as a list of
 * card bytes or as a table of counts per kind; the first tests settle the conversion between the
 * two, and later ones use it to read a result back. Card removal, the search for combinations, the
 * chi analysis and the points of a group follow, mostly as case tables run through one loop.
 * FindCombination takes the cards it finds out of the count table it is given, while AnalyseChi
 * leaves the caller's table as it was. The tests share no state, so they can run in any order.
 */
#include "tessik/rules/GameRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tessik/tests/Hand.h"

namespace tessik {
namespace {

using test::Cards;
using test::Hand;
using Bytes = std::vector<std::uint8_t>;

// A card byte holds its value, 1 to 10, in the low four bits and its case, 0 small or 1 big, in
// the high four. The index is case * 10 + value - 1, so 0x1A gives 10 + 10 - 1 = 19.
TEST(TessikCards, KindIndexBothWays) {
  EXPECT_EQ(CGameRules::CardToIndex(0x01), 0);
  EXPECT_EQ(CGameRules::CardToIndex(0x0A), 9);
  EXPECT_EQ(CGameRules::CardToIndex(0x11), 10);
  EXPECT_EQ(CGameRules::CardToIndex(0x1A), 19);
  EXPECT_EQ(CGameRules::IndexToCard(10), 0x11);
  EXPECT_EQ(CGameRules::IndexToCard(9), 0x0A);
  for (std::uint8_t index = 0; index < KIND_COUNT; ++index)
    EXPECT_EQ(CGameRules::CardToIndex(CGameRules::IndexToCard(index)), index);
  // Bytes that are no card never reach a count table.
  for (const std::uint8_t bad : {0x00, 0x0B, 0x0F, 0x10, 0x1B, 0x21, 0x2A, 0xFF})
    EXPECT_EQ(CGameRules::CardToIndex(bad), INVALID_KIND) << int(bad);
  // An index past the last kind gives 0, which CardToIndex refuses in turn, so a bad index cannot
  // come back as a card.
  EXPECT_EQ(CGameRules::IndexToCard(20), 0);
}

TEST(TessikCards, CountsSkipBadBytesAndCardListStopsAt21) {
  const std::uint8_t cards[] = {0x01, 0x0B, 0x11, 0x01, 0x00, 0x30, 0x1A};
  KindCounts counts;
  // The return value counts the accepted bytes: 0x01 twice, 0x11 and 0x1A make 4 of the 7, while
  // 0x0B, 0x00 and 0x30 are passed over without ending the walk.
  EXPECT_EQ(CGameRules::CardsToCounts(cards, std::size(cards), counts), 4u);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[10], 1);
  EXPECT_EQ(counts[19], 1);

  std::uint8_t out[MAX_HAND_CARDS];
  // The cards come out in index order, small before big, whatever order they were counted in.
  EXPECT_EQ(Cards(out, CGameRules::CountsToCards(counts, out)), (Bytes{0x01, 0x01, 0x11, 0x1A}));

  KindCounts full;
  std::memset(full, 4, sizeof(full));  // 80 cards
  std::uint8_t guarded[MAX_HAND_CARDS + 1];
  // The byte behind the buffer is a guard: a write past MAX_HAND_CARDS would overwrite 0xEE.
  guarded[MAX_HAND_CARDS] = 0xEE;
  EXPECT_EQ(CGameRules::CountsToCards(full, guarded), std::size_t(MAX_HAND_CARDS));
  EXPECT_EQ(guarded[MAX_HAND_CARDS], 0xEE);
  // Four cards of each kind fill places 0 to 19 with the values 1 to 5, so the last place, 20,
  // gets the first small 6.
  EXPECT_EQ(guarded[20], 0x06);
}

// Equality is of whole bytes, so a big 2 and a small 2 differ. A list of one card or none counts
// as equal.
TEST(TessikCards, AllEqual) {
  const std::uint8_t same[] = {0x12, 0x12, 0x12};
  const std::uint8_t mixed[] = {0x12, 0x12, 0x02};
  EXPECT_TRUE(CGameRules::AllEqual(same, 3));
  EXPECT_TRUE(CGameRules::AllEqual(mixed, 1));
  EXPECT_TRUE(CGameRules::AllEqual(mixed, 0));
  EXPECT_FALSE(CGameRules::AllEqual(mixed, 3));
}

TEST(TessikCards, RemoveCardsFromList) {
  struct Case {
    Bytes list;
    Bytes remove;
    bool ok;
    Bytes after;
  };
  // A successful removal keeps the order of the remaining cards, moves them to the front and fills
  // the tail with 0. In the first case the first 0x02 and the 0x03 go, and the second 0x02 moves
  // from place 3 to place 1.
  const Case cases[] = {
      {{0x01, 0x02, 0x03, 0x02}, {0x02, 0x03}, true, {0x01, 0x02, 0x00, 0x00}},
      {{0x01, 0x02, 0x02}, {0x02, 0x02}, true, {0x01, 0x00, 0x00}},
      // One entry per card: the third 2 is missing, nothing changes.
      {{0x01, 0x02, 0x02}, {0x02, 0x02, 0x02}, false, {0x01, 0x02, 0x02}},
      {{0x01, 0x02}, {0x13}, false, {0x01, 0x02}},
      {{0x05, 0x06}, {}, true, {0x05, 0x06}},
  };
  for (const Case& c : cases) {
    Bytes list = c.list;
    EXPECT_EQ(CGameRules::RemoveCardsFromList(list.data(), list.size(), c.remove.data(), c.remove.size()), c.ok);
    EXPECT_EQ(list, c.after);
  }
  // The card to remove is in the list, so the length of 22 alone is the reason for the refusal.
  Bytes tooLong(22, 0x01);
  const std::uint8_t one = 0x01;
  EXPECT_FALSE(CGameRules::RemoveCardsFromList(tooLong.data(), tooLong.size(), &one, 1));
  EXPECT_EQ(tooLong, Bytes(22, 0x01));
}

TEST(TessikCards, RemoveCardAndRemoveCards) {
  Hand hand{0x03, 0x03, 0x13};
  EXPECT_TRUE(CGameRules::RemoveCard(hand.counts, 0x03));
  EXPECT_EQ(hand.counts[2], 1);
  EXPECT_FALSE(CGameRules::RemoveCard(hand.counts, 0x04));
  EXPECT_FALSE(CGameRules::RemoveCard(hand.counts, 0x0B));
  // A count above four is treated as a broken table: the removal is refused and the count is not
  // even lowered.
  hand.counts[5] = 5;  // more than a deck holds
  EXPECT_FALSE(CGameRules::RemoveCard(hand.counts, 0x06));
  EXPECT_EQ(hand.counts[5], 5);

  // All or nothing, a bad byte included.
  Hand before{0x03, 0x03, 0x13};
  // Each list starts with a card the hand does hold. A version that removed cards while still
  // checking would already have taken that 0x03, and the comparison would show it.
  for (const Bytes& bad : {Bytes{0x03, 0x13, 0x13}, Bytes{0x03, 0x2B}, Bytes{0x03, 0x00}}) {
    Hand h = before;
    EXPECT_FALSE(CGameRules::RemoveCards(h.counts, bad.data(), bad.size()));
    EXPECT_EQ(0, std::memcmp(h.counts, before.counts, sizeof(KindCounts)));
  }
  Hand h = before;
  const Bytes all = {0x13, 0x03, 0x03};
  EXPECT_TRUE(CGameRules::RemoveCards(h.counts, all.data(), all.size()));
  // With a null buffer CountsToCards writes nothing and just returns the number of cards, here 0
  // for the emptied hand.
  EXPECT_EQ(CGameRules::CountsToCards(h.counts, nullptr), 0u);
  EXPECT_TRUE(CGameRules::RemoveCards(h.counts, nullptr, 0));
}

TEST(TessikCombination, FindCombinationRules) {
  struct Case {
    Hand hand;
    std::uint8_t card;
    std::uint8_t code;
    Bytes out;      // empty when none is found
    Bytes left;     // the counts afterwards as cards
  };
  // The pair codes name the case of the two equal cards, not the case of the card asked about:
  // 0x03 with two 0x13 is a big pair. The run codes tell where the card stands in its run, as low,
  // middle or high.
  const Case cases[] = {
      // Two of the card and its twin.
      {{0x03, 0x03, 0x13}, 0x03, COMB_SMALL_PAIR, {0x03, 0x03, 0x13}, {}},
      {{0x13, 0x13, 0x03, 0x05}, 0x13, COMB_BIG_PAIR, {0x13, 0x13, 0x03}, {0x05}},
      // The card with two of its twin.
      {{0x03, 0x13, 0x13}, 0x03, COMB_BIG_PAIR, {0x03, 0x13, 0x13}, {}},
      {{0x13, 0x03, 0x03}, 0x13, COMB_SMALL_PAIR, {0x13, 0x03, 0x03}, {}},
      {{0x07, 0x02, 0x0A, 0x02}, 0x07, COMB_2_7_10, {0x02, 0x07, 0x0A}, {0x02}},
      {{0x12, 0x17, 0x1A}, 0x1A, COMB_2_7_10, {0x12, 0x17, 0x1A}, {}},
      {{0x03, 0x04, 0x05}, 0x03, COMB_RUN_LOW, {0x03, 0x04, 0x05}, {}},
      {{0x03, 0x04, 0x05}, 0x04, COMB_RUN_MID, {0x03, 0x04, 0x05}, {}},
      {{0x03, 0x04, 0x05}, 0x05, COMB_RUN_HIGH, {0x03, 0x04, 0x05}, {}},
      // The lowest run is tried first.
      {{0x02, 0x03, 0x04, 0x05, 0x06}, 0x04, COMB_RUN_LOW, {0x04, 0x05, 0x06}, {0x02, 0x03}},
      {{0x08, 0x09, 0x0A}, 0x0A, COMB_RUN_HIGH, {0x08, 0x09, 0x0A}, {}},
      // A run never crosses into the other case.
      {{0x09, 0x0A, 0x11}, 0x11, 0, {}, {0x09, 0x0A, 0x11}},
      // A kind held three times stays whole.
      {{0x02, 0x02, 0x02, 0x07, 0x0A}, 0x02, 0, {}, {0x02, 0x02, 0x02, 0x07, 0x0A}},
      {{0x04, 0x04, 0x04, 0x05, 0x06}, 0x05, 0, {}, {0x04, 0x04, 0x04, 0x05, 0x06}},
      // The card itself must be held: no count goes below zero.
      {{0x13, 0x13}, 0x03, 0, {}, {0x13, 0x13}},
      {{0x0B, 0x0B}, 0x0B, 0, {}, {}},
      {{0x01}, 0x00, 0, {}, {0x01}},
  };
  // The case is taken by value because FindCombination removes the three found cards from the
  // counts, and the table is const.
  for (Case c : cases) {
    std::uint8_t out[3] = {};
    const std::uint8_t code = CGameRules::FindCombination(c.hand.counts, c.card, out);
    EXPECT_EQ(code, c.code) << int(c.card);
    // The output is compared just for a hit; after a miss only the code 0 and the unchanged counts
    // are checked.
    if (code != 0) {
      EXPECT_EQ(Cards(out, 3), c.out);
    }
    std::uint8_t left[MAX_HAND_CARDS];
    EXPECT_EQ(Cards(left, CGameRules::CountsToCards(c.hand.counts, left)), c.left) << int(c.card);
  }
}

// The card passed to AnalyseChi comes from outside the hand. An option stands only if the hand
// keeps no copy of that kind afterwards, so each copy left over needs a further combination.
TEST(TessikChi, OptionsUseUpEveryCopy) {
  KindCounts counts;
  tagChiOption options[MAX_CHI_OPTIONS];

  // One copy in hand: 3-3-13 alone.
  Hand one{0x03, 0x13};
  ASSERT_EQ(CGameRules::AnalyseChi(one.counts, 0x03, options), 1u);
  EXPECT_EQ(options[0].cbChiKind, COMB_SMALL_PAIR);
  EXPECT_EQ(options[0].cbCenterCard, 0x03);
  EXPECT_EQ(options[0].cbResultCount, 1);
  // The nine bytes are three combinations of three cards. This option needs one, so the other two
  // stay 0.
  EXPECT_EQ(Cards(options[0].cbCardData[0], 9), (Bytes{0x03, 0x03, 0x13, 0, 0, 0, 0, 0, 0}));

  // Two copies in hand: each option carries a second combination.
  Hand two{0x03, 0x03, 0x13, 0x04, 0x05, 0x14, 0x15};
  std::memcpy(counts, two.counts, sizeof(counts));
  // The first option, 3-3-13, uses one copy from the hand, and the other goes into 3-4-5. The
  // second option starts with 3-4-5 and so leaves both copies for 3-3-13.
  ASSERT_EQ(CGameRules::AnalyseChi(two.counts, 0x03, options), 2u);
  EXPECT_EQ(0, std::memcmp(counts, two.counts, sizeof(counts)));
  EXPECT_EQ(options[0].cbChiKind, COMB_SMALL_PAIR);
  EXPECT_EQ(options[0].cbResultCount, 2);
  EXPECT_EQ(Cards(options[0].cbCardData[1], 3), (Bytes{0x03, 0x04, 0x05}));
  EXPECT_EQ(options[1].cbChiKind, COMB_RUN_LOW);
  EXPECT_EQ(options[1].cbResultCount, 2);
  EXPECT_EQ(Cards(options[1].cbCardData[0], 6), (Bytes{0x03, 0x04, 0x05, 0x03, 0x03, 0x13}));

  // Two copies left over with nothing to take them: the option is dropped.
  Hand stuck{0x03, 0x03, 0x04, 0x05};
  EXPECT_EQ(CGameRules::AnalyseChi(stuck.counts, 0x03, options), 0u);

  // One copy held and two twins: a further combination may be the hand's
  // copy with both twins.
  Hand twins{0x13, 0x13, 0x03, 0x01, 0x02};
  ASSERT_EQ(CGameRules::AnalyseChi(twins.counts, 0x03, options), 3u);
  EXPECT_EQ(options[0].cbChiKind, COMB_SMALL_PAIR);
  EXPECT_EQ(options[0].cbResultCount, 1);
  EXPECT_EQ(options[1].cbChiKind, COMB_BIG_PAIR);
  EXPECT_EQ(options[1].cbResultCount, 2);
  EXPECT_EQ(Cards(options[1].cbCardData[0], 6), (Bytes{0x03, 0x13, 0x13, 0x01, 0x02, 0x03}));
  EXPECT_EQ(options[2].cbChiKind, COMB_RUN_HIGH);
  EXPECT_EQ(options[2].cbResultCount, 2);
  EXPECT_EQ(Cards(options[2].cbCardData[0], 6), (Bytes{0x03, 0x01, 0x02, 0x03, 0x13, 0x13}));
}

// Three copies in the hand stay whole, so there is no option although 3-3-13 and 3-4-5 could be
// laid. A lone 0x13 has no second card to go with it.
TEST(TessikChi, NoOptions) {
  tagChiOption options[MAX_CHI_OPTIONS];
  Hand three{0x03, 0x03, 0x03, 0x13, 0x04, 0x05};
  EXPECT_EQ(CGameRules::AnalyseChi(three.counts, 0x03, options), 0u);
  Hand lone{0x13};
  EXPECT_EQ(CGameRules::AnalyseChi(lone.counts, 0x03, options), 0u);
  Hand any{0x01, 0x02, 0x03};
  for (const std::uint8_t bad : {0x00, 0x0B, 0x20, 0xFF}) EXPECT_EQ(CGameRules::AnalyseChi(any.counts, bad, options), 0u);
}

TEST(TessikChi, TwoSevenTenOrderAndRuns) {
  tagChiOption options[MAX_CHI_OPTIONS];
  struct Case {
    Hand hand;
    std::uint8_t card;
    std::vector<std::uint8_t> codes;
    Bytes firstCombinations;  // the first combination of each option, in order
  };
  // Each first combination starts with the card taken, unlike the ascending order FindCombination
  // gives for 2-7-10 and runs. The options come with 2-7-10 first, then the runs with the card
  // low, middle and high.
  const Case cases[] = {
      {{0x07, 0x0A}, 0x02, {COMB_2_7_10}, {0x02, 0x07, 0x0A}},
      {{0x02, 0x0A}, 0x07, {COMB_2_7_10}, {0x07, 0x02, 0x0A}},
      {{0x02, 0x07}, 0x0A, {COMB_2_7_10}, {0x0A, 0x07, 0x02}},
      {{0x15, 0x16, 0x18, 0x19}, 0x17,
       {COMB_RUN_LOW, COMB_RUN_MID, COMB_RUN_HIGH},
       {0x17, 0x18, 0x19, 0x17, 0x16, 0x18, 0x17, 0x15, 0x16}},
      {{0x12, 0x1A, 0x15, 0x16, 0x18, 0x19}, 0x17,
       {COMB_2_7_10, COMB_RUN_LOW, COMB_RUN_MID, COMB_RUN_HIGH},
       {0x17, 0x12, 0x1A, 0x17, 0x18, 0x19, 0x17, 0x16, 0x18, 0x17, 0x15, 0x16}},
  };
  for (const Case& c : cases) {
    const std::size_t n = CGameRules::AnalyseChi(c.hand.counts, c.card, options);
    // This must stop the test on a mismatch, since n bounds the loop that reads the options.
    ASSERT_EQ(n, c.codes.size()) << int(c.card);
    Bytes codes, firsts;
    for (std::size_t k = 0; k < n; ++k) {
      codes.push_back(options[k].cbChiKind);
      firsts.insert(firsts.end(), options[k].cbCardData[0], options[k].cbCardData[0] + 3);
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(firsts, c.firstCombinations);
  }
}

TEST(TessikPoints, GroupPointsByKindAndCase) {
  struct Case {
    tagCardWeave weave;
    std::uint8_t points;
  };
  // The same group scores more in big cards, for example 3 against 6 for a three. A chi scores
  // just as 2-7-10, in whatever order its cards lie; runs and pairs give 0. The last two rows show
  // that an unknown kind gives 0 even with three equal cards.
  const Case cases[] = {
      {{WEAVE_THREE, 3, 0x05, {0x05, 0x05, 0x05}}, 3},
      {{WEAVE_THREE, 3, 0x15, {0x15, 0x15, 0x15}}, 6},
      {{WEAVE_CHI, 3, 0x02, {0x02, 0x07, 0x0A}}, 3},
      {{WEAVE_CHI, 3, 0x1A, {0x1A, 0x17, 0x12}}, 6},
      {{WEAVE_CHI, 3, 0x03, {0x03, 0x04, 0x05}}, 0},
      {{WEAVE_CHI, 3, 0x02, {0x02, 0x02, 0x12}}, 0},
      {{WEAVE_DUI, 3, 0x04, {0x04, 0x04, 0x04}}, 1},
      {{WEAVE_DUI, 3, 0x14, {0x14, 0x14, 0x14}}, 3},
      {{WEAVE_FOUR, 4, 0x09, {0x09, 0x09, 0x09, 0x09}}, 9},
      {{WEAVE_FOUR, 4, 0x19, {0x19, 0x19, 0x19, 0x19}}, 12},
      {{WEAVE_KAI, 4, 0x01, {0x01, 0x01, 0x01, 0x01}}, 6},
      {{WEAVE_KAI, 4, 0x11, {0x11, 0x11, 0x11, 0x11}}, 9},
      {{0, 3, 0x11, {0x11, 0x11, 0x11}}, 0},
      {{16, 3, 0x11, {0x11, 0x11, 0x11}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CGameRules::GetWeavePoints(c.weave), c.points) << int(c.weave.cbWeaveKind);
}

}  // namespace
}  // namespace tessik
