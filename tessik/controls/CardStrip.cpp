// Cells cut from a sprite's texture.

#include "tessik/controls/CardStrip.h"

#include "tessik/rules/GameRules.h"

namespace tessik {

std::uint8_t CardFrameIndex(std::uint8_t card) {
  if (!CGameRules::IsValidCard(card)) return 0;
  return static_cast<std::uint8_t>((card & 0x0F) + (card >> 4) * 10);
}

void CCardStrip::SetSprite(hge::CHgeSprite* sprite) {
  sprite_ = sprite;
  originX_ = originY_ = 0;
  if (sprite_) {
    float w = 0, h = 0;
    sprite_->GetTextureRect(&originX_, &originY_, &w, &h);
  }
}

void CCardStrip::DrawCell(int cell, float x, float y) const {
  const float step = static_cast<float>(cell);
  DrawPiece(down_ ? 0 : cellW_ * step, down_ ? cellH_ * step : 0, cellW_, cellH_, x, y);
}

void CCardStrip::DrawPiece(float offsetX, float offsetY, float width, float height, float x, float y) const {
  if (!sprite_) return;
  sprite_->SetTextureRect(originX_ + offsetX, originY_ + offsetY, width, height);
  sprite_->Render(x, y);
}

}  // namespace tessik
