// Character cards of the three-player character-card game: the card byte,
// its 24 kind indices, the weave kinds and the stored weave, and the rules
// functions that convert, lay out and value them. Pure code: no windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/records/Chair.h"

namespace orrick {

// Card byte: colour 0-2 in the high nibble, value 1-8 in the low one, 0 = none.
constexpr std::uint8_t MAX_INDEX = 24;      // kinds of card
constexpr std::uint8_t COLOR_COUNT = 3;
constexpr std::uint8_t VALUE_COUNT = 8;
constexpr std::uint8_t INVALID_INDEX = 0xFF;
constexpr std::uint16_t GAME_PLAYER = 3;
using tc::INVALID_CHAIR;
constexpr std::uint8_t MAX_WEAVE = 6;       // stored weaves per seat
constexpr std::uint8_t MAX_WEAVE_CARDS = 4;

// Weave kinds; the same bits are the server's offer mask and the answers.
constexpr std::uint8_t ACT_MAO = 0x01;      // 毛: four declared from the hand
constexpr std::uint8_t ACT_KAI_MAO = 0x02;  // 开毛: four completed with an outside card
constexpr std::uint8_t ACT_KAN = 0x04;      // 坎: three held in the hand
constexpr std::uint8_t ACT_CHI = 0x08;      // 吃: sentence with a played card
constexpr std::uint8_t ACT_JU = 0x10;       // 句: sentence
constexpr std::uint8_t ACT_DUI = 0x20;      // 对: three with a played card
constexpr std::uint8_t ACT_HU = 0x40;       // 胡: offer and answer only
constexpr std::uint8_t ACT_YAKOU = 0x80;    // 丫口: the pair of a winning layout

#pragma pack(push, 1)
// One weave of a seat, also carried inside server records.
struct tagWeaveItem {
  std::uint8_t cbWeaveKind;    // one ACT_ bit, 0 = empty
  std::uint8_t cbCenterCard;   // card naming the weave (a kind index in win layouts)
  std::uint8_t cbPublicCard;   // shown flag
  std::uint16_t wOperateValue; // copied from the operate result, unused
  std::uint8_t cbCardCount;
  std::uint8_t cbCardData[MAX_WEAVE_CARDS];
};
#pragma pack(pop)
static_assert(sizeof(tagWeaveItem) == 10);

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

// The card helpers shared by both character-card games.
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

class CGameRules : public CCardHelpers {
 public:
  // Cards of a weave from one of its cards; 0 and nothing written for an
  // unknown kind or a byte that is not a card.
  static std::uint8_t GetWeaveCards(std::uint8_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]);
  // The same from a kind index (0 for an index out of range).
  static std::uint8_t BuildWeaveCards(std::uint8_t kind, std::uint8_t index, std::uint8_t cards[MAX_WEAVE_CARDS]);
  // Cards that leave the hand when the weave is made with `card`.
  static std::uint8_t GetHandCardsOfWeave(std::uint8_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]);
  // Hu value of one stored weave.
  static std::uint8_t GetWeaveHuCount(const tagWeaveItem& weave);
  // Adds a weave to a seat's six; false when they are all used.
  static bool AddWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, const tagWeaveItem& weave);
  // Spoken name of a card (UTF-8), which also names its voice file;
  // nullptr for a byte that is not a card.
  static const char* GetCardName(std::uint8_t card);
};

}  // namespace orrick
