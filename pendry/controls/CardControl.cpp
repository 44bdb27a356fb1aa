/*
 * Draws a hand of overlapping cards in a window shaped to fit them. Setters that affect the size,
 * place or look store their value and mostly go through Layout, which moves the window, cuts its
 * region and asks for a repaint; OnPaint then asks CellOf which picture each card gets. The
 * pictures and card size are static, shared by all hands and loaded once.
 */
#include "pendry/controls/CardControl.h"

#include <algorithm>

#include "common/ui/WindowHelp.h"
#include "pendry/controls/ControlMessages.h"

namespace pendry {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

// The high four bits must be 0 to 3 and the low four 1 to 13: 0x3D passes, 0x0E and 0 don't.
bool IsCard(BYTE card) { return (card >> 4) <= 3 && (card & 0x0F) >= 1 && (card & 0x0F) <= 13; }

}  // namespace

CSkinImage CCardControl::s_sheet;
CSkinImage CCardControl::s_star;
int CCardControl::s_cardWidth = 70;
int CCardControl::s_cardHeight = 95;
bool CCardControl::s_loaded = false;

CCardControl::CCardControl() { LoadPictures(); }

void CCardControl::LoadPictures() {
  if (s_loaded) return;
  const HINSTANCE module = AfxGetInstanceHandle();
  s_sheet.SetLoadInfo(kCardSheet, module);
  s_star.SetLoadInfo(kStarStrip, module);
  if (!s_sheet.LoadImage()) return;  // tried again when a control is created
  s_loaded = true;
  // The sheet is 13 columns by 5 rows, so 910 x 475 pixels would give cards of 70 x 95.
  s_cardWidth = s_sheet.GetWidth() / 13;
  s_cardHeight = s_sheet.GetHeight() / 5;
  s_star.LoadImage();
}

CCardControl::~CCardControl() = default;

BOOL CCardControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CCardControl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Without a class brush, and with OnEraseBkgnd returning TRUE, nothing is wiped before the
  // buffered paint, which avoids flicker.
  SetClassLong(GetSafeHwnd(), GCL_HBRBACKGROUND, 0);
  LoadPictures();
  Layout();
  return 0;
}

void CCardControl::SetCardData(const BYTE* cards, int count) {
  // A negative count is taken as 0, and with 0 the pointer may be null.
  m_Cards.assign(cards, cards + (count > 0 ? count : 0));
  Layout();
}

int CCardControl::GetCardData(BYTE* buffer, int max) const {
  const int n = std::min(GetCardCount(), max > 0 ? max : 0);
  for (int i = 0; i < n; ++i) buffer[i] = m_Cards[i];
  return n;
}

