// The WM_USER message ids the sample's view buttons send to the game dialog,
// and the command ids of those buttons.
#pragma once

#include "common/ui/Messages.h"

namespace sample {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_PLAY_CARD = WM_USER + 101;

static_assert(common::messages::Distinct({IDM_START, IDM_PLAY_CARD}));

inline constexpr int IDC_START = 300;
inline constexpr int IDC_PLAY_CARD = 301;

}  // namespace sample
