// Inside the window toolkit: the window records, the UI thread's state and
// the helpers the toolkit's files share. Not seen by clients.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/afxgeom.h"
#include "win/afxwin.h"
#include "win/host.h"
#include "win/surface.h"
#include "win/winuser.h"

namespace wnd {

// The behaviour of a window class (controls and the plain class); it plays
// the part of the class's window procedure under any CWnd subclassing it.
using ClassProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WindowClass {
  std::string name;
  UINT style = 0;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  WNDPROC proc = nullptr;       // a client's window procedure (RegisterClass)
  ClassProc builtin = nullptr;  // the toolkit's own control behaviour
};

struct Timer {
  UINT_PTR id = 0;
  UINT interval = 0;
  std::uint64_t due = 0;
  std::uint64_t seq = 0;
  TIMERPROC proc = nullptr;
};

// Per-window data of a control (check state, items, text runs...).
struct ControlData {
  virtual ~ControlData() = default;
};

struct Window {
  HWND hwnd = nullptr;
  HWND parent = nullptr;  // child: parent; popup: owner
  std::vector<HWND> children;  // bottom to top
  CWnd* object = nullptr;
  std::shared_ptr<WindowClass> cls;
  DWORD style = 0;
  DWORD exStyle = 0;
  CRect rect;  // child: in the parent's client coordinates; top-level: screen
  std::string text;
  int id = 0;
  HRGN region = nullptr;  // window coordinates, owned
  HFONT font = nullptr;
  HICON icons[2] = {nullptr, nullptr};
  LONG_PTR userData = 0;
  std::vector<Timer> timers;
  std::unique_ptr<ControlData> control;
  bool dying = false;
  bool created = false;
  // Top-level only. The surface is read through TopSurface.
  gdi::Surface surface;
  bool surfaceResized = false;  // the window's size changed since the surface was last used
  CRect dirty;  // in the top-level's coordinates
  bool needsPresent = false;
  CRect presentArea;  // drawn since the last present, in the top-level's coordinates
  bool hostWindow = false;
  // During WM_PAINT.
  HDC paintDc = nullptr;
  CRect paintRect;  // client coordinates

