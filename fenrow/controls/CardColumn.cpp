#include "fenrow/controls/CardColumn.h"

#include <utility>

#include "common/ui/WindowHelp.h"
#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ControlMessages.h"

namespace fenrow {

namespace {

constexpr COLORREF kEmptyFill = 0x776F0F;
constexpr COLORREF kEmptyFrame = 0x3C3C3C;
constexpr COLORREF kColumnFill = 0x683C18;
constexpr COLORREF kHoverFrame = 0x40FF00;
constexpr UINT kEmptyPattern = 226;

CCardColumn* ColumnOf(HWND hwnd) {
  return hwnd != nullptr && ::IsWindow(hwnd) ? dynamic_cast<CCardColumn*>(CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

}  // namespace

// ---- CCardColumn -----------------------------------------------------------------

CCardColumn::CCardColumn(const ColumnRules& rules) : m_Rules(rules) {}

BOOL CCardColumn::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CCardColumn::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  RecalcLayout();
}

bool CCardColumn::SetCards(const BYTE* cards, BYTE count) {
  if (count > kMaxCards || (cards == nullptr && count > 0)) return false;
  m_cbCardCount = count;
  for (int i = 0; i < kMaxCards; ++i) m_Slots[i] = Slot{0, i < count ? cards[i] : BYTE{0}};
  RecalcLayout();
  return true;
}

bool CCardColumn::AddCard(BYTE card) {
  if (m_cbCardCount >= kMaxCards || card == 0) return false;
  m_Slots[m_cbCardCount].card = card;
  ++m_cbCardCount;
  RecalcLayout();
  return true;
}

void CCardColumn::TakeOut(int row) {
  m_Slots[row].card = 0;
  --m_cbCardCount;
  Compact();
}

bool CCardColumn::RemoveCard(BYTE card) {
  for (int i = 0; i < m_cbCardCount; ++i) {
    if (m_Slots[i].card == card) {
      TakeOut(i);
      RecalcLayout();
      return true;
    }
  }
  return false;
}

bool CCardColumn::RemoveCardAt(BYTE row) {
  if (row >= kMaxCards || m_Slots[row].card == 0 || m_cbCardCount == 0) return false;
  TakeOut(row);
  RecalcLayout();
  return true;
}

BYTE CCardColumn::CountKind(BYTE kindIndex) const {
  BYTE n = 0;
  for (int i = 0; i < m_cbCardCount; ++i)
    if (m_Slots[i].card != 0 && m_Rules.cardToIndex(m_Slots[i].card) == kindIndex) ++n;
  return n;
}

void CCardColumn::SetSelectable(BYTE selectable) {
  m_cbSelectable = selectable;
  if (!selectable) m_cbHoverRow = kNoRow;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BYTE CCardColumn::HitTest(int x, int y) const {
  if (m_cbCardCount == 0 || x < 0 || x > kCardWidth || y < 0) return kNoRow;
  if (y >= (m_cbCardCount - 1) * m_cbRowStep + kCardHeight) return kNoRow;
  const int row = y / m_cbRowStep;
  return static_cast<BYTE>(row < m_cbCardCount ? row : m_cbCardCount - 1);
}

void CCardColumn::Compact() {
  int to = 0;
  for (int i = 0; i < kMaxCards; ++i)
    if (m_Slots[i].card != 0) m_Slots[to++].card = m_Slots[i].card;
  for (; to < kMaxCards; ++to) m_Slots[to].card = 0;
}

void CCardColumn::SortCards() {
  for (int b = 0; b < kMaxCards - 1; ++b)
    for (int j = b + 1; j < kMaxCards; ++j)
      if (m_Rules.cardToIndex(m_Slots[j].card) < m_Rules.cardToIndex(m_Slots[b].card))
        std::swap(m_Slots[j], m_Slots[b]);
}

void CCardColumn::RecalcLayout() {
  if (m_cbCardCount == 0) {
    m_nHeight = kCardHeight;
  } else if (m_cbCardCount <= 5) {
    m_cbRowStep = 20;
    m_nHeight = 86 + 20 * m_cbCardCount;
  } else {
    m_cbRowStep = static_cast<BYTE>(100 / m_cbCardCount);
    m_nHeight = kCardHeight + (m_cbCardCount - 1) * m_cbRowStep;
  }
  if (m_cbHoverRow != kNoRow && m_cbHoverRow >= m_cbCardCount) m_cbHoverRow = kNoRow;
  SortCards();
  if (GetSafeHwnd()) {
    MoveWindow(m_nX, m_nY, kCardWidth, m_nHeight, TRUE);
    Invalidate(FALSE);
  }
}

BYTE CCardColumn::GetHoverCard() const {
  return m_cbHoverRow < m_cbCardCount ? m_Slots[m_cbHoverRow].card : BYTE{0};
}

void CCardColumn::SetHoverRow(BYTE row) {
  if (row == m_cbHoverRow) return;
  m_cbHoverRow = row;
  Invalidate(FALSE);
}

void CCardColumn::OnPaint() {
  common::CBufferedPaint paint(this);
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
    if (pattern.LoadBitmap(kEmptyPattern) && patternBrush.CreatePatternBrush(&pattern)) {
      dc.SelectStockObject(NULL_PEN);
      dc.SelectObject(&patternBrush);
      dc.Rectangle(1, 1, rc.right, rc.bottom);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return;
  }
  dc.FillSolidRect(&rc, kColumnFill);
  if (m_cbShown == 1) {
    int k = 0;
    for (const Slot& slot : m_Slots) {
      if (slot.card == 0) continue;
      g_CardResource.Strip(StripForCard(STRIP_HAND, slot.card)).DrawCard(&dc, slot.card, 0, k * m_cbRowStep);
      ++k;
    }
  }
  if (m_cbHoverRow < m_cbCardCount && m_cbSelectable) {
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
      dc.Rectangle(0, top, rc.right, top + kCardHeight);
      dc.SelectObject(oldBrush);
    }
    dc.SelectObject(oldPen);
  }
}

BOOL CCardColumn::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect rc;
  GetClientRect(&rc);
  SetHoverRow(rc.PtInRect(cursor) ? HitTest(cursor.x, cursor.y) : kNoRow);
  if (m_cbHoverRow != kNoRow && m_cbDragAllowed == 1) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kCardCursor)));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CCardColumn::OnMouseMove(UINT flags, CPoint point) {
  SetHoverRow(HitTest(point.x, point.y));
  CPoint screen = point;
  ClientToScreen(&screen);
  if (CWnd* parent = GetParent()) parent->SendMessage(IDM_COLUMN_HOVER, static_cast<WPARAM>(screen.x), screen.y);
  CWnd::OnMouseMove(flags, point);
}

