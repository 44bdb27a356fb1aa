/*
 * Paints and runs the skin's small controls and draws picture frames around rectangles. A press on
 * a movable splitter captures the mouse, moves then place the bar within its range, and the
 * release reports the final place to the sink. The combo box draws its frame over the base
 * control's painting, and its timer asks for a repaint when the mouse has entered or left. Frame
 * pictures are loaded before their sizes are used, because an unloaded picture measures 0.
 */
#include "platform/skin/SkinControls.h"

#include "platform/skin/SkinArt.h"

// The lambda runs once, at the first call, and later calls return the same object. Callers share
// it, so none may delete it or change it.
CFont* CSkinResourceManager::GetDefaultFont() {
  static CFont* font = [] {
    auto* f = new CFont;  // lives as long as the program, as stock fonts do
    // A negative height asks for the character height, so -12 means 12 pixels without the internal
    // leading.
    f->CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    return f;
  }();
  return font;
}

// ---- CSkinSplitter -----------------------------------------------------------------

BOOL CSkinSplitter::Create(CWnd* parent, UINT id, const RECT& rect) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id);
}

void CSkinSplitter::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  skin::FillGradient(dc.m_hDC, r, RGB(200, 212, 232), RGB(160, 180, 212));
  // Light on the top and left, dark on the bottom and right, which makes the bar look raised.
  dc.Draw3dRect(&r, RGB(230, 236, 246), RGB(110, 130, 170));
}

BOOL CSkinSplitter::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_type == SplitterType_Fixed) return CWnd::OnSetCursor(wnd, hitTest, message);
  // The system size cursors: 32645 up-down, 32644 left-right.
  SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(m_type == SplitterType_Hor ? 32645 : 32644)));
  // TRUE ends the cursor handling, otherwise the default would put the arrow back.
  return TRUE;
}

void CSkinSplitter::OnLButtonDown(UINT flags, CPoint point) {
  if (m_type == SplitterType_Fixed) {
    // A fixed bar only reports the press, with the point in the bar's own coordinates, and starts
    // no drag.
    if (m_sink) m_sink->OnSplitterButton(this, point);
    return;
  }
  m_dragging = true;
  // The grab point is kept in the bar's coordinates, so the same spot of the bar stays under the
  // mouse during the drag.
  m_grab = point;
  // With the capture, moves and the release still arrive when the mouse runs off the narrow bar.
  SetCapture();
}

