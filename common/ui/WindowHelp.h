// Small window pieces every client's controls share: posting or sending to
// the main window of the thread (the game dialog), painting a window through
// a memory DC in one copy, a font selected for a scope, and a window that moves with the mouse when
// pressed on its body. Needs only the toolkit. Left out: the message ids themselves (one
// table in common/ui/Messages.h) and anything that draws a game's pictures.
#pragma once

#include <functional>

#include "win/afxwin.h"

namespace common {

// Posts to the main window of the thread (the game dialog); nothing when
// there is none.
void PostToMainWindow(UINT message, WPARAM wp, LPARAM lp);
// Sends to it and waits for the answer; 0 when there is none.
LRESULT SendToMainWindow(UINT message, WPARAM wp = 0, LPARAM lp = 0);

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

// A point-size font (tenths of a point) selected into `dc` with a
// transparent text background for the life of the object.
class CPointFontScope {
 public:
  CPointFontScope(CDC* dc, int tenths, const char* face = "宋体");
  ~CPointFontScope();
  CPointFontScope(const CPointFontScope&) = delete;
  CPointFontScope& operator=(const CPointFontScope&) = delete;

  CFont font;

 private:
  CDC* m_dc;
  CFont* m_old = nullptr;
  int m_mode = 0;
};

// A picture made once for each size, then copied: a table's stretched
// background. `paint` draws it into a memory DC of w x h when the size
// changes (or the first time).
class CSizedPictureCache {
 public:
  void Draw(CDC* dc, int w, int h, const std::function<void(CDC&)>& paint);

 private:
  CBitmap m_bitmap;
  CSize m_size;
};

// Shapes `wnd` (w x h) to what `paint` draws over a field of `key`: pixels
// left in the key colour fall outside the window, so the parent shows there.
void ShapeToPainted(CWnd& wnd, int w, int h, COLORREF key, const std::function<void(CDC*)>& paint);

// A window that answers a press on its body by moving with the mouse, as if
// its caption were held (the result and win-offer windows). At creation it
// takes the size of its background picture, keeping its place.
class CDraggedByBody : public CWnd {
 public:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnLButtonDown(UINT flags, CPoint point) override;

 protected:
  // The background's size; an empty size keeps the size the window was made with.
  virtual CSize BackgroundSize() { return CSize(0, 0); }
};

}  // namespace common