void CCardControl::ShowFace(bool on) {
  if (m_bShowFace == on) return;
  m_bShowFace = on;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CCardControl::SetState(std::uint16_t state) {
  m_wState = state;
  Layout();
}

void CCardControl::SetLookedBack(bool on) {
  m_bLookedBack = on;
  Layout();
}

void CCardControl::SetClickable(bool on) {
  m_bClickable = on;
  Layout();
}

void CCardControl::SetChoosingMark(bool on) {
  m_bChoosing = on;
  Layout();
}

void CCardControl::SetAnimation(bool on) {
  m_bStar = on;
  m_nStarFrame = 0;
  if (GetSafeHwnd()) {
    if (on)
      SetTimer(kStarTimer, 100, nullptr);
    else
      KillTimer(kStarTimer);
  }
  Layout();
}

void CCardControl::AddBonusTag(bool add) {
  // False drops all tags at once, not just one.
  m_nBonusTags = add ? m_nBonusTags + 1 : 0;
  Layout();
}

void CCardControl::SetSpacing(int pixels) {
  m_nSpacing = pixels;
  if (GetSafeHwnd()) Layout();
}

void CCardControl::SetPosition(int x, int y, int horizontal, int vertical) {
  m_Anchor = CPoint(x, y);
  m_nAlignX = horizontal;
  m_nAlignY = vertical;
  if (GetSafeHwnd()) Layout();
}

CSize CCardControl::Extent() const {
  const int n = GetCardCount();
  // Each card but the last shows only m_nSpacing pixels: three 70-pixel cards at spacing 20 take 2
  // * 20 + 70 = 110.
  return CSize(n == 0 ? 0 : (n - 1) * m_nSpacing + s_cardWidth, s_cardHeight);
}

CPoint CCardControl::GetOrigin() const {
  const CSize size = Extent();
  // For an anchor at x 300 and a width of 110, left alignment gives 300, centre 245 and right 190.
  const int left = m_nAlignX == 1 ? m_Anchor.x - size.cx / 2 : m_nAlignX == 2 ? m_Anchor.x - size.cx : m_Anchor.x;
  const int top = m_nAlignY == 1 ? m_Anchor.y - size.cy / 2 : m_nAlignY == 2 ? m_Anchor.y - size.cy : m_Anchor.y;
  return CPoint(left, top);
}

void CCardControl::Layout() {
  if (!GetSafeHwnd()) return;
  const CSize size = Extent();
  CPoint at = GetOrigin();
  // One negative coordinate sends the window to the corner on both axes: (-5, 40) becomes (0, 0).
  if (at.x < 0 || at.y < 0) at = CPoint(0, 0);
  SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  CRgn region;
  region.CreateRectRgn(0, 0, 0, 0);
  for (int i = 0; i < GetCardCount(); ++i) {
    CRgn card;
    card.CreateRoundRectRgn(m_nSpacing * i, 0, m_nSpacing * i + s_cardWidth + 1, s_cardHeight + 1, 2, 2);
    region.CombineRgn(&region, &card, RGN_OR);
  }
  // The system owns the region after this call, so it is detached; otherwise the CRgn destructor
  // would delete it.
  SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
  Invalidate(FALSE);
}

// Picks the picture by priority: a state first, then a valid face, then the choosing, looked and
// plain backs. Face 0x2B is column 10, row 2. States from 6 up, and indexes outside the hand when
// no state is set, fall back to a back.
CPoint CCardControl::CellOf(int i) const {
  if (m_wState != kNone) {
    static constexpr int kStateCells[6] = {2, 3, 4, 5, 0, 1};
    return CPoint(m_wState < 6 ? kStateCells[m_wState] : kBackCell, kSpecialRow);
  }
  const BYTE card = i >= 0 && i < GetCardCount() ? m_Cards[i] : 0;
  if (m_bShowFace && card != 0 && IsCard(card)) return CPoint((card & 0x0F) - 1, card >> 4);
  return CPoint(m_bChoosing ? kChoosingCell : m_bLookedBack ? kLookedCell : kBackCell, kSpecialRow);
}

void CCardControl::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  for (int i = 0; i < GetCardCount(); ++i) {
    const CPoint cell = CellOf(i);
    s_sheet.AlphaDrawImage(&dc, m_nSpacing * i, 0, s_cardWidth, s_cardHeight, cell.x * s_cardWidth,
                           cell.y * s_cardHeight, kKey);
  }
  if (m_bStar && !s_star.IsNull()) {
    const int w = s_star.GetWidth() / kStarFrames;
    const int h = s_star.GetHeight();
    // Centred in a fixed 110 x 95, the size of three default cards at default spacing, not in the
    // present extent.
    s_star.AlphaDrawImage(&dc, (110 - w) / 2, (95 - h) / 2, w, h, m_nStarFrame * w, 0, kKey);
  }
}

BOOL CCardControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (!m_bClickable) return CWnd::OnSetCursor(wnd, hitTest, message);
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_CURSOR_HAND)));
  return TRUE;
}

void CCardControl::OnLButtonUp(UINT flags, CPoint point) {
  // kNone marks a seat or message not yet set, so a click reports only after SetSeat and while
  // clickable.
  if (m_wSeat != kNone && m_bClickable && m_uClickMessage != kNone) {
    common::SendToMainWindow(m_uClickMessage, m_wSeat, m_wSeat);
  }
  CWnd::OnLButtonUp(flags, point);
}

void CCardControl::OnTimer(UINT_PTR id) {
  if (id != kStarTimer) return CWnd::OnTimer(id);
  // Frames run 0 to 7 and wrap to 0.
  m_nStarFrame = (m_nStarFrame + 1) % kStarFrames;
  Invalidate(FALSE);
}

}  // namespace pendry
