// The WM_USER message ids Morvane's windows send or post to the game dialog,
// and the score window's save request to the view.
#pragma once

#include "common/ui/Messages.h"

namespace morvane {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;  // (tile, tile): discard
inline constexpr UINT IDM_TRUSTEE = WM_USER + 103;
inline constexpr UINT IDM_EXCHANGE_CONFIRM = WM_USER + 104;
inline constexpr UINT IDM_SWITCH_TABLE = WM_USER + 106;
inline constexpr UINT IDM_SHOW_TING = WM_USER + 107;
inline constexpr UINT IDM_HOVER_TING = WM_USER + 108;  // (tile, 2 | 1 | 0)
inline constexpr UINT IDM_GAME_TYPE = WM_USER + 109;
inline constexpr UINT IDM_GAME_TYPE_2 = WM_USER + 110;
inline constexpr UINT IDM_EXCHANGE_SHOWN = WM_USER + 111;
inline constexpr UINT IDM_AFTER_END = WM_USER + 112;
inline constexpr UINT IDM_SAVE_RECORD = WM_USER + 113;
inline constexpr UINT IDM_OPERATE = WM_USER + 300;  // (action, tile): claim, win or give up
inline constexpr UINT WM_SCORE_SAVE = WM_USER + 10001;  // score window -> view

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_TRUSTEE, IDM_EXCHANGE_CONFIRM, IDM_SWITCH_TABLE,
                                          IDM_SHOW_TING, IDM_HOVER_TING, IDM_GAME_TYPE, IDM_GAME_TYPE_2,
                                          IDM_EXCHANGE_SHOWN, IDM_AFTER_END, IDM_SAVE_RECORD, IDM_OPERATE,
                                          WM_SCORE_SAVE}));

}  // namespace morvane
