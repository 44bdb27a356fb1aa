// The stateless rules functions every flower-card build calls: the flower
// cards of the build's layout (flower/rules/Cards.h: card and kind
// conversion, counts per kind, jing budgets, the cards of a weave), the hu
// value of a weave by the build's hu table, and the declaration choices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fenrow/rules/Build.h"
#include "flower/rules/Cards.h"

namespace fenrow {

#pragma pack(push, 1)

// One exposed weave of a seat.
struct tagWeaveItem {
  std::uint8_t cbWeaveKind;  // WEAVE_...
  std::uint8_t cbCardData;   // the plain or jing card the server named
  std::uint8_t cbOpen;       // 1 once shown
  std::uint16_t wValue;      // copied from the weave message, kept as is
  std::uint8_t cbJingCount;  // jing cards among the weave's cards
};
static_assert(sizeof(tagWeaveItem) == 6);

// Kinds the player may declare as four (held four or five times).
struct tagFourKindList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[6];
};
static_assert(sizeof(tagFourKindList) == 7);

// Kinds the player may declare as five (held five times, or extending a
// claimed four).
struct tagFiveKindList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[5];
};
static_assert(sizeof(tagFiveKindList) == 6);

#pragma pack(pop)

template <class Build>
class TGameRules : public flower::TFlowerCards<Build::kKindCount, Build::kBieZiCards> {
 public:
  using Cards = flower::TFlowerCards<Build::kKindCount, Build::kBieZiCards>;
  static_assert(Build::kDeckSize == Cards::kDeckSize);
  using Cards::kKindCount;
  using typename Cards::KindCounts;
  using Cards::CardToIndex;
  using Cards::IndexToCard;

  virtual ~TGameRules() = default;

  // Hu value of one exposed weave, by the build's hu table.
  static std::uint8_t GetWeaveHuCount(const tagWeaveItem& weave);

  // Kinds held exactly four or five times, in kind order; 0x10 when any.
  static std::uint8_t GetFourOrFiveKinds(const KindCounts& counts, tagFourKindList& list);

  // Kinds held exactly five times, then the claimed fours (weave kind 2)
  // whose fifth card is in the hand; 0x20 when any.
  static std::uint8_t GetFiveOfKindChoices(const KindCounts& counts, const tagWeaveItem* weaves,
                                           std::size_t weaveCount, tagFiveKindList& list);
};

using CGameRules = TGameRules<ThreeJingBuild>;

// ---------------------------------------------------------------------------

template <class Build>
std::uint8_t TGameRules<Build>::GetWeaveHuCount(const tagWeaveItem& weave) {
  int row;
  switch (weave.cbWeaveKind) {
    case WEAVE_DUI: row = 0; break;
    case WEAVE_KAIZHAO: row = 1; break;
    case WEAVE_TUANYUAN: row = 2; break;
    default: return 0;
  }
  const std::uint8_t k = CardToIndex(weave.cbCardData);
  if (k >= kKindCount) return 0;
  int column;
  if (k == 0 || k == 8)
    column = 0;
  else if (k == 2 || k == 4 || k == 6)
    column = 1;
  else if (k == 12 || k == 13 || k == 14 || k == 18 || k == 19 || k == 20)
    column = 2;
  else
    column = 3;
  const int jing = weave.cbJingCount < 3 ? weave.cbJingCount : 3;
  return Build::kHuTable.value[row][column][jing];
}

template <class Build>
std::uint8_t TGameRules<Build>::GetFourOrFiveKinds(const KindCounts& counts, tagFourKindList& list) {
  list = {};
  for (std::uint8_t index = 0; index < kKindCount; ++index) {
    if (counts[index] != 4 && counts[index] != 5) continue;
    if (list.cbCount >= std::size(list.cbCardData)) break;
    list.cbCardData[list.cbCount++] = IndexToCard(index);
  }
  return list.cbCount > 0 ? WEAVE_CANG_FOUR : 0;
}

template <class Build>
std::uint8_t TGameRules<Build>::GetFiveOfKindChoices(const KindCounts& counts, const tagWeaveItem* weaves,
                                                     std::size_t weaveCount, tagFiveKindList& list) {
  list = {};
  auto append = [&list](std::uint8_t card) {
    if (list.cbCount < std::size(list.cbCardData)) list.cbCardData[list.cbCount++] = card;
  };
  for (std::uint8_t index = 0; index < kKindCount; ++index)
    if (counts[index] == 5) append(IndexToCard(index));
  for (std::size_t i = 0; i < weaveCount; ++i) {
    if (weaves[i].cbWeaveKind != WEAVE_KAIZHAO) continue;
    const std::uint8_t index = CardToIndex(weaves[i].cbCardData);
    if (index < kKindCount && counts[index] == 1) append(IndexToCard(index));
  }
  return list.cbCount > 0 ? WEAVE_CANG_FIVE : 0;
}

// Guns of a hu count: the win offer's, and the result's (none for 0).
constexpr std::int32_t OfferGunCount(std::int32_t hu) { return (hu - 17) / 5 + 1; }
constexpr std::int32_t ResultGunCount(std::int32_t hu) { return hu == 0 ? 0 : OfferGunCount(hu); }

// The last chair with a negative score, or 0xFFFF.
constexpr std::uint16_t ForcedQuitChair(const std::int64_t (&scores)[GAME_PLAYER]) {
  std::uint16_t chair = INVALID_CHAIR;
  for (int i = 0; i < GAME_PLAYER; ++i)
    if (scores[i] < 0) chair = static_cast<std::uint16_t>(i);
  return chair;
}

extern template class TGameRules<ThreeJingBuild>;

}  // namespace fenrow
