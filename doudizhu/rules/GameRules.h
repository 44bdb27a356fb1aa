// The plain Dou Dizhu rule set, without wild cards (bombs of four and the
// rocket): card rank and sort, grouping by rank, hand types, comparison, the
// search for a beating hand, the hint list and the quick picks. Ardlow plays
// by it; the wild-card rules type their natural hands alike. Pure computation
// on card byte arrays; nothing allocates.
#pragma once

#include <cstdint>

#include "doudizhu/rules/CardVocabulary.h"

namespace doudizhu {

enum : uint8_t {
    HAND_BOMB = 11,
    HAND_ROCKET = 12,
};

inline constexpr uint8_t kMaxHints = 20;
inline constexpr uint8_t kMaxHintCards = 100;

#pragma pack(push, 1)
// Grouping of a sorted hand by rank; each kind from its highest rank down.
struct tagAnalyseResult {
    uint8_t cbFourCount;
    uint8_t cbThreeCount;
    uint8_t cbDoubleCount;
    uint8_t cbSignedCount;
    uint8_t cbFourCardData[kMaxHandCards];
    uint8_t cbThreeCardData[kMaxHandCards];
    uint8_t cbDoubleCardData[kMaxHandCards];
    uint8_t cbSignedCardData[kMaxHandCards];
};

// Hints in the order the hint button offers them; hint k's cards follow
// those of hints 1..k-1.
struct tagHintList {
    uint8_t cbHintCount;
    uint8_t cbCardCount[kMaxHints];
    uint8_t cbCardData[kMaxHintCards];
};
#pragma pack(pop)
static_assert(sizeof(tagAnalyseResult) == 84);
static_assert(sizeof(tagHintList) == 121);

class CGameRules {
public:
    CGameRules() = default;
    virtual ~CGameRules() = default;

    static uint8_t GetLogicValue(uint8_t card) { return CardRank(card); }

    // Mode 0: high rank first; mode 1: then fours, threes, pairs, singles.
    void SortCards(uint8_t* cards, uint8_t count, uint8_t mode) const;
    bool RemoveCards(const uint8_t* remove, uint8_t removeCount, uint8_t* hand, uint8_t handCount) const;
    void AnalyseCards(const uint8_t* cards, uint8_t count, tagAnalyseResult& result) const;

    // Type 0..12 of sorted cards.
    uint8_t GetCardType(const uint8_t* cards, uint8_t count) const;
    // True when `next` beats `first` on the table; both sorted.
    bool CompareCards(const uint8_t* first, const uint8_t* next, uint8_t firstCount, uint8_t nextCount) const;

    bool SearchOutCard(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
                       tagCardSearchResult& result) const;
    bool SearchHints(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
                     tagHintList& hints) const;

    // Quick picks; `out` must hold at least `count` cards. Bytes that are no
    // card are skipped, and no card is picked more often than the hand holds it.
    void PickBombs(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const;
    void PickStraights(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const;
    void PickThrees(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const;
    void PickPairs(const uint8_t* cards, uint8_t count, uint8_t* out, uint8_t& outCount) const;
};

}  // namespace doudizhu
