// What the table views of the two wild-tile programs, Keswin and Lorrum, do
// differently: their buttons and the messages those send, the counters they
// show, where the seat flags and the game-type text go, the centre logo, the
// switch-table timer and digits, and the order of the last drawing steps.
// The view reads no record, so this is a run-time value handed to it: one
// view class is compiled for both programs.
#pragma once

#include <cstdint>
#include <span>

#include "keswin/controls/ControlMessages.h"
#include "keswin/controls/ScoreWindow.h"
#include "keswin/controls/TileTables.h"
#include "win/afxwin.h"

namespace keswin {

// The client size and the frame's measures the layout works from.
struct ViewFrame {
  int W = 0, H = 0;    // client size
  int CX = 0, CY = 0;  // its halves, truncated
  int XB = 0, YB = 0;  // the frame's border
  int XF = 0, YF = 0;  // the frame's face size
  int XT = 0, YT = 0;  // the frame's countdown size
};

// A view button: its kind and picture and what it sends to the dialog.
struct ViewButton {
  enum class Role : std::uint8_t { Start, Trustee, Switch, GameType };
  Role role = Role::Start;
  UINT id = 0;
  UINT bitmap = 0;
  bool region = false;  // a region button shaped by its picture's magenta
  UINT message = 0;     // sent (WM_USER + n, 0, 0) to the main window
  int typeIndex = 0;    // GameType: its place among the type buttons
};

// One counter shown at a seat: which array, on which row, how far right.
struct CounterCell {
  int counter = 0;
  int row = 1;
  int dx = 0;
};

struct GameTypeText {
  std::uint32_t type = 0;
  const char* text = "";
};

struct ViewBuild {
  const TileTable* tiles = nullptr;
  const ScoreLayout* score = nullptr;
  std::span<const ViewButton> buttons;
  UINT outCardMessage = 0;  // posted (tile, tile) by a click on the hand
  int counterCount = 0;  // arrays of per-seat counters
  std::span<const CounterCell> counterCells;
  bool multiples = false;  // Keswin's multiple beside each seat
  CPoint (*seatFlag)(int seat, const ViewFrame& f) = nullptr;
  CPoint (*typeButton)(int index, CSize own, CSize start, const ViewFrame& f) = nullptr;
  int switchButtonDy = 0;  // below the centre
  UINT switchTimer = 0;
  UINT switchDigits = 0;
  UINT logo = 0;  // centre picture; 0 none
  std::span<const GameTypeText> typeTexts;
  int typeFontPoints = 0;  // tenths of a point
  CPoint (*typeText)(const ViewFrame& f) = nullptr;
  // Lorrum draws the game type before the switch notice and the progress.
  bool typeBeforeSwitch = false;

