// Painters of the cards lying on Quenbry's table: the rows of turned and
// played cards (the family's CCardRow, newest sixteen), another seat's hand
// grouped by kind, and one weave of up to twelve cards with its face-down
// groups. Plain objects of the table view, drawing from the one card set.
// Direction 0 is the right-hand seat, 1 the player, 2 the left-hand seat.
#pragma once

#include <cstdint>

#include "quenbry/rules/GameRules.h"
#include "win/afxwin.h"
#include "zipai/controls/CardRow.h"

namespace quenbry {

// Cards turned up from the stock that nobody took.
class CTurnedCards : public zipai::CCardRow {
 public:
  void Draw(CDC* dc);
};

// Played cards that nobody took.
class CDiscardCards : public zipai::CCardRow {
 public:
  void Draw(CDC* dc);
};

class COpponentHand {
 public:
  static constexpr int kMaxCards = 22;
  virtual ~COpponentHand() = default;

  // False for more than 22 cards; otherwise the count, all concealed.
  bool SetCardCount(BYTE count);
  // False for more than 22 cards; otherwise the cards, face up.
  bool SetCards(const BYTE* cards, BYTE count);
  // Direction 0 walks the kinds from the highest value down, 2 from the
  // lowest up; concealed cards come first.
  void Draw(CDC* dc);

  BYTE m_cbCardCount = 0;
  BYTE m_cbCards[kMaxCards] = {};  // 0 = concealed
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 0;  // 0 or 2; anything else draws nothing
};

class CWeaveCards {
 public:
  virtual ~CWeaveCards() = default;

  // Takes the weave's cards by its kind and its concealment byte; false,
  // with the old cards kept, for a kind the table does not show.
  bool SetWeave(const tagWeaveItem& weave);
  void Draw(CDC* dc);

  // Offset of card `i` of `n` along the seat's line.
  int CardOffset(int i) const;
  // Whether card `i` shows its back.
  bool IsFaceDown(int i) const;

  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 1;
  std::uint16_t m_wCardCount = 0;
  BYTE m_cbCards[MAX_WEAVE_CARDS] = {};
  BYTE m_cbFaceDown = 0;
};

}  // namespace quenbry
