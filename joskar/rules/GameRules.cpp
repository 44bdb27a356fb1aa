/*
 * Works out what a set of cards can form when one rank is wild, then compares and searches hands
 * on that basis. Cards are grouped by rank, and the groups decide the type. With wild cards mixed
 * in, SubstitutionWalk tries the ranks they may stand for: GetTypeMask collects the reachable
 * types as bits, and SubstituteForType finds concrete cards for one chosen type. CompareType picks
 * the deciding type from two masks, CompareMasks settles it by rank, and SearchOutCard runs its
 * answers through that same comparison. The wild rank is the only state kept between calls.
 */
#include "joskar/rules/GameRules.h"

#include <cstring>
#include <utility>

namespace joskar {

using doudizhu::CARD_BIG_JOKER;
using doudizhu::CARD_SMALL_JOKER;
using doudizhu::GroupRanks;
using doudizhu::kRankTwo;

namespace {

// Values a wild card may take, in the order they are tried: ace first, king last.
constexpr uint8_t kValueTable[13] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                     0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
constexpr uint8_t kMaxWildCards = 4;  // one deck holds four cards of the wild rank
constexpr uint8_t kRanks = 18;        // logic values 0..17

uint8_t Logic(uint8_t card) { return CGameRules::GetLogicValue(card); }
bool IsJoker(uint8_t card) { return (card & doudizhu::MASK_COLOR) == 0x40; }
constexpr uint32_t Bit(uint8_t type) { return 1u << type; }

// Type of concrete cards from the ranks of their groups (see GetCardType).
uint8_t TypeOfGroups(const GroupRanks& g, uint8_t n, const uint8_t* cards, uint8_t wildLogic, uint8_t unsubWild) {
    if (n == 0) return HAND_INVALID;
    if (n == 1) return HAND_SINGLE;
    if (n == 2) {
        // Order matters here: the big joker must come first, as a descending sort leaves it.
        if (cards[0] == CARD_BIG_JOKER && cards[1] == CARD_SMALL_JOKER) return HAND_ROCKET;
        if (Logic(cards[0]) == Logic(cards[1])) return HAND_PAIR;
        // A wildLogic of 0 means no wild rank and turns this rule off. Otherwise a wild card
        // beside a card of another rank already counts as a pair, though not beside a joker. The
        // groups are not read for two cards, so callers may pass empty ones.
        const bool wildInPair = wildLogic != 0 && (Logic(cards[0]) == wildLogic || Logic(cards[1]) == wildLogic);
        return wildInPair && !IsJoker(cards[0]) && !IsJoker(cards[1]) ? HAND_PAIR : HAND_INVALID;
    }
    if (g.fours() > 0) {
        if (g.fours() > 1) return HAND_INVALID;
        // The cards here may already be substituted, so the bomb kind comes from the wild count
        // before substitution: 5 5 5 5 with none is hard, with two it is soft, and with four it is
        // a wild bomb.
        if (n == 4) return unsubWild == 0 ? HAND_HARD_BOMB : unsubWild >= 4 ? HAND_WILD_BOMB : HAND_SOFT_BOMB;
        if (n == 6 && (g.singles() == 2 || g.pairs() == 1)) return HAND_FOUR_WITH_TWO;
        if (n == 8 && g.pairs() == 2) return HAND_FOUR_WITH_TWO_PAIRS;
        // Once a four is present the chain types are not tried, so a four is not split into a
        // three and a single.
        return HAND_INVALID;
    }
    return doudizhu::ChainType(g, n);
}

GroupRanks RanksOf(const tagAnalyseResult& r) {
    GroupRanks g;
    const uint16_t counts[4] = {r.wFourCount, r.wThreeCount, r.wDoubleCount, r.wSignedCount};
    const uint8_t* data[4] = {r.cbFourCardData, r.cbThreeCardData, r.cbDoubleCardData, r.cbSignedCardData};
    for (int k = 0; k < 4; ++k) {
        // The clamp keeps the reads inside the 20-byte arrays whatever the counts say: at most 5
        // fours, 6 threes, 10 pairs or 20 singles. The first card of a group is enough for its
        // rank, hence the step of `size`.
        const unsigned size = 4 - k, fit = kMaxHandCards / size;
        g.count[k] = uint8_t(counts[k] < fit ? counts[k] : fit);
        for (uint8_t i = 0; i < g.count[k]; ++i) g.rank[k][i] = Logic(data[k][i * size]);
    }
    return g;
}

// Groups by rank counts, highest rank first; runs longer than four form no group.
GroupRanks RanksOfHistogram(const uint8_t* hist) {
    GroupRanks g;
    // Walking from the top rank down gives the same group order that AnalyseCards produces, so
    // both sources can feed TypeOfGroups.
    for (int r = kRanks - 1; r >= 0; --r) {
        const uint8_t c = hist[r];
        if (c == 0 || c > 4) continue;
        const int kind = 4 - c;
        g.rank[kind][g.count[kind]++] = uint8_t(r);
    }
    return g;
}

// Sets of up to four wild ranks (3..15, kept as 0..12), sorted and padded
// with 13, index a bitmap of 14^4 entries.
class RankSetBits {
public:
    // The words have no initial value, so this must run before the first Set or Test.
    void Clear() { std::memset(m_words, 0, sizeof(m_words)); }
    static unsigned Index(const uint8_t* sorted, uint8_t size) {
        unsigned index = 0;
        // The padding 13 is no rank, so a short set cannot share an index with a longer one. For
        // {0, 11}, a three and an ace, the index goes 0, 11, 11 * 14 + 13 = 167, then 167 * 14 +
        // 13 = 2351. Equal sets meet only if the ranks come in ascending order.
        for (uint8_t i = 0; i < kMaxWildCards; ++i) index = index * 14 + (i < size ? sorted[i] : 13);
        return index;
    }
    void Set(unsigned index) { m_words[index / 64] |= uint64_t(1) << (index % 64); }
    bool Test(unsigned index) const { return (m_words[index / 64] >> (index % 64)) & 1; }

private:
    uint64_t m_words[(14 * 14 * 14 * 14 + 63) / 64];
};

void SortSmall(uint8_t* values, uint8_t size) {
    for (uint8_t i = 1; i < size; ++i)
        for (uint8_t k = i; k > 0 && values[k - 1] > values[k]; --k) {
            const uint8_t t = values[k];
            values[k] = values[k - 1];
            values[k - 1] = t;
        }
}

// The walk over the values of the wild cards. Positions are walked left to
// right, at most four deep; each wild position takes the 13 values in turn,
// and a trial is made after each inner walk and at each natural position.
// A trial's type depends only on the set of ranks the wild cards stand for:
// the walk reaches every such set (the four wild cards all as twos excepted
// when the fourth position skips the two), so the mask is the union over the
// sets, and the first match is found by a walk that skips every branch whose
// fixed ranks no matching set contains.
class SubstitutionWalk {
public:
    // Expects at most 20 cards and one to four wild ones; both callers check this first. Further
    // wild cards would be counted without a stored position, and later loops index m_pos by that
    // count.
    SubstitutionWalk(const uint8_t* cards, uint8_t count, const CGameRules& rules) : m_count(count) {
        std::memcpy(m_trial, cards, count);
        std::memcpy(m_cards, cards, count);
        m_wildLogic = Logic(rules.GetWildCard());
        for (uint8_t i = 0; i < count; ++i) {
            if (rules.IsWildCard(cards[i])) {
                if (m_wild < kMaxWildCards) m_pos[m_wild] = i;
                ++m_wild;
            } else {
                ++m_baseHist[Logic(cards[i])];
            }
        }
        // The wild positions start at their own rank, matching the cards as dealt that m_trial
        // holds.
        for (uint8_t s = 0; s < m_wild && s < kMaxWildCards; ++s) m_rank[s] = uint8_t(m_wildLogic - 3);
    }

