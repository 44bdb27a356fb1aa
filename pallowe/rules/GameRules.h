// Cards and rules functions of the four-player character-card game. The game
// uses the flower-card layout unchanged (kind index, counts per kind, the
// budget of flower-marked copies per odd number): CGameRules derives them
// from the family's flower cards and adds the cards of a weave or winning
// group, the hand's declaration choices and card lists.
//
// Card byte: 0x01-0x0A numbers 1-10, 0x11 0x13 0x15 0x17 0x19 the
// flower-marked copies of the odd numbers, 0x21-0x2C characters 1-12; 0 none.
// Kind index: numbers 0-9, characters 10-21.
#pragma once

#include <cstddef>
#include <cstdint>

#include "flower/rules/Cards.h"

namespace pallowe {

inline constexpr int KIND_COUNT = 22;
inline constexpr int FLOWER_SLOTS = 5;  // one per odd number 1 3 5 7 9
inline constexpr int MAX_GROUP_CARDS = 5;
inline constexpr int HU_GROUPS = 6;
inline constexpr int MAX_DECLARATIONS = 6;
inline constexpr std::uint8_t INVALID_KIND = 0xFF;

// Action bits: offers, answers and weave records.
inline constexpr std::uint8_t ACTION_PENG = 0x01;        // three of a kind from a discard
inline constexpr std::uint8_t ACTION_ZHAO = 0x02;        // four of a kind from a discard
inline constexpr std::uint8_t ACTION_HUA = 0x04;         // five of a kind from a discard
inline constexpr std::uint8_t ACTION_GUANGSHENG = 0x10;  // four held in hand, declared
inline constexpr std::uint8_t ACTION_HUA_HAND = 0x20;    // five laid down from the hand
inline constexpr std::uint8_t ACTION_CHI = 0x40;         // group of three
inline constexpr std::uint8_t ACTION_HU = 0x80;

using KindCounts = std::uint8_t[KIND_COUNT];
using FlowerCounts = std::uint8_t[FLOWER_SLOTS];
using GroupCards = std::uint8_t[MAX_GROUP_CARDS];

#pragma pack(push, 1)

// A declaration list: a count and at most six cards.
struct tagCardList {
  std::uint8_t cbCount;
  std::uint8_t cbCards[MAX_DECLARATIONS];
};
static_assert(sizeof(tagCardList) == 7);

// The cards of a winning hand as shown: six groups and the pair.
struct tagHuDisplay {
  std::uint8_t cbCards[HU_GROUPS][MAX_GROUP_CARDS];
  std::uint8_t cbGroupSize[HU_GROUPS];
  std::uint8_t cbPairCards[2];
};
static_assert(sizeof(tagHuDisplay) == 38);

#pragma pack(pop)

class CGameRules : public flower::CFlowerCards {
 public:
  using Flower = flower::CFlowerCards;  // IsOddKind and JingSlot: an odd number's flower slot

  // Takes one of the card's kind; false when it holds none or the byte is no card.
  static bool RemoveCard(KindCounts& counts, std::uint8_t card);

  // Cards of a weave from its naming card: 3 for peng, 4 for zhao, 5 for a
  // hua (0x04 or 0x20), flower-marked copies first; 0 for other actions and
  // for a byte that is no card. Places not written are 0.
  static std::uint8_t BuildWeaveCards(std::uint8_t action, std::uint8_t card, std::uint8_t flowerCount,
                                      GroupCards& out);

  // Cards of a group from its kind: as a weave for 0x01, 0x02 and 0x10 (four)
  // and 0x04 and 0x20 (five), and the group of three named by its first kind
  // for 0x40 (3 even when the kind names none, with nothing written).
  static std::uint8_t BuildGroupCards(std::uint8_t action, std::uint8_t kind, std::uint8_t flowerCount,
                                      GroupCards& out);

  // The hand's cards in kind order, an odd number's flower-marked copies
  // first; writes at most `capacity` cards and gives their number.
  static std::size_t HistogramToCards(const KindCounts& counts, std::uint8_t* cards, std::size_t capacity,
                                      const FlowerCounts& flower);

  // The guangsheng (four or five held) and hua (five held, already declared
  // as four) choices of a hand; cards taken by chi (locked) bar a kind.
  // Gives 0x10 when the first list has cards, 0x20 when the second has.
  static std::uint8_t AnalyseDeclarations(const KindCounts& counts, const std::uint8_t* guangshengKinds,
                                          std::uint8_t guangshengCount, const KindCounts& locked,
                                          tagCardList& guangsheng, tagCardList& hua);
};

}  // namespace pallowe
