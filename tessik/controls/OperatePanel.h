// The operation panel: hu, peng (dui), chi and give-up buttons shown when the
// server offers the player a claim. It enables the buttons the offer allows
// and remembers the card; the buttons are drawn by the shared GUI, the
// background by the scene while the panel is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeObjects.h"
#include "hge/layer/HgeResourceManager.h"

namespace tessik {

// Offer flags: 0x02 and 0x04 allow chi, 0x08 peng, 0x40 hu; 0x01 with 0x40 forbids giving up.
inline constexpr std::uint8_t OFFER_CHI = 0x06;
inline constexpr std::uint8_t OFFER_PENG = 0x08;
inline constexpr std::uint8_t OFFER_HU = 0x40;
inline constexpr std::uint8_t OFFER_MUST_HU = 0x41;

// Control ids of the table's buttons, given by the resource script.
enum ButtonId : int {
  IDC_START = 1001,
  IDC_HU = 1002,
  IDC_PENG = 1003,
  IDC_CHI = 1004,
  IDC_GIVEUP = 1005,
  IDC_START_TRUSTEE = 1006,
  IDC_STOP_TRUSTEE = 1007,
  IDC_JIABAKUAI = 1008,
  IDC_QUIT = 1009,
};

class COperatePanel {
 public:
  enum Button { HU, PENG, CHI, GIVEUP, BUTTON_COUNT };

  COperatePanel() : buttons_(BUTTON_COUNT) {}
  virtual ~COperatePanel() = default;

  void CreateButtons(hge::CHgeGui* gui, hge::CHgeResourceManager* manager);
  void Layout(float width, float height);
  void SetActions(std::uint8_t card, std::uint8_t flags);
  // 1 shows the four buttons as they are enabled; anything else hides and disables them.
  void Show(std::uint8_t flag);
  bool IsShown() const { return shown_ != 0; }
  std::uint8_t GetActionCard() const { return card_; }
  std::uint8_t GetActionFlags() const { return flags_; }
  hge::CHgeButtonObject& GetButton(Button b) { return buttons_[b]; }

 private:
  std::vector<hge::CHgeButtonObject> buttons_;
  hge::CHgeGui* gui_ = nullptr;
  hge::CHgeResourceManager* manager_ = nullptr;
  std::uint8_t shown_ = 0;
  std::uint8_t card_ = 0;
  std::uint8_t flags_ = 0;
};

}  // namespace tessik