  bool IsChild() const { return (style & WS_CHILD) != 0 && parent != nullptr; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
};

// The UI thread's state. Every window belongs to the UI thread.
struct UiState {
  std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows;
  std::vector<HWND> topLevels;  // bottom to top
  std::uintptr_t nextHandle = 0x10000;
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
  HWND mouseTrack = nullptr;  // TrackMouseEvent(TME_LEAVE)
  HWND lastMouseWindow = nullptr;
  UINT buttons = 0;  // MK_ flags held
  POINT cursor{0, 0};  // screen
  HCURSOR cursorShape = nullptr;
  int cursorCount = 0;
  // WM_NCLBUTTONDOWN with HTCAPTION: the window follows the mouse.
  HWND moving = nullptr;
  POINT moveStart{0, 0};
  CRect moveStartRect;
  std::map<HWND, std::unique_ptr<CWnd>> temporaries;
  std::uint64_t timerSeq = 0;
  DWORD messageTime = 0;
  POINT messagePos{0, 0};
};

UiState& Ui();
// The window's record; null for a null, unknown or destroyed handle.
Window* Find(HWND hwnd);
std::shared_ptr<Window> FindShared(HWND hwnd);
bool IsUiThread();
// Safe from any thread: the window exists and is not being destroyed.
bool IsLiveHandle(HWND hwnd);
std::shared_ptr<WindowClass> FindClass(const char* name);
void RegisterBuiltinClass(const char* name, UINT style, ClassProc proc, HBRUSH background = nullptr);
void EnsureBuiltinClasses();

// Geometry.
HWND TopLevelOf(HWND hwnd);
// Origin of the window's client area in its top-level window's coordinates.
POINT OriginInTopLevel(HWND hwnd);
POINT OriginOnScreen(HWND hwnd);
// What of the window can be seen through its ancestors, in top-level coordinates.
CRect VisibleRectInTopLevel(HWND hwnd);
bool IsShownWithAncestors(HWND hwnd);
// A region in top-level coordinates: the visible rectangle and the window
// regions of the window and its ancestors, limited to `limit` (top-level
// coordinates; empty: no limit). Null when nothing can be seen.
HRGN VisibleRegion(HWND hwnd, const CRect& limit);
// The deepest window under `point` (top-level coordinates) in z-order,
// skipping hidden windows and those whose region leaves out the point; a
// disabled window gives its parent.
HWND HitTest(HWND topLevel, POINT point);

// Calls the window's procedure (its CWnd, a client's WNDPROC, or the class).
LRESULT CallWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The class's behaviour for a window, then the default handling.
LRESULT CallClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Painting.
// The top-level's surface, filled white at the window's size at its first use
// after the size changed: a window laid out several times while it starts
// fills one buffer, of its last size.
gdi::Surface& TopSurface(Window* topLevel);
void InvalidateTopLevelRect(HWND topLevel, const CRect& rect);
void PaintTopLevel(HWND topLevel);
void PaintAllPending();
void PresentTopLevel(HWND topLevel);
// The whole top-level window is shown again at the next present.
void MarkNeedsPresent(HWND hwnd);

// Messages.
// Takes the next message for the UI thread. Sends from other threads are
// handled inside; input, timers and painting are turned into messages or
// handled. With `wait` it blocks until there is one (a virtual clock is moved
// to the next due time when nothing else can happen).
bool NextMessage(MSG* msg, bool remove, bool wait);
// The walk of PreTranslateMessage from the target window up to its top-level
// window, then the application's.
bool PreTranslateWalk(MSG* msg);
void HandleHostEvent(const HostEvent& event);
void RouteMouse(HWND topLevel, UINT message, POINT point, int clicks);
// Handles the sends other threads are waiting on (UI thread); true if any.
bool HandleSendsNow();
// Cancels sends from other threads waiting on `hwnd`.
void CancelSendsTo(HWND hwnd);
void RemoveTimers(HWND hwnd);
// Earliest due time of a timer (UINT64_MAX: none).
std::uint64_t NextTimerDue();
bool QuitPosted(int* exitCode);

// Threads (kernel.cpp).
DWORD UiThreadId();
// Blocks the calling thread until `ready` (checked under the kernel lock)
// holds or the project clock reaches `deadline` (UINT64_MAX: never); true when
// ready. A thread asked to stop leaves by an exception the thread's start
// routine catches. The UI thread under virtual time moves the clock on when
// no other thread can run.
bool BlockUntil(const std::function<bool(bool take)>& ready, std::uint64_t deadline);
// Files opened with CreateFile (files.cpp).
BOOL CloseFileHandle(HANDLE file);
// The earliest virtual time a toolkit thread waits for (UINT64_MAX: none).
std::uint64_t NextThreadWake();
// Waits until no toolkit thread can run on without the UI thread or more time
// (threads blocked in toolkit waits); returns false when the wait gave up.
bool WaitForThreadsIdle();
void NotifyKernel();
// A blocking call on a thread being stopped ends that thread.
void CheckThreadStop();

// Modal state: a nested loop until *ended; nonzero when it stopped for
// another reason (WM_QUIT, or nothing more can happen under virtual time).
int RunModalLoop(HWND dialog, const bool* ended);

// Control behaviour (controls.cpp).
void DrawControlFrame(HDC dc, const CRect& rect, bool sunken);

// Lets CBitmap::LoadBitmap find program bitmaps (cwnd.cpp).
void InstallBitmapLoader();

// Dialog units.
CRect DialogUnitsToPixels(const DialogTemplate* dlg, int x, int y, int cx, int cy);

}  // namespace wnd
