// The operation panel.

#include "tessik/controls/OperatePanel.h"

#include <algorithm>

namespace tessik {

// Sets up the four claim buttons and keeps them in step with the current offer. CreateButtons
// binds them to the GUI, Layout places them from the view's size, SetActions enables those the
// offer permits, and Show reveals or hides them. Hiding also disables them, so SetActions has to
// run again before a later Show(1) for the claims to be usable.
void COperatePanel::CreateButtons(hge::CHgeGui* gui, hge::CHgeResourceManager* manager) {
  gui_ = gui;
  manager_ = manager;
  static const char* const kNames[BUTTON_COUNT] = {"btnhu", "btnpeng", "btnchi", "btngiveup"};
  for (int i = 0; i < BUTTON_COUNT; ++i) hge::CreateGuiButton(buttons_[i], gui, manager, kNames[i]);
}

void COperatePanel::Layout(float width, float height) {
  // Across, the table's scale: the height, or the width's share of a narrow view.
  const float bx = width * 0.5f + std::min(height, width / 1.6f) * 0.1205f;
  const float y = height * 0.5f + height * 0.0964f + 14;
  const float offsets[BUTTON_COUNT] = {35, 90, 145, 200};
  for (int i = 0; i < BUTTON_COUNT; ++i) buttons_[i].Move(bx + offsets[i], y);
}

void COperatePanel::SetActions(std::uint8_t card, std::uint8_t flags) {
  card_ = card;
  flags_ = flags;
  buttons_[CHI].Enable((flags & OFFER_CHI) != 0);
  buttons_[PENG].Enable((flags & OFFER_PENG) != 0);
  buttons_[HU].Enable((flags & OFFER_HU) != 0);
  // Both bits must be set to withhold giving up: 0x40 alone leaves the button enabled, 0x41
  // disables it.
  buttons_[GIVEUP].Enable((flags & OFFER_MUST_HU) != OFFER_MUST_HU);
}

void COperatePanel::Show(std::uint8_t flag) {
  shown_ = flag;
  for (hge::CHgeButtonObject& b : buttons_) {
    b.Show(flag == 1);
    if (flag != 1) b.Enable(false);
  }
}

}  // namespace tessik
