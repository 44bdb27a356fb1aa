// Records exchanged with the server of the second character-card game. All
// records are packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "common/records/PackedRecord.h"
#include "quenbry/rules/GameRules.h"

namespace quenbry {

using namespace tc::reading;

// Game status.
constexpr std::uint8_t GS_FREE = 0;
constexpr std::uint8_t GS_PLAYING = 100;

// Game types (0 = not chosen yet).
constexpr std::uint16_t GAME_TYPE_HARD = 1;      // 硬枪
constexpr std::uint16_t GAME_TYPE_LOOSE = 2;     // 乱枪
constexpr std::uint16_t GAME_TYPE_RED = 3;       // 见红枪
constexpr std::uint16_t GAME_TYPE_PENG_SHAO = 4; // 碰绍枪
constexpr std::uint16_t MAX_GAME_TYPE = 4;

// Special hands sent in place of a hu count.
constexpr std::uint8_t HU_SU_DA = 100;           // 素大胡
constexpr std::uint8_t HU_LONG_GONG_BEI = 101;   // 龙拱背
constexpr std::uint8_t HU_NEST = 102;            // 一窝蛋

constexpr std::uint8_t MAX_DEAL = 22;            // cards of the deal record
constexpr std::uint8_t MAX_HAND = 22;            // cards a hand may hold
constexpr std::uint8_t MAX_END_CARDS = 24;       // remaining cards per chair at the end
constexpr std::uint8_t MAX_PLAYED = 22;          // played cards per chair in the scene
constexpr std::uint8_t HU_ROWS = 8;              // weaves of a win layout
constexpr std::uint16_t LAUGH_HU_CHAIR = 5;      // winner chair of a 笑胡 report

// Server game messages.
constexpr std::uint16_t SC_PLAY_START = 101;
constexpr std::uint16_t SC_OPERATE_NOTIFY = 102;
constexpr std::uint16_t SC_OUT_CARD = 103;
constexpr std::uint16_t SC_SEND_CARD = 104;
constexpr std::uint16_t SC_OPERATE_RESULT = 106;
constexpr std::uint16_t SC_TRUSTEE = 107;
constexpr std::uint16_t SC_GAME_END = 109;
constexpr std::uint16_t SC_TURN_CARD = 110;
constexpr std::uint16_t SC_TURNED_TO_STRIP = 111;
constexpr std::uint16_t SC_OUT_TO_STRIP = 112;
constexpr std::uint16_t SC_OWN_TURN = 113;
constexpr std::uint16_t SC_IGNORED = 114;        // accepted, never read
constexpr std::uint16_t SC_LAUGH_HU = 115;
constexpr std::uint16_t SC_GAME_START = 120;
constexpr std::uint16_t SC_DECLARED_WEAVE = 121;
constexpr std::uint16_t SC_GAME_TYPE = 321;
constexpr std::uint16_t SC_TYPE_CHOICE = 329;
constexpr std::uint16_t SC_BANKER = 330;

// Client requests.
constexpr std::uint16_t CS_OUT_CARD = 1;
constexpr std::uint16_t CS_TRUSTEE = 2;
constexpr std::uint16_t CS_OPERATE = 3;
constexpr std::uint16_t CS_OPENING_OPERATE = 4;
constexpr std::uint16_t CS_OPENING_OUT_CARD = 5;
constexpr std::uint16_t CS_NO_CARD = 6;          // no record
constexpr std::uint16_t CS_GAME_TYPE = 7;

// Values of SC_OWN_TURN.
constexpr std::uint8_t OWN_TURN_PLAY = 0;
constexpr std::uint8_t OWN_TURN_DECLARE = 0x10;

#pragma pack(push, 1)

struct tagGameStart {                      // SC_GAME_START; SC_PLAY_START shares it
  std::uint8_t cbReserved1;
  std::int64_t lRate;                      // start only
  std::uint16_t wBankerChair;              // start only
  std::uint16_t wGameType;                 // play start only
  std::uint16_t wCurrentChair;             // start: countdown chair; play start: chair to play
  std::uint8_t cbActionMask;               // start: 0, ACT_HU or 挎 bits
  std::uint8_t cbCardData[MAX_DEAL];       // start: 22 for the banker, else 21
  std::uint8_t cbReserved2[28];
  std::uint8_t cbHuCards[HU_ROWS][MAX_WEAVE_CARDS];  // start: win layout for ACT_HU
  std::uint8_t cbReserved3[18];
  std::uint8_t cbHuCount;                  // or a special hand
  std::uint8_t cbHuScore;
  std::uint8_t cbReserved4[8];
};
static_assert(sizeof(tagGameStart) == 190);

struct tagPlayStart : tagGameStart {};     // SC_PLAY_START
static_assert(sizeof(tagPlayStart) == 190);

struct tagOperateNotify {                  // SC_OPERATE_NOTIFY
  std::uint8_t cbActionCard;               // 0 = a plain offer of the mask
  std::uint8_t cbActionMask;               // 0 = nothing to do
  std::uint8_t cbReserved1[28];
  std::uint8_t cbHuCards[HU_ROWS][MAX_WEAVE_CARDS];
  std::uint8_t cbReserved2[18];
  std::uint8_t cbHuCount;
  std::uint8_t cbHuScore;
  std::uint8_t cbReserved3[10];
};
static_assert(sizeof(tagOperateNotify) == 156);

struct tagOutCard {                        // SC_OUT_CARD
  std::uint16_t wOutCardChair;
  std::uint8_t cbOutCard;
};
static_assert(sizeof(tagOutCard) == 3);

struct tagSendCard {                       // SC_SEND_CARD
  std::uint8_t cbReserved1[4];
  std::uint16_t wCurrentChair;             // must act on the card
  std::uint8_t cbKeepWindows;              // not 0: offers and signs stay
  std::uint8_t cbReserved2[152];
};
static_assert(sizeof(tagSendCard) == 159);

struct tagOperateResult {                  // SC_OPERATE_RESULT
  std::uint16_t wOperateChair;
  std::uint16_t wProvideChair;
  std::uint16_t wOperateCode;              // 0 = passed
  std::uint8_t cbOperateCard;              // the weave's centre card
  std::uint8_t cbExtraCard[2];             // extra cards of a 招
  std::uint8_t cbWeaveCards[6];
  std::uint8_t cbComplete;                 // completes an existing weave
  std::uint8_t cbAddPartner;               // adds partners to a 挎 four
  std::uint8_t cbUpgradeDui;               // exposed 对 becomes a 挎
  std::uint8_t cbDuiToZhao;                // exposed 对 becomes a 招
  std::uint8_t cbYakouToFull;              // 丫口 becomes a 满挎
  std::uint8_t cbYakouToZhao;              // 丫口 becomes a 招
  std::uint8_t cbNothingToPlay;            // answer CS_NO_CARD
};
static_assert(sizeof(tagOperateResult) == 22);

struct tagDeclaredWeave : tagOperateResult {};  // SC_DECLARED_WEAVE, bytes 0-6 read
static_assert(sizeof(tagDeclaredWeave) == 22);

struct tagTrustee {                        // SC_TRUSTEE
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint16_t wChair;                    // whose setting changed
};
static_assert(sizeof(tagTrustee) == 5);

// The remaining cards end at byte 112 and the winner starts at 115 as the
// server lays them out; the three bytes between them are not read.
struct tagGameEnd {                        // SC_GAME_END
  std::uint8_t cbEndKind;                  // 0 win or none, 1-2 scores, 3-7 no window, 8 笑胡
  std::uint8_t cbLaughReason;
  std::uint8_t cbEndByte;
  std::uint16_t wLaughChair;
  std::int64_t lGameScore[GAME_PLAYER];
  std::int64_t lServiceFee;
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbCardData[GAME_PLAYER][MAX_END_CARDS];
  std::uint8_t cbReserved1[3];
  std::uint16_t wWinChair;                 // INVALID_CHAIR none, LAUGH_HU_CHAIR 笑胡
  std::uint8_t cbCenterCard[HU_ROWS];
  std::uint16_t wWeaveKind[HU_ROWS];
  std::uint8_t cbReserved2[4];
  std::uint8_t cbWeaveCards[HU_ROWS][MAX_WEAVE_CARDS];
  std::uint8_t cbWeaveCardCount[HU_ROWS];
  std::uint8_t cbConcealFlags[HU_ROWS];
  std::uint8_t cbReserved3[2];
  std::uint8_t cbHuCount;
  std::uint8_t cbHuScore;
  std::uint8_t cbGunCount[8];              // per card value 1 to 8
};
static_assert(sizeof(tagGameEnd) == 269);

struct tagTurnCard {                       // SC_TURN_CARD
  std::uint8_t cbCard;
  std::uint16_t wChair;
};
static_assert(sizeof(tagTurnCard) == 3);

struct tagTurnedToStrip {                  // SC_TURNED_TO_STRIP
  std::uint16_t wChair;
  std::uint8_t cbCard;
};
static_assert(sizeof(tagTurnedToStrip) == 3);

struct tagOutToStrip {                     // SC_OUT_TO_STRIP, nothing read
  std::uint8_t cbReserved[3];
};
static_assert(sizeof(tagOutToStrip) == 3);

struct tagOwnTurn {                        // SC_OWN_TURN
  std::uint8_t cbAction;                   // OWN_TURN_PLAY, OWN_TURN_DECLARE, other ignored
};
static_assert(sizeof(tagOwnTurn) == 1);

struct tagLaughHu {                        // SC_LAUGH_HU
  std::uint8_t cbReserved1;
  std::uint8_t cbReason;                   // 1 to 4
  std::uint8_t cbReserved2;
  std::uint16_t wLaughChair;
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbReserved3[92];
  std::uint16_t wWinChair;                 // copied as the result's winner
  std::uint8_t cbReserved4[152];
};
static_assert(sizeof(tagLaughHu) == 275);

struct tagGameType {                       // SC_GAME_TYPE
  std::uint16_t wGameType;                 // 0 = none yet
  std::uint16_t wStartFlag;                // 1 = the choosing chair starts at once
};
static_assert(sizeof(tagGameType) == 4);

struct tagTypeChoice {                     // SC_TYPE_CHOICE
  std::uint16_t wChair;                    // chooses, and becomes the banker
  std::uint16_t wShowButtons;
};
static_assert(sizeof(tagTypeChoice) == 4);

struct tagBanker {                         // SC_BANKER
  std::uint16_t wBankerChair;
};
static_assert(sizeof(tagBanker) == 2);

struct tagSceneFree {                      // GS_FREE
  std::int64_t lRate;
  std::uint16_t wBankerChair;              // INVALID_CHAIR = none
  std::uint8_t cbReserved[2];
  std::uint8_t cbTrustee[GAME_PLAYER];
};
static_assert(sizeof(tagSceneFree) == 15);

struct tagScenePlay {                      // GS_PLAYING
  std::int64_t lRate;
  std::uint16_t wBankerChair;
  std::uint16_t wCurrentChair;             // INVALID_CHAIR = none
  std::uint8_t cbReserved1;
  std::uint16_t wOutCardChair;             // INVALID_CHAIR = none
  std::uint8_t cbOutCard;
  std::uint8_t cbLeftCardCount;
  std::uint8_t cbCardIndex[MAX_INDEX];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint8_t cbWeaveCount[GAME_PLAYER];
  tagWeaveItem WeaveItem[GAME_PLAYER][MAX_WEAVE];
  std::uint8_t cbPlayedCount[GAME_PLAYER];
  std::uint8_t cbPlayedCard[GAME_PLAYER][MAX_PLAYED];
  std::uint8_t cbActionCard;
  std::uint8_t cbActionMask;
  std::uint16_t wGameType;
  std::uint8_t cbReserved2[142];
  std::uint8_t cbHuCount;
  std::uint8_t cbHuScore;
  std::uint8_t cbReserved3[8];
};
static_assert(sizeof(tagScenePlay) == 875);

// Requests. CS_NO_CARD carries no record.
struct tagOutCardRequest {                 // CS_OUT_CARD, CS_OPENING_OUT_CARD
  std::uint8_t cbCardData;
};
static_assert(sizeof(tagOutCardRequest) == 1);

struct tagTrusteeRequest {                 // CS_TRUSTEE
  std::uint8_t cbTrustee;
};
static_assert(sizeof(tagTrusteeRequest) == 1);

struct tagOperateRequest {                 // CS_OPERATE, CS_OPENING_OPERATE
  std::uint16_t wOperateCode;              // (0, 0) passes, (0, 0xFF) the 放弃 button
  std::uint8_t cbOperateCard;
};
static_assert(sizeof(tagOperateRequest) == 3);

struct tagGameTypeRequest {                // CS_GAME_TYPE
  std::uint16_t wGameType;                 // 1-4, 0 from a player who does not choose
};
static_assert(sizeof(tagGameTypeRequest) == 2);

#pragma pack(pop)

using ServerRecord =
    std::variant<std::monostate, tagGameStart, tagPlayStart, tagOperateNotify, tagOutCard, tagSendCard,
                 tagOperateResult, tagDeclaredWeave, tagTrustee, tagGameEnd, tagTurnCard, tagTurnedToStrip,
                 tagOutToStrip, tagOwnTurn, tagLaughHu, tagGameType, tagTypeChoice, tagBanker>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagScenePlay>;

// Checks the exact size of the record of `subCmd` and the range of every
// chair, card, count and index the client will use, then copies it into
// `out`. Sub-command 114 gives Ignored and leaves `out` alone; so does any
// result but Ok.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Range checks of whole records.
bool IsValidWeave(const tagWeaveItem& weave);
bool IsValidHuLayout(const std::uint8_t rows[HU_ROWS][MAX_WEAVE_CARDS]);
bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagPlayStart& r);
bool IsValidRecord(const tagOperateNotify& r);
bool IsValidRecord(const tagOutCard& r);
bool IsValidRecord(const tagSendCard& r);
bool IsValidRecord(const tagOperateResult& r);
bool IsValidRecord(const tagDeclaredWeave& r);
bool IsValidRecord(const tagTrustee& r);
bool IsValidRecord(const tagGameEnd& r);
bool IsValidRecord(const tagTurnCard& r);
bool IsValidRecord(const tagTurnedToStrip& r);
bool IsValidRecord(const tagOutToStrip& r);
bool IsValidRecord(const tagOwnTurn& r);
bool IsValidRecord(const tagLaughHu& r);
bool IsValidRecord(const tagGameType& r);
bool IsValidRecord(const tagTypeChoice& r);
bool IsValidRecord(const tagBanker& r);
bool IsValidRecord(const tagSceneFree& r);
bool IsValidRecord(const tagScenePlay& r);

}  // namespace quenbry
