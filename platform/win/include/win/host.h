// Where top-level windows are shown: the one interface between the toolkit and
// a backend (platform/host: a real SDL2 window, or headless in memory). The
// toolkit never knows which backend runs; tests reach the headless one's hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "win/surface.h"
#include "win/windef.h"

struct MSG;

namespace wnd {

// Input from a person, in the top-level window's client coordinates.
struct HostEvent {
  enum Kind {
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kMouseWheel,
    kKeyDown,
    kKeyUp,
    kChar,   // one character, UTF-32 in `code`
    kClose,  // the window's close box
    kQuit,   // the whole session ends
  };
  Kind kind = kMouseMove;
  HWND window = nullptr;  // the top-level window; null for kQuit
  int x = 0;
  int y = 0;
  int button = 0;       // 0 left, 1 right, 2 middle
  int clicks = 1;       // 2 on the second press of a double click
  UINT code = 0;        // virtual key (key events) or character (kChar)
  int wheel = 0;        // wheel steps, 120 each
  // When it happened on the host's clock (its messages' time); unset: when
  // the toolkit takes it.
  std::optional<DWORD> time;
};

// What a modal message box asked; the answer is an IDxxx value.
struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  virtual const char* Name() const = 0;
  virtual bool IsHeadless() const = 0;

  // Top-level windows, keyed by the toolkit's handle. Rectangles are in
  // screen coordinates.
  virtual void CreateTopLevel(HWND hwnd, const RECT& rect, const char* title) = 0;
  virtual void DestroyTopLevel(HWND hwnd) = 0;
  virtual void ShowTopLevel(HWND hwnd, bool show) = 0;
  virtual void MoveTopLevel(HWND hwnd, const RECT& rect) = 0;
  virtual void SetTitle(HWND hwnd, const char* title) = 0;
  // The window's surface has been painted; show it. Only `changed` (surface
  // coordinates, within it) differs from the picture presented last, unless
  // the surface's size changed.
  virtual void Present(HWND hwnd, const gdi::Surface& surface, const RECT& changed) = 0;

  virtual SIZE ScreenSize() const = 0;
  virtual RECT WorkArea() const = 0;

  // Takes the next input event, if any, without blocking.
  virtual bool PollEvent(HostEvent* event) = 0;
  // Blocks until input may be there or `timeoutMs` passed (the toolkit calls
  // it when it has nothing to do); a negative timeout waits until input or a
  // Wake. A virtual-time host returns at once.
  virtual void WaitForEvent(int timeoutMs) = 0;
  // Safe from any thread: ends a WaitForEvent early (another thread posted
  // or sent a message).
  virtual void Wake() {}

  // The project clock in milliseconds from an arbitrary start.
  virtual std::uint64_t NowMs() const = 0;
  // True when the clock only moves when a test or script advances it.
  virtual bool IsVirtualTime() const = 0;
  // A virtual clock moves on by `ms` (the UI thread slept or waited while
  // nothing else could happen); a wall clock ignores it.
  virtual void AdvanceClock(std::uint64_t ms) {}

  // A modal message box: the backend answers it (an IDxxx value), or returns
  // 0 and the toolkit shows its own box over the owner for a person or a
  // table script to answer.
  virtual int AskMessageBox(const MessageBoxRequest& request) { return 0; }
  // A modal dialog has been created and initialised: a headless backend hands
  // it to the test's answer (which may click in it or call EndDialog) and
  // returns true when it did; false leaves it to the nested loop.
  virtual bool AnswerModal(HWND dialog, int templateId) { return false; }
  // A file or colour dialog: true with the answer filled in, false = cancel.
  // `filter` is the dialog's "name|pattern|...||" list, as the program gave it;
  // `path` comes in with the file named, or the starting folder ending in "/".
  virtual bool AskFileName(bool open, const std::string& filter, std::string* path) { return false; }
  virtual bool AskColor(COLORREF* colour) { return false; }

