// The WM_USER message ids Mabrel's windows send or post to the game dialog.
#pragma once

#include "common/ui/Messages.h"

namespace mabrel {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;    // (tile, tile): discard
inline constexpr UINT IDM_SEA_BOTTOM = WM_USER + 102;  // (0, 0) take, (1, 1) decline
inline constexpr UINT IDM_TRUSTEE = WM_USER + 103;
inline constexpr UINT IDM_OPERATE = WM_USER + 300;  // (action, tile): claim, win or pass

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_SEA_BOTTOM, IDM_TRUSTEE, IDM_OPERATE}));

}  // namespace mabrel
