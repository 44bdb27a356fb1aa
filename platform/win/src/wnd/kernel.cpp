// The KERNEL part the clients use for time and threads: the project clock
// (virtual under a test's host), threads, events, waits and critical sections.
// A thread is never killed: TerminateThread asks it to stop, and its next
// blocking call of the toolkit ends it; then it is joined.

#include <chrono>
#include <ctime>
#include <limits>
#include <list>
#include <thread>

#include "win/testing.h"
#include "wnd/state.h"

namespace wnd {

namespace {

// Runs threads, events and waits on top of the standard library, with handles that map to shared
// objects. Blocking calls come together in BlockUntil, which records what the thread waits for in
// its ThreadState, tests a predicate under the lock g_k and sleeps on g_cv until something
// notifies. Under virtual time the UI thread moves the clock itself, but only when the other
// toolkit threads are finished or blocked on something not yet ready. Stopping a thread sets a
// flag and notifies; the thread then throws from its blocking call and unwinds to its start
// routine. This value as a deadline means no time limit.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// Thrown inside a thread being stopped; caught by the thread's start routine.
struct ThreadStop {};

// The virtual destructor lets a handle hold different kinds of object, told apart by
// dynamic_pointer_cast.
struct KernelObject {
  virtual ~KernelObject() = default;
};

struct ThreadObject;

// What a toolkit thread is doing, for the UI thread's look at idleness.
struct ThreadState {
  // Shared by the ThreadObject and the running thread, so it stays valid when either of them goes
  // first.
  DWORD id = 0;
  bool blocked = false;
  // Points at the predicate of the BlockUntil call in progress, which lives in the waiter's frame;
  // it is reset before that call returns or throws.
  const std::function<bool(bool)>* ready = nullptr;
  std::uint64_t deadline = kNever;
  std::atomic<bool> stop{false};
  bool finished = false;
};

struct ThreadObject : KernelObject {
  // A thread still running when its last handle goes runs on by itself.
  ~ThreadObject() override {
    // Destroying a std::thread that is still joinable would end the whole program.
    if (thread.joinable()) thread.detach();
  }
  std::thread thread;
  std::shared_ptr<ThreadState> state = std::make_shared<ThreadState>();
  DWORD exitCode = STILL_ACTIVE;
  bool started = false;
  std::function<DWORD()> body;
};

struct EventObject : KernelObject {
  bool manualReset = false;
  bool signalled = false;
};

std::mutex g_k;  // guards everything below
std::condition_variable g_cv;
std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> g_handles;
// Only ever grows, so a closed handle's value is not given out again and a stale handle finds
// nothing.
std::uintptr_t g_nextHandle = 0x100000;
std::list<std::shared_ptr<ThreadState>> g_threads;  // running toolkit threads
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<int> g_threadStartsLeft{-1};  // negative: no limit
// Stays 0 until the UI thread first asks for its own id.
DWORD g_uiThreadId = 0;

thread_local DWORD t_threadId = 0;
// Set only in threads started here; it is empty on the UI thread, which therefore cannot be
// stopped this way.
thread_local std::shared_ptr<ThreadState> t_state;

// The caller holds g_k. The returned pointer keeps the object alive even if its handle is closed
// during a wait.
std::shared_ptr<KernelObject> Lookup(HANDLE h) {
  auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(h));
  return it == g_handles.end() ? nullptr : it->second;
}

HANDLE AddHandle(std::shared_ptr<KernelObject> obj) {
  std::uintptr_t key = g_nextHandle;
  g_nextHandle += 4;
  g_handles[key] = std::move(obj);
  return reinterpret_cast<HANDLE>(key);
}

// A thread counts as idle when it waits in the toolkit for something only
// the UI thread or more time can give.
bool ThreadIdleLocked(const ThreadState& t, std::uint64_t now) {
  if (t.finished) return true;
  if (!t.blocked || t.stop) return false;
  // Asks with false, so that looking at a waiter does not use up the auto-reset event it waits
  // for.
  if (t.ready && (*t.ready)(false)) return false;
  // A deadline already reached means the thread is about to run: one due at 500 is idle at 400 and
  // busy at 500. No deadline compares as later than any time.
  return t.deadline > now;
}

bool AllThreadsIdleLocked(std::uint64_t now) {
  // The calling thread leaves itself out, since it is running while it asks.
  for (auto& t : g_threads)
    if (t.get() != t_state.get() && !ThreadIdleLocked(*t, now)) return false;
  return true;
}

std::uint64_t NextThreadWakeLocked() {
  std::uint64_t best = kNever;
  for (auto& t : g_threads)
    if (t.get() != t_state.get() && !t->finished && t->blocked && t->deadline < best) best = t->deadline;
  return best;
}

}  // namespace