    uint8_t WildCount() const { return m_wild; }

    // Union of every nonzero trial type.
    uint32_t Mask() {
        uint32_t mask = 0;
        // Four wild twos are tried only as they stand, before the first wild card.
        const bool fourTwosAsDealt = m_wildLogic == kRankTwo && m_wild == 4 && m_pos[0] > 0;
        // The type depends on the ranks and not on which wild card takes which, so sorted sets
        // suffice: four wild cards need 1820 sets where walking the values would need 13^4 =
        // 28561.
        ForEachRankSet(!fourTwosAsDealt, [&](const uint8_t* set) { mask |= Bit(TypeOf(set)); });
        return mask & ~Bit(HAND_INVALID);
    }

    // Finds the first trial of the wanted type; the trial array then holds it.
    // A wild card beside another card is a pair only once it takes that
    // card's value, so that the trial's groups hold the pair.
    bool FindFirst(uint8_t type) {
        // Zero switches off the rule that a wild card beside any card is a pair. Without this, the
        // first trial would pass as a pair while its groups held two singles, and the comparison
        // would find no pair to measure.
        m_wildLogic = 0;
        m_match.Clear();
        m_reachable.Clear();
        bool any = false;
        ForEachRankSet(false, [&](const uint8_t* set) {
            if (TypeOf(set) != type) return;
            any = true;
            m_match.Set(RankSetBits::Index(set, m_wild));
            // Marks each part of a matching set, the empty one included, so that Walk can tell
            // from the ranks fixed so far whether a match is still possible. A part of a sorted
            // set is itself sorted and needs no further sort.
            for (unsigned subset = 0; subset < (1u << m_wild); ++subset) {
                uint8_t part[kMaxWildCards], size = 0;
                for (uint8_t s = 0; s < m_wild; ++s)
                    if (subset & (1u << s)) part[size++] = set[s];
                m_reachable.Set(RankSetBits::Index(part, size));
            }
        });
        if (!any) return false;
        // TypeOf has overwritten the wild positions, so the dealt cards are restored before the
        // walk, whose first trial may be the cards as they stand.
        std::memcpy(m_trial, m_cards, m_count);
        // The result is the first match in walk order, not the highest. With 7 6 5 4 and a wild
        // king, the wild card becomes a 3 and gives 7 6 5 4 3, because 3 is tried before 8.
        Walk(1, 0);
        return m_found;
    }

