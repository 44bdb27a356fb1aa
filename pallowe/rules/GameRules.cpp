/*
 * Turns action bits, cards and kinds into the cards to show, and works out which declarations a
 * hand allows. The functions hold no state: they work on the caller's counts, and RemoveCard is
 * the one that changes them. Both weave builders clear all five output places first, so a result
 * of 0 leaves zeros, not old cards.
 */
#include "pallowe/rules/GameRules.h"

#include <algorithm>

namespace pallowe {

// Flower marks are not part of the counts: 0x15 and 0x05 both lower counts[4], so a caller that
// tracks marks must adjust them itself. The range test has to come before the table is read.
bool CGameRules::RemoveCard(KindCounts& counts, std::uint8_t card) {
  const std::uint8_t kind = CardToIndex(card);
  if (kind >= KIND_COUNT || counts[kind] == 0) return false;
  --counts[kind];
  return true;
}

std::uint8_t CGameRules::BuildWeaveCards(std::uint8_t action, std::uint8_t card, std::uint8_t flowerCount,
                                         GroupCards& out) {
  std::fill(std::begin(out), std::end(out), 0);
  switch (action) {
    case ACTION_PENG:
    case ACTION_ZHAO:
      return Flower::GetKindWeaveCards(action, card, out, flowerCount);
    // With card 0x05 and a flower count of 1, the count is raised to 2 and the weave is 0x15 0x15
    // 0x05 0x05 0x05.
    case ACTION_HUA:
    case ACTION_HUA_HAND:
      // A five holds both flower-marked copies of its number or none.
      return Flower::GetKindWeaveCards(flower::WEAVE_TUANYUAN, card, out, flowerCount == 1 ? 2 : flowerCount);
    default:
      return 0;
  }
}

// Takes a kind index, not a card byte, and passes the flower count on as it is, without raising 1
// to 2 for a five.
std::uint8_t CGameRules::BuildGroupCards(std::uint8_t action, std::uint8_t kind, std::uint8_t flowerCount,
                                         GroupCards& out) {
  std::fill(std::begin(out), std::end(out), 0);
  switch (action) {
    case ACTION_PENG:
    case ACTION_ZHAO:
    case ACTION_HUA:
    case ACTION_GUANGSHENG:
    case ACTION_HUA_HAND:
    case ACTION_CHI:
      return Flower::BuildWeaveCards(action, kind, out, flowerCount);
    default:
      return 0;
  }
}

std::size_t CGameRules::HistogramToCards(const KindCounts& counts, std::uint8_t* cards, std::size_t capacity,
                                         const FlowerCounts& flower) {
  // One budget serves the whole loop, so marks already spent are not given again: three of kind 2
  // with flower[1] = 1 give 0x13 0x03 0x03.
  FlowerCounts budget;
  std::copy(std::begin(flower), std::end(flower), budget);
  std::size_t n = 0;
  for (std::uint8_t kind = 0; kind < KIND_COUNT; ++kind)
    for (std::uint8_t c = 0; c < counts[kind] && n < capacity; ++c) IndicesToCards(&kind, 1, cards + n++, budget);
  return n;
}

std::uint8_t CGameRules::AnalyseDeclarations(const KindCounts& counts, const std::uint8_t* guangshengKinds,
                                             std::uint8_t guangshengCount, const KindCounts& locked,
                                             tagCardList& guangsheng, tagCardList& hua) {
  guangsheng = {};
  hua = {};
  const std::uint8_t declared = std::min<std::uint8_t>(guangshengCount, MAX_DECLARATIONS);
  auto isDeclared = [&](std::uint8_t kind) {
    return std::find(guangshengKinds, guangshengKinds + declared, kind) != guangshengKinds + declared;
  };
  auto append = [](tagCardList& list, std::uint8_t card) {
    if (list.cbCount < MAX_DECLARATIONS) list.cbCards[list.cbCount++] = card;
  };
  for (std::uint8_t kind = 0; kind < KIND_COUNT; ++kind) {
    const std::uint8_t card = IndexToCard(kind);
    if (counts[kind] == 4) {
      if (!isDeclared(kind) && locked[kind] == 0) append(guangsheng, card);
    } else if (counts[kind] == 5) {
      // One locked card of five still leaves four free, so the kind is offered as four; two or
      // more locked bar it.
      if (locked[kind] == 1)
        append(guangsheng, card);
      else if (locked[kind] == 0)
        append(isDeclared(kind) ? hua : guangsheng, card);
    }
  }
  return static_cast<std::uint8_t>((guangsheng.cbCount > 0 ? ACTION_GUANGSHENG : 0) |
                                   (hua.cbCount > 0 ? ACTION_HUA_HAND : 0));
}

}  // namespace pallowe