DWORD UiThreadId() {
  // GetCurrentThreadId may take g_k itself, and the mutex is not recursive, so this comes before
  // the lock below.
  if (IsUiThread()) return GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(g_k);
  return g_uiThreadId;
}

void NotifyKernel() {
  { std::lock_guard<std::mutex> lock(g_k); }
  g_cv.notify_all();
}

void CheckThreadStop() {
  // For calls that do not block, so that a thread which only posts or peeks can be stopped too.
  if (t_state && t_state->stop) throw ThreadStop{};
}

std::uint64_t NextThreadWake() {
  std::lock_guard<std::mutex> lock(g_k);
  return NextThreadWakeLocked();
}

bool WaitForThreadsIdle() {
  Host& host = GetHost();
  // With a real clock there is no need to hold time back for other threads, so nothing is waited
  // for.
  if (!host.IsVirtualTime()) return true;
  std::unique_lock<std::mutex> lock(g_k);
  // A thread busy outside the toolkit is given a while, then not waited for.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!AllThreadsIdleLocked(host.NowMs())) {
    if (g_cv.wait_until(lock, giveUp) == std::cv_status::timeout) return true;
  }
  return true;
}

// Returns true once ready(true) holds and false at the deadline. The predicate runs under g_k, so
// it must not take that lock or block; true lets it consume what it found, false only looks.
bool BlockUntil(const std::function<bool(bool)>& ready, std::uint64_t deadline) {
  Host& host = GetHost();
  bool ui = IsUiThread();
  std::unique_lock<std::mutex> lock(g_k);
  if (t_state) {
    t_state->blocked = true;
    t_state->ready = &ready;
    t_state->deadline = deadline;
  }
  // Declared after the lock and so destroyed before it: the state is reset under g_k on each way
  // out, the throw included, and no other thread can follow a dangling predicate pointer.
  struct Unblock {
    std::shared_ptr<ThreadState> s;
    ~Unblock() {
      if (s) {
        s->blocked = false;
        s->ready = nullptr;
        s->deadline = kNever;
      }
    }
  } unblock{t_state};
  // This thread may just have become idle, which is what WaitForThreadsIdle or a waiting UI thread
  // looks for.
  g_cv.notify_all();
  for (;;) {
    if (t_state && t_state->stop) throw ThreadStop{};
    // Tested before the deadline, so something that becomes ready exactly on time still counts as
    // success.
    if (ready(true)) return true;
    std::uint64_t now = host.NowMs();
    if (deadline != kNever && now >= deadline) return false;
    if (ui) {
      // Sends from other threads are still answered while the UI thread
      // waits, so that waiting for a thread that is sending cannot hang.
      lock.unlock();
      bool handled = HandleSendsNow();
      lock.lock();
      if (handled) continue;
    }
    if (host.IsVirtualTime()) {
      if (ui && AllThreadsIdleLocked(now)) {
        // Time passes while the UI thread waits and nothing else can run.
        std::uint64_t next = std::min(deadline, NextThreadWakeLocked());
        if (next != kNever && next > now) {
          lock.unlock();
          host.AdvanceClock(next - now);
          lock.lock();
          g_cv.notify_all();
          continue;
        }
      }
      // A thread waiting only for a notification (an event, a send, a thread
      // ending) sleeps until one comes, once a second regardless; one with a
      // virtual deadline looks at the clock every 50 ms.
      g_cv.wait_for(lock, std::chrono::milliseconds(ui ? 1 : deadline == kNever ? 1000 : 50));
    } else {
      // Until the deadline: every change a waiter looks for notifies (events,
      // sends, threads ending, stop requests); once a second regardless.
      std::uint64_t left = deadline == kNever ? 1000 : std::min<std::uint64_t>(deadline - now, 1000);
      g_cv.wait_for(lock, std::chrono::milliseconds(left));
    }
  }
}

}  // namespace wnd

