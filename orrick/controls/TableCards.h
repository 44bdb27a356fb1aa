// Painters of the cards lying on the table: one seat's played cards, another
// seat's hand and one weave. Plain objects of the table view, drawing from
// g_CardResource. Direction 0 is view seat 0, 1 the player, 2 view seat 2.
// The rows draw over the family's CCardRow (zipai/controls/CardRow.h).
#pragma once

#include <cstdint>

#include "orrick/rules/CardRules.h"
#include "win/afxwin.h"
#include "zipai/controls/CardRow.h"

namespace orrick {

using zipai::CCardRow;

// One seat's played cards that nobody took.
class CDiscardCards : public CCardRow {
 public:
  void Draw(CDC* dc);
};

class COpponentHand {
 public:
  static constexpr int kMaxCards = 20;
  virtual ~COpponentHand() = default;

  // False for more than 20 cards; otherwise the count, all concealed.
  bool SetCardCount(BYTE count);
  // False for more than 20 cards; otherwise the cards, face up.
  bool SetCards(const BYTE* cards, BYTE count);
  // Adds concealed cards, up to 20 in all.
  void AddCards(BYTE n);
  void SetDrawnCard(BYTE flag) { m_cbDrawnCard = flag; }
  void Draw(CDC* dc);

  BYTE m_cbCardCount = 0;
  BYTE m_cbCards[kMaxCards] = {};  // 0 = concealed
  BYTE m_cbDrawnCard = 0;
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 0;  // 0 or 2; anything else draws nothing
};

class CWeaveCards {
 public:
  virtual ~CWeaveCards() = default;

  // Kind 0 clears; fours (0x01, 0x02) take four cards, threes (0x04, 0x08,
  // 0x10, 0x20) three; any other kind changes nothing and gives false.
  bool SetWeave(const tagWeaveItem& weave);
  void SetShown(BYTE flag) { m_cbShown = flag; }
  void Draw(CDC* dc);

  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 1;
  std::uint16_t m_wCardCount = 0;
  BYTE m_cbCards[MAX_WEAVE_CARDS] = {};
  BYTE m_cbShown = 0;
};

}  // namespace orrick
