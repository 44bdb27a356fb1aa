// Ardlow's window messages: what the table scene's buttons and the player's
// hand control send to the game dialog, with the check that no two share a
// value.
#pragma once

#include "common/ui/Messages.h"
#include "win/winuser.h"

namespace ardlow {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;
inline constexpr UINT IDM_PASS_CARD = WM_USER + 102;
inline constexpr UINT IDM_CALL_SCORE = WM_USER + 103;   // wParam 1, 2, 3, or 255 no call
inline constexpr UINT IDM_HINT = WM_USER + 104;
inline constexpr UINT IDM_TRUSTEE = WM_USER + 105;      // wParam 1 on, else off
inline constexpr UINT IDM_SORT_CARDS = WM_USER + 106;
inline constexpr UINT IDM_QUICK_PICK = WM_USER + 107;   // 1 straights, 2 pairs, 3 threes, 4 bombs
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 108;
inline constexpr UINT IDM_DOUBLE = WM_USER + 109;       // 0 double, 1 no double
inline constexpr UINT IDM_AFTER_END = WM_USER + 110;    // 1 go on, 0 quit
inline constexpr UINT IDM_CARD_SELECTED = WM_USER + 400;
inline constexpr UINT IDM_CARD_OUT = WM_USER + 401;

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_PASS_CARD, IDM_CALL_SCORE, IDM_HINT, IDM_TRUSTEE,
                                IDM_SORT_CARDS, IDM_QUICK_PICK, IDM_SWITCH_TABLE, IDM_DOUBLE, IDM_AFTER_END,
                                IDM_CARD_SELECTED, IDM_CARD_OUT}));

}  // namespace ardlow
