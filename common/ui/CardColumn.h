// The hand-column mechanics the card clients share: a child window holding a
// few own-hand cards stacked top down in kind order, the hovered row (framed
// while the column is highlighted), a right click that plays the hovered
// card, the empty place, and dragging one card to another column
// (CCardDragData is the drag's payload, CHandColumnDrag the view's handling
// of the drag messages). A client's CCardColumn derives from CCardColumnBase
// with its sizes and resources and fills the hooks: the kind order of its
// cards (and any reordering after the kind sort), how a card is drawn, and
// which cards a right click may play.
// Left out: the card pictures, how a hand is split into columns, and what
// the dialog does with a played card.
#pragma once

#include "common/drag/DragDropManager.h"
#include "win/afxcmn.h"
#include "win/afxwin.h"

namespace common {

class CCardColumnBase : public CWnd {
 public:
  static constexpr int kMaxSlots = 16;
  static constexpr BYTE kNoRow = 255;

  // What a client's column is besides its hooks.
  struct Shape {
    int maxCards;       // 1 to kMaxSlots
    int cardWidth;      // the column's width
    int cardHeight;     // a whole card; the last card shows whole
    UINT cardCursor;    // cursor resource over a card while m_cbCursorFlag is set
    UINT emptyPattern;  // bitmap resource tiled over an empty column
    UINT playMessage;   // posted to the main window by a right-click play: (card, card)
    int firstStep = 20;  // the row step of a column of up to five cards
  };

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetPosition(int x, int y);
  // False for more than maxCards, or for no cards with a count (the column
  // keeps what it held).
  bool SetCards(const BYTE* cards, BYTE count);
  // Adds and sorts; false (nothing changed) when the column is full or the
  // card is 0.
  bool AddCard(BYTE card);
  // False when the card (never 0) is not in the column.
  bool RemoveCard(BYTE card);
  bool RemoveCardAt(BYTE row);
  // Whether the hovered row is framed; switching it off forgets the row.
  void SetHighlight(bool hot);

  // Row under a client point, kNoRow outside the cards.
  BYTE HitTest(int x, int y) const;
  void SortCards();
  void Compact();
  // The row step and height for the count, the window moved and repainted.
  void RecalcLayout();

  const Shape& GetShape() const { return m_Shape; }
  BYTE GetCardCount() const { return m_cbCardCount; }
  BYTE GetCard(int row) const { return row >= 0 && row < m_Shape.maxCards ? m_cbCards[row] : BYTE{0}; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  // The hovered card; 0 when no row is hovered.
  BYTE GetHoverCard() const { return m_cbHoverRow < m_cbCardCount ? m_cbCards[m_cbHoverRow] : BYTE{0}; }
  BYTE GetRowStep() const { return m_cbRowStep; }
  int GetHeight() const { return m_nHeight; }
  bool IsHighlighted() const { return m_bHighlight; }

  // Draws one card as the column shows it (the drag image too).
  virtual void DrawCard(CDC* dc, BYTE card, int x, int y) const = 0;

  // Set by the dialog.
  BYTE m_cbPlayFlag = 0;    // a right click plays the hovered card, once
  BYTE m_cbShowFlag = 0;    // the cards are drawn
  BYTE m_cbCursorFlag = 0;  // the card cursor over a card

  void OnPaint() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  // Tells the parent (IDM_COLUMN_HOVER, screen point), then hovers the row
  // under the mouse: a parent that moves the highlight keeps the row.
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;

 protected:
  explicit CCardColumnBase(const Shape& shape);

  // The kind order of the cards: the column sorts by it.
  virtual BYTE KindOf(BYTE card) const = 0;
  // Whether a right click may play `card`.
  virtual bool MayPlay(BYTE) const { return true; }
  // Reorders the `count` cards after the kind sort; the kind order stays by
  // default.
  virtual void OrderSorted(BYTE* /*cards*/, int /*count*/) const {}
  // The row under the mouse (kNoRow: none), redrawn when it changes.
  void SetHoverRow(BYTE row);

 private:
  void TakeOut(int row);

  Shape m_Shape;
  BYTE m_cbCards[kMaxSlots] = {};  // 0 = empty
  BYTE m_cbCardCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  int m_nX = 0;
  int m_nY = 0;
  BYTE m_cbRowStep;
  bool m_bHighlight = false;
  int m_nHeight = 0;
};

// The payload of one card drag: the card and the bitmap of its drag image.
class CCardDragData : public CBitmap, public CDragDropData {
 public:
  explicit CCardDragData(BYTE card) : m_cbCard(card) {}
  // The card as its source column draws it, on the highlight colour;
  // nullptr when the source is not a card column.
  CImageList* CreateDragImage(CWnd* source, CRect& rect) override;
  BYTE GetCard() const { return m_cbCard; }

 private:
  BYTE m_cbCard;
};

// The table view's answers to the drag manager's messages about its columns
// and to the columns' mouse moves.
class CHandColumnDrag {
 public:
  // "WM_DD_DRAGENTER": 1 (with a payload put into the record) to start the
  // drag of the hovered card of column `id`, 0 to refuse.
  LRESULT OnDragEnter(CWnd* view, WPARAM id, LPARAM record);
  // "WM_DD_DRAGDROP": moves the dragged card from the source column to a
  // different column with room, only when the source still holds it; 0.
  LRESULT OnDragDrop(CWnd* view, WPARAM id, LPARAM record);
  LRESULT OnDragAbort() { return 0; }
  // IDM_COLUMN_HOVER: the column under the screen point becomes the only
  // highlighted one of the view's columns.
  template <class Column>
  LRESULT OnColumnHover(CWnd* view, Column* columns, int count, int screenX, int screenY);
  bool DragEntered() const { return m_cbDragFlag != 0; }

  // Set by an accepted drag; the dialog may clear it.
  BYTE m_cbDragFlag = 0;
};

template <class Column>
LRESULT CHandColumnDrag::OnColumnHover(CWnd* view, Column* columns, int count, int screenX, int screenY) {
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

}  // namespace common