void CCardColumn::OnRButtonDown(UINT flags, CPoint point) {
  if (m_cbPlayAllowed == 1 && m_cbHoverRow < m_cbCardCount) {
    const BYTE card = m_Slots[m_cbHoverRow].card;
    if (m_Rules.keptCard == 0 || card != m_Rules.keptCard) {
      TakeOut(m_cbHoverRow);
      m_cbPlayAllowed = 0;
      RecalcLayout();
      if (card != 0) common::PostToMainWindow(IDM_OUT_CARD, card, card);
    }
  }
  CWnd::OnRButtonDown(flags, point);
}

// ---- CCardDragData -----------------------------------------------------------------

CImageList* CCardDragData::CreateDragImage(CWnd* source, CRect& rect) {
  rect = CRect(0, 0, CCardColumn::kCardWidth, CCardColumn::kCardHeight);
  CClientDC sourceDC(source);
  CDC memory;
  memory.CreateCompatibleDC(&sourceDC);
  DeleteObject();
  CreateCompatibleBitmap(&sourceDC, rect.Width(), rect.Height());
  CBitmap* old = memory.SelectObject(this);
  memory.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
  if (m_cbCard != 0) g_CardResource.Strip(StripForCard(STRIP_HAND, m_cbCard)).DrawCard(&memory, m_cbCard, 0, 0);
  memory.SelectObject(old);
  auto* list = new CImageList;
  list->Create(rect.Width(), rect.Height(), ILC_COLOR24 | ILC_MASK, 0, 1);
  list->Add(this, GetSysColor(COLOR_3DLIGHT));
  return list;
}

// ---- CHandColumnDrag ---------------------------------------------------------------

LRESULT CHandColumnDrag::OnDragEnter(CWnd* view, WPARAM id, LPARAM record) {
  auto* drag = reinterpret_cast<common::tagDragRecord*>(record);
  CWnd* item = view != nullptr ? view->GetDlgItem(static_cast<int>(id)) : nullptr;
  CCardColumn* column = item != nullptr ? ColumnOf(item->GetSafeHwnd()) : nullptr;
  if (drag == nullptr || column == nullptr || column->GetHoverRow() == CCardColumn::kNoRow) return 0;
  const BYTE card = column->GetHoverCard();
  if (card == 0 || card == 0xFF) return 0;
  m_cbDragEntered = 1;
  drag->pData = new CCardDragData(card);
  return 1;
}

LRESULT CHandColumnDrag::OnDragDrop(CWnd*, WPARAM, LPARAM record) {
  auto* drag = reinterpret_cast<common::tagDragRecord*>(record);
  if (drag == nullptr || m_cbDragEntered == 0) return 0;
  CCardColumn* source = ColumnOf(drag->hSource);
  CCardColumn* target = ColumnOf(drag->hTarget);
  auto* data = dynamic_cast<CCardDragData*>(drag->pData);
  if (source == nullptr || target == nullptr || source == target || data == nullptr) return 0;
  if (target->GetCardCount() >= CCardColumn::kMaxCards) return 0;
  // The hand may have changed while the card was dragged: move it only when
  // the source still held it.
  if (source->RemoveCard(data->GetCard())) target->AddCard(data->GetCard());
  return 0;
}

}  // namespace fenrow
