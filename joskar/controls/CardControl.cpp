/*
 * Keeps a list of cards and shows it as a window cut to their outlines. Setters that can affect
 * card places end in Layout, which sizes and moves the window and rebuilds its region when needed.
 * Region, painting and hit testing all take places from CardOrigin, so they agree. A press stores
 * the start card, a move marks a range, and the release flips the raised flags and notifies the
 * main window. The pictures and the card size are static, shared by all the controls.
 */
#include "joskar/controls/CardControl.h"

#include <algorithm>

#include "common/ui/WindowHelp.h"
#include "joskar/controls/ControlMessages.h"

namespace joskar {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

}  // namespace

CSkinImage CCardControl::s_sheet;
CPngImage CCardControl::s_wildMark;
CPngImage CCardControl::s_selectFrame;
// These sizes serve the layout until a sheet has been loaded.
int CCardControl::s_cardWidth = 80;
int CCardControl::s_cardHeight = 105;
bool CCardControl::s_loaded = false;

CCardControl::CCardControl() { LoadPictures(); }
CCardControl::~CCardControl() = default;

void CCardControl::LoadPictures() {
  if (s_loaded) return;
  const HINSTANCE module = AfxGetInstanceHandle();
  const bool small = GetSystemMetrics(SM_CXSCREEN) < 1024;
  s_sheet.SetLoadInfo(small ? kSmallCardSheet : kCardSheet, module);
  if (!s_sheet.LoadImage()) return;  // tried again when a control is created
  s_loaded = true;
  // The sheet is a grid of 13 columns and 5 rows, so a picture of 1040 x 525 gives cards of 80 x
  // 105. The two pictures loaded next may fail without undoing this; OnPaint checks each before
  // use.
  s_cardWidth = s_sheet.GetWidth() / 13;
  s_cardHeight = s_sheet.GetHeight() / 5;
  s_wildMark.LoadImage(module, "LAIZI_FLOWER");
  s_selectFrame.LoadImage(module, "CARD_SELECT");
}

BOOL CCardControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

int CCardControl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // This changes the window class, so it affects every window of that class and not just this one.
  SetClassLong(GetSafeHwnd(), GCL_HBRBACKGROUND, 0);
  LoadPictures();
  // A new window has no region yet. Without this reset, origins kept from an earlier window could
  // make Layout skip building one.
  m_bRegionBuilt = false;
  Layout();
  return 0;
}

int CCardControl::SetCards(const BYTE* cards, int count) {
  if (count < 0 || (count > 0 && !cards)) return -1;
  m_Items.clear();
  for (int i = 0; i < count; ++i) m_Items.push_back({0, cards[i], cards[i]});
  // The drag indices refer to the replaced cards and could lie past the end of the new list, so a
  // selection under way is dropped.
  m_nDragStart = m_nRangeFirst = m_nRangeLast = -1;
  m_bDragging = false;
  Layout();
  return count;
}

int CCardControl::GetCards(BYTE* out, int max) const {
  // A negative max counts as zero, so nothing is written.
  const int n = std::min(GetCardCount(), std::max(max, 0));
  for (int i = 0; i < n; ++i) out[i] = m_Items[i].cbCardData;
  return n;
}

int CCardControl::GetShootCards(BYTE* out, int max) const {
  int n = 0;
  for (const tagCardItem& item : m_Items) {
    if (!item.bShoot) continue;
    if (n >= max) break;  // never past the caller's buffer
    out[n++] = item.cbCardData;
  }
  return n;
}

int CCardControl::GetShootCount() const {
  return static_cast<int>(std::count_if(m_Items.begin(), m_Items.end(), [](const tagCardItem& i) { return i.bShoot; }));
}

void CCardControl::SetShootCards(const BYTE* cards, int count) {
  for (tagCardItem& item : m_Items) item.bShoot = 0;
  for (int k = 0; cards && k < count; ++k)
    for (tagCardItem& item : m_Items)
      if (!item.bShoot && item.cbCardData == cards[k]) {
        // Each given byte raises one card at most, and raised cards are passed over, so the same
        // byte given twice raises two equal cards if the hand has them.
        item.bShoot = 1;
        break;
      }
  Layout();
}

void CCardControl::SetShootAll(bool shoot) {
  bool changed = false;
  for (tagCardItem& item : m_Items) {
    changed = changed || (item.bShoot != 0) != shoot;
    item.bShoot = shoot ? 1 : 0;
  }
  if (changed) Layout();
}

void CCardControl::SetFaceUp(bool faceUp) {
  if (m_bFaceUp == faceUp) return;
  m_bFaceUp = faceUp;
  // Turning the cards over does not move them, so a repaint is enough and the region stays.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CCardControl::SetHorizontal(bool horizontal) {
  m_bHorizontal = horizontal;
  Layout();
}

