/*
 * Checks the wild-card rules on fixed hands written as text. Cards turns a text into card bytes,
 * GetTypeMask gives one bit for each hand type the set can form, and MaskToCards turns such a mask
 * into the concrete cards the set stands for. Comparison and search are then tested on whole
 * tables and answers. The wild value is state of the rules object, so the cases build their own
 * rules, and card order matters to several calls.
 */
#include "joskar/rules/GameRules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "doudizhu/rules/GameRules.h"
#include "doudizhu/tests/CardText.h"

namespace joskar {
namespace {

using ddztest::CardOf;
using ddztest::Cards;
using ddztest::Text;

// Without a card text the value is 0, which means no wild card. Of the card given only the rank
// counts: 7c makes the seven of every colour wild.
CGameRules RulesWithWild(const char* wild) {
    CGameRules rules;
    rules.SetWildCard(wild && *wild ? CardOf(wild) : 0);
    return rules;
}

// The cards go in as written, with no sorting: "bj sj" is a rocket, while "sj bj" has an empty
// mask.
uint32_t MaskOf(const CGameRules& rules, const std::string& text) {
    const auto cards = Cards(text);
    return rules.GetTypeMask(cards.data(), uint8_t(cards.size()));
}

// Type n sits at bit n, so HAND_ROCKET, which is 14, gives 0x4000.
constexpr uint32_t B(uint8_t type) { return 1u << type; }

TEST(JoskarWild, WildCardsAndSort) {
    CGameRules rules = RulesWithWild("7c");
    EXPECT_EQ(rules.GetWildCard(), 7);
    // The low four bits hold the value and the high four the colour, so 0x17 is a seven as well.
    EXPECT_TRUE(rules.IsWildCard(0x17));
    EXPECT_FALSE(rules.IsWildCard(0x4E));
    EXPECT_FALSE(rules.IsWildCard(0x08));
    const auto hand = Cards("7 9 7b sj 7d");
    uint8_t out[kMaxHandCards];
    EXPECT_EQ(rules.CountWildCards(hand.data(), 5), 3);
    // The wild cards come out in the order of the hand, not sorted.
    EXPECT_EQ(rules.ExtractWildCards(hand.data(), 5, out), 3);
    EXPECT_EQ(Text(out, 3), "7 7b 7d");
    EXPECT_EQ(rules.CountWildCards(hand.data(), 0), 0);

    EXPECT_EQ(CGameRules::TypeBit(0x10, 0), 0x10u);
    // The type's bit is added to the mask passed in, 0x10 | 0x4000; type 0 above adds nothing.
    EXPECT_EQ(CGameRules::TypeBit(0x10, HAND_ROCKET), 0x4010u);
    EXPECT_EQ(CGameRules::GetLogicValue(0), 0);
    EXPECT_EQ(CGameRules::GetLogicValue(0x32), 15);

    auto sorted = Cards("3 7 K 9 9b 7b 2 sj");
    // Order 0 puts the wild cards first and the rest by falling logic value, where the two (15)
    // ranks above the king.
    rules.SortHandCards(sorted.data(), uint8_t(sorted.size()), 0);
    EXPECT_EQ(Text(sorted), "7b 7 sj 2 K 9b 9 3");
    // Order 1 also starts with the wild cards but then goes by group size, so the pair of nines
    // moves ahead of the small joker.
    rules.SortHandCards(sorted.data(), uint8_t(sorted.size()), 1);
    EXPECT_EQ(Text(sorted), "7b 7 9b 9 sj 2 K 3");

    CGameRules none = RulesWithWild("");
    EXPECT_FALSE(none.IsWildCard(0x07));
    // A joker is not accepted as the wild card; the value stays 0.
    none.SetWildCard(0x4E);
    EXPECT_EQ(none.GetWildCard(), 0);
}

// A set can have several types at once. With nines wild, 6 6b 7 7b 9 9b is a pair straight (nines
// as 8 8), a plane (as 6 and 7) and a four with two (as 6 6 or 7 7). A wild card cannot stand for
// a joker, so 7 with sj is no pair.
TEST(JoskarWild, TypeMasks) {
    const struct {
        const char *wild, *cards;
        uint32_t mask;
    } cases[] = {
        {"7", "7 9", B(HAND_PAIR)},
        {"7", "7 sj", 0},
        {"7", "bj sj", B(HAND_ROCKET)},
        {"7", "sj bj", 0},
        {"7", "9", B(HAND_SINGLE)},
        {"7", "7 7b 7c 7d", B(HAND_WILD_BOMB)},
        {"7", "8 8b 8c 7", B(HAND_SOFT_BOMB) | B(HAND_THREE_WITH_ONE)},
        {"7", "8 8b 8c 8d", B(HAND_HARD_BOMB)},
        {"8", "8 8b 8c 8d", B(HAND_WILD_BOMB)},
        {"", "5 5b 5c 5d 9 9b", B(HAND_FOUR_WITH_TWO)},
        {"", "5 5b 5c 5d 9 J", B(HAND_FOUR_WITH_TWO)},
        {"", "5 5b 5c 5d 9 9b J Jb", B(HAND_FOUR_WITH_TWO_PAIRS)},
        {"", "A Ab Ac 2 2b 2c", 0},
        {"", "2 2b 2c", B(HAND_THREE)},
        {"", "2 2b 2c 5", B(HAND_THREE_WITH_ONE)},
        {"9", "7 7b 7c 7d 9", 0},  // a run of five sevens forms no group
        {"5", "5 5b 5c", B(HAND_THREE)},
        {"3", "4 5 6 7 3b", B(HAND_STRAIGHT)},
        {"9", "6 6b 7 7b 9 9b", B(HAND_PAIR_STRAIGHT) | B(HAND_PLANE) | B(HAND_FOUR_WITH_TWO)},
        {"9", "8 8b 9c 5", B(HAND_THREE_WITH_ONE)},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskOf(RulesWithWild(c.wild), c.cards), c.mask) << c.wild << ": " << c.cards;
}

// GetCardType needs the played cards beside the concrete ones: four eights are a hard bomb if all
// were natural, but a soft one if a wild seven stood for the fourth.
TEST(JoskarWild, CardTypeOfConcreteCards) {
    CGameRules rules = RulesWithWild("7");
    const struct {
        const char *concrete, *played;
        uint8_t type;
    } cases[] = {
        {"8 8b 8c 8", "8 8b 8c 7", HAND_SOFT_BOMB},
        {"8 8b 8c 8d", "8 8b 8c 8d", HAND_HARD_BOMB},
        {"7 7b 7c 7d", "7 7b 7c 7d", HAND_WILD_BOMB},
        {"5 5b 5c 5d 9 9b", "5 5b 5c 5d 9 9b", HAND_FOUR_WITH_TWO},
        {"7 7b 7c 7d 7", "7 7b 7c 7d 9", HAND_INVALID},
    };
    for (const auto& c : cases) {
        const auto concrete = Cards(c.concrete), played = Cards(c.played);
        tagAnalyseResult record = {};
        // Must run before GetCardType, which reads the groups from this record.
        rules.AnalyseCards(concrete.data(), uint8_t(concrete.size()), record);
        EXPECT_EQ(rules.GetCardType(record, concrete.data(), uint8_t(concrete.size()), played.data()), c.type)
            << c.concrete;
    }
}

std::string Concrete(const CGameRules& rules, const std::string& text, uint32_t mask) {
    const auto cards = Cards(text);
    uint8_t out[kMaxHandCards];
    rules.MaskToCards(mask, cards.data(), uint8_t(cards.size()), out);
    return Text(out, unsigned(cards.size()));
}

// A card put in for a wild one has colour 0, so 9 7b becomes "9 9". The larger group leads the
// result: 5 5b 5c 9 J Jb turns into four fives and then the jacks.
TEST(JoskarWild, ConcreteCards) {
    const struct {
        const char *wild, *cards, *concrete;
    } cases[] = {
        {"3", "4 5 6 7 3b", "7 6 5 4 3b"},  // the first trial: the wild card as itself
        {"9", "8 8b 9c 5", "8b 8 8 5"},
        {"7", "9 7b", "9 9"},
        {"7", "8 8b 8c 7", "8c 8b 8 8"},  // soft bomb first
        {"7", "7 7b 7c 7d", "7 7b 7c 7d"},
        {"7", "3 3b", "3 3b"},
        {"9", "5 5b 5c 5d 9 J", "5d 5c 5b 5 J 9"},
        {"9", "5 5b 5c 9 J Jb", "5c 5b 5 5 Jb J"},
    };
    for (const auto& c : cases) {
        const CGameRules rules = RulesWithWild(c.wild);
        // The full mask goes in, so where a set has several types this also fixes which one is
        // chosen.
        EXPECT_EQ(Concrete(rules, c.cards, MaskOf(rules, c.cards)), c.concrete) << c.wild << ": " << c.cards;
    }
}

// The table comes first and the answer second; true means the answer wins. Cards carried by a
// plane do not count: fours and fives with 3 and 9 beat threes and fours with 5 and 6.
TEST(JoskarWild, Compare) {
    const struct {
        const char *wild, *table, *next;
        bool beats;
    } cases[] = {
        {"7", "A Ab Ac 7", "3 3b 3c 3d", true},  // hard bomb over soft bomb
        {"7", "3 3b 3c 3d", "A Ab Ac 7", false},
        {"9", "3 4 5 6 7 8", "8 8b 8c 9", true},  // soft bomb over any non-bomb
        {"9", "8 8b 8c 9", "3 4 5 6 7 8", false},
        {"7", "3 3b 3c 3d", "7 7b 7c 7d", true},  // wild bomb over every bomb
        {"7", "7 7b 7c 7d", "K Kb Kc Kd", false},
        {"7", "7 7b 7c 7d", "bj sj", true},
        {"7", "bj sj", "7 7b 7c 7d", false},
        {"7", "8 8b 8c 7", "9 9b 7b 7c", true},  // soft bombs by rank
        {"7", "9 9b 7b 7c", "8 8b 8c 7", false},
        {"7", "8 8b", "9 7", true},  // a wild card with a nine is a pair of nines
        {"7", "10 10b", "9 7", false},
        {"7", "6 6b", "7 7b", true},  // only wild cards: the wild rank's own value
        {"7", "8 8b", "7 7b", false},
        {"7", "5 5b 5c", "7 7b 7c", true},
        {"7", "3 4 5 6 8", "4 5 6 7 8", false},  // a table that is no hand
        {"7", "3 4 5 6 8 9", "4 5 6 7 8", false},
        {"", "3 4 5 6 7", "4 5 6 7 8", true},
        {"", "3 3b 3c 4 4b 4c 5 6", "4 4b 4c 5 5b 5c 3 9", true},
        // Six cards that are a pair straight, a plane or a four with a pair
        // meet a table plane as a plane: a lower plane does not beat it.
        {"9", "5 5b 5c 6 6b 6c", "3 3b 4 4b 9 9b", false},
        {"9", "3 3b 3c 4 4b 4c", "6 6b 7 7b 9 9b", true},
        {"9", "3 3b 4 4b 5 5b", "6 6b 7 7b 9 9b", true},
    };
    for (const auto& c : cases) {
        const CGameRules rules = RulesWithWild(c.wild);
        const auto table = Cards(c.table), next = Cards(c.next);
        EXPECT_EQ(rules.CompareCards(table.data(), next.data(), uint8_t(table.size()), uint8_t(next.size())),
                  c.beats)
            << c.wild << ": " << c.table << " <- " << c.next;
    }
}

TEST(JoskarWild, ConcreteCardsOfTheComparedType) {
    // The answer to a plane is sent as a plane, not as its first type.
    const CGameRules rules = RulesWithWild("9");
    const auto table = Cards("3 3b 3c 4 4b 4c"), next = Cards("6 6b 7 7b 9 9b");
    const uint32_t n = rules.GetTypeMask(next.data(), 6), f = rules.GetTypeMask(table.data(), 6);
    // The answer's mask comes first here, unlike in CompareCards. The table can only be a plane,
    // so of the answer's three types the plane is taken.
    const uint8_t type = CGameRules::CompareType(n, f, 6, 6);
    EXPECT_EQ(type, HAND_PLANE);
    // The mask holds the plane's bit alone, so one nine becomes a seven and the other a six.
    EXPECT_EQ(Concrete(rules, "6 6b 7 7b 9 9b", CGameRules::TypeBit(0, type)), "7b 7 7 6b 6 6");
}

std::string Search(const char* wild, const std::string& hand, const std::string& table,
                   const std::string& concrete = "") {
    const CGameRules rules = RulesWithWild(wild);
    const auto h = Cards(hand);
    auto t = Cards(table);
    // The table is sorted high to low before the search; the hand goes in as written.
    rules.SortCards(t.data(), uint8_t(t.size()), 0);
    // Stands for the table with its wild cards replaced; without a text of its own it is the
    // sorted table itself.
    const auto c = concrete.empty() ? t : Cards(concrete);
    tagCardSearchResult result;
    const bool found = rules.SearchOutCard(h.data(), uint8_t(h.size()), t.data(), uint8_t(t.size()), result, c.data());
    // The return value and the card count must tell the same story, whether or not an answer was
    // found.
    EXPECT_EQ(found, result.cbCardCount > 0);
    return Text(result.cbResultCard, result.cbCardCount);
}

// Against a soft bomb of eights, a soft bomb of fives finds nothing, soft nines win by rank and
// four natural threes win as a hard bomb. A lead takes the lowest pair, 3 3b, and keeps the wild
// seven back.
TEST(JoskarSearch, Search) {
    const struct {
        const char *wild, *hand, *table, *concrete, *result;
    } cases[] = {
        {"7", "9 3 3b 7", "", "", "3 3b"},
        {"7", "9 7 7b K", "", "", "7 7b"},
        {"7", "9 9b 7", "8", "", "9b"},
        {"7", "9 9b 8", "7", "", "8"},
        {"7", "3 4 5 6 7 8 9", "3 4 5 6 8 7b", "8 7 6 5 4 3", "9 8 7 6 5 4"},
        {"", "4 4b 5 5b 6 6b 7 7b", "3 3b 4 4b 5 5b", "", "6b 6 5b 5 4b 4"},
        {"", "6 6b 6c 9 9b K", "5 5b 5c 3 3b", "", "6c 6b 6 9b 9"},
        // A lone card with three wild cards comes before a three with one.
        {"7", "5 8 J Jb Jc 7 7b 7c", "8 9 10 J Q", "", "8 7 7b 7c"},
        // Against a hard bomb only runs of four above it.
        {"7", "9 9b 9c 7 7b 7c 7d 3 4", "8 8b 8c 8d", "", ""},
        {"7", "9 9b 9c 7 7b 7c J Jb Jc Jd 3", "8 8b 8c 8d", "", "Jd Jc Jb J"},
        {"7", "7 7b 7c 7d", "8 9 10 J Q", "", "7d 7c 7b 7"},
        {"", "5 5b 5c 5d", "3 3b 3c 4 4b 4c", "", "5d 5c 5b 5"},
        // Two threes that each lack a card: both wild cards fill them.
        {"7", "9 9b 10 10b 7 7b 3", "3 3b 3c 4 4b 4c", "", "10b 10 7b 9b 9 7"},
        {"7", "9 9b 10 10b 7 3", "3 3b 3c 4 4b 4c", "", ""},
        // A table soft bomb of eights.
        {"7", "5 5b 5c 7", "8 8b 8c 7b", "8 8b 8c 8", ""},
        {"7", "9 9b 9c 7", "8 8b 8c 7b", "8 8b 8c 8", "9c 9b 9 7"},
        {"7", "3 3b 3c 3d", "8 8b 8c 7b", "8 8b 8c 8", "3d 3c 3b 3"},
        {"7", "bj sj 3", "8 8b 8c 8d", "", "bj sj"},
        {"7", "3 4", "5", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Search(c.wild, c.hand, c.table, c.concrete), c.result) << c.wild << ": " << c.hand << " vs "
                                                                         << c.table;
}

}  // namespace
}  // namespace joskar
