/*
 * Shows a short text in a balloon-shaped popup window, driven by two timers. Texts are registered
 * per window handle; a show request copies the matching text and the anchor and starts the delay
 * timer. When that fires, the window is shaped, placed and shown, and a second timer hides it once
 * the cursor is no longer on the anchor. Shaping and painting derive their geometry from the same
 * measurement, so they agree as long as text, font and icon stay the same. The window must be
 * created before a show request can succeed.
 */
#include "fenrow/controls/BalloonTip.h"

namespace fenrow {

CBalloonTip::CBalloonTip() : m_lpszClassName(AfxRegisterWndClass(0)) {}

CBalloonTip::~CBalloonTip() { m_Tools.clear(); }

// The popup starts with zero size and without WS_VISIBLE; it gets its real size and is shown only
// when the delay has run out.
bool CBalloonTip::Create(CWnd* parent) {
  if (!CreateEx(0, m_lpszClassName, nullptr, WS_POPUP, 0, 0, 0, 0, parent ? parent->GetSafeHwnd() : nullptr,
                nullptr))
    return false;
  m_pFont = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  return true;
}

int CBalloonTip::OnCreate(LPCREATESTRUCT cs) { return CWnd::OnCreate(cs) == -1 ? -1 : 0; }

void CBalloonTip::AddTool(CWnd* control, LPCTSTR text, UINT flags) {
  if (control == nullptr) return;
  // The handle is the key, so the control needs its window by now, and an entry no longer matches
  // if that window is recreated.
  m_Tools[control->GetSafeHwnd()] = Tool{CString(text), flags};
}

bool CBalloonTip::ShowTool(CWnd* control, POINT anchor) {
  auto it = control != nullptr ? m_Tools.find(control->GetSafeHwnd()) : m_Tools.end();
  if (it == m_Tools.end() || !GetSafeHwnd()) return false;
  m_strText = it->second.text;
  m_ptAnchor = anchor;
  // m_nTimer holds whichever of the two timers is running, or 0. Stopping it restarts a pending
  // delay, or ends the watch of a balloon that is still up.
  if (m_nTimer != 0) KillTimer(m_nTimer);
  m_nTimer = SetTimer(kShowTimer, kShowDelay);
  return true;
}

CRect CBalloonTip::BodyRect(CDC* dc) {
  CRect rect(0, 0, 0, 0);
  CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  // DT_CALCRECT only measures. A text of 60 x 14 grows to 84 x 34 with the margins, and an icon 32
  // wide makes that 121 x 34. InflateRect also moves the origin to (-12, -10), which OnPaint has
  // to undo.
  dc->DrawText(m_strText, &rect, DT_CALCRECT);
  if (old) dc->SelectObject(old);
  rect.InflateRect(12, 10);
  if (m_hIcon != nullptr) {
    rect.right += m_nIconWidth + 5;
    if (rect.Height() < m_nIconHeight) rect.bottom = rect.top + m_nIconHeight;
  }
  return rect;
}

bool CBalloonTip::CreateBalloonRegion(CDC* dc, CRgn* region, CSize* size) {
  const CRect body = BodyRect(dc);
  const int w = body.Width(), h = body.Height();
  CRgn round, pointer;
  round.CreateRoundRectRgn(0, 0, w, h, 12, 10);
  // For a body of 84 x 34 the points are (72, 24), (72, 49) and (47, 24): the triangle starts
  // inside the body, so the union has no gap, and its tip hangs 15 below.
  const POINT tip[3] = {{w - 12, h - 10}, {w - 12, h + 15}, {w - 37, h - 10}};
  pointer.CreatePolygonRgn(tip, 3, ALTERNATE);
  region->DeleteObject();
  // CombineRgn needs an existing destination region, so this rectangle is only a placeholder that
  // the union replaces.
  region->CreateRectRgn(0, 0, w, h + 25);
  region->CombineRgn(&round, &pointer, RGN_OR);
  if (size != nullptr) *size = CSize(w, h + 25);
  return true;
}

void CBalloonTip::OnTimer(UINT_PTR id) {
  if (id == kShowTimer) {
    // Windows timers repeat until killed, and the delay must fire just once.
    KillTimer(kShowTimer);
    CClientDC dc(this);
    CRgn region;
    CSize size;
    CreateBalloonRegion(&dc, &region, &size);
    // After SetWindowRgn the system owns the region, hence the Detach. The offsets below put the
    // pointer's tip on the anchor: with a size of 84 x 59 and the anchor at (500, 300) the window
    // goes to (428, 251), and the tip at (72, 49) inside it lands on (500, 300).
    SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_ptAnchor.x - size.cx + 12, m_ptAnchor.y - size.cy + 10, size.cx, size.cy,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_nTimer = SetTimer(kWatchTimer, kWatchPeriod);
    Invalidate(FALSE);
  } else if (id == kWatchTimer) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The comparison is exact, so a move of one pixel hides the balloon at the next check. An
    // anchor other than the cursor position is therefore dropped at the first check.
    if (cursor.x == m_ptAnchor.x && cursor.y == m_ptAnchor.y) return;
    KillTimer(kWatchTimer);
    m_nTimer = 0;
    ShowWindow(SW_HIDE);
  } else {
    CWnd::OnTimer(id);
  }
}

void CBalloonTip::OnDestroy() {
  if (m_nTimer != 0) KillTimer(m_nTimer);
  m_nTimer = 0;
  CWnd::OnDestroy();
}

void CBalloonTip::OnPaint() {
  CPaintDC dc(this);
  CBrush fill, outer, inner;
  fill.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  outer.CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR));
  inner.CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
  CRgn region;
  CreateBalloonRegion(&dc, &region, nullptr);
  dc.FillRgn(&region, &fill);
  // The wide frame comes first; the one-pixel frame then covers its outermost line and leaves the
  // rest as a lighter band inside.
  dc.FrameRgn(&region, &outer, 3, 3);
  dc.FrameRgn(&region, &inner, 1, 1);
  CRect text = BodyRect(&dc);
  // Deflating brings the rectangle back to (0, 0), and the offset then moves it inside the
  // margins, further right when an icon is drawn.
  text.DeflateRect(12, 10);
  text.OffsetRect(12, 10);
  if (m_hIcon != nullptr) text.OffsetRect(m_nIconWidth + 5, 0);
  CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  const int mode = dc.SetBkMode(TRANSPARENT);
  dc.DrawText(m_strText, &text, 0);
  dc.SetBkMode(mode);
  if (old) dc.SelectObject(old);
  if (m_hIcon != nullptr) ::DrawIconEx(dc, 12, 10, m_hIcon, m_nIconWidth, m_nIconHeight, 0, nullptr, DI_NORMAL);
}

}  // namespace fenrow
