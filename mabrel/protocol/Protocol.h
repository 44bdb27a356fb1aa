// Server records, scene records and requests of the chat-bar mahjong client.
// Its action bits differ from the wild-tile clients': a gang is 0x20, and
// 0x10 is only the meld kind of four tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "mahjong/protocol/RecordChecks.h"

namespace mabrel {

using mahjong::GAME_PLAYER;
using mahjong::INVALID_CHAIR;
using mahjong::IsAccepted;
using mahjong::MAX_DISCARD;
using mahjong::MAX_HAND;
using mahjong::MAX_MELD;
using mahjong::ReadResult;
using mahjong::Request;
using mahjong::tagMeldItem;

// 136 tiles: three suits and the seven honours.
using Tiles = mahjong::AllTiles;

// Action codes: bits of an action mask and kinds of a meld.
constexpr uint8_t ACT_NULL = 0x00;
constexpr uint8_t ACT_CHI_LEFT = 0x01;
constexpr uint8_t ACT_CHI_CENTER = 0x02;
constexpr uint8_t ACT_CHI_RIGHT = 0x04;
constexpr uint8_t ACT_PENG = 0x08;
constexpr uint8_t MELD_FOUR = 0x10;  // meld kind of four tiles only
constexpr uint8_t ACT_GANG = 0x20;
constexpr uint8_t ACT_HU = 0x40;

constexpr uint8_t MELD_KINDS = ACT_CHI_LEFT | ACT_CHI_CENTER | ACT_CHI_RIGHT | ACT_PENG | MELD_FOUR | ACT_GANG;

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
constexpr uint16_t SC_DICE = 107;
constexpr uint16_t SC_TRUSTEE = 108;

// Client requests.
constexpr uint16_t CS_OUT_CARD = 1;
constexpr uint16_t CS_OPERATE = 2;
constexpr uint16_t CS_SEA_BOTTOM = 3;
constexpr uint16_t CS_TRUSTEE = 4;
constexpr uint16_t CS_DICE_DONE = 107;

constexpr std::size_t HU_TEXT_LEN = 100;

using tagOutCard = mahjong::TOutCard<Tiles>;                    // SC_OUT_CARD
using tagSendCard = mahjong::TSeaSendCard<Tiles>;               // SC_SEND_CARD
using tagOperateNotify = mahjong::TOperateNotify<Tiles>;        // SC_OPERATE_NOTIFY
using tagOperateResult = mahjong::TOperateResultFlags<Tiles>;   // SC_OPERATE_RESULT
using tagSeaBottom = mahjong::TSeaBottom<Tiles>;                // SC_SEA_BOTTOM
using tagTrustee = mahjong::tagChairTrustee;                    // SC_TRUSTEE

#pragma pack(push, 1)

struct tagGameStart {             // SC_GAME_START
  uint8_t cbDieA;                 // the wall is entered 2a - 2 places in
  uint8_t cbDieB;                 // start side (banker - b + 7) mod 4
  uint16_t wBankerUser;
  uint16_t wCurrentUser;          // INVALID_CHAIR = none
  uint8_t cbActionMask;
  uint8_t cbTileData[MAX_HAND];   // 13, the 14th for the banker
  uint8_t cbReserved[4];
};
static_assert(sizeof(tagGameStart) == 25);

struct tagGameEnd {               // SC_GAME_END
  uint8_t cbHuTile;               // 0: nobody won
  uint16_t wProvideUser;          // discarded the winning tile
  int64_t lGameScore[GAME_PLAYER];
  uint8_t cbTileCount[GAME_PLAYER];
  uint8_t cbTileData[GAME_PLAYER][MAX_HAND];
  char szHuText[HU_TEXT_LEN];     // zero-terminated
  uint8_t cbUnused1;
  int32_t lUnused2[2];
  uint16_t wResultA;
  uint8_t cbResultB;
  uint16_t wWinUser;
  int32_t lUnused3[2];
  uint16_t wUnused4[GAME_PLAYER];
  uint16_t wUnused5;
};
static_assert(sizeof(tagGameEnd) == 227);

struct tagDice {                  // SC_DICE
  uint8_t cbFlag;                 // 1; any other value is refused
  uint8_t cbDieValue;
};
static_assert(sizeof(tagDice) == 2);

struct tagSceneFree {             // GS_FREE
  int32_t lViewValue[2];          // kept by the view, not shown
  uint16_t wBankerUser;           // INVALID_CHAIR before the first hand
  uint8_t cbTrustee[GAME_PLAYER];
};
static_assert(sizeof(tagSceneFree) == 14);

struct tagScenePlay {             // GS_PLAYING
  int32_t lViewValue[2];
  uint8_t cbDieA;
  uint8_t cbDieB;
  uint16_t wBankerUser;
  uint16_t wCurrentUser;
  uint8_t cbActionTile;
  uint8_t cbActionMask;
  uint8_t cbLeftTileCount;
  uint8_t cbTrustee[GAME_PLAYER];
  uint16_t wOutTileUser;          // the pending discard; INVALID_CHAIR = none
  uint8_t cbOutTile;
  uint8_t cbDiscardCount[GAME_PLAYER];
  uint8_t cbDiscardTiles[GAME_PLAYER][MAX_DISCARD];
  uint8_t cbTileCount;
  uint8_t cbTileData[MAX_HAND];
  uint8_t cbMeldCount[GAME_PLAYER];
  tagMeldItem MeldItem[GAME_PLAYER][MAX_MELD];
};
static_assert(sizeof(tagScenePlay) == 347);

#pragma pack(pop)

using ServerRecord = std::variant<std::monostate, tagGameStart, tagOutCard, tagSendCard, tagOperateNotify,
                                  tagOperateResult, tagSeaBottom, tagGameEnd, tagDice, tagTrustee>;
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
Request BuildDiceDone();

}  // namespace mabrel
