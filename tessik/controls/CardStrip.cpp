// Which cell a card is.

#include "tessik/controls/CardStrip.h"

#include "tessik/rules/GameRules.h"

namespace tessik {

std::uint8_t CardFrameIndex(std::uint8_t card) {
  if (!CGameRules::IsValidCard(card)) return 0;
  return static_cast<std::uint8_t>((card & 0x0F) + (card >> 4) * 10);
}

}  // namespace tessik
