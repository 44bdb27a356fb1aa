// Server records, scene records and requests of the 2-5-8 mahjong client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "mahjong/protocol/RecordChecks.h"
#include "nesbet/rules/GameRules.h"

namespace nesbet {

using mahjong::GAME_PLAYER;
using mahjong::INVALID_CHAIR;
using mahjong::IsAccepted;
using mahjong::MAX_DISCARD;
using mahjong::MAX_HAND;
using mahjong::MAX_MELD;
using mahjong::ReadResult;
using mahjong::Request;

// 108 suit tiles: no honours.
using Tiles = mahjong::SuitTiles;

// Meld kinds: chi, peng, gang and fill.
constexpr uint8_t MELD_KINDS = ACT_CHI_LEFT | ACT_CHI_CENTER | ACT_CHI_RIGHT | ACT_PENG | ACT_GANG | ACT_FILL;

// Game status.
constexpr uint8_t GS_FREE = 0;
constexpr uint8_t GS_PLAYING = 101;

// Server messages.
constexpr uint16_t SC_GAME_START = 100;
constexpr uint16_t SC_OUT_CARD = 101;
constexpr uint16_t SC_SEND_CARD = 102;
constexpr uint16_t SC_OPERATE_NOTIFY = 103;
constexpr uint16_t SC_OPERATE_RESULT = 104;
constexpr uint16_t SC_SEA_BOTTOM = 105;
constexpr uint16_t SC_GAME_END = 106;
constexpr uint16_t SC_LISTEN = 107;
constexpr uint16_t SC_TRUSTEE = 108;

// Client requests.
constexpr uint16_t CS_OUT_CARD = 1;
constexpr uint16_t CS_OPERATE = 2;
constexpr uint16_t CS_SEA_BOTTOM = 3;
constexpr uint16_t CS_TRUSTEE = 5;

// End kinds of SC_GAME_END.
constexpr uint16_t END_NORMAL = 0;
constexpr uint16_t END_RUN_AWAY = 2;

using tagOutCard = mahjong::TOutCard<Tiles>;                    // SC_OUT_CARD
using tagSendCard = mahjong::TSeaSendCard<Tiles>;               // SC_SEND_CARD
using tagOperateNotify = mahjong::TOperateNotify<Tiles>;        // SC_OPERATE_NOTIFY
using tagOperateResult = mahjong::TOperateResultFlags<Tiles>;   // SC_OPERATE_RESULT
using tagSeaBottom = mahjong::TSeaBottom<Tiles>;                // SC_SEA_BOTTOM

#pragma pack(push, 1)

struct tagGameStart {             // SC_GAME_START
  uint8_t cbWallFirst;            // first wall number s
  uint8_t cbWallSecond;           // second wall number d
  uint16_t wBankerUser;
  uint16_t wCurrentUser;          // INVALID_CHAIR = none
  uint8_t cbActionMask;
  uint8_t cbTileData[MAX_HAND];   // 13, the 14th for the banker
  int64_t lBaseScore;
};
static_assert(sizeof(tagGameStart) == 29);

struct tagGameEnd {               // SC_GAME_END
  uint8_t cbChairBytes[GAME_PLAYER];   // kept in the score record
  uint16_t wProvideUser;               // gave the winning tile or ran away; none: nobody won
  int64_t lGameScore[GAME_PLAYER];
  uint16_t wWinFlag[GAME_PLAYER];      // nonzero = won
  uint8_t cbTileCount[GAME_PLAYER];    // laid-open tiles
  uint8_t cbTileData[GAME_PLAYER][MAX_HAND];
  uint8_t cbChairData[GAME_PLAYER][100];  // kept in the score record
  uint8_t cbScoreByte1;
  uint8_t cbScoreByte2;
  uint8_t cbReserved1;
  int64_t lGameTax;
  uint8_t cbReserved2[2];
  uint8_t cbUnused;
  uint16_t wEndKind;                   // END_NORMAL, END_RUN_AWAY
};
static_assert(sizeof(tagGameEnd) == 522);

struct tagListen {                // SC_LISTEN
  uint16_t wListenUser;
};
static_assert(sizeof(tagListen) == 2);

struct tagTrustee {               // SC_TRUSTEE
  uint8_t cbTrustee[GAME_PLAYER];
  uint16_t wChairID;              // the chair that changed; INVALID_CHAIR refreshes only
};
static_assert(sizeof(tagTrustee) == 6);

struct tagSceneFree {             // GS_FREE
  int64_t lBaseScore;
  uint16_t wBankerUser;           // INVALID_CHAIR before the first hand
  int64_t lLastScore[GAME_PLAYER];
  int64_t lTotalScore[GAME_PLAYER];
};
static_assert(sizeof(tagSceneFree) == 74);

struct tagScenePlay {             // GS_PLAYING
  int64_t lBaseScore;
  uint8_t cbWallFirst;
  uint8_t cbWallSecond;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbActionTile;
  uint8_t cbActionMask;
  uint8_t cbLeftTileCount;
  uint8_t cbListen[GAME_PLAYER];
  uint8_t cbTrustee[GAME_PLAYER];
  uint16_t wOutTileUser;          // the discard in the centre; INVALID_CHAIR = none
  uint8_t cbOutTile;
  uint8_t cbDiscardCount[GAME_PLAYER];
  uint8_t cbDiscardTiles[GAME_PLAYER][MAX_DISCARD];
  uint8_t cbTileCount;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbMeldCount[GAME_PLAYER];
  tagMeldItem MeldItem[GAME_PLAYER][MAX_MELD];
  int64_t lLastScore[GAME_PLAYER];
  int64_t lTotalScore[GAME_PLAYER];
};
static_assert(sizeof(tagScenePlay) == 415);

#pragma pack(pop)

using ServerRecord = std::variant<std::monostate, tagGameStart, tagOutCard, tagSendCard, tagOperateNotify,
                                  tagOperateResult, tagSeaBottom, tagGameEnd, tagListen, tagTrustee>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Exact sizes; the range of every chair, count, tile and index the handler
// uses is checked before the copy goes to `out`. Sub-commands without a
// handler are Ignored (accepted), other scene statuses Unknown (refused).
ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Requests.
Request BuildOutCard(uint8_t tile);
Request BuildOperate(uint8_t code, uint8_t tile);
Request BuildSeaBottom(bool take, uint16_t currentUser);
Request BuildTrustee(bool on);

}  // namespace nesbet