using namespace wnd;

// ---- Time ----------------------------------------------------------------------------
DWORD GetTickCount() { return static_cast<DWORD>(GetHost().NowMs()); }
ULONGLONG GetTickCount64() { return GetHost().NowMs(); }

void Sleep(DWORD ms) {
  Host& host = GetHost();
  if (host.IsVirtualTime() && IsUiThread()) {
    // Nothing is waited for: the clock jumps, and the notification lets threads whose deadlines
    // have now passed wake up.
    host.AdvanceClock(ms);
    ClockAdvanced();
    return;
  }
  std::uint64_t deadline = host.NowMs() + ms;
  // A predicate that is never true leaves only the deadline or a stop to end the wait. Sleep(0)
  // returns at the first look at the clock.
  BlockUntil([](bool) { return false; }, deadline);
}

namespace {
void FillTime(const std::tm& tm, long ms, LPSYSTEMTIME out) {
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ms);
}
void GetTime(LPSYSTEMTIME out, bool local) {
  if (!out) return;
  // Takes the real date even under virtual time; the two clocks are not connected.
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  if (local) {
    localtime_r(&t, &tm);
  } else {
    gmtime_r(&t, &tm);
  }
  FillTime(tm, ms, out);
}
}  // namespace

void GetLocalTime(LPSYSTEMTIME time) { GetTime(time, true); }
void GetSystemTime(LPSYSTEMTIME time) { GetTime(time, false); }

// ---- Threads ---------------------------------------------------------------------------
DWORD GetCurrentThreadId() {
  // Ids start at 1, so 0 marks a thread that has none yet. On the UI thread the first call takes
  // g_k and must not be made with that lock held.
  if (t_threadId == 0) {
    t_threadId = g_nextThreadId++;
    if (IsUiThread()) {
      std::lock_guard<std::mutex> lock(g_k);
      g_uiThreadId = t_threadId;
    }
  }
  return t_threadId;
}

HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }
BOOL SetThreadPriority(HANDLE thread, int priority) { return TRUE; }

namespace {

void StartThreadObject(const std::shared_ptr<ThreadObject>& obj) {
  obj->started = true;
  {
    std::lock_guard<std::mutex> lock(g_k);
    // Registered before the thread exists, so that an idle check made right after the start
    // already counts it as busy.
    g_threads.push_back(obj->state);
  }
  // A weak pointer, so that the running thread does not keep the object alive; when the last
  // handle goes, the destructor can detach it.
  std::weak_ptr<ThreadObject> weak = obj;
  auto state = obj->state;
  auto body = obj->body;
  DWORD id = state->id;
  obj->thread = std::thread([state, body, weak, id] {
    // Taken over from the creator, so that the id handed out by CreateThread is the one the thread
    // reports itself.
    t_threadId = id;
    t_state = state;
    DWORD code = 0;
    try {
      code = body();
    } catch (const ThreadStop&) {
      code = 0;
    } catch (DWORD exitCode) {  // ExitThread
      code = exitCode;
    }
    // Finished flag, exit code and removal from the list change under one lock, so a waiter that
    // sees the thread finished also finds its exit code.
    std::lock_guard<std::mutex> lock(g_k);
    state->finished = true;
    if (auto o = weak.lock()) o->exitCode = code;
    g_threads.remove(state);
    g_cv.notify_all();
  });
}

HANDLE MakeThread(std::function<DWORD()> body, DWORD flags, DWORD* threadId) {
  // Counts down without a lock. A failed exchange reloads left and the tests run again: after
  // LimitThreadStarts(2) two creations succeed and the third returns null. A suspended creation
  // counts as well.
  for (int left = g_threadStartsLeft.load(); left >= 0;) {
    if (left == 0) return nullptr;
    if (g_threadStartsLeft.compare_exchange_weak(left, left - 1)) break;
  }
  auto obj = std::make_shared<ThreadObject>();
  obj->body = std::move(body);
  obj->state->id = g_nextThreadId++;
  if (threadId) *threadId = obj->state->id;
  HANDLE h;
  {
    std::lock_guard<std::mutex> lock(g_k);
    // Entered before the start, so the handle is in the table when the new thread first runs.
    h = AddHandle(obj);
  }
  if (!(flags & CREATE_SUSPENDED)) StartThreadObject(obj);
  return h;
}

std::shared_ptr<ThreadObject> LookupThread(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_k);
  return std::dynamic_pointer_cast<ThreadObject>(Lookup(h));
}

}  // namespace

