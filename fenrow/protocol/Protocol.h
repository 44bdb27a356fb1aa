// Records exchanged with the flower-card game server: scenes by game status,
// server game messages and requests. Packed little-endian, one-byte alignment.
//
// A record that a variant build changes is a template on the build trait: the
// build chooses the win-layout type (TBuild::HuOffer) the record ends with,
// and may append a tail (TBuild::...Tail). The base build's names
// (tagSceneFree, SC_GAME_START, CS_OPERATE, ...) are the ThreeJingBuild
// instances. Each record type carries its sub-command (kSubCmd) or game
// status (kGameStatus).
#pragma once

#include <bit>
#include <cstdint>

#include "fenrow/rules/Build.h"
#include "fenrow/rules/GameRules.h"

static_assert(std::endian::native == std::endian::little, "records are read in place as little-endian");

namespace fenrow {

// Game status kept by the frame.
inline constexpr std::uint8_t GS_FREE = 0;
inline constexpr std::uint8_t GS_OPENING = 101;  // declarations from the hand, in turn from the banker
inline constexpr std::uint8_t GS_PLAYING = 102;

// Action bits: the server offers a set, the client answers with one (0 passes).
inline constexpr std::uint8_t ACT_DUI = 0x01;        // claim for three of a kind
inline constexpr std::uint8_t ACT_KAIZHAO = 0x02;    // claim for four of a kind
inline constexpr std::uint8_t ACT_TUANYUAN = 0x04;   // claim for five of a kind
inline constexpr std::uint8_t ACT_CANG_FOUR = 0x10;  // declare four from the hand
inline constexpr std::uint8_t ACT_CANG_FIVE = 0x20;  // declare five from the hand
inline constexpr std::uint8_t ACT_CANG = ACT_CANG_FOUR | ACT_CANG_FIVE;
inline constexpr std::uint8_t ACT_CLAIM = ACT_DUI | ACT_KAIZHAO | ACT_TUANYUAN;
inline constexpr std::uint8_t ACT_MAN = 0x80;  // win; an offer of it comes with a win layout

#pragma pack(push, 1)

// Win layout offered with ACT_MAN. The first n weave entries (n = the offered
// chair's exposed weaves) describe those weaves, the rest the hand's.
struct tagHuOffer {
  std::uint8_t cbEyeKinds[2];     // the pair
  std::uint8_t cbWeaveTypes[8];   // weave kind per weave (1, 2, 4, 16, 32, 64; 0 none)
  std::uint8_t cbWeaveKinds[8];   // kind index per weave
  std::uint8_t cbWeaveJing[8];    // jing count per weave
  std::uint8_t cbHuCount;         // "胡数:%ld胡"
  std::uint8_t cbScore;           // "分数:%ld分"
  std::uint8_t cbMainJingKind;    // "主金:" and its card
};
static_assert(sizeof(tagHuOffer) == 29);

// Joins a record body and the tail a build appends to it (nothing for NoTail).
template <class Body, class Tail>
struct TRecord : Body, Tail {};

// --- scenes -----------------------------------------------------------------

struct tagSceneFree {
  static constexpr std::uint8_t kGameStatus = GS_FREE;
  std::int64_t lMultiple;  // room multiplier, shown when nonzero
  std::uint16_t wBankerChair;
};
static_assert(sizeof(tagSceneFree) == 10);

template <class TBuild>
struct TSceneOpeningBody {
  static constexpr std::uint8_t kGameStatus = GS_OPENING;
  std::int64_t lMultiple;
  std::uint16_t wBankerChair;
  std::uint16_t wCurrentChair;
  std::uint8_t cbHandCardCount;
  std::uint8_t cbHandCardData[MAX_HAND_CARDS];
  std::uint8_t cbConcealedCount[GAME_PLAYER];
  std::uint8_t cbLeftCardCount;                // cards left in the stack
  std::uint8_t cbFourKindCount;                // kinds declared as fours
  std::uint8_t cbFourKinds[MAX_DECLARED];      // 0xFF empty
  std::uint8_t cbFiveKindCount;                // kinds declared as fives
  std::uint8_t cbFiveKinds[MAX_DECLARED];      // 0xFF empty
  std::uint16_t wActionChair;                  // chair whose declaration is awaited
  std::uint8_t cbActionMask;                   // that chair's offer
  typename TBuild::HuOffer HuOffer;
};
template <class TBuild>
struct TSceneOpening : TRecord<TSceneOpeningBody<TBuild>, typename TBuild::SceneOpeningTail> {};
using tagSceneOpening = TSceneOpening<ThreeJingBuild>;
static_assert(sizeof(tagSceneOpening) == 103);

template <class TBuild>
struct TScenePlayBody {
  static constexpr std::uint8_t kGameStatus = GS_PLAYING;
  std::int64_t lMultiple;
  std::uint16_t wBankerChair;
  std::uint16_t wCurrentChair;   // 0xFFFF while claims on a played card are open
  std::uint8_t cbOfferCard;      // card of the receiving player's open offer
  std::uint8_t cbOffer;          // the receiving player's open offer
  std::uint16_t wOutCardChair;   // chair of the last played card, 0xFFFF none
  std::uint8_t cbOutCardData;
  std::uint8_t cbDiscardCount[GAME_PLAYER];
  std::uint8_t cbDiscardCardData[GAME_PLAYER][MAX_PLAYED_CARDS];  // oldest first
  std::uint8_t cbHandCardCount;
  std::uint8_t cbHandCardData[MAX_HAND_CARDS];
  std::uint8_t cbConcealedCount[GAME_PLAYER];
  std::uint8_t cbLeftCardCount;
  std::uint8_t cbWeaveCount[GAME_PLAYER];
  tagWeaveItem WeaveItemArray[GAME_PLAYER][MAX_WEAVES];
  std::uint8_t cbFourKindCount;
  std::uint8_t cbFourKinds[MAX_DECLARED];
  std::uint8_t cbFiveKindCount;
  std::uint8_t cbFiveKinds[MAX_DECLARED];
  typename TBuild::HuOffer HuOffer;
};
template <class TBuild>
struct TScenePlay : TRecord<TScenePlayBody<TBuild>, typename TBuild::ScenePlayTail> {};
using tagScenePlay = TScenePlay<ThreeJingBuild>;
static_assert(sizeof(tagScenePlay) == 357);

// --- server game messages ----------------------------------------------------

// 98: the deal; opens the opening phase.
template <class TBuild>
struct TGameStart {
  static constexpr std::uint16_t kSubCmd = 98;
  std::int64_t lMultiple;
  std::uint16_t wFirstChair;   // first chair to act
  std::uint8_t cbOffer;        // offer to the receiver when it acts first
  std::uint16_t wBankerChair;
  std::uint8_t cbCardData[MAX_DEALT_CARDS];  // 26 for the banker, else the first 25
  typename TBuild::HuOffer HuOffer;
};
using SC_GAME_START = TGameStart<ThreeJingBuild>;
static_assert(sizeof(SC_GAME_START) == 68);

// 99: a deal straight into the play phase.
template <class TBuild>
struct TPlayStart {
  static constexpr std::uint16_t kSubCmd = 99;
  std::int64_t lMultiple;
  std::uint16_t wCurrentChair;
  std::uint8_t cbReserved;
  std::uint16_t wBankerChair;
  std::uint8_t cbCardData[MAX_DEALT_CARDS];
};
using SC_PLAY_START = TPlayStart<ThreeJingBuild>;
static_assert(sizeof(SC_PLAY_START) == 39);

// 101: a chair played a card.
template <class TBuild>
struct TOutCard {
  static constexpr std::uint16_t kSubCmd = 101;
  std::uint16_t wOutCardChair;
  std::uint8_t cbOutCardData;
};
using SC_OUT_CARD = TOutCard<ThreeJingBuild>;
static_assert(sizeof(SC_OUT_CARD) == 3);

// 102: a chair draws one or two cards.
template <class TBuild>
struct TSendCard {
  static constexpr std::uint16_t kSubCmd = 102;
  std::uint8_t cbCardCount;    // 1 or 2
  std::uint8_t cbCardData[2];  // the second only when two
  std::uint8_t cbOffer;        // offer to the drawing chair, 0 none
  std::uint16_t wCurrentChair; // drawing chair
  std::uint8_t cbNoTurn;       // nonzero: no turn countdown for this draw
  typename TBuild::HuOffer HuOffer;
};
using SC_SEND_CARD = TSendCard<ThreeJingBuild>;
static_assert(sizeof(SC_SEND_CARD) == 36);

// 103: claims offered to the receiver on the last played card.
template <class TBuild>
struct TOperateNotify {
  static constexpr std::uint16_t kSubCmd = 103;
  std::uint16_t wReserved;
  std::uint8_t cbOffer;     // claim bits, ACT_MAN, or 0
  std::uint8_t cbCardData;
  typename TBuild::HuOffer HuOffer;
};
using SC_OPERATE_NOTIFY = TOperateNotify<ThreeJingBuild>;
static_assert(sizeof(SC_OPERATE_NOTIFY) == 33);

// 104: a chair made a weave or a declaration during play.
template <class TBuild>
struct TOperateResultBody {
  static constexpr std::uint16_t kSubCmd = 104;
  std::uint16_t wOperateChair;
  std::uint16_t wValue;        // stored into the weave record
  std::uint8_t cbAction;
  std::uint8_t cbCardData;
  std::uint8_t cbJingCount;
  std::uint8_t cbReserved[3];
};
template <class TBuild>
struct TOperateResult : TRecord<TOperateResultBody<TBuild>, typename TBuild::OperateResultTail> {};
using SC_OPERATE_RESULT = TOperateResult<ThreeJingBuild>;
static_assert(sizeof(SC_OPERATE_RESULT) == 10);

// 106: the hand is over.
template <class TBuild>
struct TGameEnd {
  static constexpr std::uint16_t kSubCmd = 106;
  std::uint8_t cbWinCard;        // 0 when nobody won
  std::uint16_t wProvideChair;   // chair that gave the winning card
  std::int64_t lGameScore[GAME_PLAYER];
  std::uint8_t cbRemainCount[GAME_PLAYER];
  std::uint8_t cbRemainCardData[GAME_PLAYER][MAX_HAND_CARDS];
  std::uint8_t cbMainJingCard;
  std::uint32_t dwRateValue[2];  // for the result window
  std::uint16_t wEndMark;        // with no winning card: nonzero = not a run-out draw
  std::uint8_t cbShortResult;    // nonzero: no score lines and no win layout
  std::uint16_t wWinChair;
  std::int32_t lPoints;          // "点数:%d"
  std::uint8_t cbJingBudget[JING_SLOTS];  // the winner's jing counts per odd kind
  // Eyes, weave types, kinds and jing counts of the winning layout; its last
  // three bytes (hu count, score, main jing kind) are not read.
  typename TBuild::HuOffer WinLayout;
};
using SC_GAME_END = TGameEnd<ThreeJingBuild>;
static_assert(sizeof(SC_GAME_END) == 190);

// 108: a flag shown at a seat.
template <class TBuild>
struct TSeatFlag {
  static constexpr std::uint16_t kSubCmd = 108;
  std::uint8_t cbChair;
  std::uint8_t cbFlag;
};
using SC_SEAT_FLAG = TSeatFlag<ThreeJingBuild>;
static_assert(sizeof(SC_SEAT_FLAG) == 2);

// 109: a notice scrolled across the table view.
struct tagNoticeInfo {
  static constexpr std::uint16_t kSubCmd = 109;
  static constexpr std::uint8_t kShow = 1;
  std::uint8_t cbKind;                // 1 shows; any other kind is ignored
  char szText[1024];                  // zero-terminated GBK
  char szFaceName[32];                // zero-terminated
  std::int32_t lFontSize;             // tenths of a point
  std::uint32_t dwTextColor[3];       // red, green, blue
  std::uint32_t dwOutlineColor[3];    // red, green, blue
  std::uint32_t dwScrollPeriod;       // milliseconds
  std::uint8_t cbLink;                // 1: a click opens szAddress
  char szAddress[1024];               // zero-terminated
};
static_assert(sizeof(tagNoticeInfo) == 2114);
using SC_NOTICE = tagNoticeInfo;

// 112: a chair receives extra cards outside its turn.
template <class TBuild>
struct TExtraCards {
  static constexpr std::uint16_t kSubCmd = 112;
  std::uint8_t cbCardCount;
  std::uint8_t cbCardData[2];
  std::uint16_t wChair;
};
using SC_EXTRA_CARDS = TExtraCards<ThreeJingBuild>;
static_assert(sizeof(SC_EXTRA_CARDS) == 5);

// 124: one declaration of the opening phase and the next chair's offer. The
// next chair being the banker with offer 0 ends the opening phase.
template <class TBuild>
struct TOpeningResultBody {
  static constexpr std::uint16_t kSubCmd = 124;
  std::uint16_t wOperateChair;  // declaring chair
  std::uint8_t cbAction;        // ACT_CANG_FOUR or ACT_CANG_FIVE
  std::uint8_t cbCardData;      // card of the declared kind
  std::uint16_t wNextChair;
  std::uint8_t cbNextOffer;
  typename TBuild::HuOffer HuOffer;
};
template <class TBuild>
struct TOpeningResult : TRecord<TOpeningResultBody<TBuild>, typename TBuild::OpeningResultTail> {};
using SC_OPENING_RESULT = TOpeningResult<ThreeJingBuild>;
static_assert(sizeof(SC_OPENING_RESULT) == 36);

// --- requests -----------------------------------------------------------------

// 1: the player plays a card on its turn.
struct CS_OUT_CARD {
  static constexpr std::uint16_t kSubCmd = 1;
  std::uint8_t cbCardData;
};
static_assert(sizeof(CS_OUT_CARD) == 1);

// Answer to an offer: a claim sends its bit with the card, a declaration
// 0x10/0x20 with a card of the kind, a win 0x80 with card 0, a pass 0 and 0.
struct tagOperateRequest {
  std::uint8_t cbAction;
  std::uint8_t cbCardData;
};
static_assert(sizeof(tagOperateRequest) == 2);

// 2: an answer in the opening phase; 3: an answer in the play phase.
template <class TBuild>
struct TOpeningOperate : TBuild::OperateRequest {
  static constexpr std::uint16_t kSubCmd = 2;
};
template <class TBuild>
struct TOperate : TBuild::OperateRequest {
  static constexpr std::uint16_t kSubCmd = 3;
};
using CS_OPENING_OPERATE = TOpeningOperate<ThreeJingBuild>;
using CS_OPERATE = TOperate<ThreeJingBuild>;
static_assert(sizeof(CS_OPENING_OPERATE) == 2 && sizeof(CS_OPERATE) == 2);

#pragma pack(pop)

// Every server message a build reads, in sub-command order, plus its own.
template <class TBuild, class Extra = typename TBuild::ExtraMessages>
struct TGameMessageList;
template <class TBuild, class... Extra>
struct TGameMessageList<TBuild, MessageList<Extra...>> {
  using type = MessageList<TGameStart<TBuild>, TPlayStart<TBuild>, TOutCard<TBuild>, TSendCard<TBuild>,
                           TOperateNotify<TBuild>, TOperateResult<TBuild>, TGameEnd<TBuild>, TSeatFlag<TBuild>,
                           tagNoticeInfo, TExtraCards<TBuild>, TOpeningResult<TBuild>, Extra...>;
};

// Scenes by game status.
template <class TBuild>
using TSceneList = MessageList<tagSceneFree, TSceneOpening<TBuild>, TScenePlay<TBuild>>;

}  // namespace fenrow
