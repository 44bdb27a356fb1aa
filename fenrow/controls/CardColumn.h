// The player's hand columns: a child window showing up to nine own-hand cards
// stacked top down, kept in kind order; a right click plays the hovered card
// and a drag moves one card to another column (CCardDragData is the drag's
// payload, CHandColumnDrag the table view's handling of the drag messages).
#pragma once

#include <cstdint>

#include "common/drag/DragDropManager.h"
#include "fenrow/rules/GameRules.h"
#include "win/afxcmn.h"
#include "win/afxwin.h"

namespace fenrow {

// What a build changes in a column: the kind order of its cards, and a card
// a right click never plays (the bie-zi card, which only moves by dragging).
struct ColumnRules {
  std::uint8_t (*cardToIndex)(std::uint8_t card);
  BYTE keptCard;  // 0: none

  template <class Build>
  static constexpr ColumnRules For() {
    return {&TGameRules<Build>::CardToIndex, Build::kBieZiCards > 0 ? BIE_ZI_CARD : BYTE{0}};
  }
};

class CCardColumn : public CWnd {
 public:
  static constexpr int kMaxCards = 9;
  static constexpr int kCardWidth = 30;
  static constexpr int kCardHeight = 106;
  static constexpr BYTE kNoRow = 255;
  static constexpr UINT kCardCursor = 148;

  explicit CCardColumn(const ColumnRules& rules = ColumnRules::For<ThreeJingBuild>());

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetPosition(int x, int y);
  // False for more than nine cards (the column keeps what it held).
  bool SetCards(const BYTE* cards, BYTE count);
  // False when the column is full or the card is 0.
  bool AddCard(BYTE card);
  bool RemoveCard(BYTE card);
  bool RemoveCardAt(BYTE row);
  BYTE CountKind(BYTE kindIndex) const;
  void SetSelectable(BYTE selectable);
  // Row under a client point, kNoRow outside the cards.
  BYTE HitTest(int x, int y) const;
  void Compact();
  void SortCards();
  void RecalcLayout();

  void SetPlayAllowed(BYTE allowed) { m_cbPlayAllowed = allowed; }
  void SetShown(BYTE shown) { m_cbShown = shown; }
  void SetDragAllowed(BYTE allowed) { m_cbDragAllowed = allowed; }
  BYTE IsPlayAllowed() const { return m_cbPlayAllowed; }
  BYTE IsSelectable() const { return m_cbSelectable; }
  BYTE GetCardCount() const { return m_cbCardCount; }
  BYTE GetCard(int row) const { return row >= 0 && row < kMaxCards ? m_Slots[row].card : 0; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  // The hovered card; 0 when no row is hovered.
  BYTE GetHoverCard() const;
  BYTE GetRowStep() const { return m_cbRowStep; }
  int GetHeight() const { return m_nHeight; }

  void OnPaint() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;

 private:
  struct Slot {
    BYTE mark;  // always 0 in this build
    BYTE card;  // 0 = empty
  };
  void SetHoverRow(BYTE row);
  void TakeOut(int row);

  ColumnRules m_Rules;
  Slot m_Slots[kMaxCards] = {};
  BYTE m_cbCardCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  int m_nX = 0;
  int m_nY = 0;
  BYTE m_cbRowStep = 20;
  BYTE m_cbPlayAllowed = 0;
  BYTE m_cbShown = 0;
  BYTE m_cbDragAllowed = 0;
  BYTE m_cbSelectable = 0;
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

// The table view's answers to the drag manager's messages about its columns.
class CHandColumnDrag {
 public:
  // "WM_DD_DRAGENTER": 1 (with a payload put into the record) to start the
  // drag of the hovered card of column `id`, 0 to refuse.
  LRESULT OnDragEnter(CWnd* view, WPARAM id, LPARAM record);
  // "WM_DD_DRAGDROP": moves the dragged card from the source column to the
  // target column. The card is added only when it was still in the source.
  LRESULT OnDragDrop(CWnd* view, WPARAM id, LPARAM record);
  LRESULT OnDragAbort() { return 0; }
  bool DragEntered() const { return m_cbDragEntered != 0; }

 private:
  BYTE m_cbDragEntered = 0;
};

}  // namespace fenrow
