// Pieces the wild-tile windows share: their messages to the game dialog,
// posting to the thread's main window, and painting through a memory DC.
#pragma once

#include "win/afxwin.h"

namespace keswin {

inline constexpr UINT IDM_LISTEN = WM_USER + 300;   // (0, 0): declare a ready hand
inline constexpr UINT IDM_OPERATE = WM_USER + 301;  // (action, tile): claim, win or give up

// Posts to the main window of the thread (the game dialog); nothing when
// there is none.
void PostToMainWindow(UINT message, WPARAM wp, LPARAM lp);

// Painting through a memory DC of the client size: draw into `dc`, and the
// destructor copies it to the window in one piece.
class CBufferedPaint {
 public:
  explicit CBufferedPaint(CWnd* wnd);
  ~CBufferedPaint();
  CBufferedPaint(const CBufferedPaint&) = delete;
  CBufferedPaint& operator=(const CBufferedPaint&) = delete;

  CDC dc;
  CRect client;

 private:
  CPaintDC m_paint;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
};

}  // namespace keswin
