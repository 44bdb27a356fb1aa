// The chi choice panel: up to six ways of taking the offered card side by
// side, three small cards each, the one under the mouse highlighted. Level 0
// offers the first choice, levels 1 and 2 the follow-up ones; a click reports
// (level, combination code) to the handler the controller sets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "hge/layer/HgeObjects.h"
#include "hge/layer/HgeResourceManager.h"
#include "tessik/controls/CardStrip.h"
#include "tessik/rules/GameRules.h"

namespace tessik {

class CChoicePanel {
 public:
  using ChoiceHandler = std::function<void(int level, std::uint8_t code)>;

  CChoicePanel();
  virtual ~CChoicePanel() = default;

  // The seven sprites by name, both card origins and the background sizes.
  void LoadSprites(hge::CHgeResourceManager* manager, hge::CHgeGui* gui);
  void SetLevel(int level) { level_ = level; }
  int GetLevel() const { return level_; }
  // False above 6, keeping the options shown.
  bool SetChoices(const tagChiOption* options, std::uint8_t count);
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void Show(bool show) { visible_ = show ? 1 : 0; }
  bool IsVisible() const { return visible_ != 0; }
  // Where the next level's panel goes: right of this one.
  void GetNextPanelPos(float* x, float* y) const;
  void OnMouseMove(float x, float y);
  void OnClick();
  void Draw();
  void SetChoiceHandler(ChoiceHandler handler) { handler_ = std::move(handler); }

  std::uint8_t GetChoiceCount() const { return count_; }
  const tagChiOption& GetChoice(int index) const { return options_[index]; }
  std::uint8_t GetHoverIndex() const { return hover_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }

 private:
  enum Slot { LEFT, MID, RIGHT, BAI, CHOOSED, CARD, CARD_MARKED, SLOT_COUNT };

  std::vector<hge::CHgeSpriteObject> sprites_;
  int level_ = 0;
  hge::CHgeGui* gui_ = nullptr;
  hge::CHgeResourceManager* manager_ = nullptr;
  std::uint8_t visible_ = 0;
  float leftW_ = 0, leftH_ = 0, midW_ = 0, midH_ = 0, rightW_ = 0, rightH_ = 0;
  float x_ = 0, y_ = 0;
  CCardStrip card_{27, 98, false};
  CCardStrip markedCard_{27, 98, false};
  std::uint8_t count_ = 0;
  tagChiOption options_[MAX_CHI_OPTIONS] = {};
  std::uint8_t hover_ = 0xFF;
  ChoiceHandler handler_;
};

}  // namespace tessik
