// The two decision panels of Pallowe's table: the hu panel shows a winning
// hand with its two buttons (hu, give up); the operate panel lists the
// claims on a discard (peng, zhao, hua) or the player's own declarations
// (guangsheng, hua), one row each, with the chi and give-up buttons. They
// hold what they show and hit-test their rows; the controller fills them and
// answers through the scene. Leaves out what an answer sends.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeObjects.h"
#include "pallowe/rules/GameRules.h"

namespace pallowe {

// GUI ids of the table's buttons, as the resource script gives them.
enum ButtonId {
  IDC_START = 1001,
  IDC_GIVE_UP = 1002,
  IDC_CHI = 1003,
  IDC_HU = 1004,
  IDC_HU_GIVE_UP = 1005,
  IDC_TRUSTEE_ON = 1006,
  IDC_TRUSTEE_OFF = 1007,
};

class CHuPanel {
 public:
  static constexpr int kMaxHandCards = 32;

  void Load(hge::CHgeResourceManager* manager, hge::CHgeGui* gui);
  // The whole hand (a win shown as the hand).
  void ShowHand(const KindCounts& counts, const FlowerCounts& handFlower, bool trustee);
  // A built display of the winning hand.
  void ShowDisplay(const tagHuDisplay& display, std::uint8_t value, std::uint8_t flags, bool trustee);
  void Show(bool show);
  void SetTrustee(bool trustee);
  bool IsShown() const { return shown_; }
  bool HandMode() const { return handMode_; }
  int HandCount() const { return handCount_; }
  const std::uint8_t* HandCards() const { return hand_; }
  const tagHuDisplay& Display() const { return display_; }
  hge::CHgeButtonObject& HuButton() { return hu_; }
  hge::CHgeButtonObject& GiveUpButton() { return giveUp_; }
  void Draw(float width, float height);

 private:
  void ShowButtons(bool enabled);

  tagHuDisplay display_{};
  std::uint8_t value_ = 0;
  std::uint8_t flags_ = 0;
  bool handMode_ = false;
  std::uint8_t hand_[kMaxHandCards] = {};
  std::uint8_t handCount_ = 0;
  hge::CHgeSpriteObject left_, mid_;
  hge::CHgeButtonObject hu_, giveUp_;
  bool shown_ = false;
};

class COperatePanel {
 public:
  static constexpr float kRowHeight = 72;

  // One row of the panel.
  struct Row {
    std::uint8_t action;  // ACTION_PENG, _ZHAO, _HUA (claims); _GUANGSHENG, _HUA_HAND (declarations)
    std::uint8_t card;
    std::uint8_t flower;  // flower-marked cards shown first
  };

  void Load(hge::CHgeResourceManager* manager, hge::CHgeGui* gui);
  // The claims among 0x01, 0x02, 0x04 on `card`; nothing without one.
  void ShowClaims(std::uint8_t card, std::uint8_t actions, const FlowerCounts& handFlower,
                  const FlowerCounts& lockedFlower, bool trustee, bool hold, bool watching);
  // The player's guangsheng (0x10) and hua (0x20) choices; nothing without one.
  void ShowDeclarations(std::uint8_t card, std::uint8_t actions, const tagCardList& guangsheng,
                        const tagCardList& hua, const FlowerCounts& handFlower, bool trustee);
  // The chi choice (0x40 only); `fresh` drops the rows first.
  void AddChi(std::uint8_t action, std::uint8_t card, bool fresh, bool trustee, bool watching);
  void Show(bool show);
  void Hide(bool show);
  void SetTrustee(bool trustee);
  bool IsShown() const { return shown_; }
  std::uint8_t Actions() const { return actions_; }
  std::uint8_t Card() const { return card_; }
  const std::vector<Row>& Rows() const { return rows_; }
  std::uint8_t Picked() const { return picked_; }
  hge::CHgeButtonObject& ChiButton() { return chi_; }
  hge::CHgeButtonObject& GiveUpButton() { return giveUp_; }
  // The row under (x, y) on a client of width x height, picked; null outside.
  const Row* HitTest(float x, float y, float width, float height);
  void Draw(float width, float height);

 private:
  void Reset(std::uint8_t card, std::uint8_t actions);
  void Buttons(bool chi, bool giveUp);

  std::uint8_t actions_ = 0;
  std::uint8_t card_ = 0;
  std::uint8_t picked_ = 0xFF;
  std::vector<Row> rows_;
  hge::CHgeSpriteObject top_, mid_, bottom_, icons_;
  float iconX_ = 0, iconY_ = 0;
  hge::CHgeButtonObject chi_, giveUp_;
  bool shown_ = false;
};

}  // namespace pallowe
