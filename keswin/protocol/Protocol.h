// Server records, scene records and requests of the wild-tile clients. Keswin
// and Lorrum share most records; where they differ (game end, scenes, some
// sub-commands) Keswin's are in namespace keswin and Lorrum's in lorrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "mahjong/protocol/RecordChecks.h"
#include "keswin/rules/GameRules.h"
#include "keswin/rules/LorrumRules.h"

namespace keswin {

using Tiles = AllTiles;

// Meld kinds of the wild-tile clients: chi, peng and every gang (0x10).
constexpr uint8_t MELD_KINDS = ACT_CHI_LEFT | ACT_CHI_CENTER | ACT_CHI_RIGHT | ACT_PENG | ACT_GANG;

// Game status.
constexpr uint8_t GS_FREE = 0;
constexpr uint8_t GS_PLAYING = 101;

// Keswin's game types ("三兴", "全兴").
constexpr uint32_t GAME_TYPE_THREE_XING = 1000;
constexpr uint32_t GAME_TYPE_ALL_XING = 1001;

// Server messages; Lorrum's differing ids are in namespace lorrum.
constexpr uint16_t SC_FAN_ONES = 32;
constexpr uint16_t SC_GAME_START = 100;
constexpr uint16_t SC_OUT_CARD = 101;
constexpr uint16_t SC_SEND_CARD = 102;
constexpr uint16_t SC_LISTEN = 103;
constexpr uint16_t SC_OPERATE_NOTIFY = 104;
constexpr uint16_t SC_OPERATE_RESULT = 105;
constexpr uint16_t SC_GAME_END = 106;
constexpr uint16_t SC_TRUSTEE = 107;
constexpr uint16_t SC_GANG_SCORE = 109;
constexpr uint16_t SC_FLIP_TILE = 121;
constexpr uint16_t SC_LISTEN_CLEAR = 122;
constexpr uint16_t SC_GAME_TYPE = 123;
constexpr uint16_t SC_TYPE_CHOICE = 124;
constexpr uint16_t SC_FAN_TWOS = 312;
constexpr uint16_t SC_BANKER = 330;
constexpr uint16_t SC_HAND_FLAGS = 331;
constexpr uint16_t SC_FAN_PAIRS = 332;
constexpr uint16_t SC_FAN_BYTES = 333;

// Client requests.
constexpr uint16_t CS_OUT_CARD = 1;
constexpr uint16_t CS_LISTEN = 2;
constexpr uint16_t CS_OPERATE = 3;
constexpr uint16_t CS_TRUSTEE = 4;
constexpr uint16_t CS_GAME_TYPE = 5;

using tagOutCard = TOutCard<Tiles>;              // SC_OUT_CARD
using tagOperateNotify = TOperateNotify<Tiles>;  // SC_OPERATE_NOTIFY
using tagOperateResult = TOperateResult<Tiles>;  // SC_OPERATE_RESULT

#pragma pack(push, 1)

struct tagGameStart {             // SC_GAME_START
  uint8_t cbFirstDie;             // the wall is entered 2 x (die - 1) tiles in
  uint8_t cbSecondDie;            // first side: chair (banker - die + 7) mod 4
  uint16_t wBankerUser;
  uint16_t wCurrentUser;          // INVALID_CHAIR = none
  uint8_t cbActionMask;           // offered to the receiver at the deal
  uint8_t cbTileData[MAX_HAND];   // the 14th is the banker's extra tile
  uint8_t cbTrustee[GAME_PLAYER];
  uint8_t cbFlipTile;             // Lorrum: the flipped tile; Keswin: not read
  uint8_t cbReserved;
  int64_t lBaseScore;
  uint32_t dwGameType;
};
static_assert(sizeof(tagGameStart) == 39);

struct tagSendCard {              // SC_SEND_CARD
  uint8_t cbTileData;             // 0 no tile added, 0xFF no draw steps
  uint8_t cbActionMask;
  uint16_t wCurrentUser;          // the one who drew
  uint8_t cbFromBack;             // nonzero: from the back end after a gang
  uint8_t cbReserved;
};
static_assert(sizeof(tagSendCard) == 6);

struct tagListen {                // SC_LISTEN
  uint16_t wListenUser;
};
static_assert(sizeof(tagListen) == 2);

struct tagTrustee {               // SC_TRUSTEE
  uint8_t cbTrustee;              // 1 on
  uint16_t wChairID;
  uint16_t wBankerUser;           // INVALID_CHAIR leaves the banker unchanged
};
static_assert(sizeof(tagTrustee) == 5);

struct tagGangScore {             // SC_GANG_SCORE
  uint8_t cbReserved[3];
  uint8_t cbChairID;              // the chair that made the gang
  int64_t lGangScore[GAME_PLAYER];
  uint8_t cbTileCount;            // 1, 3 or 4
  uint8_t cbTileData[4];
  uint8_t cbGangKind;             // 0 ordinary, 1 laizi-pi, 2 laizi
};
static_assert(sizeof(tagGangScore) == 42);

// The game end up to where the builds differ.
struct tagGameEndHead {
  uint8_t cbReserved[8];
  uint16_t wProvideUser;          // the winner himself on a self-drawn win
  uint8_t cbHuTile;
  uint32_t dwHuKind[GAME_PLAYER]; // 0 no winner, 1 small hu, other big hu
  uint32_t dwHuRight[GAME_PLAYER];
  int64_t lGameScore[GAME_PLAYER];
  uint8_t cbTileCount[GAME_PLAYER];
  uint8_t cbTileData[GAME_PLAYER][MAX_HAND];
  uint8_t cbExposedGang[GAME_PLAYER];
  uint8_t cbConcealedGang[GAME_PLAYER];
  uint8_t cbLaiziGang[GAME_PLAYER];
};
static_assert(sizeof(tagGameEndHead) == 147);

struct tagGameEnd : tagGameEndHead {  // SC_GAME_END, Keswin
  uint32_t dwFanCount[GAME_PLAYER];   // low 16 bits used
  uint32_t dwHuGrade[GAME_PLAYER];    // low byte: 1 soft, 2 hard
  int64_t lSecondScore[GAME_PLAYER];
  uint32_t dwBigHuKind;
  uint8_t cbWinManner;                // 0 discard, 1 small self-drawn, 2 big self-drawn
};
static_assert(sizeof(tagGameEnd) == 216);

struct tagFlipTile {              // SC_FLIP_TILE, Keswin
  uint8_t cbFlipTile;
};
static_assert(sizeof(tagFlipTile) == 1);

struct tagListenClear {           // SC_LISTEN_CLEAR, Keswin
  uint16_t wChairID;
};
static_assert(sizeof(tagListenClear) == 2);

// Per-seat counters, one value per chair.
struct tagSeatCounters {
  uint32_t dwCount[GAME_PLAYER];
};
static_assert(sizeof(tagSeatCounters) == 16);

struct tagSeatCounterPairs {
  uint32_t dwFirst[GAME_PLAYER];
  uint32_t dwSecond[GAME_PLAYER];
};
static_assert(sizeof(tagSeatCounterPairs) == 32);

struct tagFanOnes : tagSeatCounters {};        // SC_FAN_ONES, Keswin
struct tagFanTwos : tagSeatCounters {};        // SC_FAN_TWOS
struct tagFanPairs : tagSeatCounterPairs {};   // SC_FAN_PAIRS, Keswin
static_assert(sizeof(tagFanOnes) == 16 && sizeof(tagFanTwos) == 16 && sizeof(tagFanPairs) == 32);

struct tagFanBytes {              // SC_FAN_BYTES, Keswin
  uint8_t cbCount[GAME_PLAYER];
};
static_assert(sizeof(tagFanBytes) == 4);

struct tagHandFlags {             // SC_HAND_FLAGS, Keswin
  uint8_t cbFlag[GAME_PLAYER];
};
static_assert(sizeof(tagHandFlags) == 4);

// Scene of the free status up to where the builds differ.
struct tagSceneFreeHead {
  int64_t lBaseScore;
  uint16_t wBankerUser;           // INVALID_CHAIR before the first hand
  uint8_t cbTrustee[GAME_PLAYER];
};
static_assert(sizeof(tagSceneFreeHead) == 14);

struct tagSceneFree : tagSceneFreeHead {  // GS_FREE, Keswin
  uint8_t cbReserved[3];
};
static_assert(sizeof(tagSceneFree) == 17);

// Scene of the playing status up to where the builds differ.
struct tagScenePlayHead {
  int64_t lBaseScore;
  uint8_t cbFirstDie;
  uint8_t cbSecondDie;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;                          // INVALID_CHAIR = none
  uint8_t cbActionTile;
  uint8_t cbActionMask;
  uint8_t cbListen[GAME_PLAYER];                  // 1 = ready hand declared
  uint8_t cbLeftTileCount;
  uint8_t cbTrustee[GAME_PLAYER];
  uint16_t wOutTileUser;                          // INVALID_CHAIR = none
  uint8_t cbOutTile;
  uint8_t cbDiscardCount[GAME_PLAYER];
  uint8_t cbDiscardTiles[GAME_PLAYER][MAX_DISCARD];
  uint8_t cbReserved1[20];
  uint8_t cbTileCount;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbDrawnTile;                            // 0 none
  uint8_t cbLaiziTile;
  uint8_t cbPiTile;
  uint8_t cbMeldCount[GAME_PLAYER];
  tagMeldItem MeldItem[GAME_PLAYER][MAX_MELD];
  uint8_t cbReserved2[2];
  uint32_t dwGameType;
};
static_assert(sizeof(tagScenePlayHead) == 380);

struct tagScenePlay : tagScenePlayHead {         // GS_PLAYING, Keswin
  uint32_t dwSingleCounter2[GAME_PLAYER];
  uint32_t dwDoubleCounter2[GAME_PLAYER];
  uint32_t dwDoubleCounter1[GAME_PLAYER];
  uint32_t dwSingleCounter1[GAME_PLAYER];
  uint32_t dwSingleCounter3[GAME_PLAYER];
};
static_assert(sizeof(tagScenePlay) == 460);

#pragma pack(pop)

using ServerRecord =
    std::variant<std::monostate, tagFanOnes, tagGameStart, tagOutCard, tagSendCard, tagListen, tagOperateNotify,
                 tagOperateResult, tagGameEnd, tagTrustee, tagGangScore, tagFlipTile, tagListenClear, tagGameType,
                 tagTypeChoice, tagFanTwos, tagBanker, tagHandFlags, tagFanPairs, tagFanBytes>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Checks the size of the record of `subCmd` (exact where the handler compares
// it, at least the record's size where it does not), then the range of every
// chair, count, tile and index the handler uses, and copies it into `out`.
// Sub-commands without a handler are Ignored. `out` changes only on Ok.
ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; another status is Unknown.
ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Requests.
Request BuildOutCard(uint8_t tile);
Request BuildListen();
Request BuildOperate(uint8_t code, uint8_t tile);
Request BuildTrustee(bool on);
Request BuildGameType(uint32_t gameType);

}  // namespace keswin

namespace lorrum {

using keswin::ReadResult;
using keswin::Request;

// Lorrum's ids where they differ from Keswin's; the others are shared.
using keswin::CS_GAME_TYPE, keswin::CS_LISTEN, keswin::CS_OPERATE, keswin::CS_OUT_CARD, keswin::CS_TRUSTEE;
using keswin::GS_FREE, keswin::GS_PLAYING;
using keswin::SC_BANKER, keswin::SC_FAN_TWOS, keswin::SC_GAME_END, keswin::SC_GAME_START, keswin::SC_GANG_SCORE,
    keswin::SC_LISTEN, keswin::SC_OPERATE_NOTIFY, keswin::SC_OPERATE_RESULT, keswin::SC_OUT_CARD,
    keswin::SC_SEND_CARD, keswin::SC_TRUSTEE;
constexpr uint16_t SC_SEAT_COUNTS = 319;
constexpr uint16_t SC_GAME_TYPE = 321;
constexpr uint16_t SC_TYPE_CHOICE = 329;

using keswin::tagBanker, keswin::tagFanTwos, keswin::tagGameType, keswin::tagGangScore, keswin::tagListen,
    keswin::tagOperateNotify, keswin::tagOperateResult, keswin::tagOutCard, keswin::tagSendCard, keswin::tagTrustee,
    keswin::tagTypeChoice;

#pragma pack(push, 1)

// Same layout as Keswin's; the flipped tile is read for types 1001 and 1002.
struct tagGameStart : keswin::tagGameStart {};
static_assert(sizeof(tagGameStart) == 39);

struct tagGameEnd : keswin::tagGameEndHead {   // SC_GAME_END
  uint32_t dwHuGrade[keswin::GAME_PLAYER];    // low byte: 1 soft, 2 hard
  int64_t lBonus[keswin::GAME_PLAYER];
};
static_assert(sizeof(tagGameEnd) == 195);

struct tagSeatCounts : keswin::tagSeatCounterPairs {};  // SC_SEAT_COUNTS: counters 2 and 3
static_assert(sizeof(tagSeatCounts) == 32);

struct tagSceneFree : keswin::tagSceneFreeHead {};      // GS_FREE
static_assert(sizeof(tagSceneFree) == 14);

struct tagScenePlay : keswin::tagScenePlayHead {       // GS_PLAYING
  uint32_t dwCounter2[keswin::GAME_PLAYER];
  uint32_t dwCounter3[keswin::GAME_PLAYER];
};
static_assert(sizeof(tagScenePlay) == 412);

#pragma pack(pop)

using ServerRecord = std::variant<std::monostate, tagGameStart, tagOutCard, tagSendCard, tagListen, tagOperateNotify,
                                  tagOperateResult, tagGameEnd, tagTrustee, tagGangScore, tagSeatCounts, tagGameType,
                                  tagTypeChoice, tagFanTwos, tagBanker>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Lorrum sends game types 1000, 1001 and 1002 the same way.
using keswin::BuildGameType, keswin::BuildListen, keswin::BuildOperate, keswin::BuildOutCard, keswin::BuildTrustee;

}  // namespace lorrum
