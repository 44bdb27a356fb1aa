/*
 * Keeps the newest cards of a row in a fixed array, oldest at index 0.
 */
#include "zipai/controls/CardRow.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace zipai {

void CCardRow::AddCard(BYTE card) {
  if (m_wCardCount >= kMaxCards) {
    // Shifts fifteen cards down one place, which frees the last slot.
    std::memmove(m_cbCards, m_cbCards + 1, kMaxCards - 1);
    m_wCardCount = kMaxCards - 1;
  }
  m_cbCards[m_wCardCount++] = card;
}

bool CCardRow::SetCards(const BYTE* cards, std::uint16_t count) {
  if (count > kMaxCards || (cards == nullptr && count > 0)) return false;
  std::fill(std::begin(m_cbCards), std::end(m_cbCards), BYTE{0});
  if (count > 0) std::memcpy(m_cbCards, cards, count);
  m_wCardCount = count;
  return true;
}

void CCardRow::SetNewestCards(const BYTE* cards, std::uint16_t count) {
  if (cards == nullptr) count = 0;
  const std::uint16_t kept = std::min<std::uint16_t>(count, kMaxCards);
  // With 20 cards, 16 are kept and copying starts at cards + 4. A null list becomes an empty row.
  SetCards(cards + (count - kept), kept);
}

}  // namespace zipai
