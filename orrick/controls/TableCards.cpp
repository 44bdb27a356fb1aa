/*
 * Draws the small cards on the table: discards, opponents' hands and weaves. The setters store
 * card values and counts, and the Draw methods place them around the anchor point according to
 * m_nDirection, which also selects the strip, lying or upright. A card value of 0 fills slots
 * whose card is not known. Rejected input leaves the earlier state in place.
 */
#include "orrick/controls/TableCards.h"

#include <algorithm>
#include <cstring>

#include "orrick/controls/CardImages.h"

namespace orrick {

namespace {

// One pixel more than the 15-pixel short side of a table card, so neighbours do not touch.
constexpr int kStep = 16;

void DrawFrom(CDC* dc, int strip, BYTE card, int x, int y) { g_CardResource.Strip(strip).DrawCard(dc, card, x, y); }

}  // namespace

// ---- CDiscardCards --------------------------------------------------------------------

void CDiscardCards::Draw(CDC* dc) {
  const int n = std::min<int>(m_wCardCount, kMaxCards);
  for (int i = 0; i < n; ++i) {
    switch (m_nDirection) {
      case 0: DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[i], m_nX, m_nY + kStep * i); break;
      // This row runs leftwards and the next case upwards, so i + 1 keeps even the first card
      // wholly before the anchor.
      case 1: DrawFrom(dc, STRIP_TABLE_BOTTOM, m_cbCards[i], m_nX - kStep * (i + 1), m_nY); break;
      case 2: DrawFrom(dc, STRIP_TABLE_LEFT, m_cbCards[i], m_nX, m_nY - kStep * (i + 1)); break;
      default: return;
    }
  }
}

// ---- COpponentHand --------------------------------------------------------------------

bool COpponentHand::SetCardCount(BYTE count) {
  if (count > kMaxCards) return false;
  m_cbCardCount = count;
  // Only the number is known here, so values from an earlier SetCards must not remain.
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  return true;
}

bool COpponentHand::SetCards(const BYTE* cards, BYTE count) {
  if (count > kMaxCards || (cards == nullptr && count > 0)) return false;
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  if (count > 0) std::memcpy(m_cbCards, cards, count);
  m_cbCardCount = count;
  return true;
}

// The sum is formed as an int and capped before narrowing, so it cannot wrap around a BYTE.
void COpponentHand::AddCards(BYTE n) { m_cbCardCount = static_cast<BYTE>(std::min<int>(m_cbCardCount + n, kMaxCards)); }

void COpponentHand::Draw(CDC* dc) {
  const int n = std::min<int>(m_cbCardCount, kMaxCards);
  if (m_nDirection == 0) {
    if (m_cbDrawnCard != 0) DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[0], m_nX, m_nY);
    // The hand is drawn in reverse, last card on top, starting 18 pixels down to leave room for
    // the separate drawn card.
    for (int k = 0; k < n; ++k) DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[n - 1 - k], m_nX, m_nY + kStep * k + 18);
  } else if (m_nDirection == 2) {
    // The last card starts at m_nY - 33 and ends 15 pixels lower, three pixels above the drawn
    // card's place at m_nY - 15.
    for (int k = 0; k < n; ++k) DrawFrom(dc, STRIP_TABLE_LEFT, m_cbCards[k], m_nX, m_nY + kStep * (k - n) - 17);
    if (m_cbDrawnCard != 0) DrawFrom(dc, STRIP_TABLE_LEFT, m_cbCards[0], m_nX, m_nY - 15);
  }
}

// ---- CWeaveCards ----------------------------------------------------------------------

bool CWeaveCards::SetWeave(const tagWeaveItem& weave) {
  // The number of cards follows from the weave kind; cbCardCount is not consulted.
  int take = 0;
  switch (weave.cbWeaveKind) {
    case 0:
      m_wCardCount = 0;
      std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
      return true;
    case ACT_MAO:
    case ACT_KAI_MAO: take = 4; break;
    case ACT_KAN:
    case ACT_CHI:
    case ACT_JU:
    case ACT_DUI: take = 3; break;
    default: return false;
  }
  // Clearing comes after the kind check, so an unknown kind keeps the old weave, and a weave of
  // three leaves no stale fourth card.
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  std::memcpy(m_cbCards, weave.cbCardData, take);
  m_wCardCount = static_cast<std::uint16_t>(take);
  return true;
}

void CWeaveCards::Draw(CDC* dc) {
  if (m_wCardCount == 0) return;
  const int first = std::min<int>(m_wCardCount, 3);
  // The fourth card comes from a strip of the other orientation and is drawn last, so it lies
  // across the first three. In direction 1 it spans x - 60 to x - 7, over cards starting at x -
  // 60, x - 44 and x - 28.
  const bool fourth = m_wCardCount >= 4;
  switch (m_nDirection) {
    case 0:
      for (int i = 0; i < first; ++i) DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[i], m_nX - 23, m_nY + 66 + kStep * i);
      if (fourth) DrawFrom(dc, STRIP_TABLE_TOP, m_cbCards[3], m_nX, m_nY + 60);
      break;
    case 1:
      for (int i = 0; i < first; ++i) DrawFrom(dc, STRIP_TABLE_BOTTOM, m_cbCards[i], m_nX - 60 + kStep * i, m_nY + 95);
      if (fourth) DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[3], m_nX - 60, m_nY + 120);
      break;
    case 2:
      for (int i = 0; i < first; ++i) DrawFrom(dc, STRIP_TABLE_LEFT, m_cbCards[i], m_nX - 30, m_nY - 98 + kStep * i);
      if (fourth) DrawFrom(dc, STRIP_TABLE_BOTTOM, m_cbCards[3], m_nX - 15, m_nY - 98);
      break;
    default: break;
  }
}

}  // namespace orrick
