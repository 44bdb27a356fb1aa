// The character cards every game of the family plays with: the card byte,
// its 24 kind indices, the range checks of record values at a three-seat
// table, and the helpers that convert cards, indices and hand histograms.
// Pure code: no windows. Leaves out each game's weaves and rules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/records/Chair.h"

namespace zipai {

// Card byte: colour 0-2 in the high nibble, value 1-8 in the low one, 0 = none.
constexpr std::uint8_t MAX_INDEX = 24;      // kinds of card
constexpr std::uint8_t COLOR_COUNT = 3;
constexpr std::uint8_t VALUE_COUNT = 8;
constexpr std::uint8_t INVALID_INDEX = 0xFF;
constexpr std::uint16_t GAME_PLAYER = 3;
using tc::INVALID_CHAIR;

// Range checks for values taken from server records before they index anything.
constexpr bool IsValidCard(std::uint8_t card) {
  const std::uint8_t colour = card >> 4, value = card & 0x0F;
  return colour < COLOR_COUNT && value >= 1 && value <= VALUE_COUNT;
}
constexpr bool IsCardOrNone(std::uint8_t card) { return card == 0 || IsValidCard(card); }
constexpr bool IsValidIndex(unsigned index) { return index < MAX_INDEX; }
constexpr bool IsValidChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }
// Every byte of the list is a card or 0.
bool AreCardsOrNone(const std::uint8_t* cards, std::size_t count);
// A hand histogram: at most four of each kind.
bool IsValidHistogram(const std::uint8_t counts[MAX_INDEX]);

// Appends `item` to a list of `capacity` entries holding `count`; a full
// list (or a count already past it) is left alone and gives false.
template <class T>
bool AppendBounded(T* items, std::uint8_t& count, std::uint8_t capacity, const T& item) {
  if (count >= capacity) return false;
  items[count++] = item;
  return true;
}

// The card helpers of every character-card game.
class CCardHelpers {
 public:
  virtual ~CCardHelpers() = default;

  // Index 0-23 to card byte; an index out of range gives 0 (no card).
  static std::uint8_t IndexToCard(std::uint8_t index);
  // Card byte to index 0-23; 0 or any byte that is not a card gives 0xFF.
  static std::uint8_t CardToIndex(std::uint8_t card);
  // Lists the cards of a histogram in index order; writes at most `size`
  // cards and returns how many it wrote.
  static std::uint8_t HistogramToCards(const std::uint8_t counts[MAX_INDEX], std::uint8_t* cards, std::uint8_t size);
  // Counts the cards into a cleared histogram. Bytes that are not cards are
  // skipped; returns false when there was one.
  static bool CardsToHistogram(const std::uint8_t* cards, std::uint8_t count, std::uint8_t counts[MAX_INDEX]);
};

}  // namespace zipai
