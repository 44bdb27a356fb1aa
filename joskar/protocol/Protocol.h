// Records exchanged with the server of Dou Dizhu with a wild card: the game
// messages, the scene records by game status and the requests. All are
// packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "doudizhu/protocol/RecordChecks.h"
#include "joskar/rules/GameRules.h"

namespace joskar {

using doudizhu::GAME_PLAYER;
using doudizhu::tagHistoryScores;
using doudizhu::INVALID_CHAIR;
using doudizhu::ReadResult;
using doudizhu::Request;

// Game status.
inline constexpr std::uint8_t GS_FREE = 0;
inline constexpr std::uint8_t GS_CALL = 100;
inline constexpr std::uint8_t GS_PLAYING = 101;
inline constexpr std::uint8_t GS_ROB = 102;
inline constexpr std::uint8_t GS_DOUBLE = 103;

inline constexpr std::uint8_t DEAL_CARDS = 17;
inline constexpr std::uint8_t END_CARDS = 54;
inline constexpr std::uint8_t CALL_NONE = 255;
inline constexpr std::uint8_t MAX_CALL_STATE = 4;    // 1 no call, 2 called, 3 not robbed, 4 robbed
inline constexpr std::uint8_t MAX_DOUBLE_STATE = 2;  // 0 none, 1 declined, 2 doubled

// Server game messages.
inline constexpr std::uint16_t SC_TRUSTEE = 4;
inline constexpr std::uint16_t SC_GAME_START = 100;
inline constexpr std::uint16_t SC_CALL_SCORE = 101;
inline constexpr std::uint16_t SC_BANKER_INFO = 102;
inline constexpr std::uint16_t SC_OUT_CARD = 103;
inline constexpr std::uint16_t SC_PASS_CARD = 104;
inline constexpr std::uint16_t SC_GAME_END = 105;
inline constexpr std::uint16_t SC_SHOW_CARD = 106;
inline constexpr std::uint16_t SC_ROB_BANKER = 107;
inline constexpr std::uint16_t SC_SHOW_CARD_NOW = 108;
inline constexpr std::uint16_t SC_DOUBLE = 109;

// Client requests.
inline constexpr std::uint16_t CS_CALL_SCORE = 1;
inline constexpr std::uint16_t CS_OUT_CARD = 2;
inline constexpr std::uint16_t CS_PASS_CARD = 3;
inline constexpr std::uint16_t CS_TRUSTEE = 4;
inline constexpr std::uint16_t CS_SHOW_CARD = 5;
inline constexpr std::uint16_t CS_ROB_BANKER = 6;
inline constexpr std::uint16_t CS_SHOW_AT_PLAY = 7;
inline constexpr std::uint16_t CS_DOUBLE = 8;

inline constexpr std::uint8_t SHOW_AT_START = 1;  // CS_SHOW_CARD modes
inline constexpr std::uint8_t SHOW_NOW = 2;

#pragma pack(push, 1)

struct CMD_S_Trustee {           // SC_TRUSTEE
  std::uint16_t wChairID;
  std::uint8_t cbTrustee;
};
static_assert(sizeof(CMD_S_Trustee) == 3);

struct CMD_S_GameStart {         // SC_GAME_START: the deal
  std::uint8_t cbShowCard[GAME_PLAYER];
  std::uint16_t wFirstCaller;
  doudizhu::HandRows cbCardData;  // 17 used per chair
  std::uint8_t cbReserved[3];
  std::uint8_t cbWildCard;
  std::uint16_t wTimes;
  std::int32_t lBaseValue[2];
};
static_assert(sizeof(CMD_S_GameStart) == 79);

struct CMD_S_CallScore {         // SC_CALL_SCORE
  std::uint16_t wCallChair;
  std::uint16_t wNextChair;      // INVALID_CHAIR: calling over
  std::uint8_t cbAnswer;         // 3 called, other values not
  std::uint8_t cbHighestScore;
};
static_assert(sizeof(CMD_S_CallScore) == 6);

struct CMD_S_BankerInfo {        // SC_BANKER_INFO
  std::uint8_t cbCanDouble[GAME_PLAYER];
  std::uint8_t cbDoubleRound;    // nonzero: a doubling round follows
  std::uint16_t wBankerChair;
  std::uint8_t cbBankerCall;
  std::uint16_t wFirstChair;     // acts first; also the chair voiced
  std::uint8_t cbBackCard[3];
  std::uint16_t wTimes;
  std::uint8_t cbLastRob;        // 2 robbed, 1 not
  std::uint8_t cbNoVoice;        // 1: no voice
};
static_assert(sizeof(CMD_S_BankerInfo) == 16);

struct CMD_S_OutCardHead {       // SC_OUT_CARD, followed by the concrete cards
  std::uint8_t cbCardCount;
  std::uint16_t wNextChair;      // INVALID_CHAIR: none
  std::uint16_t wOutCardChair;
  std::uint8_t cbCardData[kMaxHandCards];  // as played, n used
};
static_assert(sizeof(CMD_S_OutCardHead) == 25);

struct CMD_S_PassCard {          // SC_PASS_CARD
  std::uint8_t cbNewRound;
  std::uint16_t wPassChair;
  std::uint16_t wNextChair;
};
static_assert(sizeof(CMD_S_PassCard) == 5);

struct CMD_S_GameEnd {           // SC_GAME_END
  std::uint8_t cbReserved[8];
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbCardData[END_CARDS];  // chair 0's cards first, each run as long as its count
  std::uint8_t cbPanelByte[GAME_PLAYER];  // passed to the score panel
  std::int32_t lPanelValue[5];
  std::uint16_t wOwnValue[GAME_PLAYER];   // only the player's own entries are passed on
  std::int64_t lOwnValue[GAME_PLAYER];
};
static_assert(sizeof(CMD_S_GameEnd) == 142);

struct CMD_S_ShowCard {          // SC_SHOW_CARD, SC_SHOW_CARD_NOW
  std::uint16_t wChairID;
  std::uint8_t cbShowCard;
  std::uint16_t wTimes;
};
static_assert(sizeof(CMD_S_ShowCard) == 5);

struct CMD_S_ShowCardNow : CMD_S_ShowCard {};  // same layout, redraws the hand face up
static_assert(sizeof(CMD_S_ShowCardNow) == 5);

struct CMD_S_RobBanker {         // SC_ROB_BANKER
  std::uint8_t cbKind;           // 1 not robbed, 2 robbed
  std::uint16_t wNextChair;      // INVALID_CHAIR: none
  std::uint16_t wTimes;
  std::uint8_t cbNoVoice;
  std::uint16_t wAnswerChair;
};
static_assert(sizeof(CMD_S_RobBanker) == 8);

struct CMD_S_Double {            // SC_DOUBLE
  std::uint8_t cbDoubled;
  std::uint8_t cbNextCanDouble;
  std::uint16_t wAnswerChair;
  std::uint16_t wNextChair;      // INVALID_CHAIR: doubling over
};
static_assert(sizeof(CMD_S_Double) == 6);

// Scenes by game status.
struct tagStatusFree {           // GS_FREE
  std::int32_t lBaseValue[2];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusFree) == 56);

