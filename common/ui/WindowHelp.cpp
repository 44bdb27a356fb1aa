/*
 * Gives the windows their common plumbing: messages to the main window, flicker-free painting,
 * dragging, window shapes, and scopes that put a DC back as they found it.
 */
#include "common/ui/WindowHelp.h"

#include "platform/skin/SkinButton.h"
#include "win/surface.h"

namespace common {

namespace {

CWnd* MainWindow() {
  CWinThread* thread = AfxGetThread();
  CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
  // A main window without a handle counts as none; posts are then dropped and sends return 0.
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
  // Copies to the screen while the bitmap is still selected and m_paint is open; the old bitmap
  // then goes back so that m_bitmap can be deleted.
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
  // Pretends the caption was pressed, so Windows runs its own move loop.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
}

void ShapeToPainted(CWnd& wnd, int w, int h, COLORREF key, const std::function<void(CDC*)>& paint) {
  if (!wnd.GetSafeHwnd() || w <= 0 || h <= 0) return;
  // Starts filled with the key colour, so whatever `paint` leaves untouched falls outside the
  // region.
  gdi::Surface field(w, h, gdi::PixelFromColorref(key));
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&field, POINT{0, 0}, nullptr));
  paint(&dc);
  ::DeleteDC(dc.Detach());
  // The system owns the region once it is set, so it is not deleted here.
  wnd.SetWindowRgn(skin::RegionFromSurface(field, 0, 0, w, h, key), TRUE);
}

CPointFontScope::CPointFontScope(CDC* dc, int tenths, const char* face) : m_dc(dc) {
  font.CreatePointFont(tenths, face);
  m_old = dc->SelectObject(&font);
  m_mode = dc->SetBkMode(TRANSPARENT);
}

CPointFontScope::~CPointFontScope() {
  m_dc->SetBkMode(m_mode);
  // Deselects the font before its member is destroyed; the DC must outlive this scope.
  m_dc->SelectObject(m_old);
}

void CSizedPictureCache::Draw(CDC* dc, int w, int h, const std::function<void(CDC&)>& paint) {
  CDC mem;
  mem.CreateCompatibleDC(dc);
  // `paint` runs only for a new size or a missing bitmap, so changed content at the same size
  // still shows the old picture.
  if (m_size != CSize(w, h) || !m_bitmap.GetSafeHandle()) {
    m_bitmap.DeleteObject();
    m_bitmap.CreateCompatibleBitmap(dc, w, h);
    m_size = CSize(w, h);
    CBitmap* old = mem.SelectObject(&m_bitmap);
    paint(mem);
    mem.SelectObject(old);
  }
  CBitmap* old = mem.SelectObject(&m_bitmap);
  dc->BitBlt(0, 0, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

}  // namespace common
