/*
 * Checks the declaration lists, the five-byte answers and the takeover of declared fours against
 * tables of worked hands. The helpers build counts, slots and declared lists from short literals
 * and flatten a result list into vectors, so one comparison covers cards, bie-zi bytes and order.
 * The table tests name the running case in a trace, so a failure tells which row broke. Kinds are
 * written as indexes and cards as bytes: 三 is kind 2 and card 0x03, 五 kind 4 and 0x05, 七 kind 6
 * and 0x07.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "cobrine/protocol/Protocol.h"
#include "cobrine/rules/GameRules.h"

namespace {

using cobrine::BieZiSlots;
using cobrine::CGameRules;
using cobrine::tagCangChoiceList;
// Serves both as the free slot value and as the filler that ends a declared list.
constexpr std::uint8_t NONE = cobrine::NO_BIE_ZI_KIND;

// card, first and second bie-zi byte
using Entry = std::vector<std::uint8_t>;

// Wraps the array so that counts can be returned from a helper and stored in a case, which a bare
// array cannot.
struct Held {
  CGameRules::KindCounts v;
};
Held Counts(std::initializer_list<std::pair<int, int>> held) {
  // The braces zero the counts, so kinds a case does not mention are not held.
  Held counts{};
  for (auto [kind, n] : held) counts.v[kind] = static_cast<std::uint8_t>(n);
  return counts;
}
BieZiSlots Slots(std::uint8_t s0, std::uint8_t s1) {
  BieZiSlots slots;
  const std::uint8_t both[2] = {s0, s1};
  // Goes through Restore so that cbFilled matches the slots, as it would after a scene.
  slots.Restore(both);
  return slots;
}
std::vector<Entry> Entries(const tagCangChoiceList& list) {
  std::vector<Entry> out;
  // Reads just the first cbCount entries; what lies behind them is not compared.
  for (int i = 0; i < list.cbCount; ++i)
    out.push_back({list.cbCardData[i], list.cbBieZiKinds[i][0], list.cbBieZiKinds[i][1]});
  return out;
}

// The eight entries must equal MAX_DECLARED, because the rules take a reference to an array of
// exactly that size.
struct DeclaredList {
  std::uint8_t v[8] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
};
DeclaredList Declared(std::initializer_list<std::uint8_t> kinds) {
  DeclaredList list;
  int i = 0;
  // Has no bound check: a case may list at most eight kinds.
  for (std::uint8_t k : kinds) list.v[i++] = k;
  return list;
}

// A case with several entries also fixes their order: the natural four first, then one and two
// bie-zi cards. Two 五 with one free card make three, so that list stays empty.
TEST(TwoBieZiFourList, FreeBieZiCardsCompleteFoursOfSanWuQi) {
  struct Case {
    const char* name;
    Held counts;
    BieZiSlots slots;
    std::vector<Entry> fours;
  } cases[] = {
      {"four 三, two free", Counts({{2, 4}, {22, 2}}), Slots(NONE, NONE),
       {{0x03, NONE, NONE}, {0x03, 2, NONE}, {0x03, 2, 2}}},
      {"two 五, two free", Counts({{4, 2}, {22, 2}}), Slots(NONE, NONE), {{0x05, 4, 4}}},
      {"two 五, one free", Counts({{4, 2}, {22, 1}}), Slots(NONE, NONE), {}},
      {"two 五, one of two assigned", Counts({{4, 2}, {22, 2}}), Slots(2, NONE), {}},
      {"other kinds only natural", Counts({{1, 3}, {10, 4}, {22, 2}}), Slots(NONE, NONE), {{0x21, NONE, NONE}}},
      {"assigned more than held", Counts({{6, 4}, {22, 0}}), Slots(2, 4), {{0x07, NONE, NONE}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Left uninitialised on purpose of the call's contract: the rules clear the list before they
    // append.
    tagCangChoiceList list;
    EXPECT_EQ(CGameRules::GetFourOrFiveKinds(c.counts.v, c.slots, list), c.fours.empty() ? 0 : 0x10);
    EXPECT_EQ(Entries(list), c.fours);
  }
}

// Walks the branches by assignment: no slot, one slot, two different ones and two equal ones. The
// pair of cases with both slots on 三 differs just in the declared fours, which shows that the move
// to 五 depends on 三 being declared.
TEST(TwoBieZiFiveList, ChoicesByAssignment) {
  struct Case {
    const char* name;
    Held counts;
    BieZiSlots slots;
    DeclaredList fours;
    std::vector<Entry> fives;
  } cases[] = {
      {"none assigned, one free, five 七", Counts({{6, 5}, {22, 1}}), Slots(NONE, NONE), {},
       {{0x07, NONE, NONE}, {0x07, 6, NONE}}},
      {"none assigned, two free, three 五", Counts({{4, 3}, {22, 2}}), Slots(NONE, NONE), {}, {{0x05, 4, 4}}},
      {"both 三, 三 declared, three 五", Counts({{4, 3}, {22, 2}}), Slots(2, 2), Declared({2}), {{0x05, 4, 4}}},
      {"both 三, 三 not declared, three 五", Counts({{4, 3}, {22, 2}}), Slots(2, 2), Declared({4}), {}},
      {"both 三, three 三, five 七", Counts({{2, 3}, {6, 5}, {22, 2}}), Slots(2, 2), {},
       {{0x03, 2, 2}, {0x07, NONE, NONE}}},
      {"slots 三 and 五, five 七", Counts({{6, 5}, {22, 2}}), Slots(2, 4), {}, {{0x07, NONE, NONE}}},
      {"slots 三 and 五, four 五", Counts({{4, 4}, {22, 2}}), Slots(2, 4), {}, {{0x05, 4, NONE}}},
      {"slot 三, one free, three 三", Counts({{2, 3}, {22, 2}}), Slots(2, NONE), {}, {{0x03, 2, 2}}},
      {"slot 三, one free, four 三, four 七", Counts({{2, 4}, {6, 4}, {22, 2}}), Slots(2, NONE), {},
       {{0x03, 2, NONE}, {0x03, 2, 2}, {0x07, 6, NONE}}},
      {"plain fives and the claimed four", Counts({{9, 5}, {14, 1}}), Slots(NONE, NONE), {},
       {{0x0A, NONE, NONE}, {0x25, NONE, NONE}}},
  };
  // Passed to all cases, but just the last one holds a 0x25 to complete the first weave. The
  // second weave is of another kind, so 0x0A is listed once, for its five held cards.
  const fenrow::tagWeaveItem weaves[] = {{2, 0x25, 1, 0, 0}, {1, 0x0A, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tagCangChoiceList list;
    EXPECT_EQ(CGameRules::GetFiveOfKindChoices(c.counts.v, weaves, 2, c.slots, list, c.fours.v),
              c.fives.empty() ? 0 : 0x20);
    EXPECT_EQ(Entries(list), c.fives);
  }
}

TEST(TwoBieZiChoices, ListsStopAtTheirLastEntry) {
  Held all = Counts({{22, 2}});
  // Five of each of the 22 kinds would give 28 entries: 19 for the kinds that take no bie-zi card
  // and three each for 三 五 七. The last two must be dropped.
  for (int kind = 0; kind < 22; ++kind) all.v[kind] = 5;
  tagCangChoiceList list;
  CGameRules::GetFourOrFiveKinds(all.v, Slots(NONE, NONE), list);
  EXPECT_EQ(list.cbCount, cobrine::MAX_CANG_CHOICES);
  // Kinds 0 and 1 take entries 0 and 1, so 三 starts at entry 2.
  EXPECT_EQ(list.BieZiCount(2), 0);  // 三 natural, then with one and two bie-zi cards
  EXPECT_EQ(list.BieZiCount(3), 1);
  EXPECT_EQ(list.BieZiCount(4), 2);
}

TEST(TwoBieZiChoices, DeclaredFoursKeepTheirNaturalCards) {
  // 三 declared as four with one bie-zi card: three natural 三 are in that
  // four, the rest may make another with the free bie zi.
  auto choices = cobrine::BuildCangChoices(Counts({{2, 6}, {22, 2}}).v, Declared({2}).v, Declared({}).v, nullptr,
                                           0, Slots(2, NONE));
  // Six less three leaves three natural cards, one short of a four, and the one free bie-zi card
  // fills it.
  EXPECT_EQ(Entries(choices.fours), (std::vector<Entry>{{0x03, 2, NONE}}));
  // Declared with no bie zi: four natural cards.
  choices = cobrine::BuildCangChoices(Counts({{2, 6}, {22, 2}}).v, Declared({2}).v, Declared({}).v, nullptr, 0,
                                      Slots(NONE, NONE));
  // Six less four leaves two, so both free cards are needed and the entries with none or one do
  // not appear.
  EXPECT_EQ(Entries(choices.fours), (std::vector<Entry>{{0x03, 2, 2}}));
  // Both bie-zi cards in it: two natural.
  choices = cobrine::BuildCangChoices(Counts({{2, 6}, {22, 2}}).v, Declared({2}).v, Declared({}).v, nullptr, 0,
                                      Slots(2, 2));
  // Six less two leaves four natural cards, and no bie-zi card is free to add further entries.
  EXPECT_EQ(Entries(choices.fours), (std::vector<Entry>{{0x03, NONE, NONE}}));
  // Kinds declared as fives count 0; bad kinds are skipped.
  choices = cobrine::BuildCangChoices(Counts({{9, 5}, {8, 4}}).v, Declared({77}).v, Declared({9, 0xFE}).v,
                                      nullptr, 0, Slots(NONE, NONE));
  // Kind 9 is gone although five are held, while kind 8 keeps its four because 77 matches no kind.
  EXPECT_EQ(Entries(choices.fours), (std::vector<Entry>{{0x09, NONE, NONE}}));
  // The five held cards of kind 9 would be listed here if the declared five were not taken out
  // first.
  EXPECT_TRUE(choices.fives.cbCount == 0);
}

// Rows give the slots before and after next to the bytes sent, since one call changes both. The
// last row asks for nine bie-zi cards: one slot is free, so one is filled, while the answer still
// carries the 9.
TEST(TwoBieZiRequest, AnswersRecordTheBieZiAssignments) {
  struct Case {
    const char* name;
    std::uint8_t action, card, rowBieZi, held;
    BieZiSlots before;
    std::vector<std::uint8_t> sent;
    BieZiSlots after;
  } cases[] = {
      {"pass", 0, 0, 0, 2, Slots(NONE, NONE), {0, 0, NONE, 0, 0}, Slots(NONE, NONE)},
      {"four of 三 with one bie zi", 0x10, 0x03, 1, 1, Slots(NONE, NONE), {0x10, 0x03, 2, 1, 0}, Slots(2, NONE)},
      {"four of 七 with two", 0x10, 0x17, 2, 2, Slots(NONE, NONE), {0x10, 0x17, 6, 2, 0}, Slots(6, 6)},
      {"natural four of 五 still names", 0x10, 0x05, 0, 1, Slots(NONE, NONE), {0x10, 0x05, 4, 0, 0},
       Slots(NONE, NONE)},
      {"second bie zi", 0x20, 0x05, 1, 2, Slots(2, NONE), {0x20, 0x05, 4, 1, 0}, Slots(2, 4)},
      {"both move to the five", 0x20, 0x05, 2, 2, Slots(2, 2), {0x20, 0x05, 4, 2, 1}, Slots(4, 4)},
      {"no move from a four", 0x10, 0x05, 2, 2, Slots(2, 2), {0x10, 0x05, NONE, 2, 0}, Slots(2, 2)},
      {"four of 二", 0x10, 0x02, 0, 2, Slots(NONE, NONE), {0x10, 0x02, NONE, 0, 0}, Slots(NONE, NONE)},
      {"no bie zi held", 0x10, 0x03, 0, 0, Slots(NONE, NONE), {0x10, 0x03, NONE, 0, 0}, Slots(NONE, NONE)},
      {"claim", 0x01, 0x03, 0, 2, Slots(NONE, NONE), {0x01, 0x03, NONE, 0, 0}, Slots(NONE, NONE)},
      {"row claims more than the slots", 0x20, 0x03, 9, 2, Slots(4, NONE), {0x20, 0x03, 2, 9, 0}, Slots(4, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the call writes to the slots it is given.
    BieZiSlots slots = c.before;
    const auto request = cobrine::MakeOperateRequest(c.action, c.card, c.rowBieZi, c.held, slots);
    // Comparing raw bytes also checks the order and packing of the record's fields, which is what
    // the server receives.
    const auto bytes = fenrow::RecordBytes(request);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.sent);
    EXPECT_EQ(slots.cbSlot[0], c.after.cbSlot[0]);
    EXPECT_EQ(slots.cbSlot[1], c.after.cbSlot[1]);
    // Checked apart from the slots because it decides where the next assignment goes.
    EXPECT_EQ(slots.cbFilled, c.after.cbFilled);
  }
}

// The full list has no filler to end it, so that row also checks that the walk and the shift stay
// within eight entries.
TEST(TwoBieZiRequest, FiveTakesOverADeclaredFour) {
  struct Case {
    const char* name;
    DeclaredList before;
    std::uint8_t kind, moveFlag;
    std::uint8_t added;
    DeclaredList after;
  } cases[] = {
      {"equal entry", Declared({2, 4}), 4, 0, 1, Declared({2})},
      {"no equal entry", Declared({2, 4}), 6, 0, 2, Declared({2, 4})},
      {"move flag takes the first", Declared({2, 4}), 6, 1, 1, Declared({4})},
      {"empty list", Declared({}), 6, 1, 2, Declared({})},
      {"full list", Declared({1, 2, 3, 4, 5, 6, 7, 8}), 1, 0, 1, Declared({2, 3, 4, 5, 6, 7, 8})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeclaredList list = c.before;
    EXPECT_EQ(cobrine::TakeDeclaredFour(list.v, c.kind, c.moveFlag, true), c.added);
    // Compares all eight entries, so the freed tail must hold the filler again, not a leftover
    // kind.
    EXPECT_EQ(std::vector<std::uint8_t>(list.v, list.v + 8), std::vector<std::uint8_t>(c.after.v, c.after.v + 8));
    // Another chair's declaration counts the same and leaves the list.
    list = c.before;
    // The same result is expected without removal, so the return value must not depend on whether
    // the entry is dropped.
    EXPECT_EQ(cobrine::TakeDeclaredFour(list.v, c.kind, c.moveFlag, false), c.added);
    EXPECT_EQ(std::vector<std::uint8_t>(list.v, list.v + 8), std::vector<std::uint8_t>(c.before.v, c.before.v + 8));
  }
}

}  // namespace
