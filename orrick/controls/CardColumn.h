// The three-player game's hand columns: the family's (zipai/controls/
// CardColumn.h) at this game's sizes, nine of them, and ArrangeHandLists,
// the rule that splits a hand into them.
#pragma once

#include "orrick/rules/CardRules.h"
#include "zipai/controls/CardColumn.h"

namespace orrick {

using zipai::ColumnTrait;
using zipai::CCardDragData;
using zipai::CHandColumnDrag;

inline constexpr ColumnTrait kOrrickColumns{9, 41, 158, 20, false};

class CCardColumn : public zipai::CCardColumn {
 public:
  CCardColumn() : zipai::CCardColumn(kOrrickColumns) {}
};

constexpr int kHandColumns = kOrrickColumns.columns;

// Splits a hand histogram into the columns' card lists: threes and fours of
// a kind, then the sentences of each value, then the rest in kind order in
// lists of four. False (nothing written) for a histogram with more than four
// of a kind. Lists past the ninth are not opened: their cards go to the
// last list, or to the first with room.
bool ArrangeHandLists(const BYTE counts[MAX_INDEX], BYTE lists[kHandColumns][CCardColumn::kMaxCards],
                      BYTE listCounts[kHandColumns]);

}  // namespace orrick
