// The WM_USER message ids the character-card controls and Orrick's view
// buttons send, with the shared controls' ids they use, and the resources
// the controls share.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"
#include "zipai/controls/ControlMessages.h"

namespace orrick {

using zipai::IDM_START;
inline constexpr UINT IDM_GAME_TYPE_A = WM_USER + 101;  // game type 1000
inline constexpr UINT IDM_GAME_TYPE_B = WM_USER + 102;  // game type 1001
inline constexpr UINT IDM_AUTO_PLAY = 102;              // a plain number, posted
using zipai::IDM_OUT_CARD;
using common::messages::IDM_COLUMN_HOVER;
using common::messages::IDM_OPERATE;

static_assert(common::messages::Distinct(
    {IDM_START, IDM_GAME_TYPE_A, IDM_GAME_TYPE_B, IDM_AUTO_PLAY, IDM_OUT_CARD, IDM_OPERATE, IDM_COLUMN_HOVER}));

using zipai::IDC_HAND_CURSOR;

}  // namespace orrick
