// The message side of the USER subset: the UI thread's queue, sends from any
// thread, timers on the project clock, input from the host turned into mouse
// and key messages, painting into top-level surfaces, and the loops.
// Leaves out message filters, hooks and keyboard accelerators.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>

#include "wnd/state.h"
#include "win/afxcmn.h"
#include "win/wingdi.h"

namespace wnd {

namespace {

// Runs the UI thread's message loop. NextMessage answers sends from other threads, then takes
// posted messages, a quit, host input, due timers and painting, in that order, and sleeps in the
// host when nothing is left. Host events become posted messages through RouteMouse and PostInput;
// a worker's SendMessage queues a PendingSend and blocks until the UI thread has handled it.
// Drawing goes into one surface per top-level window: invalid areas gather in dirty, areas to show
// in presentArea, and PaintTopLevel takes both through to the host. Window records and input are
// used on the UI thread, while the queue has its own mutex.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// A send from another thread waiting for the UI thread.
struct PendingSend {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  LRESULT result = 0;
  std::atomic<bool> done{false};
};

struct Queue {
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<PendingSend>> sends;
  // A flag and not a queued message, so WM_QUIT comes only after everything already posted.
  bool quit = false;
  int quitCode = 0;
  std::map<DWORD, std::deque<MSG>> threadQueues;  // other threads' own queues
};

Queue& Q() {
  // Never deleted, so threads still running while the program exits do not meet a destroyed queue.
  static Queue* q = new Queue();
  return *q;
}

std::deque<HostEvent> g_input;  // UI thread only

DWORD Now32() { return static_cast<DWORD>(GetHost().NowMs()); }

bool HandleSends() {
  bool any = false;
  Queue& q = Q();
  for (;;) {
    std::shared_ptr<PendingSend> s;
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (q.sends.empty()) return any;
      any = true;
      s = q.sends.front();
      // Taken off before it is handled, so a nested call from the window procedure goes on with
      // the next send and does not repeat this one.
      q.sends.pop_front();
    }
    // Called without the queue lock, because the handler may post or send itself. A window gone
    // since the send was queued answers 0.
    LRESULT r = IsWindow(s->hwnd) ? CallWindow(s->hwnd, s->msg, s->wp, s->lp) : 0;
    s->result = r;
    // Set after the result, since the sender reads the result as soon as it sees this.
    s->done = true;
    q.cv.notify_all();
    NotifyKernel();
  }
}

// The due timer to fire next: earliest due time, then the earliest set.
bool TakeDueTimer(MSG* msg, bool remove) {
  std::uint64_t now = GetHost().NowMs();
  Window* best = nullptr;
  Timer* bestTimer = nullptr;
  for (auto& [key, w] : Ui().windows) {
    for (Timer& t : w->timers) {
      if (t.due > now) continue;
      // Setting a timer again gives it a new sequence number, so among equal due times it moves
      // behind the others.
      if (!bestTimer || t.due < bestTimer->due || (t.due == bestTimer->due && t.seq < bestTimer->seq)) {
        best = w.get();
        bestTimer = &t;
      }
    }
  }
  if (!bestTimer) return false;
  *msg = MSG{best->hwnd, WM_TIMER, bestTimer->id, reinterpret_cast<LPARAM>(bestTimer->proc), Now32(), Ui().cursor};
  // Missed periods are not made up: the next one is a whole period later.
  if (remove) bestTimer->due = now + std::max<UINT>(bestTimer->interval, 1);
  return true;
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
  // A window's filter takes in its children's messages; a null window lets all through, as does
  // the range 0 to 0.
  if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

void CancelSend(const std::shared_ptr<PendingSend>& s) {
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  // If the UI thread has already taken the send, nothing is found here and it finishes on its own
  // copy of the pointer.
  q.sends.erase(std::remove(q.sends.begin(), q.sends.end(), s), q.sends.end());
}

}  // namespace

bool HandleSendsNow() { return HandleSends(); }

std::uint64_t NextTimerDue() {
  std::uint64_t best = kNever;
  for (auto& [key, w] : Ui().windows)
    for (Timer& t : w->timers) best = std::min(best, t.due);
  return best;
}

void RemoveTimers(HWND hwnd) {
  if (Window* w = Find(hwnd)) w->timers.clear();
}

// Completes the waiting sends with result 0 instead of leaving their threads blocked on a window
// that will not answer.
void CancelSendsTo(HWND hwnd) {
  Queue& q = Q();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    for (auto it = q.sends.begin(); it != q.sends.end();) {
      if ((*it)->hwnd == hwnd) {
        (*it)->done = true;
        (*it)->result = 0;
        it = q.sends.erase(it);
      } else {
        ++it;
      }
    }
  }
  q.cv.notify_all();
  NotifyKernel();
}

