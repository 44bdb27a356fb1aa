#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "harvel/protocol/Protocol.h"
#include "harvel/rules/GameRules.h"

namespace {

using harvel::CGameRules;
using fenrow::tagWeaveItem;
using Entry = std::pair<std::uint8_t, std::uint8_t>;  // card, bie-zi kind
constexpr std::uint8_t NONE = harvel::NO_BIE_ZI_KIND;

// Counts per kind, as a value.
struct Held {
  CGameRules::KindCounts v;
};
Held Counts(std::initializer_list<std::pair<int, int>> held) {
  Held counts{};
  for (auto [kind, n] : held) counts.v[kind] = static_cast<std::uint8_t>(n);
  return counts;
}

template <class List>
std::vector<Entry> Entries(const List& list) {
  std::vector<Entry> out;
  for (int i = 0; i < list.cbCount; ++i) out.emplace_back(list.cbCardData[i], list.cbBieZiKind[i]);
  return out;
}

TEST(BieZiCard, IsKind22AndNeverJing) {
  EXPECT_EQ(CGameRules::CardToIndex(0x31), 22);
  EXPECT_EQ(CGameRules::IndexToCard(22), 0x31);
  EXPECT_FALSE(CGameRules::IsJingCard(0x31));
  // A byte that is no card has no kind, so it can never be counted as 一.
  EXPECT_EQ(CGameRules::CardToIndex(0x41), fenrow::INVALID_KIND);
  const std::uint8_t indices[] = {22, 2};
  std::uint8_t cards[2];
  CGameRules::JingCounts budget = {2, 2, 2, 2, 2};
  CGameRules::IndicesToCards(indices, 2, cards, budget);
  EXPECT_EQ(cards[0], 0x31);
  EXPECT_EQ(cards[1], 0x13);

  const auto deck = CGameRules::Deck();
  ASSERT_EQ(deck.size(), 111u);
  EXPECT_EQ(deck[49], 0x0A);
  EXPECT_EQ(deck[50], 0x31);
  EXPECT_EQ(deck[51], 0x21);

  const std::uint8_t hand[] = {0x31, 0x03, 0x13};
  CGameRules::KindCounts counts;
  CGameRules::CardsToHistogram(hand, 3, counts);
  EXPECT_EQ(counts[22], 1);
  EXPECT_EQ(counts[2], 2);
}

TEST(BieZiCard, HuValueOfItsWeaves) {
  const std::pair<tagWeaveItem, int> cases[] = {
      {{2, 0x31, 1, 0, 0}, 2}, {{1, 0x31, 1, 0, 0}, 0}, {{4, 0x31, 1, 0, 0}, 4}, {{1, 0x15, 1, 0, 1}, 4}};
  for (const auto& [weave, hu] : cases) EXPECT_EQ(CGameRules::GetWeaveHuCount(weave), hu);
}

struct ListCase {
  const char* name;
  Held counts;
  std::uint8_t bieZiKind;
  std::vector<Entry> fours;
  std::vector<Entry> fives;
};

TEST(BieZiLists, FourAndFiveChoices) {
  const ListCase cases[] = {
      {"three 三 and the free bie zi", Counts({{2, 3}, {22, 1}}), NONE, {{0x03, 2}}, {}},
      {"three 三, bie zi already 五", Counts({{2, 3}, {22, 1}}), 4, {}, {}},
      {"four 三 and the free bie zi", Counts({{2, 4}, {22, 1}}), NONE, {{0x03, 2}, {0x03, NONE}}, {{0x03, 2}}},
      {"bie zi is 三, four 三", Counts({{2, 4}, {22, 1}}), 2, {{0x03, NONE}}, {{0x03, 2}}},
      {"bie zi is 三, five 三", Counts({{2, 5}, {22, 1}}), 2, {{0x03, NONE}}, {{0x03, NONE}}},
      {"no bie zi", Counts({{1, 4}, {2, 5}, {20, 5}}), NONE,
       {{0x02, NONE}, {0x03, NONE}, {0x2B, NONE}}, {{0x03, NONE}, {0x2B, NONE}}},
      {"bie zi free, 五 and 七 four times", Counts({{4, 4}, {6, 3}, {22, 1}}), NONE,
       {{0x05, 4}, {0x07, 6}, {0x05, NONE}}, {{0x05, 4}}},
      {"four-times rule takes five too", Counts({{9, 5}}), NONE, {{0x0A, NONE}}, {{0x0A, NONE}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    harvel::tagFourChoiceList fours;
    harvel::tagFiveChoiceList fives;
    EXPECT_EQ(CGameRules::GetFourOrFiveKinds(c.counts.v, c.bieZiKind, fours), c.fours.empty() ? 0 : 0x10);
    EXPECT_EQ(CGameRules::GetFiveOfKindChoices(c.counts.v, nullptr, 0, c.bieZiKind, fives), c.fives.empty() ? 0 : 0x20);
    EXPECT_EQ(Entries(fours), c.fours);
    EXPECT_EQ(Entries(fives), c.fives);
  }
}

TEST(BieZiLists, ClaimedFourWithItsFifthCardAndFullLists) {
  const tagWeaveItem weaves[] = {{2, 0x25, 1, 0, 0}, {1, 0x26, 1, 0, 0}, {2, 0x27, 1, 0, 0}};
  harvel::tagFiveChoiceList fives;
  EXPECT_EQ(CGameRules::GetFiveOfKindChoices(Counts({{14, 1}, {15, 1}, {16, 2}}).v, weaves, 3, NONE, fives), 0x20);
  EXPECT_EQ(Entries(fives), (std::vector<Entry>{{0x25, NONE}}));

  // 三 五 七 four times with the bie zi free and 二 四 六 four times: nine
  // entries, every row of the claim window.
  CGameRules::KindCounts many{};
  for (int kind = 1; kind <= 6; ++kind) many[kind] = 4;
  many[22] = 1;
  harvel::tagFourChoiceList fours;
  EXPECT_EQ(CGameRules::GetFourOrFiveKinds(many, NONE, fours), 0x10);
  EXPECT_EQ(Entries(fours), (std::vector<Entry>{{0x03, 2}, {0x05, 4}, {0x07, 6}, {0x02, NONE}, {0x03, NONE},
                                                {0x04, NONE}, {0x05, NONE}, {0x06, NONE}, {0x07, NONE}}));
  // A tenth qualifying kind is not offered.
  many[7] = 4;
  CGameRules::GetFourOrFiveKinds(many, NONE, fours);
  EXPECT_EQ(fours.cbCount, 9);
  EXPECT_EQ(Entries(fours).back(), Entry(0x07, NONE));
  // Fives: nine kinds held five times, then one more.
  CGameRules::KindCounts fiveTimes{};
  for (int kind = 10; kind <= 19; ++kind) fiveTimes[kind] = 5;
  CGameRules::GetFiveOfKindChoices(fiveTimes, nullptr, 0, NONE, fives);
  EXPECT_EQ(fives.cbCount, 9);
  EXPECT_EQ(Entries(fives).back(), Entry(0x29, NONE));
}

TEST(BieZiLists, DeclaredKindsLeaveTheCounts) {
  const std::uint8_t none[8] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
  std::uint8_t fours[8] = {2, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
  // 三 was declared as four with the bie zi; a fourth plain 三 makes the bie
  // zi's five but not a second four.
  auto choices = harvel::BuildCangChoices(Counts({{2, 4}, {22, 1}}).v, fours, none, nullptr, 0, 2);
  EXPECT_EQ(Entries(choices.fives), (std::vector<Entry>{{0x03, 2}}));
  EXPECT_EQ(choices.fours.cbCount, 0);
  // Declared without the bie zi: four taken, never below 0.
  choices = harvel::BuildCangChoices(Counts({{2, 3}}).v, fours, none, nullptr, 0, NONE);
  EXPECT_FALSE(choices.Any());
  // A kind declared as five counts 0; bad kinds in the lists are skipped.
  const std::uint8_t fives[8] = {9, 0xFE, 200, NONE, NONE, NONE, NONE, NONE};
  fours[0] = 77;
  choices = harvel::BuildCangChoices(Counts({{9, 5}, {8, 4}}).v, fours, fives, nullptr, 0, NONE);
  EXPECT_EQ(Entries(choices.fours), (std::vector<Entry>{{0x09, NONE}}));
  EXPECT_EQ(choices.fives.cbCount, 0);
}

TEST(BieZiRequest, FirstQualifyingDeclarationNamesTheBieZi) {
  struct Case {
    std::uint8_t action, card, held, kindBefore;
    std::uint8_t sent, kindAfter;
  } cases[] = {
      {0x10, 0x07, 1, NONE, 6, 6},     // 藏 four of 七 with the bie zi held and unnamed
      {0x10, 0x03, 1, 6, NONE, 6},     // a later 藏 of 三
      {0x20, 0x15, 1, NONE, 4, 4},     // jing card of 五
      {0x10, 0x02, 1, NONE, NONE, NONE},  // 二 is no bie-zi kind
      {0x10, 0x03, 0, NONE, NONE, NONE},  // bie zi not held
      {0x01, 0x03, 1, NONE, NONE, NONE},  // a claim
      {0x00, 0x00, 1, NONE, NONE, NONE},  // a pass
  };
  for (const auto& c : cases) {
    std::uint8_t kind = c.kindBefore;
    const auto request = harvel::MakeOperateRequest(c.action, c.card, c.held, kind);
    EXPECT_EQ(request.cbAction, c.action);
    EXPECT_EQ(request.cbCardData, c.card);
    EXPECT_EQ(request.cbBieZiKind, c.sent) << std::hex << int(c.action) << " " << int(c.card);
    EXPECT_EQ(kind, c.kindAfter);
  }
}

}  // namespace
