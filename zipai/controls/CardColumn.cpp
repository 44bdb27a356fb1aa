/*
 * Adds the character-card games' look, play memory and colour order to the shared hand column. A
 * right click may remove the hovered card, which is then held in m_cbGivenUp until TakeBack
 * restores it or ForgetGivenUp clears it.
 */
#include "zipai/controls/CardColumn.h"

#include <utility>

#include "zipai/controls/CardImages.h"
#include "zipai/controls/ControlMessages.h"

namespace zipai {

CCardColumn::CCardColumn(const ColumnTrait& trait)
    : CCardColumnBase({.maxCards = kMaxCards,
                       .cardWidth = trait.cardWidth,
                       .cardHeight = trait.cardHeight,
                       .cardCursor = IDC_HAND_CURSOR,
                       .emptyPattern = kEmptyPlace,
                       .playMessage = IDM_OUT_CARD,
                       .firstStep = trait.firstStep}),
      m_bColourOneFirst(trait.colourOneFirst) {}

void CCardColumn::DrawCard(CDC* dc, BYTE card, int x, int y) const {
  g_CardResource.Strip(kHandStrip).DrawCard(dc, card, x, y);
}

void CCardColumn::OnRButtonDown(UINT flags, CPoint point) {
  // Count and hovered card are read before the base call, which may remove that card. A smaller
  // count afterwards is the sign that it was played.
  const BYTE count = GetCardCount();
  const BYTE card = GetHoverCard();
  CCardColumnBase::OnRButtonDown(flags, point);
  if (GetCardCount() < count) m_cbGivenUp = card;
}

bool CCardColumn::TakeBack(BYTE card) {
  // AddCard comes last, so it runs just for the remembered card. If it fails, the memory is kept.
  if (card == 0 || card != m_cbGivenUp || !AddCard(card)) return false;
  m_cbGivenUp = 0;
  return true;
}

void CCardColumn::OrderSorted(BYTE* cards, int count) const {
  if (!m_bColourOneFirst || count < 2) return;
  bool seen[COLOR_COUNT] = {};
  for (int i = 0; i < count; ++i)
    if ((cards[i] >> 4) < COLOR_COUNT) seen[cards[i] >> 4] = true;
  // Seen-flags for all three colours are needed; otherwise the kind order stands.
  if (!seen[0] || !seen[1] || !seen[2]) return;
  // An exchange pass like the kind sort: a colour-1 card moves up over a
  // colour-0 card.
  for (int a = 0; a < count - 1; ++a)
    for (int b = a + 1; b < count; ++b)
      if ((cards[b] >> 4) == 1 && (cards[a] >> 4) == 0) std::swap(cards[a], cards[b]);
}

}  // namespace zipai
