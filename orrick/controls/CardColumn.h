// The player's hand columns: a child window showing up to twelve own-hand
// cards stacked top down in kind order; a right click plays the hovered card
// and a drag moves one card to another column (CCardDragData is the drag's
// payload, CHandColumnDrag the table view's handling of the drag messages).
// ArrangeHandLists is the fixed rule that splits a hand into columns.
#pragma once

#include <cstdint>

#include "common/drag/DragDropManager.h"
#include "orrick/rules/CardRules.h"
#include "win/afxcmn.h"
#include "win/afxwin.h"

namespace orrick {

class CCardColumn : public CWnd {
 public:
  static constexpr int kMaxCards = 12;
  static constexpr int kCardWidth = 41;
  static constexpr int kCardHeight = 158;
  static constexpr BYTE kNoRow = 255;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // False for more than twelve cards (the column keeps what it held).
  bool SetCards(const BYTE* cards, BYTE count);
  // Appends at the bottom; false (nothing changed) when the column is full.
  bool AddCard(BYTE card);
  bool RemoveCard(BYTE card);
  bool RemoveCardAt(BYTE row);
  void SetPosition(int x, int y);
  void SetHighlight(bool hot);

  // Row under a client point, kNoRow outside the cards.
  BYTE HitTest(int x, int y) const;
  void SortCards();
  void Compact();
  void RecalcLayout();

  BYTE GetCardCount() const { return m_cbCardCount; }
  BYTE GetCard(int row) const { return row >= 0 && row < kMaxCards ? m_Slots[row].card : BYTE{0}; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  BYTE GetHoverCard() const { return m_cbHoverRow < kMaxCards ? m_Slots[m_cbHoverRow].card : BYTE{0}; }
  BYTE GetStep() const { return m_cbStep; }
  int GetHeight() const { return m_nHeight; }
  bool IsHighlighted() const { return m_cbHot != 0; }

  // Set by the dialog directly.
  BYTE m_cbPlayFlag = 0;    // a right click plays the hovered card
  BYTE m_cbShowFlag = 0;    // the cards are drawn
  BYTE m_cbCursorFlag = 0;  // the hand cursor over a card

  void OnPaint() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;

 private:
  struct Slot {
    BYTE flag;   // cleared whenever a card is put or taken
    BYTE spare;  // never written
    BYTE card;   // 0 = empty
  };
  void SetHoverRow(BYTE row);
  void TakeOut(int row);

  Slot m_Slots[kMaxCards] = {};
  BYTE m_cbCardCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  int m_nX = 0;
  int m_nY = 0;
  BYTE m_cbStep = 20;
  BYTE m_cbHot = 0;
  int m_nHeight = kCardHeight;
};

// The payload of one card drag: the card and the bitmap of its drag image.
class CCardDragData : public CBitmap, public common::CDragDropData {
 public:
  explicit CCardDragData(BYTE card) : m_cbCard(card) {}
  CImageList* CreateDragImage(CWnd* source, CRect& rect) override;
  BYTE GetCard() const { return m_cbCard; }

 private:
  BYTE m_cbCard;
};

// The table view's answers to the drag manager's messages and to a column's
// mouse moves.
class CHandColumnDrag {
 public:
  // "WM_DD_DRAGENTER": 1 (with a payload put into the record) to start the
  // drag of the hovered card of column `id`, 0 to refuse.
  LRESULT OnDragEnter(CWnd* view, WPARAM id, LPARAM record);
  // "WM_DD_DRAGDROP": moves the dragged card from the source column to a
  // different column holding fewer than twelve; always 0.
  LRESULT OnDragDrop(CWnd* view, WPARAM id, LPARAM record);
  LRESULT OnDragAbort() { return 0; }
  // IDM_COLUMN_HOVER: the column under the screen point becomes the only
  // highlighted one of the view's columns.
  LRESULT OnColumnHover(CWnd* view, CCardColumn* columns, int count, int screenX, int screenY);

  // Set by an accepted drag; cleared by the turn's automatic play.
  BYTE m_cbDragFlag = 0;
};

// Splits a hand histogram into the columns' card lists: threes and fours of
// a kind, then the sentences of each value, then the rest in kind order in
// lists of four. False (nothing written) for a histogram with more than four
// of a kind. Lists past the ninth are not opened: their cards go to the
// last list, or to the first with room.
bool ArrangeHandLists(const BYTE counts[MAX_INDEX], BYTE lists[9][CCardColumn::kMaxCards], BYTE listCounts[9]);

}  // namespace orrick