void CSkinSplitter::OnMouseMove(UINT flags, CPoint point) {
  if (!m_dragging) return;
  CRect r;
  GetWindowRect(&r);
  CWnd* parent = GetParent();
  if (parent) parent->ScreenToClient(&r);
  // The point is relative to the bar, which itself moves, so the place is worked out afresh from
  // the current rectangle. With the left edge at 200, a grab at x 3 and the mouse now at x 10, pos
  // is 207; a maximum of 205 then holds it at 205.
  int pos = m_type == SplitterType_Hor ? r.top + point.y - m_grab.y : r.left + point.x - m_grab.x;
  pos = pos < m_min ? m_min : pos > m_max ? m_max : pos;
  if (m_type == SplitterType_Hor)
    SetWindowPos(nullptr, r.left, pos, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    SetWindowPos(nullptr, pos, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinSplitter::OnLButtonUp(UINT flags, CPoint point) {
  // A release without a drag, as on a fixed bar, reports nothing.
  if (!m_dragging) return;
  m_dragging = false;
  ReleaseCapture();
  CRect r;
  GetWindowRect(&r);
  CWnd* parent = GetParent();
  if (parent) parent->ScreenToClient(&r);
  // The rectangle is read back from the window, so the sink gets the place after clamping.
  if (m_sink) m_sink->OnSplitterEvent(this, static_cast<UINT>(GetDlgCtrlID()), r.left, r.top);
}

// ---- CSkinRichEdit -------------------------------------------------------------------

BOOL CSkinRichEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CRichEditCtrl::Create(style, rect, parent, id)) return FALSE;
  // FALSE selects the given colour instead of the system's window colour. The window must exist
  // before these calls.
  SetBackgroundColor(FALSE, skin::kChatBack);
  SetReadOnly(TRUE);
  return TRUE;
}

// ---- CSkinAide -------------------------------------------------------------------------

bool CSkinAide::GetEncircleInfo(tagEncircleInfo& info, tagEncircleImage& images) {
  // Loading stops at the first failure. The sizes are still filled in, with 0 for a picture that
  // isn't loaded, so the result must be checked before they are trusted as a full set.
  bool ok = images.ImageTM.LoadImage() && images.ImageBM.LoadImage() && images.ImageML.LoadImage() &&
            images.ImageMR.LoadImage();
  info.nTBorder = images.ImageTM.GetHeight();
  info.nBBorder = images.ImageBM.GetHeight();
  info.nLBorder = images.ImageML.GetWidth();
  info.nRBorder = images.ImageMR.GetWidth();
  return ok;
}

namespace {
// Repeats `image` along a span, the last copy cut to fit.
void Repeat(CDC* dc, CSkinImage& image, int x, int y, int length, bool across) {
  int step = across ? image.GetWidth() : image.GetHeight();
  // A picture without a size would never advance the loop.
  if (step <= 0) return;
  for (int at = 0; at < length; at += step) {
    // A step of 10 over a length of 25 draws parts of 10, 10 and 5. A length of 0 or less draws
    // nothing.
    int part = length - at < step ? length - at : step;
    if (across)
      image.AlphaDrawImage(dc, x + at, y, part, image.GetHeight(), 0, 0, skin::kKeyColour);
    else
      image.AlphaDrawImage(dc, x, y + at, image.GetWidth(), part, 0, 0, skin::kKeyColour);
  }
}
}  // namespace

bool CSkinAide::DrawEncircleFrame(CDC* dc, const CRect& rect, tagEncircleImage& images) {
  if (!dc) return false;
  CSkinImage* all[] = {&images.ImageTL, &images.ImageTM, &images.ImageTR, &images.ImageML,
                       &images.ImageMR, &images.ImageBL, &images.ImageBM, &images.ImageBR};
  // All eight are loaded before the first draw, so a missing picture leaves the target untouched.
  for (CSkinImage* image : all)
    if (!image->LoadImage()) return false;
  const int tlw = images.ImageTL.GetWidth(), trw = images.ImageTR.GetWidth();
  const int blw = images.ImageBL.GetWidth(), brw = images.ImageBR.GetWidth();
  const int bh = images.ImageBM.GetHeight();
  // The edge fills what the corners leave: a width of 100 with corners 8 and 12 wide gives a span
  // of 80 starting at 8.
  Repeat(dc, images.ImageTM, rect.left + tlw, rect.top, rect.Width() - tlw - trw, true);
  Repeat(dc, images.ImageBM, rect.left + blw, rect.bottom - bh, rect.Width() - blw - brw, true);
  Repeat(dc, images.ImageML, rect.left, rect.top + images.ImageTL.GetHeight(),
         rect.Height() - images.ImageTL.GetHeight() - images.ImageBL.GetHeight(), false);
  Repeat(dc, images.ImageMR, rect.right - images.ImageMR.GetWidth(), rect.top + images.ImageTR.GetHeight(),
         rect.Height() - images.ImageTR.GetHeight() - images.ImageBR.GetHeight(), false);
  // Corners go last and so lie over any edge picture that reaches into them.
  images.ImageTL.AlphaDrawImage(dc, rect.left, rect.top, skin::kKeyColour);
  images.ImageTR.AlphaDrawImage(dc, rect.right - trw, rect.top, skin::kKeyColour);
  images.ImageBL.AlphaDrawImage(dc, rect.left, rect.bottom - images.ImageBL.GetHeight(), skin::kKeyColour);
  images.ImageBR.AlphaDrawImage(dc, rect.right - brw, rect.bottom - images.ImageBR.GetHeight(), skin::kKeyColour);
  return true;
}

// ---- CSkinComboBox ---------------------------------------------------------------

void CSkinComboBox::OnPaint() {
  // The base control paints first, otherwise it would cover the frame.
  CComboBox::OnPaint();
  CClientDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.Draw3dRect(&rc, m_raised ? m_raisedOut : m_normalOut, m_raised ? m_raisedOut : m_normalOut);
  if (m_raised) {
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, m_raisedIn, m_raisedIn);
  }
}

void CSkinComboBox::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) return CComboBox::OnTimer(id);
  POINT cursor{};
  CRect box;
  GetWindowRect(&box);
  // Both the cursor and the box are in screen coordinates. If the cursor can't be read, the mouse
  // counts as outside.
  const bool over = ::GetCursorPos(&cursor) && box.PtInRect(cursor);
  // Only a change repaints, so the repeated ticks cause no flicker.
  if (over == m_raised) return;
  m_raised = over;
  Invalidate(FALSE);
}
