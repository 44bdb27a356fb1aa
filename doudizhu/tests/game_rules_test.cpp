/*
 * Checks the card rules through hands written as text: ordering, removal, classification,
 * comparison, the search for a beating hand, the hint list and the quick picks. Helpers turn the
 * text into bytes, sort them where the rules expect a sorted hand, call one shared rules object
 * and print the result back as text. Expected strings therefore fix the suit and the order of the
 * cards as well as their values. Most tests loop over a table and print the failing case.
 */
#include "doudizhu/rules/GameRules.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "doudizhu/tests/CardText.h"

namespace doudizhu {
namespace {

using ddztest::Cards;
using ddztest::Text;

CGameRules rules;

// Sorts with mode 0, highest rank first. GetCardType and CompareCards are given hands in this
// order; CardTypes shows that an unsorted pair of jokers is not recognised.
std::vector<uint8_t> Sorted(const std::string& text) {
    auto cards = Cards(text);
    rules.SortCards(cards.data(), uint8_t(cards.size()), 0);
    return cards;
}

uint8_t TypeOf(const std::string& text) {
    const auto cards = Sorted(text);
    return rules.GetCardType(cards.data(), uint8_t(cards.size()));
}

TEST(ArdlowCards, LogicValueAndSort) {
    // Ranks follow playing strength, not face value: an ace (0x21) is 14 and a two (0x32) is 15,
    // both above the king at 13, with the jokers on top at 16 and 17.
    const struct {
        uint8_t card, rank;
    } ranks[] = {{0x03, 3}, {0x1D, 13}, {0x21, 14}, {0x32, 15}, {0x4E, 16}, {0x4F, 17}, {0x0A, 10}};
    for (const auto& c : ranks) EXPECT_EQ(CGameRules::GetLogicValue(c.card), c.rank) << int(c.card);

    auto hand = Cards("3 3d 2 bj A 3b");
    rules.SortCards(hand.data(), uint8_t(hand.size()), 0);
    // Within one rank the higher colour comes first, so the threes end as 3d, 3b, 3.
    EXPECT_EQ(Text(hand), "bj 2 A 3d 3b 3");

    // Mode 1 orders by group size before rank: four twos, three nines, two fives, then the lone
    // king, although a king ranks above a nine and a five.
    hand = Cards("5 K 9 5b 9b 9c 2 2b 2c 2d");
    rules.SortCards(hand.data(), uint8_t(hand.size()), 1);
    EXPECT_EQ(Text(hand), "2d 2c 2b 2 9c 9b 9 5b 5 K");
}

TEST(ArdlowCards, RemoveCards) {
    auto hand = Cards("3 5 5b 9 K");
    const auto orig = hand;
    const auto missing = Cards("5 7");
    // The 5 is held but the 7 is not. The removal must be refused as a whole, with the 5 still in
    // the hand.
    EXPECT_FALSE(rules.RemoveCards(missing.data(), 2, hand.data(), 5));
    EXPECT_EQ(hand, orig);

    const auto twice = Cards("5 5");  // only one 5 of colour 0 is held
    EXPECT_FALSE(rules.RemoveCards(twice.data(), 2, hand.data(), 5));
    EXPECT_EQ(hand, orig);

    const auto some = Cards("5b 3");
    ASSERT_TRUE(rules.RemoveCards(some.data(), 2, hand.data(), 5));
    // The vector keeps its five bytes after the call, so just the first three are read. The cards
    // that stay keep their order.
    EXPECT_EQ(Text(hand.data(), 3), "5 9 K");

    // One byte more than a 20-card hand. The call is refused even though the card asked for is
    // there.
    std::vector<uint8_t> big(21, 0x03);
    EXPECT_FALSE(rules.RemoveCards(big.data(), 1, big.data(), 21));

    // A zero byte is a card like any other: it is neither dropped nor removed twice.
    uint8_t withZero[] = {0x00, 0x03, 0x05};
    const uint8_t five = 0x05;
    ASSERT_TRUE(rules.RemoveCards(&five, 1, withZero, 3));
    EXPECT_EQ(Text(withZero, 2), "#0 3");
}

TEST(ArdlowCards, CardTypes) {
    // Straights need five ranks, pair runs three and planes two, and a two breaks each of them: "J
    // Q K A 2" is invalid. Wings are judged by number, so 333 444 55 is a plane with two single
    // wings. A four is stricter: 3333 55 is invalid, while 3333 5 6 and 3333 55 66 are accepted.
    const struct {
        const char* cards;
        uint8_t type;
    } cases[] = {
        {"", HAND_INVALID},
        {"5", HAND_SINGLE},
        {"5 5b", HAND_PAIR},
        {"5 6", HAND_INVALID},
        {"sj bj", HAND_ROCKET},  // sorted first
        {"5 5b 5c", HAND_THREE},
        {"3 4 5 6 7", HAND_STRAIGHT},
        {"10 J Q K A", HAND_STRAIGHT},
        {"J Q K A 2", HAND_INVALID},
        {"3 4 5 6", HAND_INVALID},
        {"3 4 5 6 6b", HAND_INVALID},
        {"3 3b 4 4b 5 5b", HAND_PAIR_STRAIGHT},
        {"3 3b 4 4b", HAND_INVALID},
        {"K Kb A Ab 2 2b", HAND_INVALID},
        {"3 3b 3c 4 4b 4c", HAND_PLANE},
        {"3 3b 3c 5 5b 5c", HAND_INVALID},
        {"A Ab Ac 2 2b 2c", HAND_INVALID},
        {"2 2b 2c 3", HAND_THREE_WITH_ONE},
        {"K Kb Kc A Ab Ac 3 5", HAND_THREE_WITH_ONE},
        {"A Ab Ac 2 2b 2c 3 4", HAND_INVALID},
        {"3 3b 3c 4 4b 4c 5 5b", HAND_THREE_WITH_ONE},
        {"3 3b 3c 4 4b 4c 5 5b 6 6b", HAND_THREE_WITH_PAIR},
        {"5 5b 5c 6 6b", HAND_THREE_WITH_PAIR},
        {"5 5b 5c 6 7", HAND_INVALID},
        {"3 3b 3c 4 4b 4c 5 5b 5c 9 9b 9c", HAND_INVALID},
        {"3 3b 3c 3d", HAND_BOMB},
        {"3 3b 3c 3d 5 5b", HAND_INVALID},
        {"3 3b 3c 3d 5 6", HAND_FOUR_WITH_TWO},
        {"3 3b 3c 3d 5 5b 6 6b", HAND_FOUR_WITH_TWO_PAIRS},
        {"3 3b 3c 3d 4 4b 4c 4d", HAND_INVALID},
        {"3 3b 3c 3d 5", HAND_INVALID},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeOf(c.cards), c.type) << c.cards;

    // Small joker first is the wrong order for mode 0, so the rocket found above through TypeOf is
    // not found here.
    const auto unsorted = Cards("sj bj");
    EXPECT_EQ(rules.GetCardType(unsorted.data(), 2), HAND_INVALID);
    std::vector<uint8_t> tooMany(21, 0x03);
    EXPECT_EQ(rules.GetCardType(tooMany.data(), 21), HAND_INVALID);
}

TEST(ArdlowCards, Compare) {
    // The flag says whether next beats first. Equal ranks do not beat, and hands of different type
    // or length do not either unless next is a bomb or a rocket. With wings the body decides: 444
    // A loses to 555 3 although the ace is the highest card.
    const struct {
        const char *first, *next;
        bool beats;
    } cases[] = {
        {"3", "4", true},
        {"4", "3", false},
        {"4", "4b", false},
        {"A", "2", true},
        {"2", "sj", true},
        {"3 3b", "4", false},
        {"3", "5 6", false},
        {"3 4 5 6 7", "4 5 6 7 8", true},
        {"3 4 5 6 7", "4 5 6 7 8 9", false},
        {"3 3b 4 4b 5 5b", "4 4b 5 5b 6 6b", true},
        {"3 3b 3c 3d", "4 4b 4c 4d", true},
        {"4 4b 4c 4d", "3 3b 3c 3d", false},
        {"3 4 5 6 7 8 9 10 J Q K A", "3 3b 3c 3d", true},
        {"3 3b 3c 3d", "10 J Q K A", false},
        {"2 2b 2c 2d", "bj sj", true},
        {"bj sj", "2 2b 2c 2d", false},
        {"3 3b 3c 5", "4 4b 4c 3", true},
        {"5 5b 5c 3", "4 4b 4c A", false},
        {"3 3b 3c 4 4b 4c 9 10", "4 4b 4c 5 5b 5c 3 6", true},
        {"3 3b 3c 3d 5 6", "4 4b 4c 4d 3 5", true},
        {"5 5b 5c 5d 3 3b 4 4b", "4 4b 4c 4d A Ab 2 2b", false},
    };
    for (const auto& c : cases) {
        const auto first = Sorted(c.first), next = Sorted(c.next);
        // Both card pointers come before both counts, so the counts must be passed in the same
        // order as the hands.
        EXPECT_EQ(rules.CompareCards(first.data(), next.data(), uint8_t(first.size()), uint8_t(next.size())),
                  c.beats)
            << c.first << " <- " << c.next;
    }
}

// The hand goes in as written and the table hand sorted. The returned flag must agree with the
// card count, so a failed search has to leave the count at zero.
std::string Search(const std::string& hand, const std::string& table) {
    const auto h = Cards(hand), t = Sorted(table);
    tagCardSearchResult result;
    const bool found = rules.SearchOutCard(h.data(), uint8_t(h.size()), t.data(), uint8_t(t.size()), result);
    EXPECT_EQ(found, result.cbCardCount > 0);
    return Text(result.cbResultCard, result.cbCardCount);
}

TEST(ArdlowSearch, LowestBeatingHand) {
    // An empty table means a free lead, answered with the whole lowest group: "9 5 5b" gives the
    // two fives. Against a hand, loose cards go before broken groups: on a 6, the hand 5 7 7b 9
    // plays the 9 and keeps the sevens. With no loose card high enough a pair is split, as 7b from
    // "7 7b 5".
    const struct {
        const char *hand, *table, *result;
    } cases[] = {
        {"2 2b", "A", "2b"},  // a single taken from a pair
        {"9 3 3b 3c 3d", "", "3 3b 3c 3d"},
        {"9 5 5b", "", "5 5b"},
        {"5 7 7b 9", "6", "9"},
        {"7 7b 5", "6", "7b"},
        {"8 8b 8c 9 9b", "7 7b", "9b 9"},
        {"5 5b 5c 5d 9 9b 9c", "6 6b 6c", "9c 9b 9"},
        {"5 5b 5c 5d", "3", "5d 5c 5b 5"},  // fours are never split
        {"3 4 5 6 7 8 9", "3 4 5 6 7", "8 7 6 5 4"},
        {"J Q K A 2 3", "3 4 5 6 7", ""},
        {"4 4b 5 5b 6 6b 7 7b", "3 3b 4 4b 5 5b", "6b 6 5b 5 4b 4"},
        {"3 4 4b 4c 5 5b 5c 9", "3 3b 3c 4 4b 4c 7 8", "5c 5b 5 4c 4b 4 3 9"},
        {"6 6b 6c 9 9b K", "5 5b 5c 3 3b", "6c 6b 6 9b 9"},
        {"7 7b 7c 7d 3", "5 5b 5c 5d 3 4", "7d 7c 7b 7"},
        {"4 4b 4c 4d 9 9b 9c 9d", "5 5b 5c 5d", "9d 9c 9b 9"},
        {"bj sj 3", "2 2b 2c 2d", "bj sj"},
        {"3 3b 3c 3d", "bj sj", ""},
        {"3 4", "5", ""},
        // The wing walk would pair the eights with three sevens and the last
        // seven as a wing (a four, no plane): the bomb is found instead.
        {"7 7b 7c 7d 8 8b 8c 9", "3 3b 3c 4 4b 4c 5 6", "7d 7c 7b 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(Search(c.hand, c.table), c.result) << c.hand << " vs " << c.table;
}

// The hints lie back to back in cbCardData with their lengths in cbCardCount, so the start of a
// hint is the sum of the lengths before it. Lengths of 1, 1 and 2 put the third hint at offset 2.
std::vector<std::string> Hints(const std::string& hand, const std::string& table) {
    const auto h = Cards(hand), t = Sorted(table);
    tagHintList hints;
    const bool found = rules.SearchHints(h.data(), uint8_t(h.size()), t.data(), uint8_t(t.size()), hints);
    EXPECT_EQ(found, hints.cbHintCount > 0);
    std::vector<std::string> out;
    unsigned pos = 0;
    for (unsigned i = 0; i < hints.cbHintCount; ++i) {
        out.push_back(Text(hints.cbCardData + pos, hints.cbCardCount[i]));
        pos += hints.cbCardCount[i];
    }
    return out;
}

TEST(ArdlowSearch, HintOrder) {
    using V = std::vector<std::string>;
    // On a free lead the hints are the groups from the lowest rank up, with the two jokers offered
    // one by one.
    EXPECT_EQ(Hints("3 3b 5 9 9b 9c 9d bj sj", ""), (V{"3 3b", "5", "9 9b 9c 9d", "sj", "bj"}));
    // Loose cards that beat the 5 come first, then a card split from the three sixes, and the
    // rocket last. The fours are too low and give no hint.
    EXPECT_EQ(Hints("4 4b 6 6b 6c 8 bj sj", "5"), (V{"8", "sj", "bj", "6c", "bj sj"}));
    EXPECT_EQ(Hints("4 4b 9 9b 9c J Jb", "6 6b"), (V{"Jb J", "9c 9b"}));
    // Two eights give two straights of the same ranks that differ in the top card alone.
    EXPECT_EQ(Hints("4 5 6 7 8 8b", "3 4 5 6 7"), (V{"8 7 6 5 4", "8b 7 6 5 4"}));
    EXPECT_EQ(Hints("5 5b 5c 5d 7 7b 7c 7d 9", "6 6b 6c 6d"), (V{"7d 7c 7b 7"}));
    EXPECT_EQ(Hints("5 5b 5c 5d 7 7b 7c 7d 9", "A"), (V{"5d 5c 5b 5", "7d 7c 7b 7"}));
    EXPECT_EQ(Hints("3 4", "5"), V{});
}

TEST(ArdlowSearch, HintListStopsWhenFull) {
    // Thirteen straights of eight and three bombs would need 116 cards.
    const auto hand = Cards("4 5 6 7 8 9 10 J Jb Jc Jd Q Qb Qc Qd K Kb Kc Kd A");
    const auto table = Sorted("3 4 5 6 7 8 9 10");
    tagHintList hints;
    ASSERT_TRUE(rules.SearchHints(hand.data(), 20, table.data(), 8, hints));
    EXPECT_EQ(hints.cbHintCount, 12);
    unsigned pos = 0;
    for (unsigned i = 0; i < hints.cbHintCount; ++i) {
        ASSERT_EQ(hints.cbCardCount[i], 8);
        // The comparison needs a sorted hand, so a copy is sorted and the hint list stays as
        // returned. Twelve hints of eight cards take 96 places, and the list must end on a whole
        // hint.
        auto hint = std::vector<uint8_t>(hints.cbCardData + pos, hints.cbCardData + pos + 8);
        rules.SortCards(hint.data(), 8, 0);
        EXPECT_TRUE(rules.CompareCards(table.data(), hint.data(), 8, 8)) << Text(hint);
        pos += 8;
    }
    EXPECT_LE(pos, kMaxHintCards);
}

TEST(ArdlowPicks, QuickPicks) {
    using Pick = void (CGameRules::*)(const uint8_t*, uint8_t, uint8_t*, uint8_t&) const;
    // Picks run from high to low and may join several groups: ten cards from 3 3b to 7 7b give two
    // straights, while a spare 7 beside one long straight is left out. A four counts as three for
    // PickThrees and as one pair for PickPairs. PickBombs puts the rocket before the fours.
    const struct {
        Pick pick;
        const char *hand, *picked;
    } cases[] = {
        {&CGameRules::PickStraights, "3 4 5 6 7 9 10 J Q K A", "A K Q J 10 9 7 6 5 4 3"},
        {&CGameRules::PickStraights, "3 4 5 6 7 7b 8 9 10 J", "J 10 9 8 7b 6 5 4 3"},
        {&CGameRules::PickStraights, "2 A K Q J 10", "A K Q J 10"},
        {&CGameRules::PickStraights, "3 3b 4 4b 5 5b 6 6b 7 7b", "7b 6b 5b 4b 3b 7 6 5 4 3"},
        {&CGameRules::PickStraights, "3 4 5 6 8 9 10 J Q", "Q J 10 9 8"},
        {&CGameRules::PickStraights, "3 4 5 6", ""},
        {&CGameRules::PickBombs, "bj sj 3 3b 3c 3d 9 9b 9c 9d", "bj sj 9d 9c 9b 9 3d 3c 3b 3"},
        {&CGameRules::PickBombs, "sj 3 3b 3c", ""},
        {&CGameRules::PickThrees, "5 5b 5c 5d 8 8b 8c 9 9b", "8c 8b 8 5d 5c 5b"},
        {&CGameRules::PickPairs, "5 5b 5c 5d 8 8b 8c 9 9b K", "9b 9 8c 8b 5d 5c"},
    };
    for (const auto& c : cases) {
        const auto hand = Cards(c.hand);
        uint8_t out[kMaxHandCards];
        // Starts at a wrong value so that a pick which finds nothing must still write zero.
        uint8_t count = 99;
        (rules.*c.pick)(hand.data(), uint8_t(hand.size()), out, count);
        EXPECT_EQ(Text(out, count), c.picked) << c.hand;
    }
}

TEST(ArdlowPicks, HandsNoDeckDealsGiveOnlyCardsTheyHold) {
    // Four small jokers and a big one among bytes that are no card.
    const uint8_t hand[] = {0x59, 0x59, 0x79, 0x00, 0x04, 0xFA, 0xE7, 0x4E, 0x79, 0x00,
                            0x04, 0x4F, 0x02, 0x37, 0x07, 0x4E, 0x05, 0x00, 0x4E, 0x4E};
    using Pick = void (CGameRules::*)(const uint8_t*, uint8_t, uint8_t*, uint8_t&) const;
    // 0x59 and 0x79 lie in the hand twice and 0x00 three times, yet none is picked. The four small
    // jokers give one pair and one three, and no bomb beyond the rocket.
    const struct {
        Pick pick;
        const char* picked;
    } cases[] = {
        {&CGameRules::PickBombs, "bj sj"},
        {&CGameRules::PickThrees, "sj sj sj"},
        {&CGameRules::PickPairs, "sj sj 7d 7 4 4"},
        {&CGameRules::PickStraights, ""},
    };
    for (const auto& c : cases) {
        uint8_t out[kMaxHandCards];
        uint8_t count = 99;
        (rules.*c.pick)(hand, uint8_t(std::size(hand)), out, count);
        EXPECT_EQ(Text(out, count), c.picked);
    }

    // Bytes that are no card never make a straight either.
    const uint8_t mixed[] = {0x03, 0x54, 0x05, 0x06, 0x07, 0x00, 0x64};
    uint8_t out[kMaxHandCards];
    uint8_t count = 99;
    rules.PickStraights(mixed, uint8_t(std::size(mixed)), out, count);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace doudizhu