void CCardControl::SetSpacing(int horizontalGap, int verticalGap, int shootHeight) {
  m_nHGap = std::max(horizontalGap, 0);
  m_nVGap = std::max(verticalGap, 0);
  m_nShootHeight = std::max(shootHeight, 0);
  Layout();
}

void CCardControl::SetAnchor(int x, int y, int alignX, int alignY) {
  m_Anchor = CPoint(x, y);
  m_nAlignX = alignX;
  m_nAlignY = alignY;
  Layout();
}

// Each card after the first adds one gap: 20 cards of 80 x 105 with a gap of 20 and a shoot height
// of 20 need 460 x 125. A row includes the shoot height even when no card is raised, so raising
// one does not resize the window.
CSize CCardControl::Extent() const {
  const int n = GetCardCount();
  if (n == 0) return CSize(0, 0);
  if (m_bHorizontal) return CSize(s_cardWidth + (n - 1) * m_nHGap, s_cardHeight + m_nShootHeight);
  return CSize(s_cardWidth, s_cardHeight + (n - 1) * m_nVGap);
}

CPoint CCardControl::CardOrigin(int index) const {
  if (!m_bHorizontal) return CPoint(0, index * m_nVGap);
  // A raised card touches the top edge and a lowered one sits the shoot height below it. Columns
  // ignore the raised flag.
  return CPoint(index * m_nHGap, m_Items[index].bShoot ? 0 : m_nShootHeight);
}

void CCardControl::Layout() {
  if (!GetSafeHwnd()) return;
  const CSize size = Extent();
  // With centre alignment, an anchor at 500 and a width of 460 put the left edge at 270.
  const int x = m_nAlignX == 1 ? m_Anchor.x - size.cx / 2 : m_nAlignX == 2 ? m_Anchor.x - size.cx : m_Anchor.x;
  const int y = m_nAlignY == 1 ? m_Anchor.y - size.cy / 2 : m_nAlignY == 2 ? m_Anchor.y - size.cy : m_Anchor.y;
  SetWindowPos(nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The region is relative to the window, so moving the window alone does not outdate it and the
  // costlier rebuild is skipped.
  if (RegionCurrent()) {
    Invalidate(FALSE);
    return;
  }
  m_RegionOrigins.resize(GetCardCount());
  for (int i = 0; i < GetCardCount(); ++i) m_RegionOrigins[i] = CardOrigin(i);
  m_RegionCard = CSize(s_cardWidth, s_cardHeight);
  m_bRegionBuilt = true;
  CRgn region;
  region.CreateRectRgn(0, 0, 0, 0);
  // One rounded card outline, moved to each card's place.
  CRgn shape;
  // The region leaves out its right and bottom edges, hence the extra pixel.
  shape.CreateRoundRectRgn(0, 0, s_cardWidth + 1, s_cardHeight + 1, 2, 2);
  CPoint at(0, 0);
  for (const CPoint& o : m_RegionOrigins) {
    // OffsetRgn moves from the current place, so the step is the difference from the previous
    // origin: origins 0, 20 and 40 need steps of 0, 20 and 20.
    shape.OffsetRgn(o.x - at.x, o.y - at.y);
    at = o;
    region.CombineRgn(&region, &shape, RGN_OR);
  }
  // The system owns the region after this call, so it is detached to keep the destructor from
  // deleting it.
  SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
  Invalidate(FALSE);
}

bool CCardControl::RegionCurrent() const {
  if (!m_bRegionBuilt || m_RegionCard != CSize(s_cardWidth, s_cardHeight)) return false;
  if (static_cast<int>(m_RegionOrigins.size()) != GetCardCount()) return false;
  // Raising or lowering a card in a row changes its origin, so this comparison notices it even
  // when the count is the same.
  for (int i = 0; i < GetCardCount(); ++i)
    if (m_RegionOrigins[i] != CardOrigin(i)) return false;
  return true;
}

CPoint CCardControl::CellOf(BYTE card) {
  if (card == 0) return CPoint(kBackColumn, kJokerRow);
  const int value = card & 0x0F;
  const int colour = card >> 4;
  // The remainder puts 0x4E in column 0 and 0x4F in column 1, next to the back in column 2. An
  // ordinary card such as 0x23 goes to column 2, row 2, and a byte outside the valid ranges shows
  // the back.
  if (colour == 4) return CPoint(value % 14, kJokerRow);  // 0x4E small, 0x4F big joker
  if (colour > 3 || value < 1 || value > 13) return CPoint(kBackColumn, kJokerRow);
  return CPoint(value - 1, colour);
}

void CCardControl::OnPaint() {
  common::CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  // Cards are drawn from left to right, so each overlaps the one before. HitTest relies on this
  // order.
  for (int i = 0; i < GetCardCount(); ++i) {
    const tagCardItem& item = m_Items[i];
    const CPoint o = CardOrigin(i);
    const CPoint cell = CellOf(m_bFaceUp ? item.cbShownCard : 0);
    s_sheet.AlphaDrawImage(&dc, o.x, o.y, s_cardWidth, s_cardHeight, cell.x * s_cardWidth, cell.y * s_cardHeight,
                           kKey);
    // A wild value of 0 means no marks. The colour test keeps jokers unmarked even if their low
    // four bits match.
    if (m_bFaceUp && m_cbWildValue != 0 && (item.cbShownCard & 0x0F) == m_cbWildValue &&
        (item.cbShownCard >> 4) < 4 && !s_wildMark.IsNull())
      s_wildMark.DrawImage(&dc, o.x + 2, o.y + kWildMarkTop);
    if (m_nRangeFirst >= 0 && i >= m_nRangeFirst && i <= m_nRangeLast && !s_selectFrame.IsNull())
      s_selectFrame.DrawImage(&dc, o.x, o.y, s_cardWidth, s_cardHeight, 0, 0, s_selectFrame.GetWidth(),
                              s_selectFrame.GetHeight());
  }
}

int CCardControl::HitTest(CPoint point) const {
  const int n = GetCardCount();
  if (!m_bHorizontal || n == 0 || m_nHGap <= 0 || point.x < 0) return -1;
  // Every card but the last shows only a strip one gap wide: with a gap of 20, x = 50 falls on
  // card 2. Points beyond the last strip belong to the last card.
  const int index = std::min(point.x / m_nHGap, n - 1);
  const auto covers = [&](int i) {
    const CPoint o = CardOrigin(i);
    return point.x >= o.x && point.x <= o.x + s_cardWidth && point.y >= o.y && point.y <= o.y + s_cardHeight;
  };
  // The strip's own card may miss the point, which can lie above a lowered card or below a raised
  // one. The search then goes left for the nearest card that reaches under it, such as a raised
  // neighbour.
  if (m_Items[index].bShoot ? point.y <= s_cardHeight : point.y >= m_nShootHeight) return index;
  for (int i = index - 1; i >= 0; --i)
    if (covers(i)) return i;
  return 0;
}

BOOL CCardControl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (!m_bSelectable) return CWnd::OnSetCursor(wnd, hitTest, message);
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_CARD_CURSOR)));
  return TRUE;
}

