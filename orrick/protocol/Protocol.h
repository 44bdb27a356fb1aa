// Records exchanged with the server of the three-player character-card game.
// All records are packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "common/records/PackedRecord.h"
#include "orrick/rules/CardRules.h"

namespace orrick {

using namespace tc::reading;

// Game status.
constexpr std::uint8_t GS_FREE = 0;
constexpr std::uint8_t GS_OPENING = 101;
constexpr std::uint8_t GS_PLAYING = 102;

// Game types chosen by the banker.
constexpr std::uint32_t GAME_TYPE_PLAIN = 1000;  // 不带坎不带毛
constexpr std::uint32_t GAME_TYPE_FULL = 1001;   // 带坎带毛

constexpr std::uint8_t MAX_DEAL = 20;            // cards carried by the deal records
constexpr std::uint8_t MAX_END_CARDS = 26;       // remaining cards per chair at the end
constexpr std::uint8_t MAX_DISCARD = 20;         // discards per chair in the play scene

// Server game messages.
constexpr std::uint16_t SC_GAME_START = 100;
constexpr std::uint16_t SC_PLAY_START = 101;
constexpr std::uint16_t SC_OPERATE_NOTIFY = 102;
constexpr std::uint16_t SC_OUT_CARD = 103;
constexpr std::uint16_t SC_SEND_CARD = 104;
constexpr std::uint16_t SC_EXTRA_CARD = 105;
constexpr std::uint16_t SC_OPERATE_RESULT = 106;
constexpr std::uint16_t SC_OPENING_RESULT = 107;
constexpr std::uint16_t SC_OPENING_NOTIFY = 108;
constexpr std::uint16_t SC_GAME_END = 109;
constexpr std::uint16_t SC_GAME_TYPE = 321;
constexpr std::uint16_t SC_TYPE_CHOICE = 329;
constexpr std::uint16_t SC_BANKER = 330;

// Client requests.
constexpr std::uint16_t CS_OUT_CARD = 1;
constexpr std::uint16_t CS_OPENING_OPERATE = 2;
constexpr std::uint16_t CS_OPERATE = 3;
constexpr std::uint16_t CS_GAME_TYPE = 5;

#pragma pack(push, 1)

// Win layout sent with every win offer and with the result.
struct tagHuOffer {
  std::uint8_t cbWeaveIndex[MAX_WEAVE];  // kind index of each weave
  std::uint8_t cbWeaveKind[MAX_WEAVE];   // 0 = no weave
  std::uint8_t cbPairIndex[2];           // kind indices of the pair (丫口)
  std::uint16_t wHuCount;
  std::uint8_t cbScore;
};
static_assert(sizeof(tagHuOffer) == 17);

struct tagGameStart {           // SC_GAME_START
  std::int64_t lRate;
  std::uint16_t wTimerChair;    // chair whose countdown starts
  std::uint8_t cbActionMask;    // offered to that chair
  std::uint16_t wBankerChair;
  std::uint8_t cbCardData[MAX_DEAL];
  tagHuOffer HuOffer;           // used when the banker is offered ACT_HU
};
static_assert(sizeof(tagGameStart) == 50);

struct tagPlayStart {           // SC_PLAY_START
  std::int64_t lRate;
  std::uint16_t wBankerChair;   // also the chair to play
  std::uint8_t cbReserved1[3];
  std::uint8_t cbCardData[MAX_DEAL];
  std::uint8_t cbReserved2[4];
};
static_assert(sizeof(tagPlayStart) == 37);

struct tagOperateNotify {       // SC_OPERATE_NOTIFY
  std::uint8_t cbActionCard;
  std::uint8_t cbActionMask;
  tagHuOffer HuOffer;
};
static_assert(sizeof(tagOperateNotify) == 19);

struct tagOutCard {             // SC_OUT_CARD
  std::uint16_t wOutCardChair;
  std::uint8_t cbOutCard;
};
static_assert(sizeof(tagOutCard) == 3);

struct tagSendCard {            // SC_SEND_CARD
  std::uint8_t cbCardData;      // meaningful to the drawer only
  std::uint8_t cbReserved[2];
  std::uint8_t cbActionMask;
  std::uint16_t wCurrentChair;
  std::uint8_t cbNoOperate;     // not 0: offer nothing, start no countdown
  tagHuOffer HuOffer;
};
static_assert(sizeof(tagSendCard) == 24);

struct tagExtraCard {           // SC_EXTRA_CARD
  std::uint8_t cbCardData;      // meaningful to its receiver only
  std::uint16_t wChair;
};
static_assert(sizeof(tagExtraCard) == 3);

struct tagOperateResult {       // SC_OPERATE_RESULT
  std::uint16_t wOperateChair;
  std::uint16_t wOperateValue;  // stored in the weave's bytes 3-4
  std::uint8_t cbWeaveKind;     // 0 = no weave made
  std::uint8_t cbCenterCard;
};
static_assert(sizeof(tagOperateResult) == 6);

struct tagOpeningResult : tagOperateResult {};  // SC_OPENING_RESULT, same layout
static_assert(sizeof(tagOpeningResult) == 6);

struct tagOpeningNotify {       // SC_OPENING_NOTIFY
  std::uint16_t wAskedChair;
  std::uint8_t cbActionMask;    // banker with mask 0 ends the opening phase
  tagHuOffer HuOffer;
};
static_assert(sizeof(tagOpeningNotify) == 20);

struct tagGameEnd {             // SC_GAME_END
  std::uint8_t cbEndKind;       // 0 finished, 1 and 2 scores only, other: no result window
  std::uint8_t cbEndByte;       // copied into the result record for kind 0
  std::uint16_t wProvideChair;  // played the winning card (放炮)
  std::int64_t lGameScore[GAME_PLAYER];
  std::int64_t lGameTax;
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbCardData[GAME_PLAYER][MAX_END_CARDS];
  std::uint8_t cbReserved[3];
  std::uint16_t wWinChair;      // INVALID_CHAIR = nobody won
  tagHuOffer HuOffer;
};
static_assert(sizeof(tagGameEnd) == 139);

// The next three are read from their first bytes; longer records are taken.
struct tagGameType {            // SC_GAME_TYPE
  std::uint32_t dwGameType;     // GAME_TYPE_PLAIN, GAME_TYPE_FULL, 0 = none yet
  std::uint16_t wStartFlag;     // 1 = the banker's client gets ready at once
};
static_assert(sizeof(tagGameType) == 6);

struct tagTypeChoice {          // SC_TYPE_CHOICE
  std::uint16_t wChair;         // the new banker
  std::uint16_t wChooseFlag;    // 1 = that chair chooses the type now
};
static_assert(sizeof(tagTypeChoice) == 4);

struct tagBanker {              // SC_BANKER
  std::uint16_t wBankerChair;
};
static_assert(sizeof(tagBanker) == 2);

// Scenes by game status.
struct tagSceneFree {           // GS_FREE
  std::int64_t lRate;
  std::uint16_t wBankerChair;
  std::uint8_t cbReserved[3];
};
static_assert(sizeof(tagSceneFree) == 13);

struct tagSceneOpening {        // GS_OPENING
  std::int64_t lRate;
  std::uint16_t wBankerChair;
  std::uint8_t cbLeftCardCount;
  std::uint8_t cbCardIndex[MAX_INDEX];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbWeaveCount[GAME_PLAYER];
  tagWeaveItem WeaveItem[GAME_PLAYER][MAX_WEAVE];
  std::uint16_t wAskedChair;
  std::uint8_t cbActionMask;
  tagHuOffer HuOffer;
};
static_assert(sizeof(tagSceneOpening) == 241);

struct tagScenePlay {           // GS_PLAYING
  std::int64_t lRate;
  std::uint16_t wBankerChair;
  std::uint16_t wCurrentChair;
  std::uint8_t cbReserved;
  std::uint16_t wOutCardChair;  // INVALID_CHAIR = none
  std::uint8_t cbOutCard;
  std::uint8_t cbLeftCardCount;
  std::uint8_t cbCardIndex[MAX_INDEX];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbWeaveCount[GAME_PLAYER];
  tagWeaveItem WeaveItem[GAME_PLAYER][MAX_WEAVE];
  std::uint8_t cbDiscardCount[GAME_PLAYER];
  std::uint8_t cbDiscardCard[GAME_PLAYER][MAX_DISCARD];
  std::uint8_t cbActionCard;
  std::uint8_t cbActionMask;
  tagHuOffer HuOffer;
  std::uint32_t dwGameType;
};
static_assert(sizeof(tagScenePlay) == 313);

// Requests.
struct tagOutCardRequest {      // CS_OUT_CARD
  std::uint8_t cbCardData;
};
static_assert(sizeof(tagOutCardRequest) == 1);

struct tagOperateRequest {      // CS_OPENING_OPERATE, CS_OPERATE; (0, 0) passes
  std::uint8_t cbOperateCode;
  std::uint8_t cbOperateCard;
};
static_assert(sizeof(tagOperateRequest) == 2);

struct tagGameTypeRequest {     // CS_GAME_TYPE
  std::uint32_t dwGameType;
};
static_assert(sizeof(tagGameTypeRequest) == 4);

#pragma pack(pop)

// A server message as a typed copy of its record.
using ServerRecord = std::variant<std::monostate, tagGameStart, tagPlayStart, tagOperateNotify, tagOutCard,
                                  tagSendCard, tagExtraCard, tagOperateResult, tagOpeningResult, tagOpeningNotify,
                                  tagGameEnd, tagGameType, tagTypeChoice, tagBanker>;
using SceneRecord = std::variant<std::monostate, tagSceneFree, tagSceneOpening, tagScenePlay>;

// Checks the size of the record of `subCmd` (exact, or the minimum for
// 321/329/330) and the range of every chair, card, count and index the
// client will use, then copies it into `out`. `out` is left alone unless Ok.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene record of a game status.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// Range checks of whole records, for handlers that build records themselves.
bool IsValidHuOffer(const tagHuOffer& offer);
bool IsValidWeave(const tagWeaveItem& weave);
bool IsValidRecord(const tagGameStart& r);
bool IsValidRecord(const tagPlayStart& r);
bool IsValidRecord(const tagOperateNotify& r);
bool IsValidRecord(const tagOutCard& r);
bool IsValidRecord(const tagSendCard& r);
bool IsValidRecord(const tagExtraCard& r);
bool IsValidRecord(const tagOperateResult& r);
bool IsValidRecord(const tagOpeningNotify& r);
bool IsValidRecord(const tagGameEnd& r);
bool IsValidRecord(const tagGameType& r);
bool IsValidRecord(const tagTypeChoice& r);
bool IsValidRecord(const tagBanker& r);
bool IsValidRecord(const tagSceneFree& r);
bool IsValidRecord(const tagSceneOpening& r);
bool IsValidRecord(const tagScenePlay& r);

}  // namespace orrick
