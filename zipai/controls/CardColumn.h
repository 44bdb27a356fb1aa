// The player's hand columns of the character-card games: up to twelve
// own-hand cards stacked top down in kind order, over the card clients'
// shared column (hover, right-click play and dragging live in
// common/ui/CardColumn.h). A ColumnTrait gives a game's sizes and order; the
// cards are drawn from the hand strip of the program's card set. Leaves out
// how a game splits a hand into its columns.
#pragma once

#include "common/ui/CardColumn.h"
#include "win/afxwin.h"
#include "zipai/rules/CardRules.h"

namespace zipai {

// What differs between the games' columns.
struct ColumnTrait {
  int columns;          // hand columns of the view
  int cardWidth;        // the column's width
  int cardHeight;       // a whole card
  int firstStep;        // row step of a column of up to five cards
  bool colourOneFirst;  // a column holding all three colours puts colour 1 first
};

class CCardColumn : public common::CCardColumnBase {
 public:
  static constexpr int kMaxCards = 12;
  static constexpr UINT kEmptyPlace = 180;  // bitmap tiled over an empty column

  explicit CCardColumn(const ColumnTrait& trait);

  BYTE GetStep() const { return GetRowStep(); }

  void DrawCard(CDC* dc, BYTE card, int x, int y) const override;
  // A right click that gave the hovered card up remembers the card: the
  // dialog decides about the play later, and a dropped play puts it back.
  void OnRButtonDown(UINT flags, CPoint point) override;
  // Puts `card` back when this column gave it up last; false otherwise.
  bool TakeBack(BYTE card);
  void ForgetGivenUp() { m_cbGivenUp = 0; }

 protected:
  BYTE KindOf(BYTE card) const override { return CCardHelpers::CardToIndex(card); }
  void OrderSorted(BYTE* cards, int count) const override;

 private:
  bool m_bColourOneFirst;
  BYTE m_cbGivenUp = 0;
};

// After a play the dialog refused (a watcher's, or out of turn): the card a
// column gave up goes back into that column, else into the last column with
// room, and no column remembers a card given up.
template <class Column, int N>
void PutBackRefusedCard(Column (&columns)[N], BYTE card) {
  if (IsValidCard(card)) {
    bool back = false;
    for (Column& column : columns) back = back || column.TakeBack(card);
    for (int i = N - 1; i >= 0 && !back; --i) back = columns[i].AddCard(card);
  }
  for (Column& column : columns) column.ForgetGivenUp();
}

// The drag of a card between columns and the highlight that follows the
// mouse, as every card client has them.
using common::CCardDragData;
using common::CHandColumnDrag;

}  // namespace zipai
