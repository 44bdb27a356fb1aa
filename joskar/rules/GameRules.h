// Rules of Dou Dizhu with a wild card: one rank is wild for the whole hand and
// its cards may stand for any rank from ace to king. Type masks of what a set
// of cards can form, the concrete cards it stands for, comparison with soft,
// hard and wild bombs, and the search for a hand that beats the table.
// Pure computation on card byte arrays; nothing allocates.
#pragma once

#include <cstdint>

#include "doudizhu/rules/CardVocabulary.h"

namespace joskar {

using doudizhu::kMaxHandCards;
using doudizhu::tagCardSearchResult;

enum : uint8_t {
    HAND_INVALID = doudizhu::HAND_INVALID,
    HAND_SINGLE = doudizhu::HAND_SINGLE,
    HAND_PAIR = doudizhu::HAND_PAIR,
    HAND_THREE = doudizhu::HAND_THREE,
    HAND_STRAIGHT = doudizhu::HAND_STRAIGHT,
    HAND_PAIR_STRAIGHT = doudizhu::HAND_PAIR_STRAIGHT,
    HAND_PLANE = doudizhu::HAND_PLANE,
    HAND_THREE_WITH_ONE = doudizhu::HAND_THREE_WITH_ONE,
    HAND_THREE_WITH_PAIR = doudizhu::HAND_THREE_WITH_PAIR,
    HAND_FOUR_WITH_TWO = doudizhu::HAND_FOUR_WITH_TWO,  // two singles or one pair
    HAND_FOUR_WITH_TWO_PAIRS = doudizhu::HAND_FOUR_WITH_TWO_PAIRS,
    HAND_SOFT_BOMB = 11,  // four of a rank made with one to three wild cards
    HAND_HARD_BOMB = 12,  // four natural cards of a rank
    HAND_WILD_BOMB = 13,  // the four wild cards
    HAND_ROCKET = 14,
};

inline constexpr uint32_t TYPE_BOMBS = (1u << HAND_SOFT_BOMB) | (1u << HAND_HARD_BOMB);

#pragma pack(push, 1)
// Groups of one analysis (or of the first substitution that forms a type),
// each kind from its highest rank down. Counts are wide so they never wrap.
struct tagAnalyseResult {
    uint16_t wFourCount;
    uint16_t wThreeCount;
    uint16_t wDoubleCount;
    uint16_t wSignedCount;
    uint8_t cbFourCardData[kMaxHandCards];
    uint8_t cbThreeCardData[kMaxHandCards];
    uint8_t cbDoubleCardData[kMaxHandCards];
    uint8_t cbSignedCardData[kMaxHandCards];
};
#pragma pack(pop)
static_assert(sizeof(tagAnalyseResult) == 88);

class CGameRules {
public:
    CGameRules() = default;
    virtual ~CGameRules() = default;

    // The wild rank as a colour-0 card byte (value 1..13), 0 for none.
    void SetWildCard(uint8_t card);
    uint8_t GetWildCard() const { return m_cbWildCard; }

    static uint8_t GetLogicValue(uint8_t card) { return card == 0 ? 0 : doudizhu::CardRank(card); }
    bool IsWildCard(uint8_t card) const;
    uint8_t CountWildCards(const uint8_t* cards, uint8_t count) const;
    uint8_t ExtractWildCards(const uint8_t* cards, uint8_t count, uint8_t* out) const;
    static uint32_t TypeBit(uint32_t mask, uint8_t type) {
        return type == HAND_INVALID || type > 31 ? mask : mask | (1u << type);
    }

    // Descending by logic value; with the group flag then fours, threes,
    // pairs and singles. The hand sort also moves the wild cards to the front.
    void SortCards(uint8_t* cards, uint8_t count, uint8_t groupFlag) const;
    void SortHandCards(uint8_t* cards, uint8_t count, uint8_t groupFlag) const;
    bool RemoveCards(const uint8_t* remove, uint8_t removeCount, uint8_t* hand, uint8_t handCount) const;

    // Appends the groups of the cards to the record (groups that do not fit are dropped).
    void AnalyseCards(const uint8_t* cards, uint8_t count, tagAnalyseResult& record) const;
    // Type 0..14 of concrete cards grouped in `record`; `unsubstituted` (the
    // same number of cards before substitution) gives the wild count.
    uint8_t GetCardType(const tagAnalyseResult& record, const uint8_t* cards, uint8_t count,
                        const uint8_t* unsubstituted) const;
    // Clears `out`, then records the groups of the first substitution of the
    // wild cards that forms `type`; counts 0 when none does. Always true.
    bool SubstituteForType(const uint8_t* cards, uint8_t count, tagAnalyseResult& out, uint8_t type) const;
    // Every type the cards can form with their wild cards.
    uint32_t GetTypeMask(const uint8_t* cards, uint8_t count) const;
    // The type a set of cards is played as: the first of wild bomb, hard bomb,
    // soft bomb, 1..10 in the mask, or the rocket; 0 for none.
    static uint8_t PlayedType(uint32_t mask);
    // The type by which `next` is measured against the table: the rocket,
    // wild, hard or soft bomb when `next` holds one the table cannot stop,
    // else the first type 1..10 both hold with equal counts; 0 when `next`
    // cannot beat the table. A player answering the table sends the concrete
    // cards of this type: MaskToCards(TypeBit(0, CompareType(...)), ...).
    static uint8_t CompareType(uint32_t next, uint32_t table, uint8_t nextCount, uint8_t tableCount);
    // Concrete cards the cards stand for as their played type; `out` holds `count` cards.
    void MaskToCards(uint32_t mask, const uint8_t* cards, uint8_t count, uint8_t* out) const;
    // True when `next` beats the table's cards.
    bool CompareCards(const uint8_t* table, const uint8_t* next, uint8_t tableCount, uint8_t nextCount) const;
    // Cards of the hand that lead (empty table) or beat the table; `tableConcrete`
    // are the table's cards with wild cards replaced.
    bool SearchOutCard(const uint8_t* hand, uint8_t handCount, const uint8_t* table, uint8_t tableCount,
                       tagCardSearchResult& result, const uint8_t* tableConcrete) const;

private:
    uint8_t m_cbWildCard = 0;
};

}  // namespace joskar
