#include "harvel/protocol/Protocol.h"

#include "harvel/rules/GameRules.h"

namespace harvel {

tagOperateRequest MakeOperateRequest(std::uint8_t action, std::uint8_t card, std::uint8_t heldBieZi,
                                     std::uint8_t& handBieZiKind) {
  tagOperateRequest request{action, card, NO_BIE_ZI_KIND};
  const std::uint8_t kind = CGameRules::CardToIndex(card);
  if ((action == fenrow::ACT_CANG_FOUR || action == fenrow::ACT_CANG_FIVE) && heldBieZi > 0 &&
      handBieZiKind == NO_BIE_ZI_KIND && IsBieZiKind(kind)) {
    request.cbBieZiKind = kind;
    handBieZiKind = kind;
  }
  return request;
}

}  // namespace harvel
