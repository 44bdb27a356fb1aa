/*
 * Paints the cards on the table from plain state objects. The owner sets a position and direction,
 * fills in the cards or counts and calls Draw; the setters only store and never ask for a repaint.
 * Draw turns the direction into offsets from (m_nX, m_nY), and the order of its calls decides
 * which of two overlapping cards lies on top. Card and group counts are public fields, so the
 * painters that read arrays cap them again, even though the setters refuse oversized input.
 */
#include "fenrow/controls/TableCards.h"

#include <algorithm>
#include <cstring>

#include "fenrow/controls/CardImages.h"

namespace fenrow {

namespace {

// Draws `card` from the plain strip's twin that suits it.
void DrawFrom(CDC* dc, int plainStrip, BYTE card, int x, int y) {
  g_CardResource.Strip(StripForCard(plainStrip, card)).DrawCard(dc, card, x, y);
}

}  // namespace

// ---- CStackCards ----------------------------------------------------------------

void CStackCards::Draw(CDC* dc, std::uint16_t count, int width, int y) {
  if (count == 0) return;
  // Centres the row by its 11-pixel steps: 10 backs in a width of 640 start at (640 - 110) / 2 =
  // 265.
  const int x0 = (width - 11 * static_cast<int>(count)) / 2;
  for (int i = 0; i < count; ++i) g_CardResource.m_BackTop.DrawImage(dc, x0 + 11 * i, y);
}

// ---- COpponentHand ----------------------------------------------------------------

bool COpponentHand::SetCardCount(std::uint16_t count, BYTE extraCard) {
  m_wCardCount = count;
  m_cbExtraCard = extraCard;
  return true;
}

// The sum is cut back to 16 bits, so it wraps past 65535.
void COpponentHand::AddCards(BYTE n) { m_wCardCount = static_cast<std::uint16_t>(m_wCardCount + n); }

bool COpponentHand::SetExtraCardFlag(BYTE flag) {
  m_cbExtraCard = flag;
  return true;
}

// The right-hand seat hangs down from the anchor, the left-hand seat stands above it. With 13
// cards the right row runs from m_nY + 17 to m_nY + 197 with the extra card at m_nY; the left row
// runs from m_nY - 212 to m_nY - 32 with the extra card at m_nY - 15. Both are painted from top to
// bottom, so a lower back overlaps the one above.
void COpponentHand::Draw(CDC* dc) {
  const int count = m_wCardCount;
  if (m_nDirection == 0) {
    CPngImage& back = g_CardResource.m_BackRight;
    if (m_cbExtraCard) back.DrawImage(dc, m_nX, m_nY);
    for (int i = 0; i < count; ++i) back.DrawImage(dc, m_nX, m_nY + 17 + 15 * i);
  } else if (m_nDirection == 2) {
    CPngImage& back = g_CardResource.m_BackLeft;
    for (int i = 0; i < count; ++i) back.DrawImage(dc, m_nX, m_nY - 17 + 15 * (i - count));
    if (m_cbExtraCard) back.DrawImage(dc, m_nX, m_nY - 15);
  }
}

// ---- CWeaveCards -----------------------------------------------------------------

bool CWeaveCards::SetCards(const BYTE* cards, std::uint16_t count) {
  if (count > kMaxCards) return false;
  // Clearing first leaves zeros beyond `count`. A null `cards` with a count of 3 gives three
  // zeros, the value Draw also passes for a card it hides.
  std::memset(m_cbCards, 0, sizeof(m_cbCards));
  if (cards != nullptr && count > 0) std::memcpy(m_cbCards, cards, count);
  m_wCardCount = count;
  return true;
}

void CWeaveCards::Draw(CDC* dc) {
  if (m_wCardCount == 0) return;
  const int count = std::min<int>(m_wCardCount, kMaxCards);
  struct Place {
    int card;
    int strip;
    int dx;
    int dy;
  };
  // Drawing order and places per direction: the first three cards, then the
  // fourth and the fifth across or beside them.
  static constexpr Place kPlaces[3][5] = {
      {{2, STRIP_TABLE_RIGHT, -23, 98},
       {1, STRIP_TABLE_RIGHT, -23, 83},
       {0, STRIP_TABLE_RIGHT, -23, 68},
       {3, STRIP_TABLE_TOP, 0, 60},
       {4, STRIP_TABLE_TOP, 15, 60}},
      {{2, STRIP_TABLE_BOTTOM, -30, 95},
       {1, STRIP_TABLE_BOTTOM, -45, 95},
       {0, STRIP_TABLE_BOTTOM, -60, 95},
       {3, STRIP_TABLE_RIGHT, -60, 120},
       {4, STRIP_TABLE_RIGHT, -60, 135}},
      {{0, STRIP_TABLE_LEFT, -30, -98},
       {1, STRIP_TABLE_LEFT, -30, -83},
       {2, STRIP_TABLE_LEFT, -30, -68},
       {3, STRIP_TABLE_BOTTOM, -15, -98},
       {4, STRIP_TABLE_BOTTOM, -30, -98}},
  };
  // The direction indexes kPlaces, so anything outside 0 to 2 must stop here.
  if (m_nDirection < 0 || m_nDirection > 2) return;
  for (const Place& p : kPlaces[m_nDirection]) {
    // Skips rather than stops, because the places are not in card order: with two cards at
    // direction 0, card 2 comes first and is passed over, then 1 and 0 are drawn.
    if (p.card >= count) continue;
    // With m_cbShown 1 and m_cbHide 0 every card shows its face; with both 1 only card 1 does, and
    // a fourth or fifth card is hidden too; with m_cbShown 0 none does.
    const bool face = m_cbShown == 1 && (p.card == 1 || m_cbHide != 1);
    DrawFrom(dc, p.strip, face ? m_cbCards[p.card] : 0, m_nX + p.dx, m_nY + p.dy);
  }
}

// ---- CDiscardCards -----------------------------------------------------------------

bool CDiscardCards::AddCard(BYTE card) {
  if (m_wCardCount >= kMaxCards) {
    // The ranges overlap, hence memmove. With 22 cards held, 21 move down one place and the new
    // card goes to index 21.
    std::memmove(m_cbCards, m_cbCards + 1, kMaxCards - 1);
    m_wCardCount = kMaxCards - 1;
  }
  m_cbCards[m_wCardCount++] = card;
  return true;
}

bool CDiscardCards::SetCards(const BYTE* cards, std::uint16_t count) {
  // A null pointer is accepted only with a count of 0, which empties the row. Old bytes beyond the
  // count may stay, since Draw stops at the count.
  if (count > kMaxCards || (cards == nullptr && count > 0)) return false;
  if (count > 0) std::memcpy(m_cbCards, cards, count);
  m_wCardCount = count;
  return true;
}

void CDiscardCards::Draw(CDC* dc) {
  const int count = std::min<int>(m_wCardCount, kMaxCards);
  switch (m_nDirection) {
    case 0:
      for (int i = 0; i < count; ++i) DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[i], m_nX, m_nY + 15 * (i % 13));
      break;
    case 1:
      for (int i = 0; i < count; ++i) DrawFrom(dc, STRIP_TABLE_BOTTOM, m_cbCards[i], m_nX - 15 * (i % 13), m_nY);
      break;
    case 2:
      // Runs backwards because this column climbs from the anchor: index 1 at m_nY - 30 is painted
      // before index 0 at m_nY - 15, so the lower card lies on top.
      for (int i = count - 1; i >= 0; --i)
        DrawFrom(dc, STRIP_TABLE_LEFT, m_cbCards[i], m_nX, m_nY - 15 * ((i % 11) + 1));
      break;
    default:
      break;
  }
}

