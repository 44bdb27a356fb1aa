// Lindrel's window messages: what the board window sends its view and the
// main window, and the tick its frame thread sends it.
#pragma once

#include "common/ui/Messages.h"
#include "win/windef.h"

namespace lindrel {

inline constexpr UINT WM_BOARD_TICK = 101;      // a frame, from the board's tick thread
inline constexpr UINT IDM_LINKED = 1174;        // to the view: a pair linked (1 single, 2 combo)
inline constexpr UINT IDM_USED_COMPASS = 1175;  // to the main window
inline constexpr UINT IDM_SHUFFLED = 1177;      // to the main window
inline constexpr UINT IDM_COUNTDOWN = 1184;     // to the main window: the new step
inline constexpr UINT IDM_PLAY_SOUND = 1185;    // to the main window: a sound id
inline constexpr UINT IDS_FLYSTAR = 1198;
inline constexpr UINT IDS_SELECT = 1201;

static_assert(common::messages::Distinct({WM_BOARD_TICK, IDM_LINKED, IDM_USED_COMPASS, IDM_SHUFFLED, IDM_COUNTDOWN,
                                          IDM_PLAY_SOUND}));

}  // namespace lindrel