// The call and rob rounds of the call and rob scenes.
struct tagCallRound {
  std::int32_t lBaseValue[2];
  std::uint16_t wCurrentChair;
  std::uint8_t cbCallState[GAME_PLAYER];
  doudizhu::HandRows cbCardData;
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint16_t wTimes;
};
static_assert(sizeof(tagCallRound) == 78);

struct tagStatusCall {           // GS_CALL
  std::uint8_t cbHighestScore;
  tagCallRound Round;
  std::uint8_t cbShowCard[GAME_PLAYER];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusCall) == 130);

struct tagStatusRob {            // GS_ROB
  tagCallRound Round;
  std::uint8_t cbReserved[3];
  std::uint8_t cbShowCard[GAME_PLAYER];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusRob) == 132);

struct tagStatusDouble {         // GS_DOUBLE
  std::uint16_t wBankerChair;
  std::int32_t lBaseValue[2];
  std::uint16_t wCurrentChair;
  std::uint8_t cbReserved1[3];
  std::uint8_t cbBackCard[3];
  doudizhu::HandRows cbCardData;  // the banker's 20
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint16_t wTimes;
  std::uint8_t cbReserved2[3];
  std::uint8_t cbCanDouble[GAME_PLAYER];
  std::uint8_t cbWildCard;
  std::uint8_t cbShowCard[GAME_PLAYER];
  std::uint8_t cbDoubleState[GAME_PLAYER];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusDouble) == 144);

