/*
 * Checks the card rules against fixed tables: cards to kinds and back, groups built from a card or
 * a kind, counts turned into cards, and the declarations a hand allows. Cards 0x01 to 0x0A are
 * kinds 0 to 9 and 0x21 to 0x2C are kinds 10 to 21. A marked copy such as 0x13 shares the kind of
 * its plain card, so marks travel apart from the kind counts and reappear when cards are written
 * out.
 */
#include "pallowe/rules/GameRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace pallowe {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Group(const GroupCards& cards, std::uint8_t n) { return Bytes(cards, cards + n); }

TEST(PalloweCards, SharedHelpersKeepTheFlowerLayout) {
  EXPECT_EQ(CGameRules::CardToIndex(0x13), 2);
  EXPECT_EQ(CGameRules::CardToIndex(0x2C), 21);
  EXPECT_EQ(CGameRules::IndexToCard(10), 0x21);
  EXPECT_EQ(CGameRules::CardToIndex(0x12), INVALID_KIND);  // even numbers have no marked copy

  // One copy of kind 2 is held. Taking the marked 0x13 spends it, so the plain 0x03 finds nothing,
  // and 0x0B has no kind. A refusal must not take the count below 0.
  KindCounts counts = {};
  counts[2] = 1;
  EXPECT_TRUE(CGameRules::RemoveCard(counts, 0x13));
  EXPECT_FALSE(CGameRules::RemoveCard(counts, 0x03));
  EXPECT_FALSE(CGameRules::RemoveCard(counts, 0x0B));
  EXPECT_EQ(counts[2], 0);
}

TEST(PalloweCards, WeaveCards) {
  struct Case {
    std::uint8_t action, card, flower, count;
    Bytes cards;
  };
  // Marked copies lead the group and replace plain cards, so the count stays that of the whole
  // group. Actions that build no group here, and cards outside the layout such as 0x0B, give a
  // count of 0.
  const Case cases[] = {
      {ACTION_PENG, 0x03, 0, 3, {0x03, 0x03, 0x03}},
      {ACTION_PENG, 0x03, 1, 3, {0x13, 0x03, 0x03}},
      {ACTION_PENG, 0x03, 2, 3, {0x13, 0x13, 0x03}},
      {ACTION_ZHAO, 0x05, 1, 4, {0x15, 0x05, 0x05, 0x05}},
      {ACTION_ZHAO, 0x05, 2, 4, {0x15, 0x15, 0x05, 0x05}},
      {ACTION_ZHAO, 0x2A, 0, 4, {0x2A, 0x2A, 0x2A, 0x2A}},
      {ACTION_HUA, 0x07, 0, 5, {0x07, 0x07, 0x07, 0x07, 0x07}},
      {ACTION_HUA_HAND, 0x07, 2, 5, {0x17, 0x17, 0x07, 0x07, 0x07}},
      // A five holds both marked copies: one mark reported still shows both.
      {ACTION_HUA, 0x07, 1, 5, {0x17, 0x17, 0x07, 0x07, 0x07}},
      // Numbers without marked copies are always plain.
      {ACTION_PENG, 0x04, 1, 3, {0x04, 0x04, 0x04}},
      {ACTION_HUA, 0x22, 2, 5, {0x22, 0x22, 0x22, 0x22, 0x22}},
      {0x00, 0x03, 0, 0, {}},
      {ACTION_GUANGSHENG, 0x03, 0, 0, {}},
      {ACTION_CHI, 0x03, 0, 0, {}},
      {ACTION_HU, 0x03, 0, 0, {}},
      {ACTION_PENG, 0x0B, 0, 0, {}},
      {ACTION_PENG, 0x00, 0, 0, {}},
  };
  for (const Case& c : cases) {
    GroupCards out;
    // The filler shows that the builder clears the places behind the group, not just the ones it
    // uses.
    std::fill(std::begin(out), std::end(out), 0xEE);
    const std::uint8_t n = CGameRules::BuildWeaveCards(c.action, c.card, c.flower, out);
    EXPECT_EQ(n, c.count) << int(c.action) << " " << int(c.card);
    EXPECT_EQ(Group(out, n), c.cards) << int(c.action) << " " << int(c.card);
    for (int i = n; i < MAX_GROUP_CARDS; ++i) EXPECT_EQ(out[i], 0);
  }
}

