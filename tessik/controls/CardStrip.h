// A strip of equal cells cut from one sprite's texture: the card faces, the
// digits and the marks of Tessik's table are drawn by moving the sprite's
// texture rectangle away from the origin it had when it was handed over.
// The sprite belongs to the resource manager; without one nothing is drawn.
#pragma once

#include <cstdint>

#include "hge/layer/HgeSprite.h"

namespace tessik {

// Cell of a card in the card strips: 0 for no card (the back), 1-10 the
// small cards, 11-20 the big ones. A byte that is no card gives the back.
std::uint8_t CardFrameIndex(std::uint8_t card);

class CCardStrip {
 public:
  CCardStrip() = default;
  CCardStrip(float cellWidth, float cellHeight, bool down) : cellW_(cellWidth), cellH_(cellHeight), down_(down) {}

  // Takes the sprite and records its texture origin.
  void SetSprite(hge::CHgeSprite* sprite);
  hge::CHgeSprite* Sprite() const { return sprite_; }
  float OriginX() const { return originX_; }
  float OriginY() const { return originY_; }

  // Cell `cell` at (x, y): across, or stacked when the strip runs down.
  void DrawCell(int cell, float x, float y) const;
  // A piece of the strip at an offset from the origin (uneven strips).
  void DrawPiece(float offsetX, float offsetY, float width, float height, float x, float y) const;
  void DrawCard(std::uint8_t card, float x, float y) const { DrawCell(CardFrameIndex(card), x, y); }

 private:
  hge::CHgeSprite* sprite_ = nullptr;
  float originX_ = 0, originY_ = 0;
  float cellW_ = 0, cellH_ = 0;
  bool down_ = false;
};

}  // namespace tessik
