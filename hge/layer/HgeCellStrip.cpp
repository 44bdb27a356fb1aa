// Cells cut from a sprite's texture.

#include "hge/layer/HgeCellStrip.h"

namespace hge {

// Records where the sprite's texture rectangle starts, so later draws offset from that fixed
// origin and not from the rectangle the previous draw left behind.
void CHgeCellStrip::SetSprite(CHgeSprite* sprite) {
  sprite_ = sprite;
  originX_ = originY_ = 0;
  if (sprite_) {
    float w = 0, h = 0;
    sprite_->GetTextureRect(&originX_, &originY_, &w, &h);
  }
}

void CHgeCellStrip::DrawCell(int cell, float x, float y) const {
  const float step = static_cast<float>(cell);
  // With cells 10 by 20, cell 3 starts at (30, 0) across or (0, 60) down.
  DrawPiece(down_ ? 0 : cellW_ * step, down_ ? cellH_ * step : 0, cellW_, cellH_, x, y);
}

void CHgeCellStrip::DrawPiece(float offsetX, float offsetY, float width, float height, float x, float y) const {
  if (!sprite_) return;
  sprite_->SetTextureRect(originX_ + offsetX, originY_ + offsetY, width, height);
  sprite_->Render(x, y);
}

}  // namespace hge
