// The WM_USER messages Sotterby's view, buttons, cue control and draw dialog
// send to the game dialog, and its cursor resources. The ids are Sotterby's
// own: no other client's windows live in this program.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"

namespace sotterby {

inline constexpr UINT IDM_START = WM_USER + 120;
inline constexpr UINT IDM_SHOOT = WM_USER + 121;
inline constexpr UINT IDM_PLACE_CUE_BALL = WM_USER + 122;  // lParam: the click, view pixels
inline constexpr UINT IDM_GIVE_UP = WM_USER + 123;
inline constexpr UINT IDM_OFFER_DRAW = WM_USER + 124;
inline constexpr UINT IDM_LET_PLAY = WM_USER + 125;
inline constexpr UINT IDM_DRAW_ANSWER = WM_USER + 3;       // wParam 1 agree, 0 refuse

static_assert(common::messages::Distinct(
    {IDM_START, IDM_GIVE_UP, IDM_OFFER_DRAW, IDM_LET_PLAY, IDM_SHOOT, IDM_PLACE_CUE_BALL, IDM_DRAW_ANSWER}));

inline constexpr UINT IDC_CURSOR_AIM = 131;   // over the table while aiming
inline constexpr UINT IDC_CURSOR_HAND = 133;  // over the spin and elevation pictures

// The dialog's game states, which the windows answer to.
inline constexpr BYTE kStateIdle = 0;
inline constexpr BYTE kStateRunning = 1;    // a shot is running
inline constexpr BYTE kStateOwnTurn = 2;    // the player's own shot
inline constexpr BYTE kStateOtherTurn = 3;  // another's shot, or watching
inline constexpr BYTE kStatePlacing = 4;    // the player places the cue ball

}  // namespace sotterby
