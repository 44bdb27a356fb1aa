/*
 * Keeps a column of overlapping cards as a child window and lets a card be hovered, played with
 * the right button or dragged to another column. Changes to the cards end in RecalcLayout, which
 * sets the row step and height, drops a hover row that no longer exists, sorts the cards and moves
 * the window. The mouse handlers keep the hover row up to date, and painting and playing act on
 * it. For a drag, the enter handler attaches the column's hover card as payload, and the drop
 * handler moves it between the columns.
 */
#include "common/ui/CardColumn.h"

#include <algorithm>
#include <new>
#include <utility>

#include "common/ui/Messages.h"
#include "common/ui/WindowHelp.h"

namespace common {

namespace {

constexpr COLORREF kEmptyFill = RGB(15, 111, 119);
constexpr COLORREF kEmptyFrame = RGB(60, 60, 60);
constexpr COLORREF kColumnFill = RGB(24, 60, 104);
constexpr COLORREF kHoverFrame = RGB(0, 255, 64);

// Handles in a drag record may have outlived their window. The cast gives null for a window that
// is not a column.
CCardColumnBase* ColumnOf(HWND hwnd) {
  return hwnd != nullptr && ::IsWindow(hwnd) ? dynamic_cast<CCardColumnBase*>(CWnd::FromHandlePermanent(hwnd))
                                             : nullptr;
}

}  // namespace

// ---- CCardColumnBase -------------------------------------------------------------

CCardColumnBase::CCardColumnBase(const Shape& shape) : m_Shape(shape), m_nHeight(shape.cardHeight) {
  // Both limits guard later code: maxCards bounds the index into a kMaxSlots array, and firstStep
  // is stored in a BYTE and divides in HitTest, so it must not be 0.
  m_Shape.maxCards = std::clamp(m_Shape.maxCards, 1, kMaxSlots);
  m_Shape.firstStep = std::clamp(m_Shape.firstStep, 1, 255);
  m_cbRowStep = static_cast<BYTE>(m_Shape.firstStep);
}

BOOL CCardColumnBase::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CCardColumnBase::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  RecalcLayout();
}

bool CCardColumnBase::SetCards(const BYTE* cards, BYTE count) {
  // A refused list leaves the column as it was; null is accepted only with a count of 0.
  if (count > m_Shape.maxCards || (cards == nullptr && count > 0)) return false;
  // Slots past count are cleared because painting and Compact scan them all and take 0 for empty.
  for (int i = 0; i < kMaxSlots; ++i) m_cbCards[i] = i < count ? cards[i] : BYTE{0};
  m_cbCardCount = count;
  RecalcLayout();
  return true;
}

bool CCardColumnBase::AddCard(BYTE card) {
  if (m_cbCardCount >= m_Shape.maxCards || card == 0) return false;
  m_cbCards[m_cbCardCount++] = card;
  RecalcLayout();
  return true;
}

// The row must hold a card. Callers run RecalcLayout afterwards, since this leaves the height and
// the hover row stale.
void CCardColumnBase::TakeOut(int row) {
  m_cbCards[row] = 0;
  --m_cbCardCount;
  Compact();
}

bool CCardColumnBase::RemoveCard(BYTE card) {
  if (card == 0) return false;
  for (int i = 0; i < m_cbCardCount; ++i) {
    if (m_cbCards[i] == card) {
      TakeOut(i);
      RecalcLayout();
      return true;
    }
  }
  return false;
}

bool CCardColumnBase::RemoveCardAt(BYTE row) {
  if (row >= m_Shape.maxCards || m_cbCards[row] == 0 || m_cbCardCount == 0) return false;
  TakeOut(row);
  RecalcLayout();
  return true;
}