void wnd::LimitThreadStarts(int allowed) { g_threadStartsLeft = allowed < 0 ? -1 : allowed; }

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, LPDWORD threadId) {
  if (!start) return nullptr;
  return MakeThread([start, param] { return start(param); }, flags, threadId);
}

std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* param,
                              unsigned flags, unsigned* threadId) {
  if (!start) return 0;
  DWORD id = 0;
  HANDLE h = MakeThread([start, param] { return static_cast<DWORD>(start(param)); }, flags, &id);
  if (threadId) *threadId = id;
  return reinterpret_cast<std::uintptr_t>(h);
}

// Leaves by exception, so destructors on the thread's stack run before the start routine takes the
// code.
void ExitThread(DWORD exitCode) { throw exitCode; }
void _endthreadex(unsigned exitCode) { ExitThread(exitCode); }

DWORD ResumeThread(HANDLE thread) {
  auto obj = LookupThread(thread);
  if (!obj) return static_cast<DWORD>(-1);
  if (!obj->started) {
    StartThreadObject(obj);
    // The result is the previous suspend count: 1 for a thread created suspended, 0 for one
    // already started.
    return 1;
  }
  return 0;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto obj = LookupThread(thread);
  if (!obj || !exitCode) return FALSE;
  // LookupThread has released g_k by now; taking it again inside that call would deadlock.
  std::lock_guard<std::mutex> lock(g_k);
  *exitCode = obj->state->finished ? obj->exitCode : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  auto obj = LookupThread(thread);
  if (!obj) return FALSE;
  // A thread ending itself cannot join itself, so it unwinds at once.
  if (obj->state->id == t_threadId) ExitThread(exitCode);
  obj->state->stop = true;
  // Wakes the thread if it sleeps in BlockUntil, where it then sees the flag and throws.
  NotifyKernel();
  // A suspended thread has no start routine to report its end, so it is marked finished here and
  // waits on it return.
  if (!obj->started) {
    std::lock_guard<std::mutex> lock(g_k);
    obj->state->finished = true;
    obj->exitCode = exitCode;
    return TRUE;
  }
  // Joined without g_k, which the ending thread needs. The exit code is written after the join,
  // because the start routine stores its own first.
  if (obj->thread.joinable()) obj->thread.join();
  std::lock_guard<std::mutex> lock(g_k);
  obj->exitCode = exitCode;
  return TRUE;
}

// ---- Events and waits ------------------------------------------------------------------------
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCTSTR name) {
  auto ev = std::make_shared<EventObject>();
  ev->manualReset = manualReset != FALSE;
  ev->signalled = initialState != FALSE;
  std::lock_guard<std::mutex> lock(g_k);
  return AddHandle(ev);
}

