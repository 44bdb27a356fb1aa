// Records exchanged with the server of the four-player tile-matching race,
// all under main command 400. Packed little-endian; sizes fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "lindrel/rules/GameRules.h"

namespace lindrel {

using namespace tc::reading;

constexpr std::uint16_t GAME_PLAYER = 4;
constexpr std::uint16_t MDM_GAME = 400;  // main command of every game message and request

constexpr bool IsValidChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }

// Tile codes the boards can draw: two sheets of 28 faces, codes 0-27 and
// 50-77 (the small boards have faces for 0-24 only).
constexpr bool IsTileCode(std::uint8_t code) { return code <= 27 || (code >= 50 && code <= 77); }
constexpr bool IsSmallFaceCode(std::uint8_t code) { return code <= 24; }
// The outer ring (rows 0 and 10, columns 0 and 18) never holds a tile.
constexpr bool IsInnerCell(int x, int y) { return x > 0 && x < kBoardColumns - 1 && y > 0 && y < kBoardRows - 1; }

// Game status.
constexpr std::uint8_t GS_FREE = 0;
constexpr std::uint8_t GS_RACING = 100;

constexpr std::uint8_t CHAIR_RACING = 100;  // chair state of the start message
constexpr std::int32_t MAX_COUNTDOWN_STEP = 30;

// Items: index into the three counters.
constexpr std::uint8_t ITEM_COMPASS = 0;
constexpr std::uint8_t ITEM_SHUFFLE = 1;
constexpr std::uint8_t ITEM_BOMB = 2;
constexpr std::uint8_t ITEM_COUNT = 3;
constexpr std::uint8_t ITEM_NONE = 0xFE;

// Link kinds of the link request.
constexpr std::uint8_t LINK_SINGLE = 1;
constexpr std::uint8_t LINK_COMBO = 2;

// Server game messages.
constexpr std::uint16_t SC_GAME_START = 100;
constexpr std::uint16_t SC_GAME_END = 101;
constexpr std::uint16_t SC_SEAT_OUT = 111;
constexpr std::uint16_t SC_LINK_MADE = 150;
constexpr std::uint16_t SC_NEW_BOARD = 153;

// Client requests.
constexpr std::uint16_t CS_COUNTDOWN = 11;
constexpr std::uint16_t CS_LINK = 50;
constexpr std::uint16_t CS_USE_COMPASS = 51;
constexpr std::uint16_t CS_SHUFFLE = 53;

#pragma pack(push, 1)

struct tagGameStart {                        // SC_GAME_START
  std::uint8_t cbBoard[kBoardCells];         // row after row, kEmptyCell = empty
  std::uint8_t cbChairState[GAME_PLAYER];    // CHAIR_RACING = in the race
  std::uint8_t cbItemCount[ITEM_COUNT];      // compass, shuffle, bomb
};
static_assert(sizeof(tagGameStart) == 216);

struct tagGameEnd {                          // SC_GAME_END
  std::uint8_t cbRank[GAME_PLAYER];          // 1 = first, 0 = none
  std::uint8_t cbReserved[4];
  std::int64_t lScore[GAME_PLAYER];
};
static_assert(sizeof(tagGameEnd) == 40);

struct tagSeatOut {                          // SC_SEAT_OUT
  std::uint16_t wChair;
};
static_assert(sizeof(tagSeatOut) == 2);

struct tagLinkMade {                         // SC_LINK_MADE
  std::uint16_t wChair;
  std::uint8_t cbReserved1[2];
  std::int32_t nFirstX;                      // column
  std::int32_t nFirstY;                      // row
  std::int32_t nSecondX;
  std::int32_t nSecondY;
  std::uint8_t cbItemIndex;                  // ITEM_*, ITEM_NONE; others name no counter
  std::uint8_t cbItemCount;                  // new count of that item
  std::uint8_t cbReserved2[2];
};
static_assert(sizeof(tagLinkMade) == 24);

struct tagNewBoard {                         // SC_NEW_BOARD
  std::uint16_t wChair;
  std::uint8_t cbBoard[kBoardCells];
  std::uint8_t cbShuffleCount;
};
static_assert(sizeof(tagNewBoard) == 212);

struct tagSceneRacing {                      // GS_RACING
  std::uint8_t cbBoard[GAME_PLAYER][kBoardCells];
  std::uint8_t cbChairState[GAME_PLAYER];    // nonzero = in the race
  std::uint8_t cbItemCount[ITEM_COUNT];
  std::uint8_t cbReserved;
  std::int32_t nCountdownStep;               // 30 or more: the local seat has lost
};
static_assert(sizeof(tagSceneRacing) == 848);

// Requests.
struct tagCountdownRequest {                 // CS_COUNTDOWN
  std::uint8_t cbRemaining;                  // 30 minus the step
};
static_assert(sizeof(tagCountdownRequest) == 1);

struct tagLinkRequest {                      // CS_LINK
  std::uint8_t cbLinkKind;                   // LINK_SINGLE, LINK_COMBO
  std::uint8_t cbReserved[3];
  std::int32_t nFirstX;
  std::int32_t nFirstY;
  std::int32_t nSecondX;
  std::int32_t nSecondY;
};
static_assert(sizeof(tagLinkRequest) == 20);

struct tagShuffleRequest {                   // CS_SHUFFLE
  std::uint8_t cbBoard[kBoardCells];
};
static_assert(sizeof(tagShuffleRequest) == 209);

#pragma pack(pop)

struct tagSceneFree {};                      // GS_FREE, any size, not read

// A server message or scene as a typed copy of its record.
using ServerRecord = std::variant<std::monostate, tagGameStart, tagGameEnd, tagSeatOut, tagLinkMade, tagNewBoard>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagSceneRacing>;

// Checks the exact size of the record of `subCmd` and the range of every
// chair, cell, tile and rank the client will use, then copies it into `out`;
// `out` is left alone unless Ok. Other sub-commands are Ignored (accepted).
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for a scene: free takes any size; other statuses are Ignored.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Whether a board from outside holds only drawable tiles, and none on the ring.
bool IsValidBoard(const std::uint8_t (&board)[kBoardCells]);
// The item counter a link message sets, or ITEM_COUNT when it names none.
std::uint8_t LinkItemCounter(const tagLinkMade& r);

bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagGameEnd& r);
bool IsValidRecord(const tagSeatOut& r);
bool IsValidRecord(const tagLinkMade& r);
bool IsValidRecord(const tagNewBoard& r);
bool IsValidRecord(const tagSceneRacing& r);

// Requests the client sends (main command MDM_GAME).
Request BuildCountdown(std::int32_t step);  // carries 30 minus the step, 0 from step 30 on
Request BuildLink(std::uint8_t linkKind, CellPoint first, CellPoint second);
Request BuildUseCompass();
Request BuildShuffle(ConstBoard board);

}  // namespace lindrel
