// The wild-card analysis against slow references: the plain walk over every
// substitution, the analysis of the first rule set on hands without wild
// cards, and the natural type of the concrete cards a set is sent as.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "doudizhu/rules/GameRules.h"
#include "doudizhu/tests/CardText.h"
#include "joskar/rules/GameRules.h"

namespace joskar {
namespace {

using ddztest::Text;

// The walk as it reads, with no pruning: every trial is grouped and typed.
class PlainWalk {
public:
    // The walk runs inside the constructor, so the results are ready once the object exists. The
    // wild cards are counted first because Walk uses that number to end its recursion.
    PlainWalk(const CGameRules& rules, const std::vector<uint8_t>& cards, bool maskMode, uint8_t wanted)
        : m_rules(rules), m_cards(cards), m_trial(cards), m_maskMode(maskMode), m_wanted(wanted) {
        m_wild = rules.CountWildCards(cards.data(), uint8_t(cards.size()));
        Walk(1, 0);
    }
    // Complete only in mask mode; a search for one type stops at its first match and leaves the
    // later types out.
    uint32_t mask = 0;
    bool found = false;
    std::vector<uint8_t> first;

private:
    // Sets wild card number `level`, counted from 1, at a position from `start` on. For a nine and
    // one wild card, the nine gives a trial of the cards as dealt, and the wild card then gives 13
    // more.
    void Walk(int level, size_t start) {
        for (size_t p = start; p < m_cards.size() && !found; ++p) {
            if (!m_rules.IsWildCard(m_cards[p])) {
                // A natural card also triggers a trial, with whatever values the wild positions
                // hold at that moment.
                Trial();
                continue;
            }
            for (uint8_t v = 1; v <= 13 && !found; ++v) {
                // In mask mode the fourth wild card is not tried as a two; the search for one type
                // does try it.
                if (level == 4 && m_maskMode && v == 2) continue;
                // The value is not put back after the loop. When the walk moves on, this position
                // still holds 13, and later trials see it, so restoring the card would change both
                // the trials and their order.
                m_trial[p] = v;
                // The deeper wild cards go first and this level's own trial follows. The order
                // decides which substitution is found first.
                if (level < m_wild) Walk(level + 1, p + 1);
                if (!found) Trial();
            }
        }
    }
    void Trial() {
        tagAnalyseResult record = {};
        const uint8_t n = uint8_t(m_trial.size());
        m_rules.AnalyseCards(m_trial.data(), n, record);
        // The cards as dealt go in beside the trial, because the kind of bomb depends on which
        // cards were wild.
        uint8_t type = m_rules.GetCardType(record, m_trial.data(), n, m_cards.data());
        // A substituted pair is a pair of equal values.
        if (!m_maskMode && n == 2 && type == HAND_PAIR &&
            CGameRules::GetLogicValue(m_trial[0]) != CGameRules::GetLogicValue(m_trial[1]))
            type = HAND_INVALID;
        if (type == HAND_INVALID) return;
        mask |= 1u << type;
        if (!m_maskMode && type == m_wanted) {
            // Ends the loops on all levels, so `first` keeps the earliest match.
            found = true;
            first = m_trial;
        }
    }
    const CGameRules& m_rules;
    std::vector<uint8_t> m_cards, m_trial;
    bool m_maskMode;
    uint8_t m_wanted;
    int m_wild = 0;
};

// `count` cards: `wild` cards of the wild value and the rest from ranks lo..hi
// (other values only), now and then a joker.
std::vector<uint8_t> Deal(std::mt19937& rng, int count, int wild, uint8_t wildValue, int lo, int hi) {
    std::vector<uint8_t> pool, wilds;
    for (uint8_t colour = 0; colour < 4; ++colour)
        for (uint8_t value = 1; value <= 13; ++value) {
            // Colour in the high four bits, value in the low four: 0x00 | 1 up to 0x3D. The jokers
            // below lie outside this range.
            const uint8_t card = uint8_t(colour << 4 | value);
            const int rank = doudizhu::CardRank(card);
            // Wild cards are kept out of the pool whatever their rank, so the hand holds no more
            // of them than asked for. A wildValue of 0 matches no card and gives a purely natural
            // hand.
            if (value == wildValue) wilds.push_back(card);
            else if (rank >= lo && rank <= hi) pool.push_back(card);
        }
    if (rng() % 4 == 0) pool.push_back(0x4E);
    if (rng() % 4 == 0) pool.push_back(0x4F);
    std::shuffle(pool.begin(), pool.end(), rng);
    std::shuffle(wilds.begin(), wilds.end(), rng);
    // There are four wild cards at most. They go in before `count` is looked at, so a count of 1
    // with two wild cards gives two cards.
    std::vector<uint8_t> out(wilds.begin(), wilds.begin() + std::min<int>(wild, int(wilds.size())));
    // The hand comes out shorter than `count` if the rank range holds too few cards.
    for (size_t i = 0; out.size() < size_t(count) && i < pool.size(); ++i) out.push_back(pool[i]);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

std::vector<uint8_t> RandomSet(std::mt19937& rng, uint8_t wildValue, int maxWild) {
    const int count = 2 + int(rng() % 7);
    // At most count - 1, so at least one place is left for a natural card; a set of two gets
    // exactly one wild card.
    const int wild = 1 + int(rng() % std::min(maxWild, count - 1));
    const int lo = 3 + int(rng() % 11);
    // A narrow window of three to five ranks makes groups and runs likely.
    return Deal(rng, count, wild, wildValue, lo, lo + 2 + int(rng() % 3));
}

// `types` names types to check even when the mask lacks them, so that failed searches are compared
// too.
void ExpectSameAsPlainWalk(const CGameRules& rules, const std::vector<uint8_t>& cards, uint32_t types) {
    const uint8_t n = uint8_t(cards.size());
    const uint32_t mask = rules.GetTypeMask(cards.data(), n);
    // Sets of two skip this comparison; Trial applies its rule for substituted pairs only outside
    // mask mode.
    if (n > 2) {
        EXPECT_EQ(mask, PlainWalk(rules, cards, true, 0).mask) << Text(cards);
    }
    for (uint8_t type = HAND_SINGLE; type <= HAND_ROCKET; ++type) {
        if (!((types | mask) & (1u << type))) continue;
        tagAnalyseResult fast = {}, slow = {};
        rules.SubstituteForType(cards.data(), n, fast, type);
        const PlainWalk plain(rules, cards, false, type);
        // If the plain walk finds nothing, `slow` stays zero, and the fast search must then leave
        // its record zero as well.
        if (plain.found) rules.AnalyseCards(plain.first.data(), n, slow);
        EXPECT_EQ(std::memcmp(&fast, &slow, sizeof(fast)), 0) << Text(cards) << " type " << int(type);
    }
}

TEST(JoskarWalk, MaskAndFirstSubstitutionMatchThePlainWalk) {
    std::mt19937 rng(12);
    for (int round = 0; round < 300; ++round) {
        CGameRules rules;
        rules.SetWildCard(uint8_t(1 + rng() % 13));
        const auto cards = RandomSet(rng, rules.GetWildCard(), 3);
        // 0xE asks for types 1 to 3 and 0x7FFE for all of 1 to 14, so small sets are not searched
        // for every larger type.
        ExpectSameAsPlainWalk(rules, cards, cards.size() < 4 ? 0xE : 0x7FFE);
    }
}

TEST(JoskarWalk, FourWildCardsMatchThePlainWalk) {
    std::mt19937 rng(5);
    for (int round = 0; round < 26; ++round) {
        CGameRules rules;
        rules.SetWildCard(uint8_t(1 + round % 13));  // the two among them
        const int lo = 3 + int(rng() % 11);
        const auto cards = Deal(rng, 5 + int(rng() % 3), 4, rules.GetWildCard(), lo, lo + 2);
        // This type needs eight cards and the hands have at most seven, so the plain walk runs to
        // its end and both sides must report nothing.
        ExpectSameAsPlainWalk(rules, cards, 1u << HAND_FOUR_WITH_TWO_PAIRS);
    }
    // A long hand with natural cards between the wild ones.
    CGameRules rules;
    rules.SetWildCard(0x05);
    ExpectSameAsPlainWalk(rules, ddztest::Cards("9 5 10 5b J 5c Q 5d 3 3b 4 4b"),
                          (1u << HAND_PAIR_STRAIGHT) | (1u << HAND_THREE_WITH_PAIR) | (1u << HAND_STRAIGHT));
}

// A random hand of the first rule set that is a valid hand.
std::vector<uint8_t> ValidNaturalHand(std::mt19937& rng, const doudizhu::CGameRules& plain) {
    for (;;) {
        const int lo = 3 + int(rng() % 13);
        // Wild value 0 means that no card is set apart as wild.
        auto cards = Deal(rng, 1 + int(rng() % 10), 0, 0, lo, lo + 1 + int(rng() % 5));
        std::vector<uint8_t> sorted = cards;
        plain.SortCards(sorted.data(), uint8_t(sorted.size()), 0);
        // About one invalid deal in eight is let through, so callers also meet hands without a
        // type. Both checks and the returned hand use the sorted copy.
        if (plain.GetCardType(sorted.data(), uint8_t(sorted.size())) != doudizhu::HAND_INVALID || rng() % 8 == 0)
            return sorted;
    }
}

// Four equal natural cards are a hard bomb under the wild rules. The other types pass through
// unchanged, which relies on both rule sets numbering them alike.
uint8_t PlainToWildType(uint8_t type) {
    if (type == doudizhu::HAND_BOMB) return HAND_HARD_BOMB;
    if (type == doudizhu::HAND_ROCKET) return HAND_ROCKET;
    return type;
}

bool FourWithOnePair(const CGameRules& rules, const std::vector<uint8_t>& cards) {
    // An example is 5 5b 5c 5d 9 9b, which the wild rules take as a four with two.
    return rules.GetTypeMask(cards.data(), uint8_t(cards.size())) == (1u << HAND_FOUR_WITH_TWO) &&
           cards.size() == 6 && doudizhu::CGameRules().GetCardType(cards.data(), 6) == doudizhu::HAND_INVALID;
}

TEST(JoskarWalk, WithoutWildCardsAgreesWithThePlainRules) {
    std::mt19937 rng(7);
    const doudizhu::CGameRules plain;
    int compared = 0;
    for (int round = 0; round < 6000; ++round) {
        // A wild rank that the two hands do not hold, or none.
        CGameRules wild;
        // Gives 0 to 13, where 0 means no wild card.
        wild.SetWildCard(uint8_t(rng() % 14));
        const auto a = ValidNaturalHand(rng, plain), b = ValidNaturalHand(rng, plain);
        const uint8_t na = uint8_t(a.size()), nb = uint8_t(b.size());
        if (wild.CountWildCards(a.data(), na) > 0 || wild.CountWildCards(b.data(), nb) > 0) continue;
        if (FourWithOnePair(wild, a) || FourWithOnePair(wild, b)) continue;  // valid only with the wild rules
        ++compared;
        // For type 0 TypeBit adds no bit, so an invalid hand is expected to have an empty mask.
        EXPECT_EQ(wild.GetTypeMask(a.data(), na), CGameRules::TypeBit(0, PlainToWildType(plain.GetCardType(a.data(), na))))
            << Text(a);
        EXPECT_EQ(wild.CompareCards(a.data(), b.data(), na, nb), plain.CompareCards(a.data(), b.data(), na, nb))
            << Text(a) << " <- " << Text(b);
    }
    // Many rounds are skipped above; this makes sure that enough of them were really compared.
    EXPECT_GT(compared, 2000);
}

TEST(JoskarWalk, ConcreteCardsFormTheClaimedTypeAndBeatTheTable) {
    std::mt19937 rng(99);
    const doudizhu::CGameRules plain;
    // Has no wild card set, so the concrete cards must form their type on their own.
    const CGameRules natural;
    int beaten = 0;
    for (int round = 0; round < 1500; ++round) {
        CGameRules rules;
        rules.SetWildCard(uint8_t(1 + rng() % 13));
        auto table = ValidNaturalHand(rng, plain);
        if (rules.CountWildCards(table.data(), uint8_t(table.size())) > 0) continue;
        std::vector<uint8_t> next = RandomSet(rng, rules.GetWildCard(), 3);
        if (rng() % 2) {
            // A set of the table's size gives comparisons of one type.
            const int lo = 3 + int(rng() % 11);
            next = Deal(rng, int(table.size()), 1 + int(rng() % 2), rules.GetWildCard(), lo, lo + 3);
        }
        // Taken from the hands themselves, since Deal can return more or fewer cards than asked
        // for.
        const uint8_t tn = uint8_t(table.size()), nn = uint8_t(next.size());
        const uint32_t n = rules.GetTypeMask(next.data(), nn), f = rules.GetTypeMask(table.data(), tn);
        // A set without a type has no concrete cards to check.
        if (n == 0) continue;

        uint8_t concrete[kMaxHandCards];
        rules.MaskToCards(n, next.data(), nn, concrete);
        std::vector<uint8_t> sorted(concrete, concrete + nn);
        natural.SortCards(sorted.data(), nn, 0);
        uint8_t claimed = CGameRules::PlayedType(n);
        // Once the cards are concrete, a soft or wild bomb is just four equal cards: 8 8b 8c 7
        // with sevens wild becomes four eights.
        if (claimed == HAND_SOFT_BOMB || claimed == HAND_WILD_BOMB) claimed = HAND_HARD_BOMB;
        // Equality with a single bit also demands that the concrete cards have no second reading.
        EXPECT_EQ(natural.GetTypeMask(sorted.data(), nn), 1u << claimed) << Text(next) << " as " << Text(sorted);

        if (!rules.CompareCards(table.data(), next.data(), tn, nn)) continue;
        const uint8_t type = CGameRules::CompareType(n, f, nn, tn);
        // A wild bomb wins by being wild, not by rank: four wild sevens beat four eights, but as
        // natural cards they would lose.
        if (type == HAND_WILD_BOMB || type == HAND_ROCKET) continue;
        // Overwrites the first concrete cards, because the type that beats the table may differ
        // from the one chosen out of the full mask.
        rules.MaskToCards(CGameRules::TypeBit(0, type), next.data(), nn, concrete);
        sorted.assign(concrete, concrete + nn);
        natural.SortCards(sorted.data(), nn, 0);
        EXPECT_TRUE(natural.CompareCards(table.data(), sorted.data(), tn, nn))
            << Text(table) << " <- " << Text(next) << " as " << Text(sorted);
        ++beaten;
    }
    // Guards against a run in which hardly any answer got as far as the comparison.
    EXPECT_GT(beaten, 100);
}

}  // namespace
}  // namespace joskar
