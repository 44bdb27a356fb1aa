/*
 * Creates, sizes, shows and paints the result window. OnCreate fits it to the background picture,
 * and OnPaint lays down that picture before the game's DrawResult.
 */
#include "zipai/controls/ResultWindows.h"

#include "common/ui/OutlinedText.h"

namespace zipai {

void ResultText(CDC* dc, const CString& text, int x, int y) {
  common::DrawOutlinedText(dc, text, RGB(0, 0, 0), RGB(100, 100, 100), x, y);
}

BOOL CResultWindowBase::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CResultWindowBase::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  ::SetClassLongPtr(m_hWnd, GCL_HBRBACKGROUND, 0);
  m_ImageBack.SetLoadInfo(kBackground, AfxGetInstanceHandle());
  if (m_ImageBack.LoadImage())
    SetWindowPos(nullptr, 0, 0, m_ImageBack.GetWidth(), m_ImageBack.GetHeight(), SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void CResultWindowBase::ShowOrHide(BYTE show) {
  if (!GetSafeHwnd()) return;
  EnableWindow(TRUE);
  ShowWindow(show == 1 ? SW_SHOW : SW_HIDE);
  // No erase is requested, since OnPaint copies the background over the window itself.
  Invalidate(FALSE);
}

void CResultWindowBase::OnPaint() {
  common::CBufferedPaint paint(this);
  m_ImageBack.BitBlt(paint.dc, 0, 0);
  DrawResult(&paint.dc);
}

}  // namespace zipai
