// A strip of equal cells cut from one sprite's texture: card faces, digits
// and marks are drawn by moving the sprite's texture rectangle away from the
// origin it had when it was handed over. The sprite belongs to the resource
// manager; without one nothing is drawn. Leaves out which cell a card is: the
// client's strip says that.
#pragma once

#include "hge/layer/HgeSprite.h"

namespace hge {

class CHgeCellStrip {
 public:
  CHgeCellStrip() = default;
  CHgeCellStrip(float cellWidth, float cellHeight, bool down) : cellW_(cellWidth), cellH_(cellHeight), down_(down) {}

  // Takes the sprite and records its texture origin.
  void SetSprite(CHgeSprite* sprite);
  CHgeSprite* Sprite() const { return sprite_; }
  float OriginX() const { return originX_; }
  float OriginY() const { return originY_; }

  // Cell `cell` at (x, y): across, or stacked when the strip runs down.
  void DrawCell(int cell, float x, float y) const;
  // A piece of the strip at an offset from the origin (uneven strips).
  void DrawPiece(float offsetX, float offsetY, float width, float height, float x, float y) const;

 private:
  CHgeSprite* sprite_ = nullptr;
  float originX_ = 0, originY_ = 0;
  float cellW_ = 0, cellH_ = 0;
  bool down_ = false;
};

}  // namespace hge