// ---- CTableCards -------------------------------------------------------------------

bool CTableCards::SetCards(const BYTE* cards, std::uint16_t count) {
  // Replaces only the loose cards; the weave groups that direction 1 draws are left alone.
  if (count > kMaxCards) return false;
  std::memset(m_cbCards, 0, sizeof(m_cbCards));
  if (cards != nullptr && count > 0) std::memcpy(m_cbCards, cards, count);
  m_wCardCount = count;
  return true;
}

void CTableCards::Draw(CDC* dc) {
  const int count = std::min<int>(m_wCardCount, kMaxCards);
  switch (m_nDirection) {
    case 0:
      // Reversed, so the last card lies at the anchor: three cards appear as 2, 1, 0 at offsets 0,
      // 16 and 32.
      for (int k = 0; k < count; ++k) DrawFrom(dc, STRIP_TABLE_RIGHT, m_cbCards[count - 1 - k], m_nX, m_nY + 16 * k);
      break;
    case 1: {
      const int groups = std::min<int>(m_cbGroupCount, kMaxGroups);
      const int step = m_Column.GetRowStep();
      for (int g = 0; g < groups; ++g) {
        // The groups end at the anchor: four of them start at m_nX - 120, - 90, - 60 and - 30, so
        // another group pushes the first further left.
        const int x = m_nX + 30 * (g - groups);
        const int size = std::min<int>(m_cbGroupSize[g], kGroupCards);
        for (int k = 0; k < size; ++k) DrawFrom(dc, STRIP_HAND, m_cbGroupCards[g][k], x, m_nY - 45 + step * k);
      }
      break;
    }
    case 2:
      // The column ends just above the anchor: three cards lie at m_nY - 48, - 32 and - 16.
      for (int i = 0; i < count; ++i) DrawFrom(dc, STRIP_TABLE_LEFT, m_cbCards[i], m_nX, m_nY + 16 * (i - count));
      break;
    default:
      break;
  }
}

}  // namespace fenrow
