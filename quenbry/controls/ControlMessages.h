// The WM_USER message ids Quenbry's controls and view buttons send, with the
// family's and the shared controls' ids they use.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"
#include "zipai/controls/ControlMessages.h"

namespace quenbry {

using zipai::IDM_START;
inline constexpr UINT IDM_TRUSTEE = WM_USER + 102;
inline constexpr UINT IDM_GAME_TYPE_1 = WM_USER + 103;  // 硬枪; +104 to +106 the next types
inline constexpr UINT IDM_GAME_TYPE_4 = WM_USER + 106;  // 碰绍枪
using zipai::IDM_OUT_CARD;
using common::messages::IDM_COLUMN_HOVER;
using common::messages::IDM_OPERATE;

static_assert(common::messages::Distinct({IDM_START, IDM_TRUSTEE, IDM_GAME_TYPE_1, IDM_GAME_TYPE_1 + 1,
                                          IDM_GAME_TYPE_1 + 2, IDM_GAME_TYPE_4, IDM_OUT_CARD, IDM_OPERATE,
                                          IDM_COLUMN_HOVER}));

inline constexpr UINT IDC_HAND_CURSOR = zipai::IDC_HAND_CURSOR;  // over a card or a claim row

}  // namespace quenbry
