// The component "Glyphpad": the information box and the emoticon picker,
// 121 emoticons in 11 rows of 11, each with its code text ("/:001" to
// "/:121") that chat text carries. A pick posts WM_USER + 100 with the index
// to the owner and hides the picker. The faces are drawn, or taken from a
// sheet the owner gives (the pictures its chat shows). Built into the
// client: a window of a library of its own would need a toolkit of its own.
#pragma once

#include "win/afxwin.h"

namespace glyphpad {

inline constexpr UINT WM_EXPRESSION_PICKED = WM_USER + 100;

// A message box over `owner` (none: the application's), style as MessageBox.
int ShowInformation(LPCTSTR text, CWnd* owner, UINT style);

struct tagExpressionItem {
  int nIndex = -1;
  char szCode[8] = {};  // "/:001"
};

// Appends the code of item `index` to the text of `input` and focuses it:
// the new length, where the caller puts the caret, or -1 outside the items.
int AppendExpressCode(int index, CWnd& input);

class CExpression : public CWnd {
 public:
  static constexpr int kItems = 121;
  static constexpr int kColumns = 11;
  static constexpr int kCell = 26;

  // A popup over `owner`, hidden until shown.
  bool CreateExpression(CWnd* owner);
  // Made over `owner` on first use, then shown and focused with its
  // bottom-right corner at the top-right of `button`.
  bool PopUpAbove(CWnd* owner, CWnd& button);
  CSize GetFixSize() const { return CSize(kColumns * kCell + 2, (kItems / kColumns) * kCell + 2); }
  // The item at `index` (0-120); false, with nothing written, outside.
  static bool GetExpressItem(int index, tagExpressionItem& item);
  // The item under a client point; -1 for none.
  static int HitItem(CPoint point);
  int GetHoverItem() const { return m_nHover; }
  // Draws face n from `sheet` instead: its 21 x 21 area at
  // (n % 11 * 26 + 3, n / 11 * 26 + 3), `transparent` left out. The sheet
  // stays the caller's.
  void SetPictures(HBITMAP sheet, COLORREF transparent);

  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnKillFocus(CWnd* next) override;

 private:
  CWnd* m_pOwner = nullptr;
  int m_nHover = -1;
  HBITMAP m_hSheet = nullptr;
  COLORREF m_crTransparent = 0;
};

}  // namespace glyphpad