    const uint8_t* Trial() const { return m_trial; }

private:
    static constexpr uint8_t kKing = 13 - 3;  // a walked position keeps the king

    // Every sorted set of m_wild ranks; `skipFourTwos` leaves out four twos.
    template <typename Fn>
    void ForEachRankSet(bool skipFourTwos, Fn fn) {
        // Counts through the non-decreasing sequences: the last rank below 12 goes up by one and
        // those after it are reset to the same value, so {0, 0, 12} is followed by {0, 1, 1}.
        uint8_t set[kMaxWildCards] = {0, 0, 0, 0};
        for (;;) {
            // The set is sorted, so a first rank of 12 means that all four are twos.
            const bool fourTwos = m_wild == 4 && set[0] == 12;
            if (!(skipFourTwos && fourTwos)) fn(set);
            int i = m_wild - 1;
            while (i >= 0 && set[i] == 12) --i;
            if (i < 0) return;
            ++set[i];
            for (int k = i + 1; k < m_wild; ++k) set[k] = set[i];
        }
    }

    uint8_t TypeOf(const uint8_t* set) {
        uint8_t hist[kRanks];
        std::memcpy(hist, m_baseHist, kRanks);
        for (uint8_t s = 0; s < m_wild; ++s) {
            ++hist[set[s] + 3];
            // The trial cards must be written as well as the histogram, because TypeOfGroups reads
            // the cards themselves when there are only two.
            m_trial[m_pos[s]] = RankCard(set[s]);
        }
        return TypeOfGroups(RanksOfHistogram(hist), m_count, m_trial, m_wildLogic, m_wild);
    }

    // Turns a stored rank back into a colour-0 card: 0 to 10 become three to king, 11 becomes the
    // ace (1) and 12 the two (2).
    static uint8_t RankCard(uint8_t rank) { return rank >= 11 ? uint8_t(rank - 10) : uint8_t(rank + 3); }

    unsigned SortedIndex(uint8_t slots) const {
        uint8_t values[kMaxWildCards];
        std::memcpy(values, m_rank, slots);
        SortSmall(values, slots);
        return RankSetBits::Index(values, slots);
    }

    // `level` counts the nested wild positions and `start` is the first position this call may
    // change; wild cards left of it are fixed. The loop goes on past its first wild position,
    // leaving that one at the king while later ones are walked again.
    void Walk(uint8_t level, uint8_t start) {
        uint8_t fixed = 0;
        while (fixed < m_wild && m_pos[fixed] < start) ++fixed;
        // If no matching set contains the fixed ranks, nothing below can match. The skipped walk
        // would have ended with the later wild cards at the king, so they are set to it to keep
        // the order of later trials unchanged.
        if (!m_reachable.Test(SortedIndex(fixed))) {
            // No trial below can match: leave the state as the walk would.
            for (uint8_t s = fixed; s < m_wild; ++s) {
                m_rank[s] = kKing;
                m_trial[m_pos[s]] = kValueTable[12];
            }
            // A walk with positions left ends on a trial, which clears the flag. At the end of the
            // cards it makes none, so the flag stays set and the caller's MakeTrial still tests
            // the current values.
            if (start < m_count) m_dirty = false;
            return;
        }
        uint8_t slot = fixed;
        for (uint8_t p = start; p < m_count && !m_found; ++p) {
            // The bound on `slot` must be tested first, since with four wild cards the next m_pos
            // entry does not exist.
            if (slot >= m_wild || m_pos[slot] != p) {
                MakeTrial();
                continue;
            }
            for (uint8_t v = 0; v < 13 && !m_found; ++v) {
                m_trial[p] = kValueTable[v];
                m_rank[slot] = uint8_t(Logic(kValueTable[v]) - 3);
                m_dirty = true;
                if (level < m_wild) Walk(level + 1, p + 1);
                // Needed when the inner walk made no trial, as with a wild card in the last
                // position; otherwise the cleared flag makes it do nothing. It is skipped after a
                // match so that the matching cards stay in m_trial.
                if (!m_found) MakeTrial();
            }
            ++slot;
        }
    }

    void MakeTrial() {
        if (!m_dirty) return;
        m_dirty = false;
        // The type of each set was worked out beforehand, so a trial is only a bit lookup on the
        // sorted ranks.
        if (m_match.Test(SortedIndex(m_wild))) m_found = true;
    }

