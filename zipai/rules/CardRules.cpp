/*
 * Converts between card bytes, kind indices and histograms, and checks lists that hold them. The
 * two single-card conversions are inverses for valid input, and the histogram functions are built
 * on them.
 */
#include "zipai/rules/CardRules.h"

#include <cstring>

namespace zipai {

bool AreCardsOrNone(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!IsCardOrNone(cards[i])) return false;
  return true;
}

bool IsValidHistogram(const std::uint8_t counts[MAX_INDEX]) {
  for (std::uint8_t i = 0; i < MAX_INDEX; ++i)
    if (counts[i] > 4) return false;
  return true;
}

std::uint8_t CCardHelpers::IndexToCard(std::uint8_t index) {
  if (!IsValidIndex(index)) return 0;
  // Index 10 gives value 10 % 8 + 1 = 3 and colour 10 / 8 = 1, so the byte is 0x13.
  return static_cast<std::uint8_t>(((index % VALUE_COUNT) + 1) | ((index / VALUE_COUNT) << 4));
}

std::uint8_t CCardHelpers::CardToIndex(std::uint8_t card) {
  if (!IsValidCard(card)) return INVALID_INDEX;
  // The way back: 0x13 gives 1 * 8 + 3 - 1 = 10.
  return static_cast<std::uint8_t>((card >> 4) * VALUE_COUNT + (card & 0x0F) - 1);
}

std::uint8_t CCardHelpers::HistogramToCards(const std::uint8_t counts[MAX_INDEX], std::uint8_t* cards,
                                            std::uint8_t size) {
  std::uint8_t written = 0;
  for (std::uint8_t index = 0; index < MAX_INDEX; ++index)
    for (std::uint8_t n = 0; n < counts[index]; ++n) {
      // Tested before each write, so a full buffer ends the listing early.
      if (written == size) return written;
      cards[written++] = IndexToCard(index);
    }
  return written;
}

bool CCardHelpers::CardsToHistogram(const std::uint8_t* cards, std::uint8_t count, std::uint8_t counts[MAX_INDEX]) {
  std::memset(counts, 0, MAX_INDEX);
  bool allCards = true;
  for (std::uint8_t i = 0; i < count; ++i) {
    const std::uint8_t index = CardToIndex(cards[i]);
    if (index == INVALID_INDEX) {
      allCards = false;
      // INVALID_INDEX is 255 and would land far outside the 24 counters.
      continue;
    }
    ++counts[index];
  }
  return allCards;
}

}  // namespace zipai
