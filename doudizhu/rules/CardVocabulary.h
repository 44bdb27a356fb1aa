// Dou Dizhu card vocabulary shared by every Dou Dizhu rule set: the card byte,
// the sort order, the search result record, the hand types every rule set
// numbers alike, and the type test of chains (threes, pair runs, straights).
#pragma once

#include <cstdint>
#include <cstring>

namespace doudizhu {

inline constexpr uint8_t kMaxHandCards = 20;  // 17 dealt plus 3 back cards
inline constexpr uint8_t MASK_COLOR = 0xF0;
inline constexpr uint8_t MASK_VALUE = 0x0F;
inline constexpr uint8_t CARD_SMALL_JOKER = 0x4E;
inline constexpr uint8_t CARD_BIG_JOKER = 0x4F;
inline constexpr uint8_t kRankTwo = 15;  // ranks from here up never join a chain

// Types 0..10 mean the same in both rule sets; each sets its own bombs above.
enum : uint8_t {
    HAND_INVALID = 0,
    HAND_SINGLE = 1,
    HAND_PAIR = 2,
    HAND_THREE = 3,
    HAND_STRAIGHT = 4,
    HAND_PAIR_STRAIGHT = 5,
    HAND_PLANE = 6,
    HAND_THREE_WITH_ONE = 7,
    HAND_THREE_WITH_PAIR = 8,
    HAND_FOUR_WITH_TWO = 9,
    HAND_FOUR_WITH_TWO_PAIRS = 10,
};

#pragma pack(push, 1)
struct tagCardSearchResult {
    uint8_t cbCardCount;
    uint8_t cbResultCard[kMaxHandCards];
};
#pragma pack(pop)
static_assert(sizeof(tagCardSearchResult) == 21);

// Colours 0-3 with values 1-13, and the two jokers.
inline constexpr bool IsValidCard(uint8_t card) {
    const uint8_t value = card & MASK_VALUE;
    return ((card >> 4) <= 3 && value >= 1 && value <= 13) || card == CARD_SMALL_JOKER || card == CARD_BIG_JOKER;
}

// Rank that orders cards in play: 3..K their value, ace 14, two 15, jokers 16/17.
constexpr uint8_t CardRank(uint8_t card) {
    const uint8_t colour = card >> 4, value = card & MASK_VALUE;
    if (colour == 4) return value + 2;
    return value < 3 ? value + 13 : value;
}

// Bubble sort, high rank first, equal ranks by the higher card byte first.
template <typename RankFn>
void SortByRank(uint8_t* cards, uint8_t count, RankFn rank) {
    if (count < 2) return;
    uint8_t last = count - 1;
    bool swapped = true;
    while (swapped && last > 0) {
        swapped = false;
        for (uint8_t i = 0; i < last; ++i) {
            const uint8_t a = rank(cards[i]), b = rank(cards[i + 1]);
            if (a < b || (a == b && cards[i] < cards[i + 1])) {
                const uint8_t t = cards[i];
                cards[i] = cards[i + 1];
                cards[i + 1] = t;
                swapped = true;
            }
        }
        --last;
    }
}

// Removes each card of `remove` (first equal card not yet removed) from the
// hand and packs the rest to the front; fails with the hand untouched when a
// card is missing or a count is out of range.
inline bool RemoveCardsFromHand(const uint8_t* remove, uint8_t removeCount, uint8_t* hand,
                                uint8_t handCount) {
    if (handCount > kMaxHandCards || removeCount > handCount) return false;
    // Removed places are flagged, not zeroed, so that a zero byte in the hand
    // is never taken for a removed card and the count stays exact.
    bool removed[kMaxHandCards] = {};
    for (uint8_t r = 0; r < removeCount; ++r) {
        bool found = false;
        for (uint8_t i = 0; i < handCount && !found; ++i)
            if (!removed[i] && hand[i] == remove[r]) removed[i] = found = true;
        if (!found) return false;
    }
    uint8_t out = 0;
    for (uint8_t i = 0; i < handCount; ++i)
        if (!removed[i]) hand[out++] = hand[i];
    return true;
}

// Group ranks of a grouped hand, each kind from its highest group down.
struct GroupRanks {
    uint8_t count[4] = {};             // groups of four, three, two, one card
    uint8_t rank[4][kMaxHandCards] = {};
    uint8_t fours() const { return count[0]; }
    uint8_t threes() const { return count[1]; }
    uint8_t pairs() const { return count[2]; }
    uint8_t singles() const { return count[3]; }
};

// True when the first `n` ranks fall by exactly one each, the top below two.
inline bool IsChain(const uint8_t* ranks, uint8_t n) {
    if (n == 0 || ranks[0] >= kRankTwo) return false;
    for (uint8_t i = 1; i < n; ++i)
        if (ranks[i] + i != ranks[0]) return false;
    return true;
}

// Type of a hand of `n` >= 3 cards that holds no group of four: threes with
// or without wings, pair runs and straights.
inline uint8_t ChainType(const GroupRanks& g, uint8_t n) {
    const uint8_t t = g.threes();
    if (t > 0) {
        if (t == 1 && n == 3) return HAND_THREE;
        if (t >= 2 && !IsChain(g.rank[1], t)) return HAND_INVALID;
        if (n == 3 * t) return HAND_PLANE;
        if (n == 4 * t) return HAND_THREE_WITH_ONE;
        if (n == 5 * t && g.pairs() == t) return HAND_THREE_WITH_PAIR;
        return HAND_INVALID;
    }
    if (g.pairs() >= 3) return IsChain(g.rank[2], g.pairs()) && n == 2 * g.pairs() ? HAND_PAIR_STRAIGHT
                                                                                    : HAND_INVALID;
    if (g.singles() >= 5 && g.singles() == n && IsChain(g.rank[3], n)) return HAND_STRAIGHT;
    return HAND_INVALID;
}

// Collects a run of `len` cards walking down a sorted hand from `start`: one
// card of each rank for a straight (`width` 1), two neighbouring cards of each
// rank for a pair straight (`width` 2). True when the run is complete.
template <typename RankFn>
bool CollectRun(const uint8_t* hand, uint8_t count, uint8_t start, uint8_t len, uint8_t width, uint8_t* out,
                RankFn rank) {
    uint8_t need = rank(hand[start]), taken = 0;
    for (uint8_t j = start; j < count && taken < len; ++j) {
        const uint8_t r = rank(hand[j]);
        if (r < need) break;
        if (r != need) continue;
        if (width == 2) {
            if (j + 1 >= count || rank(hand[j + 1]) != need) continue;
            out[taken++] = hand[j];
            out[taken++] = hand[++j];
        } else {
            out[taken++] = hand[j];
        }
        --need;
    }
    return taken == len;
}

// Adds wings to the threes in `buf` until it holds `target` cards, from the
// lowest group up: single cards (singles, then the cards of pairs, threes and
// fours) or pairs (pairs, then two cards of each three and four). `data` and
// `groups` list the groups of the rest of the hand: singles, pairs, threes, fours.
inline void FillWings(const uint8_t* const data[4], const unsigned groups[4], bool singleWings, uint8_t* buf,
                      uint8_t& len, uint8_t target) {
    for (int kind = singleWings ? 0 : 1; kind < 4 && len < target; ++kind) {
        const unsigned size = unsigned(kind) + 1;
        for (int g = int(groups[kind]) - 1; g >= 0 && len < target; --g) {
            const uint8_t* group = data[kind] + g * size;
            if (singleWings) {
                for (unsigned m = 0; m < size && len < target; ++m) buf[len++] = group[m];
            } else if (len + 2 <= target) {
                buf[len++] = group[0];
                buf[len++] = group[1];
            }
        }
    }
}

}  // namespace doudizhu
