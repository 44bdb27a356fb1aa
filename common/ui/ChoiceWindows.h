// The choice windows the card clients share: CClaimWindowBase, rows of claims
// above a win and a pass button, placed by its bottom-right corner; and
// COfferWindowBase, the band that offers a win, centred in its parent and
// dragged by its body. Both post their answers (action, card) to the game
// dialog. A client's window fills the hooks: how many rows and what a row
// answers and shows, or how wide its offer is and what it shows. Left out:
// the cards, the labels and the texts drawn on them.
#pragma once

#include "common/ui/WindowHelp.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace common {

// The pictures and answers of a window with a win and a pass button.
struct ChoiceButtons {
  UINT winButton;  // control ids
  UINT passButton;
  UINT winBitmap;  // five-state button strips
  UINT passBitmap;
  UINT message;  // posted to the main window: (action, card)
  WPARAM winAction;
  WPARAM passAction;
};

class CClaimWindowBase : public CWnd {
 public:
  static constexpr int kWidth = 173;
  static constexpr BYTE kNoRow = 255;

  struct Look {
    ChoiceButtons buttons;
    int rowHeight;
    UINT rowCursor;  // cursor resource over a row
    UINT top;        // the band: top picture, a middle tiled down, the bottom
    UINT middle;
    UINT bottom;
    int width = kWidth;  // the band's width; the buttons keep to its right end
  };

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The window's right edge and bottom in the view.
  void SetBenchmarkPos(int x, int y);
  // The look's width wide, (rows x row height + 41, + 5 with rows) high,
  // the buttons 9 pixels above the bottom.
  void RecalcLayout();

  BYTE GetRowCount() const { return m_cbRowCount; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  // The pass button, for a window whose offers may forbid passing.
  CSkinButton& PassButton() { return m_btPass; }
  // The answer of a row (action and card); false for no such row.
  virtual bool RowAnswer(int row, BYTE* action, BYTE* card) const = 0;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  // Posts the hovered row's answer.
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }  // the paint covers it all
  void OnPaint() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 protected:
  explicit CClaimWindowBase(const Look& look) : m_Look(look) {}

  // `rows` rows from now: none hovered, the win button disabled, laid out
  // and shown.
  void ShowRows(BYTE rows);
  // Draws row `row` (its top at `top`); the band is painted.
  virtual void DrawRow(CDC* dc, int row, int top) = 0;
  // The hovered row's frame, `height` tall.
  void FrameRow(CDC* dc, int top, int height);

  CSkinButton m_btWin;
  CSkinButton m_btPass;

 private:
  Look m_Look;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BYTE m_cbRowCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  CSkinImage m_ImageTop;
  CSkinImage m_ImageMiddle;
  CSkinImage m_ImageBottom;
};

class COfferWindowBase : public CDraggedByBody {
 public:
  static constexpr int kHeight = 148;

  struct Look {
    ChoiceButtons buttons;
    UINT left;  // the band: left edge, a middle tiled across, right edge
    UINT middle;
    UINT right;
  };

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The anchor the window is placed at before it centres itself.
  void SetPosition(int x, int y);
  // LayoutWidth() wide, moved to the anchor, centred in the parent; the win
  // button 100 pixels from the right end, the pass button 50 before it.
  void RecalcLayout();
  virtual int LayoutWidth() const = 0;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }  // the paint covers it all
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 protected:
  explicit COfferWindowBase(const Look& look) : m_Look(look) {}

  // Both buttons enabled; laid out, enabled, shown and repainted.
  void ShowOffer();
  // The band across `width` pixels, magenta transparent.
  void PaintBand(CDC* dc, int width);

  CSkinButton m_btWin;
  CSkinButton m_btPass;

 private:
  Look m_Look;
  int m_nX = 0;
  int m_nY = 0;
  int m_nShapedWidth = 0;  // the width the window region was cut for
  CSkinImage m_ImageLeft;
  CSkinImage m_ImageMiddle;
  CSkinImage m_ImageRight;
};

}  // namespace common
