// What the mahjong table views draw alike at their own points: a seat's
// panel (frame picture, name, face, ready and trustee marks), the countdown
// clock in the middle with the arrow at the seat whose turn it is, the
// seat-wind flag counted from the banker, the base score line and the
// action-animation cell. Each view keeps its pictures and places; these take
// them. Leaves out what only one view shows (counters, multiples, the
// centre discard).
#pragma once

#include <cstdint>
#include <string>

#include "platform/frame/GameFrame.h"
#include "platform/skin/SkinImage.h"

namespace mahjong {

// The clock: its background, ten digits side by side, the up and down arrow
// halves and the left and right arrow halves; all keyed with white.
struct ClockPictures {
  CSkinImage* back = nullptr;
  CSkinImage* digits = nullptr;
  CSkinImage* upDown = nullptr;
  CSkinImage* side = nullptr;
};

struct SeatPanel {
  CPngImage* frame = nullptr;
  CPngImage* trustee = nullptr;
  ClockPictures clock;
  CPoint framePoint;
  CPoint trusteePoint;
};

// The seat's name as its panel shows it: cut at a whole character to the
// drawn width from the name point to 3 pixels inside the frame's right edge.
std::string SeatName(CDC* dc, const tagUserData& user, int nameWidth);

// The seat's panel at the frame's name, face and ready points: frame
// picture, name, the clock while the seat's countdown runs (centred in a
// view of `size`, the arrow at `pointedSeat`, or at this seat when that is
// no seat), the ready mark, the
// face (offline look) and the trustee mark when `trusteeOn`. Returns the
// seat's user; null for an empty seat, which draws nothing.
const tagUserData* DrawSeatPanel(CGameFrameView& view, CDC* dc, WORD seat, const SeatPanel& panel, bool trusteeOn,
                                 WORD pointedSeat, CSize size);

// The clock centred in a view of width x height with its two digits, and
// the arrow touching it towards view seat `pointed` (0 top, 1 right, 2 the
// player, 3 left).
void DrawSeatClock(CDC* dc, const ClockPictures& clock, WORD secondsLeft, WORD pointed, int width, int height);

// The seat-wind flag: cells of 23 x 19, 庄 at the banker, then 南 西 北 the
// other way round the table. Nothing without a banker.
void DrawSeatFlag(CDC* dc, CPngImage& flags, CPoint at, WORD seat, WORD banker);

// "底分：[n]分" at `at` on a dark plate, grey on its outline.
void DrawBaseScore(CDC* dc, std::int64_t score, CPoint at);

// The row of the action animation for an action code: 1 peng, 2 gang,
// 3 ready, 4 win, else 0 (chi).
int ActionRow(BYTE action);
// One frame of the action animation (12 frames across, 6 rows) centred on
// `centre`.
void DrawActionCell(CDC* dc, CPngImage& frames, CPoint centre, BYTE action, int frame);

}  // namespace mahjong