bool QuitPosted(int* exitCode) {
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  if (exitCode) *exitCode = q.quitCode;
  return q.quit;
}

// Waits for a send on another thread; false when it was cancelled (the
// window went away) or the thread is being stopped.
bool WaitForSend(const std::shared_ptr<PendingSend>& s) {
  try {
    BlockUntil([s](bool) { return s->done.load(); }, std::numeric_limits<std::uint64_t>::max());
  } catch (...) {
    CancelSend(s);
    // Passed on after the clean-up, because this exception is what ends a stopped thread.
    throw;
  }
  return s->done.load();
}

namespace {
bool g_paintOnRead = false;
}  // namespace

// While on, the message loop and UpdateWindow leave windows dirty, and painting is put off until
// PaintedSurface asks for the picture.
void SetPaintOnRead(bool on) { g_paintOnRead = on; }

// Returns true with a message. False means nothing was found when not waiting, or that a modal
// loop can receive nothing more.
bool NextMessage(MSG* msg, bool remove, bool wait) {
  Queue& q = Q();
  for (;;) {
    // Repeated on each pass, so a sender does not wait behind a long run of posted messages.
    HandleSends();
    {
      std::lock_guard<std::mutex> lock(q.mutex);
      if (!q.posted.empty()) {
        *msg = q.posted.front();
        if (remove) q.posted.pop_front();
        return true;
      }
      if (q.quit) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, Now32(), Ui().cursor};
        // Taking the quit clears it; PumpReady posts it again for the loop around it.
        if (remove) q.quit = false;
        return true;
      }
    }
    // Input: fetched from the host only when nothing is posted.
    if (g_input.empty()) {
      HostEvent e;
      while (GetHost().PollEvent(&e)) g_input.push_back(e);
    }
    if (!g_input.empty()) {
      HostEvent e = g_input.front();
      // One event at a time: what it posts is returned before the next event is routed, so its
      // handler can still change focus, capture or windows for that one.
      g_input.pop_front();
      HandleHostEvent(e);  // routes into the posted queue
      continue;
    }
    if (TakeDueTimer(msg, remove)) return true;
    // Threads that can still run may post or send.
    if (!WaitForThreadsIdle()) continue;
    {
      // Worker threads may have posted or sent during the wait above, and that goes before
      // painting.
      std::lock_guard<std::mutex> lock(q.mutex);
      if (!q.posted.empty() || !q.sends.empty() || q.quit) continue;
    }
    if (!g_paintOnRead) PaintAllPending();
    {
      // Looked at again, because painting runs window procedures that may post.
      std::lock_guard<std::mutex> lock(q.mutex);
      if (!q.posted.empty() || !q.sends.empty() || q.quit) continue;
    }
    if (!wait) return false;
    Host& host = GetHost();
    std::uint64_t next = NextWakeTime();
    if (host.IsVirtualTime()) {
      if (next != kNever) {
        // The inner minimum keeps the unsigned difference from wrapping when the wake-up has
        // passed: next 500 at time 700 waits 0. The cap makes the value fit an int.
        host.WaitForEvent(static_cast<int>(std::min<std::uint64_t>(next - std::min(next, host.NowMs()), 1u << 30)));
        if (host.NowMs() >= next) continue;
      }
      // Nothing can happen any more (or the backend does not move its clock
      // by itself): a modal loop ends, the program's loop gets WM_QUIT,
      // rather than hang.
      if (ActiveModalDialog()) return false;
      std::lock_guard<std::mutex> lock(q.mutex);
      // The next pass turns this into WM_QUIT with the exit code last stored.
      q.quit = true;
      continue;
    }
    // Asleep until the next timer is due (or for good): whatever another
    // thread posts or sends wakes the host.
    std::uint64_t now = host.NowMs();
    int timeout =
        next == kNever ? -1 : static_cast<int>(std::min<std::uint64_t>(next > now ? next - now : 0, 1u << 30));
    host.WaitForEvent(timeout);
  }
}

std::uint64_t NextWakeTime() { return std::min(NextTimerDue(), NextThreadWake()); }

void ClockAdvanced() { NotifyKernel(); }

// Offers the message to the target window and then to its parents up to the top-level window. True
// means it was consumed and must be neither translated nor dispatched.
bool PreTranslateWalk(MSG* msg) {
  for (HWND h = msg->hwnd; h;) {
    // Windows without a permanent CWnd are passed over, and the walk continues with their parents.
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(msg)) return true;
    if (!IsWindow(h)) return true;  // destroyed while looking: nothing left to deliver to
    Window* rec = Find(h);
    if (!rec || !rec->IsChild()) break;
    h = rec->parent;
  }
  if (CWinApp* app = AfxGetApp()) {
    CWnd* main = app->m_pMainWnd;
    // The main window's filter also sees messages of other top-level windows.
    if (main && main->m_hWnd && msg->hwnd && TopLevelOf(msg->hwnd) != main->m_hWnd &&
        main->PreTranslateMessage(msg))
      return true;
  }
  return false;
}

