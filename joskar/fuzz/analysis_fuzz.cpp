// Arbitrary hands and table plays through both Dou Dizhu analyses.
// Input: wild card byte, hand count, hand cards, table count, table cards,
// then the table's concrete cards. Counts may exceed a hand on purpose.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "doudizhu/rules/GameRules.h"
#include "joskar/rules/GameRules.h"

namespace {

// Counts come in modulo 23, so at most 22, which leaves room past a full hand of 20.
constexpr size_t kBuf = 32;  // more than any count the input can name

// The do/while makes a failed check one statement, so it can stand unbraced after an if. Aborting
// makes the fuzzer record the input, even in builds where assert is compiled out.
#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            std::fprintf(stderr, "%s:%d: %s fails\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                    \
        }                                                                    \
    } while (0)

// True when every card of `part` is a distinct card of `whole` (by position).
bool Within(const uint8_t* part, unsigned partCount, const uint8_t* whole, unsigned wholeCount) {
    // One flag per position of `whole`, so wholeCount must not exceed kBuf. Each match claims its
    // position: for part {3, 3} and whole {3, 5} the second 3 finds nothing left and the answer is
    // false.
    bool used[kBuf] = {};
    for (unsigned i = 0; i < partCount; ++i) {
        bool found = false;
        for (unsigned j = 0; j < wholeCount && !found; ++j)
            if (!used[j] && whole[j] == part[i]) used[j] = found = true;
        if (!found) return false;
    }
    return true;
}

// Runs the rules without a wild card. Results that are not checked, such as that of CompareCards,
// are called only to show that they return.
void Plain(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount) {
    const doudizhu::CGameRules rules;
    uint8_t h[kBuf], t[kBuf];
    // Sorting works in place, so it gets copies and Wild still sees the input's order. All kBuf
    // bytes are copied, so both arguments must be that long whatever their counts.
    std::memcpy(h, hand, kBuf);
    std::memcpy(t, table, kBuf);
    rules.SortCards(h, handCount, 1);
    rules.SortCards(h, handCount, 0);
    rules.SortCards(t, tableCount, 0);
    CHECK(rules.GetCardType(h, handCount) <= doudizhu::HAND_ROCKET);
    rules.CompareCards(t, h, tableCount, handCount);

    doudizhu::tagCardSearchResult result;
    if (rules.SearchOutCard(h, handCount, t, tableCount, result))
        CHECK(result.cbCardCount <= doudizhu::kMaxHandCards && Within(result.cbResultCard, result.cbCardCount, h, handCount));

    doudizhu::tagHintList hints;
    rules.SearchHints(h, handCount, t, tableCount, hints);
    CHECK(hints.cbHintCount <= doudizhu::kMaxHints);
    // Hints lie back to back in cbCardData, and pos is the start of the current one: counts 2 and
    // 3 start at 0 and 2. The bound is checked before Within reads the cards.
    unsigned pos = 0;
    for (unsigned i = 0; i < hints.cbHintCount; ++i) {
        CHECK(pos + hints.cbCardCount[i] <= doudizhu::kMaxHintCards);
        CHECK(Within(hints.cbCardData + pos, hints.cbCardCount[i], h, handCount));
        pos += hints.cbCardCount[i];
    }

    using Pick = void (doudizhu::CGameRules::*)(const uint8_t*, uint8_t, uint8_t*, uint8_t&) const;
    for (Pick pick : {&doudizhu::CGameRules::PickBombs, &doudizhu::CGameRules::PickStraights,
                      &doudizhu::CGameRules::PickThrees, &doudizhu::CGameRules::PickPairs}) {
        uint8_t out[kBuf], count = 0;
        (rules.*pick)(h, handCount, out, count);
        // The count is tested first, so Within never reads past `out`.
        CHECK(count <= handCount && Within(out, count, h, handCount));
        // The hand may hold bytes that are no card, but a pick must not return one.
        for (unsigned i = 0; i < count; ++i) CHECK(doudizhu::IsValidCard(out[i]));
    }
    uint8_t copy[kBuf];
    std::memcpy(copy, h, kBuf);
    if (rules.RemoveCards(t, tableCount, copy, handCount)) CHECK(tableCount <= handCount);
}

void Wild(uint8_t wild, const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
          const uint8_t* concrete) {
    joskar::CGameRules rules;
    rules.SetWildCard(wild);
    uint8_t h[kBuf];
    std::memcpy(h, hand, kBuf);
    rules.SortHandCards(h, handCount, 1);
    const uint32_t mask = rules.GetTypeMask(h, handCount);
    // Only bits 1 to 14 may be set, so the largest mask allowed is 32766.
    CHECK((mask & 1) == 0 && mask < (1u << 15));
    // Hands of 21 or 22 cards skip these calls and go on to the comparison and search below.
    if (handCount <= joskar::kMaxHandCards) {
        uint8_t out[kBuf] = {};
        rules.MaskToCards(mask, h, handCount, out);
        joskar::tagAnalyseResult record;
        // Tries each type in the range, including those the mask does not report for this hand.
        for (uint8_t type = joskar::HAND_SINGLE; type <= joskar::HAND_ROCKET; ++type) {
            rules.SubstituteForType(h, handCount, record, type);
            // The groups found cannot use more cards than the hand has: one four, one pair and one
            // single need at least 7.
            CHECK(4u * record.wFourCount + 3u * record.wThreeCount + 2u * record.wDoubleCount + record.wSignedCount <=
                  handCount);
        }
    }
    rules.CompareCards(table, h, tableCount, handCount);
    joskar::tagCardSearchResult result;
    if (rules.SearchOutCard(h, handCount, table, tableCount, result, concrete))
        CHECK(result.cbCardCount <= joskar::kMaxHandCards && Within(result.cbResultCard, result.cbCardCount, h, handCount));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t hand[kBuf] = {}, table[kBuf] = {}, concrete[kBuf] = {};
    size_t at = 0;
    // Reads 0 once the input runs out, so short inputs still give a complete case.
    auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    const uint8_t wild = next();
    const uint8_t handCount = next() % 23;
    for (uint8_t i = 0; i < handCount; ++i) hand[i] = next();
    const uint8_t tableCount = next() % 23;
    for (uint8_t i = 0; i < tableCount; ++i) table[i] = next();
    for (uint8_t i = 0; i < tableCount; ++i) concrete[i] = next();
    Plain(hand, handCount, table, tableCount);
    Wild(wild, hand, handCount, table, tableCount, concrete);
    return 0;
}
