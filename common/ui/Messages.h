// The WM_USER message ids the shared controls send, and the check each
// client runs on its own table of ids (its controls/ControlMessages.h): a
// client names the shared ids it uses beside its own and asserts that no two
// are the same. Left out: the toolkit's own control messages, and ids a
// library sends to a window of its own (the MIDI player's volume notice, the
// HGE layer's frame tick).
#pragma once

#include <initializer_list>

#include "win/windef.h"

namespace common::messages {

// Sent by the card clients' shared controls: a claim, win or pass (action,
// card) to the dialog, and the mouse over a hand column (screen x, screen y)
// to the column's parent.
inline constexpr UINT IDM_OPERATE = WM_USER + 300;
inline constexpr UINT IDM_COLUMN_HOVER = WM_USER + 302;

// No two ids of one client are the same.
constexpr bool Distinct(std::initializer_list<UINT> ids) {
  for (const UINT* a = ids.begin(); a != ids.end(); ++a)
    for (const UINT* b = a + 1; b != ids.end(); ++b)
      if (*a == *b) return false;
  return true;
}

}  // namespace common::messages
