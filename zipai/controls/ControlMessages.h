// What every character-card game's controls and views send and show: the
// start button, the play of a card from the hand columns and the cursor over
// a card or a claim row.
#pragma once

#include "win/afxwin.h"

namespace zipai {

inline constexpr UINT IDM_START = WM_USER + 100;     // the start button
inline constexpr UINT IDM_OUT_CARD = WM_USER + 303;  // (card, card): play a card
inline constexpr UINT IDC_HAND_CURSOR = 149;          // over a card or a claim row

}  // namespace zipai
