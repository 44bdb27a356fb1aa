/*
 * Turns a press in a registered window into a drag, in three states: idle, captured after the
 * press, dragging once the pointer has moved far enough and the owner has supplied a payload.
 * PreTranslateMessage feeds the mouse handlers, which report to the owner through the one
 * m_record, passed by address. The manager owns its pData from the moment the owner sets it, so a
 * drag that ends needs both DeletePayload and EndDrag.
 */
#include "common/drag/DragDropManager.h"

#include <cstdlib>

namespace common {

const UINT WM_DD_DRAGENTER = ::RegisterWindowMessage("WM_DD_DRAGENTER");
const UINT WM_DD_DRAGOVER = ::RegisterWindowMessage("WM_DD_DRAGOVER");
const UINT WM_DD_DRAGDROP = ::RegisterWindowMessage("WM_DD_DRAGDROP");
const UINT WM_DD_DRAGABORT = ::RegisterWindowMessage("WM_DD_DRAGABORT");

namespace {

// The system's drag distance, read once per process.
struct DragDistance {
  int cx = ::GetSystemMetrics(SM_CXDRAG);
  int cy = ::GetSystemMetrics(SM_CYDRAG);
};
// Built at the first call, not at program start.
const DragDistance& Distance() {
  static const DragDistance distance;
  return distance;
}

// System cursors are shared: loaded once for every manager of the process.
HCURSOR SharedCursor(bool drop) {
  static const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
  static const HCURSOR no = ::LoadCursor(nullptr, IDC_NO);
  return drop ? arrow : no;
}

}  // namespace

// Null cursor handles double as the sign that OnMouseMove leaves the cursor alone.
CDragDropManager::CDragDropManager(bool dropCursors)
    : m_pOwner(nullptr),
      m_hWindows{},
      m_hCursorDrop(dropCursors ? SharedCursor(true) : nullptr),
      m_hCursorNoDrop(dropCursors ? SharedCursor(false) : nullptr),
      m_record{},
      m_nState(kIdle),
      m_hCaptured(nullptr),
      m_ptPress{},
      m_pImageList(nullptr),
      m_hRestoreCursor(nullptr) {}

CDragDropManager::~CDragDropManager() {
  // A view destroyed in the middle of a drag leaves nothing behind.
  DeletePayload();
  if (m_pImageList) {
    ::ImageList_EndDrag();
    delete m_pImageList;
  }
}

void CDragDropManager::Install(CWnd* owner, const HWND windows[kMaxWindows]) {
  m_pOwner = owner;
  // A null array empties the slots, and an empty slot matches nothing because IsTargetWindow
  // refuses a null window.
  for (int i = 0; i < kMaxWindows; ++i) m_hWindows[i] = windows ? windows[i] : nullptr;
}

bool CDragDropManager::IsTargetWindow(HWND window) const {
  if (!window) return false;
  for (HWND w : m_hWindows)
    if (w == window) return true;
  return false;
}

bool CDragDropManager::PreTranslateMessage(MSG* msg) {
  if (!msg) return false;
  // The press is handled before the idle test, because it is what leads out of idle.
  if (msg->message == WM_LBUTTONDOWN && IsTargetWindow(msg->hwnd)) return OnLButtonDown(msg);
  if (!IsTargetWindow(msg->hwnd) || m_nState == kIdle) return false;
  switch (msg->message) {
    case WM_MOUSEMOVE: return OnMouseMove(msg);
    case WM_LBUTTONUP: return OnLButtonUp(msg);
    case WM_KEYDOWN:
      if (msg->wParam != VK_ESCAPE) return false;
      // The owner hears of the abort while the payload still exists.
      if (m_pOwner) ::SendMessage(m_pOwner->m_hWnd, WM_DD_DRAGABORT, 0, 0);
      EndDrag();
      DeletePayload();
      return true;
    case WM_RBUTTONDOWN: return true;
    default: return false;
  }
}

bool CDragDropManager::OnLButtonDown(MSG* msg) {
  // Client coordinates of the pressed window, read as signed: with the mouse captured they can be
  // negative.
  m_ptPress = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  if (m_nState == kIdle || !m_hCaptured) {
    m_hCaptured = msg->hwnd;
    ::SetCapture(m_hCaptured);
    m_nState = kCaptured;
  }
  return true;
}

bool CDragDropManager::OnMouseMove(MSG* msg) {
  if (m_nState == kIdle || !m_pOwner) return false;
  POINT pt{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  if (m_nState == kCaptured) {
    const DragDistance& d = Distance();
    // With system distances of 4, moving 3 across is still a click and 4 starts the drag;
    // downwards 4 is still a click and 5 starts it.
    if (std::abs(pt.x - m_ptPress.x) < d.cx && std::abs(pt.y - m_ptPress.y) <= d.cy) return true;
    // The owner gets the press point, not the current one, so it can tell what was picked up.
    m_record = {m_hCaptured, nullptr, nullptr, m_ptPress.x, m_ptPress.y};
    LRESULT accepted = ::SendMessage(m_pOwner->m_hWnd, WM_DD_DRAGENTER, WPARAM(::GetDlgCtrlID(m_hCaptured)),
                                     reinterpret_cast<LPARAM>(&m_record));
    // Accepting takes both a non-zero answer and a payload in pData.
    if (!accepted || !m_record.pData) {
      DeletePayload();  // a payload left with a refusal is not kept
      EndDrag();
      return true;
    }
    if (m_nState != kDragging) {
      // Saved before the nested OnMouseMove below can change the cursor.
      m_hRestoreCursor = ::GetCursor();
      m_nState = kDragging;
    }
    // The state is now kDragging, so this call takes the lower half and goes no deeper: it gives
    // the owner a first WM_DD_DRAGOVER before the image appears.
    OnMouseMove(msg);
    // The owner's handler may have ended the drag during that call, so state and payload are
    // tested again before use.
    if (m_nState != kDragging || !m_record.pData) return true;
    POINT screen = pt;
    ::ClientToScreen(m_hCaptured, &screen);
    CRect rect(0, 0, 0, 0);
    m_pImageList = m_record.pData->CreateDragImage(CWnd::FromHandle(m_record.hSource), rect);
    if (m_pImageList) {
      // The image hangs by its centre: a 70 by 90 rectangle at the origin gives the hot spot (35,
      // 45).
      CPoint hot = rect.CenterPoint();
      ::ImageList_BeginDrag(m_pImageList->m_hImageList, 0, hot.x, hot.y);
      ::ImageList_DragEnter(nullptr, screen.x, screen.y);
    }
    return true;
  }
  ::ClientToScreen(m_hCaptured, &pt);
  ::ImageList_DragMove(pt.x, pt.y);
  ::ScreenToClient(m_pOwner->m_hWnd, &pt);
  // The point is now in the owner's client coordinates; WM_DD_DRAGENTER had it in the source's,
  // and WM_DD_DRAGDROP has it in the target's.
  m_record.x = pt.x;
  m_record.y = pt.y;
  // Over no child this yields the owner itself, and outside the owner null.
  m_record.hTarget = ::ChildWindowFromPoint(m_pOwner->m_hWnd, pt);
  ::SendMessage(m_pOwner->m_hWnd, WM_DD_DRAGOVER, 0, reinterpret_cast<LPARAM>(&m_record));
  if (m_hCursorDrop) ::SetCursor(IsTargetWindow(m_record.hTarget) ? m_hCursorDrop : m_hCursorNoDrop);
  return true;
}

bool CDragDropManager::OnLButtonUp(MSG* msg) {
  if (m_nState == kIdle) return false;
  if (m_nState == kCaptured) {
    EndDrag();
    return false;
  }
  HWND owner = m_pOwner ? m_pOwner->m_hWnd : nullptr;
  // Letting go over the source window itself is an abort, not a drop.
  if (IsTargetWindow(m_record.hTarget) && IsTargetWindow(m_record.hSource) && m_record.hTarget != m_record.hSource) {
    POINT pt{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ::ClientToScreen(m_record.hSource, &pt);
    ::ScreenToClient(m_record.hTarget, &pt);
    m_record.x = pt.x;
    m_record.y = pt.y;
    ::SendMessage(owner, WM_DD_DRAGDROP, WPARAM(::GetDlgCtrlID(m_record.hTarget)),
                  reinterpret_cast<LPARAM>(&m_record));
  } else {
    ::SendMessage(owner, WM_DD_DRAGABORT, 0, 0);
  }
  // SendMessage has returned, so the handler is done with the payload. An owner that wants to keep
  // it must have set pData to null.
  DeletePayload();
  EndDrag();
  return true;
}

void CDragDropManager::DeletePayload() {
  delete m_record.pData;
  m_record.pData = nullptr;
}

void CDragDropManager::EndDrag() {
  ::ReleaseCapture();
  // A plain click saved no cursor, so nothing is restored after it.
  if (m_hRestoreCursor) ::SetCursor(m_hRestoreCursor);
  m_hRestoreCursor = nullptr;
  if (m_pImageList) {
    ::ImageList_EndDrag();
    delete m_pImageList;
    m_pImageList = nullptr;
  }
  m_hCaptured = nullptr;
  m_nState = kIdle;
}

}  // namespace common
