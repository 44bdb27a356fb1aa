// The player's hand columns: up to twelve own-hand cards stacked top down in
// kind order, over the card clients' shared column (hover, right-click play
// and dragging live in common/ui/CardColumn.h). ArrangeHandLists is the fixed
// rule that splits a hand into columns.
#pragma once

#include <cstdint>

#include "common/ui/CardColumn.h"
#include "orrick/rules/CardRules.h"
#include "win/afxwin.h"

namespace orrick {

// The character-card hand column: up to twelve cards, drawn from the bottom
// strip.
class CCardColumn : public common::CCardColumnBase {
 public:
  static constexpr int kMaxCards = 12;

  CCardColumn();

  BYTE GetStep() const { return GetRowStep(); }

  void DrawCard(CDC* dc, BYTE card, int x, int y) const override;

 protected:
  BYTE KindOf(BYTE card) const override { return CCardHelpers::CardToIndex(card); }
};

// The drag of a card between columns and the highlight that follows the
// mouse, as every card client has them.
using common::CCardDragData;
using common::CHandColumnDrag;

// Splits a hand histogram into the columns' card lists: threes and fours of
// a kind, then the sentences of each value, then the rest in kind order in
// lists of four. False (nothing written) for a histogram with more than four
// of a kind. Lists past the ninth are not opened: their cards go to the
// last list, or to the first with room.
bool ArrangeHandLists(const BYTE counts[MAX_INDEX], BYTE lists[9][CCardColumn::kMaxCards], BYTE listCounts[9]);

}  // namespace orrick