void CCardColumnBase::SetHighlight(bool hot) {
  m_bHighlight = hot;
  if (!hot) m_cbHoverRow = kNoRow;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Rows overlap, so each card but the last shows only a strip of the row step. With 3 cards, a step
// of 20 and cards 106 high, the column ends at 146: y = 45 gives row 2, and y = 130 gives 6, cut
// to row 2.
BYTE CCardColumnBase::HitTest(int x, int y) const {
  if (m_cbCardCount == 0 || x < 0 || x > m_Shape.cardWidth || y < 0) return kNoRow;
  if (y >= (m_cbCardCount - 1) * m_cbRowStep + m_Shape.cardHeight) return kNoRow;
  return static_cast<BYTE>(std::min(y / m_cbRowStep, m_cbCardCount - 1));
}

// Orders by kind with exchanges that may swap equal kinds around; OrderSorted then works on the
// grouped cards.
void CCardColumnBase::SortCards() {
  for (int i = 0; i < m_cbCardCount - 1; ++i)
    for (int j = i + 1; j < m_cbCardCount; ++j)
      if (KindOf(m_cbCards[j]) < KindOf(m_cbCards[i])) std::swap(m_cbCards[i], m_cbCards[j]);
  OrderSorted(m_cbCards, m_cbCardCount);
}

void CCardColumnBase::Compact() {
  // Moves cards up over the gaps in order: 5, 0, 7 becomes 5, 7, 0.
  int to = 0;
  for (int i = 0; i < kMaxSlots; ++i)
    if (m_cbCards[i] != 0) m_cbCards[to++] = m_cbCards[i];
  for (; to < kMaxSlots; ++to) m_cbCards[to] = 0;
}

void CCardColumnBase::RecalcLayout() {
  if (m_cbCardCount == 0) {
    m_nHeight = m_Shape.cardHeight;
  } else {
    // More than five cards share about 100 pixels: 8 cards get a step of 12, so the last starts at
    // 84.
    m_cbRowStep = static_cast<BYTE>(m_cbCardCount <= 5 ? m_Shape.firstStep : 100 / m_cbCardCount);
    m_nHeight = m_Shape.cardHeight + (m_cbCardCount - 1) * m_cbRowStep;
  }
  if (m_cbHoverRow != kNoRow && m_cbHoverRow >= m_cbCardCount) m_cbHoverRow = kNoRow;
  SortCards();
  if (GetSafeHwnd()) {
    MoveWindow(m_nX, m_nY, m_Shape.cardWidth, m_nHeight, TRUE);
    Invalidate(FALSE);
  }
}

void CCardColumnBase::SetHoverRow(BYTE row) {
  // Without this, each mouse move inside one row would repaint the column.
  if (row == m_cbHoverRow) return;
  m_cbHoverRow = row;
  Invalidate(FALSE);
}

void CCardColumnBase::OnPaint() {
  CBufferedPaint paint(this);
  CDC& dc = paint.dc;
  const CRect& rc = paint.client;
  if (m_cbCardCount == 0) {
    dc.FillSolidRect(&rc, kEmptyFill);
    CPen framePen(PS_SOLID, 2, kEmptyFrame);
    CPen* oldPen = dc.SelectObject(&framePen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&rc);
    CBitmap pattern;
    CBrush patternBrush;
    if (pattern.LoadBitmap(m_Shape.emptyPattern) && patternBrush.CreatePatternBrush(&pattern)) {
      dc.SelectStockObject(NULL_PEN);
      dc.SelectObject(&patternBrush);
      dc.Rectangle(1, 1, rc.right, rc.bottom);
    }
    // The pens and brushes are locals and must be out of the DC before they are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return;
  }
  dc.FillSolidRect(&rc, kColumnFill);
  if (m_cbShowFlag != 0) {
    int y = 0;
    for (BYTE card : m_cbCards) {
      if (card == 0) continue;
      DrawCard(&dc, card, 0, y);
      y += m_cbRowStep;
    }
  }
  if (m_bHighlight && m_cbHoverRow < m_cbCardCount) {
    // A band around the hovered row; the whole card when it is the last.
    CPen pen(PS_SOLID, 4, kHoverFrame);
    CPen* oldPen = dc.SelectObject(&pen);
    const int top = m_cbHoverRow * m_cbRowStep;
    if (m_cbHoverRow + 1 < m_cbCardCount) {
      const int bottom = top + m_cbRowStep;
      dc.MoveTo(0, bottom);
      dc.LineTo(0, top);
      dc.LineTo(rc.right, top);
      dc.LineTo(rc.right, bottom);
    } else {
      CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
      dc.Rectangle(0, top, rc.right, top + m_Shape.cardHeight);
      dc.SelectObject(oldBrush);
    }
    dc.SelectObject(oldPen);
  }
}

BOOL CCardColumnBase::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // The message carries no position, so the cursor is asked for it.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect rc;
  GetClientRect(&rc);
  SetHoverRow(rc.PtInRect(cursor) ? HitTest(cursor.x, cursor.y) : kNoRow);
  if (m_cbHoverRow != kNoRow && m_cbCursorFlag != 0) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(m_Shape.cardCursor)));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CCardColumnBase::OnMouseMove(UINT flags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // The parent is told first, and SendMessage returns only when it is done, so the hover row set
  // below outlasts what the parent does to this column.
  if (CWnd* parent = GetParent())
    parent->SendMessage(messages::IDM_COLUMN_HOVER, static_cast<WPARAM>(screen.x), screen.y);
  SetHoverRow(HitTest(point.x, point.y));
  CWnd::OnMouseMove(flags, point);
}

