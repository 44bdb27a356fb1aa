// The WM_USER message ids the wild-tile windows send to the game dialog:
// Keswin's controls and view buttons, and Lorrum's view buttons (its program
// is built from this code base and shares the controls).
#pragma once

#include "common/ui/Messages.h"

namespace keswin {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;  // (tile, tile): discard
inline constexpr UINT IDM_TRUSTEE = WM_USER + 102;
inline constexpr UINT IDM_GAME_TYPE_1000 = WM_USER + 103;
inline constexpr UINT IDM_GAME_TYPE_1001 = WM_USER + 104;
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 108;
inline constexpr UINT IDM_LISTEN = WM_USER + 300;   // (0, 0): declare a ready hand
inline constexpr UINT IDM_OPERATE = WM_USER + 301;  // (action, tile): claim, win or give up

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_TRUSTEE, IDM_GAME_TYPE_1000,
                                          IDM_GAME_TYPE_1001, IDM_SWITCH_TABLE, IDM_LISTEN, IDM_OPERATE}));

}  // namespace keswin

namespace lorrum {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;
inline constexpr UINT IDM_TRUSTEE = WM_USER + 102;
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 103;
inline constexpr UINT IDM_GAME_TYPE_1000 = WM_USER + 110;
inline constexpr UINT IDM_GAME_TYPE_1001 = WM_USER + 111;
inline constexpr UINT IDM_GAME_TYPE_1002 = WM_USER + 112;
using keswin::IDM_LISTEN;
using keswin::IDM_OPERATE;

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_TRUSTEE, IDM_SWITCH_TABLE, IDM_GAME_TYPE_1000,
                                          IDM_GAME_TYPE_1001, IDM_GAME_TYPE_1002, IDM_LISTEN, IDM_OPERATE}));

}  // namespace lorrum
