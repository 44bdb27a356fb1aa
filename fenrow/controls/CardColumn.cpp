/*
 * Fits the shared hand column to the flower cards. Mouse moves and right clicks either go to the
 * base class unchanged or take a different path chosen by the build's rules, while drawing picks
 * the strip that matches the card. The rules also supply the kind mapping used for counting.
 */
#include "fenrow/controls/CardColumn.h"

#include "common/ui/WindowHelp.h"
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
  // Empty slots hold 0 and are skipped before the kind lookup, so they never count as a card.
  for (int i = 0; i < GetCardCount(); ++i)
    if (GetCard(i) != 0 && KindOf(GetCard(i)) == kindIndex) ++n;
  return n;
}

void CCardColumn::OnMouseMove(UINT flags, CPoint point) {
  if (!m_Rules.hoverOnlyOverCard || HitTest(point.x, point.y) != kNoRow)
    return CCardColumnBase::OnMouseMove(flags, point);
  // Off the cards: no row hovered, and the view is not told.
  SetHoverRow(kNoRow);
  CWnd::OnMouseMove(flags, point);
}

void CCardColumn::OnRButtonDown(UINT flags, CPoint point) {
  if (!m_Rules.playKeepsCard) return CCardColumnBase::OnRButtonDown(flags, point);
  // The play is asked for; the card leaves when the server confirms it.
  const BYTE card = GetHoverCard();
  // The hovered card counts, not the click position. Nothing is posted when playing is off, no
  // card is hovered or the card is the kept one.
  if (m_cbPlayFlag != 0 && card != 0 && MayPlay(card)) common::PostToMainWindow(IDM_OUT_CARD, card, card);
  CWnd::OnRButtonDown(flags, point);
}

void CCardColumn::DrawCard(CDC* dc, BYTE card, int x, int y) const {
  // A jing card such as 0x15 comes from the jing hand strip and 0x25 from the plain one.
  g_CardResource.Strip(StripForCard(STRIP_HAND, card)).DrawCard(dc, card, x, y);
}

}  // namespace fenrow