void CCardControl::OnLButtonDown(UINT flags, CPoint point) {
  CWnd::OnLButtonDown(flags, point);
  if (!m_bHorizontal || !m_bSelectable) return;
  m_nDragStart = HitTest(point);
  m_bDragging = false;
  // Capture keeps the moves and the release coming here when the pointer leaves the window.
  if (m_nDragStart >= 0) SetCapture();
}

void CCardControl::OnMouseMove(UINT flags, CPoint point) {
  CWnd::OnMouseMove(flags, point);
  if (!m_bHorizontal || !m_bSelectable || m_nDragStart < 0) return;
  const int hit = HitTest(point);
  if (hit < 0 || hit == m_nDragStart) return;
  m_bDragging = true;
  // Ordering the two ends lets a drag to the left work like one to the right.
  m_nRangeFirst = std::min(m_nDragStart, hit);
  m_nRangeLast = std::max(m_nDragStart, hit);
  Invalidate(FALSE);
}

void CCardControl::OnLButtonUp(UINT flags, CPoint point) {
  CWnd::OnLButtonUp(flags, point);
  if (!m_bHorizontal || !m_bSelectable || m_nDragStart < 0) return;
  if (GetCapture() == this) ReleaseCapture();
  const int hit = HitTest(point);
  // A release on the start card flips that card alone, even if the pointer had marked a range in
  // between.
  if (hit == m_nDragStart) {
    m_Items[hit].bShoot = !m_Items[hit].bShoot;
  } else if (m_bDragging && m_nRangeFirst >= 0) {
    // Each card flips its own state, so a mixed range stays mixed. The range is the one from the
    // last move that marked it.
    for (int i = m_nRangeFirst; i <= m_nRangeLast && i < GetCardCount(); ++i) m_Items[i].bShoot = !m_Items[i].bShoot;
  }
  m_nDragStart = m_nRangeFirst = m_nRangeLast = -1;
  m_bDragging = false;
  // The message is posted, not sent, so it is handled after Layout below has shown the new
  // selection.
  common::PostToMainWindow(IDM_LEFT_HIT_CARD, 0, 0);
  Layout();
}

void CCardControl::OnRButtonUp(UINT flags, CPoint point) {
  CWnd::OnRButtonUp(flags, point);
  if (!m_bHorizontal || !m_bSelectable) return;
  common::PostToMainWindow(IDM_RIGHT_HIT_CARD, 0, 0);
}

}  // namespace joskar
