/*
 * Sorts, groups and types card hands, decides which of two hands wins, and finds answers to the
 * cards on the table. Both searches share one path: ForEachAnswer sorts its own copies and types
 * the table, EnumerateAnswers proposes candidates in hint order, CompareCards drops those that do
 * not win, and a callback keeps the first or collects a list. AnalyseCards underlies the typing,
 * the comparison and the grouped sort; it joins only neighbouring equal ranks, so its input must
 * already be sorted. The quick picks take cards in any order and sort a copy. No state is kept
 * between calls.
 */
#include "doudizhu/rules/GameRules.h"

#include <cstring>

namespace doudizhu {

namespace {

uint8_t Rank(uint8_t card) { return CardRank(card); }

void SortedCopy(const uint8_t* cards, uint8_t count, uint8_t* out) {
    if (count == 0) return;  // an empty table may come without an array
    std::memcpy(out, cards, count);
    SortByRank(out, count, Rank);
}

GroupRanks RanksOf(const tagAnalyseResult& a) {
    GroupRanks g;
    g.count[0] = a.cbFourCount;
    g.count[1] = a.cbThreeCount;
    g.count[2] = a.cbDoubleCount;
    g.count[3] = a.cbSignedCount;
    const uint8_t* data[4] = {a.cbFourCardData, a.cbThreeCardData, a.cbDoubleCardData, a.cbSignedCardData};
    // Kind k holds groups of 4 - k cards, so this step lands on the first card of each group: the
    // second three (k = 1, i = 1) starts at index 3.
    for (int k = 0; k < 4; ++k)
        for (uint8_t i = 0; i < g.count[k]; ++i) g.rank[k][i] = Rank(data[k][i * (4 - k)]);
    return g;
}

// Rank of the first run of three equal ranks, 0 when there is none.
uint8_t FirstThreeRank(const uint8_t* cards, uint8_t count) {
    // The cards are sorted, so the first three found is the highest. A table of 6 5 4 4 4 3 3 3
    // gives 4, the rank an answer's top three must exceed.
    for (uint8_t i = 0; i + 2 < count; ++i)
        if (Rank(cards[i]) == Rank(cards[i + 1]) && Rank(cards[i]) == Rank(cards[i + 2])) return Rank(cards[i]);
    return 0;
}

// Candidate hands that answer the table, in hint order; `emit(cards, n)`
// returns false to stop. Hand and table are sorted.
template <typename Emit>
void EnumerateAnswers(const CGameRules& rules, const uint8_t* hand, uint8_t n, const uint8_t* table, uint8_t tc,
                      uint8_t tableType, Emit emit) {
    uint8_t buf[kMaxHandCards];
    // An empty table has this type too, which is how a lead is recognised. The jokers have
    // different ranks, so they are offered here as two singles.
    if (tableType == HAND_INVALID) {
        // Leading: every whole group from the lowest rank up.
        for (int i = n - 1; i >= 0;) {
            uint8_t len = 0;
            const uint8_t r = Rank(hand[i]);
            while (i >= 0 && Rank(hand[i]) == r) buf[len++] = hand[i--];
            if (!emit(buf, len)) return;
        }
        return;
    }
    if (tableType >= HAND_SINGLE && tableType <= HAND_THREE) {
        const uint8_t floor = Rank(table[0]);
        tagAnalyseResult a;
        rules.AnalyseCards(hand, n, a);
        const uint8_t* data[3] = {a.cbSignedCardData, a.cbDoubleCardData, a.cbThreeCardData};
        const uint8_t groups[3] = {a.cbSignedCount, a.cbDoubleCount, a.cbThreeCount};
        // Exact groups come first, then larger ones are split, each size from its lowest rank up.
        // Against a single 3, a hand of 5 5 4 offers the 4 and then one 5. Fours are not split
        // here; they are offered whole as bombs below.
        for (uint8_t size = tc; size <= 3; ++size)
            for (int g = groups[size - 1] - 1; g >= 0; --g) {
                const uint8_t* group = data[size - 1] + g * size;
                if (Rank(group[0]) > floor && !emit(group, tc)) return;
            }
    } else if ((tableType == HAND_STRAIGHT || tableType == HAND_PAIR_STRAIGHT) && n >= tc) {
        const uint8_t top = Rank(table[0]), width = tableType == HAND_STRAIGHT ? 1 : 2;
        // A run needs tc cards from its start, so n - tc is the last possible one. Walking back
        // from there raises the rank, so lower runs are offered first and the first two or joker
        // ends the loop.
        for (int i = n - tc; i >= 0; --i) {
            const uint8_t r = Rank(hand[i]);
            if (r >= kRankTwo) break;
            if (r > top && CollectRun(hand, n, uint8_t(i), tc, width, buf, Rank) && !emit(buf, tc)) return;
        }
    } else if (tableType >= HAND_PLANE && tableType <= HAND_THREE_WITH_PAIR && n >= tc) {
        const uint8_t floor = FirstThreeRank(table, tc);
        // Number of threes in the table's hand: eight cards typed as threes with single wings give
        // 8 / 4 = 2.
        const uint8_t k = tc / (tableType == HAND_PLANE ? 3 : tableType == HAND_THREE_WITH_ONE ? 4 : 5);
        for (int i = n - 3 * k; i >= 0; --i) {
            const uint8_t c = Rank(hand[i]);
            // Two or more threes must form a chain, which cannot reach the two. A lone three with
            // wings may still be three twos.
            if (k >= 2 && c >= kRankTwo) break;
            if (c <= floor) continue;
            uint8_t need = c, found = 0, len = 0;
            // Collects k threes of ranks falling by one from c. Spare cards of a rank already
            // taken are stepped over, and a missing rank ends the walk.
            for (int j = i; j + 2 < n && found < k;) {
                const uint8_t r = Rank(hand[j]);
                if (r < need) break;
                if (r == need && Rank(hand[j + 1]) == need && Rank(hand[j + 2]) == need) {
                    for (int m = 0; m < 3; ++m) buf[len++] = hand[j++];
                    ++found;
                    --need;
                } else {
                    ++j;
                }
            }
            if (found < k) continue;
            uint8_t rest[kMaxHandCards];
            // The threes are removed from a copy, so the wings are drawn only from cards not
            // already used and the sorted hand stays whole for the next start.
            std::memcpy(rest, hand, n);
            if (!rules.RemoveCards(buf, len, rest, n)) continue;
            tagAnalyseResult a;
            rules.AnalyseCards(rest, uint8_t(n - len), a);
            const uint8_t* data[4] = {a.cbSignedCardData, a.cbDoubleCardData, a.cbThreeCardData, a.cbFourCardData};
            const unsigned groups[4] = {a.cbSignedCount, a.cbDoubleCount, a.cbThreeCount, a.cbFourCount};
            FillWings(data, groups, tableType == HAND_THREE_WITH_ONE, buf, len, tc);
            // With too few cards left for the wings, len stays below tc and the pick is dropped.
            if (len == tc && !emit(buf, tc)) return;
        }
    }
    // Bombs follow the answers of the table's own type. Against anything but a bomb the floor is
    // 0, so every four passes.
    if (n >= 4 && tableType != HAND_ROCKET) {
        const uint8_t floor = tableType == HAND_BOMB ? Rank(table[0]) : 0;
        // In a sorted hand, equal ranks at i and i + 3 mean the two cards between them match as
        // well.
        for (int i = n - 4; i >= 0; --i)
            if (Rank(hand[i]) == Rank(hand[i + 3]) && Rank(hand[i]) > floor && !emit(hand + i, 4)) return;
    }
    // Sorting puts both jokers in front, so the first two places are enough to find the rocket. It
    // is the last candidate, so emit's answer no longer matters.
    if (n >= 2 && hand[0] == CARD_BIG_JOKER && hand[1] == CARD_SMALL_JOKER) emit(hand, 2);
}

// Runs the enumeration on sorted copies; `accept` sees only hands that beat
// the table (or, when leading, the whole groups).
template <typename Accept>
void ForEachAnswer(const CGameRules& rules, const uint8_t* hand, uint8_t handCount, const uint8_t* table,
                   uint8_t tableCount, Accept accept) {
    // The local arrays hold kMaxHandCards, so larger counts must be turned away before copying.
    // `accept` is then never called, and the searches report no answer.
    if (handCount > kMaxHandCards || tableCount > kMaxHandCards || handCount == 0) return;
    uint8_t sortedHand[kMaxHandCards], sortedTable[kMaxHandCards];
    SortedCopy(hand, handCount, sortedHand);
    SortedCopy(table, tableCount, sortedTable);
    const uint8_t tableType = rules.GetCardType(sortedTable, tableCount);
    EnumerateAnswers(rules, sortedHand, handCount, sortedTable, tableCount, tableType,
                     [&](const uint8_t* cards, uint8_t count) {
                         if (tableType != HAND_INVALID) {
                             // Wings or runs the walk put together may not form
                             // the table's type: such a pick is never offered.
                             uint8_t sorted[kMaxHandCards];
                             SortedCopy(cards, count, sorted);
                             // Example: from 5 5 5 4 4 4 4 3 the walk builds 5 5 5 4 4 4 with
                             // wings 3 and 4. That groups as a four, a three and a single, which
                             // has no type. Returning true skips the pick and keeps the walk
                             // going.
                             if (!rules.CompareCards(sortedTable, sorted, tableCount, count)) return true;
                         }
                         // The callback gets the cards as the walk laid them out, threes before
                         // wings, not the copy sorted for the comparison.
                         return accept(cards, count);
                     });
}

}  // namespace

void CGameRules::SortCards(uint8_t* cards, uint8_t count, uint8_t mode) const {
    if (count == 0 || count > kMaxHandCards) return;
    SortByRank(cards, count, Rank);
    if (mode != 1) return;
    tagAnalyseResult a;
    AnalyseCards(cards, count, a);
    // A run longer than four (not in one deck) has no group: keep the plain order.
    if (4 * a.cbFourCount + 3 * a.cbThreeCount + 2 * a.cbDoubleCount + a.cbSignedCount != count) return;
    uint8_t pos = 0;
    // AnalyseCards copied the groups into `a`, so the hand can be overwritten in place. For
    // example, 6 5 5 4 4 4 3 becomes 4 4 4 5 5 6 3.
    std::memcpy(cards + pos, a.cbFourCardData, 4 * a.cbFourCount);
    pos += 4 * a.cbFourCount;
    std::memcpy(cards + pos, a.cbThreeCardData, 3 * a.cbThreeCount);
    pos += 3 * a.cbThreeCount;
    std::memcpy(cards + pos, a.cbDoubleCardData, 2 * a.cbDoubleCount);
    pos += 2 * a.cbDoubleCount;
    std::memcpy(cards + pos, a.cbSignedCardData, a.cbSignedCount);
}

// The new length is not returned: after success the hand has handCount - removeCount cards, and
// callers must subtract that themselves.
bool CGameRules::RemoveCards(const uint8_t* remove, uint8_t removeCount, uint8_t* hand, uint8_t handCount) const {
    return RemoveCardsFromHand(remove, removeCount, hand, handCount);
}

void CGameRules::AnalyseCards(const uint8_t* cards, uint8_t count, tagAnalyseResult& result) const {
    std::memset(&result, 0, sizeof(result));
    // The result is already zeroed, so a count out of range reads as a hand without groups.
    if (count > kMaxHandCards) return;
    uint8_t* counts[4] = {&result.cbFourCount, &result.cbThreeCount, &result.cbDoubleCount, &result.cbSignedCount};
    uint8_t* data[4] = {result.cbFourCardData, result.cbThreeCardData, result.cbDoubleCardData,
                        result.cbSignedCardData};
    for (uint8_t i = 0; i < count;) {
        uint8_t len = 1;
        while (i + len < count && Rank(cards[i + len]) == Rank(cards[i])) ++len;
        if (len <= 4) {
            // The length picks the array: a pair (len 2) goes to kind 2, and the second pair is
            // written at offset 1 * 2.
            const int kind = 4 - len;
            std::memcpy(data[kind] + *counts[kind] * len, cards + i, len);
            ++*counts[kind];
        }
        i += len;
    }
}

uint8_t CGameRules::GetCardType(const uint8_t* cards, uint8_t count) const {
    if (count == 0 || count > kMaxHandCards) return HAND_INVALID;
    if (count == 1) return HAND_SINGLE;
    if (count == 2) {
        // Tested before the ranks, since the jokers differ in rank and would otherwise be no pair.
        // It relies on the big joker being sorted first.
        if (cards[0] == CARD_BIG_JOKER && cards[1] == CARD_SMALL_JOKER) return HAND_ROCKET;
        return Rank(cards[0]) == Rank(cards[1]) ? HAND_PAIR : HAND_INVALID;
    }
    tagAnalyseResult a;
    AnalyseCards(cards, count, a);
    if (a.cbFourCount > 0) {
        if (a.cbFourCount > 1) return HAND_INVALID;
        if (count == 4) return HAND_BOMB;
        if (a.cbSignedCount == 2 && count == 6) return HAND_FOUR_WITH_TWO;
        if (a.cbDoubleCount == 2 && count == 8) return HAND_FOUR_WITH_TWO_PAIRS;
        return HAND_INVALID;
    }
    // ChainType expects at least three cards and no four; the returns above ensure both.
    return ChainType(RanksOf(a), count);
}

bool CGameRules::CompareCards(const uint8_t* first, const uint8_t* next, uint8_t firstCount,
                              uint8_t nextCount) const {
    const uint8_t a = GetCardType(first, firstCount), b = GetCardType(next, nextCount);
    // The order of these tests matters: an invalid hand never wins, the rocket is settled before
    // bombs, and bombs before the test for equal types.
    if (b == HAND_INVALID) return false;
    if (b == HAND_ROCKET) return true;
    if (a == HAND_ROCKET) return false;
    if (a == HAND_BOMB && b != HAND_BOMB) return false;
    if (b == HAND_BOMB && a != HAND_BOMB) return true;
    // A first hand without a type ends here unless the next is a bomb or the rocket. That is why
    // ForEachAnswer skips the comparison when leading.
    if (a != b || firstCount != nextCount) return false;
    // In these types the first sorted card is also the top of the deciding group, so no grouping
    // is needed.
    if (b <= HAND_PLANE || b == HAND_BOMB) return Rank(next[0]) > Rank(first[0]);
    tagAnalyseResult fa, na;
    AnalyseCards(first, firstCount, fa);
    AnalyseCards(next, nextCount, na);
    // Wings can outrank the threes, so the first card is no guide: 5 4 4 4 beats K 3 3 3 because 4
    // exceeds 3.
    if (b <= HAND_THREE_WITH_PAIR) return Rank(na.cbThreeCardData[0]) > Rank(fa.cbThreeCardData[0]);
    return Rank(na.cbFourCardData[0]) > Rank(fa.cbFourCardData[0]);
}

bool CGameRules::SearchOutCard(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
                               tagCardSearchResult& result) const {
    std::memset(&result, 0, sizeof(result));
    ForEachAnswer(*this, hand, handCount, table, tableCount, [&](const uint8_t* cards, uint8_t count) {
        std::memcpy(result.cbResultCard, cards, count);
        result.cbCardCount = count;
        // Stops at the first accepted answer, so the result is the same hand SearchHints would
        // list first.
        return false;
    });
    return result.cbCardCount > 0;
}

bool CGameRules::SearchHints(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
                             tagHintList& hints) const {
    std::memset(&hints, 0, sizeof(hints));
    // Cards stored so far, and so the offset of the next hint's cards. Eight-card hints fit twelve
    // times (96); a thirteenth would need 104 places.
    unsigned used = 0;
    ForEachAnswer(*this, hand, handCount, table, tableCount, [&](const uint8_t* cards, uint8_t count) {
        // The list stops at its first hint that does not fit.
        if (hints.cbHintCount >= kMaxHints || used + count > kMaxHintCards) return false;
        std::memcpy(hints.cbCardData + used, cards, count);
        hints.cbCardCount[hints.cbHintCount++] = count;
        used += count;
        return true;
    });
    return hints.cbHintCount > 0;
}

namespace {

// Sorted copy of the cards of a hand for the quick picks: bytes that are no
// card are left out. Returns how many cards it holds.
uint8_t SortedCardsOnly(const uint8_t* cards, uint8_t count, uint8_t* out) {
    // `out` has no bound check here: the callers refuse counts above kMaxHandCards first.
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i)
        if (IsValidCard(cards[i])) out[kept++] = cards[i];
    SortByRank(out, kept, Rank);
    return kept;
}

// Appends the first `take` cards of every rank held at least `take` times.
void PickRuns(const uint8_t* cards, uint8_t count, uint8_t take, uint8_t* out, uint8_t& outCount) {
    outCount = 0;
    if (count > kMaxHandCards) return;
    uint8_t sorted[kMaxHandCards];
    const uint8_t n = SortedCardsOnly(cards, count, sorted);
    for (uint8_t i = 0; i < n;) {
        uint8_t len = 1;
        while (i + len < n && Rank(sorted[i + len]) == Rank(sorted[i])) ++len;
        if (len >= take) {
            std::memcpy(out + outCount, sorted + i, take);
            // A rank adds cards once however many are held: with `take` 2, 5 5 5 5 gives a single
            // pair, its two highest card bytes.
            outCount += take;
        }
        i += len;
    }
}

// Finds one straight of five or more distinct ranks walking down from the
// first card below two; returns its length (0 for none) with its cards in `run`.
uint8_t FindStraight(const uint8_t* hand, uint8_t count, uint8_t* run) {
    uint8_t start = 0;
    while (start < count && Rank(hand[start]) >= kRankTwo) ++start;
    if (start >= count) return 0;
    uint8_t len = 0;
    run[len++] = hand[start];
    for (uint8_t j = start + 1; j < count; ++j) {
        const uint8_t last = Rank(run[len - 1]), r = Rank(hand[j]);
        if (r == last) continue;
        if (r + 1 == last) {
            run[len++] = hand[j];
            continue;
        }
        // A gap ends a run that is long enough; a shorter one is discarded and the walk restarts
        // at this card. In Q J 9 8 7 6 5, the Q J is dropped and 9 to 5 is returned.
        if (len >= 5) return len;
        len = 0;
        run[len++] = hand[j];
    }
    return len >= 5 ? len : 0;
}

}  // namespace

