// Records exchanged with the server of Dou Dizhu with a doubling phase: the
// game messages, the scene records by game status and the requests. All are
// packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "doudizhu/protocol/RecordChecks.h"
#include "doudizhu/rules/CardVocabulary.h"

namespace ardlow {

// Ardlow reads the family's cards and record checks as its own.
using namespace doudizhu;

// Game status.
inline constexpr std::uint8_t GS_FREE = 0;
inline constexpr std::uint8_t GS_CALL = 100;
inline constexpr std::uint8_t GS_DOUBLE = 101;
inline constexpr std::uint8_t GS_PLAYING = 102;

inline constexpr std::uint8_t DEAL_CARDS = 17;
inline constexpr std::uint8_t END_CARDS = 54;      // cards left of all chairs at the end
inline constexpr std::uint8_t CALL_NONE = 0xFF;    // no call
inline constexpr std::uint8_t MAX_CALL_SCORE = 3;

// Server game messages.
inline constexpr std::uint16_t SC_TRUSTEE = 4;
inline constexpr std::uint16_t SC_GAME_START = 100;
inline constexpr std::uint16_t SC_CALL_SCORE = 101;
inline constexpr std::uint16_t SC_BANKER_INFO = 102;
inline constexpr std::uint16_t SC_OUT_CARD = 103;
inline constexpr std::uint16_t SC_PASS_CARD = 104;
inline constexpr std::uint16_t SC_GAME_END = 105;
inline constexpr std::uint16_t SC_DOUBLE_START = 106;
inline constexpr std::uint16_t SC_DOUBLE_RESULT = 107;
inline constexpr std::uint16_t SC_FACAI_VOICE = 120;

// Client requests.
inline constexpr std::uint16_t CS_CALL_SCORE = 1;
inline constexpr std::uint16_t CS_OUT_CARD = 2;
inline constexpr std::uint16_t CS_PASS_CARD = 3;
inline constexpr std::uint16_t CS_TRUSTEE = 4;
inline constexpr std::uint16_t CS_DOUBLE = 5;

#pragma pack(push, 1)

struct CMD_S_Trustee {           // SC_TRUSTEE
  std::uint16_t wChairID;
  std::uint8_t cbTrustee;        // 1 on, 0 off
};
static_assert(sizeof(CMD_S_Trustee) == 3);

struct CMD_S_GameStart {         // SC_GAME_START
  std::uint16_t wFirstCaller;    // INVALID_CHAIR: no call countdown
  HandRows cbCardData;  // 17 used per chair
  std::uint8_t cbReserved[3];
  std::int64_t lBaseScore;
};
static_assert(sizeof(CMD_S_GameStart) == 73);

struct CMD_S_CallScore {         // SC_CALL_SCORE
  std::uint16_t wCallChair;
  std::uint16_t wNextChair;      // INVALID_CHAIR: calling over
  std::uint8_t cbCallScore;      // 1-3, CALL_NONE
  std::uint8_t cbHighestScore;
};
static_assert(sizeof(CMD_S_CallScore) == 6);

struct CMD_S_BankerInfo {        // SC_BANKER_INFO
  std::uint16_t wBankerChair;
  std::uint8_t cbBankerScore;
  std::uint16_t wFirstChair;     // plays first
  std::uint8_t cbBackCard[3];
};
static_assert(sizeof(CMD_S_BankerInfo) == 8);

struct CMD_S_OutCardHead {       // SC_OUT_CARD, followed by the cards
  std::uint8_t cbCardCount;
  std::uint16_t wNextChair;      // INVALID_CHAIR: none
  std::uint16_t wOutCardChair;
};
static_assert(sizeof(CMD_S_OutCardHead) == 5);

struct CMD_S_PassCard {          // SC_PASS_CARD
  std::uint8_t cbNewRound;       // 1: the table is cleared
  std::uint16_t wPassChair;
  std::uint16_t wNextChair;
};
static_assert(sizeof(CMD_S_PassCard) == 5);

struct CMD_S_GameEnd {           // SC_GAME_END
  std::int64_t lReserved;
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbCardData[END_CARDS];  // chair 0's cards first, each run as long as its count
};
static_assert(sizeof(CMD_S_GameEnd) == 89);

struct CMD_S_DoubleStart {       // SC_DOUBLE_START
  std::uint8_t cbCanDouble;      // 0: answer no double at once
  std::uint8_t cbBackCard[3];
  std::uint16_t wBankerChair;
  std::uint8_t cbBankerScore;
};
static_assert(sizeof(CMD_S_DoubleStart) == 7);

struct CMD_S_DoubleResult {      // SC_DOUBLE_RESULT
  std::uint16_t wChairID;
  std::uint8_t cbDouble;         // 1 doubled, 0 not
  std::uint8_t cbBankerScore;    // after the answer
};
static_assert(sizeof(CMD_S_DoubleResult) == 4);

struct CMD_S_FacaiVoice {        // SC_FACAI_VOICE
  std::uint16_t wChairID;        // only compared with the player's chair
};
static_assert(sizeof(CMD_S_FacaiVoice) == 2);

// Scenes by game status.
struct tagStatusFree {           // GS_FREE
  std::uint8_t cbReserved[8];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusFree) == 56);

