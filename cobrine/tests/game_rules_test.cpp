/*
 * Checks the card rules and result helpers against fixed inputs and expected values, without a
 * shared fixture. The card tests run from the deck and the index mapping to counting cards and
 * expanding a weave into its cards. The table-driven ones fill the output with a marker first, so
 * a slot the rule leaves alone can be told from one it writes. The last test covers gun counts and
 * the chair picked from three scores.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cobrine/rules/GameRules.h"

namespace {

using cobrine::CGameRules;

TEST(TwoBieZiCards, DeckAndKinds) {
  const auto deck = CGameRules::Deck();
  ASSERT_EQ(deck.size(), 112u);
  // The end of the slice is exclusive, so positions 49 to 52 are compared; this pins the deck's
  // order, not only its size.
  EXPECT_EQ((std::vector<std::uint8_t>(deck.begin() + 49, deck.begin() + 53)),
            (std::vector<std::uint8_t>{0x0A, 0x31, 0x31, 0x21}));
  EXPECT_EQ(CGameRules::CardToIndex(0x31), 22);
  EXPECT_EQ(CGameRules::IndexToCard(22), 0x31);
  EXPECT_EQ(CGameRules::CardToIndex(0x40), 255);
  EXPECT_EQ(CGameRules::CardToIndex(0x0B), 255);
  const fenrow::tagWeaveItem four{2, 0x31, 1, 0, 0};
  EXPECT_EQ(CGameRules::GetWeaveHuCount(four), 2);
}

TEST(TwoBieZiCards, HistogramStopsAtTheFirstByteThatIsNoCard) {
  struct Case {
    std::vector<std::uint8_t> cards;
    std::uint8_t result;
    int yi, er, bieZi;
  } cases[] = {
      {{0x01, 0x40, 0x02}, 0, 1, 0, 0},
      {{0x01, 0x31, 0x31}, 3, 1, 0, 2},
      {{}, 0, 0, 0, 0},
      {{0x11, 0x02, 0x01}, 3, 2, 1, 0},
  };
  for (const auto& c : cases) {
    CGameRules::KindCounts counts;
    // The 9s show that the call clears the counts itself, even for an empty hand. In the first
    // case 0x01 stays counted although 0x40 makes the result 0, and the 0x02 behind it is not
    // reached.
    std::fill(std::begin(counts), std::end(counts), 9);
    EXPECT_EQ(CGameRules::CardsToHistogram(c.cards.data(), c.cards.size(), counts), c.result);
    EXPECT_EQ(counts[0], c.yi);
    EXPECT_EQ(counts[1], c.er);
    EXPECT_EQ(counts[22], c.bieZi);
  }
  CGameRules::KindCounts counts{};
  counts[0] = 1;
  const std::uint8_t bad[] = {0x01, 0x99};
  // 0x01 could be taken, but 0x99 is no card: the pair is refused as a whole and the count stays
  // 1.
  EXPECT_FALSE(CGameRules::RemoveCards(counts, bad, 2));
  EXPECT_EQ(counts[0], 1);
}

TEST(TwoBieZiCards, WeaveCardsTakeUpToFourJing) {
  constexpr std::uint8_t P = 0x03, J = 0x13, X = 0xEE;  // X: not written
  struct Case {
    std::uint8_t weaveKind, jing, total;
    std::vector<std::uint8_t> cards;
  } cases[] = {
      {1, 0, 3, {P, P, P}},          {1, 1, 3, {J, P, P}},          {1, 2, 3, {J, J, P}},
      {1, 3, 3, {J, J, J}},          {1, 4, 3, {X, X, X}},          {2, 0, 4, {P, P, P, P}},
      {2, 1, 4, {J, P, P, P}},       {16, 3, 4, {J, J, J, P}},      {2, 4, 4, {J, J, J, J}},
      {2, 5, 4, {X, X, X, X}},       {4, 0, 5, {P, P, P, P, P}},    {4, 1, 5, {J, J, P, P, P}},
      {32, 2, 5, {J, J, P, P, P}},   {4, 3, 5, {J, J, J, P, P}},    {32, 4, 5, {J, J, J, J, P}},
      {4, 5, 5, {X, X, X, X, X}},    {0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    CGameRules::WeaveCards cards = {X, X, X, X, X};
    // Index 2 is the card P. With too many jing the total still comes back but the buffer stays at
    // X, as for kind 1 with 4. Kind 4 with 1 jing expects two J, the same cards as kind 32 with 2.
    EXPECT_EQ(CGameRules::BuildWeaveCards(c.weaveKind, 2, cards, c.jing), c.total);
    EXPECT_EQ(std::vector<std::uint8_t>(cards, cards + c.cards.size()), c.cards)
        << "weave " << int(c.weaveKind) << " jing " << int(c.jing);
  }
  // Kinds without jing copies stay plain; sentences and bad indices as in the base rules.
  CGameRules::WeaveCards cards{};
  EXPECT_EQ(CGameRules::BuildWeaveCards(2, 22, cards, 3), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(cards, cards + 4), (std::vector<std::uint8_t>{0x31, 0x31, 0x31, 0x31}));
  EXPECT_EQ(CGameRules::BuildWeaveCards(64, 16, cards, 0), 3);
  EXPECT_EQ(std::vector<std::uint8_t>(cards, cards + 3), (std::vector<std::uint8_t>{0x27, 0x03, 0x28}));
  EXPECT_EQ(CGameRules::BuildWeaveCards(1, 23, cards, 0), 0);
}

TEST(TwoBieZiResult, GunCountsAndForcedQuitChair) {
  // The neighbours 12 and 13, 21 and 22, 26 and 27 sit on both sides of a step.
  const std::pair<int, int> result[] = {{0, 0}, {12, 0}, {13, 1}, {16, 1}, {17, 1}, {21, 1}, {22, 2}, {26, 2}, {27, 3}};
  for (auto [hu, guns] : result) EXPECT_EQ(cobrine::ResultGunCount(hu), guns) << hu;
  EXPECT_EQ(cobrine::OfferGunCount(0), -2);
  EXPECT_EQ(cobrine::OfferGunCount(22), 2);

  const std::int64_t lost[3] = {-1, 5, -3};
  const std::int64_t drawn[3] = {0, 0, 0};
  // Chair 2 has the largest loss, -3 against -1; scores of all zero name no chair.
  EXPECT_EQ(cobrine::ForcedQuitChair(lost), 2);
  EXPECT_EQ(cobrine::ForcedQuitChair(drawn), 0xFFFF);
}

}  // namespace
