#include "common/ui/WindowHelp.h"

namespace common {

namespace {

CWnd* MainWindow() {
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
  return main != nullptr && main->GetSafeHwnd() != nullptr ? main : nullptr;
}

}  // namespace

void PostToMainWindow(UINT message, WPARAM wp, LPARAM lp) {
  if (CWnd* main = MainWindow()) main->PostMessage(message, wp, lp);
}

LRESULT SendToMainWindow(UINT message, WPARAM wp, LPARAM lp) {
  CWnd* main = MainWindow();
  return main != nullptr ? main->SendMessage(message, wp, lp) : 0;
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

int CDraggedByBody::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const CSize size = BackgroundSize();
  if (size.cx > 0 && size.cy > 0) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void CDraggedByBody::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

}  // namespace common