BOOL SetEvent(HANDLE event) {
  {
    std::lock_guard<std::mutex> lock(g_k);
    auto ev = std::dynamic_pointer_cast<EventObject>(Lookup(event));
    if (!ev) return FALSE;
    ev->signalled = true;
  }
  // Wakes all waiters; for an auto-reset event the first to test its predicate clears the signal
  // and the others sleep on.
  g_cv.notify_all();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::lock_guard<std::mutex> lock(g_k);
  auto ev = std::dynamic_pointer_cast<EventObject>(Lookup(event));
  if (!ev) return FALSE;
  ev->signalled = false;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD timeoutMs) {
  std::shared_ptr<KernelObject> obj;
  {
    std::lock_guard<std::mutex> lock(g_k);
    obj = Lookup(object);
  }
  if (!obj) return WAIT_FAILED;
  std::function<bool(bool)> ready;
  if (auto ev = std::dynamic_pointer_cast<EventObject>(obj)) {
    // Called under the kernel lock: an auto-reset event releases one waiter.
    ready = [ev](bool take) {
      if (!ev->signalled) return false;
      if (take && !ev->manualReset) ev->signalled = false;
      return true;
    };
  } else if (auto th = std::dynamic_pointer_cast<ThreadObject>(obj)) {
    auto state = th->state;
    // Captures the state, not the thread object, and ignores take: a finished thread stays
    // finished for later waits.
    ready = [state](bool) { return state->finished; };
  } else {
    return WAIT_FAILED;
  }
  Host& host = GetHost();
  std::uint64_t deadline = timeoutMs == INFINITE ? kNever : host.NowMs() + timeoutMs;
  // A poll tests once and never enters BlockUntil, so it moves no clock and answers no sends.
  if (timeoutMs == 0) {
    std::lock_guard<std::mutex> lock(g_k);
    return ready(true) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
  }
  bool ok = BlockUntil(ready, deadline);
  // The finished flag is set shortly before the thread really ends, so the join lets its last
  // steps complete.
  if (auto th = std::dynamic_pointer_cast<ThreadObject>(obj); ok && th && th->thread.joinable() &&
                                                             th->thread.get_id() != std::this_thread::get_id())
    th->thread.join();
  return ok ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE object) {
  std::shared_ptr<KernelObject> obj;
  {
    std::lock_guard<std::mutex> lock(g_k);
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(object));
    // Values not in this table are passed on as file handles.
    if (it == g_handles.end()) return CloseFileHandle(object);
    obj = it->second;
    // Other holders, such as a wait in progress, keep the object; only the handle ends here.
    g_handles.erase(it);
  }
  if (auto th = std::dynamic_pointer_cast<ThreadObject>(obj); th && th->thread.joinable()) {
    // The thread runs on without its handle.
    if (th->thread.get_id() == std::this_thread::get_id()) {
      th->thread.detach();
    } else {
      bool finished;
      {
        std::lock_guard<std::mutex> lock(g_k);
        finished = th->state->finished;
      }
      if (finished) {
        // A finished thread is joined because little of it is left to wait for; one still at work
        // is detached so that closing does not block.
        th->thread.join();
      } else {
        th->thread.detach();
      }
    }
  }
  return TRUE;
}

// ---- Critical sections --------------------------------------------------------------------------
void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  // Recursive, because a thread may enter a critical section it already owns; each entry needs its
  // own leave.
  if (cs) cs->impl = new std::recursive_mutex();
}
void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs && cs->impl) {
    delete static_cast<std::recursive_mutex*>(cs->impl);
    cs->impl = nullptr;
  }
}
void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs && cs->impl) static_cast<std::recursive_mutex*>(cs->impl)->lock();
}
void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs && cs->impl) static_cast<std::recursive_mutex*>(cs->impl)->unlock();
}
LONG InterlockedIncrement(LONG volatile* value) {
  // Gives the new value, as does the decrement, so a reference count can be tested for 0 from the
  // result. InterlockedExchange gives the old one.
  return __atomic_add_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedDecrement(LONG volatile* value) {
  return __atomic_sub_fetch(const_cast<LONG*>(value), 1, __ATOMIC_SEQ_CST);
}
LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(const_cast<LONG*>(target), value, __ATOMIC_SEQ_CST);
}
