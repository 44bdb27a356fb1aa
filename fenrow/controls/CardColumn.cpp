#include "fenrow/controls/CardColumn.h"

#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ControlMessages.h"

namespace fenrow {

CCardColumn::CCardColumn(const ColumnRules& rules)
    : CCardColumnBase({.maxCards = kMaxCards,
                       .cardWidth = 30,
                       .cardHeight = 106,
                       .cardCursor = kCardCursor,
                       .emptyPattern = 226,
                       .playMessage = IDM_OUT_CARD}),
      m_Rules(rules) {}

BYTE CCardColumn::CountKind(BYTE kindIndex) const {
  BYTE n = 0;
  for (int i = 0; i < GetCardCount(); ++i)
    if (GetCard(i) != 0 && KindOf(GetCard(i)) == kindIndex) ++n;
  return n;
}

void CCardColumn::DrawCard(CDC* dc, BYTE card, int x, int y) const {
  g_CardResource.Strip(StripForCard(STRIP_HAND, card)).DrawCard(dc, card, x, y);
}

}  // namespace fenrow
