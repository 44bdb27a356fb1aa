// Pieces the wild-tile windows share: their messages to the game dialog,
// posting to the thread's main window, and painting through a memory DC.
#pragma once

#include "fenrow/controls/WindowHelp.h"
#include "win/afxwin.h"

namespace keswin {

inline constexpr UINT IDM_LISTEN = WM_USER + 300;   // (0, 0): declare a ready hand
inline constexpr UINT IDM_OPERATE = WM_USER + 301;  // (action, tile): claim, win or give up

// Posting to the game dialog and painting through a memory DC, shared with
// the card clients' controls.
using fenrow::CBufferedPaint;
using fenrow::PostToMainWindow;

}  // namespace keswin