void CGameRules::PickBombs(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const {
    outCount = 0;
    if (count > kMaxHandCards) return;
    uint8_t sorted[kMaxHandCards];
    const uint8_t n = SortedCardsOnly(cards, count, sorted);
    if (n >= 2 && sorted[0] == CARD_BIG_JOKER && sorted[1] == CARD_SMALL_JOKER) {
        out[outCount++] = sorted[0];
        out[outCount++] = sorted[1];
    }
    // The rocket's jokers are taken: the fours come from the rest.
    uint8_t fours = 0;
    // PickRuns resets its counter to 0, so the fours need a counter of their own or the rocket's
    // two cards would be lost from the total.
    PickRuns(sorted + outCount, uint8_t(n - outCount), 4, out + outCount, fours);
    outCount += fours;
}

void CGameRules::PickStraights(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const {
    outCount = 0;
    if (count > kMaxHandCards) return;
    uint8_t work[kMaxHandCards];
    uint8_t left = SortedCardsOnly(cards, count, work), run[kMaxHandCards];
    while (left >= 5) {
        const uint8_t len = FindStraight(work, left, run);
        // Removal keeps the remaining cards in order, so `work` stays sorted for the next round. 7
        // 7 6 6 5 5 4 4 3 3 gives two straights back to back in `out`. Each round takes at least
        // five cards, so the loop ends.
        if (len == 0 || !RemoveCards(run, len, work, left)) break;
        std::memcpy(out + outCount, run, len);
        outCount += len;
        left -= len;
    }
}

// A rank held four times counts here too and gives three of its cards.
void CGameRules::PickThrees(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const {
    PickRuns(cards, count, 3, out, outCount);
}

void CGameRules::PickPairs(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const {
    PickRuns(cards, count, 2, out, outCount);
}

}  // namespace doudizhu
