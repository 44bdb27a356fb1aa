/*
 * Puts a choice to the player in two kinds of child window and posts the answer to the main
 * window. Creating a window makes its buttons and names its pictures; showing rows or an offer
 * then lays it out from the button sizes. Layout does nothing before the window exists, so
 * positions and row counts given early are only stored until then. Button clicks come back through
 * OnCommand, while a claim row is answered from the hover row that OnSetCursor keeps.
 */
#include "common/ui/ChoiceWindows.h"

#include <algorithm>

namespace common {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kHoverFrame = RGB(255, 255, 0);

// Both buttons of a choice window, the win button disabled when asked.
void CreateButtons(CWnd* parent, const ChoiceButtons& look, CSkinButton& win, CSkinButton& pass, bool winDisabled) {
  const HINSTANCE module = AfxGetInstanceHandle();
  // The empty rectangle is only a start: the layouts place the buttons by GetButtonSize and pass
  // SWP_NOSIZE.
  CRect empty;
  pass.Create(nullptr, WS_CHILD | WS_VISIBLE, empty, parent, look.passButton);
  win.Create(nullptr, WS_CHILD | WS_VISIBLE | (winDisabled ? WS_DISABLED : 0), empty, parent, look.winButton);
  win.SetButtonImage(look.winBitmap, module, false, 5);
  pass.SetButtonImage(look.passBitmap, module, false, 5);
}

// The button's answer for a command; false for another command.
bool Answer(const ChoiceButtons& look, WPARAM wp) {
  // False hands the command on to CWnd::OnCommand in both callers, so other controls keep working.
  if (HIWORD(wp) != BN_CLICKED) return false;
  const UINT id = LOWORD(wp);
  if (id == look.winButton)
    PostToMainWindow(look.message, look.winAction, 0);
  else if (id == look.passButton)
    PostToMainWindow(look.message, look.passAction, 0);
  else
    return false;
  return true;
}

// A picture's size along one axis, or `fallback` when it is missing.
int Extent(CSkinImage& image, bool height, int fallback) {
  if (!image.LoadImage()) return fallback;
  // At least 1, because the paint loops step by this value and a step of 0 would never end.
  return std::max(1, height ? image.GetHeight() : image.GetWidth());
}

}  // namespace

// ---- CClaimWindowBase ----------------------------------------------------------------

BOOL CClaimWindowBase::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CClaimWindowBase::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CreateButtons(this, m_Look.buttons, m_btWin, m_btPass, true);
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageTop.SetLoadInfo(m_Look.top, module);
  m_ImageMiddle.SetLoadInfo(m_Look.middle, module);
  m_ImageBottom.SetLoadInfo(m_Look.bottom, module);
  // Comes after CreateButtons, whose button sizes it reads, and applies an anchor or row count set
  // before creation.
  RecalcLayout();
  return 0;
}

BOOL CClaimWindowBase::OnCommand(WPARAM wp, LPARAM lp) {
  return Answer(m_Look.buttons, wp) ? TRUE : CWnd::OnCommand(wp, lp);
}

void CClaimWindowBase::SetBenchmarkPos(int x, int y) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  RecalcLayout();
}

