// The claim window: one row per weave the player may make with the card just
// played or drawn (对, 吃, 开毛), or one row per kind held four times (毛); a
// click on a row answers through the dialog, the pass button declines. The
// win button stays disabled: wins come through the win-offer window.
#pragma once

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace orrick {

class CClaimWindow : public CWnd {
 public:
  static constexpr int kWidth = 173;
  static constexpr int kRowHeight = 55;
  static constexpr int kMaxMaoRows = 4;
  static constexpr UINT kWinButton = 100;
  static constexpr UINT kPassButton = 101;
  static constexpr BYTE kNoRow = 255;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Offers of `card`: the bits 0x20, 0x08 and 0x02 of `mask`, one row each.
  void ShowClaimChoices(BYTE card, BYTE mask);
  // The kinds held four times; at most four rows.
  void ShowMaoChoices(const BYTE* cards, BYTE count);
  // The window's right edge and bottom in the view.
  void SetBenchmarkPos(int x, int y);
  void RecalcLayout();

  BYTE GetRowCount() const { return m_cbRows; }
  BYTE GetHoverRow() const { return m_cbHover; }
  // The answer of a row (action and card); false for no such row.
  bool RowAnswer(int row, BYTE* action, BYTE* card) const;
  // The cards a row shows and its label cell; 0 cards for no such row.
  int RowCards(int row, BYTE cards[4], int* labelCell) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }  // the paint covers it all
  void OnPaint() override;
  const MessageMap* GetMessageMap() const override;

 private:
  void ShowRows();
  void OnWin();
  void OnPass();

  BYTE m_cbMask = 0;
  BYTE m_cbCard = 0;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BYTE m_cbFourCards[kMaxMaoRows] = {};
  BYTE m_cbRows = 0;
  BYTE m_cbHover = kNoRow;
  CSkinButton m_btWin;
  CSkinButton m_btPass;
  CSkinImage m_ImageTop;
  CSkinImage m_ImageMiddle;
  CSkinImage m_ImageBottom;
  CSkinImage m_ImageLabels;
};

}  // namespace orrick
