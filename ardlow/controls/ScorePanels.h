// The score panels of Ardlow's drawn table, GUI objects of the engine's GUI:
// CUserTipsPanel slides in from the table's edge while the mouse is over it
// and shows each seat's name, last-hand score and running total;
// CGameEndPanel shows the names and scores of the hand just ended. Names are
// GBK as the frame keeps them. Leaves out where the scores come from.
#pragma once

#include <cstdint>
#include <string>

#include "doudizhu/rules/HistoryScore.h"
#include "hge/layer/HgeGlyphFont.h"
#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeResourceManager.h"

namespace ardlow {

using doudizhu::tagHistoryScore;

inline constexpr int kNameLength = 32;

// A GBK name as the table draws it: up to 15 characters whole, a longer one
// cut to 15 and "…".
std::string DisplayName(const char* gbk, std::size_t size = kNameLength);

class CUserTipsPanel : public hge::CHgeGuiControl {
 public:
  static constexpr float kStepSeconds = 0.03f;
  static constexpr float kStepPixels = 4;
  static constexpr float kPeek = 30;  // pixels left inside the table when slid back

  CUserTipsPanel(int id, hge::CHgeResourceManager* manager);

  void SetSeat(std::uint16_t chair, const char* name, const tagHistoryScore* entry);
  void ClearSeat(std::uint16_t chair);
  // The anchor on the edge of `side` (0 left, 1 top, 2 right, 3 bottom) and
  // the other coordinate of the top-left corner.
  void SetPosition(float x, float y, std::uint32_t side);
  // The mouse in table coordinates, once a frame.
  void MouseMove(float x, float y);
  void Update(float dt) override;
  void Render() override;

  bool IsHover() const { return m_cbHover != 0; }
  bool IsMoving() const { return m_cbMoving != 0; }
  bool IsShown() const { return m_cbShown != 0; }
  float Left() const { return rect.x1; }
  float Top() const { return rect.y1; }
  float Inside() const { return m_fInside; }
  std::int64_t TurnScore(std::uint16_t chair) const { return chair < 3 ? m_lTurn[chair] : 0; }
  std::int64_t TotalScore(std::uint16_t chair) const { return chair < 3 ? m_lTotal[chair] : 0; }

 private:
  void Place();

  std::uint8_t m_cbHover = 0, m_cbMoving = 0, m_cbShown = 0;
  float m_fX = 0, m_fY = 0, m_fWidth = 0, m_fHeight = 0;
  float m_fInside = kPeek;  // pixels of the panel inside the table
  std::uint32_t m_nSide = 2;
  std::int64_t m_lTurn[3] = {}, m_lTotal[3] = {};
  char m_szName[3][kNameLength + 1] = {};
  hge::CHgeSprite* m_pImage = nullptr;
  hge::CHgeGlyphFont* m_pFont = nullptr;
  static float s_fTimer;  // shared by every such panel
};

class CGameEndPanel : public hge::CHgeGuiControl {
 public:
  CGameEndPanel(int id, hge::CHgeResourceManager* manager);

  void SetSeat(std::uint16_t chair, const char* name, std::int64_t score);
  void SetPosition(float x, float y);
  void SetVisible(bool flag) { bVisible = flag; }
  void Render() override;

  std::int64_t Score(std::uint16_t chair) const { return chair < 3 ? m_lScore[chair] : 0; }
  // The mark a row shows: 1 won, -1 lost, 0 none.
  int Mark(std::uint16_t chair) const;

 private:
  std::int64_t m_lScore[3] = {};
  char m_szName[3][kNameLength + 1] = {};
  float m_fX = 0, m_fY = 0;
  hge::CHgeSprite* m_pImage = nullptr;
  hge::CHgeSprite* m_pWin = nullptr;
  hge::CHgeSprite* m_pLost = nullptr;
  hge::CHgeGlyphFont* m_pFont = nullptr;
};

}  // namespace ardlow
