// The range checks the Dou Dizhu clients' records share: chairs, cards, the
// chairs' rows and runs of cards, the scores closing each scene, and the
// reading of a played-cards message whose head counts its cards. The size
// checks and the reading itself are common/records'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "doudizhu/rules/CardVocabulary.h"
#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"

namespace doudizhu {

inline constexpr std::uint16_t GAME_PLAYER = 3;
using tc::INVALID_CHAIR;

using namespace tc::reading;

inline constexpr bool IsChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

inline constexpr bool IsCardOrNone(std::uint8_t card) { return card == 0 || IsValidCard(card); }

inline bool AreValidCards(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!IsValidCard(cards[i])) return false;
  return true;
}
inline bool AreCardsOrNone(const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!IsCardOrNone(cards[i])) return false;
  return true;
}
inline bool AreAtMost(const std::uint8_t* values, std::size_t count, std::uint8_t limit) {
  for (std::size_t i = 0; i < count; ++i)
    if (values[i] > limit) return false;
  return true;
}

// Every chair's row of cards, unused places 0.
using HandRows = std::uint8_t[GAME_PLAYER][kMaxHandCards];
inline bool AreHandRows(const HandRows& rows) { return AreCardsOrNone(&rows[0][0], sizeof(rows)); }

// Where chair c's run starts in a list of the chairs' runs in chair order.
inline std::size_t RunOffset(const std::uint8_t (&counts)[GAME_PLAYER], std::uint16_t chair) {
  std::size_t offset = 0;
  for (std::uint16_t c = 0; c < chair && c < GAME_PLAYER; ++c) offset += counts[c];
  return offset;
}

// The cards left at the end: each chair's count a hand's at most, the runs
// within the list and every card in them a card.
inline bool AreCardRuns(const std::uint8_t (&counts)[GAME_PLAYER], const std::uint8_t* cards, std::size_t capacity) {
  if (!AreAtMost(counts, GAME_PLAYER, kMaxHandCards)) return false;
  const std::size_t total = RunOffset(counts, GAME_PLAYER);
  return total <= capacity && AreValidCards(cards, total);
}

#pragma pack(push, 1)
// Every chair's last-hand score and running total, closing each scene record.
struct tagHistoryScores {
  std::int64_t lLastScore[GAME_PLAYER];
  std::int64_t lTotalScore[GAME_PLAYER];
};
static_assert(sizeof(tagHistoryScores) == 48);
#pragma pack(pop)

// A played-cards message: a fixed head whose count says how many card bytes
// follow, at most `limit`. The typed copy is the head and the cards
// (Message::Tail() gives where they go); places beyond the count are 0.
template <class Message, class Variant>
ReadResult TakeCounted(const void* data, std::size_t size, std::size_t limit, Variant& out) {
  using Head = decltype(Message::head);
  Message message{};
  if (!tc::ReadPrefix(data, size, message.head)) return ReadResult::BadSize;
  const std::size_t count = message.head.cbCardCount;
  if (!tc::CountedTailFits<std::uint8_t>(size, sizeof(Head), count, limit))
    return count > limit && size == sizeof(Head) + count ? ReadResult::BadContent : ReadResult::BadSize;
  std::memcpy(message.Tail(), static_cast<const std::uint8_t*>(data) + sizeof(Head), count);
  if (!IsValidRecord(message)) return ReadResult::BadContent;
  out = message;
  return ReadResult::Ok;
}

}  // namespace doudizhu
