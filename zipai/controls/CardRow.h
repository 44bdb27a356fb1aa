// The newest sixteen cards of a row on the table, oldest first, at a point
// and in a seat direction: what every character-card game's rows of played
// and turned cards hold. Leaves out the drawing, which each game's rows do.
#pragma once

#include <cstdint>

#include "win/afxwin.h"

namespace zipai {

// A row of at most sixteen cards, oldest first, at (x, y) in a direction.
class CCardRow {
 public:
  static constexpr int kMaxCards = 16;
  virtual ~CCardRow() = default;

  // A seventeenth card pushes out the oldest.
  void AddCard(BYTE card);
  // False for more than 16 cards (the old contents stay).
  bool SetCards(const BYTE* cards, std::uint16_t count);
  // The newest 16 of `count` cards.
  void SetNewestCards(const BYTE* cards, std::uint16_t count);

  std::uint16_t m_wCardCount = 0;
  BYTE m_cbCards[kMaxCards] = {};  // oldest first
  int m_nX = 0;
  int m_nY = 0;
  int m_nDirection = 0;
};

}  // namespace zipai
