// The end-of-hand panel drawn through HGE: the three players' names and
// scores, the winner's and the giver's marks, the winning hand group by group
// with each group's hu points, the total and the winning kinds. The player
// can drag it. Filled from the score record the controller builds at the end
// of a hand; names are GBK fields that need not end with a zero.
#pragma once

#include <cstdint>
#include <vector>

#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeObjects.h"
#include "hge/layer/HgeResourceManager.h"
#include "tessik/controls/CardStrip.h"
#include "tessik/rules/GameRules.h"

namespace tessik {

#pragma pack(push, 1)
struct tagScoreInfo {
  std::uint8_t cbHuCard;         // winning card, 0 none
  std::uint16_t wWinUser;        // outside 0-2: none
  std::uint16_t wProvideUser;    // the chair that gave the winning card
  std::uint32_t dwReserved[2];   // carried, not shown
  std::int64_t lGameScore[3];
  char szUserName[3][32];
  tagHuAnalysis HuAnalysis;      // the winning layout
  std::uint8_t cbShowMulti;      // shown with two or three digits
  std::uint8_t cbShowSingle;     // shown with one digit
  std::uint16_t wHuKind[5];      // winning-kind flags
};
#pragma pack(pop)
static_assert(sizeof(tagScoreInfo) == 198);

class CHgeScoreView {
 public:
  CHgeScoreView();
  virtual ~CHgeScoreView() = default;

  void LoadSprites(hge::CHgeResourceManager* manager, hge::CHgeGui* gui);
  void SetScoreInfo(const tagScoreInfo& info);
  const tagScoreInfo& GetScoreInfo() const { return info_; }
  void Show(bool show) { visible_ = show ? 1 : 0; }
  void SetPosition(int x, int y) {
    x_ = static_cast<float>(x);
    y_ = static_cast<float>(y);
  }
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  // The screen rectangle as last computed, and whether it never was.
  void GetRect(hge::CHgeRect* out, bool* notComputed) const;
  void UpdateRect();
  // Updates the rectangle, then tells whether the view is shown.
  bool IsShown();
  void OnLButton(bool down, float x, float y);
  void OnMouseMove(float x, float y);
  void Render();
  std::uint8_t GetGroupPoints(int group) const { return groupPoints_[group]; }

 private:
  enum Slot { BACKGROUND, HUPAI, FANGPAO, HUKIND, BIG_DIGITS, TOTAL_DIGITS, MULTI_DIGITS, GROUP_DIGITS,
              SINGLE_DIGITS, CARDS, SLOT_COUNT };
  void DrawDigit(Slot slot, float cellWidth, int digit, float x, float y);

  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  std::uint8_t notComputed_ = 1;
  std::uint8_t dragging_ = 0;
  float grabX_ = 0, grabY_ = 0;
  CGameRules rules_;
  tagScoreInfo info_{};
  std::vector<hge::CHgeSpriteObject> sprites_;
  float x_ = 0, y_ = 0;
  std::uint8_t visible_ = 0;
  std::uint8_t groupPoints_[MAX_HU_GROUPS] = {};
  float originX_[SLOT_COUNT] = {}, originY_[SLOT_COUNT] = {};
  hge::CHgeGui* gui_ = nullptr;
  hge::CHgeResourceManager* manager_ = nullptr;
};

}  // namespace tessik
