// Threads: sends from another thread handled on the UI thread, cancelled when
// the window goes; a pump thread paced by virtual time; events and stopping.

#include <atomic>
#include <thread>

#include "Fixture.h"

namespace {

constexpr UINT WM_RUN_FRAME = WM_USER + 500;

class View : public CWnd {
 public:
  std::atomic<int> frames{0};
  std::atomic<DWORD> handlerThread{0};
  DWORD lastTick = 0;
  LRESULT OnFrame(WPARAM, LPARAM) {
    ++frames;
    handlerThread = GetCurrentThreadId();
    lastTick = GetTickCount();
    return 5;
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap()).On(WM_RUN_FRAME, &View::OnFrame);
    return &map;
  }
};

struct PumpArgs {
  HWND target;
  std::atomic<bool> run{true};
  std::atomic<int> sent{0};
  std::atomic<LRESULT> last{0};
};

DWORD PumpLoop(LPVOID p) {
  auto* a = static_cast<PumpArgs*>(p);
  while (a->run) {
    Sleep(10);
    a->last = SendMessage(a->target, WM_RUN_FRAME, 0, 0);
    ++a->sent;
  }
  return 3;
}

class Threads : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    CreateTopLevel(view, 100, 100);
  }
  View view;
};

TEST_F(Threads, APumpThreadRunsOneFramePerTenVirtualMilliseconds) {
  PumpArgs args;
  args.target = view.m_hWnd;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, PumpLoop, &args, 0, &id);
  ASSERT_NE(thread, nullptr);
  host->RunFor(100);
  EXPECT_EQ(view.frames, 10);
  EXPECT_EQ(view.lastTick, 100u);
  EXPECT_EQ(view.handlerThread, GetCurrentThreadId());
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(args.last, 5);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  // Stopping by the run flag: the UI thread's wait lets virtual time pass.
  args.run = false;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 3u);
  EXPECT_TRUE(CloseHandle(thread));
}

TEST_F(Threads, DestroyingTheWindowReleasesABlockedSendAndTerminateStopsTheThread) {
  PumpArgs args;
  args.target = view.m_hWnd;
  HANDLE thread = CreateThread(nullptr, 0, PumpLoop, &args, 0, nullptr);
  host->RunFor(30);
  int before = view.frames;
  EXPECT_EQ(before, 3);
  // The thread is now waiting in Sleep; let it reach its send, then destroy
  // the window from inside a handler, as a view does in WM_DESTROY.
  HWND h = view.m_hWnd;
  view.DestroyWindow();
  EXPECT_FALSE(IsWindow(h));
  host->RunFor(50);  // its sends now fail at once
  EXPECT_EQ(view.frames, before);
  EXPECT_EQ(args.last, 0);
  EXPECT_TRUE(TerminateThread(thread, 9));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 9u);
  CloseHandle(thread);
}

// A view stopping its pump thread in WM_DESTROY while the thread may be
// waiting in a send to that view: the send is given up and the thread ends.
class StoppingView : public View {
 public:
  HANDLE pump = nullptr;
  void OnDestroy() override {
    TerminateThread(pump, 0);
    CWnd::OnDestroy();
  }
};

struct EagerArgs {
  HWND target;
  std::atomic<bool> sending{false};
};

DWORD SendAtOnce(LPVOID p) {
  auto* a = static_cast<EagerArgs*>(p);
  for (;;) {
    a->sending = true;
    SendMessage(a->target, WM_RUN_FRAME, 0, 0);
  }
}

TEST_F(Threads, StoppingThePumpInWmDestroyDoesNotHang) {
  StoppingView v;
  CreateTopLevel(v, 50, 50);
  EagerArgs args;
  args.target = v.m_hWnd;
  v.pump = CreateThread(nullptr, 0, SendAtOnce, &args, 0, nullptr);
  while (!args.sending) std::this_thread::yield();
  v.DestroyWindow();
  EXPECT_EQ(WaitForSingleObject(v.pump, 0), WAIT_OBJECT_0);
  CloseHandle(v.pump);
}

TEST_F(Threads, AutoResetEventReleasesOneWaitPerSignal) {
  HANDLE ev = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  SetEvent(ev);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  DWORD t0 = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(ev, 250), WAIT_TIMEOUT);  // virtual time passes
  EXPECT_EQ(GetTickCount() - t0, 250u);
  EXPECT_TRUE(CloseHandle(ev));
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(ev));
}

DWORD WaitForever(LPVOID p) {
  WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
  return 1;
}

TEST_F(Threads, TerminateStopsAThreadBlockedInAWait) {
  HANDLE ev = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, WaitForever, ev, 0, nullptr);
  host->RunFor(10);
  EXPECT_TRUE(TerminateThread(thread, 4));
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 4u);
  CloseHandle(thread);
  CloseHandle(ev);
}

}  // namespace