bool PumpReady() {
  MSG msg;
  while (NextMessage(&msg, true, false)) {
    if (msg.message == WM_QUIT) {
      // NextMessage has cleared the quit flag, so it is set again for the outer loop to end as
      // well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (!PreTranslateWalk(&msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return !QuitPosted(nullptr);
}

// ---- Input -----------------------------------------------------------------------
namespace {

// The time of the input being routed (unset: now).
std::optional<DWORD> g_inputTime;

void PostInput(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  // Records the host's event time where there is one, not the moment of routing.
  q.posted.push_back(MSG{hwnd, message, wp, lp, g_inputTime.value_or(Now32()), Ui().cursor});
}


}  // namespace

// Takes a point relative to the top-level window. With the window at (100, 50), the point (10, 20)
// is (110, 70) on the screen.
void RouteMouse(HWND topLevel, UINT message, POINT point, int clicks) {
  UiState& ui = Ui();
  Window* t = Find(topLevel);
  if (!t) return;
  POINT screen{t->rect.left + point.x, t->rect.top + point.y};
  ui.cursor = screen;

  // A window being dragged by its caption follows the mouse.
  if (ui.moving) {
    if (message == WM_MOUSEMOVE) {
      Window* m = Find(ui.moving);
      if (m)
        SetWindowPos(ui.moving, nullptr, ui.moveStartRect.left + screen.x - ui.moveStart.x,
                     ui.moveStartRect.top + screen.y - ui.moveStart.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
    if (message == WM_LBUTTONUP) {
      HWND m = ui.moving;
      // Cleared before the message is sent, so the handler already finds the move ended.
      ui.moving = nullptr;
      if (IsWindow(m)) SendMessage(m, WM_EXITSIZEMOVE, 0, 0);
      return;
    }
  }

  HWND under = HitTest(topLevel, point);
  // Capture gets the mouse even outside its window, while the leave check below still goes by the
  // window really under it.
  HWND target = ui.capture ? ui.capture : under;
  // While a modal dialog runs, its owner is disabled and HitTest gives nothing.
  if (!target) return;

  if (message != WM_MOUSEMOVE || under != ui.lastMouseWindow) {
    // Effective only for a move onto another window. The request is cleared first, so one request
    // gives one WM_MOUSELEAVE.
    if (ui.mouseTrack && ui.mouseTrack != under && message == WM_MOUSEMOVE) {
      HWND leave = ui.mouseTrack;
      ui.mouseTrack = nullptr;
      PostInput(leave, WM_MOUSELEAVE, 0, 0);
    }
  }
  ui.lastMouseWindow = under;

  UINT msg = message;
  // Updated before the message is built: a press includes its own button in wParam and a release
  // no longer does.
  if (message == WM_LBUTTONDOWN) ui.buttons |= MK_LBUTTON;
  if (message == WM_RBUTTONDOWN) ui.buttons |= MK_RBUTTON;
  if (message == WM_MBUTTONDOWN) ui.buttons |= MK_MBUTTON;
  if (message == WM_LBUTTONUP) ui.buttons &= ~MK_LBUTTON;
  if (message == WM_RBUTTONUP) ui.buttons &= ~MK_RBUTTON;
  if (message == WM_MBUTTONUP) ui.buttons &= ~MK_MBUTTON;
  if (clicks >= 2 && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)) {
    Window* tw = Find(target);
    // The second press becomes a double click only for window classes that ask for it; others see
    // two ordinary presses.
    if (tw && (tw->cls->style & CS_DBLCLKS)) msg = message == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
  }

  if (!ui.capture && under) {
    // The cursor shape is asked of the window under the mouse first.
    SendMessage(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, message));
    // The WM_SETCURSOR handler may have destroyed the target.
    if (!IsWindow(target)) return;
  }
  POINT local = screen;
  ScreenToClient(target, &local);
  if (message == WM_MOUSEWHEEL) {
    // For the wheel, clicks carries the signed distance, which goes into the high word, and the
    // position stays in screen coordinates; the other messages use the target's client
    // coordinates.
    PostInput(target, msg, MAKEWPARAM(ui.buttons, static_cast<WORD>(clicks)), MAKELPARAM(screen.x, screen.y));
    return;
  }
  PostInput(target, msg, ui.buttons, MAKELPARAM(local.x, local.y));
}

void HandleHostEvent(const HostEvent& e) {
  UiState& ui = Ui();
  g_inputTime = e.time;
  switch (e.kind) {
    case HostEvent::kMouseMove:
      RouteMouse(e.window, WM_MOUSEMOVE, POINT{e.x, e.y}, 0);
      break;
    case HostEvent::kMouseDown:
      // A press makes its window active only if it is enabled, so the disabled owner of a modal
      // dialog does not take over.
      if (Window* t = Find(e.window); t && t->Enabled()) ui.active = e.window;
      RouteMouse(e.window, e.button == 1 ? WM_RBUTTONDOWN : e.button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN,
                 POINT{e.x, e.y}, e.clicks);
      break;
    case HostEvent::kMouseUp:
      RouteMouse(e.window, e.button == 1 ? WM_RBUTTONUP : e.button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP,
                 POINT{e.x, e.y}, 1);
      break;
    case HostEvent::kMouseWheel:
      // One notch is 120 units, so wheel -2 arrives as -240.
      RouteMouse(e.window, WM_MOUSEWHEEL, POINT{e.x, e.y}, e.wheel * 120);
      break;
    case HostEvent::kKeyDown:
    case HostEvent::kKeyUp:
    case HostEvent::kChar: {
      // Keys go to the focus window only if it lies in the window the event came from; otherwise
      // that top-level window gets them itself.
      HWND target = ui.focus && TopLevelOf(ui.focus) == e.window ? ui.focus : e.window;
      if (!IsWindow(target) || !IsWindowEnabled(TopLevelOf(target))) break;
      UINT m = e.kind == HostEvent::kKeyDown ? WM_KEYDOWN : e.kind == HostEvent::kKeyUp ? WM_KEYUP : WM_CHAR;
      PostInput(target, m, e.code, e.kind == HostEvent::kKeyUp ? static_cast<LPARAM>(0xC0000001) : 1);
      break;
    }
    case HostEvent::kClose:
      if (IsWindow(e.window) && IsWindowEnabled(e.window)) PostInput(e.window, WM_CLOSE, 0, 0);
      break;
    case HostEvent::kQuit:
      PostQuitMessage(0);
      break;
  }
  // Reset, so that messages posted outside input routing do not pick up this event's time.
  g_inputTime.reset();
  (void)ui;
}

void InjectInputs(HWND hwnd, const HostEvent* events, std::size_t count) {
  HWND top = TopLevelOf(hwnd);
  if (!top) return;
  // Positions come in the client coordinates of hwnd. The offset is taken once, before any event
  // runs, so all of them use the layout as it was at the call.
  POINT o = OriginInTopLevel(hwnd);
  for (std::size_t i = 0; i < count; ++i) {
    HostEvent event = events[i];
    event.window = top;
    event.x += o.x;
    event.y += o.y;
    g_input.push_back(event);
  }
  // Handles the input before returning, so the caller can look at the result at once.
  PumpReady();
}

void InjectInput(HWND hwnd, HostEvent event) { InjectInputs(hwnd, &event, 1); }

// A single click is three events: move, press and release. A double click adds a press with count
// 2 and a release, which fills the array of five.
void InjectClick(HWND hwnd, int x, int y, int button, bool doubleClick) {
  HostEvent events[5];
  std::size_t count = 0;
  auto mouse = [&](HostEvent::Kind kind, int pressed, int clicks) {
    HostEvent& e = events[count++];
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = pressed;
    e.clicks = clicks;
  };
  mouse(HostEvent::kMouseMove, 0, 1);
  mouse(HostEvent::kMouseDown, button, 1);
  mouse(HostEvent::kMouseUp, button, 1);
  if (doubleClick) {
    mouse(HostEvent::kMouseDown, 0, 2);
    mouse(HostEvent::kMouseUp, 0, 1);
  }
  InjectInputs(hwnd, events, count);
}

// Gives no WM_CHAR, since TranslateMessage makes none; text needs kChar events.
void InjectKey(HWND hwnd, UINT vk) {
  HostEvent events[2];
  events[0].code = events[1].code = vk;
  events[0].kind = HostEvent::kKeyDown;
  events[1].kind = HostEvent::kKeyUp;
  InjectInputs(hwnd, events, 2);
}

// ---- Painting -----------------------------------------------------------------------
void InvalidateTopLevelRect(HWND topLevel, const CRect& rect) {
  Window* t = Find(topLevel);
  if (!t || rect.IsRectEmpty()) return;
  CRect r = rect;
  CRect all(0, 0, t->rect.Width(), t->rect.Height());
  r.IntersectRect(&r, &all);
  if (r.IsRectEmpty()) return;
  // Keeps one enclosing rectangle: (0,0)-(10,10) and (90,90)-(100,100) together make
  // (0,0)-(100,100) dirty.
  t->dirty.UnionRect(&t->dirty, &r);
}

// The resize is carried out here, on the next use, so several size changes in a row cost one.
// Reach the surface through this function, or its size may be out of date.
gdi::Surface& TopSurface(Window* topLevel) {
  if (topLevel->surfaceResized) {
    topLevel->surfaceResized = false;
    topLevel->surface.Resize(topLevel->rect.Width(), topLevel->rect.Height(), 0xFFFFFFFFu);
  }
  return topLevel->surface;
}

namespace {

void AddPresentArea(Window* t, const CRect& area) {
  CRect r = area;
  const gdi::Surface& surface = TopSurface(t);
  // Clipped to the surface after any pending resize, so the host is not given an area outside the
  // picture.
  r.IntersectRect(&r, CRect(0, 0, surface.width, surface.height));
  if (r.IsRectEmpty()) return;
  t->presentArea.UnionRect(&t->presentArea, &r);
  t->needsPresent = true;
}

}  // namespace

void MarkNeedsPresent(HWND hwnd) {
  if (Window* t = Find(TopLevelOf(hwnd))) AddPresentArea(t, CRect(0, 0, TopSurface(t).width, TopSurface(t).height));
}

namespace {

// Paints the window and then its children, so that children lie on top. Rectangles are in the
// coordinates of the top-level window.
void PaintOne(HWND hwnd, const CRect& dirty, gdi::Surface* surface) {
  Window* w = Find(hwnd);
  if (!w || !w->Visible()) return;
  CRect area = VisibleRectInTopLevel(hwnd);
  area.IntersectRect(&area, &dirty);
  if (area.IsRectEmpty()) return;
  // Copied before any handler runs, since a handler may create or destroy children; one that has
  // gone is skipped when the recursion looks it up.
  std::vector<HWND> kids = w->children;
  HRGN clip = VisibleRegion(hwnd, dirty);
  // A window whose own visible region is null skips its drawing, but its children are still
  // visited.
  if (clip) {
    POINT o = OriginInTopLevel(hwnd);
    HDC dc = gdi::CreateSurfaceDC(surface, o, clip);
    DeleteObject(clip);
    // Left here for BeginPaint, so that a WM_PAINT handler draws into the surface with this clip
    // and in its own client coordinates.
    w->paintDc = dc;
    w->paintRect = area - o;
    CallWindow(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // Looked up again after each call, because the handler may have destroyed the window and w
    // would dangle.
    if (Window* again = Find(hwnd)) {
      again->paintDc = dc;
      CallWindow(hwnd, WM_PAINT, 0, 0);
    }
    if (Window* again = Find(hwnd)) {
      again->paintDc = nullptr;
      again->paintRect = CRect();
    }
    DeleteDC(dc);
  }
  for (HWND k : kids) PaintOne(k, dirty, surface);
}

}  // namespace

void PaintTopLevel(HWND topLevel) {
  // Held so that the surface the DCs draw into outlives a handler that
  // destroys its own window while painting.
  std::shared_ptr<Window> keep = FindShared(topLevel);
  Window* t = keep.get();
  if (!t) return;
  if (t->Visible() && !t->dirty.IsRectEmpty()) {
    CRect dirty = t->dirty;
    // Cleared before painting, so areas a handler invalidates meanwhile stay recorded for the next
    // pass.
    t->dirty = CRect();
    PaintOne(topLevel, dirty, &TopSurface(t));
    t = Find(topLevel);
    if (!t) return;
    AddPresentArea(t, dirty);
  }
  // Reached without new painting too: drawing through GetDC or a moving drag image only asks for a
  // present.
  if (t->needsPresent && t->Visible()) PresentTopLevel(topLevel);
}

void PaintAllPending() {
  // A copy, because painting may open or close top-level windows.
  std::vector<HWND> tops = Ui().topLevels;
  for (HWND h : tops) PaintTopLevel(h);
}

namespace {

// With TC_FIRST_FRAME set, the wall-clock moment the host is first given a
// frame goes to standard error once ("first frame at SECONDS.MICROS"), for
// the start-up measure (scripts/startup-time).
void ReportFirstFrame() {
  static bool reported = false;
  if (reported) return;
  // Set before the variable is read, so the environment is asked once and not for each frame.
  reported = true;
  const char* wanted = std::getenv("TC_FIRST_FRAME");
  if (!wanted || !*wanted) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "first frame at %lld.%06ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
  std::fflush(stderr);
}

}  // namespace

void PresentTopLevel(HWND topLevel) {
  Window* t = Find(topLevel);
  if (!t) return;
  // Taken and cleared before the host is called, so changes made from now on are collected for the
  // next present.
  t->needsPresent = false;
  RECT changed = t->presentArea;
  t->presentArea = CRect();
  HIMAGELIST list = nullptr;
  int index = 0;
  POINT at{};
  if (GetDragImageState(&list, &index, &at)) {
    // The drag image is an overlay: drawn on a copy, never into the window.
    gdi::Surface copy = TopSurface(t);
    // The image position is on the screen: at (292, 192), in a window at (250, 150), it is drawn
    // at (42, 42). Each window shows the part that falls inside it.
    POINT o{at.x - t->rect.left, at.y - t->rect.top};
    CRect all(0, 0, copy.width, copy.height);
    HRGN clip = CreateRectRgnIndirect(&all);
    HDC dc = gdi::CreateSurfaceDC(&copy, POINT{0, 0}, clip);
    DeleteObject(clip);
    ImageList_Draw(list, index, dc, o.x, o.y, ILD_TRANSPARENT);
    DeleteDC(dc);
    // The overlay moves: the whole picture is shown.
    GetHost().Present(topLevel, copy, RECT{0, 0, copy.width, copy.height});
    ReportFirstFrame();
    return;
  }
  GetHost().Present(topLevel, TopSurface(t), changed);
  ReportFirstFrame();
}

namespace {
SurfaceReadObserver g_surfaceReadObserver = nullptr;
void* g_surfaceReadContext = nullptr;
}  // namespace

void SetSurfaceReadObserver(SurfaceReadObserver observer, void* context) {
  g_surfaceReadObserver = observer;
  g_surfaceReadContext = context;
}

const gdi::Surface* PaintedSurface(HWND topLevel) {
  if (!Find(topLevel)) return nullptr;
  if (g_surfaceReadObserver) g_surfaceReadObserver(g_surfaceReadContext, topLevel);
  // The observer may have destroyed the window, and so may the handlers run by the painting below.
  if (!Find(topLevel)) return nullptr;
  PaintTopLevel(topLevel);
  Window* t = Find(topLevel);
  return t ? &TopSurface(t) : nullptr;
}

}  // namespace wnd

using namespace wnd;

// ---- Sending and posting -----------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (IsUiThread()) {
    if (!IsWindow(hwnd)) return 0;
    return CallWindow(hwnd, msg, wp, lp);
  }
  // Another thread: queued for the UI thread; waits until it is handled or
  // the window goes away (a dead window fails at once).
  CheckThreadStop();
  // Checked on the calling thread, so a send to a dead window does not wait for the UI thread.
  if (!IsLiveHandle(hwnd)) return 0;
  auto s = std::make_shared<PendingSend>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wp = wp;
  s->lp = lp;
  Queue& q = Q();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.sends.push_back(s);
  }
  q.cv.notify_all();
  // The UI thread may sleep in a kernel wait or in the host, so both are woken once the send is
  // queued.
  NotifyKernel();
  GetHost().Wake();
  if (!WaitForSend(s)) return 0;
  return s->result;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  CheckThreadStop();
  Queue& q = Q();
  if (hwnd && !IsLiveHandle(hwnd)) return FALSE;
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.posted.push_back(MSG{hwnd, msg, wp, lp, 0, POINT{0, 0}});
  }
  q.cv.notify_all();
  NotifyKernel();
  // On the UI thread itself the loop is not asleep, so no wake is needed.
  if (!IsUiThread()) GetHost().Wake();
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wp, LPARAM lp) {
  Queue& q = Q();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    // Also keeps 0 from matching the UI thread's id while that is still unset.
    if (threadId == 0) return FALSE;
    // Takes the kernel lock while the queue lock is held. Code holding the kernel lock must
    // therefore not take the queue lock, or the two could deadlock.
    if (threadId == UiThreadId()) {
      q.posted.push_back(MSG{nullptr, msg, wp, lp, 0, POINT{0, 0}});
    } else {
      q.threadQueues[threadId].push_back(MSG{nullptr, msg, wp, lp, 0, POINT{0, 0}});
    }
  }
  q.cv.notify_all();
  NotifyKernel();
  if (!IsUiThread()) GetHost().Wake();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  if (!IsUiThread()) {
    // A worker ends only its own loop, through a WM_QUIT in its own queue.
    PostThreadMessage(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0);
    return;
  }
  Queue& q = Q();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.quit = true;
    q.quitCode = exitCode;
  }
  q.cv.notify_all();
}