struct tagStatusPlay {           // GS_PLAYING
  std::uint16_t wBankerChair;
  std::uint16_t wTimes;
  std::int32_t lBaseValue[2];
  std::uint8_t cbBankerCall;
  std::uint16_t wTurnChair;      // played the table's hand; INVALID_CHAIR none
  std::uint16_t wCurrentChair;
  std::uint8_t cbBackCard[3];
  doudizhu::HandRows cbCardData;
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbTurnCardCount;
  std::uint8_t cbTurnCardData[kMaxHandCards];
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint8_t cbWildCard;
  std::uint8_t cbShowCard[GAME_PLAYER];
  std::uint8_t cbDoubleState[GAME_PLAYER];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusPlay) == 162);

// Requests.
struct CMD_C_Byte {              // CS_CALL_SCORE, CS_ROB_BANKER, CS_DOUBLE
  std::uint8_t cbValue;
};
static_assert(sizeof(CMD_C_Byte) == 1);

struct CMD_C_ChairFlag {         // CS_TRUSTEE, CS_SHOW_CARD
  std::uint16_t wChairID;
  std::uint8_t cbFlag;
};
static_assert(sizeof(CMD_C_ChairFlag) == 3);

#pragma pack(pop)

// Typed copy of SC_OUT_CARD: the head and its concrete cards (0 beyond n).
struct CMD_S_OutCard {
  CMD_S_OutCardHead head;
  std::uint8_t cbConcreteCard[kMaxHandCards];
  std::uint8_t* Tail() { return cbConcreteCard; }
};

using ServerRecord = std::variant<std::monostate, CMD_S_Trustee, CMD_S_GameStart, CMD_S_CallScore,
                                  CMD_S_BankerInfo, CMD_S_OutCard, CMD_S_PassCard, CMD_S_GameEnd, CMD_S_ShowCard,
                                  CMD_S_RobBanker, CMD_S_ShowCardNow, CMD_S_Double>;
using SceneRecord =
    std::variant<std::monostate, tagStatusFree, tagStatusCall, tagStatusRob, tagStatusDouble, tagStatusPlay>;

// Checks the size of the record of `subCmd` (exact; 103 a head of 25 and
// exactly its count of concrete cards) and the range of every chair, card,
// count and state the client uses, then copies it into `out`. `out` is left
// alone unless Ok. Sub-commands not listed are Unknown (the client answers false).
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; other statuses are Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// The wild card byte of the deal and the scenes: a card of colour 0-3, or 0.
bool IsWildCardOrNone(std::uint8_t card);

bool IsValidRecord(const CMD_S_Trustee& r);
bool IsValidRecord(const CMD_S_GameStart& r);
bool IsValidRecord(const CMD_S_CallScore& r);
bool IsValidRecord(const CMD_S_BankerInfo& r);
bool IsValidRecord(const CMD_S_OutCard& r);
bool IsValidRecord(const CMD_S_PassCard& r);
bool IsValidRecord(const CMD_S_GameEnd& r);
bool IsValidRecord(const CMD_S_ShowCard& r);
bool IsValidRecord(const CMD_S_RobBanker& r);
bool IsValidRecord(const CMD_S_Double& r);
bool IsValidRecord(const tagStatusFree& r);
bool IsValidRecord(const tagStatusCall& r);
bool IsValidRecord(const tagStatusRob& r);
bool IsValidRecord(const tagStatusDouble& r);
bool IsValidRecord(const tagStatusPlay& r);

// Where chair c's cards left start in the end record's card list.
inline std::size_t EndCardsOffset(const CMD_S_GameEnd& r, std::uint16_t chair) {
  return doudizhu::RunOffset(r.cbCardCount, chair);
}

// Requests; nothing for a value outside the request's range.
std::optional<Request> MakeCallScore(std::uint8_t call);  // 1-3 or CALL_NONE
// The cards as held and the concrete cards they stand for, n each (1-20).
std::optional<Request> MakeOutCard(const std::uint8_t* cards, const std::uint8_t* concrete, std::size_t count);
Request MakePassCard();
std::optional<Request> MakeTrustee(std::uint16_t chair, bool on);
std::optional<Request> MakeShowCard(std::uint16_t chair, std::uint8_t mode);  // SHOW_AT_START, SHOW_NOW
Request MakeRobBanker(bool rob);
Request MakeShowAtPlay();
Request MakeDouble(bool doubled);

}  // namespace joskar
