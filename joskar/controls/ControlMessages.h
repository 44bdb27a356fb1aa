// The WM_USER messages Joskar's view, buttons and card controls send to the
// game dialog. The ids are Joskar's own: no other client's windows live in
// this program, so only distinctness among them matters.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"

namespace joskar {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;
inline constexpr UINT IDM_PASS_CARD = WM_USER + 102;
inline constexpr UINT IDM_CALL_SCORE = WM_USER + 103;   // wParam 1-3, 255 no call
inline constexpr UINT IDM_OUT_PROMPT = WM_USER + 104;   // the hint
inline constexpr UINT IDM_TRUSTEE = WM_USER + 105;      // wParam 1 on, 0 off
inline constexpr UINT IDM_SORT_HAND = WM_USER + 106;
inline constexpr UINT IDM_START_SHOWN = WM_USER + 107;  // start with the cards shown
inline constexpr UINT IDM_SHOW_NOW = WM_USER + 108;
inline constexpr UINT IDM_ROB_BANKER = WM_USER + 109;   // wParam 1 rob, 0 not
inline constexpr UINT IDM_SHOW_AT_PLAY = WM_USER + 110;
inline constexpr UINT IDM_DOUBLE = WM_USER + 111;       // wParam 1 double, 0 not
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 112;
inline constexpr UINT IDM_LEAVE = WM_USER + 113;
inline constexpr UINT IDM_LEFT_HIT_CARD = WM_USER + 500;   // the hand's selection changed
inline constexpr UINT IDM_RIGHT_HIT_CARD = WM_USER + 501;  // play the selection

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_PASS_CARD, IDM_CALL_SCORE, IDM_OUT_PROMPT,
                                          IDM_TRUSTEE, IDM_SORT_HAND, IDM_START_SHOWN, IDM_SHOW_NOW, IDM_ROB_BANKER,
                                          IDM_SHOW_AT_PLAY, IDM_DOUBLE, IDM_SWITCH_TABLE, IDM_LEAVE,
                                          IDM_LEFT_HIT_CARD, IDM_RIGHT_HIT_CARD}));

inline constexpr UINT IDC_CARD_CURSOR = 147;  // over a selectable hand

}  // namespace joskar
