// Records exchanged with the server of the two-player mill-type board game.
// All records are packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "rivvel/rules/GameRules.h"

namespace rivvel {

using namespace tc::reading;

constexpr std::uint16_t GAME_PLAYER = 2;
using tc::INVALID_CHAIR;

constexpr bool IsValidChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

// Game status.
constexpr std::uint8_t GS_FREE = 0;
constexpr std::uint8_t GS_PLAYING = 100;

// Phases of the game.
constexpr std::uint8_t PHASE_PLACING = 0;
constexpr std::uint8_t PHASE_MOVING = 1;

// Server game messages.
constexpr std::uint16_t SC_GAME_START = 100;
constexpr std::uint16_t SC_PLACE_PIECE = 101;
constexpr std::uint16_t SC_REGRET_REQUEST = 102;  // any size, not read
constexpr std::uint16_t SC_REGRET_FAILED = 103;
constexpr std::uint16_t SC_REGRET_RESULT = 104;
constexpr std::uint16_t SC_DRAW_REQUEST = 105;    // any size, not read
constexpr std::uint16_t SC_DRAW_REFUSED = 106;    // any size, not read
constexpr std::uint16_t SC_SWAP_COLOR = 107;      // any size, not read
constexpr std::uint16_t SC_GAME_END = 108;
constexpr std::uint16_t SC_GAME_HISTORY = 109;
constexpr std::uint16_t SC_CAPTURE_PIECE = 110;
constexpr std::uint16_t SC_MOVE_PIECE = 111;

// Client requests.
constexpr std::uint16_t CS_PLACE_PIECE = 1;
constexpr std::uint16_t CS_REGRET_REQUEST = 2;
constexpr std::uint16_t CS_REGRET_ANSWER = 3;
constexpr std::uint16_t CS_DRAW_REQUEST = 4;
constexpr std::uint16_t CS_DRAW_ANSWER = 5;
constexpr std::uint16_t CS_GIVE_UP = 6;
constexpr std::uint16_t CS_SWAP_COLOR = 7;
constexpr std::uint16_t CS_CAPTURE_PIECE = 8;
constexpr std::uint16_t CS_MOVE_PIECE = 9;

// Reasons of SC_REGRET_FAILED.
constexpr std::uint8_t REGRET_TOO_MANY = 1;
constexpr std::uint8_t REGRET_REFUSED = 2;

// Bits of the scene's request flags.
constexpr std::uint16_t REQUEST_DRAW = 0x01;
constexpr std::uint16_t REQUEST_REGRET = 0x02;

#pragma pack(push, 1)

// The server's line tables and counters, sent after every step.
struct tagLineTables {
  std::uint8_t cbLineTable[2][kCellCount][kLineCount];  // colour 1, colour 2
  std::uint8_t cbLineCount[2][kLineCount];
};
static_assert(sizeof(tagLineTables) == 1600);

struct tagGameStart {            // SC_GAME_START
  std::uint16_t wTimePerSide;    // seconds
  std::uint16_t wBlackChair;
};
static_assert(sizeof(tagGameStart) == 4);

struct tagPlacePiece {           // SC_PLACE_PIECE
  std::uint8_t cbX;
  std::uint8_t cbY;
  std::uint16_t wPlaceChair;
  std::uint16_t wNextChair;
  std::uint16_t wClock[GAME_PLAYER];
  std::uint8_t cbLeftCount[GAME_PLAYER];  // pieces left to place
  std::uint8_t cbPhase;
  std::uint8_t cbMillFlag;
  tagLineTables Lines;
};
static_assert(sizeof(tagPlacePiece) == 1614);

struct tagRegretFailed {         // SC_REGRET_FAILED
  std::uint8_t cbReason;         // REGRET_TOO_MANY, REGRET_REFUSED
};
static_assert(sizeof(tagRegretFailed) == 1);

struct tagRegretResult {         // SC_REGRET_RESULT
  std::uint16_t wRegretChair;    // asked for the regret
  std::uint16_t wNextChair;
  std::uint16_t wStepCount;      // steps to undo
  std::uint16_t wClock[GAME_PLAYER];
  std::uint8_t cbLeftCount[GAME_PLAYER];
  std::uint8_t cbCaptureMark[kCellCount];
  std::uint8_t cbPhase;
  std::uint8_t cbCapturePending;
  std::uint8_t cbReserved;
};
static_assert(sizeof(tagRegretResult) == 64);

struct tagGameEnd {              // SC_GAME_END
  std::uint16_t wWinChair;       // INVALID_CHAIR = nobody won
  std::int64_t lScore[GAME_PLAYER];
};
static_assert(sizeof(tagGameEnd) == 18);

struct tagCapturePiece {         // SC_CAPTURE_PIECE
  std::uint8_t cbX;
  std::uint8_t cbY;
  std::uint16_t wCaptureChair;
  std::uint16_t wNextChair;
  std::uint16_t wClock[GAME_PLAYER];
  std::uint8_t cbCapturePending; // another capture is due
  std::uint8_t cbPhase;
  std::uint8_t cbCaptureMark[kCellCount];
  tagLineTables Lines;
};
static_assert(sizeof(tagCapturePiece) == 1661);

struct tagMovePiece {            // SC_MOVE_PIECE
  std::uint8_t cbFromX;
  std::uint8_t cbFromY;
  std::uint8_t cbToX;
  std::uint8_t cbToY;
  std::uint16_t wNextChair;
  std::uint16_t wMoveChair;
  std::uint8_t cbReserved[4];
  std::uint8_t cbMillFlag;
  tagLineTables Lines;
};
static_assert(sizeof(tagMovePiece) == 1613);

// Scenes by game status.
struct tagSceneFree {            // GS_FREE
  std::uint16_t wBlackChair;     // INVALID_CHAIR before the first game
};
static_assert(sizeof(tagSceneFree) == 2);

struct tagScenePlay {            // GS_PLAYING
  std::uint16_t wTimePerSide;
  std::uint16_t wBlackChair;
  std::uint16_t wCurrentChair;   // INVALID_CHAIR = nobody to act
  std::uint16_t wClock[GAME_PLAYER];
  std::uint16_t wRequestFlags[GAME_PLAYER];  // REQUEST_DRAW, REQUEST_REGRET
  std::uint8_t cbLeftCount[GAME_PLAYER];
  std::uint8_t cbCaptureMark[kCellCount];    // the board's
  std::uint8_t cbMillFlag;
  std::uint8_t cbPhase;
  std::uint8_t cbCapturePending;
  tagLineTables Lines;
  std::uint8_t cbRulesCaptureMark[kCellCount];
  std::uint8_t cbCellColor[kCellCount];
};
static_assert(sizeof(tagScenePlay) == 1766);

// Requests.
struct tagPointRequest {         // CS_PLACE_PIECE, CS_CAPTURE_PIECE
  std::uint8_t cbX;
  std::uint8_t cbY;
};
static_assert(sizeof(tagPointRequest) == 2);

struct tagAnswerRequest {        // CS_REGRET_ANSWER, CS_DRAW_ANSWER
  std::uint8_t cbAgree;          // 1 yes, 0 no
};
static_assert(sizeof(tagAnswerRequest) == 1);

struct tagMoveRequest {          // CS_MOVE_PIECE
  std::uint8_t cbFromX;
  std::uint8_t cbFromY;
  std::uint8_t cbToX;
  std::uint8_t cbToY;
};
static_assert(sizeof(tagMoveRequest) == 4);

#pragma pack(pop)

// Messages of any size that carry nothing the client reads.
struct tagRegretRequest {};      // SC_REGRET_REQUEST
struct tagDrawRequest {};        // SC_DRAW_REQUEST
struct tagDrawRefused {};        // SC_DRAW_REFUSED
struct tagSwapColor {};          // SC_SWAP_COLOR

// SC_GAME_HISTORY: the game's steps in order, possibly none.
struct tagGameHistory {
  std::vector<tagStepRecord> Steps;
};

// A server message or scene as a typed copy of its record.
using ServerRecord = std::variant<std::monostate, tagGameStart, tagPlacePiece, tagRegretRequest, tagRegretFailed,
                                  tagRegretResult, tagDrawRequest, tagDrawRefused, tagSwapColor, tagGameEnd,
                                  tagGameHistory, tagCapturePiece, tagMovePiece>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Checks the size of the record of `subCmd` (exact; any for 102, 105-107; a
// whole number of steps for 109) and the range of every chair, point, count
// and mark the client will use, then copies it into `out`; `out` is left
// alone unless Ok. Unknown sub-commands are refused.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; other statuses are Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagPlacePiece& r);
bool IsValidRecord(const tagRegretFailed& r);
bool IsValidRecord(const tagRegretResult& r);
bool IsValidRecord(const tagGameEnd& r);
bool IsValidRecord(const tagCapturePiece& r);
bool IsValidRecord(const tagMovePiece& r);
bool IsValidRecord(const tagSceneFree& r);
bool IsValidRecord(const tagScenePlay& r);

// Requests the client sends.
Request BuildPlacePiece(std::uint8_t x, std::uint8_t y);
Request BuildRegretRequest();
Request BuildRegretAnswer(bool agree);
Request BuildDrawRequest();
Request BuildDrawAnswer(bool agree);
Request BuildGiveUp();
Request BuildSwapColor();
Request BuildCapturePiece(std::uint8_t x, std::uint8_t y);
Request BuildMovePiece(std::uint8_t fromX, std::uint8_t fromY, std::uint8_t toX, std::uint8_t toY);

}  // namespace rivvel
