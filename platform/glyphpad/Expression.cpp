/*
 * A popup grid of faces from which the user picks one to put into a text. PopUpAbove creates the
 * window when needed and shows it over a button; a click hides it and posts the cell's index to
 * the owner as WM_EXPRESSION_PICKED. AppendExpressCode turns such an index into a text code at the
 * end of an input. Painting and hit testing use the same cell layout, so the two must change
 * together.
 */
#include "platform/glyphpad/Expression.h"

#include <cstdio>

namespace glyphpad {

int ShowInformation(LPCTSTR text, CWnd* owner, UINT style) {
  if (owner && owner->GetSafeHwnd()) return owner->MessageBox(text, "提示", style);
  return AfxMessageBox(text, style);
}

bool CExpression::CreateExpression(CWnd* owner) {
  m_pOwner = owner;
  const CSize size = GetFixSize();
  return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_BORDER, CRect(0, 0, size.cx, size.cy),
                  owner, 0) != FALSE;
}

// Returns the new text length, or -1 for a bad index, in which case the input is left untouched.
int AppendExpressCode(int index, CWnd& input) {
  tagExpressionItem item;
  if (!CExpression::GetExpressItem(index, item)) return -1;
  CString text;
  input.GetWindowText(text);
  text += item.szCode;
  input.SetWindowText(text);
  input.SetFocus();
  return text.GetLength();
}

bool CExpression::PopUpAbove(CWnd* owner, CWnd& button) {
  // An existing window is reused, and the owner passed then is ignored: picks still go to the one
  // it was created with.
  if (!GetSafeHwnd() && !CreateExpression(owner)) return false;
  const CSize size = GetFixSize();
  CRect rc;
  button.GetWindowRect(&rc);
  SetWindowPos(nullptr, rc.right - size.cx, rc.top - size.cy, size.cx, size.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
  // The popup needs the focus, because losing it is what hides the window again in OnKillFocus.
  SetFocus();
  return true;
}

bool CExpression::GetExpressItem(int index, tagExpressionItem& item) {
  if (index < 0 || index >= kItems) return false;
  item.nIndex = index;
  // Codes count from 1: index 0 gives /:001.
  std::snprintf(item.szCode, sizeof item.szCode, "/:%03d", index + 1);
  return true;
}

int CExpression::HitItem(CPoint p) {
  // Tested before dividing, since integer division rounds toward zero: x = 0 would give -1 / kCell
  // = 0 and wrongly hit the first column.
  if (p.x < 1 || p.y < 1) return -1;
  const int column = (p.x - 1) / kCell, row = (p.y - 1) / kCell;
  if (column >= kColumns || row >= kItems / kColumns) return -1;
  return row * kColumns + column;
}

void CExpression::SetPictures(HBITMAP sheet, COLORREF transparent) {
  // Only the handle is stored and OnPaint selects it later, so the bitmap must stay valid while
  // the window can paint.
  m_hSheet = sheet;
  m_crTransparent = transparent;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CExpression::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(rc, RGB(248, 248, 240));
  HDC sheet = m_hSheet ? CreateCompatibleDC(dc.GetSafeHdc()) : nullptr;
  HGDIOBJ oldSheet = sheet ? SelectObject(sheet, m_hSheet) : nullptr;
  // Each face from the sheet, or drawn by its index: a round face, eyes and
  // a mouth that vary.
  for (int i = 0; i < kItems; ++i) {
    const int x = 1 + (i % kColumns) * kCell, y = 1 + (i / kColumns) * kCell;
    if (i == m_nHover) dc.FillSolidRect(x, y, kCell, kCell, RGB(200, 220, 255));
    if (sheet) {
      TransparentBlt(dc.GetSafeHdc(), x + 2, y + 2, 21, 21, sheet, (i % kColumns) * kCell + 3,
                     (i / kColumns) * kCell + 3, 21, 21, m_crTransparent);
      continue;
    }
    CBrush face(RGB(255, 200 + (i % 5) * 10, 60 + (i % 7) * 20));
    CBrush* old = dc.SelectObject(&face);
    dc.Ellipse(x + 3, y + 3, x + kCell - 3, y + kCell - 3);
    // The brush must be out of the device context before face is destroyed at the end of this
    // pass.
    dc.SelectObject(old);
    dc.FillSolidRect(x + 8, y + 9, 2, 2 + i % 3, RGB(40, 40, 40));
    dc.FillSolidRect(x + 16, y + 9, 2, 2 + (i / 3) % 3, RGB(40, 40, 40));
    dc.FillSolidRect(x + 9, y + 16 + (i % 4) / 2, 8 - (i % 3) * 2, 2, RGB(160, 40, 40));
  }
  if (sheet) {
    // The sheet is deselected before its context is deleted, which leaves the bitmap free for the
    // next paint.
    SelectObject(sheet, oldSheet);
    DeleteDC(sheet);
  }
}

void CExpression::OnMouseMove(UINT flags, CPoint point) {
  const int hover = HitItem(point);
  // Repaints only when the pointer enters another cell, not on every movement.
  if (hover != m_nHover) {
    m_nHover = hover;
    Invalidate(FALSE);
  }
  CWnd::OnMouseMove(flags, point);
}

void CExpression::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  const int index = HitItem(point);
  if (index < 0) return;
  ShowWindow(SW_HIDE);
  // Posted, not sent, so this handler finishes before the owner deals with the pick.
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(WM_EXPRESSION_PICKED, index, 0);
}

void CExpression::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  ShowWindow(SW_HIDE);
}

}  // namespace glyphpad