TEST(PalloweCards, GroupCards) {
  struct Case {
    std::uint8_t action, kind, flower, count;
    Bytes cards;
  };
  // For a chi the kind is a key to a fixed group, not a start to count up from: kind 15 gives
  // 0x07, 0x0A, 0x26, and kind 10 puts a number between two characters.
  const Case cases[] = {
      {ACTION_PENG, 2, 1, 3, {0x13, 0x03, 0x03}},
      {ACTION_ZHAO, 12, 0, 4, {0x23, 0x23, 0x23, 0x23}},
      {ACTION_GUANGSHENG, 4, 2, 4, {0x15, 0x15, 0x05, 0x05}},
      {ACTION_HUA, 6, 0, 5, {0x07, 0x07, 0x07, 0x07, 0x07}},
      {ACTION_HUA_HAND, 6, 1, 5, {0x17, 0x17, 0x07, 0x07, 0x07}},
      {ACTION_HUA_HAND, 8, 2, 5, {0x19, 0x19, 0x09, 0x09, 0x09}},
      {ACTION_CHI, 0, 2, 3, {0x01, 0x02, 0x03}},  // groups of three are plain
      {ACTION_CHI, 7, 0, 3, {0x08, 0x09, 0x0A}},
      {ACTION_CHI, 10, 0, 3, {0x21, 0x01, 0x22}},
      {ACTION_CHI, 12, 0, 3, {0x23, 0x24, 0x25}},
      {ACTION_CHI, 15, 0, 3, {0x07, 0x0A, 0x26}},
      {ACTION_CHI, 16, 0, 3, {0x27, 0x03, 0x28}},
      {ACTION_CHI, 18, 0, 3, {0x29, 0x2A, 0x2B}},
      {ACTION_CHI, 21, 0, 3, {0x08, 0x09, 0x2C}},
      // First kinds that name no group: three places, none written.
      {ACTION_CHI, 8, 0, 3, {0, 0, 0}},
      {ACTION_CHI, 11, 0, 3, {0, 0, 0}},
      {ACTION_CHI, 0xFF, 0, 3, {0, 0, 0}},
      {0x00, 3, 0, 0, {}},
      {ACTION_HU, 3, 0, 0, {}},
      {0x03, 3, 0, 0, {}},
      {ACTION_PENG, 22, 0, 0, {}},
      {ACTION_HUA, 0xFF, 0, 0, {}},
  };
  for (const Case& c : cases) {
    GroupCards out;
    // A chi kind that names no group must overwrite this filler with zeros, or 0xEE would pass for
    // a card.
    std::fill(std::begin(out), std::end(out), 0xEE);
    const std::uint8_t n = CGameRules::BuildGroupCards(c.action, c.kind, c.flower, out);
    EXPECT_EQ(n, c.count) << int(c.action) << " " << int(c.kind);
    EXPECT_EQ(Group(out, n), c.cards) << int(c.action) << " " << int(c.kind);
  }
}

TEST(PalloweCards, HistogramToCardsMarksFirstCopiesAndStopsAtCapacity) {
  KindCounts counts = {};
  counts[0] = 3;
  counts[2] = 1;
  counts[4] = 1;
  counts[10] = 2;
  // The entries stand for 1, 3, 5, 7 and 9. Two marks on 5 meet a single card, so one 0x15 comes
  // out and the other mark goes unused.
  const FlowerCounts flower = {2, 1, 2, 0, 0};
  std::uint8_t cards[8] = {};
  ASSERT_EQ(CGameRules::HistogramToCards(counts, cards, std::size(cards), flower), 7u);
  EXPECT_EQ(Bytes(cards, cards + 7), (Bytes{0x11, 0x11, 0x01, 0x13, 0x15, 0x21, 0x21}));
  EXPECT_EQ(flower[0], 2);  // the caller's counts are not spent

  std::uint8_t small[4] = {};
  EXPECT_EQ(CGameRules::HistogramToCards(counts, small, std::size(small), flower), 4u);
  EXPECT_EQ(Bytes(small, small + 4), (Bytes{0x11, 0x11, 0x01, 0x13}));
}

TEST(PalloweDeclarations, ChoicesByCountLockAndDeclaredKinds) {
  // Copies locked by a chi are taken off first and four must remain: 5 - 1 is enough, 5 - 2 is
  // not. A kind already declared needs all five and becomes hua.
  KindCounts counts = {}, locked = {};
  counts[0] = 4;                   // free four: guangsheng
  counts[1] = 4;                   // already declared: none
  counts[2] = 4, locked[2] = 1;    // four with a chi card: none
  counts[3] = 5, locked[3] = 1;    // five with one chi card: guangsheng
  counts[4] = 5, locked[4] = 2;    // five with two chi cards: none
  counts[5] = 5;                   // five of a declared four: hua
  counts[6] = 5;                   // five never declared: guangsheng, not hua
  counts[7] = 3;
  counts[21] = 5;
  const std::uint8_t declared[MAX_DECLARATIONS] = {1, 5, 21, 0xFF, 0xFF, 0xFF};
  tagCardList guangsheng, hua;
  EXPECT_EQ(CGameRules::AnalyseDeclarations(counts, declared, 2, locked, guangsheng, hua),
            ACTION_GUANGSHENG | ACTION_HUA_HAND);
  EXPECT_EQ(Bytes(guangsheng.cbCards, guangsheng.cbCards + guangsheng.cbCount),
            (Bytes{0x01, 0x04, 0x07, 0x2C}));  // kind 21 lies past the declared count
  EXPECT_EQ(Bytes(hua.cbCards, hua.cbCards + hua.cbCount), (Bytes{0x06}));

  // Both lists go in still filled from the call above, so a hand with nothing to declare must
  // reset their counts.
  KindCounts none = {};
  none[9] = 2;
  EXPECT_EQ(CGameRules::AnalyseDeclarations(none, declared, 2, locked, guangsheng, hua), 0);
  EXPECT_EQ(guangsheng.cbCount, 0);
  EXPECT_EQ(hua.cbCount, 0);
}

TEST(PalloweDeclarations, ListsStopAtSix) {
  KindCounts counts = {}, locked = {};
  // Eight kinds qualify, 10 to 17, but the list holds six, so it ends at kind 15, card 0x26.
  for (int k = 10; k < 18; ++k) counts[k] = 4;
  const std::uint8_t declared[MAX_DECLARATIONS] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  tagCardList guangsheng, hua;
  // A declared count beyond the list's room reads no further than six kinds.
  EXPECT_EQ(CGameRules::AnalyseDeclarations(counts, declared, 200, locked, guangsheng, hua), ACTION_GUANGSHENG);
  EXPECT_EQ(guangsheng.cbCount, MAX_DECLARATIONS);
  EXPECT_EQ(guangsheng.cbCards[5], 0x26);
}

}  // namespace
}  // namespace pallowe