struct tagStatusCall {           // GS_CALL
  std::uint8_t cbHighestScore;
  std::int64_t lBaseScore;
  std::uint16_t wCurrentChair;   // to call
  std::uint8_t cbCallScore[GAME_PLAYER];
  HandRows cbCardData;  // 17 used
  std::uint8_t cbTrustee[GAME_PLAYER];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusCall) == 125);

struct tagStatusDouble {         // GS_DOUBLE
  std::uint16_t wBankerChair;
  std::int64_t lBaseScore;
  std::uint8_t cbBankerScore;
  std::uint8_t cbBackCard[3];
  HandRows cbCardData;
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint8_t cbCanDouble;      // enables the double button
  std::uint8_t cbDoubleAnswer[GAME_PLAYER];
};
static_assert(sizeof(tagStatusDouble) == 84);

struct tagStatusPlay {           // GS_PLAYING
  std::uint16_t wBankerChair;
  std::uint16_t wTimes;
  std::int64_t lBaseScore;
  std::uint8_t cbBankerScore;
  std::uint16_t wTurnChair;      // played the cards on the table; INVALID_CHAIR none
  std::uint16_t wCurrentChair;   // whose turn it is
  std::uint8_t cbBackCard[3];
  HandRows cbCardData;
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbTurnCardCount;
  std::uint8_t cbTurnCardData[kMaxHandCards];
  std::uint8_t cbTrustee[GAME_PLAYER];
  std::uint8_t cbDoubleAnswer[GAME_PLAYER];
  tagHistoryScores Scores;
};
static_assert(sizeof(tagStatusPlay) == 158);

// Requests.
struct CMD_C_CallScore {         // CS_CALL_SCORE
  std::uint8_t cbCallScore;      // 1-3, CALL_NONE
};
static_assert(sizeof(CMD_C_CallScore) == 1);

struct CMD_C_Trustee {           // CS_TRUSTEE
  std::uint16_t wChairID;
  std::uint8_t cbTrustee;
};
static_assert(sizeof(CMD_C_Trustee) == 3);

struct CMD_C_Double {            // CS_DOUBLE
  std::uint8_t cbDouble;         // 1 double, 0 not
};
static_assert(sizeof(CMD_C_Double) == 1);

#pragma pack(pop)

// Typed copy of SC_OUT_CARD: the head and its cards (cbCardData[n..] are 0).
struct CMD_S_OutCard {
  CMD_S_OutCardHead head;
  std::uint8_t cbCardData[kMaxHandCards];
  std::uint8_t* Tail() { return cbCardData; }
};

using ServerRecord = std::variant<std::monostate, CMD_S_Trustee, CMD_S_GameStart, CMD_S_CallScore,
                                  CMD_S_BankerInfo, CMD_S_OutCard, CMD_S_PassCard, CMD_S_GameEnd,
                                  CMD_S_DoubleStart, CMD_S_DoubleResult, CMD_S_FacaiVoice>;
using SceneRecord = std::variant<std::monostate, tagStatusFree, tagStatusCall, tagStatusDouble, tagStatusPlay>;

// Checks the size of the record of `subCmd` (exact; 103 a head of 5 and
// exactly its count of cards) and the range of every chair, card and count
// the client uses, then copies it into `out`. `out` is left alone unless Ok.
// Sub-commands not listed are Unknown (the client answers false).
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; other statuses are Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

bool IsValidRecord(const CMD_S_Trustee& r);
bool IsValidRecord(const CMD_S_GameStart& r);
bool IsValidRecord(const CMD_S_CallScore& r);
bool IsValidRecord(const CMD_S_BankerInfo& r);
bool IsValidRecord(const CMD_S_OutCard& r);
bool IsValidRecord(const CMD_S_PassCard& r);
bool IsValidRecord(const CMD_S_GameEnd& r);
bool IsValidRecord(const CMD_S_DoubleStart& r);
bool IsValidRecord(const CMD_S_DoubleResult& r);
bool IsValidRecord(const CMD_S_FacaiVoice& r);
bool IsValidRecord(const tagStatusFree& r);
bool IsValidRecord(const tagStatusCall& r);
bool IsValidRecord(const tagStatusDouble& r);
bool IsValidRecord(const tagStatusPlay& r);

// Where chair c's cards left start in the end record's card list.
inline std::size_t EndCardsOffset(const CMD_S_GameEnd& r, std::uint16_t chair) {
  return RunOffset(r.cbCardCount, chair);
}

// Requests; nothing for a value outside the request's range.
std::optional<Request> MakeCallScore(std::uint8_t score);  // 1-3 or CALL_NONE
std::optional<Request> MakeOutCard(const std::uint8_t* cards, std::size_t count);  // 1-20 cards
Request MakePassCard();
std::optional<Request> MakeTrustee(std::uint16_t chair, bool on);
Request MakeDouble(bool doubled);

}  // namespace ardlow