void CCardColumnBase::OnRButtonDown(UINT flags, CPoint point) {
  if (m_cbPlayFlag != 0 && m_cbHoverRow < m_cbCardCount) {
    // Read before TakeOut clears the slot and shifts the rows.
    const BYTE card = m_cbCards[m_cbHoverRow];
    if (MayPlay(card)) {
      TakeOut(m_cbHoverRow);
      // One play per setting of the flag: further presses play nothing until it is set again.
      m_cbPlayFlag = 0;
      RecalcLayout();
      if (card != 0) PostToMainWindow(m_Shape.playMessage, card, card);
    }
  }
  CWnd::OnRButtonDown(flags, point);
}

// ---- CCardDragData -----------------------------------------------------------------

CImageList* CCardDragData::CreateDragImage(CWnd* source, CRect& rect) {
  const auto* column = dynamic_cast<const CCardColumnBase*>(source);
  if (column == nullptr) return nullptr;
  rect = CRect(0, 0, column->GetShape().cardWidth, column->GetShape().cardHeight);
  CClientDC sourceDC(source);
  CDC memory;
  memory.CreateCompatibleDC(&sourceDC);
  // Frees the bitmap of an earlier call, as this object can hold only one.
  DeleteObject();
  CreateCompatibleBitmap(&sourceDC, rect.Width(), rect.Height());
  CBitmap* old = memory.SelectObject(this);
  memory.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
  if (m_cbCard != 0) column->DrawCard(&memory, m_cbCard, 0, 0);
  // The image list cannot read a bitmap that is still selected into a DC.
  memory.SelectObject(old);
  auto* list = new CImageList;
  list->Create(rect.Width(), rect.Height(), ILC_COLOR24 | ILC_MASK, 0, 1);
  list->Add(this, GetSysColor(COLOR_3DLIGHT));
  return list;
}

// ---- CHandColumnDrag ---------------------------------------------------------------

LRESULT CHandColumnDrag::OnDragEnter(CWnd* view, WPARAM id, LPARAM record) {
  auto* drag = reinterpret_cast<tagDragRecord*>(record);
  CWnd* item = view != nullptr ? view->GetDlgItem(static_cast<int>(id)) : nullptr;
  CCardColumnBase* column = item != nullptr ? ColumnOf(item->GetSafeHwnd()) : nullptr;
  if (drag == nullptr || column == nullptr) return 0;
  const BYTE card = column->GetHoverCard();
  if (card == 0 || card == 0xFF) return 0;
  drag->pData = new (std::nothrow) CCardDragData(card);
  if (drag->pData == nullptr) return 0;
  m_cbDragFlag = 1;
  return 1;
}

LRESULT CHandColumnDrag::OnDragDrop(CWnd*, WPARAM, LPARAM record) {
  auto* drag = reinterpret_cast<tagDragRecord*>(record);
  if (drag == nullptr || m_cbDragFlag == 0) return 0;
  CCardColumnBase* source = ColumnOf(drag->hSource);
  CCardColumnBase* target = ColumnOf(drag->hTarget);
  auto* data = dynamic_cast<CCardDragData*>(drag->pData);
  if (source == nullptr || target == nullptr || source == target || data == nullptr) return 0;
  // Checked before the removal; a full target would refuse the card after the source had lost it.
  if (target->GetCardCount() >= target->GetShape().maxCards) return 0;
  // The hand may have changed while the card was dragged: move it only when
  // the source still held it.
  if (source->RemoveCard(data->GetCard())) target->AddCard(data->GetCard());
  return 0;
}

}  // namespace common
