// Tessik's card strips: cells cut from one sprite's texture
// (hge::CHgeCellStrip), a card drawn at its cell.
#pragma once

#include <cstdint>

#include "hge/layer/HgeCellStrip.h"

namespace tessik {

// Cell of a card in the card strips: 0 for no card (the back), 1-10 the
// small cards, 11-20 the big ones. A byte that is no card gives the back.
std::uint8_t CardFrameIndex(std::uint8_t card);

class CCardStrip : public hge::CHgeCellStrip {
 public:
  using CHgeCellStrip::CHgeCellStrip;

  void DrawCard(std::uint8_t card, float x, float y) const { DrawCell(CardFrameIndex(card), x, y); }
};

}  // namespace tessik
