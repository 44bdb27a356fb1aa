// The WM_USER messages Pendry's view, buttons and card controls send to the
// game dialog. The ids are Pendry's own: no other client's windows live in
// this program, so only distinctness among them matters.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"

namespace pendry {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_RAISE_PANEL = WM_USER + 101;
inline constexpr UINT IDM_RAISE_CLEAR = WM_USER + 102;
inline constexpr UINT IDM_RAISE_MAX = WM_USER + 103;
inline constexpr UINT IDM_LOOK_CARD = WM_USER + 104;
inline constexpr UINT IDM_COMPARE_CARD = WM_USER + 105;
inline constexpr UINT IDM_OPEN_CARD = WM_USER + 106;
inline constexpr UINT IDM_GIVE_UP = WM_USER + 107;
inline constexpr UINT IDM_TURN_READY = WM_USER + 108;     // the deal has ended
inline constexpr UINT IDM_ADD_SCORE = WM_USER + 109;      // wParam 0 the chooser's amount, 1 follow
inline constexpr UINT IDM_COMPARE_CHAIR = WM_USER + 110;  // (view seat, view seat) clicked
inline constexpr UINT IDM_FLASH_END = WM_USER + 114;      // a comparison or an open has ended
inline constexpr UINT IDM_AUTO_FOLLOW = WM_USER + 115;    // wParam 1 on, 0 off
inline constexpr UINT IDM_RAISE_CANCEL = WM_USER + 119;
inline constexpr UINT IDM_VOICE_ON = WM_USER + 120;
inline constexpr UINT IDM_VOICE_OFF = WM_USER + 121;

static_assert(common::messages::Distinct({IDM_START, IDM_RAISE_PANEL, IDM_RAISE_CLEAR, IDM_RAISE_MAX, IDM_LOOK_CARD,
                                   IDM_COMPARE_CARD, IDM_OPEN_CARD, IDM_GIVE_UP, IDM_TURN_READY, IDM_ADD_SCORE,
                                   IDM_COMPARE_CHAIR, IDM_FLASH_END, IDM_AUTO_FOLLOW, IDM_RAISE_CANCEL, IDM_VOICE_ON,
                                   IDM_VOICE_OFF}));

inline constexpr UINT IDC_CURSOR_HAND = 151;  // over a choosable seat and the chooser's digits

}  // namespace pendry
