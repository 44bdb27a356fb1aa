// Records of the snooker shot exchange: what the server sends, the scene of
// a running game and the client's requests. Packed little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "sotterby/rules/BallTable.h"

namespace sotterby {

using namespace tc::reading;

constexpr std::uint8_t GAME_PLAYER = 2;
constexpr bool IsValidChair(std::uint8_t chair) { return tc::IsChair(chair, GAME_PLAYER); }

// Game status.
constexpr std::uint8_t GS_FREE = 0;
constexpr std::uint8_t GS_PLAYING = 100;

// Target values: 1 a red, 2 to 7 that colour, 8 a colour of the shooter's
// choice; the cue control draws cells 0 to 8 of its target picture.
constexpr std::uint8_t TARGET_RED = 1;
constexpr std::uint8_t TARGET_ANY_COLOUR = 8;
constexpr std::uint8_t TARGET_NONE = 255;
constexpr bool IsTargetValue(std::uint8_t value) { return value <= TARGET_ANY_COLOUR; }

constexpr std::uint8_t NO_FIRST_HIT = 255;
constexpr std::uint8_t MAX_FOUL_BALLS = 23;

// Reasons of the game end.
constexpr std::uint8_t END_GIVE_UP = 1;
constexpr std::uint8_t END_LAST_BLACK = 2;

// Ranges of the shot settings as the cue control makes them.
constexpr std::int32_t MAX_POWER = 100;
constexpr double MIN_POWER_SWING = -10, MAX_POWER_SWING = 120;
constexpr double MAX_ELEVATION = 90;
// Ball positions are table units; anything this far out is no position.
constexpr double MAX_COORDINATE = 10000;
// Aim offsets are view pixels.
constexpr std::int32_t MAX_VIEW_OFFSET = 0x7FFF;

// Sub-commands; some numbers mean one thing from the client, another from the server.
constexpr std::uint16_t CS_AIM = 50;
constexpr std::uint16_t SC_AIM = 50;
constexpr std::uint16_t CS_SHOT = 51;
constexpr std::uint16_t SC_SHOT = 51;
constexpr std::uint16_t SC_SHOT_OUTCOME = 52;
constexpr std::uint16_t SC_CUE_BALL_POTTED = 53;
constexpr std::uint16_t CS_PLACE_CUE_BALL = 54;
constexpr std::uint16_t SC_CUE_BALL_PLACED = 54;
constexpr std::uint16_t CS_SHOT_RESULT = 55;
constexpr std::uint16_t CS_RESPOT_BALLS = 56;
constexpr std::uint16_t SC_FOUL_BALLS = 56;
constexpr std::uint16_t SC_GAME_END = 57;
constexpr std::uint16_t CS_GIVE_UP = 62;
constexpr std::uint16_t CS_OFFER_DRAW = 63;
constexpr std::uint16_t SC_DRAW_OFFER = 63;
constexpr std::uint16_t CS_LET_PLAY = 64;
constexpr std::uint16_t CS_ACCEPT_DRAW = 65;
constexpr std::uint16_t CS_REFUSE_DRAW = 68;
constexpr std::uint16_t SC_DRAW_REFUSED = 68;
constexpr std::uint16_t SC_GAME_START = 100;

#pragma pack(push, 1)

struct tagBallEntry {
  double dPosX;
  double dPosY;
  std::uint8_t cbBallIndex;  // read only in a placement
};
static_assert(sizeof(tagBallEntry) == 17);

struct tagBallPlacement {      // CS_PLACE_CUE_BALL, CS_RESPOT_BALLS
  std::uint8_t cbCount;
  tagBallEntry Entries[kTableBalls];  // unused entries zero
};
static_assert(sizeof(tagBallPlacement) == 375);

struct tagShotRecord {         // CS_SHOT / SC_SHOT
  std::int32_t nPower;         // 0 to 100
  std::int32_t nAimX;          // table units
  std::int32_t nAimY;
  double dSpinSide;
  double dSpinFollow;
  double dStrength;            // 0 to 1
  double dElevation;           // whole degrees
};
static_assert(sizeof(tagShotRecord) == 44);

struct tagAimRecord {          // CS_AIM / SC_AIM
  std::int32_t nDx;            // cursor minus table origin, view pixels
  std::int32_t nDy;
  double dPowerSwing;
};
static_assert(sizeof(tagAimRecord) == 16);

struct tagShotResult {         // CS_SHOT_RESULT
  std::uint8_t cbFirstHit;     // 1 to 21, NO_FIRST_HIT
  std::uint8_t cbPottedCount;
  std::uint8_t cbPotted[kTableBalls];   // newest first
  std::uint8_t cbOnTable[kTableBalls];
  std::uint8_t cbLuckyHit;
  double dPosX[kTableBalls];
  double dPosY[kTableBalls];
};
static_assert(sizeof(tagShotResult) == 399);

struct tagShotOutcome {        // SC_SHOT_OUTCOME
  std::int32_t nPoints;        // > 0 scored, 0 nothing, < 0 a foul
  std::uint8_t cbChair;        // shoots next
  std::uint8_t cbTargetValue;
  tagBallEntry Balls[kTableBalls];
  std::uint8_t cbLuckyPocket;  // taken only when points are above 0
  std::uint8_t cbLuckyKept;
  std::uint8_t cbLuckyBonus;   // 1: the points include the lucky-pocket bonus
};
static_assert(sizeof(tagShotOutcome) == 383);

struct tagCueBallPotted {      // SC_CUE_BALL_POTTED
  std::int32_t nPoints;
  std::uint8_t cbChair;        // places the cue ball
};
static_assert(sizeof(tagCueBallPotted) == 5);

struct tagCueBallPlaced {      // SC_CUE_BALL_PLACED
  std::uint8_t cbChair;        // shoots next
  std::uint8_t cbReserved;
  std::uint8_t cbTargetValue;
  tagBallEntry Balls[kTableBalls];
};
static_assert(sizeof(tagCueBallPlaced) == 377);

struct tagFoulBalls {          // SC_FOUL_BALLS
  std::uint8_t cbCount;        // at most MAX_FOUL_BALLS
  std::uint8_t cbBallIndex[MAX_FOUL_BALLS];
  std::uint8_t cbAnnounce;
  std::int8_t cPoints;
  std::uint8_t cbChair;        // receives the points
};
static_assert(sizeof(tagFoulBalls) == 27);

struct tagGameEnd {            // SC_GAME_END
  std::uint8_t cbReason;       // END_GIVE_UP, END_LAST_BLACK
  std::int32_t nScore[GAME_PLAYER];
  std::uint8_t cbStartChair;   // gets the Start button
  std::uint8_t cbBlackChair;   // potted the last black
};
static_assert(sizeof(tagGameEnd) == 11);

struct tagGameStart {          // SC_GAME_START
  std::uint8_t cbFirstChair;
  std::uint8_t cbPractice;
};
static_assert(sizeof(tagGameStart) == 2);

struct tagScenePlay {          // GS_PLAYING
  std::uint8_t cbTargetValue;  // of the chair to shoot
  std::uint8_t cbChair;        // to shoot
  std::uint8_t cbLuckyPocket;
  std::uint8_t cbReserved1;
  std::uint8_t cbPlaceCueBall; // 1: that chair must place the cue ball
  std::uint8_t cbReserved2[22];
  std::uint8_t cbOnTable[kTableBalls];
  std::int32_t nScore[GAME_PLAYER];
  std::uint8_t cbReserved3[80];
  tagBallEntry Balls[kTableBalls];
};
static_assert(sizeof(tagScenePlay) == 511);

#pragma pack(pop)

// Messages with no record.
struct tagDrawOffer {};        // SC_DRAW_OFFER
struct tagDrawRefused {};      // SC_DRAW_REFUSED
struct tagSceneFree {};        // GS_FREE, any size, not read

// A server message or scene as a typed copy of its record.
using ServerRecord = std::variant<std::monostate, tagAimRecord, tagShotRecord, tagShotOutcome, tagCueBallPotted,
                                  tagCueBallPlaced, tagFoulBalls, tagGameEnd, tagDrawOffer, tagDrawRefused,
                                  tagGameStart>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Checks the size of the record of `subCmd` (exact; 377 bytes or more for
// SC_CUE_BALL_PLACED; none for the draw messages) and the range of every
// chair, ball index, target, pocket, position and shot setting the client
// will use, then copies it into `out`; `out` is left alone unless Ok. Other
// sub-commands are Ignored (accepted).
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for a scene: free takes any size; other statuses are Ignored.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

bool IsBallPosition(double x, double y);
bool IsLuckyPocket(std::uint8_t pocket);

bool IsValidRecord(const tagAimRecord& r);
bool IsValidRecord(const tagShotRecord& r);
bool IsValidRecord(const tagShotOutcome& r);
bool IsValidRecord(const tagCueBallPotted& r);
bool IsValidRecord(const tagCueBallPlaced& r);
bool IsValidRecord(const tagFoulBalls& r);
bool IsValidRecord(const tagGameEnd& r);
bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagScenePlay& r);

// What the shot records mean for the table, the same on every client.
// Starts `shot` from where the cue ball lies.
void StartShot(CBallTable& table, const tagShotRecord& shot);
// The result of the shot the table has just run: the first ball the cue
// ball hit, the balls potted in it, newest first, and every ball.
tagShotResult ShotResultOf(const CBallTable& table);
// The first potted colour that comes back when the player to shoot is on
// `target`; -1 when none does.
int ColourDueBack(const CBallTable& table, std::uint8_t target);

// Requests the client sends.
Request BuildAim(std::int32_t dx, std::int32_t dy, double powerSwing);
Request BuildShot(const tagShotRecord& shot);
Request BuildPlaceCueBall(double x, double y);                 // count 1, ball index 0
Request BuildShotResult(const tagShotResult& result);
Request BuildRespotBalls(std::span<const tagBallEntry> balls);  // at most 22 are taken
Request BuildGiveUp();
Request BuildOfferDraw();
Request BuildLetPlay();
Request BuildAcceptDraw();
Request BuildRefuseDraw();

}  // namespace sotterby
