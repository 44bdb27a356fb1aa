// The two-bie-zi dialog's policy (TwoBieZiBuild::BieZiHand): the kinds the
// player's bie-zi cards stand for this hand, the declarations with none, one
// or two of them, the five-byte answer, and the walk of the declared fours
// that a five with the move flag takes over.
#pragma once

#include "cobrine/protocol/Protocol.h"
#include "cobrine/rules/GameRules.h"
#include "fenrow/app/BieZiHand.h"

namespace cobrine {

struct TwoBieZiHand {
  BieZiSlots slots;

  void Clear() { slots.Clear(); }
  // Both playing scenes carry the player's slots.
  template <class Scene>
  void Restore(const Scene& r) {
    slots.Restore(r.cbBieZiSlots);
  }

  void Choices(const fenrow::CangHand& hand, fenrow::tagClaimKindList& fourRows,
               fenrow::tagClaimKindList& fiveRows) const {
    const auto& counts = *reinterpret_cast<const CGameRules::KindCounts*>(hand.counts);
    const CangChoices choices =
        BuildCangChoices(counts, hand.fours.cbKinds, hand.fives.cbKinds, hand.weaves, hand.weaveCount, slots);
    Rows(choices.fours, fourRows);
    Rows(choices.fives, fiveRows);
  }

  // `rowBieZi`: the bie-zi cards of the row the player clicked.
  tagOperateRequest Request(std::uint8_t action, std::uint8_t card, std::uint8_t rowBieZi, std::uint8_t heldBieZi) {
    return MakeOperateRequest(action, card, rowBieZi, heldBieZi, slots);
  }

  // The declaring chair's own list of declared fours.
  std::uint8_t TakeDeclaredFour(fenrow::tagKindList& fours, std::uint8_t kind, std::uint8_t moveFlag) {
    const std::uint8_t added = cobrine::TakeDeclaredFour(fours.cbKinds, kind, moveFlag, true);
    if (added == 1 && fours.cbCount > 0) --fours.cbCount;
    return added;
  }

 private:
  static void Rows(const tagCangChoiceList& list, fenrow::tagClaimKindList& rows) {
    rows = {};
    for (int i = 0; i < list.cbCount && rows.cbCount < fenrow::CClaimWindow::kMaxListRows; ++i) {
      rows.cbCards[rows.cbCount] = list.cbCardData[i];
      rows.cbBieZi[rows.cbCount++] = list.BieZiCount(i);
    }
  }
};

}  // namespace cobrine
