/*
 * Checks the static card and weave functions of CGameRules with tables of inputs and expected
 * results. A card is one byte, colour 0 to 2 in the high four bits and value 1 to 8 in the low
 * four; its index is colour * 8 + value - 1, so 0x13 has index 10. Helpers build card lists and
 * weaves, a test passes them to a rule and then compares the return value and, where the call
 * writes, the arrays and counts changed in place. The tests share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "quenbry/rules/GameRules.h"

namespace quenbry {
namespace {

using Cards = std::vector<std::uint8_t>;

Cards Repeat(std::uint8_t card, int n) { return Cards(n, card); }
// The left list comes in by value and is grown and returned, so neither operand changes and sums
// can be chained. Argument-dependent lookup searches only std for a vector, so the operator must
// stay in a scope that encloses its uses.
Cards operator+(Cards a, const Cards& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A centre of 0 means the first card, or 0 for an empty list. The item starts zeroed, so places
// past the count hold 0. Callers must keep the list within cbCardData, as the copy takes all of
// it.
tagWeaveItem Weave(std::uint16_t kind, const Cards& cards, std::uint8_t flags = 0, std::uint8_t centre = 0) {
  tagWeaveItem w{};
  w.wWeaveKind = kind;
  w.cbCenterCard = centre != 0 ? centre : (cards.empty() ? 0 : cards[0]);
  w.cbCardCount = static_cast<std::uint8_t>(cards.size());
  std::copy(cards.begin(), cards.end(), w.cbCardData);
  w.cbConcealFlags = flags;
  return w;
}

Cards CardsOf(const tagWeaveItem& w) { return Cards(w.cbCardData, w.cbCardData + w.cbCardCount); }

// The kind decides which other colours fill the weave: for 0x21 the low half kua adds 0x01 and the
// high one 0x11, the lower and the higher of the two colours left. The dragon kinds give the
// single card colour 0, 1 or 2 and put the fours of the remaining colours around it in ascending
// order. Value 9 in 0x29 and value 0 give an empty list.
TEST(QuenbryRules, BuildWeaveCardsLayouts) {
  struct Case { std::uint16_t kind; std::uint8_t card; Cards expected; };
  const Case cases[] = {
      {ACT_JU, 0x15, {0x05, 0x15, 0x25}},
      {ACT_KUA_LOW, 0x21, Repeat(0x21, 4) + Cards{0x01}},
      {ACT_KUA_HIGH, 0x21, Repeat(0x21, 4) + Cards{0x11}},
      {ACT_KUA_LOW, 0x03, Repeat(0x03, 4) + Cards{0x13}},
      {ACT_KUA_HIGH, 0x13, Repeat(0x13, 4) + Cards{0x23}},
      {ACT_KUA_FULL, 0x13, Repeat(0x13, 4) + Cards{0x03, 0x23}},
      {ACT_ZHAO, 0x08, Repeat(0x08, 4)},
      {ACT_KUA, 0x18, Repeat(0x18, 4)},
      {ACT_DUI, 0x02, Repeat(0x02, 3)},
      {ACT_KAN, 0x22, Repeat(0x22, 3)},
      {ACT_DOUBLE_DRAGON, 0x25, Repeat(0x15, 4) + Cards{0x05} + Repeat(0x25, 4)},
      {ACT_DOUBLE_DRAGON_1, 0x05, Repeat(0x05, 4) + Cards{0x15} + Repeat(0x25, 4)},
      {ACT_DOUBLE_DRAGON_2, 0x15, Repeat(0x05, 4) + Cards{0x25} + Repeat(0x15, 4)},
      {ACT_NEST, 0x17, Repeat(0x07, 4) + Repeat(0x17, 4) + Repeat(0x27, 4)},
      {ACT_CHI, 0x05, {}},
      {ACT_HU, 0x05, {}},
      {ACT_YAKOU, 0x05, {}},
      {ACT_SERVER_KUA, 0x05, {}},
      {ACT_SERVER_FULL, 0x05, {}},
      {ACT_SERVER_ZHAO, 0x05, {}},
      {0, 0x05, {}},
      {ACT_ZHAO, 0x29, {}},
      {ACT_NEST, 0x00, {}},
  };
  for (const auto& c : cases) {
    // One byte longer than the largest weave, so out[n] exists even when n is MAX_WEAVE_CARDS. The
    // filler 0xEE is no card; finding it at out[n] shows that the build stopped at its length.
    std::uint8_t out[MAX_WEAVE_CARDS + 1];
    std::fill(std::begin(out), std::end(out), 0xEE);
    const std::uint8_t n = CGameRules::BuildWeaveCards(c.kind, c.card, out);
    EXPECT_EQ(Cards(out, out + n), c.expected) << std::hex << c.kind << " " << int(c.card);
    EXPECT_EQ(out[n], 0xEE);
  }
}

// Values 1 to 3 score high and the rest low: a claimed dui gives 3 on 0x02 but 1 on 0x05. Dragon
// flags are two four-bit halves, one per part; on a high value 0x11 gives 25, 0x01 gives 23 and
// 0x21 gives 21. Nest flags take two bits per four in card order, so with the colours stored as 1,
// 0, 2 the flag 0x04 marks colour 0.
TEST(QuenbryRules, WeaveHuValues) {
  struct Case { const char* name; tagWeaveItem weave; std::uint8_t hu; };
  const Case cases[] = {
      {"zhao of five on 0x03", Weave(ACT_ZHAO, Repeat(0x03, 4) + Cards{0x13}), 11},
      {"zhao of six on 0x11", Weave(ACT_ZHAO, Repeat(0x11, 4) + Cards{0x01, 0x21}), 12},
      {"zhao of five on 0x05", Weave(ACT_ZHAO, Repeat(0x05, 4) + Cards{0x15}), 5},
      {"server zhao on 0x22", Weave(ACT_SERVER_ZHAO, Repeat(0x22, 4)), 10},
      {"dui on 0x02 own draw", Weave(ACT_DUI, Repeat(0x02, 3), CONCEAL_OWN), 6},
      {"dui on 0x02 claimed", Weave(ACT_DUI, Repeat(0x02, 3)), 3},
      {"dui on 0x05 own draw", Weave(ACT_DUI, Repeat(0x05, 3), CONCEAL_OWN), 3},
      {"dui on 0x05 claimed", Weave(ACT_DUI, Repeat(0x05, 3)), 1},
      {"chi of value 1", Weave(ACT_CHI, {0x01, 0x11, 0x21}), 3},
      {"chi of value 5", Weave(ACT_CHI, {0x05, 0x15, 0x25}), 0},
      {"yakou of value 2", Weave(ACT_YAKOU, {0x02, 0x12}), 2},
      {"ju of value 3", Weave(ACT_JU, {0x03, 0x13, 0x23}), 3},
      {"kua on 0x02", Weave(ACT_KUA, Repeat(0x02, 4)), 12},
      {"kua on 0x06", Weave(ACT_KUA, Repeat(0x06, 4)), 6},
      {"half kua on 0x13", Weave(ACT_KUA_LOW, Repeat(0x13, 4) + Cards{0x03}), 13},
      {"server half kua on 0x21", Weave(ACT_SERVER_KUA, Repeat(0x21, 5)), 13},
      {"half kua on 0x17", Weave(ACT_KUA_HIGH, Repeat(0x17, 4) + Cards{0x27}), 6},
      {"full kua on 0x01", Weave(ACT_KUA_FULL, Repeat(0x01, 4) + Cards{0x11, 0x21}), 14},
      {"server full on 0x08", Weave(ACT_SERVER_FULL, Repeat(0x08, 6)), 6},
      {"kan on 0x23", Weave(ACT_KAN, Repeat(0x23, 3)), 6},
      {"kan on 0x24", Weave(ACT_KAN, Repeat(0x24, 3)), 3},
      {"dragon both parts own, high", Weave(ACT_DOUBLE_DRAGON, Repeat(0x01, 9), 0x11), 25},
      {"dragon one part own, high", Weave(ACT_DOUBLE_DRAGON_1, Repeat(0x01, 9), 0x01), 23},
      {"dragon parts 2 and 1, high", Weave(ACT_DOUBLE_DRAGON_2, Repeat(0x01, 9), 0x21), 21},
      {"dragon declared, high", Weave(ACT_DOUBLE_DRAGON, Repeat(0x02, 9), CONCEAL_DECLARED), 25},
      {"dragon both own, low", Weave(ACT_DOUBLE_DRAGON, Repeat(0x05, 9), 0x11), 12},
      {"dragon one own, low", Weave(ACT_DOUBLE_DRAGON_2, Repeat(0x05, 9), 0x10), 11},
      {"dragon none, low", Weave(ACT_DOUBLE_DRAGON_1, Repeat(0x05, 9), 0), 10},
      {"nest on value 5, no flags", Weave(ACT_NEST, Repeat(0x15, 4) + Repeat(0x05, 4) + Repeat(0x25, 4)), 15},
      {"nest on value 5, colour-2 flag", Weave(ACT_NEST, Repeat(0x15, 4) + Repeat(0x05, 4) + Repeat(0x25, 4), 0x01),
       16},
      {"nest on value 2, colour-0 flag", Weave(ACT_NEST, Repeat(0x12, 4) + Repeat(0x02, 4) + Repeat(0x22, 4), 0x04),
       34},
      {"nest declared on value 3", Weave(ACT_NEST, Repeat(0x13, 4) + Repeat(0x03, 4) + Repeat(0x23, 4), 0x15), 36},
      {"empty slot", tagWeaveItem{}, 0},
      {"hu is no weave", Weave(ACT_HU, Repeat(0x01, 3)), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CGameRules::GetWeaveHuCount(c.weave), c.hu) << c.name;
}

TEST(QuenbryRules, SentencePartnersAndPartnerChoice) {
  struct Case { std::uint8_t index, lower, higher, colour; };
  // The partners are the same value in the other two colours, lower colour first: index 9 is
  // colour 1, value 2, so they are 1 and 17. The return value is the card's own colour, index / 8.
  for (auto c : {Case{0, 8, 16, 0}, Case{9, 1, 17, 1}, Case{23, 7, 15, 2}}) {
    std::uint8_t lower = 0xEE, higher = 0xEE;
    EXPECT_EQ(CGameRules::GetSentencePartners(c.index, lower, higher), c.colour);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(higher, c.higher);
  }
  std::uint8_t lower = 0xEE, higher = 0xEE;
  // Index 24 is past the last card. The result 3 is no colour and lower keeps its old content, so
  // a caller must test the result before it uses the partners.
  EXPECT_EQ(CGameRules::GetSentencePartners(24, lower, higher), 3);
  EXPECT_EQ(lower, 0xEE);

  // In these rows a partner is usable only when held once or twice; none, three or four rule it
  // out. So counts 2 and 3 choose the lower, 4 and 1 the higher, 1 and 1 both, 3 and 3 neither.
  struct Choice { std::uint8_t index, lowerCount, higherCount, result; };
  for (auto c : {Choice{4, 2, 3, PARTNER_LOWER}, Choice{4, 0, 0, PARTNER_NONE}, Choice{4, 3, 3, PARTNER_NONE},
                 Choice{4, 1, 1, PARTNER_BOTH}, Choice{4, 0, 2, PARTNER_HIGHER}, Choice{4, 4, 1, PARTNER_HIGHER},
                 Choice{30, 1, 1, PARTNER_NONE}})
    EXPECT_EQ(CGameRules::ChoosePartnerCards(c.index, c.lowerCount, c.higherCount), c.result)
        << int(c.lowerCount) << "," << int(c.higherCount);
}

// The call sets the card from outside to 0 in place and returns how many nonzero cards remain; the
// others do not move up. In the first row one of four 0x05 is cleared and 4 of 5 cards remain. The
// dragon row loses a 0x11 although its offer is 0, while a kua with offer 0 keeps all four.
TEST(QuenbryRules, CountHandCards) {
  struct Case { const char* name; std::uint16_t kind; std::uint8_t card, offered; Cards list, after; std::uint8_t n; };
  const Case cases[] = {
      {"zhao on a played card", ACT_ZHAO, 0x05, 0x05, {0x05, 0x05, 0x05, 0x05, 0x15}, {0, 0x05, 0x05, 0x05, 0x15}, 4},
      {"chi takes the outside card", ACT_CHI, 0x13, 0x13, {0x03, 0x13, 0x23}, {0x03, 0, 0x23}, 2},
      {"dragon", ACT_DOUBLE_DRAGON, 0x11, 0, Repeat(0x11, 4) + Cards{0x01}, Cards{0} + Repeat(0x11, 3) + Cards{0x01}, 4},
      {"kua from the hand", ACT_KUA, 0x06, 0, Repeat(0x06, 4), Repeat(0x06, 4), 4},
      {"half kua on an offer", ACT_KUA_LOW, 0x06, 0x06, Repeat(0x06, 4) + Cards{0x16},
       Cards{0} + Repeat(0x06, 3) + Cards{0x16}, 4},
      {"card not in the list", ACT_DUI, 0x07, 0x07, Repeat(0x17, 3), Repeat(0x17, 3), 3},
      {"empty list", ACT_ZHAO, 0x07, 0x07, {}, {}, 0},
  };
  for (const auto& c : cases) {
    std::uint8_t list[MAX_WEAVE_CARDS] = {};
    std::copy(c.list.begin(), c.list.end(), list);
    EXPECT_EQ(CGameRules::CountHandCards(c.kind, c.card, list, c.offered), c.n) << c.name;
    EXPECT_EQ(Cards(list, list + c.after.size()), c.after) << c.name;
  }
}

TEST(QuenbryRules, MergeCardListsAndQuads) {
  const Cards five = Repeat(0x14, 4) + Cards{0x04};
  const Cards four = Repeat(0x24, 4);
  std::uint8_t out[MAX_WEAVE_CARDS] = {};
  ASSERT_EQ(CGameRules::MergeCardLists(out, five.data(), four.data(), 5, 4), 9);
  EXPECT_EQ(Cards(out, out + 9), five + four);

  const Cards twelve = Repeat(0x01, 12);
  std::fill(std::begin(out), std::end(out), 0xEE);
  // Twelve cards is the limit for the sum and for each count. The source arrays hold only 12 and 4
  // cards, so a count of 13 has to be refused before anything is read.
  EXPECT_EQ(CGameRules::MergeCardLists(out, twelve.data(), four.data(), 12, 1), 0);
  EXPECT_EQ(CGameRules::MergeCardLists(out, twelve.data(), four.data(), 13, 0), 0);
  EXPECT_EQ(CGameRules::MergeCardLists(out, twelve.data(), four.data(), 0, 13), 0);
  EXPECT_EQ(out[0], 0xEE);

  // The result counts the nonzero cards, 11 here, yet all twelve places are copied, the 0
  // included. The order is colour 1, 0, 2, the same as in a merged nest.
  const Cards c0 = Repeat(0x02, 4), c1 = Repeat(0x12, 4), c2 = {0x22, 0x22, 0x22, 0};
  EXPECT_EQ(CGameRules::MergeQuads(out, c0.data(), c1.data(), c2.data()), 11);
  EXPECT_EQ(Cards(out, out + 12), c1 + c0 + c2);
}

TEST(QuenbryRules, RemoveWeaveBounds) {
  tagWeaveItem weaves[MAX_WEAVE];
  for (std::uint8_t i = 0; i < MAX_WEAVE; ++i) weaves[i] = Weave(ACT_DUI, Repeat(static_cast<std::uint8_t>(i % 8 + 1), 3));
  std::uint8_t count = 10;
  EXPECT_TRUE(CGameRules::RemoveWeave(weaves, count, 9));
  EXPECT_EQ(count, 9);
  EXPECT_EQ(+weaves[9].wWeaveKind, 0);
  EXPECT_EQ(weaves[9].cbCardCount, 0);

  EXPECT_FALSE(CGameRules::RemoveWeave(weaves, count, 9));  // index == count
  // Removing the front weave moves each later one down a slot and clears the slot that falls free,
  // so the slots from count upwards stay empty.
  EXPECT_TRUE(CGameRules::RemoveWeave(weaves, count, 0));
  EXPECT_EQ(count, 8);
  EXPECT_EQ(weaves[0].cbCenterCard, 0x02);
  EXPECT_EQ(weaves[7].cbCenterCard, 0x01);  // the ninth weave moved down
  EXPECT_EQ(+weaves[8].wWeaveKind, 0);

  std::uint8_t none = 0, tooMany = 11;
  EXPECT_FALSE(CGameRules::RemoveWeave(weaves, none, 0));
  EXPECT_FALSE(CGameRules::RemoveWeave(weaves, tooMany, 0));
  EXPECT_EQ(tooMany, 11);
}

std::uint8_t C(std::uint8_t colour, std::uint8_t value = 3) { return static_cast<std::uint8_t>((colour << 4) | value); }

TEST(QuenbryRules, MergeKuaWeavesTable) {
  // W is the new weave (colour cW, value 3); P is the part it merges with:
  // a four of colour pColour, plus one card of colour single when P is the five.
  struct Case { std::uint16_t wKind; std::uint8_t wFifth; std::uint8_t cW, pColour, single; std::uint16_t merged; };
  // Lies outside the colours 0 to 2. In wFifth it means that W is a four and P the five; in single
  // it means that P is the four. Each row has it in exactly one of the two, so the parts add up to
  // nine cards.
  constexpr std::uint8_t NONE = 0xFF;
  const Case cases[] = {
      {ACT_KUA, NONE, 0, 1, 2, 0x0C00},  {ACT_KUA, NONE, 0, 2, 1, 0x0B00},  {ACT_KUA, NONE, 1, 0, 2, 0x0C00},
      {ACT_KUA, NONE, 1, 2, 0, 0x0A00},  {ACT_ZHAO, NONE, 2, 0, 1, 0x0C00}, {ACT_ZHAO, NONE, 2, 1, 0, 0x0A00},
      {ACT_KUA_LOW, 1, 0, 2, NONE, 0x0B00},  {ACT_KUA_LOW, 0, 1, 2, NONE, 0x0A00},
      {ACT_KUA_LOW, 0, 2, 1, NONE, 0x0A00},  {ACT_KUA_HIGH, 2, 0, 1, NONE, 0x0B00},
      {ACT_KUA_HIGH, 2, 1, 0, NONE, 0x0A00}, {ACT_KUA_HIGH, 1, 2, 0, NONE, 0x0B00},
      {ACT_ZHAO, 2, 0, 1, NONE, 0x0B00},     {ACT_ZHAO, 1, 0, 2, NONE, 0x0B00},
      {ACT_ZHAO, 0, 1, 2, NONE, 0x0A00},     {ACT_ZHAO, 2, 1, 0, NONE, 0x0A00},
      {ACT_ZHAO, 1, 2, 0, NONE, 0x0A00},     {ACT_ZHAO, 0, 2, 1, NONE, 0x0A00},
  };
  for (const auto& c : cases) {
    const bool wIsFour = c.wFifth == NONE;
    const Cards wCards = Repeat(C(c.cW), 4) + (wIsFour ? Cards{} : Cards{C(c.wFifth)});
    const Cards pCards = Repeat(C(c.pColour), 4) + (wIsFour ? Cards{C(c.single)} : Cards{});
    tagWeaveItem weaves[MAX_WEAVE] = {};
    // The dui and the chi take no part in the merge but make the shift visible: when P leaves slot
    // 1, the chi moves from 2 to 1. The chi has the same value as W, so its kind has to rule it
    // out.
    weaves[0] = Weave(ACT_DUI, Repeat(0x05, 3));
    weaves[1] = Weave(wIsFour ? ACT_KUA_LOW : ACT_KUA, pCards, CONCEAL_ON_DUI);
    weaves[2] = Weave(ACT_CHI, {0x03, 0x13, 0x23});
    weaves[3] = Weave(c.wKind, wCards, CONCEAL_OWN);
    std::uint8_t count = 4;
    ASSERT_TRUE(CGameRules::MergeKuaWeaves(weaves, count, 3, CGameRules::CardToIndex(C(c.cW))))
        << std::hex << c.wKind << " cW " << int(c.cW) << " P " << int(c.pColour);
    EXPECT_EQ(count, 3);
    const tagWeaveItem& merged = weaves[2];  // W took its place, then P was removed before it
    EXPECT_EQ(+merged.wWeaveKind, c.merged) << std::hex << c.wKind << " cW " << int(c.cW) << " P " << int(c.pColour);
    EXPECT_EQ(CardsOf(merged), wIsFour ? pCards + wCards : wCards + pCards);
    // The five becomes the first part whichever weave held it, and its flag goes to the high four
    // bits, the four's to the low ones. P first with flag 2 and W with 1 give 0x21; W first gives
    // 0x12.
    EXPECT_EQ(merged.cbConcealFlags, wIsFour ? 0x21 : 0x12);
    EXPECT_EQ(+weaves[1].wWeaveKind, ACT_CHI);
    EXPECT_EQ(+weaves[3].wWeaveKind, 0);
  }
}

// A full kua and a zhao of six already hold all three colours, so no four is left to add. The half
// kua of 0x03 with 0x13 lacks 0x23, so a four of 0x13 does not fit. The last two rows use weaves
// that would merge and break only the index or the count.
TEST(QuenbryRules, MergeKuaWeavesRefusals) {
  struct Case { const char* name; tagWeaveItem w, p; std::uint8_t newIndex, count; };
  const Case cases[] = {
      {"full kua", Weave(ACT_KUA_FULL, Repeat(0x03, 4) + Cards{0x13, 0x23}), Weave(ACT_KUA, Repeat(0x13, 4)), 1, 2},
      {"dui", Weave(ACT_DUI, Repeat(0x03, 3)), Weave(ACT_KUA_LOW, Repeat(0x13, 4) + Cards{0x23}), 1, 2},
      {"zhao of six", Weave(ACT_ZHAO, Repeat(0x03, 4) + Cards{0x13, 0x23}), Weave(ACT_KUA, Repeat(0x13, 4)), 1, 2},
      {"half kua low needs the higher four", Weave(ACT_KUA_LOW, Repeat(0x03, 4) + Cards{0x13}),
       Weave(ACT_KUA, Repeat(0x13, 4)), 1, 2},
      {"five of another value", Weave(ACT_KUA, Repeat(0x03, 4)), Weave(ACT_KUA_LOW, Repeat(0x14, 4) + Cards{0x24}), 1,
       2},
      {"new index past the count", Weave(ACT_KUA, Repeat(0x03, 4)), Weave(ACT_KUA_LOW, Repeat(0x13, 4) + Cards{0x23}),
       2, 2},
      {"count above ten", Weave(ACT_KUA, Repeat(0x03, 4)), Weave(ACT_KUA_LOW, Repeat(0x13, 4) + Cards{0x23}), 1, 11},
  };
  for (const auto& c : cases) {
    tagWeaveItem weaves[MAX_WEAVE] = {};
    weaves[0] = c.p;
    weaves[1] = c.w;
    std::uint8_t count = c.count;
    EXPECT_FALSE(CGameRules::MergeKuaWeaves(weaves, count, c.newIndex, 2)) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(+weaves[1].wWeaveKind, c.w.wWeaveKind) << c.name;
  }
}

TEST(QuenbryRules, YakouJoinsAndCompletesFours) {
  tagWeaveItem weaves[MAX_WEAVE] = {};
  weaves[0] = Weave(ACT_CHI, {0x23, 0x03});
  weaves[1] = Weave(ACT_KUA, Repeat(0x13, 4), CONCEAL_ON_DUI);
  std::uint8_t count = 2;
  // The arguments are the four's slot, the pair's slot and the card index; 12 is 0x15, not of
  // value 3. The refusals run on the same weaves as the success below, so a change made by one of
  // them would show there.
  EXPECT_FALSE(CGameRules::JoinYakouToKua(weaves, count, 1, 0, 12));  // 丫口 of another value
  EXPECT_FALSE(CGameRules::JoinYakouToKua(weaves, count, 0, 1, 10));  // not a four
  EXPECT_FALSE(CGameRules::JoinYakouToKua(weaves, count, 1, 2, 10));  // index past the count
  ASSERT_TRUE(CGameRules::JoinYakouToKua(weaves, count, 1, 0, 10));
  // The four took in the pair and moved from slot 1 to 0 when the pair's slot was removed. The
  // pair was stored as 0x23, 0x03 but is added in ascending colour, and the four keeps its own
  // flag.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(+weaves[0].wWeaveKind, ACT_KUA_FULL);
  EXPECT_EQ(CardsOf(weaves[0]), (Repeat(0x13, 4) + Cards{0x03, 0x23}));
  EXPECT_EQ(weaves[0].cbConcealFlags, CONCEAL_ON_DUI);

  // The search wants the four whose colour the pair lacks: 0x14 and 0x04 lack colour 2, so 0x24 in
  // slot 1 is completed and 0x14 in slot 0 passed over. cardIndex must name a card of the pair; 3
  // is 0x04 and 11 is 0x14.
  struct Case { const char* name; Cards yakou; std::uint8_t cardIndex; bool ok; };
  const Case cases[] = {
      {"colours 1 and 0 lack 2", {0x14, 0x04}, 3, true},
      {"card not in the pair", {0x14, 0x04}, 4, false},
      {"two colour-0 cards", {0x04, 0x04}, 3, false},
      {"two colour-1 cards", {0x14, 0x14}, 11, false},
      {"values differ", {0x14, 0x05}, 11, false},
      {"three cards", {0x14, 0x04, 0x24}, 3, false},
  };
  for (const auto& c : cases) {
    tagWeaveItem list[MAX_WEAVE] = {};
    list[0] = Weave(ACT_KUA, Repeat(0x14, 4));
    list[1] = Weave(ACT_KUA, Repeat(0x24, 4));
    list[2] = Weave(ACT_YAKOU, c.yakou);
    std::uint8_t n = 3;
    EXPECT_EQ(CGameRules::CompleteKuaWithYakou(list, n, 2, c.cardIndex), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_EQ(n, 3) << c.name;
      continue;
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(+list[1].wWeaveKind, ACT_KUA_FULL);
    EXPECT_EQ(CardsOf(list[1]), (Repeat(0x24, 4) + Cards{0x04, 0x14}));
    EXPECT_EQ(+list[0].wWeaveKind, ACT_KUA);
    EXPECT_EQ(+list[2].wWeaveKind, 0);
  }
  tagWeaveItem noFour[MAX_WEAVE] = {Weave(ACT_KUA, Repeat(0x14, 4)), Weave(ACT_YAKOU, {0x04, 0x14})};
  std::uint8_t n = 2;
  EXPECT_FALSE(CGameRules::CompleteKuaWithYakou(noFour, n, 1, 3));
}

// The new four in slot 2 takes in those in slots 0 and 3 and ends in slot 1, because slot 0 goes
// away before it. A zhao of exactly four cards serves as a four just as a kua does.
TEST(QuenbryRules, MergeNestFromThreeFours) {
  tagWeaveItem weaves[MAX_WEAVE] = {};
  weaves[0] = Weave(ACT_ZHAO, Repeat(0x06, 4), 0);
  weaves[1] = Weave(ACT_DUI, Repeat(0x02, 3));
  weaves[2] = Weave(ACT_KUA, Repeat(0x16, 4), CONCEAL_OWN);
  weaves[3] = Weave(ACT_KUA, Repeat(0x26, 4), CONCEAL_ON_DUI);
  std::uint8_t count = 4;
  ASSERT_TRUE(CGameRules::MergeNest(weaves, count, 2, 13));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(+weaves[0].wWeaveKind, ACT_DUI);
  EXPECT_EQ(+weaves[1].wWeaveKind, ACT_NEST);
  EXPECT_EQ(CardsOf(weaves[1]), Repeat(0x16, 4) + Repeat(0x06, 4) + Repeat(0x26, 4));
  // Two flag bits per four in card order, colours 1, 0, 2: 1 << 4, 0 << 2 and 2 make 0x12.
  EXPECT_EQ(weaves[1].cbConcealFlags, (CONCEAL_OWN << 4) | CONCEAL_ON_DUI);
  EXPECT_EQ(+weaves[2].wWeaveKind, 0);

  // The colour-2 part has a fifth card, so it is no plain four and the nest lacks a colour.
  tagWeaveItem missing[MAX_WEAVE] = {Weave(ACT_KUA, Repeat(0x06, 4)), Weave(ACT_KUA_LOW, Repeat(0x26, 4) + Cards{0x06}),
                                     Weave(ACT_KUA, Repeat(0x16, 4))};
  count = 3;
  EXPECT_FALSE(CGameRules::MergeNest(missing, count, 2, 13));
  EXPECT_EQ(count, 3);
  tagWeaveItem notFour[MAX_WEAVE] = {Weave(ACT_KUA, Repeat(0x06, 4)), Weave(ACT_KUA, Repeat(0x26, 4)),
                                     Weave(ACT_DUI, Repeat(0x16, 3))};
  EXPECT_FALSE(CGameRules::MergeNest(notFour, count, 2, 13));
}

TEST(QuenbryRules, FindQuadsStopsAtCapacity) {
  std::uint8_t counts[MAX_INDEX] = {};
  // One option goes through all the calls, so FindQuads has to restart its count each time instead
  // of adding to it.
  tagKuaOption option;
  CGameRules::FindQuads(counts, option);
  EXPECT_EQ(option.cbChoiceCount, 0);
  EXPECT_EQ(option.cbMustAnswer, 0);

  counts[1] = counts[9] = counts[17] = 4;
  counts[2] = 3;
  CGameRules::FindQuads(counts, option);
  ASSERT_EQ(option.cbChoiceCount, 3);
  EXPECT_EQ(option.cbMustAnswer, 1);
  EXPECT_EQ(Cards(option.cbActionCard, option.cbActionCard + 3), (Cards{0x02, 0x12, 0x22}));
  EXPECT_EQ(+option.wActionCode[2], ACT_KUA);

  // Now each card is a quad, more than the option can hold. The scan keeps the first
  // MAX_KUA_CHOICES in index order, so the fifth entry is index 4, card 0x05.
  std::fill(counts, counts + MAX_INDEX, 4);
  CGameRules::FindQuads(counts, option);
  EXPECT_EQ(option.cbChoiceCount, MAX_KUA_CHOICES);
  EXPECT_EQ(option.cbActionCard[4], 0x05);
}

}  // namespace
}  // namespace quenbry

namespace quenbry {
namespace {

TEST(QuenbryRules, CardNamesAndWeaveCapacity) {
  EXPECT_STREQ(CGameRules::GetCardName(0x02), "邱");
  EXPECT_STREQ(CGameRules::GetCardName(0x11), "大");
  EXPECT_STREQ(CGameRules::GetCardName(0x28), "礼");
  // Value 0, value 10 and colour 3 are no cards. The result is then a null pointer, which a caller
  // must test before it prints a name.
  for (std::uint8_t card : {0x00, 0x0A, 0x31}) EXPECT_EQ(CGameRules::GetCardName(card), nullptr);

  tagWeaveItem weaves[MAX_WEAVE] = {};
  // One slot is free. The weave goes in at slot 9, the old count, regardless of the empty slots
  // before it; the next one is refused and the count stays.
  std::uint8_t count = 9;
  EXPECT_TRUE(CGameRules::AddWeave(weaves, count, Weave(ACT_KUA, Repeat(0x05, 4))));
  EXPECT_EQ(+weaves[9].wWeaveKind, ACT_KUA);
  EXPECT_FALSE(CGameRules::AddWeave(weaves, count, Weave(ACT_DUI, Repeat(0x05, 3))));
  EXPECT_EQ(count, MAX_WEAVE);
}

// counts[i] belongs to value i + 1, and 1, 4 and 8 are the main values. Type 1 halves the main
// counts, type 2 adds them whole (3 + 4 + 1 = 8), and type 3 also adds half of the others. In the
// type 4 row value 1 counts double and value 2 once.
TEST(Guns, TotalsByGameType) {
  const struct {
    std::uint16_t type;
    std::uint8_t counts[8];
    int total;
  } cases[] = {
      {4, {2, 3, 0, 0, 0, 0, 0, 0}, 7},  // 2 x 2 + 3
      {1, {0, 0, 0, 4, 0, 0, 0, 0}, 2},
      {1, {3, 2, 0, 4, 0, 0, 0, 2}, 3},  // main values 2 and 4 halve; 3 and others count nothing
      {2, {3, 2, 0, 4, 0, 0, 0, 1}, 8},
      {3, {0, 0, 3, 0, 0, 0, 0, 0}, 1},
      {3, {1, 4, 2, 1, 0, 0, 0, 0}, 5},  // main 1 + 1, others 4 / 2 + 2 / 2
      {0, {4, 4, 4, 4, 4, 4, 4, 4}, 0},
      {5, {4, 4, 4, 4, 4, 4, 4, 4}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CGameRules::GetGunTotal(c.type, c.counts), c.total) << c.type;
}

TEST(Guns, MarksByGameTypeAndWeave) {
  // A five of value 1 and then a four of value 6, split like a dragon. The centre 0x06 is no main
  // value, yet flag 0x10 under type 1 scores 2, because the high half belongs to the five.
  const Cards nine = Repeat(0x01, 5) + Repeat(0x06, 4);
  const struct {
    std::uint16_t type;
    tagWeaveItem weave;
    int guns;
  } cases[] = {
      {1, Weave(ACT_KUA, Repeat(0x08, 4), 0, 0x08), 2},
      {1, Weave(ACT_KUA, Repeat(0x02, 4), 0, 0x02), 0},  // 2 is no main value
      {3, Weave(ACT_KUA, Repeat(0x02, 4), 0, 0x02), 2},
      {4, Weave(ACT_KUA, Repeat(0x01, 4), 0, 0x01), 8},
      {1, Weave(ACT_KUA, Repeat(0x11, 4), 0, 0x11), 0},  // only colour 0 counts
      {1, Weave(ACT_DUI, Repeat(0x04, 3), 0, 0x04), 0},
      {1, Weave(ACT_DUI, Repeat(0x04, 3), 1, 0x04), 1},
      {2, Weave(ACT_DUI, Repeat(0x04, 3), 0, 0x04), 1},
      {3, Weave(ACT_DUI, Repeat(0x05, 3), 0, 0x05), 0},
      {4, Weave(ACT_DUI, Repeat(0x05, 3), 0, 0x05), 1},
      {2, Weave(ACT_ZHAO, Repeat(0x01, 5), 0, 0x01), 3},
      {4, Weave(ACT_ZHAO, Repeat(0x03, 5), 0, 0x03), 3},
      {3, Weave(ACT_KAN, Repeat(0x08, 3), 0, 0x08), 2},
      {1, Weave(ACT_JU, {0x01, 0x11, 0x21}, 0, 0x01), 0},
      {1, Weave(ACT_DOUBLE_DRAGON, nine, 0x10, 0x06), 2},  // first group concealed, holds 1
      {1, Weave(ACT_DOUBLE_DRAGON, nine, 0x01, 0x06), 0},
      {2, Weave(ACT_DOUBLE_DRAGON, nine, 0x00, 0x06), 3},
      {4, Weave(ACT_DOUBLE_DRAGON, nine, 0x10, 0x06), 8},
      {1, Weave(ACT_NEST, Repeat(0x02, 12), 0x04, 0x02), 2},  // any 一窝蛋 under 硬枪
      {1, Weave(ACT_NEST, Repeat(0x02, 12), 0x00, 0x02), 0},
      {3, Weave(ACT_NEST, Repeat(0x02, 12), 0x00, 0x02), 3},
      {2, Weave(ACT_NEST, Repeat(0x06, 12), 0x04, 0x06), 0},  // 6 is no main value
      {0, Weave(ACT_KUA, Repeat(0x08, 4), 0, 0x08), 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(CGameRules::GetGunMark(cases[i].type, cases[i].weave), cases[i].guns) << i;
}

}  // namespace
}  // namespace quenbry
