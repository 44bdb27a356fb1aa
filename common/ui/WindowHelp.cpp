#include "common/ui/WindowHelp.h"

namespace common {

void PostToMainWindow(UINT message, WPARAM wp, LPARAM lp) {
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
  if (main != nullptr && main->GetSafeHwnd() != nullptr) main->PostMessage(message, wp, lp);
}

CBufferedPaint::CBufferedPaint(CWnd* wnd) : m_paint(wnd) {
  wnd->GetClientRect(&client);
  dc.CreateCompatibleDC(&m_paint);
  m_bitmap.CreateCompatibleBitmap(&m_paint, client.Width(), client.Height());
  m_old = dc.SelectObject(&m_bitmap);
}

CBufferedPaint::~CBufferedPaint() {
  m_paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(m_old);
}

void CDraggedByBody::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

}  // namespace common
