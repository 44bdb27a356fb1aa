// What the three-seat card tables place and draw alike: the seats' face,
// countdown, ready and name points (view seat 0 on the right, 1 the player
// at the bottom, 2 on the left), a seat's frame picture with the user's face
// and countdown or ready mark, and the frame's task list. The clients draw
// the rest of a seat (flags, names, numbers) themselves.
#pragma once

#include <cstddef>
#include <string>

#include "platform/frame/GameFrame.h"

namespace common {

void PlaceThreeSeats(CGameFrameView& view, int width, int height);
// The seat's frame picture, the face (offline look for an offline user) and
// its countdown or ready mark; the seat's user, or null for an empty seat.
const tagUserData* DrawSeatFace(CGameFrameView& view, CDC* dc, WORD seat, CPngImage& frame);
// One line a task, "name：progress/goal", upwards from height - 25 at x,
// black outlined in white; the name is read within its 16 bytes.
void DrawTaskLines(CGameFrameView& view, CDC* dc, int x, int height);

// A user name as a seat panel shows it: its GBK bytes, cut after 8 on a
// character boundary with "…" when it has 8 or more; UTF-8.
std::string ShownName(const char* gbk, std::size_t field);

}  // namespace common
