#include "harvel/rules/GameRules.h"

#include <algorithm>
#include <iterator>

template class fenrow::TGameRules<harvel::OneBieZiBuild>;

namespace harvel {

namespace {

inline constexpr std::uint8_t kBieZiKinds[] = {2, 4, 6};

// Appends (card of kind, bie-zi kind) while the list has room.
template <class List>
void Append(List& list, std::uint8_t kind, std::uint8_t bieZiKind) {
  if (list.cbCount >= std::size(list.cbCardData)) return;
  list.cbCardData[list.cbCount] = CGameRules::IndexToCard(kind);
  list.cbBieZiKind[list.cbCount] = bieZiKind;
  ++list.cbCount;
}

}  // namespace

std::uint8_t CGameRules::GetFourOrFiveKinds(const KindCounts& counts, std::uint8_t bieZiKind,
                                            tagFourChoiceList& list) {
  list = {};
  if (counts[fenrow::BIE_ZI_KIND] > 0 && bieZiKind == NO_BIE_ZI_KIND)
    for (std::uint8_t kind : kBieZiKinds)
      if (counts[kind] >= 3) Append(list, kind, kind);
  for (std::uint8_t kind = 0; kind < kKindCount; ++kind)
    if (counts[kind] >= 4) Append(list, kind, NO_BIE_ZI_KIND);
  return list.cbCount > 0 ? fenrow::WEAVE_CANG_FOUR : 0;
}

std::uint8_t CGameRules::GetFiveOfKindChoices(const KindCounts& counts, const fenrow::tagWeaveItem* weaves,
                                              std::size_t weaveCount, std::uint8_t bieZiKind,
                                              tagFiveChoiceList& list) {
  list = {};
  if (counts[fenrow::BIE_ZI_KIND] > 0) {
    if (bieZiKind == NO_BIE_ZI_KIND) {
      for (std::uint8_t kind : kBieZiKinds)
        if (counts[kind] >= 4) Append(list, kind, kind);
    } else if (IsBieZiKind(bieZiKind) && counts[bieZiKind] == 4) {
      Append(list, bieZiKind, bieZiKind);
    }
  }
  for (std::uint8_t kind = 0; kind < kKindCount; ++kind)
    if (counts[kind] == 5) Append(list, kind, NO_BIE_ZI_KIND);
  for (std::size_t i = 0; i < weaveCount; ++i) {
    if (weaves[i].cbWeaveKind != fenrow::WEAVE_KAIZHAO) continue;
    const std::uint8_t kind = CardToIndex(weaves[i].cbCardData);
    if (kind < kKindCount && counts[kind] == 1) Append(list, kind, NO_BIE_ZI_KIND);
  }
  return list.cbCount > 0 ? fenrow::WEAVE_CANG_FIVE : 0;
}

CangChoices BuildCangChoices(const CGameRules::KindCounts& counts, const std::uint8_t (&fourKinds)[fenrow::MAX_DECLARED],
                             const std::uint8_t (&fiveKinds)[fenrow::MAX_DECLARED],
                             const fenrow::tagWeaveItem* weaves, std::size_t weaveCount, std::uint8_t bieZiKind) {
  CGameRules::KindCounts left;
  std::copy(std::begin(counts), std::end(counts), std::begin(left));
  for (std::uint8_t kind : fiveKinds)
    if (CGameRules::IsValidKind(kind)) left[kind] = 0;
  CangChoices choices;
  CGameRules::GetFiveOfKindChoices(left, weaves, weaveCount, bieZiKind, choices.fives);
  for (std::uint8_t kind : fourKinds) {
    if (!CGameRules::IsValidKind(kind)) continue;
    const std::uint8_t used = bieZiKind != NO_BIE_ZI_KIND && bieZiKind == kind ? 3 : 4;
    left[kind] = left[kind] > used ? left[kind] - used : 0;
  }
  CGameRules::GetFourOrFiveKinds(left, bieZiKind, choices.fours);
  return choices;
}

}  // namespace harvel