DWORD GetQueueStatus(UINT flags) {
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  UINT bits = 0;
  if (!q.sends.empty()) bits |= QS_SENDMESSAGE;
  if (!q.posted.empty()) bits |= QS_POSTMESSAGE;
  bits &= flags;
  // The same bits fill both halves, so nothing distinguishes new messages from those already seen.
  return MAKELONG(bits, bits);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (!msg) return FALSE;
  if (!IsUiThread()) {
    CheckThreadStop();
    Queue& q = Q();
    std::lock_guard<std::mutex> lock(q.mutex);
    // Holds only what PostThreadMessage put there; window messages stay with the UI thread.
    auto it = q.threadQueues.find(GetCurrentThreadId());
    if (it == q.threadQueues.end() || it->second.empty()) return FALSE;
    *msg = it->second.front();
    if (remove & PM_REMOVE) it->second.pop_front();
    return TRUE;
  }
  // Without a filter the full order applies, so this call can also route input, fire timers and
  // paint.
  if (!hwnd && filterMin == 0 && filterMax == 0) return NextMessage(msg, (remove & PM_REMOVE) != 0, false) ? TRUE : FALSE;
  // A filtered look: only the posted queue.
  HandleSends();
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!Matches(*it, hwnd, filterMin, filterMax)) continue;
    *msg = *it;
    if (remove & PM_REMOVE) q.posted.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return FALSE;
  if (!IsUiThread()) {
    for (;;) {
      if (PeekMessage(msg, nullptr, 0, 0, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
      // Between looks the thread counts as blocked with a deadline, so it can be stopped here and
      // does not hold up virtual time.
      Sleep(10);
    }
  }
  NextMessage(msg, true, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) { return FALSE; }  // the host delivers characters as WM_CHAR itself

namespace wnd {
namespace {
std::atomic<DispatchObserver> g_dispatchObserver{nullptr};
std::atomic<void*> g_dispatchContext{nullptr};
}  // namespace

void SetDispatchObserver(DispatchObserver observer, void* context) {
  // Cleared first, so a dispatch that begins between these lines calls no observer, not the old
  // one with the new context.
  g_dispatchObserver = nullptr;
  g_dispatchContext = context;
  g_dispatchObserver = observer;
}
}  // namespace wnd

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (!IsWindow(msg->hwnd)) return 0;
  UiState& ui = Ui();
  // Kept for GetMessageTime and GetMessagePos, which the handler may call.
  ui.messageTime = msg->time;
  ui.messagePos = msg->pt;
  LRESULT result = 0;
  // A timer with a callback bypasses the window procedure, and the result stays 0.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
  } else {
    result = CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  // Called after the handler, so the observer sees its effects; the window may be gone by then.
  if (wnd::DispatchObserver observer = wnd::g_dispatchObserver) observer(wnd::g_dispatchContext, *msg);
  return result;
}

DWORD GetMessageTime() { return Ui().messageTime; }
DWORD GetMessagePos() { return MAKELONG(Ui().messagePos.x, Ui().messagePos.y); }
BOOL WaitMessage() {
  MSG m;
  // Not removed, so the next GetMessage or PeekMessage still returns it.
  NextMessage(&m, false, true);
  return TRUE;
}

UINT RegisterWindowMessage(LPCTSTR name) {
  static std::mutex mutex;
  static std::map<std::string, UINT> ids;
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  // Names are never taken out, so the count gives a free number: the first name gets
  // WM_REGISTERED_FIRST, the third that plus 2.
  UINT id = WM_REGISTERED_FIRST + static_cast<UINT>(ids.size());
  ids.emplace(name, id);
  return id;
}

SHORT GetKeyState(int vk) {
  UINT b = Ui().buttons;
  // The high bit means down, which makes the SHORT negative. Buttons follow the mouse messages
  // routed so far; the keyboard is not tracked, so keys read as up.
  if (vk == static_cast<int>(VK_LBUTTON)) return (b & MK_LBUTTON) ? static_cast<SHORT>(0x8000) : 0;
  if (vk == static_cast<int>(VK_RBUTTON)) return (b & MK_RBUTTON) ? static_cast<SHORT>(0x8000) : 0;
  return 0;
}
SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

// ---- Timers ---------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  Window* w = Find(hwnd);
  if (!w || w->dying) return 0;
  // A request for 1 ms at time 1000 is due at 1010.
  if (elapse < 10) elapse = 10;  // as USER_TIMER_MINIMUM
  UiState& ui = Ui();
  std::uint64_t due = GetHost().NowMs() + elapse;
  // Setting an id the window already has restarts that timer and adds no second one.
  for (Timer& t : w->timers) {
    if (t.id == id) {
      t.interval = elapse;
      t.due = due;
      t.proc = proc;
      t.seq = ++ui.timerSeq;
      return id ? id : 1;
    }
  }
  w->timers.push_back(Timer{id, elapse, due, ++ui.timerSeq, proc});
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  auto it = std::find_if(w->timers.begin(), w->timers.end(), [id](const Timer& t) { return t.id == id; });
  if (it == w->timers.end()) return FALSE;
  w->timers.erase(it);
  // A WM_TIMER already queued for it is dropped too.
  Queue& q = Q();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                [&](const MSG& m) { return m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id; }),
                 q.posted.end());
  return TRUE;
}

