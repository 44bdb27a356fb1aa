/*
 * Checks CHandAnalysis against small hands and weaves, comparing action codes, card lists and
 * must-answer flags. Hand() fills an analysis object for chair 1 from the exposed sets that
 * Weave() makes, and the table rows name one situation apiece. Listed() turns the zero-padded card
 * arrays of the option records into vectors, so a choice that was not made compares equal to an
 * empty list. FourCases() feeds both the 挎 and the 招 builder, which must take the same cards. The
 * low digit of a card is its value and the high digit its colour, so the partners of 0x12 are 0x02
 * and 0x22.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "quenbry/rules/HandAnalysis.h"

namespace quenbry {
namespace {

using Cards = std::vector<std::uint8_t>;
using Held = std::initializer_list<std::pair<std::uint8_t, std::uint8_t>>;  // card, copies

// The round brackets matter: they select the constructor for n copies of the card, where braces
// would make a list of the two numbers.
Cards Repeat(std::uint8_t card, int n) { return Cards(n, card); }
// The left operand is taken by value, so appending changes only the copy. Repeat(0x12, 4) +
// Cards{0x02} gives 12 12 12 12 02, the layout of a five.
Cards operator+(Cards a, const Cards& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A centre of 0 means the first card, so the list must not be empty then, as at(0) would throw.
// The cards must fit into cbCardData; slots after them stay 0.
tagWeaveItem Weave(std::uint16_t kind, const Cards& cards, std::uint8_t centre = 0) {
  tagWeaveItem w{};
  w.wWeaveKind = kind;
  w.cbCenterCard = centre != 0 ? centre : cards.at(0);
  w.cbCardCount = static_cast<std::uint8_t>(cards.size());
  std::copy(cards.begin(), cards.end(), w.cbCardData);
  return w;
}

// The player sits at chair 1.
CHandAnalysis Hand(Held held, std::initializer_list<tagWeaveItem> weaves = {}) {
  CHandAnalysis a;
  a.m_wMeChairID = 1;
  // The count is assigned, not added, so a card named twice in the list keeps its last count.
  // Cards that are not named stay at 0.
  for (auto [card, n] : held) a.m_cbCardIndex[CGameRules::CardToIndex(card)] = n;
  // The weave count doubles as the next free slot, so weaves keep the order of the list and a test
  // can rely on their index. The other chairs have none.
  for (const auto& w : weaves) a.m_WeaveItem[1][a.m_cbWeaveCount[1]++] = w;
  return a;
}

// Only trailing zeros are cut. A gap before a card, or a stray card after the expected ones,
// therefore still shows up in the comparison.
Cards Listed(const std::uint8_t* cards, std::size_t room) {
  Cards out(cards, cards + room);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

TEST(StartAnalysis, DeclaresEachFour) {
  using Choice = std::pair<std::uint16_t, std::uint8_t>;
  // A partner joins a four when it is held once or twice; three copies stay out, so 0x08 x4 with
  // 0x18 x3 is a plain 挎. Fours of one value merge into a single choice: 0x05 x4, 0x15 x4 and one
  // 0x25 give one entry with action card 0x05, not two.
  struct Case { const char* name; Held hand; std::vector<Choice> expected; };
  const Case cases[] = {
      {"lower partner held twice", {{0x03, 4}, {0x13, 2}}, {{ACT_KUA_LOW, 0x03}}},
      {"higher partner held once", {{0x01, 4}, {0x11, 3}, {0x21, 1}}, {{ACT_KUA_HIGH, 0x01}}},
      {"both partners", {{0x01, 4}, {0x11, 1}, {0x21, 2}}, {{ACT_KUA_FULL, 0x01}}},
      {"plain four", {{0x08, 4}, {0x18, 3}}, {{ACT_KUA, 0x08}}},
      {"three fours", {{0x07, 4}, {0x17, 4}, {0x27, 4}}, {{ACT_NEST, 0x07}}},
      {"four and higher four, lower single", {{0x05, 4}, {0x15, 4}, {0x25, 1}}, {{ACT_DOUBLE_DRAGON_2, 0x05}}},
      {"four and lower four, higher single", {{0x22, 4}, {0x02, 1}, {0x12, 4}}, {{ACT_DOUBLE_DRAGON, 0x12}}},
      {"single of colour 1", {{0x06, 4}, {0x16, 2}, {0x26, 4}}, {{ACT_DOUBLE_DRAGON_1, 0x06}}},
      {"two fours in index order", {{0x18, 4}, {0x02, 4}, {0x12, 1}}, {{ACT_KUA_LOW, 0x02}, {ACT_KUA, 0x18}}},
      {"no four", {{0x02, 3}, {0x12, 3}}, {}},
  };
  for (const auto& c : cases) {
    tagKuaOption option;
    // The return value is the action of the last choice stored. With fours of 0x02 and 0x18 the
    // list is half 挎, then plain 挎, and the plain code comes back.
    const std::uint16_t last = Hand(c.hand).AnalyseStartHand(option);
    std::vector<Choice> got;
    for (std::uint8_t i = 0; i < option.cbChoiceCount; ++i) got.emplace_back(option.wActionCode[i], option.cbActionCard[i]);
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(last, c.expected.empty() ? 0 : c.expected.back().first) << c.name;
    EXPECT_EQ(option.cbMustAnswer, c.expected.empty() ? 0 : 1) << c.name;
  }
}

// Choices are stored in card order, so slot 4 holds 0x05 and the four of 0x06 is left out. The
// count must end at the capacity, or a later reader would index past the arrays.
TEST(StartAnalysis, SixFoursStopAtTheRecordsCapacity) {
  tagKuaOption option;
  Hand({{0x01, 4}, {0x02, 4}, {0x03, 4}, {0x04, 4}, {0x05, 4}, {0x06, 4}}).AnalyseStartHand(option);
  EXPECT_EQ(option.cbChoiceCount, MAX_KUA_CHOICES);
  EXPECT_EQ(option.cbActionCard[4], 0x05);
}

// One row serves both builders. An action of 0 goes with an empty card list and means that neither
// 挎 nor 招 is possible.
struct FourCase {
  const char* name;
  CHandAnalysis hand;
  std::uint8_t card;
  std::uint16_t kuaAction;  // 0 = no choice
  Cards cards;
};

std::vector<FourCase> FourCases() {
  // An exposed five on 0x02, a partner of 0x22. It makes an offered 0x22 a plain four even though
  // 0x12 is held once and would otherwise be added.
  const tagWeaveItem partnerFive = Weave(ACT_KUA_LOW, Repeat(0x02, 4) + Cards{0x12});
  return {
      {"partner held once", Hand({{0x12, 3}, {0x02, 1}, {0x22, 3}}), 0x12, ACT_KUA_LOW, Repeat(0x12, 4) + Cards{0x02}},
      {"higher partner held twice", Hand({{0x12, 3}, {0x22, 2}}), 0x12, ACT_KUA_HIGH, Repeat(0x12, 4) + Cards{0x22}},
      {"both partners", Hand({{0x05, 3}, {0x15, 1}, {0x25, 1}}), 0x05, ACT_KUA_FULL,
       Repeat(0x05, 4) + Cards{0x15, 0x25}},
      {"no partner", Hand({{0x05, 3}, {0x15, 3}}), 0x05, ACT_KUA, Repeat(0x05, 4)},
      {"partner weave", Hand({{0x22, 3}, {0x12, 1}}, {partnerFive}), 0x22, ACT_KUA, Repeat(0x22, 4)},
      {"zhao of five is a partner weave", Hand({{0x22, 3}}, {Weave(ACT_ZHAO, Repeat(0x12, 4) + Cards{0x02})}), 0x22,
       ACT_KUA, Repeat(0x22, 4)},
      {"chi of the value", Hand({{0x17, 3}, {0x07, 1}}, {Weave(ACT_CHI, {0x07, 0x27, 0x17}, 0x27)}), 0x17,
       ACT_KUA_FULL, Repeat(0x17, 4) + Cards{0x07, 0x27}},
      {"held twice", Hand({{0x12, 2}, {0x02, 1}}), 0x12, 0, {}},
      {"not a card", Hand({{0x12, 3}}), 0x19, 0, {}},
  };
}

// The held triple and the offered card make the four. An exposed 吃 of the same value can lend its
// partners here: for 0x17 the hand holds only 0x07, yet the result is a full 挎 because the weave
// supplies 0x27 as well.
TEST(OfferOptions, KuaAndZhaoOnAHeldTriple) {
  for (const auto& c : FourCases()) {
    tagKuaOption kua;
    EXPECT_EQ(c.hand.BuildKuaOption(kua, c.card), c.kuaAction) << c.name;
    EXPECT_EQ(Listed(kua.cbCardData, MAX_WEAVE_CARDS), c.cards) << c.name;
    tagZhaoOption zhao;
    // 招 has one code whatever goes with the four, so the partners show only in its card list,
    // which must equal that of the 挎.
    const std::uint16_t zhaoAction = c.kuaAction == 0 ? 0 : ACT_ZHAO;
    EXPECT_EQ(c.hand.BuildZhaoOption(zhao, c.card), zhaoAction) << c.name;
    EXPECT_EQ(Listed(zhao.cbCardData, MAX_WEAVE_CARDS), c.cards) << c.name;
    // The remaining expectations describe a choice that was made, so rows without one stop here.
    if (c.kuaAction == 0) continue;
    EXPECT_EQ(kua.cbMustAnswer, 1);
    // Unary plus hands EXPECT_EQ a promoted copy of the element instead of a reference into the
    // record.
    EXPECT_EQ(+kua.wActionCode[0], c.kuaAction);
    EXPECT_EQ(kua.cbActionCard[0], c.card);
    EXPECT_EQ(zhao.cbMustAnswer, 1);
  }
}

TEST(OfferOptions, KuaAndZhaoOnAnExposedDui) {
  // Three exposed copies of 0x14, which the offered fourth completes. One copy still in the hand
  // rules the choice out, and so does the lack of this weave.
  const tagWeaveItem dui = Weave(ACT_DUI, Repeat(0x14, 3));
  struct Case { const char* name; CHandAnalysis hand; std::uint16_t kuaAction; Cards cards; };
  const Case cases[] = {
      {"both partners", Hand({{0x04, 1}, {0x24, 2}}, {dui}), ACT_KUA_FULL, Repeat(0x14, 4) + Cards{0x04, 0x24}},
      {"lower partner", Hand({{0x04, 2}, {0x24, 3}}, {dui}), ACT_KUA_LOW, Repeat(0x14, 4) + Cards{0x04}},
      {"no partner", Hand({{0x24, 4}}, {dui}), ACT_KUA, Repeat(0x14, 4)},
      {"partner weave", Hand({{0x04, 1}}, {dui, Weave(ACT_KUA_HIGH, Repeat(0x24, 4) + Cards{0x14})}), ACT_KUA,
       Repeat(0x14, 4)},
      {"card still held", Hand({{0x14, 1}}, {dui}), 0, {}},
      {"no dui", Hand({{0x04, 1}}), 0, {}},
      {"chi is not used here", Hand({{0x04, 1}}, {dui, Weave(ACT_CHI, {0x04, 0x24, 0x14}, 0x04)}), ACT_KUA_LOW,
       Repeat(0x14, 4) + Cards{0x04}},
  };
  for (const auto& c : cases) {
    tagKuaOption kua;
    // Unlike the triple in the hand, this path takes partners from the hand alone. With 0x04 held
    // and a 吃 of 0x04, 0x24 and 0x14 exposed, the result is the lower half 挎, not the full one.
    EXPECT_EQ(c.hand.BuildKuaOptionOnDui(kua, 0x14), c.kuaAction) << c.name;
    EXPECT_EQ(Listed(kua.cbCardData, MAX_WEAVE_CARDS), c.cards) << c.name;
    tagZhaoOption zhao;
    EXPECT_EQ(c.hand.BuildZhaoOptionOnDui(zhao, 0x14), c.kuaAction == 0 ? 0 : ACT_ZHAO) << c.name;
    EXPECT_EQ(Listed(zhao.cbCardData, MAX_WEAVE_CARDS), c.cards) << c.name;
    EXPECT_EQ(kua.cbMustAnswer, c.kuaAction == 0 ? 0 : 1) << c.name;
  }
}

// A two-card weave takes the third card and is listed in colour order: 0x23 and 0x03 with 0x13
// give 03 13 23. A five keeps its own order and gets the card at the end, so 24 24 24 24 14 with
// 0x04 ends in 04. A weave that already has the offered card is passed over, and so is a 对.
TEST(OfferOptions, ChiFromWeaves) {
  struct Case { const char* name; CHandAnalysis hand; std::uint8_t card; Cards cards; std::uint8_t reply; bool made; };
  const Case cases[] = {
      {"completes a yakou", Hand({}, {Weave(ACT_CHI, {0x23, 0x03})}), 0x13, {0x03, 0x13, 0x23}, 0, true},
      {"yakou holding the card", Hand({}, {Weave(ACT_CHI, {0x13, 0x03})}), 0x13, {}, 0, false},
      {"half kua to six", Hand({}, {Weave(ACT_KUA_LOW, Repeat(0x04, 4) + Cards{0x14})}), 0x24,
       Repeat(0x04, 4) + Cards{0x14, 0x24}, 0x24, true},
      {"zhao of five to six", Hand({}, {Weave(ACT_ZHAO, Repeat(0x24, 4) + Cards{0x14})}), 0x04,
       Repeat(0x24, 4) + Cards{0x14, 0x04}, 0x04, true},
      {"card already the fifth", Hand({}, {Weave(ACT_KUA_LOW, Repeat(0x04, 4) + Cards{0x14})}), 0x14, {}, 0, false},
      {"first fitting weave wins",
       Hand({}, {Weave(ACT_DUI, Repeat(0x06, 3)), Weave(ACT_CHI, {0x06, 0x16}), Weave(ACT_CHI, {0x06, 0x26})}), 0x26,
       {0x06, 0x16, 0x26}, 0, true},
      {"three-card chi", Hand({}, {Weave(ACT_CHI, {0x03, 0x13, 0x23})}), 0x13, {}, 0, false},
  };
  for (const auto& c : cases) {
    tagChiOption chi;
    EXPECT_EQ(c.hand.BuildChiOption(chi, c.card), c.made ? ACT_CHI : 0) << c.name;
    EXPECT_EQ(Listed(chi.cbCardData, 6), c.cards) << c.name;
    // The reply card tells the two forms apart: 0 for a completed 丫口, the offered card for a five
    // that grows to six.
    EXPECT_EQ(chi.cbReplyCard, c.reply) << c.name;
    EXPECT_EQ(chi.cbMustAnswer, c.made ? 1 : 0) << c.name;
  }
}

// The copies held do not include the offered one. A partner held three times is not used, while
// four copies are: L4 own1 gives 07 17, but L3 H2 gives only 17 27. Counts of 1/1/1 or 2/2/2 give
// nothing, and the answer is compulsory just for two of both partners with own 0 or 1.
TEST(OfferOptions, ChiFromTheHand) {
  // Offered 0x17: L counts 0x07, H counts 0x27, own counts 0x17.
  struct Case { std::uint8_t L, H, own; Cards cards; std::uint8_t must; };
  const Case cases[] = {
      {2, 2, 0, {0x07, 0x17, 0x27}, 1}, {1, 1, 1, {}, 0},                 {2, 2, 2, {}, 0},
      {2, 2, 1, {0x07, 0x17, 0x27}, 1}, {1, 1, 2, {0x07, 0x17, 0x27}, 0}, {1, 2, 1, {0x07, 0x17, 0x27}, 0},
      {3, 3, 0, {}, 0},                 {3, 2, 0, {0x17, 0x27}, 0},       {2, 3, 1, {0x07, 0x17}, 0},
      {3, 0, 0, {}, 0},                 {3, 1, 1, {}, 0},                 {3, 1, 2, {0x17, 0x27}, 0},
      {1, 0, 0, {0x07, 0x17}, 0},       {0, 2, 1, {0x17, 0x27}, 0},       {1, 0, 1, {}, 0},
      {0, 0, 2, {}, 0},                 {4, 0, 1, {0x07, 0x17}, 0},       {0, 1, 2, {0x17, 0x27}, 0},
  };
  for (const auto& c : cases) {
    const CHandAnalysis hand = Hand({{0x07, c.L}, {0x27, c.H}, {0x17, c.own}});
    tagChiOption chi;
    const std::uint16_t action = hand.BuildChiOptionFromHand(chi, 0x17);
    const std::string name = "L" + std::to_string(c.L) + " H" + std::to_string(c.H) + " own" + std::to_string(c.own);
    EXPECT_EQ(action, c.cards.empty() ? 0 : ACT_CHI) << name;
    EXPECT_EQ(Listed(chi.cbCardData, 6), c.cards) << name;
    EXPECT_EQ(chi.cbMustAnswer, c.must) << name;
    // Checked without a condition: the reply card is set even in rows where no choice results.
    EXPECT_EQ(chi.cbReplyCard, 0x17) << name;
  }
}

TEST(OfferOptions, PartnerWeavesAndYakou) {
  CHandAnalysis a = Hand({}, {Weave(ACT_DUI, Repeat(0x05, 3)), Weave(ACT_CHI, {0x25, 0x05}),
                              Weave(ACT_ZHAO, Repeat(0x15, 4) + Cards{0x25})});
  // A start value that is no weave index, so the 1 expected below must have been written by the
  // call.
  std::uint8_t index = 0xEE;
  EXPECT_TRUE(a.FindPartnerYakou(1, 0x15, index));
  EXPECT_EQ(index, 1);
  // The two-card weave holds 0x05 itself, so it does not consist of the partners 0x15 and 0x25.
  // Chairs without weaves or beyond the table also give false.
  EXPECT_FALSE(a.FindPartnerYakou(1, 0x05, index));
  EXPECT_FALSE(a.FindPartnerYakou(0, 0x15, index));
  EXPECT_FALSE(a.FindPartnerYakou(7, 0x15, index));
  // The five stands on 0x15, which is a partner of 0x05 and of 0x25 but not of itself, hence the
  // false for 0x15 below.
  EXPECT_TRUE(a.HasPartnerWeave(1, 0x05));
  EXPECT_TRUE(a.HasPartnerWeave(1, 0x25));
  EXPECT_FALSE(a.HasPartnerWeave(1, 0x15));
  EXPECT_FALSE(a.HasPartnerWeave(3, 0x05));
  a.m_cbWeaveCount[1] = 200;  // a count beyond the slots reads no further than ten
  EXPECT_TRUE(a.HasPartnerWeave(1, 0x05));
}

TEST(FollowUp, FurtherKuaChoiceAfterOwnOperation) {
  // no
  const CHandAnalysis a =
      Hand({{0x15, 1}, {0x25, 3}}, {Weave(ACT_KUA, Repeat(0x03, 4)), Weave(ACT_DUI, Repeat(0x08, 3)),
                                    Weave(ACT_KUA, Repeat(0x05, 4))});
  tagKuaOption option;
  // The four of 0x03 has no partner in the hand, so the search goes on to the four of 0x05. One
  // 0x15 joins it; 0x25, held three times, does not.
  EXPECT_EQ(a.BuildFollowUpKuaOption(option, ACT_KUA_LOW), ACT_KUA_LOW);
  // Compared as six raw bytes because the position counts: after a 挎 of the player's own the four
  // leading slots and the action card stay 0, after a 对 they name 0x05.
  EXPECT_EQ(Cards(option.cbCardData, option.cbCardData + 6), (Cards{0, 0, 0, 0, 0x15, 0}));
  EXPECT_EQ(option.cbActionCard[0], 0);
  EXPECT_EQ(option.cbMustAnswer, 1);

  EXPECT_EQ(a.BuildFollowUpKuaOption(option, ACT_DUI), ACT_KUA_LOW);
  EXPECT_EQ(Cards(option.cbCardData, option.cbCardData + 6), (Cards{0x05, 0x05, 0x05, 0x05, 0x15, 0}));
  EXPECT_EQ(option.cbActionCard[0], 0x05);

  // The same record is passed again with a choice still in it, so the call must set the count back
  // to 0 when it finds nothing.
  EXPECT_EQ(Hand({{0x25, 3}}, {Weave(ACT_KUA, Repeat(0x05, 4))}).BuildFollowUpKuaOption(option, ACT_CHI), 0);
  EXPECT_EQ(option.cbChoiceCount, 0);
}

TEST(AutoDiscard, KeepsSetsAndPlaysTheLooseCard) {
  // Sentences and pairs are set aside first, then the loose cards are ranked by value: of 0x06,
  // 0x27 and 0x02 the 0x27 goes. When only pairs remain the full card code decides instead, so
  // 0x22 is played before 0x15 although its value is lower.
  struct Case { const char* name; Held hand; std::uint8_t card; };
  const Case cases[] = {
      {"sentence and pair stay", {{0x01, 1}, {0x11, 1}, {0x21, 1}, {0x05, 1}, {0x15, 1}, {0x07, 1}}, 0x07},
      {"no value above 3: lowest", {{0x01, 1}, {0x12, 1}}, 0x01},
      {"highest loose value 4-8", {{0x06, 1}, {0x27, 1}, {0x02, 1}}, 0x27},
      {"pair with the other partner", {{0x01, 1}, {0x21, 1}, {0x08, 1}}, 0x08},
      {"sentence taken before the pair", {{0x24, 1}, {0x14, 1}, {0x04, 2}, {0x05, 1}}, 0x05},
      {"only pairs: highest double", {{0x05, 2}, {0x15, 2}}, 0x15},
      {"only pairs: highest single", {{0x05, 1}, {0x15, 1}, {0x02, 1}, {0x22, 1}}, 0x22},
      {"only sentences", {{0x01, 1}, {0x11, 1}, {0x21, 1}}, 0x21},
      {"only triples and fours", {{0x03, 3}, {0x18, 4}}, 0x18},
      {"empty hand", {}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Hand(c.hand).ChooseAutoDiscard(), c.card) << c.name;
}

}  // namespace
}  // namespace quenbry
