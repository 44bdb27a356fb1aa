// Server records, scene records and requests of the exchange-three mahjong
// client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "mahjong/protocol/RecordChecks.h"
#include "morvane/rules/GameRules.h"

namespace morvane {

using mahjong::INVALID_CHAIR;
using mahjong::IsAccepted;
using mahjong::MAX_HAND;
using mahjong::ReadResult;
using mahjong::Request;

// 108 suit tiles: no honours.
using Tiles = mahjong::SuitTiles;

constexpr uint8_t MELD_KINDS = ACT_CHI_LEFT | ACT_CHI_CENTER | ACT_CHI_RIGHT | ACT_PENG | ACT_FILL | ACT_GANG;

// Game status, in the order of a hand.
constexpr uint8_t GS_FREE = 0;
constexpr uint8_t GS_OPENING_DICE = 102;
constexpr uint8_t GS_EXCHANGE = 103;
constexpr uint8_t GS_EXCHANGE_DICE = 104;
constexpr uint8_t GS_PLAYING = 101;

// Game types.
constexpr uint32_t GAME_TYPE_1000 = 1000;
constexpr uint32_t GAME_TYPE_1001 = 1001;

// Server messages.
constexpr uint16_t SC_GAME_START = 100;
constexpr uint16_t SC_OUT_CARD = 101;
constexpr uint16_t SC_SEND_CARD = 102;
constexpr uint16_t SC_OPERATE_NOTIFY = 103;
constexpr uint16_t SC_OPERATE_RESULT = 104;
constexpr uint16_t SC_GAME_END = 106;
constexpr uint16_t SC_PLAYER_HU = 107;
constexpr uint16_t SC_TRUSTEE = 108;
constexpr uint16_t SC_EXCHANGE_START = 109;
constexpr uint16_t SC_EXCHANGE_DICE = 111;
constexpr uint16_t SC_EXCHANGE_WAIT = 112;
constexpr uint16_t SC_GAME_TYPE = 113;
constexpr uint16_t SC_TYPE_CHOICE = 114;
constexpr uint16_t SC_BANKER = 115;
constexpr uint16_t SC_EXCHANGE_CHOSEN = 116;
constexpr uint16_t SC_EXCHANGE_RESULT = 117;
constexpr uint16_t SC_FACAI_VOICE = 120;

// Client requests.
constexpr uint16_t CS_OUT_CARD = 1;
constexpr uint16_t CS_OPERATE = 2;
constexpr uint16_t CS_TRUSTEE = 4;
constexpr uint16_t CS_EXCHANGE = 5;
constexpr uint16_t CS_GAME_TYPE = 6;

constexpr int EXCHANGE_COUNT = 3;  // tiles given away in the exchange
constexpr std::size_t TEXT_LEN = 100;

// Win codes of SC_PLAYER_HU that pick a win picture.
constexpr uint16_t HU_PICTURE_1 = 256;
constexpr uint16_t HU_PICTURE_2 = 768;
constexpr uint16_t HU_PICTURE_3 = 1536;
constexpr uint16_t HU_PICTURE_4 = 2304;

using tagOutCard = mahjong::TOutCard<Tiles>;              // SC_OUT_CARD
using tagOperateResult = mahjong::TOperateResult<Tiles>;  // SC_OPERATE_RESULT
using mahjong::tagBanker;                                 // SC_BANKER
using mahjong::tagGameType;                               // SC_GAME_TYPE
using mahjong::tagTypeChoice;                             // SC_TYPE_CHOICE
using tagTrustee = mahjong::tagChairTrustee;              // SC_TRUSTEE

#pragma pack(push, 1)

struct tagGameStart {             // SC_GAME_START
  uint8_t cbReserved1[8];
  uint16_t wBankerUser;
  uint16_t wCurrentUser;          // INVALID_CHAIR = none
  uint8_t cbActionMask;
  uint8_t cbReserved2;
  uint8_t cbTileData[MAX_HAND];   // 13, the 14th for the banker
  uint8_t cbReserved3[4];
};
static_assert(sizeof(tagGameStart) == 32);

struct tagSendCard {              // SC_SEND_CARD
  uint8_t cbTileData;             // 0 none
  uint8_t cbActionMask;
  uint16_t wCurrentUser;          // the drawing chair
  uint8_t cbFromBack;             // nonzero: from the back of the wall
};
static_assert(sizeof(tagSendCard) == 5);

struct tagOperateNotify {         // SC_OPERATE_NOTIFY (tile before mask)
  uint16_t wReserved;
  uint8_t cbActionTile;
  uint8_t cbActionMask;
};
static_assert(sizeof(tagOperateNotify) == 4);

struct tagGameEnd {               // SC_GAME_END
  uint16_t wUnused1[GAME_PLAYER];
  uint16_t wStatus[GAME_PLAYER];  // 1 花猪, 2 大叫 in the score summary
  int64_t lGameScore[GAME_PLAYER];
  uint16_t wUnused2[GAME_PLAYER];
  uint8_t cbTileCount[GAME_PLAYER];
  uint8_t cbTileData[GAME_PLAYER][MAX_HAND];       // the final hands, laid open
  char szText[GAME_PLAYER][TEXT_LEN];              // not used
  int64_t lUnused3;
  uint8_t cbChatHeader;           // 0: " 总计：\n", else " 本盘游戏总得分："
  uint8_t cbUnused4;
  uint8_t cbDealtTiles[GAME_PLAYER][MAX_HAND];     // 14 for the banker, 13 and a 0 for the others
  uint8_t cbExchangeTiles[GAME_PLAYER][EXCHANGE_COUNT];
  uint8_t cbReserved[2];
};
static_assert(sizeof(tagGameEnd) == 596);

struct tagPlayerHu {              // SC_PLAYER_HU: a chair won and play goes on
  uint8_t cbHuTile;
  uint8_t cbWinFlag[GAME_PLAYER];  // 1: wins with this message
  uint16_t wUnused1[GAME_PLAYER];
  uint16_t wUnused2[GAME_PLAYER];
  int64_t lScoreChange[GAME_PLAYER];
  uint16_t wProvideUser;          // discarder, robbed player, or the self-drawing winner
  uint16_t wVoiceUser;            // whose discard pile shows the tile and whose voice plays
  char szHuText[GAME_PLAYER][TEXT_LEN];
  uint16_t wHuCode[GAME_PLAYER];  // HU_PICTURE_*; other values change nothing
  uint8_t cbRobGang;              // 1: the win robs a fill gang
};
static_assert(sizeof(tagPlayerHu) == 466);

struct tagExchangeStart {         // SC_EXCHANGE_START
  int64_t lBaseScore;
  uint8_t cbDieB;
  uint8_t cbDieA;                 // the wall break value
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbTileCount;            // 14 for the banker
  uint8_t cbBankerTile;           // the banker's 14th (one of the tiles)
  uint8_t cbReserved[4];
};
static_assert(sizeof(tagExchangeStart) == 34);

struct tagExchangeDice {          // SC_EXCHANGE_DICE: the opening dice
  int64_t lBaseScore;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbDieA;
  uint8_t cbDieB;
  uint8_t cbSeconds;              // animation time
  uint16_t wFrames;               // animation frames; 0 has no animation timer
  uint8_t cbReserved[4];
};
static_assert(sizeof(tagExchangeDice) == 21);

struct tagExchangeWait {          // SC_EXCHANGE_WAIT: dice for the exchange direction
  uint8_t cbDieA;
  uint8_t cbDieB;
  uint8_t cbSeconds;
  uint16_t wFrames;
};
static_assert(sizeof(tagExchangeWait) == 5);

struct tagExchangeChosen {        // SC_EXCHANGE_CHOSEN
  uint16_t wChairID;              // has chosen its three tiles
};
static_assert(sizeof(tagExchangeChosen) == 2);

struct tagExchangeResult {        // SC_EXCHANGE_RESULT
  uint16_t wExchangeCode;         // 1 to 6; another code is recorded and changes no direction
};
static_assert(sizeof(tagExchangeResult) == 2);

struct tagFacaiVoice {            // SC_FACAI_VOICE
  uint16_t wChairID;
};
static_assert(sizeof(tagFacaiVoice) == 2);

struct tagSceneFree {             // GS_FREE
  uint8_t cbReserved1[8];
  uint16_t wChooserUser;          // chooses the game type; INVALID_CHAIR none
  uint8_t cbTrustee[GAME_PLAYER];
  uint8_t cbReserved2[3];
};
static_assert(sizeof(tagSceneFree) == 17);

struct tagSceneOpeningDice {      // GS_OPENING_DICE
  uint8_t cbTrustee[GAME_PLAYER];
  int64_t lBaseScore;
  uint8_t cbSeconds;
  uint16_t wFrames;
  uint8_t cbDieA;
  uint8_t cbDieB;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbReserved;
};
static_assert(sizeof(tagSceneOpeningDice) == 22);

struct tagSceneExchange {         // GS_EXCHANGE: the exchange choice
  uint8_t cbTrustee[GAME_PLAYER];
  int64_t lBaseScore;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbDieA;
  uint8_t cbDieB;                 // the wall break value
  uint8_t cbLeftTileCount;
  uint8_t cbTileCount;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbCurrentTile;
  uint8_t cbReserved;
};
static_assert(sizeof(tagSceneExchange) == 36);

struct tagSceneExchangeDice {     // GS_EXCHANGE_DICE
  uint8_t cbTrustee[GAME_PLAYER];
  uint8_t cbDieA;
  uint8_t cbDieB;
  uint8_t cbWallDieA;
  uint8_t cbWallDieB;
  uint8_t cbSeconds;
  uint16_t wFrames;
  int64_t lBaseScore;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbLeftTileCount;
  uint8_t cbTileCount;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbCurrentTile;
  uint8_t cbReserved;
};
static_assert(sizeof(tagSceneExchangeDice) == 41);

struct tagScenePlay {             // GS_PLAYING
  int64_t lBaseScore;
  uint8_t cbWallDieA;
  uint8_t cbWallDieB;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbActionTile;
  uint8_t cbActionMask;
  uint8_t cbLeftTileCount;
  uint8_t cbWon;                  // 1: the player has won and plays on
  uint8_t cbCurrentTile;
  uint8_t cbTrustee[GAME_PLAYER];
  uint16_t wOutTileUser;          // the last discard; INVALID_CHAIR none
  uint8_t cbOutTile;
  uint8_t cbDiscardCount[GAME_PLAYER];
  uint8_t cbDiscardTiles[GAME_PLAYER][MAX_DISCARD];
  uint8_t cbTileCount;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbMeldCount[GAME_PLAYER];
  tagMeldItem MeldItem[GAME_PLAYER][MAX_WEAVE];
  uint32_t dwExposedGangs[GAME_PLAYER];
  uint32_t dwConcealedGangs[GAME_PLAYER];
  uint32_t dwWins[GAME_PLAYER];
  uint8_t cbReserved[3];
};
static_assert(sizeof(tagScenePlay) == 400);

struct tagExchangeRequest {       // CS_EXCHANGE
  uint8_t cbTiles[EXCHANGE_COUNT];
};
static_assert(sizeof(tagExchangeRequest) == 3);

#pragma pack(pop)

using ServerRecord =
    std::variant<std::monostate, tagGameStart, tagOutCard, tagSendCard, tagOperateNotify, tagOperateResult,
                 tagGameEnd, tagPlayerHu, tagTrustee, tagExchangeStart, tagExchangeDice, tagExchangeWait, tagGameType,
                 tagTypeChoice, tagBanker, tagExchangeChosen, tagExchangeResult, tagFacaiVoice>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagSceneOpeningDice, tagSceneExchange,
                                 tagSceneExchangeDice, tagScenePlay>;

// Exact sizes; the range of every chair, count, tile and index the handler
// uses is checked before the copy goes to `out`. Sub-commands without a
// handler are Ignored (accepted), other scene statuses Unknown (refused).
// Animation frame counts are handed back as they came: 0 is valid and means
// no animation timer (nothing may divide by it).
ReadResult ReadServerMessage(uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
ReadResult ReadScene(uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Requests.
Request BuildOutCard(uint8_t tile);
Request BuildOperate(uint8_t code, uint8_t tile);
Request BuildTrustee(bool on);
Request BuildExchange(const uint8_t (&tiles)[EXCHANGE_COUNT]);
Request BuildGameType(uint32_t gameType);  // 1000, 1001, or 0 from a player who does not choose

}  // namespace morvane