// ---- Painting API -------------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  HWND top = TopLevelOf(hwnd);
  // The rectangle comes in client coordinates and is shifted to the top-level window, then cut to
  // what is visible, so hidden parts cause no painting.
  POINT o = OriginInTopLevel(hwnd);
  CRect r = rect ? CRect(rect) : CRect(0, 0, w->rect.Width(), w->rect.Height());
  r.OffsetRect(o.x, o.y);
  CRect vis = VisibleRectInTopLevel(hwnd);
  r.IntersectRect(&r, &vis);
  InvalidateTopLevelRect(top, r);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* t = Find(TopLevelOf(hwnd));
  if (!t) return FALSE;
  if (!rect || TopLevelOf(hwnd) == hwnd) t->dirty = CRect();
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  // Paints all that is dirty in the whole top-level window, not just hwnd.
  if (!g_paintOnRead) PaintTopLevel(TopLevelOf(hwnd));
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (!Find(hwnd)) return FALSE;
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd) { return TRUE; }

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = Find(hwnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  // Inside the paint cycle the handler gets the DC made by PaintOne; its background has been
  // erased already, hence fErase is FALSE.
  if (w->paintDc) {
    ps->hdc = w->paintDc;
    ps->rcPaint = w->paintRect;
    ps->fErase = FALSE;
    ps->fRestore = TRUE;  // marks a DC the paint cycle owns
    return ps->hdc;
  }
  // Outside the paint cycle: a DC on the whole client area.
  ps->hdc = GetDC(hwnd);
  GetClientRect(hwnd, &ps->rcPaint);
  if (Window* t = Find(TopLevelOf(hwnd))) {
    CRect vis = VisibleRectInTopLevel(hwnd);
    (void)vis;
    (void)t;
  }
  return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  if (!ps->fRestore && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

namespace {

// The part of its top-level window each DC from GetDC(Ex) may draw in: shown
// again when it is released, should a present have come in between.
struct OpenDc {
  HDC dc;
  HWND top;
  CRect area;
};
std::vector<OpenDc> g_openDcs;

}  // namespace

HDC GetDCEx(HWND hwnd, HRGN extra, DWORD flags) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  HWND top = TopLevelOf(hwnd);
  Window* t = Find(top);
  if (!t) return nullptr;
  HRGN clip = VisibleRegion(hwnd, CRect());
  // An empty region and not a null one, so that a hidden window's DC draws nothing.
  if (!clip) clip = CreateRectRgn(0, 0, 0, 0);
  const POINT origin = OriginInTopLevel(hwnd);
  if ((flags & DCX_INTERSECTRGN) && extra) {
    HRGN shifted = CreateRectRgn(0, 0, 0, 0);
    // Works on a copy, because the shift to top-level coordinates must not change the caller's
    // region.
    CombineRgn(shifted, extra, nullptr, RGN_COPY);
    OffsetRgn(shifted, origin.x, origin.y);
    CombineRgn(clip, clip, shifted, RGN_AND);
    DeleteObject(shifted);
  }
  RECT box{};
  GetRgnBox(clip, &box);
  HDC dc = gdi::CreateSurfaceDC(&TopSurface(t), origin, clip);
  DeleteObject(clip);
  if (!dc) return nullptr;
  // Marked already now, so drawing is shown even if a present comes before the release.
  AddPresentArea(t, box);
  g_openDcs.push_back(OpenDc{dc, top, box});
  return dc;
}

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND hwnd, HDC dc) {
  if (!dc) return 0;
  // From here on dc serves only as a key for finding its entry.
  DeleteDC(dc);
  auto it = std::find_if(g_openDcs.begin(), g_openDcs.end(), [dc](const OpenDc& o) { return o.dc == dc; });
  if (it == g_openDcs.end()) {
    // For a DC not on record the drawn area is unknown, so the whole window is shown again.
    MarkNeedsPresent(hwnd);
    return 1;
  }
  // The window may have been destroyed while the DC was open; then only the entry is dropped.
  if (Window* t = Find(it->top)) AddPresentArea(t, it->area);
  g_openDcs.erase(it);
  return 1;
}

BOOL MessageBeep(UINT type) { return TRUE; }

// Turns Escape and Enter into the Cancel and OK commands. True means the key was used up and must
// not be dispatched.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!msg || msg->message != WM_KEYDOWN || !Find(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->wParam == VK_ESCAPE) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
  }
  if (msg->wParam == VK_RETURN) {
    Window* focus = Find(Ui().focus);
    // Enter must reach a multi-line edit field as a line break, so it is left to normal dispatch.
    if (focus && (focus->style & ES_MULTILINE) && focus->cls && focus->cls->name == "EDIT") return FALSE;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
  }
  return FALSE;
}
