// The one-bie-zi dialog's policy (OneBieZiBuild::BieZiHand): the kind the
// bie zi stands for this hand, the declarations with and without it, and the
// three-byte answer that names it.
#pragma once

#include "fenrow/app/BieZiHand.h"
#include "harvel/protocol/Protocol.h"
#include "harvel/rules/GameRules.h"

namespace harvel {

struct OneBieZiHand {
  std::uint8_t cbKind = NO_BIE_ZI_KIND;  // 0xFF, or 2 4 6 once named

  void Clear() { cbKind = NO_BIE_ZI_KIND; }
  // The opening and play scenes end with the hand's kind.
  template <class Scene>
  void Restore(const Scene& r) {
    cbKind = r.cbBieZiKind;
  }

  void Choices(const fenrow::CangHand& hand, fenrow::tagClaimKindList& fourRows,
               fenrow::tagClaimKindList& fiveRows) const {
    const auto& counts = *reinterpret_cast<const CGameRules::KindCounts*>(hand.counts);
    const CangChoices choices =
        BuildCangChoices(counts, hand.fours.cbKinds, hand.fives.cbKinds, hand.weaves, hand.weaveCount, cbKind);
    Rows(choices.fours, fourRows);
    Rows(choices.fives, fiveRows);
  }

  tagOperateRequest Request(std::uint8_t action, std::uint8_t card, std::uint8_t heldBieZi) {
    return MakeOperateRequest(action, card, heldBieZi, cbKind);
  }

 private:
  template <class List>
  static void Rows(const List& list, fenrow::tagClaimKindList& rows) {
    rows = {};
    for (int i = 0; i < list.cbCount && i < MAX_CANG_ROWS; ++i) {
      rows.cbCards[rows.cbCount] = list.cbCardData[i];
      rows.cbBieZi[rows.cbCount++] = list.cbBieZiKind[i] != NO_BIE_ZI_KIND;
    }
  }
};

}  // namespace harvel