    uint8_t m_trial[kMaxHandCards];
    uint8_t m_cards[kMaxHandCards];
    uint8_t m_count;
    uint8_t m_pos[kMaxWildCards] = {};
    uint8_t m_rank[kMaxWildCards] = {};  // rank - 3 each wild position stands for
    uint8_t m_baseHist[kRanks] = {};
    uint8_t m_wild = 0;
    uint8_t m_wildLogic = 0;
    // Set while the trial has changed since its last test. It starts true so that a natural card
    // ahead of the first wild one gets the cards tested as dealt.
    bool m_dirty = true;
    bool m_found = false;
    RankSetBits m_match, m_reachable;
};

void ClearRecord(tagAnalyseResult& r) { std::memset(&r, 0, sizeof(r)); }

}  // namespace

void CGameRules::SetWildCard(uint8_t card) {
    const uint8_t value = card & doudizhu::MASK_VALUE;
    // Only the rank is kept, since a wild card counts in any suit. A joker colour or a value
    // outside 1 to 13 clears the wild rank instead of keeping the old one.
    m_cbWildCard = (card >> 4) < 4 && value >= 1 && value <= 13 ? value : 0;
}

bool CGameRules::IsWildCard(uint8_t card) const {
    // Compares by logic value, so suit plays no part. The zero checks keep an empty card from
    // matching when no wild rank is set, as both would have logic value 0.
    return m_cbWildCard != 0 && card != 0 && !IsJoker(card) && Logic(card) == Logic(m_cbWildCard);
}

uint8_t CGameRules::CountWildCards(const uint8_t* cards, uint8_t count) const {
    uint8_t n = 0;
    for (uint8_t i = 0; i < count; ++i) n += IsWildCard(cards[i]);
    return n;
}

// Copies the wild cards in hand order and leaves the hand as it is; `out` needs room for all of
// them.
uint8_t CGameRules::ExtractWildCards(const uint8_t* cards, uint8_t count, uint8_t* out) const {
    uint8_t n = 0;
    for (uint8_t i = 0; i < count; ++i)
        if (IsWildCard(cards[i])) out[n++] = cards[i];
    return n;
}

void CGameRules::SortCards(uint8_t* cards, uint8_t count, uint8_t groupFlag) const {
    if (count == 0 || count > kMaxHandCards) return;
    doudizhu::SortByRank(cards, count, Logic);
    if (groupFlag != 1) return;
    tagAnalyseResult r;
    // AnalyseCards appends to the record and leaves it untouched for a bad count, so it has to be
    // cleared first.
    ClearRecord(r);
    AnalyseCards(cards, count, r);
    // A run longer than four (not in one deck) has no group: keep the plain order.
    if (4 * r.wFourCount + 3 * r.wThreeCount + 2 * r.wDoubleCount + r.wSignedCount != count) return;
    uint8_t pos = 0;
    // Writes the groups back by size, then rank: 9 7 7 7 7 5 5 3 3 3 becomes 7 7 7 7 3 3 3 5 5 9.
    // The check above ensures the groups hold exactly `count` cards, so none is lost.
    for (auto [data, size] : {std::pair{r.cbFourCardData, 4 * r.wFourCount},
                              std::pair{r.cbThreeCardData, 3 * r.wThreeCount},
                              std::pair{r.cbDoubleCardData, 2 * r.wDoubleCount},
                              std::pair{r.cbSignedCardData, int(r.wSignedCount)}}) {
        std::memcpy(cards + pos, data, size);
        pos += size;
    }
}

void CGameRules::SortHandCards(uint8_t* cards, uint8_t count, uint8_t groupFlag) const {
    SortCards(cards, count, groupFlag);
    if (count > kMaxHandCards || m_cbWildCard == 0) return;
    uint8_t out[kMaxHandCards];
    uint8_t n = ExtractWildCards(cards, count, out);
    // Both passes keep the order from SortCards, so wild and other cards each stay sorted among
    // themselves.
    for (uint8_t i = 0; i < count; ++i)
        if (!IsWildCard(cards[i])) out[n++] = cards[i];
    std::memcpy(cards, out, count);
}

bool CGameRules::RemoveCards(const uint8_t* remove, uint8_t removeCount, uint8_t* hand, uint8_t handCount) const {
    return doudizhu::RemoveCardsFromHand(remove, removeCount, hand, handCount);
}

void CGameRules::AnalyseCards(const uint8_t* cards, uint8_t count, tagAnalyseResult& record) const {
    if (count == 0 || count > kMaxHandCards) return;
    uint8_t sorted[kMaxHandCards];
    std::memcpy(sorted, cards, count);
    doudizhu::SortByRank(sorted, count, Logic);
    // Index 0 is fours and 3 is singles, so a run of `len` cards belongs to kind 4 - len.
    uint16_t* counts[4] = {&record.wFourCount, &record.wThreeCount, &record.wDoubleCount, &record.wSignedCount};
    uint8_t* data[4] = {record.cbFourCardData, record.cbThreeCardData, record.cbDoubleCardData,
                        record.cbSignedCardData};
    for (uint8_t i = 0; i < count;) {
        uint8_t len = 1;
        while (i + len < count && Logic(sorted[i + len]) == Logic(sorted[i])) ++len;
        if (len <= 4) {
            const int kind = 4 - len;
            // Earlier groups in the record count towards the limit: five fours fill the 20 bytes,
            // and a sixth would need 24 and is dropped.
            if ((*counts[kind] + 1u) * len <= kMaxHandCards) {
                std::memcpy(data[kind] + *counts[kind] * len, sorted + i, len);
                ++*counts[kind];
            }
        }
        i += len;
    }
}

uint8_t CGameRules::GetCardType(const tagAnalyseResult& record, const uint8_t* cards, uint8_t count,
                                const uint8_t* unsubstituted) const {
    if (count > kMaxHandCards) return HAND_INVALID;
    // Substituted cards no longer show which were wild, so the count comes from the dealt ones.
    // With a null pointer it is 0, and four of a rank reads as a hard bomb.
    const uint8_t wild = unsubstituted ? CountWildCards(unsubstituted, count) : 0;
    return TypeOfGroups(RanksOf(record), count, cards, Logic(m_cbWildCard), wild);
}

bool CGameRules::SubstituteForType(const uint8_t* cards, uint8_t count, tagAnalyseResult& out, uint8_t type) const {
    ClearRecord(out);
    if (count > kMaxHandCards || type == HAND_INVALID) return true;
    const uint8_t wild = CountWildCards(cards, count);
    // Without wild cards, or with nothing else, the cards stand as they are: three wild cards are
    // a three of their own rank, and four are the wild bomb.
    if (wild == 0 || wild == count) {
        tagAnalyseResult r;
        ClearRecord(r);
        AnalyseCards(cards, count, r);
        if (GetCardType(r, cards, count, cards) == type) out = r;
        return true;
    }
    if (wild > kMaxWildCards) return true;  // not in one deck
    SubstitutionWalk walk(cards, count, *this);
    // If no trial fits, `out` keeps its zero counts, which is how callers notice it, since the
    // return value is true either way.
    if (walk.FindFirst(type)) AnalyseCards(walk.Trial(), count, out);
    return true;
}

uint32_t CGameRules::GetTypeMask(const uint8_t* cards, uint8_t count) const {
    if (count == 0 || count > kMaxHandCards) return 0;
    if (count == 1) return Bit(HAND_SINGLE);
    if (count == 2) {
        tagAnalyseResult none;
        ClearRecord(none);
        // Two cards are judged from the cards alone, so an empty record is enough.
        return TypeBit(0, TypeOfGroups(RanksOf(none), 2, cards, Logic(m_cbWildCard), 0));
    }
    const uint8_t wild = CountWildCards(cards, count);
    if (wild == 0 || wild == count) {
        tagAnalyseResult r;
        ClearRecord(r);
        AnalyseCards(cards, count, r);
        return TypeBit(0, GetCardType(r, cards, count, cards));
    }
    if (wild > kMaxWildCards) return 0;  // not in one deck
    SubstitutionWalk walk(cards, count, *this);
    // One set can have several types: 5 5 5 with a wild card gives both the soft bomb and three
    // with one.
    return walk.Mask();
}

uint8_t CGameRules::CompareType(uint32_t next, uint32_t table, uint8_t nextCount, uint8_t tableCount) {
    if (next == 0) return HAND_INVALID;
    // Goes from the strongest bomb down. At each kind `next` is asked first, so equal kinds still
    // return the bomb and are left to a rank comparison, while a stronger bomb on the table ends
    // it. A soft bomb against a hard one stops at the hard step with 0.
    for (uint8_t bomb : {HAND_ROCKET, HAND_WILD_BOMB, HAND_HARD_BOMB, HAND_SOFT_BOMB}) {
        if (next & Bit(bomb)) return bomb;
        if (table & Bit(bomb)) return HAND_INVALID;
    }
    // Not the first type of `next` alone: the table must hold the same type,
    // or a hand of another type would be measured against an empty grouping.
    if (nextCount != tableCount) return HAND_INVALID;
    for (uint8_t type = HAND_SINGLE; type <= HAND_FOUR_WITH_TWO_PAIRS; ++type)
        if (next & table & Bit(type)) return type;
    return HAND_INVALID;
}

uint8_t CGameRules::PlayedType(uint32_t mask) {
    // A hand that can be a bomb is played as one, so 5 5 5 with a wild card is a soft bomb here.
    // The rocket can stand last because GetTypeMask sets no other bit beside it.
    static constexpr uint8_t kOrder[] = {HAND_WILD_BOMB,  HAND_HARD_BOMB,     HAND_SOFT_BOMB,
                                         HAND_SINGLE,     HAND_PAIR,          HAND_THREE,
                                         HAND_STRAIGHT,   HAND_PAIR_STRAIGHT, HAND_PLANE,
                                         HAND_THREE_WITH_ONE, HAND_THREE_WITH_PAIR, HAND_FOUR_WITH_TWO,
                                         HAND_FOUR_WITH_TWO_PAIRS, HAND_ROCKET};
    for (uint8_t type : kOrder)
        if (mask & Bit(type)) return type;
    return HAND_INVALID;
}

void CGameRules::MaskToCards(uint32_t mask, const uint8_t* cards, uint8_t count, uint8_t* out) const {
    if (count == 0 || count > kMaxHandCards) return;
    // Places that no group fills stay 0, as do all of them when the type has no substitution.
    std::memset(out, 0, count);
    const uint8_t type = PlayedType(mask);
    // These cases stand for themselves and are copied in the order given, without regrouping.
    if (CountWildCards(cards, count) == 0 || type == HAND_WILD_BOMB || type == HAND_ROCKET) {
        std::memcpy(out, cards, count);
        return;
    }
    if (type == HAND_INVALID) return;
    tagAnalyseResult r;
    SubstituteForType(cards, count, r, type);
    uint8_t pos = 0;
    auto put = [&](const uint8_t* data, unsigned n) {
        // The `pos` bound keeps the writes inside `out` whatever the groups hold.
        for (unsigned i = 0; i < n && pos < count; ++i) out[pos++] = data[i];
    };
    const unsigned fours = 4u * r.wFourCount, threes = 3u * r.wThreeCount, pairs = 2u * r.wDoubleCount,
                   singles = r.wSignedCount;
    auto min = [](unsigned a, unsigned b) { return a < b ? a : b; };
    switch (type) {
    case HAND_HARD_BOMB:
    case HAND_SOFT_BOMB: put(r.cbFourCardData, min(4, fours)); break;
    case HAND_SINGLE: put(r.cbSignedCardData, min(1, singles)); break;
    case HAND_PAIR: put(r.cbDoubleCardData, min(2, pairs)); break;
    case HAND_THREE: put(r.cbThreeCardData, min(3, threes)); break;
    case HAND_STRAIGHT: put(r.cbSignedCardData, min(count, singles)); break;
    case HAND_PAIR_STRAIGHT: put(r.cbDoubleCardData, min(count, pairs)); break;
    case HAND_PLANE: put(r.cbThreeCardData, min(count, threes)); break;
    case HAND_THREE_WITH_ONE: {
        const unsigned k = count / 4;
        put(r.cbThreeCardData, min(3 * k, threes));
        // Wings come from singles first, then from pairs split into single cards: 4 4 4 3 3 3 7 7
        // has k = 2 and no singles, so both sevens are taken from the pair.
        const unsigned fromSingles = min(k, singles);
        put(r.cbSignedCardData, fromSingles);
        put(r.cbDoubleCardData, min(k - fromSingles, pairs));
        break;
    }
    case HAND_THREE_WITH_PAIR: {
        const unsigned k = count / 5;
        put(r.cbThreeCardData, min(3 * k, threes));
        put(r.cbDoubleCardData, min(2 * k, pairs));
        break;
    }
    case HAND_FOUR_WITH_TWO:
        put(r.cbFourCardData, min(4, fours));
        if (singles >= 2)
            put(r.cbSignedCardData, 2);
        else
            put(r.cbDoubleCardData, min(2, pairs));
        break;
    case HAND_FOUR_WITH_TWO_PAIRS:
        put(r.cbFourCardData, min(4, fours));
        put(r.cbDoubleCardData, min(4, pairs));
        break;
    default: break;
    }
}

namespace {

// Comparison once both type masks are known.
bool CompareMasks(const CGameRules& rules, const uint8_t* table, uint32_t f, uint8_t tableCount,
                  const uint8_t* next, uint32_t n, uint8_t nextCount) {
    const uint8_t type = CGameRules::CompareType(n, f, nextCount, tableCount);
    if (type == HAND_INVALID) return false;
    // A bomb against a lesser kind wins outright; the same kind compares by rank.
    if (type == HAND_ROCKET || type == HAND_WILD_BOMB) return true;
    // CompareType has already ruled out a stronger bomb on the table, so a table without this kind
    // holds a lesser one or none.
    if ((type == HAND_HARD_BOMB || type == HAND_SOFT_BOMB) && !(f & Bit(type))) return true;
    tagAnalyseResult a, b;
    rules.SubstituteForType(next, nextCount, a, type);
    rules.SubstituteForType(table, tableCount, b, type);
    // The group that decides the type lies with its highest rank first, so its first card is
    // enough: the top of a straight, or the highest three without regard to its wings.
    auto key = [type](const tagAnalyseResult& r) -> const uint8_t* {
        switch (type) {
        case HAND_SINGLE:
        case HAND_STRAIGHT: return r.wSignedCount ? r.cbSignedCardData : nullptr;
        case HAND_PAIR:
        case HAND_PAIR_STRAIGHT: return r.wDoubleCount ? r.cbDoubleCardData : nullptr;
        case HAND_THREE:
        case HAND_PLANE:
        case HAND_THREE_WITH_ONE:
        case HAND_THREE_WITH_PAIR: return r.wThreeCount ? r.cbThreeCardData : nullptr;
        default: return r.wFourCount ? r.cbFourCardData : nullptr;
        }
    };
    const uint8_t *ka = key(a), *kb = key(b);
    if (ka == nullptr) return false;
    // The rank must be strictly higher, so equal hands do not beat each other. A table without the
    // group counts as 0.
    return Logic(ka[0]) > (kb ? Logic(kb[0]) : 0);
}

}  // namespace

bool CGameRules::CompareCards(const uint8_t* table, const uint8_t* next, uint8_t tableCount,
                              uint8_t nextCount) const {
    if (tableCount > kMaxHandCards || nextCount > kMaxHandCards) return false;
    // Each mask is worked out separately with its own wild cards; the two meet only in
    // CompareMasks.
    return CompareMasks(*this, table, GetTypeMask(table, tableCount), tableCount, next,
                        GetTypeMask(next, nextCount), nextCount);
}

bool CGameRules::SearchOutCard(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
                               tagCardSearchResult& result, const uint8_t* tableConcrete) const {
    // Cleared first, so a false return leaves a count of 0.
    std::memset(&result, 0, sizeof(result));
    if (handCount == 0 || handCount > kMaxHandCards || tableCount > kMaxHandCards) return false;
    uint8_t h[kMaxHandCards];
    std::memcpy(h, hand, handCount);
    doudizhu::SortByRank(h, handCount, Logic);
    const uint8_t hn = handCount, tc = tableCount;
    const uint32_t t = GetTypeMask(table, tc);

    // An empty table and one whose cards form no type both arrive here.
    if (t == 0) {
        // Leading: the lowest value with all its cards.
        const uint8_t low = Logic(h[hn - 1]);
        // Walks up from the low end of the sorted hand: with 5 5 3 3 both threes are led.
        for (int i = hn - 1; i >= 0 && Logic(h[i]) == low; --i) result.cbResultCard[result.cbCardCount++] = h[i];
        return true;
    }

    // Offers a candidate; only one that beats the table is taken.
    auto offer = [&](const uint8_t* cards, uint8_t count) {
        // The searches below only propose cards; this check applies the full rules, so their own
        // filters may be rough.
        if (!CompareMasks(*this, table, t, tc, cards, GetTypeMask(cards, count), count)) return false;
        std::memcpy(result.cbResultCard, cards, count);
        result.cbCardCount = count;
        return true;
    };
    // The first table card serves as the rank to beat, so the table's cards should come with their
    // deciding group first, highest rank leading, as MaskToCards writes them when it substitutes.
    const uint8_t k0 = tc == 0 ? 0 : Logic(tableConcrete ? tableConcrete[0] : table[0]);
    uint8_t buf[kMaxHandCards];

    if (t & (Bit(HAND_SINGLE) | Bit(HAND_PAIR) | Bit(HAND_THREE))) {
        tagAnalyseResult r;
        ClearRecord(r);
        AnalyseCards(h, hn, r);
        const uint8_t* data[3] = {r.cbSignedCardData, r.cbDoubleCardData, r.cbThreeCardData};
        const unsigned groups[3] = {r.wSignedCount, r.wDoubleCount, r.wThreeCount};
        // Groups of exactly the wanted size go first, lowest rank up, and larger ones are split
        // only after that. Against a single 9, a hand of Q Q J 10 10 gives the J, although the
        // tens are lower.
        for (uint8_t size = tc; size >= 1 && size <= 3; ++size)
            for (int g = int(groups[size - 1]) - 1; g >= 0; --g) {
                const uint8_t* group = data[size - 1] + g * size;
                if (Logic(group[0]) > k0 && offer(group, tc)) return true;
            }
    }
    for (uint8_t width = 1; width <= 2; ++width) {
        if (!(t & Bit(width == 1 ? HAND_STRAIGHT : HAND_PAIR_STRAIGHT)) || hn < tc || tc == 0) continue;
        // Starts at the last index with `tc` cards from it to the end. The hand is descending, so
        // moving left raises the top rank and the lowest run is tried first. At the first two it
        // can stop, as further left there is nothing lower.
        for (int i = hn - tc; i >= 0; --i) {
            const uint8_t c = Logic(h[i]);
            if (c >= kRankTwo) break;
            if (c > k0 && doudizhu::CollectRun(h, hn, uint8_t(i), tc, width, buf, Logic) && offer(buf, tc))
                return true;
        }
    }
    const bool bombTable = t & TYPE_BOMBS;
    // If the table can also be a bomb, CompareType accepts nothing but a bomb, so looking for a
    // three with one would be wasted.
    const bool withOne = (t & Bit(HAND_THREE_WITH_ONE)) && !bombTable;
    if ((withOne || (t & (Bit(HAND_THREE_WITH_PAIR) | Bit(HAND_PLANE)))) && hn >= tc) {
        uint8_t threeValue = 0;
        const uint8_t* concrete = tableConcrete ? tableConcrete : table;
        for (uint8_t i = 0; i + 2 < tc && threeValue == 0; ++i)
            if (Logic(concrete[i]) == Logic(concrete[i + 1]) && Logic(concrete[i]) == Logic(concrete[i + 2]))
                threeValue = Logic(concrete[i]);
        const bool withPair = !withOne && (t & Bit(HAND_THREE_WITH_PAIR));
        // The number of threes follows from the table size: 8 cards with single wings, 10 with
        // pairs or 6 without wings all give 2.
        const uint8_t k = tc / (withOne ? 4 : withPair ? 5 : 3);
        for (int i = hn - 3 * k; k > 0 && i >= 0; --i) {
            const uint8_t c = Logic(h[i]);
            // Twos may form a lone three but not part of consecutive threes.
            if (k >= 2 && c >= kRankTwo) break;
            if (c <= threeValue) continue;
            // Threes of values c, c-1, ... walking down; wild cards fill the gaps,
            // each card used once.
            bool used[kMaxHandCards] = {};
            // With a wild king, k = 2 and K K 8 8 7 7 4 3, the search starts at i = 2: 8 8 takes
            // the first K, `need` drops to 7, and 7 7 takes the second. Each three needs a natural
            // card of its rank, so a missing rank ends the attempt.
            uint8_t need = c, found = 0, len = 0;
            for (int j = i; j < hn && found < k;) {
                const uint8_t r = Logic(h[j]);
                if (r < need) break;
                if (r != need || used[j]) {
                    ++j;
                    continue;
                }
                uint8_t take[3] = {uint8_t(j)}, natural = 1;
                while (natural < 3 && j + natural < hn && Logic(h[j + natural]) == need && !used[j + natural])
                    take[natural] = uint8_t(j + natural), ++natural;
                uint8_t filled = natural;
                for (uint8_t w = 0; w < hn && filled < 3; ++w) {
                    // The three being built may itself consist of wild cards, which are not yet
                    // marked as used; this keeps one from being taken twice.
                    const bool inThree = w >= j && w < j + natural;
                    if (IsWildCard(h[w]) && !used[w] && !inThree) take[filled++] = w;
                }
                if (filled < 3) {
                    ++j;
                    continue;
                }
                for (uint8_t m = 0; m < 3; ++m) {
                    used[take[m]] = true;
                    buf[len++] = h[take[m]];
                }
                ++found;
                --need;
                j += natural;
            }
            if (found < k) continue;
            // The wings must come from cards the threes did not use, so those are removed from a
            // copy and the remainder is grouped anew. `h` stays whole for the next start.
            uint8_t rest[kMaxHandCards];
            std::memcpy(rest, h, hn);
            if (!RemoveCards(buf, len, rest, hn)) continue;
            tagAnalyseResult r;
            ClearRecord(r);
            AnalyseCards(rest, uint8_t(hn - len), r);
            const uint8_t* data[4] = {r.cbSignedCardData, r.cbDoubleCardData, r.cbThreeCardData, r.cbFourCardData};
            const unsigned groups[4] = {r.wSignedCount, r.wDoubleCount, r.wThreeCount, r.wFourCount};
            if (withOne || withPair) doudizhu::FillWings(data, groups, withOne, buf, len, tc);
            // Too few wings leave `len` short of the table's count, and the attempt is dropped.
            if (len == tc && offer(buf, tc)) return true;
        }
    }
    if (hn >= 4 && !(t & Bit(HAND_ROCKET))) {
        uint8_t bombValue = 0;
        if (t & Bit(HAND_HARD_BOMB)) {
            bombValue = k0;
        } else if (t & Bit(HAND_SOFT_BOMB)) {
            // A soft bomb has the rank of its natural cards, so the wild ones are passed over to
            // find it.
            for (uint8_t i = 0; i < tc && bombValue == 0; ++i)
                if (!IsWildCard(table[i])) bombValue = Logic(table[i]);
        }
        const bool wildTable = t & Bit(HAND_WILD_BOMB), hardTable = t & Bit(HAND_HARD_BOMB),
                   softTable = t & Bit(HAND_SOFT_BOMB);
        const uint8_t wilds = CountWildCards(h, hn), wildLogic = Logic(m_cbWildCard);
        for (int i = hn - 4; i >= 0; --i) {
            if (IsJoker(h[i])) continue;
            const uint8_t v = Logic(h[i]);
            uint8_t len = 1;
            while (len < 4 && i + len < hn && Logic(h[i + len]) == v) ++len;
            std::memcpy(buf, h + i, len);
            if (len == 4) {
                if (!wildTable && (!hardTable || bombValue < v) && offer(buf, 4)) return true;
                continue;
            }
            // A soft bomb needs a base that is not wild, a table without a wild or hard bomb, a
            // rank above any soft bomb there, and enough wild cards: 9 9 with two of them reaches
            // 4, a lone 9 reaches only 3.
            if (v == wildLogic || wildTable || hardTable || (softTable && bombValue >= v) || len + wilds < 4)
                continue;
            for (int w = hn - 1; w >= 0 && len < 4; --w)
                if (IsWildCard(h[w])) buf[len++] = h[w];
            if (len == 4 && offer(buf, 4)) return true;
        }
    }
    // The rocket comes last, so it is spent only when nothing above was accepted.
    if (hn >= 2 && h[0] == CARD_BIG_JOKER && h[1] == CARD_SMALL_JOKER && offer(h, 2)) return true;
    return false;
}

}  // namespace joskar
