// What a flower-card build is made of: table size, card kinds, hu values and
// the shape of the records that differ between builds. The base three-jing
// build is ThreeJingBuild; a variant build derives from it and replaces only
// what it changes (more kinds, a longer win layout, record tails, its own hu
// table), so the rules and records below are compiled once per trait instead
// of being copied.
#pragma once

#include <cstdint>

#include "common/records/Chair.h"
#include "flower/rules/Cards.h"

namespace fenrow {

// The flower builds play the family's card layout.
using namespace flower;

// Seats at a flower-card table and the sizes of the per-seat arrays.
inline constexpr int GAME_PLAYER = 3;
inline constexpr int MAX_HAND_CARDS = 36;    // hand arrays of the scenes and the end record
inline constexpr int MAX_DEALT_CARDS = 26;   // cards of a deal
inline constexpr int MAX_PLAYED_CARDS = 34;  // played cards kept per seat
inline constexpr int MAX_WEAVES = 8;         // exposed weaves per seat
inline constexpr int MAX_DECLARED = 8;       // kinds declared as fours or fives
using tc::INVALID_CHAIR;

// Hu value of one exposed weave, [weave row][kind column][jing count 0..3],
// where the last jing column stands for every count of 3 or more.
// Rows: three (1), claimed four (2), five (4). Columns: 一 and 九, 三 五 七,
// red characters, every other kind.
struct HuTable {
  std::uint8_t value[3][4][4];
};

inline constexpr HuTable kThreeJingHuTable = {{
    // three
    {{0, 1, 2, 0}, {3, 4, 5, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    // claimed four
    {{0, 3, 4, 0}, {0, 12, 14, 0}, {4, 4, 4, 4}, {2, 2, 2, 2}},
    // five
    {{6, 6, 6, 6}, {28, 28, 28, 28}, {8, 8, 8, 8}, {4, 4, 4, 4}},
}};

// A record tail of a build that appends nothing.
struct NoTail {};

// Type list of the server messages a build reads.
template <class... Records>
struct MessageList {};

struct tagHuOffer;
struct tagOperateRequest;
template <class Build>
struct TNoBieZiHand;
template <class Build>
class TGameRules;

// How a build treats the room it plays in when a table is free and when the
// player asks for the next hand.
enum class RoomPolicy : std::uint8_t {
  kByRoomKind,  // a room of kind 4 is a match room, any other an ordinary one
  kOrdinary,    // every room is ordinary; the room kind is never asked
  kMatch,       // every room is a match room; the room kind is never asked
};
// Ordinary room: a free table shows the start button with its countdown, and
// start sends ready. Match room: a free table sends ready at once and shows
// the match waiting dialog; start asks for another table.

// How the bie-zi cards of a win layout replace its cards.
enum class BieZiMarking : std::uint8_t {
  // One kind: the first kept weave of it (its last card), else in an offered
  // win one sentence place, else an eye; a kept weave spends the whole jing
  // budget of its kind.
  kOneCard,
  // Each kind of the layout once: kept weaves from their last card, then
  // sentence places in both layouts (offered: the bie zi before the jing
  // mark, final: only where no jing mark is left), then the eyes; a kept
  // weave spends only the jing cards it shows.
  kEachKind,
};

struct ThreeJingBuild {
  static constexpr int kKindCount = 22;   // kind indices 0..21
  static constexpr int kBieZiCards = 0;   // extra 0x31 cards in the deck (kind 22)
  static constexpr int kDeckSize = 110 + kBieZiCards;
  static constexpr const HuTable& kHuTable = kThreeJingHuTable;

  using HuOffer = tagHuOffer;               // win layout carried by offers and the end record
  using OperateRequest = tagOperateRequest;  // answer record of requests 2 and 3
  // Fields a build appends to records that otherwise keep the base layout.
  using SceneOpeningTail = NoTail;
  using ScenePlayTail = NoTail;
  using OperateResultTail = NoTail;
  using OpeningResultTail = NoTail;
  // Server messages a build reads besides the base ones.
  using ExtraMessages = MessageList<>;
  // The dialog's policy for the bie-zi cards in the hand: what they stand
  // for, the declarations offered and the answer sent (fenrow/app/BieZiHand.h).
  template <class Build>
  using BieZiHand = TNoBieZiHand<Build>;
  // The rules class the dialog uses: the flower rules of the build, or a
  // class derived from them that replaces some of their functions.
  template <class Build>
  using RulesFor = TGameRules<Build>;

  // The program of the build (fenrow/app): the same records give the same
  // dialog, these values make it this build's program.
  static constexpr const char* kTitle = "Fenrow";
  static constexpr std::uint32_t kTunes[3] = {1007, 1009, 1010};  // MIDI resources, one picked at start
  static constexpr std::uint32_t kStartSeconds = 20;  // countdown 200, on a free table and after a game end
  static constexpr std::uint32_t kTurnSeconds = 20;   // countdown 202, turns and answers; trustee acts within it
  // The spoken name of each card kind ("<word>.mp3" in the voice folders); a
  // kind past the list has no voice.
  static constexpr const char* kCardVoices[22] = {"一", "二", "三", "四", "五", "六", "七", "八",
                                                  "九", "十", "孔", "几", "上", "大", "人", "土",
                                                  "化", "千", "可", "知", "礼", "子"};
  // Layout: the largest window on a wider screen, and how far left of the
  // view's centre the stack line starts.
  static constexpr int kWindowWidth = 1440;
  static constexpr int kWindowHeight = 900;
  static constexpr int kStackLineLeft = 70;
  // Where the result window's line of a drawn hand starts.
  static constexpr int kDrawnLineLeft = 80;

  static constexpr RoomPolicy kRoomPolicy = RoomPolicy::kByRoomKind;
  // The game end leaves the seats' declaration counts and hu totals on the
  // table; the start request or a view reset clears them.
  static constexpr bool kKeepSeatCounters = false;
  // A restored play scene reads the dialect option from the profile again.
  static constexpr bool kRereadDialect = false;
  // A user sitting down writes no chat line.
  static constexpr bool kQuietUserEnter = false;
  // The view's window timer that scrolls the notice.
  static constexpr unsigned kNoticeTimer = 10001;
  // The tip of the button that shows the second card faces.
  static constexpr const char* kFaceBTip = "使用柳叶子牌显示";
  // A view reset also disables the result and win-offer windows.
  static constexpr bool kDisableWindowsOnReset = false;
  // Option dialog 175: the ids of the Tarnholm and the Quillby radio and of
  // the "语言选项" and "其他选项" groups.
  static constexpr int kOptionIds[4] = {1005, 1006, 1003, 1008};

  static constexpr BieZiMarking kBieZiMarking = BieZiMarking::kOneCard;
  // The server plays for a player who times out or is in trustee: countdown
  // 202 never plays or passes, offers are ignored while trustee is on, and
  // trustee is the server's (TrusteeRequest sent, TrusteeEcho read, the
  // playing scenes restore it). void: trustee is the client's own.
  static constexpr bool kServerPlaysTurns = false;
  using TrusteeEcho = void;
  using TrusteeRequest = void;
  // A played card stays in its column until the server's SC_OUT_CARD.
  static constexpr bool kPlayConfirmedByServer = false;
  // The last seconds of countdown 202 that warn.
  static constexpr unsigned kTurnWarnSeconds = 3;
  // A hand column tells the view of mouse moves only over its cards.
  static constexpr bool kHoverOnlyOverCard = false;
  // The drag shows the drop and no-drop cursors.
  static constexpr bool kDropCursors = true;
  // Colour depth of the view's buffer.
  static constexpr int kViewBitsPerPixel = 16;
  // The notice scrolls from the start (and the notice option is on after
  // every reset); its timer redraws only the notice strip.
  static constexpr bool kNoticeFromStart = false;
  // A hand that ends in the opening phase shows its scores and layout
  // whatever its end kind; a short result ends with the end tune.
  static constexpr bool kOpeningEndShowsResult = false;
  // The result window names a forced-quit chair and shows 胡数 and 枪数;
  // the win-offer window shows 枪数.
  static constexpr bool kGunCounts = false;
};

}  // namespace fenrow
