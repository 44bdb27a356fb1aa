#include "orrick/controls/CardColumn.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "common/ui/WindowHelp.h"
#include "orrick/controls/CardImages.h"
#include "orrick/controls/ControlMessages.h"

namespace orrick {

namespace {

constexpr COLORREF kEmptyFill = RGB(15, 111, 119);
constexpr COLORREF kEmptyFrame = RGB(60, 60, 60);
constexpr COLORREF kColumnFill = RGB(24, 60, 104);
constexpr COLORREF kHoverFrame = RGB(0, 255, 64);
constexpr UINT kEmptyPlace = 180;

CCardColumn* ColumnOf(HWND hwnd) {
  return hwnd != nullptr && ::IsWindow(hwnd) ? dynamic_cast<CCardColumn*>(CWnd::FromHandlePermanent(hwnd)) : nullptr;
}

}  // namespace

// ---- CCardColumn -----------------------------------------------------------------

BOOL CCardColumn::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

bool CCardColumn::SetCards(const BYTE* cards, BYTE count) {
  if (count > kMaxCards || (cards == nullptr && count > 0)) return false;
  for (int i = 0; i < kMaxCards; ++i) {
    m_Slots[i].flag = 0;
    m_Slots[i].card = i < count ? cards[i] : BYTE{0};
  }
  m_cbCardCount = count;
  RecalcLayout();
  return true;
}

bool CCardColumn::AddCard(BYTE card) {
  if (m_cbCardCount >= kMaxCards) return false;
  m_Slots[m_cbCardCount].flag = 0;
  m_Slots[m_cbCardCount].card = card;
  ++m_cbCardCount;
  RecalcLayout();
  return true;
}

void CCardColumn::TakeOut(int row) {
  m_Slots[row].flag = 0;
  m_Slots[row].card = 0;
  --m_cbCardCount;
  Compact();
}

bool CCardColumn::RemoveCard(BYTE card) {
  if (m_cbCardCount == 0 || card == 0) return false;
  for (int i = 0; i < kMaxCards; ++i) {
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

void CCardColumn::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  RecalcLayout();
}

void CCardColumn::SetHighlight(bool hot) {
  m_cbHot = hot ? 1 : 0;
  if (!hot) m_cbHoverRow = kNoRow;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BYTE CCardColumn::HitTest(int x, int y) const {
  if (m_cbCardCount == 0 || x < 0 || x > kCardWidth || y < 0) return kNoRow;
  if (y >= m_cbStep * (m_cbCardCount - 1) + kCardHeight) return kNoRow;
  return static_cast<BYTE>(std::min(y / m_cbStep, m_cbCardCount - 1));
}

void CCardColumn::SortCards() {
  const int n = std::min<int>(m_cbCardCount, kMaxCards);
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j)
      if (CCardHelpers::CardToIndex(m_Slots[j].card) < CCardHelpers::CardToIndex(m_Slots[i].card))
        std::swap(m_Slots[i].card, m_Slots[j].card);
}

void CCardColumn::Compact() {
  int to = 0;
  for (int i = 0; i < kMaxCards; ++i)
    if (m_Slots[i].card != 0) m_Slots[to++].card = m_Slots[i].card;
  for (; to < kMaxCards; ++to) m_Slots[to].card = 0;
}

void CCardColumn::RecalcLayout() {
  if (m_cbCardCount == 0) {
    m_nHeight = kCardHeight;
  } else if (m_cbCardCount <= 5) {
    m_cbStep = 20;
    m_nHeight = 20 * m_cbCardCount + 138;
  } else {
    m_cbStep = static_cast<BYTE>(100 / m_cbCardCount);
    m_nHeight = (m_cbCardCount - 1) * m_cbStep + kCardHeight;
  }
  if (m_cbHoverRow != kNoRow && m_cbHoverRow >= m_cbCardCount) m_cbHoverRow = kNoRow;
  SortCards();
  if (GetSafeHwnd()) {
    MoveWindow(m_nX, m_nY, kCardWidth, m_nHeight, TRUE);
    Invalidate(FALSE);
  }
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
    CBitmap place;
    CBrush placeBrush;
    if (place.LoadBitmap(kEmptyPlace) && placeBrush.CreatePatternBrush(&place)) {
      dc.SelectStockObject(NULL_PEN);
      dc.SelectObject(&placeBrush);
      dc.Rectangle(1, 1, rc.right, rc.bottom);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return;
  }
  dc.FillSolidRect(&rc, kColumnFill);
  if (m_cbShowFlag != 0) {
    int y = 0;
    for (const Slot& slot : m_Slots) {
      if (slot.card == 0) continue;
      g_CardResource.Strip(STRIP_BOTTOM).DrawCard(&dc, slot.card, 0, y);
      y += m_cbStep;
    }
  }
  if (m_cbHot != 0 && m_cbHoverRow < m_cbCardCount) {
    CPen pen(PS_SOLID, 4, kHoverFrame);
    CPen* oldPen = dc.SelectObject(&pen);
    const int top = m_cbHoverRow * m_cbStep;
    if (m_cbHoverRow + 1 < m_cbCardCount) {
      const int bottom = top + m_cbStep;
      dc.MoveTo(0, bottom);
      dc.LineTo(0, top);
      dc.LineTo(kCardWidth, top);
      dc.LineTo(kCardWidth, bottom);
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
  if (m_cbHoverRow != kNoRow && m_cbCursorFlag != 0) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_HAND_CURSOR)));
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CCardColumn::OnMouseMove(UINT flags, CPoint point) {
  CWnd::OnMouseMove(flags, point);
  CPoint screen = point;
  ClientToScreen(&screen);
  if (CWnd* parent = GetParent()) parent->SendMessage(IDM_COLUMN_HOVER, static_cast<WPARAM>(screen.x), screen.y);
}

void CCardColumn::OnRButtonDown(UINT flags, CPoint point) {
  if (m_cbPlayFlag != 0 && m_cbHoverRow < m_cbCardCount) {
    const BYTE card = m_Slots[m_cbHoverRow].card;
    TakeOut(m_cbHoverRow);
    m_cbPlayFlag = 0;
    RecalcLayout();
    if (card != 0) {
      common::PostToMainWindow(IDM_OUT_CARD, card, card);
      return;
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
  CFont* font = source != nullptr ? source->GetFont() : nullptr;
  CFont* oldFont = font != nullptr ? memory.SelectObject(font) : nullptr;
  memory.FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
  if (m_cbCard != 0) g_CardResource.Strip(STRIP_BOTTOM).DrawCard(&memory, m_cbCard, 0, 0);
  if (oldFont != nullptr) memory.SelectObject(oldFont);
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
  if (drag == nullptr || column == nullptr || column->GetHoverRow() >= column->GetCardCount()) return 0;
  const BYTE card = column->GetHoverCard();
  if (card == 0) return 0;
  m_cbDragFlag = 1;
  drag->pData = new (std::nothrow) CCardDragData(card);
  return 1;
}

LRESULT CHandColumnDrag::OnDragDrop(CWnd*, WPARAM, LPARAM record) {
  auto* drag = reinterpret_cast<common::tagDragRecord*>(record);
  if (drag == nullptr || m_cbDragFlag == 0) return 0;
  CCardColumn* source = ColumnOf(drag->hSource);
  CCardColumn* target = ColumnOf(drag->hTarget);
  auto* data = dynamic_cast<CCardDragData*>(drag->pData);
  if (source == nullptr || target == nullptr || source == target || data == nullptr) return 0;
  if (target->GetCardCount() >= CCardColumn::kMaxCards) return 0;
  // The hand may have changed while the card was dragged: add it only when
  // the source still held it.
  if (source->RemoveCard(data->GetCard())) target->AddCard(data->GetCard());
  return 0;
}

LRESULT CHandColumnDrag::OnColumnHover(CWnd* view, CCardColumn* columns, int count, int screenX, int screenY) {
  for (int i = 0; i < count; ++i)
    if (columns[i].IsHighlighted()) columns[i].SetHighlight(false);
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return 0;
  CPoint point(screenX, screenY);
  view->ScreenToClient(&point);
  CWnd* child = view->ChildWindowFromPoint(point);
  for (int i = 0; i < count; ++i)
    if (child != nullptr && child->GetSafeHwnd() == columns[i].GetSafeHwnd()) columns[i].SetHighlight(true);
  return 0;
}

// ---- ArrangeHandLists ----------------------------------------------------------------

namespace {

// Lists being filled: at most nine; a tenth is never opened.
struct ListBuilder {
  BYTE (*lists)[CCardColumn::kMaxCards];
  BYTE* counts;
  int current = 0;  // the list cards go to
  int made = 0;     // lists closed

  void Put(BYTE card) {
    int to = std::min(current, 8);
    if (counts[to] >= CCardColumn::kMaxCards) {
      to = 0;
      while (to < 9 && counts[to] >= CCardColumn::kMaxCards) ++to;
      if (to == 9) return;  // 108 places hold any valid hand
    }
    lists[to][counts[to]++] = card;
  }
  void Close() {
    ++made;
    if (current < 8) ++current;
  }
  int CardsInFirst(int n) const {
    int total = 0;
    for (int i = 0; i < n && i < 9; ++i) total += counts[i];
    return total;
  }
};

}  // namespace

bool ArrangeHandLists(const BYTE counts[MAX_INDEX], BYTE lists[9][CCardColumn::kMaxCards], BYTE listCounts[9]) {
  if (!IsValidHistogram(counts)) return false;
  BYTE left[MAX_INDEX];
  std::memcpy(left, counts, MAX_INDEX);
  std::memset(lists, 0, 9 * CCardColumn::kMaxCards);
  std::memset(listCounts, 0, 9);
  ListBuilder b{lists, listCounts};

  for (BYTE i = 0; i < MAX_INDEX; ++i) {
    if (left[i] < 3) continue;
    for (BYTE k = 0; k < left[i]; ++k) b.Put(CCardHelpers::IndexToCard(i));
    left[i] = 0;
    b.Close();
  }
  for (BYTE value = 0; value < VALUE_COUNT; ++value) {
    const int held = left[value] + left[value + 8] + left[value + 16];
    if (held < 2) continue;
    for (BYTE colour = 0; colour < COLOR_COUNT; ++colour) {
      const BYTE index = static_cast<BYTE>(colour * 8 + value);
      for (BYTE k = 0; k < left[index]; ++k) b.Put(CCardHelpers::IndexToCard(index));
      left[index] = 0;
    }
    b.Close();
    if (b.made == 8 && b.CardsInFirst(8) <= 16) break;
  }
  for (BYTE i = 0; i < MAX_INDEX; ++i) {
    if (left[i] == 0) continue;
    for (BYTE k = 0; k < left[i]; ++k) b.Put(CCardHelpers::IndexToCard(i));
    if (b.current < 9 && listCounts[b.current] >= 4) b.Close();
  }
  return true;
}

}  // namespace orrick
