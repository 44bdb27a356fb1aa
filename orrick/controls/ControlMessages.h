// Messages the character-card controls send, and the resources they share.
#pragma once

#include "win/afxwin.h"

namespace orrick {

inline constexpr UINT IDM_OPERATE = WM_USER + 300;       // (action, card): claim, win or pass
inline constexpr UINT IDM_COLUMN_HOVER = WM_USER + 302;  // (screen x, screen y): mouse over a column
inline constexpr UINT IDM_OUT_CARD = WM_USER + 303;      // (card, card): play a card

inline constexpr UINT IDC_HAND_CURSOR = 149;  // over a card or a claim row

}  // namespace orrick
