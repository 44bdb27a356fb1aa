// Records exchanged with the server of the four-player character-card game:
// the game messages, the scene records by game status and the requests. All
// are packed little-endian; sizes are fixed by the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"
#include "pallowe/rules/GameRules.h"

namespace pallowe {

using namespace tc::reading;

inline constexpr std::uint16_t GAME_PLAYER = 4;
using tc::INVALID_CHAIR;

inline constexpr bool IsChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

// Game status.
inline constexpr std::uint8_t GS_FREE = 0;
inline constexpr std::uint8_t GS_PLAYING = 101;

inline constexpr int MAX_WEAVES = 6;         // weaves per chair
inline constexpr int MAX_DISCARDS = 34;      // discard pile per chair in the scene
inline constexpr int MAX_SCENE_CARDS = 36;   // the player's cards in the scene
inline constexpr int DEAL_CARDS = 20;        // the banker's deal; 19 for the others
inline constexpr int STOCK_CARDS = 33;
inline constexpr int FLOWER_COPIES = 2;      // flower-marked copies of each odd number
inline constexpr int SHOWN_HAND_BYTES = 36;  // winning hand sent as cards (flags 0x10)
inline constexpr std::uint8_t HU_FLAG_SHOW_HAND = 0x10;

// Server game messages. 100 and 101 are accepted whatever they hold.
inline constexpr std::uint16_t SC_IGNORED_FIRST = 100;
inline constexpr std::uint16_t SC_IGNORED_SECOND = 101;
inline constexpr std::uint16_t SC_GAME_START = 102;
inline constexpr std::uint16_t SC_DISCARD = 103;
inline constexpr std::uint16_t SC_DRAW = 104;
inline constexpr std::uint16_t SC_OFFER = 105;
inline constexpr std::uint16_t SC_ACTION_RESULT = 106;
inline constexpr std::uint16_t SC_WINNING_HAND = 107;
inline constexpr std::uint16_t SC_HAND_END = 108;
inline constexpr std::uint16_t SC_HAND_END_NO_WINNER = 109;

// Client requests.
inline constexpr std::uint16_t CS_FREE_SCENE = 1;  // the free scene's one byte
inline constexpr std::uint16_t CS_OUT_CARD = 2;
inline constexpr std::uint16_t CS_OPERATE = 3;
inline constexpr std::uint8_t FREE_SCENE_VALUE = 3;

#pragma pack(push, 1)

// The server's analysis of a winning hand: six groups (kind, action) and a pair.
struct tagHuOffer {
  std::uint8_t cbKind[HU_GROUPS];
  std::uint8_t cbAction[HU_GROUPS];  // 0: no group
  std::uint8_t cbPairKind[2];
  std::uint8_t cbValue;
  std::uint8_t cbFlags;              // HU_FLAG_SHOW_HAND: show the hand instead
};
static_assert(sizeof(tagHuOffer) == 16);

struct tagWeaveRecord {
  std::uint8_t cbAction;
  std::uint8_t cbCard;               // names the weave
  std::uint8_t cbState;              // 1 when made
  std::uint16_t wProvider;           // as the server sends it
};
static_assert(sizeof(tagWeaveRecord) == 5);

// Scenes by game status.
struct tagStatusFree {               // GS_FREE, not read
  std::uint8_t cbReserved[16];
};
static_assert(sizeof(tagStatusFree) == 16);

struct tagStatusPlay {               // GS_PLAYING
  std::int64_t lMultiplier;
  std::uint16_t wBankerUser;
  std::uint16_t wCurrentUser;        // INVALID_CHAIR while nobody must discard
  std::uint8_t cbOfferCard;
  std::uint8_t cbOfferActions;
  std::uint16_t wLastDiscardUser;    // INVALID_CHAIR none
  std::uint8_t cbLastDiscardCard;
  std::uint8_t cbDiscardCount[GAME_PLAYER];
  std::uint8_t cbDiscardCard[GAME_PLAYER][MAX_DISCARDS];
  std::uint8_t cbMyCardCount;
  std::uint8_t cbMyCards[MAX_SCENE_CARDS];
  std::uint8_t cbCardCount[GAME_PLAYER];
  std::uint8_t cbWeaveCount[GAME_PLAYER];
  tagWeaveRecord WeaveArray[GAME_PLAYER][MAX_WEAVES];
  std::uint8_t cbShownFlower[GAME_PLAYER][FLOWER_SLOTS];
  std::uint8_t cbGuangshengCount;
  std::uint8_t cbGuangshengKind[MAX_DECLARATIONS];  // INVALID_KIND: free
  std::uint8_t cbSecondCount;        // not used
  std::uint8_t cbSecondList[MAX_DECLARATIONS];
  std::uint8_t cbStockCount;
  std::uint8_t cbPlayPhase;
  std::uint16_t wNextUser;           // next to act in the opening phase
  std::uint8_t cbNextOffer;
  tagHuOffer HuOffer;
  std::int64_t lFirstValue[GAME_PLAYER];   // record panel
  std::int64_t lSecondValue[GAME_PLAYER];
};
static_assert(sizeof(tagStatusPlay) == 441);

// Server messages.
struct CMD_S_GameStart {             // SC_GAME_START
  std::int64_t lMultiplier;
  std::uint16_t wFirstUser;          // first to act
  std::uint8_t cbFirstOffer;
  std::uint16_t wBankerUser;
  std::uint8_t cbCardData[DEAL_CARDS];  // 20 for the banker, 19 otherwise
  tagHuOffer HuOffer;
};
static_assert(sizeof(CMD_S_GameStart) == 49);

struct CMD_S_Discard {               // SC_DISCARD
  std::uint16_t wDiscardUser;
  std::uint8_t cbCard;
};
static_assert(sizeof(CMD_S_Discard) == 3);

struct CMD_S_Draw {                  // SC_DRAW
  std::uint8_t cbCard;               // meaningful to the drawer only
  std::uint8_t cbOffer;              // to the drawer
  std::uint16_t wDrawUser;
  std::uint8_t cbHold;               // set: no discard turn from this draw
  tagHuOffer HuOffer;
};
static_assert(sizeof(CMD_S_Draw) == 21);

struct CMD_S_Offer {                 // SC_OFFER, to the offered player
  std::uint16_t wUnused;
  std::uint8_t cbOffer;
  std::uint8_t cbCard;
  std::uint8_t cbHold;
  tagHuOffer HuOffer;
};
static_assert(sizeof(CMD_S_Offer) == 21);

struct CMD_S_ActionResult {          // SC_ACTION_RESULT
  std::uint16_t wActionUser;
  std::uint16_t wProvideUser;        // as the server sends it
  std::uint8_t cbAction;
  std::uint8_t cbCard;
  std::uint8_t cbFlowerUsed;         // flower-marked cards used
  std::uint8_t cbUpgrade;            // nonzero: a zhao weave becomes hua
  std::uint16_t wNextUser;           // INVALID_CHAIR none
  std::uint8_t cbNextOffer;
};
static_assert(sizeof(CMD_S_ActionResult) == 11);

struct CMD_S_WinningHand {           // SC_WINNING_HAND
  std::uint16_t wWinUser;
  std::uint8_t cbFlags;              // HU_FLAG_SHOW_HAND: use cbShownHand
  std::uint32_t dwValue;
  std::uint8_t cbKind[HU_GROUPS];
  std::uint8_t cbAction[HU_GROUPS];
  std::uint8_t cbPairKind[2];
  std::uint8_t cbShownFlower[FLOWER_SLOTS];
  std::uint8_t cbHandFlower[FLOWER_SLOTS];
  std::uint8_t cbUnused;
  std::uint8_t cbShownHand[SHOWN_HAND_BYTES];
};
static_assert(sizeof(CMD_S_WinningHand) == 68);

struct CMD_S_HandEnd {               // SC_HAND_END, SC_HAND_END_NO_WINNER
  std::uint8_t cbSelfDraw;
  std::uint8_t cbWinCard;            // 0 none
  std::uint32_t dwEndKind[GAME_PLAYER];  // 2 left, 3 gave the win, 4 won, 5 won by own draw
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbDrawGame;
  std::uint32_t dwDisplayMode;
  std::uint8_t cbUnused[5];
};
static_assert(sizeof(CMD_S_HandEnd) == 60);

struct CMD_S_HandEndNoWinner : CMD_S_HandEnd {};
static_assert(sizeof(CMD_S_HandEndNoWinner) == 60);

// Requests.
struct CMD_C_Byte {                  // CS_FREE_SCENE, CS_OUT_CARD
  std::uint8_t cbValue;
};
static_assert(sizeof(CMD_C_Byte) == 1);

struct CMD_C_Operate {               // CS_OPERATE; (0, 0) passes
  std::uint8_t cbAction;
  std::uint8_t cbCard;
};
static_assert(sizeof(CMD_C_Operate) == 2);

#pragma pack(pop)

using ServerRecord =
    std::variant<std::monostate, CMD_S_GameStart, CMD_S_Discard, CMD_S_Draw, CMD_S_Offer, CMD_S_ActionResult,
                 CMD_S_WinningHand, CMD_S_HandEnd, CMD_S_HandEndNoWinner>;
using SceneRecord = std::variant<std::monostate, tagStatusFree, tagStatusPlay>;

// Checks the exact size of the record of `subCmd` and the range of every
// chair, card, count, kind and flower count the client uses, then copies it
// into `out`. 100 and 101 are Ignored whatever their size; other ids not
// listed are Unknown (the client answers false). `out` is left alone unless Ok.
ReadResult ReadServerMessage(std::uint16_t subCmd, const void* data, std::size_t size, ServerRecord& out);
// The same for the scene of a game status; other statuses are Unknown.
ReadResult ReadScene(std::uint8_t status, const void* data, std::size_t size, SceneRecord& out);

// The winning-hand analysis: each group's kind and the pair's kinds are kinds.
bool IsValidHuOffer(const tagHuOffer& offer);

bool IsValidRecord(const tagStatusFree& r);
bool IsValidRecord(const tagStatusPlay& r);
bool IsValidRecord(const CMD_S_GameStart& r);
bool IsValidRecord(const CMD_S_Discard& r);
bool IsValidRecord(const CMD_S_Draw& r);
bool IsValidRecord(const CMD_S_Offer& r);
bool IsValidRecord(const CMD_S_ActionResult& r);
bool IsValidRecord(const CMD_S_WinningHand& r);
bool IsValidRecord(const CMD_S_HandEnd& r);

// Requests; nothing for a card that is not one.
Request MakeFreeSceneRequest();
std::optional<Request> MakeOutCard(std::uint8_t card);
// `action` is 0 (pass, card 0) or one action bit; the card must be one
// unless the answer is a pass or a win.
std::optional<Request> MakeOperate(std::uint8_t action, std::uint8_t card);

}  // namespace pallowe
