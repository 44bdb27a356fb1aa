// Painters of the cards lying on the table: the undealt stack, the concealed
// hands of the other two seats, exposed weaves, played cards and the open hand
// at the end of a hand. Plain objects of the table view; all draw from
// g_CardResource. Direction 0 is the right-hand seat, 1 the player at the
// bottom, 2 the left-hand seat.
#pragma once

#include <cstdint>

#include "fenrow/controls/CardColumn.h"
#include "win/afxwin.h"

namespace fenrow {

class CStackCards {
 public:
  virtual ~CStackCards() = default;
  // `count` top backs 11 pixels apart, centred in `width`, at height y.
  void Draw(CDC* dc, std::uint16_t count, int width, int y);
};

class COpponentHand {
 public:
  virtual ~COpponentHand() = default;

  bool SetCardCount(std::uint16_t count, BYTE extraCard);
  void AddCards(BYTE n);
  bool SetExtraCardFlag(BYTE flag);
  void Draw(CDC* dc);

  std::uint16_t m_wCardCount = 0;
  BYTE m_cbExtraCard = 0;  // one card more than the count, drawn apart
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 0;  // 0 right-hand seat, 2 left-hand seat, else nothing
};

class CWeaveCards {
 public:
  static constexpr int kMaxCards = 5;
  virtual ~CWeaveCards() = default;

  // False for more than five cards (the weave keeps what it held).
  bool SetCards(const BYTE* cards, std::uint16_t count);
  void Draw(CDC* dc);

  BYTE m_cbHide = 0;   // 1: every card but the middle one as a back
  BYTE m_cbShown = 0;  // faces only when 1
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 1;
  std::uint16_t m_wCardCount = 0;
  BYTE m_cbCards[kMaxCards] = {};
};

class CDiscardCards {
 public:
  static constexpr int kMaxCards = 22;
  virtual ~CDiscardCards() = default;

  // A 23rd card pushes out the oldest.
  bool AddCard(BYTE card);
  // False for more than 22 cards (the old contents stay).
  bool SetCards(const BYTE* cards, std::uint16_t count);
  void Draw(CDC* dc);

  std::uint16_t m_wCardCount = 0;
  BYTE m_cbCards[kMaxCards] = {};  // oldest first
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 0;
};

class CTableCards {
 public:
  static constexpr int kMaxGroups = 9;
  static constexpr int kGroupCards = 5;
  static constexpr int kMaxCards = 36;
  virtual ~CTableCards() = default;

  // Loose cards; false for more than 36 (the old contents stay).
  bool SetCards(const BYTE* cards, std::uint16_t count);
  void Draw(CDC* dc);

  // Weave groups, filled by the dialog.
  BYTE m_cbGroupCards[kMaxGroups][kGroupCards] = {};
  BYTE m_cbGroupSize[kMaxGroups] = {};
  BYTE m_cbGroupCount = 0;
  std::uint16_t m_wCardCount = 0;
  BYTE m_cbCards[kMaxCards] = {};
  CCardColumn m_Column;  // its row step spaces the weave groups
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 0;
};

}  // namespace fenrow
