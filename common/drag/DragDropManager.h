// Dragging a card from one hand window to another: watches the mouse messages
// of up to nine registered child windows of an owner window, moves a drag
// image, and reports the drag to the owner with four registered messages.
#pragma once

#include "win/afxcmn.h"
#include "win/afxwin.h"

namespace common {

// What one drag carries; the owner makes it when the drag starts and the
// manager deletes it when the drag ends.
class CDragDropData {
 public:
  virtual ~CDragDropData() = default;
  // A new image list (the manager owns it) and the image's rectangle.
  virtual CImageList* CreateDragImage(CWnd* source, CRect& rect) = 0;
};

// Passed by address in lParam of the messages.
struct tagDragRecord {
  HWND hSource;
  HWND hTarget;
  CDragDropData* pData;
  LONG x;
  LONG y;
};

// The registered messages "WM_DD_DRAGENTER", "WM_DD_DRAGOVER", "WM_DD_DRAGDROP"
// and "WM_DD_DRAGABORT".
extern const UINT WM_DD_DRAGENTER;
extern const UINT WM_DD_DRAGOVER;
extern const UINT WM_DD_DRAGDROP;
extern const UINT WM_DD_DRAGABORT;

class CDragDropManager {
 public:
  static constexpr int kMaxWindows = 9;
  enum { kIdle = 0, kCaptured = 1, kDragging = 2 };

  // Without drop cursors the manager loads none and leaves the cursor alone
  // while dragging; the cursor of the drag's start comes back at its end.
  explicit CDragDropManager(bool dropCursors = true);
  ~CDragDropManager();
  CDragDropManager(const CDragDropManager&) = delete;
  CDragDropManager& operator=(const CDragDropManager&) = delete;

  void Install(CWnd* owner, const HWND windows[kMaxWindows]);
  bool IsTargetWindow(HWND window) const;
  // true: the message is consumed and must not reach its window.
  bool PreTranslateMessage(MSG* msg);
  bool OnLButtonDown(MSG* msg);
  bool OnMouseMove(MSG* msg);
  bool OnLButtonUp(MSG* msg);

  int GetState() const { return m_nState; }
  bool HasDropCursors() const { return m_hCursorDrop != nullptr; }

 private:
  void EndDrag();
  void DeletePayload();

  CWnd* m_pOwner;
  HWND m_hWindows[kMaxWindows];
  HCURSOR m_hCursorDrop;
  HCURSOR m_hCursorNoDrop;
  tagDragRecord m_record;
  int m_nState;
  HWND m_hCaptured;
  POINT m_ptPress;
  CImageList* m_pImageList;
  HCURSOR m_hRestoreCursor;
};

}  // namespace common
