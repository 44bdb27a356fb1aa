// The claim window: one row per chi, peng and gang the player may take, with
// the tiles the meld would hold, and the win, ready and give-up buttons. A
// click posts the choice to the game dialog; the dialog hides the window.
#pragma once

#include "keswin/rules/GameRules.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace keswin {


class CClaimWindow : public CWnd {
 public:
  static constexpr int kWidth = 173;
  static constexpr int kRowHeight = 55;
  static constexpr UINT kWinButton = 100;
  static constexpr UINT kListenButton = 101;
  static constexpr UINT kGiveUpButton = 102;
  static constexpr UINT kRowCursor = 147;
  static constexpr BYTE kNoRow = 0xFF;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Fills the window with an offer and shows it.
  void SetControlInfo(BYTE tile, BYTE actionMask, const tagGangInfo& gangInfo);
  // The window's bottom-right corner in the view.
  void SetBenchmarkPos(int x, int y);
  void RectifyControl();

  BYTE GetRowCount() const { return m_cbRowCount; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;
  const MessageMap* GetMessageMap() const override;

 private:
  void OnWin();
  void OnListen();
  void OnGiveUp();
  int ChiPengRows() const;

  BYTE m_cbActionMask = 0;
  BYTE m_cbTile = 0;
  BYTE m_cbGangTiles[MAX_GANG] = {};
  BYTE m_cbLaiziGangTile = 0;
  BYTE m_cbPiGangTile = 0;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BYTE m_cbRowCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  CSkinButton m_btWin;
  CSkinButton m_btListen;
  CSkinButton m_btGiveUp;
  CSkinImage m_ImageTop;
  CSkinImage m_ImageMiddle;
  CSkinImage m_ImageBottom;
  CSkinImage m_ImageLabels;
};

}  // namespace keswin