void CClaimWindowBase::ShowRows(BYTE rows) {
  m_cbRowCount = rows;
  m_cbHoverRow = kNoRow;
  if (!GetSafeHwnd()) return;
  // A client whose rows include a win has to enable m_btWin after this call, since each new set of
  // rows disables it.
  m_btWin.EnableWindow(FALSE);
  RecalcLayout();
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void CClaimWindowBase::RecalcLayout() {
  const int rows = m_cbRowCount;
  // With rows 50 high, two rows give 100 + 41 + 5 = 146; no rows leave 41 for the buttons.
  const int height = m_Look.rowHeight * rows + 41 + (rows > 0 ? 5 : 0);
  if (!GetSafeHwnd()) return;
  const int width = m_Look.width;
  // The anchor is the bottom-right corner, so more rows make the window grow upwards.
  MoveWindow(m_nAnchorX - width, m_nAnchorY - height, width, height);
  const CSize button = m_btWin.GetButtonSize();
  const int y = height - button.cy - 9;
  m_btPass.SetWindowPos(nullptr, width - 40 - button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // Win stands 20 pixels left of pass: at width 173 with buttons 30 wide, pass starts at 103 and
  // win covers 53 to 83.
  m_btWin.SetWindowPos(nullptr, width - 60 - 2 * button.cx, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CClaimWindowBase::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (m_cbRowCount > 0) {
    POINT p{};
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    const CRect rows(5, 5, client.right - 5, m_Look.rowHeight * m_cbRowCount + 5);
    BYTE hover = kNoRow;
    // Division truncates towards zero, so y 5 and 6 still count as row 0; with rows 50 high, row 1
    // starts at y 57. The minimum keeps the result within the existing rows.
    if (rows.PtInRect(p)) hover = static_cast<BYTE>(std::min<int>((p.y - 7) / m_Look.rowHeight, m_cbRowCount - 1));
    if (hover != m_cbHoverRow) {
      m_cbHoverRow = hover;
      // Repaints only on a change of row, as this message arrives with the mouse's moves.
      Invalidate(FALSE);
    }
    if (hover != kNoRow) {
      ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(m_Look.rowCursor)));
      // TRUE ends the handling here; the base class would otherwise choose the cursor again.
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CClaimWindowBase::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  BYTE action = 0, card = 0;
  // The row is the one OnSetCursor last recorded, not one worked out from `point`. RowAnswer can
  // still refuse it, and then nothing is posted.
  if (m_cbHoverRow != kNoRow && RowAnswer(m_cbHoverRow, &action, &card))
    PostToMainWindow(m_Look.buttons.message, action, card);
}

void CClaimWindowBase::FrameRow(CDC* dc, int top, int height) {
  CRect client;
  GetClientRect(&client);
  dc->Draw3dRect(10, top, client.Width() - 20, height, kHoverFrame, kHoverFrame);
}

void CClaimWindowBase::OnPaint() {
  CBufferedPaint paint(this);
  CDC* dc = &paint.dc;
  const int height = paint.client.Height();
  m_ImageTop.BitBlt(*dc, 0, 0);
  const int middle = Extent(m_ImageMiddle, true, 20);
  // The last middle tile may run past the bottom picture's top edge, so the bottom is drawn after
  // the tiles and the rows last, over the finished band.
  for (int y = Extent(m_ImageTop, true, 15); y < height; y += middle) m_ImageMiddle.BitBlt(*dc, 0, y);
  m_ImageBottom.BitBlt(*dc, 0, height - Extent(m_ImageBottom, true, 20));
  for (int row = 0; row < m_cbRowCount; ++row) DrawRow(dc, row, 11 + m_Look.rowHeight * row);
}

// ---- COfferWindowBase ----------------------------------------------------------------

BOOL COfferWindowBase::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int COfferWindowBase::OnCreate(LPCREATESTRUCT cs) {
  // Goes straight to CWnd, past the CDraggedByBody step that sizes a window to its background;
  // here LayoutWidth gives the width.
  if (CWnd::OnCreate(cs) == -1) return -1;
  ::SetClassLongPtr(m_hWnd, GCL_HBRBACKGROUND, 0);
  CreateButtons(this, m_Look.buttons, m_btWin, m_btPass, false);
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageLeft.SetLoadInfo(m_Look.left, module);
  m_ImageMiddle.SetLoadInfo(m_Look.middle, module);
  m_ImageRight.SetLoadInfo(m_Look.right, module);
  // A newly created window has no region yet, so 0 makes the next layout cut one even if the width
  // is the same as before.
  m_nShapedWidth = 0;
  return 0;
}

BOOL COfferWindowBase::OnCommand(WPARAM wp, LPARAM lp) {
  return Answer(m_Look.buttons, wp) ? TRUE : CWnd::OnCommand(wp, lp);
}

void COfferWindowBase::ShowOffer() {
  if (!GetSafeHwnd()) return;
  m_btWin.EnableWindow(TRUE);
  m_btPass.EnableWindow(TRUE);
  // Laid out while the window may still be hidden, so a new offer appears at its own width.
  RecalcLayout();
  EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

void COfferWindowBase::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  RecalcLayout();
}

void COfferWindowBase::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  const int width = LayoutWidth();
  MoveWindow(m_nX, m_nY, width, kHeight);
  // Centring replaces the anchor position, and also undoes any dragging by the player at each
  // layout.
  CenterWindow(GetParent());
  const CSize button = m_btWin.GetButtonSize();
  const int y = 128 - button.cy;
  // At width 500 with buttons 60 wide, win starts at 340 and pass covers 230 to 290. Both end at y
  // 128, 20 above the window's bottom.
  m_btWin.SetWindowPos(nullptr, width - button.cx - 100, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btPass.SetWindowPos(nullptr, width - 2 * button.cx - 150, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The band's rounded ends: the table shows through its magenta corners.
  if (width != m_nShapedWidth) {
    // Cut again only for a new width, since the height is fixed; other pictures at the same width
    // would keep the old region.
    ShapeToPainted(*this, width, kHeight, kKey, [&](CDC* dc) { PaintBand(dc, width); });
    m_nShapedWidth = width;
  }
  Invalidate(FALSE);
}

void COfferWindowBase::PaintBand(CDC* dc, int width) {
  m_ImageLeft.AlphaDrawImage(dc, 0, 0, kKey);
  // With pieces 20, 27 and 26 wide and a width of 200, the right end starts at 174; the tile at
  // 155 is cut to 19 pixels.
  const int middle = Extent(m_ImageMiddle, false, 27);
  const int right = width - Extent(m_ImageRight, false, 26);
  // The middle stops where the right end starts, whose corners stay open.
  for (int x = Extent(m_ImageLeft, false, 20); x < right; x += middle)
    m_ImageMiddle.AlphaDrawImage(dc, x, 0, std::min(middle, right - x), Extent(m_ImageMiddle, true, kHeight), 0, 0, kKey);
  m_ImageRight.AlphaDrawImage(dc, right, 0, kKey);
}

}  // namespace common
