// The ready-tip window above the player's hand: one column per tile the hand
// would wait on, with the count of it still unseen ("%d张"). The dialog and
// the view show and hide it; it only paints and follows the cursor.
#pragma once

#include "morvane/rules/GameRules.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace morvane {

class CTingTipWindow : public CWnd {
 public:
  static constexpr BYTE kNoRow = 0xFF;
  static constexpr int kBaseWidth = 120;
  static constexpr int kColumn = 56;
  static constexpr int kPad = 5;
  static constexpr int kHeight = 90;

  CTingTipWindow();

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Keeps the flagged kinds and their counts, resizes and repaints.
  void SetTingInfo(tagReadyTipInfo info);
  // The window's bottom-right corner in the parent.
  void SetBenchmarkPos(int x, int y);

  // 120 + 56 n, and 5 more when n > 0.
  static int WidthFor(int kinds) { return kBaseWidth + kColumn * kinds + (kinds > 0 ? kPad : 0); }
  BYTE GetKindCount() const { return m_cbKindCount; }
  int GetTotalRemaining() const { return m_lTotal; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  // The tip's picture, as the erase handler paints it.
  void Draw(CDC* dc);

  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

 private:
  void Place();

  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BYTE m_cbKindCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  BYTE m_cbFlags[MAX_INDEX] = {};
  int m_lRemaining[MAX_INDEX] = {};
  int m_lTotal = 0;
  CPngImage m_ImageLeft;
  CPngImage m_ImageMiddle;
  CPngImage m_ImageRight;
};

}  // namespace morvane
