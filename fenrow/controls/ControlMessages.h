// The WM_USER message ids the flower controls and view send to the game
// dialog or view, with the shared controls' ids they use.
#pragma once

#include "common/ui/Messages.h"

namespace fenrow {

inline constexpr UINT IDM_START = WM_USER + 100;
inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;  // (card, card): play a card
inline constexpr UINT IDM_TRUSTEE_ON = WM_USER + 103;
inline constexpr UINT IDM_TRUSTEE_OFF = WM_USER + 104;
inline constexpr UINT IDM_OPEN_NOTICE_LINK = WM_USER + 105;  // the view to itself
inline constexpr UINT IDM_CARD_FACE_B = WM_USER + 111;
inline constexpr UINT IDM_CARD_FACE_A = WM_USER + 112;
using common::messages::IDM_COLUMN_HOVER;
using common::messages::IDM_OPERATE;

static_assert(common::messages::Distinct({IDM_START, IDM_OUT_CARD, IDM_TRUSTEE_ON, IDM_TRUSTEE_OFF,
                                          IDM_OPEN_NOTICE_LINK, IDM_CARD_FACE_B, IDM_CARD_FACE_A, IDM_OPERATE,
                                          IDM_COLUMN_HOVER}));

}  // namespace fenrow
