/*
 * Places table cards one by one along a seat's line, with the strip and the sign of the step
 * chosen by direction. The owner sets position and direction in the public fields and fills in the
 * cards before calling Draw. Rows keep the stored order, COpponentHand sorts by kind while
 * drawing, and CWeaveCards takes its spacing from CardOffset and its backs from IsFaceDown. A
 * direction without a layout draws nothing.
 */
#include "quenbry/controls/TableCards.h"

#include <algorithm>
#include <cstring>

#include "quenbry/controls/CardImages.h"

namespace quenbry {

namespace {

constexpr int kRowStep = 13;   // turned and played rows
constexpr int kTurnStep = 14;  // turned rows of the side seats
constexpr int kHandStep = 16;
constexpr int kWeaveStep = 13;  // the draw size across a weave

}  // namespace

// ---- rows ------------------------------------------------------------------------------

void CTurnedCards::Draw(CDC* dc) {
  // Direction 1 grows to the left and 2 upwards, and both step before the first card, so the
  // position is the row's outer edge: the first card lies at m_nX - 13 or m_nY - 14.
  const int n = std::min<int>(m_wCardCount, kMaxCards);
  for (int i = 0; i < n; ++i) {
    switch (m_nDirection) {
      case 0: DrawCard(dc, STRIP_TABLE_RIGHT, m_cbCards[i], m_nX, m_nY + kTurnStep * i); break;
      case 1: DrawCard(dc, STRIP_TABLE_BOTTOM, m_cbCards[i], m_nX - kRowStep * (i + 1), m_nY); break;
      case 2: DrawCard(dc, STRIP_TABLE_LEFT, m_cbCards[i], m_nX, m_nY - kTurnStep * (i + 1)); break;
      default: return;
    }
  }
}

void CDiscardCards::Draw(CDC* dc) {
  const int n = std::min<int>(m_wCardCount, kMaxCards);
  for (int i = 0; i < n; ++i) {
    switch (m_nDirection) {
      case 0: DrawCard(dc, STRIP_TABLE_BOTTOM, m_cbCards[i], m_nX - kRowStep * (i + 1), m_nY); break;
      case 1:
      case 2: DrawCard(dc, STRIP_TABLE_BOTTOM, m_cbCards[i], m_nX + kRowStep * i, m_nY); break;
      default: return;
    }
  }
}

// ---- COpponentHand --------------------------------------------------------------------

bool COpponentHand::SetCardCount(BYTE count) {
  if (count > kMaxCards) return false;
  m_cbCardCount = count;
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  return true;
}

bool COpponentHand::SetCards(const BYTE* cards, BYTE count) {
  // Checked before anything changes, so a refused hand leaves the old one in place; null is
  // accepted with a count of 0.
  if (count > kMaxCards || (cards == nullptr && count > 0)) return false;
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  if (count > 0) std::memcpy(m_cbCards, cards, count);
  m_cbCardCount = count;
  return true;
}

void COpponentHand::Draw(CDC* dc) {
  if (m_nDirection != 0 && m_nDirection != 2) return;
  const int n = std::min<int>(m_cbCardCount, kMaxCards);
  bool drawn[kMaxCards] = {};
  int k = 0;
  const auto place = [&](BYTE card) {
    // k counts the cards placed and also ends the loops below. Direction 0 starts at m_nY + 34;
    // direction 2 is anchored at its end, so of three cards the first lies at m_nY - 49 and the
    // last at m_nY - 17.
    ++k;
    if (m_nDirection == 0)
      DrawCard(dc, STRIP_TABLE_RIGHT, card, m_nX, m_nY + 18 + kHandStep * k);
    else
      DrawCard(dc, STRIP_TABLE_LEFT, card, m_nX, m_nY - 17 + kHandStep * (k - n));
  };
  for (int step = 0; step < MAX_INDEX && k < n; ++step) {
    // Direction 0: values 8 down to 1, colours 2, 1, 0; direction 2 the reverse.
    const int value = m_nDirection == 0 ? 7 - step / 3 : step / 3;
    const int colour = m_nDirection == 0 ? 2 - step % 3 : step % 3;
    const BYTE kind = CGameRules::IndexToCard(static_cast<std::uint8_t>(colour * 8 + value));
    for (int i = 0; i < n && k < n; ++i) {
      // A concealed card matches any kind, so all of them go out in the first step; drawn keeps
      // them from coming again in later steps.
      if (drawn[i] || (m_cbCards[i] != kind && m_cbCards[i] != 0)) continue;
      drawn[i] = true;
      place(m_cbCards[i]);
    }
  }
}

// ---- CWeaveCards ----------------------------------------------------------------------

bool CWeaveCards::SetWeave(const tagWeaveItem& weave) {
  int take = 0;
  switch (weave.wWeaveKind) {
    case 0: take = 0; break;
    case ACT_ZHAO:
    case ACT_CHI:
      take = static_cast<int>(std::count_if(std::begin(weave.cbCardData), std::end(weave.cbCardData),
                                            [](std::uint8_t c) { return c != 0; }));
      break;
    case ACT_DUI:
    case ACT_KAN:
    case ACT_JU: take = 3; break;
    case ACT_KUA: take = 4; break;
    case ACT_KUA_LOW:
    case ACT_KUA_HIGH: take = 5; break;
    case ACT_KUA_FULL: take = 6; break;
    case ACT_DOUBLE_DRAGON:
    case ACT_DOUBLE_DRAGON_1:
    case ACT_DOUBLE_DRAGON_2: take = 9; break;
    case ACT_NEST: take = 12; break;
    default: return false;
  }
  m_cbFaceDown = weave.cbConcealFlags;
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  // Copies from the front, so the nonzero cards counted for 招 and 吃 must lie there without gaps.
  std::memcpy(m_cbCards, weave.cbCardData, take);
  m_wCardCount = static_cast<std::uint16_t>(take);
  return true;
}

// The spacing shrinks as cards are added, so the line stays short: five cards are 9 apart and end
// at 36, six are 7 apart and end at 35, twelve are 4 apart and end at 44. The division by n - 1 is
// reached only from five cards up.
int CWeaveCards::CardOffset(int i) const {
  const int n = m_wCardCount, s = kWeaveStep;
  if (n == 12) return (s + 3) * i / 4;
  if (n == 9) return 4 * s * i / 9;
  if (n >= 5) return (45 / (n - 1) + s - 15) * i;
  return (m_nDirection == 1 ? s - 1 : s) * i;
}

// Below nine cards the byte is the number of backs from the front. From nine on, each group has
// two bits of its own, for up to three backs: 0x21 on nine cards gives a = 2 and b = 1 and hides
// cards 0, 1 and 5; 0x25 on twelve hides 0, 1, 4 and 8.
bool CWeaveCards::IsFaceDown(int i) const {
  const int h = m_cbFaceDown, a = (h >> 4) & 3, b = h & 3, c = (h >> 2) & 3;
  const int n = m_wCardCount;
  if (n < 9) return i < h;
  if (n == 9) return i < 5 ? i < a : i < b + 5;
  // Three groups of four; ten and eleven cards group the same way.
  if (i < 4) return i < a;
  if (i < 8) return i < c + 4;
  return i < b + 8;
}

void CWeaveCards::Draw(CDC* dc) {
  const int n = std::min<int>(m_wCardCount, MAX_WEAVE_CARDS);
  for (int i = 0; i < n; ++i) {
    // Card 0 stands for a back; m_cbCards keeps the real value.
    const BYTE card = IsFaceDown(i) ? BYTE{0} : m_cbCards[i];
    const int d = CardOffset(i);
    switch (m_nDirection) {
      case 0: DrawCard(dc, STRIP_TABLE_RIGHT, card, m_nX - 46 + 26, m_nY - d); break;
      case 1: DrawCard(dc, STRIP_TABLE_BOTTOM, card, m_nX + d, m_nY + 95); break;
      case 2: DrawCard(dc, STRIP_TABLE_LEFT, card, m_nX - 26, m_nY + d); break;
      default: return;
    }
  }
}

}  // namespace quenbry
