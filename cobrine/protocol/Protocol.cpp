/*
 * Turns the player's chosen action into the five-byte answer and, for declarations of 三 五 七,
 * updates the assignment slots in the same call, so that slots and answer agree.
 */
#include "cobrine/protocol/Protocol.h"

#include <algorithm>

namespace cobrine {

tagOperateRequest MakeOperateRequest(std::uint8_t action, std::uint8_t card, std::uint8_t rowBieZi,
                                     std::uint8_t heldBieZi, BieZiSlots& slots) {
  tagOperateRequest request{action, card, NO_BIE_ZI_KIND, rowBieZi, 0};
  const std::uint8_t kind = CGameRules::CardToIndex(card);
  const bool declaration = action == fenrow::ACT_CANG_FOUR || action == fenrow::ACT_CANG_FIVE;
  if (!declaration || !IsBieZiKind(kind)) return request;
  const std::uint8_t held = std::min<std::uint8_t>(heldBieZi, BIE_ZI_CARDS);
  // Taken while a held bie-zi card is unassigned. With slots {2, free} and two held, a five of
  // 0x05 using one sets slot 1 to 4; a row using none still names the kind but fills nothing.
  if (slots.cbFilled < held && slots.cbSlot[slots.cbFilled] == NO_BIE_ZI_KIND) {
    for (int n = 0; n < rowBieZi && slots.cbFilled < BIE_ZI_CARDS; ++n) slots.cbSlot[slots.cbFilled++] = kind;
    request.cbBieZiKind = kind;
  } else if (held == BIE_ZI_CARDS && slots.cbFilled == BIE_ZI_CARDS && slots.cbSlot[0] == slots.cbSlot[1] &&
             action == fenrow::ACT_CANG_FIVE && rowBieZi == 2) {
    slots.cbSlot[0] = slots.cbSlot[1] = kind;
    request.cbBieZiKind = kind;
    request.cbMoveFlag = 1;
  }
  return request;
}

}  // namespace cobrine
