// Records exchanged with the server of the 2-7-10 game: the game messages,
// the scene records by game status and the requests. All are packed
// little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "tessik/rules/GameRules.h"

namespace tessik {

using namespace tc::reading;

inline constexpr std::uint16_t GAME_PLAYER = 3;
using tc::INVALID_CHAIR;

inline constexpr bool IsChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

// Game status.
inline constexpr std::uint8_t GS_FREE = 0;
inline constexpr std::uint8_t GS_PLAYING = 101;

inline constexpr int MAX_WEAVES = 7;          // laid groups per chair
inline constexpr int OPENING_FOURS = 5;
inline constexpr int MAX_PLAYED = 14;         // played cards per chair in the scene
inline constexpr int MAX_CHI_COMBINATIONS = 3;
inline constexpr int BLOCK_GROUPS = 5;
inline constexpr int END_STOCK_CARDS = 20;
inline constexpr int KIND_COPIES = 4;         // copies of each card in the deck

// Action codes: offers, the operate request, marks and voices.
inline constexpr std::uint16_t ACTION_PASS = 0x00;
inline constexpr std::uint16_t ACTION_CHI = 0x02;
inline constexpr std::uint16_t ACTION_DUI = 0x08;
inline constexpr std::uint16_t ACTION_BAI = 0x10;
inline constexpr std::uint16_t ACTION_KAI = 0x20;
inline constexpr std::uint16_t ACTION_HU = 0x40;
inline constexpr std::uint16_t ACTION_BLOCKS_8 = 0x80;
inline constexpr std::uint16_t ACTION_BLOCKS_12 = 0x100;
inline constexpr std::uint16_t ACTION_BLOCKS_16 = 0x200;
inline constexpr std::uint16_t ACTION_BLOCKS_20 = 0x400;
inline constexpr std::uint16_t ACTION_BLOCKS_24 = 0x800;

// Server game messages (105 is not used and refused).
inline constexpr std::uint16_t SC_GAME_START = 101;
inline constexpr std::uint16_t SC_TURN_CARD = 102;
inline constexpr std::uint16_t SC_OUT_CARD = 103;
inline constexpr std::uint16_t SC_OPERATE_NOTIFY = 104;
inline constexpr std::uint16_t SC_OPENING_FOURS = 106;
inline constexpr std::uint16_t SC_KAI = 107;
inline constexpr std::uint16_t SC_DUI = 108;
inline constexpr std::uint16_t SC_CHI = 109;
inline constexpr std::uint16_t SC_TURN_NOTIFY = 110;
inline constexpr std::uint16_t SC_BLOCK_LEVEL = 111;
inline constexpr std::uint16_t SC_SEND_CARD = 112;
inline constexpr std::uint16_t SC_GAME_END = 113;

// Client requests.
inline constexpr std::uint16_t CS_TURN_CARD = 1;
inline constexpr std::uint16_t CS_OUT_CARD = 2;
inline constexpr std::uint16_t CS_OPERATE = 3;
inline constexpr std::uint16_t CS_TRUSTEE = 6;
inline constexpr std::uint16_t CS_ADD_EIGHT_BLOCKS = 7;
inline constexpr std::uint16_t CS_BARRED_CARD = 9;

inline constexpr std::uint8_t BARRED_NONE = 0xFF;

#pragma pack(push, 1)

// Scenes by game status.
struct tagStatusFree {           // GS_FREE
  std::uint8_t cbReserved[8];
  std::int32_t lBaseScore;       // the first four bytes of an eight-byte field
  std::uint8_t cbBaseHigh[4];
  std::uint16_t wBankerUser;
};
static_assert(sizeof(tagStatusFree) == 18);

struct tagStatusPlay {           // GS_PLAYING
  std::int32_t lBaseScore;
  std::uint8_t cbBaseHigh[4];
  std::uint16_t wBankerUser;
  std::uint16_t wCurrentUser;    // INVALID_CHAIR none
  std::uint8_t cbMayPlay;        // 1: the current chair plays from hand
  std::uint16_t wShownCardUser;  // INVALID_CHAIR none
  std::uint8_t cbShownCard;      // 0 none
  std::uint8_t cbStockCount;
  std::uint8_t cbCardIndex[KIND_COUNT];  // the player's counts by kind
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbWeaveCount[GAME_PLAYER];
  tagCardWeave WeaveArray[GAME_PLAYER][MAX_WEAVES];
  std::uint8_t cbHideOffer;      // nonzero: the offer is not shown
  std::uint8_t cbActionMask;
  std::uint8_t cbPlayedCard[GAME_PLAYER][MAX_PLAYED];
  std::uint8_t cbPlayedCount[GAME_PLAYER];
  std::uint32_t dwRoundCount;
  std::uint8_t cbEightBlocks[GAME_PLAYER];
};
static_assert(sizeof(tagStatusPlay) == 244);

// Server messages.
struct CMD_S_GameStart {         // SC_GAME_START
  std::int32_t lBaseScore;
  std::uint8_t cbBaseHigh[4];
  std::uint16_t wBankerUser;
  std::uint16_t wCurrentUser;    // moves first
  std::uint8_t cbCardData[MAX_HAND_CARDS];  // 21 for the banker, else 20
  std::uint8_t cbReserved[2];
  std::uint32_t dwRoundCount;
};
static_assert(sizeof(CMD_S_GameStart) == 39);

struct CMD_S_TurnCard {          // SC_TURN_CARD
  std::uint8_t cbCardData;
  std::uint16_t wTurnUser;
  std::uint8_t cbReserved;
};
static_assert(sizeof(CMD_S_TurnCard) == 4);

struct CMD_S_OutCard {           // SC_OUT_CARD
  std::uint16_t wOutCardUser;
  std::uint8_t cbOutCardData;
};
static_assert(sizeof(CMD_S_OutCard) == 3);

struct CMD_S_OperateNotify {     // SC_OPERATE_NOTIFY
  std::uint16_t wProvideUser;    // not read
  std::uint16_t wActionUser;     // may act
  std::uint8_t cbActionCard;
  std::uint8_t cbActionMask;
};
static_assert(sizeof(CMD_S_OperateNotify) == 6);

struct CMD_S_OpeningFours {      // SC_OPENING_FOURS; of each group the card and four cards are read
  std::uint16_t wChairID;
  tagCardWeave Groups[OPENING_FOURS];
};
static_assert(sizeof(CMD_S_OpeningFours) == 37);

struct CMD_S_Kai {               // SC_KAI
  std::uint16_t wChairID;
  std::uint8_t cbCardData;
  std::uint8_t cbHandCount;      // cards the chair gives from hand
  std::uint8_t cbSilent;         // nonzero: no mark and no voice
};
static_assert(sizeof(CMD_S_Kai) == 5);

struct CMD_S_Dui {               // SC_DUI
  std::uint16_t wChairID;
  std::uint8_t cbCardData;
  std::uint8_t cbReserved;
};
static_assert(sizeof(CMD_S_Dui) == 4);

struct CMD_S_Chi {               // SC_CHI
  std::uint16_t wChairID;
  std::uint8_t cbCardData;       // the claimed card
  std::uint8_t cbResultCount;    // combinations, 1-3 (0: the handler refuses)
  std::uint8_t cbResultCard[MAX_CHI_COMBINATIONS][3];
};
static_assert(sizeof(CMD_S_Chi) == 13);

struct CMD_S_TurnNotify {        // SC_TURN_NOTIFY
  std::uint8_t cbPlayFromHand;   // 1 play a card, 0 turn a card
  std::uint16_t wCurrentUser;
};
static_assert(sizeof(CMD_S_TurnNotify) == 3);

struct CMD_S_BlockLevel {        // SC_BLOCK_LEVEL
  std::uint16_t wChairID;
  std::uint16_t wBlockCode;      // ACTION_BLOCKS_8 .. ACTION_BLOCKS_24
  std::uint8_t cbCardData[BLOCK_GROUPS];
  std::uint8_t cbWeaveKind[BLOCK_GROUPS];  // WEAVE_FOUR: a four held in hand
  std::uint8_t cbReserved;
};
static_assert(sizeof(CMD_S_BlockLevel) == 15);

struct CMD_S_SendCard {          // SC_SEND_CARD
  std::uint16_t wChairID;
  std::uint8_t cbCardData;
};
static_assert(sizeof(CMD_S_SendCard) == 3);

struct CMD_S_GameEnd {           // SC_GAME_END
  std::uint8_t cbHuCard;
  std::uint16_t wWinUser;        // INVALID_CHAIR: the hand is void
  std::uint16_t wProvideUser;
  std::uint8_t cbScoreBytes[8];  // copied into the score record, not shown
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbCardData[GAME_PLAYER][MAX_HAND_CARDS];
  std::uint16_t wHuKind[5];
  std::uint8_t cbOneDigit;
  std::uint8_t cbReserved1;
  std::uint8_t cbTwoDigits;
  std::uint8_t cbReserved2;
  std::uint8_t cbStockCard[END_STOCK_CARDS];  // ended by 0 when fewer
  std::uint8_t cbScoresOnly;     // nonzero: no winning layout
};
static_assert(sizeof(CMD_S_GameEnd) == 138);

// Requests.
struct CMD_C_OutCard {           // CS_OUT_CARD
  std::uint8_t cbCardData;
  std::uint16_t wChairID;
};
static_assert(sizeof(CMD_C_OutCard) == 3);

struct CMD_C_Operate {           // CS_OPERATE
  std::uint8_t cbFirstCode;      // first chi combination, 0 when not chi
  std::uint8_t cbAction;         // chi: the offered flags as received
  std::uint8_t cbSecondCode;
  std::uint8_t cbThirdCode;
};
static_assert(sizeof(CMD_C_Operate) == 4);

struct CMD_C_Byte {              // CS_TRUSTEE, CS_BARRED_CARD
  std::uint8_t cbValue;
};
static_assert(sizeof(CMD_C_Byte) == 1);

#pragma pack(pop)

using ServerRecord =
    std::variant<std::monostate, CMD_S_GameStart, CMD_S_TurnCard, CMD_S_OutCard, CMD_S_OperateNotify,
                 CMD_S_OpeningFours, CMD_S_Kai, CMD_S_Dui, CMD_S_Chi, CMD_S_TurnNotify, CMD_S_BlockLevel,
                 CMD_S_SendCard, CMD_S_GameEnd>;
using SceneRecord = std::variant<std::monostate, tagStatusFree, tagStatusPlay>;

// Checks the exact size of the record of `subCmd` and the range of every
// chair, card, count and group the client uses, then copies it into `out`.
// `out` is left alone unless Ok. 105 and ids outside 101-113 are Unknown
// (the client answers false).
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; other statuses are Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

bool IsValidRecord(const tagStatusFree& r);
bool IsValidRecord(const tagStatusPlay& r);
bool IsValidRecord(const CMD_S_GameStart& r);
bool IsValidRecord(const CMD_S_TurnCard& r);
bool IsValidRecord(const CMD_S_OutCard& r);
bool IsValidRecord(const CMD_S_OperateNotify& r);
bool IsValidRecord(const CMD_S_OpeningFours& r);
bool IsValidRecord(const CMD_S_Kai& r);
bool IsValidRecord(const CMD_S_Dui& r);
bool IsValidRecord(const CMD_S_Chi& r);
bool IsValidRecord(const CMD_S_TurnNotify& r);
bool IsValidRecord(const CMD_S_BlockLevel& r);
bool IsValidRecord(const CMD_S_SendCard& r);
bool IsValidRecord(const CMD_S_GameEnd& r);

// A laid group: at most four cards, each of them and the group's card a card or 0.
bool IsValidWeave(const tagCardWeave& weave);
// The leftover stock cards of the end record, up to the first 0.
std::size_t StockCardCount(const CMD_S_GameEnd& r);

// Requests; nothing for a value outside the request's range.
Request MakeTurnCard();
std::optional<Request> MakeOutCard(std::uint8_t card, std::uint16_t chair);
Request MakeOperate(const CMD_C_Operate& answer);
Request MakeTrustee(bool on);
Request MakeAddEightBlocks();
std::optional<Request> MakeBarredCard(std::uint8_t card);  // a card or BARRED_NONE

}  // namespace tessik
