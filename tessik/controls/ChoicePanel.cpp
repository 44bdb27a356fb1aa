// The chi choice panel.

#include "tessik/controls/ChoicePanel.h"

#include <cstring>

namespace tessik {

// Lays the options out in a row: a left end piece, one cell per option and a right end piece, with
// the cell width taken from the middle sprite. A mouse move turns x into a cell index, a click
// hands that cell's code and the level to the handler, and drawing uses the same geometry. The
// sprites must be loaded first, since no cell can be hit while the width is zero.
CChoicePanel::CChoicePanel() : sprites_(SLOT_COUNT) {}

void CChoicePanel::LoadSprites(hge::CHgeResourceManager* manager, hge::CHgeGui* gui) {
  manager_ = manager;
  gui_ = gui;
  static const char* const kNames[SLOT_COUNT] = {"sprControlBgLeft", "sprControlBgMid",     "sprControlBgRight",
                                                 "sprControlBgBai",  "sprControlBgChoosed", "sprControlCard",
                                                 "sprControlCardSd"};
  sprites_.assign(SLOT_COUNT, hge::CHgeSpriteObject());
  for (int i = 0; i < SLOT_COUNT; ++i) sprites_[i].Attach(manager ? manager->GetSprite(kNames[i]) : nullptr);
  card_.SetSprite(sprites_[CARD].GetHandle());
  markedCard_.SetSprite(sprites_[CARD_MARKED].GetHandle());
  leftW_ = sprites_[LEFT].GetWidth();
  leftH_ = sprites_[LEFT].GetHeight();
  midW_ = sprites_[MID].GetWidth();
  midH_ = sprites_[MID].GetHeight();
  rightW_ = sprites_[RIGHT].GetWidth();
  rightH_ = sprites_[RIGHT].GetHeight();
}

bool CChoicePanel::SetChoices(const tagChiOption* options, std::uint8_t count) {
  if (count > MAX_CHI_OPTIONS || (count > 0 && !options)) return false;
  if (count > 0) std::memcpy(options_, options, count * sizeof(tagChiOption));
  count_ = count;
  return true;
}

void CChoicePanel::GetNextPanelPos(float* x, float* y) const {
  *x = static_cast<float>(static_cast<int>(count_ * midW_ + rightW_ + leftW_ + 10)) + x_;
  *y = y_;
}

void CChoicePanel::OnMouseMove(float x, float y) {
  const float left = x_ + leftW_;
  std::uint8_t index = 0xFF;
  if (x >= left && midW_ > 0) {
    const float at = (x - left) / midW_;
    // Comparing before the cast keeps a far mouse from overflowing the byte: with 40-px cells, 85
    // px gives 2.125 and so cell 2, while 120 px gives 3, which is outside three options.
    if (at < count_) index = static_cast<std::uint8_t>(at);
  }
  hover_ = index;
}

void CChoicePanel::OnClick() {
  // SetChoices leaves hover_ alone, so it may be 0xFF or an index from a longer list.
  if (hover_ < count_ && handler_) handler_(level_, options_[hover_].cbChiKind);
}

void CChoicePanel::Draw() {
  if (!visible_) return;
  auto at = [](float v) { return static_cast<int>(v); };
  sprites_[level_ == 0 ? LEFT : BAI].Render(at(x_), at(y_));
  sprites_[RIGHT].Render(at(x_ + leftW_ + count_ * midW_), at(y_));
  for (int k = 0; k < count_; ++k) {
    const float c = x_ + leftW_ + k * midW_;
    sprites_[MID].Render(at(c), at(y_));
    if (k == hover_) sprites_[CHOOSED].Render(at(c - 13), at(y_));
    const std::uint8_t* cards = options_[k].cbCardData[0];
    // The cards lie 30 px apart, drawn from the top down so that each lower one overlaps the one
    // above.
    markedCard_.DrawCard(cards[0], static_cast<float>(at(c)), static_cast<float>(at(y_ + 16)));
    card_.DrawCard(cards[1], static_cast<float>(at(c)), static_cast<float>(at(y_ + 46)));
    card_.DrawCard(cards[2], static_cast<float>(at(c)), static_cast<float>(at(y_ + 76)));
  }
}

}  // namespace tessik
