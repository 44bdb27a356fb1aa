// Records exchanged with the sample game's server: a three-seat toy game in
// which each player in turn plays the one card dealt to them. The server's
// game messages, the scene records by game status and the one request; all
// packed little-endian, sizes fixed by the server. Leaves out any rule of a
// real game: the server decides everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"

namespace sample {

using namespace tc::reading;

inline constexpr std::uint16_t GAME_PLAYER = 3;
using tc::INVALID_CHAIR;

inline constexpr bool IsChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

// A card: suit (0-3) in the high half, rank (1-13) in the low half.
inline constexpr bool IsValidCard(std::uint8_t card) {
  const int rank = card & 0x0F;
  return card >> 4 <= 3 && rank >= 1 && rank <= 13;
}

// Game status.
inline constexpr std::uint8_t GS_FREE = 0;
inline constexpr std::uint8_t GS_PLAYING = 100;

// Server game messages.
inline constexpr std::uint16_t SC_GAME_START = 100;
inline constexpr std::uint16_t SC_SEND_CARD = 101;
inline constexpr std::uint16_t SC_PLAY_CARD = 102;

// The request.
inline constexpr std::uint16_t CS_PLAY_CARD = 1;

#pragma pack(push, 1)

struct tagSceneFree {  // before a hand
  static constexpr std::uint8_t kGameStatus = GS_FREE;
  std::int32_t lBaseScore;
  std::uint8_t cbStartSeconds;  // the start countdown
};
static_assert(sizeof(tagSceneFree) == 5);

struct tagScenePlay {  // during a hand
  static constexpr std::uint8_t kGameStatus = GS_PLAYING;
  std::int32_t lBaseScore;
  std::uint16_t wCurrentUser;  // whose turn it is, or none
  std::uint8_t cbHandCard;     // the player's card, 0 for none
  std::uint8_t cbTableCard;    // the card played last, 0 for none
};
static_assert(sizeof(tagScenePlay) == 8);

struct tagGameStart {  // SC_GAME_START
  static constexpr std::uint16_t kSubCmd = SC_GAME_START;
  std::uint16_t wCurrentUser;  // who plays first
};
static_assert(sizeof(tagGameStart) == 2);

struct tagSendCard {  // SC_SEND_CARD: the player's card
  static constexpr std::uint16_t kSubCmd = SC_SEND_CARD;
  std::uint8_t cbCardData;
};
static_assert(sizeof(tagSendCard) == 1);

struct tagPlayCard {  // SC_PLAY_CARD: a chair played; the turn passes
  static constexpr std::uint16_t kSubCmd = SC_PLAY_CARD;
  std::uint16_t wPlayUser;
  std::uint8_t cbCardData;
  std::uint16_t wNextUser;  // none when the hand is over
};
static_assert(sizeof(tagPlayCard) == 5);

struct tagPlayCardRequest {  // CS_PLAY_CARD
  std::uint8_t cbCardData;
};
static_assert(sizeof(tagPlayCardRequest) == 1);

#pragma pack(pop)

// A server message or scene as a typed copy of its record.
using ServerRecord = std::variant<std::monostate, tagGameStart, tagSendCard, tagPlayCard>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Checks the size of the record of `subCmd` and the range of every chair and
// card in it, then copies it into `out`; `out` is left alone unless Ok.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene record of a game status.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

bool IsValidRecord(const tagSceneFree& r);
bool IsValidRecord(const tagScenePlay& r);
bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagSendCard& r);
bool IsValidRecord(const tagPlayCard& r);

}  // namespace sample
