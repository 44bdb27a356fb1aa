// Small pieces the flower controls share: the dialog messages, posting to the
// main window of the thread, and a memory DC that paints a window in one copy.
#pragma once

#include "win/afxwin.h"

namespace fenrow {

inline constexpr UINT IDM_OUT_CARD = WM_USER + 101;      // (card, card): play a card
inline constexpr UINT IDM_OPERATE = WM_USER + 300;       // (action, card): claim, win or pass
inline constexpr UINT IDM_COLUMN_HOVER = WM_USER + 302;  // (screen x, screen y): mouse over a column

// Posts to the main window of the thread (the game dialog); nothing when
// there is none.
void PostToMainWindow(UINT message, WPARAM wp, LPARAM lp);

// Painting through a memory DC of the client size: draw into `dc`, and the
// destructor copies it to the window with SRCCOPY.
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

}  // namespace fenrow
