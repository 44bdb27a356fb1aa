// The WM_USER messages Rivvel's windows send to the game dialog, and the
// cursors the board shows. The ids are Rivvel's own: no other client's
// windows live in this program, so only distinctness among them matters.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"

namespace rivvel {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_REGRET = WM_USER + 101;        // ask to regret
inline constexpr UINT IDM_DRAW = WM_USER + 102;          // ask for a draw
inline constexpr UINT IDM_GIVE_UP = WM_USER + 103;
inline constexpr UINT IDM_SWAP = WM_USER + 104;          // ask to swap colours
inline constexpr UINT IDM_SHOW_NUMBERS = WM_USER + 105;  // toggle move numbers
inline constexpr UINT IDM_SAVE_RECORD = WM_USER + 106;
inline constexpr UINT IDM_OPEN_VIEWER = WM_USER + 107;
inline constexpr UINT IDM_REGRET_ANSWER = WM_USER + 108;  // (1, 1) yes, (0, 0) no
inline constexpr UINT IDM_DRAW_ANSWER = WM_USER + 109;
inline constexpr UINT IDM_BOARD_CLICK = WM_USER + 200;  // (x, y) of the point

static_assert(common::messages::Distinct({IDM_START, IDM_REGRET, IDM_DRAW, IDM_GIVE_UP, IDM_SWAP, IDM_SHOW_NUMBERS,
                                   IDM_SAVE_RECORD, IDM_OPEN_VIEWER, IDM_REGRET_ANSWER, IDM_DRAW_ANSWER,
                                   IDM_BOARD_CLICK}));

inline constexpr UINT IDC_CURSOR_AWAY = 150;   // over the board away from a point
inline constexpr UINT IDC_CURSOR_POINT = 151;  // over a point that takes a click

}  // namespace rivvel
