// Records exchanged with the server of the five-seat three-card poker game.
// All records are packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"

namespace pendry {

using namespace tc::reading;

constexpr std::uint16_t GAME_PLAYER = 5;
using tc::INVALID_CHAIR;
constexpr std::size_t HAND_CARDS = 3;

// Card byte: high nibble colour 0-3, low nibble value 1-13; 0 is a hidden card.
constexpr std::uint8_t HIDDEN_CARD = 0;
constexpr bool IsValidCard(std::uint8_t card) { return (card >> 4) <= 3 && (card & 0x0F) >= 1 && (card & 0x0F) <= 13; }
constexpr bool IsCardOrHidden(std::uint8_t card) { return card == HIDDEN_CARD || IsValidCard(card); }
constexpr bool IsValidChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

// Game status.
constexpr std::uint8_t GS_FREE = 0;
constexpr std::uint8_t GS_PLAYING = 100;

// Server game messages.
constexpr std::uint16_t SC_GAME_START = 100;
constexpr std::uint16_t SC_ADD_SCORE = 101;
constexpr std::uint16_t SC_GIVE_UP = 102;
constexpr std::uint16_t SC_GAME_END = 104;
constexpr std::uint16_t SC_COMPARE_CARD = 105;
constexpr std::uint16_t SC_LOOK_CARD = 106;
constexpr std::uint16_t SC_PLAYER_EXIT = 107;
constexpr std::uint16_t SC_OPEN_CARD = 108;
constexpr std::uint16_t SC_WAIT_COMPARE = 109;
constexpr std::uint16_t SC_SHOW_CARDS = 110;

// Client requests.
constexpr std::uint16_t CS_ADD_SCORE = 1;
constexpr std::uint16_t CS_GIVE_UP = 2;
constexpr std::uint16_t CS_COMPARE_CARD = 3;
constexpr std::uint16_t CS_LOOK_CARD = 4;
constexpr std::uint16_t CS_OPEN_CARD = 5;
constexpr std::uint16_t CS_WAIT_COMPARE = 6;
constexpr std::uint16_t CS_FINISH_FLASH = 7;

// States of CS_ADD_SCORE.
constexpr std::uint16_t ADD_STATE_FOLLOW = 0;   // add or follow
constexpr std::uint16_t ADD_STATE_COMPARE = 1;  // before a comparison
constexpr std::uint16_t ADD_STATE_OPEN = 2;     // before an open

#pragma pack(push, 1)

struct tagGameStart {              // SC_GAME_START
  std::int64_t lMaxCellScore;
  std::int64_t lCellScore;
  std::int64_t lCurrentTimes;
  std::int64_t lUserMaxScore;      // the most a player may put into this hand
  std::uint16_t wBankerUser;
  std::uint16_t wCurrentUser;      // INVALID_CHAIR = nobody yet
};
static_assert(sizeof(tagGameStart) == 36);

struct tagAddScore {               // SC_ADD_SCORE
  std::uint16_t wCurrentUser;      // INVALID_CHAIR = nobody
  std::uint16_t wAddScoreUser;
  std::uint16_t wCompareState;     // 0 = an ordinary add
  std::int64_t lAddScoreCount;
  std::int64_t lCurrentTimes;
  std::uint16_t wSecondPhase;
  std::int64_t lMaxAddGold;
  std::uint16_t wCompareAll;
  std::uint8_t cbReserved[2];
};
static_assert(sizeof(tagAddScore) == 36);

struct tagGiveUp {                 // SC_GIVE_UP
  std::uint16_t wGiveUpUser;
};
static_assert(sizeof(tagGiveUp) == 2);

struct tagGameEnd {                // SC_GAME_END
  std::int64_t lServiceFee[GAME_PLAYER];
  std::int64_t lBonus[GAME_PLAYER];
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbCardData[GAME_PLAYER][HAND_CARDS];
  std::uint16_t wCompareUser[GAME_PLAYER][4];  // INVALID_CHAIR = unused
  std::uint16_t wShowAll;                      // 1 = every playing chair shows
  std::uint16_t wShowCards[GAME_PLAYER];       // 1 = show this chair's cards
};
static_assert(sizeof(tagGameEnd) == 187);

struct tagCompareCard {            // SC_COMPARE_CARD
  std::uint16_t wCurrentUser;      // INVALID_CHAIR = none remains
  std::uint16_t wCompareUser[2];
  std::uint16_t wLostUser;
  std::uint16_t wSecondPhase;
  std::int64_t lMaxAddGold;
  std::uint16_t wCompareAll;
};
static_assert(sizeof(tagCompareCard) == 20);

struct tagLookCard {               // SC_LOOK_CARD
  std::uint16_t wLookCardUser;
  std::uint8_t cbCardData[HAND_CARDS];  // for the player himself
  std::uint16_t wSecondPhase;
  std::int64_t lMaxAddGold;
};
static_assert(sizeof(tagLookCard) == 15);

struct tagPlayerExit {             // SC_PLAYER_EXIT
  std::uint16_t wPlayerChair;
};
static_assert(sizeof(tagPlayerExit) == 2);

struct tagOpenCard {               // SC_OPEN_CARD
  std::uint16_t wWinner;
};
static_assert(sizeof(tagOpenCard) == 2);

struct tagWaitCompare {            // SC_WAIT_COMPARE, not read
  std::uint8_t cbReserved[2];
};
static_assert(sizeof(tagWaitCompare) == 2);

struct tagShowCards {              // SC_SHOW_CARDS
  std::uint16_t wShowUser;
  std::uint16_t wShowFlag[GAME_PLAYER];  // 1 = shown
  std::uint8_t cbCardData[GAME_PLAYER][HAND_CARDS];
};
static_assert(sizeof(tagShowCards) == 27);

// Scenes by game status.
struct tagSceneFree {              // GS_FREE, not read
  std::uint8_t cbReserved[8];
};
static_assert(sizeof(tagSceneFree) == 8);

struct tagScenePlay {              // GS_PLAYING
  std::int64_t lMaxCellScore;
  std::int64_t lCellScore;
  std::int64_t lCurrentTimes;
  std::int64_t lUserMaxScore;
  std::uint16_t wBankerUser;
  std::uint16_t wCurrentUser;      // INVALID_CHAIR = nobody
  std::uint8_t cbPlayStatus[GAME_PLAYER];
  std::uint8_t cbLooked[GAME_PLAYER];
  std::int64_t lTableScore[GAME_PLAYER];
  std::uint8_t cbHandCardData[HAND_CARDS];  // the player's own cards
  std::uint8_t cbChoosing;         // the current user is choosing whom to compare with
  std::uint16_t wSecondPhase;
  std::int64_t lMaxAddGold;
  std::uint16_t wCompareAll;       // 1 also sets the second phase
};
static_assert(sizeof(tagScenePlay) == 102);

// Requests.
struct tagAddScoreRequest {        // CS_ADD_SCORE
  std::int64_t lScore;
  std::uint16_t wState;            // ADD_STATE_*
};
static_assert(sizeof(tagAddScoreRequest) == 10);

struct tagCompareCardRequest {     // CS_COMPARE_CARD
  std::uint16_t wCompareUser;
};
static_assert(sizeof(tagCompareCardRequest) == 2);

#pragma pack(pop)

// A server message or scene as a typed copy of its record.
using ServerRecord = std::variant<std::monostate, tagGameStart, tagAddScore, tagGiveUp, tagGameEnd, tagCompareCard,
                                  tagLookCard, tagPlayerExit, tagOpenCard, tagWaitCompare, tagShowCards>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Checks the exact size of the record of `subCmd` and the range of every chair
// and card the client will use, then copies it into `out`; `out` is left alone
// unless Ok. Sub-commands outside 100 to 110, and 103, are Unknown (refused).
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; other statuses are Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagAddScore& r);
bool IsValidRecord(const tagGiveUp& r);
bool IsValidRecord(const tagGameEnd& r);
bool IsValidRecord(const tagCompareCard& r);
bool IsValidRecord(const tagLookCard& r);
bool IsValidRecord(const tagPlayerExit& r);
bool IsValidRecord(const tagOpenCard& r);
bool IsValidRecord(const tagWaitCompare& r);
bool IsValidRecord(const tagShowCards& r);
bool IsValidRecord(const tagSceneFree& r);
bool IsValidRecord(const tagScenePlay& r);

// Requests the client sends.
Request BuildAddScore(std::int64_t amount, std::uint16_t state);
Request BuildGiveUp();
Request BuildCompareCard(std::uint16_t chair);
Request BuildLookCard();
Request BuildOpenCard();
Request BuildWaitCompare();
Request BuildFinishFlash();

}  // namespace pendry