  virtual void SetCursorShape(std::uintptr_t cursorId) {}
  virtual void SetCursorVisible(bool visible) {}
  // Opens a http(s) link with the desktop's opener (already checked).
  virtual void OpenUrl(const std::string& url) = 0;
};

// ---- The toolkit side that backends and tests drive (UI thread) ----
// Handles everything that is ready now (sends from other threads, posted
// messages, queued input, due timers, painting), running each message through
// PreTranslateMessage and dispatch, until nothing is left. WM_QUIT stays
// queued for the program's loop; returns false when it is there.
bool PumpReady();
// Input as if from a person, whichever backend runs: `event` at coordinates
// of `hwnd`'s client area goes to its top-level window behind the input
// already taken, and is handled like it (what is posted first). Returns when
// everything ready, the event included, has been handled.
void InjectInput(HWND hwnd, HostEvent event);
// Several events queued together before any is handled, so that nothing a
// handler of the first starts (another injection among them) comes between.
void InjectInputs(HWND hwnd, const HostEvent* events, std::size_t count);
// A click (move, press, release; `button` 0 left, 1 right) at a point of
// `hwnd`'s client area, queued whole: the click stays where it began even if
// a handler moves the window, and a click injected while it is handled comes
// after it. A double click adds a second left press.
void InjectClick(HWND hwnd, int x, int y, int button, bool doubleClick);
// A key pressed and released, to the window with the focus in `hwnd`'s
// top-level window (else the top-level window).
void InjectKey(HWND hwnd, UINT vk);
// The innermost modal dialog running its loop on this thread, or null.
HWND ActiveModalDialog();
// True when that dialog has been ended (or destroyed) but its loop has not
// yet returned to the caller of DoModal or MessageBox.
bool ModalDialogEnding();
// Called on the UI thread each time a modal dialog's loop has returned to
// the code that opened it (the dialog is gone by then), before that code
// goes on. Observers are kept until removed, in the order added.
using ModalEndObserver = void (*)(void* context, HWND dialog);
void AddModalEndObserver(ModalEndObserver observer, void* context);
void RemoveModalEndObserver(ModalEndObserver observer, void* context);
// Called after each message DispatchMessage delivers to a window (null:
// none): a view drawn by an engine asks for a frame when something may have
// changed. One at a time; setting one replaces the last.
using DispatchObserver = void (*)(void* context, const ::MSG& msg);
void SetDispatchObserver(DispatchObserver observer, void* context);
// Called on the UI thread before PaintedSurface reads a top-level window's
// picture (null: none): a view that put off drawing frames nobody saw draws
// the one that is read. One at a time; setting one replaces the last.
using SurfaceReadObserver = void (*)(void* context, HWND topLevel);
void SetSurfaceReadObserver(SurfaceReadObserver observer, void* context);
// The earliest time a timer or a toolkit thread waits for (UINT64_MAX: none).
std::uint64_t NextWakeTime();
// The virtual clock moved: threads waiting for it look again.
void ClockAdvanced();
// With `on`, windows are painted only when their picture is read
// (PaintedSurface): the idle loop and UpdateWindow leave what is invalid
// pending. A headless run that reads few pictures skips the drawing.
void SetPaintOnRead(bool on);
// Paints what is pending in the top-level window and returns its surface
// (null for an unknown window).
const gdi::Surface* PaintedSurface(HWND topLevel);
// The top-level window `hwnd` is in, and its client area's origin there.
HWND TopLevelWindow(HWND hwnd);
POINT ClientOriginInTopLevel(HWND hwnd);
// The client rectangle of `hwnd` within its top-level surface, clipped.
RECT WindowAreaInTopLevel(HWND hwnd);

// The answer of a message box nobody answers: its default button.
int DefaultMessageBoxAnswer(UINT type);

// The running backend. Until one is installed a minimal headless stand-in
// with the wall clock answers.
Host& GetHost();
// Installs `host` (not owned; null restores the stand-in). Top-level windows
// that exist are not moved to the new host.
void SetHost(Host* host);

}  // namespace wnd