  const char* TypeText(std::uint32_t type) const {
    for (const GameTypeText& t : typeTexts)
      if (t.type == type) return t.text;
    return "";
  }
};

// Indexes of the counter arrays: Keswin's five weighted counters, Lorrum's three.
inline constexpr int kSingle1 = 0, kDouble1 = 1, kSingle2 = 2, kDouble2 = 3, kSingle3 = 4;
inline constexpr int kCounter1 = 0, kCounter2 = 1, kCounter3 = 2;
inline constexpr int kMaxCounters = 5;

namespace view_build {

namespace km = keswin;
namespace lm = lorrum;
using Role = ViewButton::Role;

inline constexpr ViewButton kKeswinButtons[] = {
    {Role::Start, 100, 164, true, km::IDM_START},
    {Role::Trustee, 104, 206, false, km::IDM_TRUSTEE},
    {Role::Switch, 116, 1200, true, km::IDM_SWITCH_TABLE},
    {Role::GameType, 117, 1106, false, km::IDM_GAME_TYPE_1000, 0},
    {Role::GameType, 118, 1105, false, km::IDM_GAME_TYPE_1001, 1},
};
inline constexpr ViewButton kLorrumButtons[] = {
    {Role::Start, 100, 164, true, lm::IDM_START},
    {Role::Trustee, 104, 206, false, lm::IDM_TRUSTEE},
    {Role::GameType, 110, 1106, false, lm::IDM_GAME_TYPE_1000, 0},
    {Role::GameType, 111, 1105, false, lm::IDM_GAME_TYPE_1001, 1},
    {Role::GameType, 112, 1107, false, lm::IDM_GAME_TYPE_1002, 2},
    {Role::Switch, 120, 1201, false, lm::IDM_SWITCH_TABLE},
};

// Keswin: the double-weight counter 1 and the single-weight counter 1 on the
// first row, counters 2 on the second; the single-weight counter 3 is kept
// but never shown.
inline constexpr CounterCell kKeswinCounters[] = {
    {kDouble1, 1, 0}, {kSingle1, 1, 53}, {kSingle2, 2, 0}, {kDouble2, 2, 53}};
inline constexpr CounterCell kLorrumCounters[] = {{kCounter1, 1, 0}, {kCounter2, 2, 0}, {kCounter3, 2, 53}};

inline constexpr GameTypeText kKeswinTypes[] = {{1000, "游戏类型:三兴"}, {1001, "游戏类型:全兴"}};
inline constexpr GameTypeText kLorrumTypes[] = {
    {1000, "游戏类型:晃晃"}, {1001, "游戏类型:赖子晃晃"}, {1002, "游戏类型:一赖到底"}};

constexpr CPoint KeswinSeatFlag(int seat, const ViewFrame& f) {
  switch (seat) {
    case 0: return {f.W - 22, 64};
    case 1: return {f.W - 22, f.H - 82};
    case 2: return {1, f.H - f.YB - 82};
    default: return {1, f.YB + 64};
  }
}
constexpr CPoint LorrumSeatFlag(int seat, const ViewFrame& f) {
  switch (seat) {
    case 0: return {f.W - 52, 42};
    case 1: return {f.W - 52, f.H - 22};
    case 2: return {f.XB + 110, f.H - f.YB - 22};
    default: return {f.XB + 110, f.YB + 42};
  }
}

constexpr CPoint KeswinTypeButton(int index, CSize own, CSize, const ViewFrame& f) {
  return index == 0 ? CPoint(f.CX - own.cx - 10, f.H - 240) : CPoint(f.CX + 10, f.H - 240);
}
constexpr CPoint LorrumTypeButton(int index, CSize, CSize start, const ViewFrame& f) {
  return {(f.W - start.cx) / 2 + 100 * (index - 1), f.H - f.YB - 140};
}

constexpr CPoint KeswinTypeText(const ViewFrame& f) { return {f.CX - 68, f.H - 270}; }
constexpr CPoint LorrumTypeText(const ViewFrame& f) { return {f.CX - 100, f.CY + 115}; }

}  // namespace view_build

inline constexpr ViewBuild kKeswinView{
    .tiles = &kKeswinTiles,
    .score = &kKeswinScore,
    .buttons = view_build::kKeswinButtons,
    .outCardMessage = view_build::km::IDM_OUT_CARD,
    .counterCount = 5,
    .counterCells = view_build::kKeswinCounters,
    .multiples = true,
    .seatFlag = &view_build::KeswinSeatFlag,
    .typeButton = &view_build::KeswinTypeButton,
    .switchButtonDy = 305,
    .switchTimer = 120,
    .switchDigits = 1201,
    .logo = 0,
    .typeTexts = view_build::kKeswinTypes,
    .typeFontPoints = 150,
    .typeText = &view_build::KeswinTypeText,
    .typeBeforeSwitch = false,
};

inline constexpr ViewBuild kLorrumView{
    .tiles = &kLorrumTiles,
    .score = &kLorrumScore,
    .buttons = view_build::kLorrumButtons,
    .outCardMessage = view_build::lm::IDM_OUT_CARD,
    .counterCount = 3,
    .counterCells = view_build::kLorrumCounters,
    .multiples = false,
    .seatFlag = &view_build::LorrumSeatFlag,
    .typeButton = &view_build::LorrumTypeButton,
    .switchButtonDy = 270,
    .switchTimer = 1001,
    .switchDigits = 1200,
    .logo = 196,
    .typeTexts = view_build::kLorrumTypes,
    .typeFontPoints = 200,
    .typeText = &view_build::LorrumTypeText,
    .typeBeforeSwitch = true,
};

}  // namespace keswin
