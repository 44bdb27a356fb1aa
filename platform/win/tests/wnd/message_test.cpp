// Messages: posted ones in order and before input, registered ids, the
// pre-dispatch look of an owner at its children's messages, timers on the
// virtual clock, keyboard focus, mouse leave.

#include <thread>
#include <utility>
#include <vector>

#include "Fixture.h"

namespace {

// Checks the order and routing of messages, timers, keys and mouse events by letting small windows
// record what reaches them. The Messages fixture puts a Sink as a child into a Watcher: the
// Watcher sees the child's messages first and may consume them, and the Sink's handlers log the
// rest. Input and time come from the host, so clicks, keys and clock steps happen only when a test
// asks for them. The registered id below is shared by all these tests; the first SetUp fills it
// before any Sink window exists.
UINT g_registered = 0;

class Sink : public CWnd {
 public:
  // Message id and wParam in order of arrival; a left press is logged with 0.
  std::vector<std::pair<UINT, WPARAM>> got;
  std::vector<std::pair<DWORD, UINT_PTR>> ticks;
  // Key presses are stored as they come and characters with 0x10000 added, so the two cannot be
  // confused in one list.
  std::vector<UINT> keys;
  int leaves = 0;
  // The result 7 lets a test tell this handler's answer from a default of 0.
  LRESULT OnUser(WPARAM wp, LPARAM) {
    got.emplace_back(WM_USER + 1, wp);
    return 7;
  }
  LRESULT OnPlain(WPARAM wp, LPARAM) {
    got.emplace_back(301, wp);
    return 0;
  }
  LRESULT OnRegistered(WPARAM wp, LPARAM) {
    got.emplace_back(g_registered, wp);
    return 0;
  }
  void OnLButtonDown(UINT, CPoint) override { got.emplace_back(WM_LBUTTONDOWN, 0); }
  // The tick is logged before the kill check, so the tick that reaches killAt is still recorded.
  // With killAt at 0 the timer is never killed here.
  void OnTimer(UINT_PTR id) override {
    ticks.emplace_back(GetTickCount(), id);
    if (killAt && GetTickCount() >= killAt) KillTimer(id);
  }
  void OnKeyDown(UINT vk, UINT, UINT) override { keys.push_back(vk); }
  void OnChar(UINT ch, UINT, UINT) override { keys.push_back(0x10000 + ch); }
  // A tracking request ends once the leave message has been sent, so each move asks again.
  void OnMouseMove(UINT, CPoint) override {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&tme);
  }
  void OnMouseLeave() override { ++leaves; }
  // Built once, on the first call, on top of CWnd's own map.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap())
                                      .On(WM_USER + 1, &Sink::OnUser)
                                      .On(301, &Sink::OnPlain)
                                      .OnRegistered(g_registered, &Sink::OnRegistered);
    return &map;
  }
  DWORD killAt = 0;
};

class Watcher : public CWnd {
 public:
  HWND watched = nullptr;
  std::vector<UINT> seen;
  // FALSE lets a message go on to its window, TRUE ends it here. The message is noted before that
  // choice, so a swallowed one still shows up in seen.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->hwnd != watched) return FALSE;
    seen.push_back(msg->message);
    return msg->message == WM_RBUTTONDOWN;  // swallows right presses of the child
  }
};

class Messages : public HeadlessTest {
 protected:
  // The sink's handle exists only after Create, so watched is set last. The sink covers the
  // owner's top left 100 by 100: a click at (10, 10) hits it, while (200, 150) hits the owner
  // alone.
  void SetUp() override {
    HeadlessTest::SetUp();
    if (!g_registered) g_registered = RegisterWindowMessage("WM_DD_DRAGENTER");
    CreateTopLevel(owner, 300, 200);
    ASSERT_TRUE(sink.Create(nullptr, "sink", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &owner, 1));
    owner.watched = sink.m_hWnd;
  }
  // Declared before the sink, so the child window object is destroyed first.
  Watcher owner;
  Sink sink;
};

TEST_F(Messages, RegisteredIdsAreStablePerNameFromC000) {
  UINT a = RegisterWindowMessage("WM_DD_DRAGOVER");
  // 0xC000 is where Windows starts the range for registered messages.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("WM_DD_DRAGOVER"), a);
  EXPECT_NE(RegisterWindowMessage("WM_DD_DRAGDROP"), a);
  EXPECT_EQ(g_registered, RegisterWindowMessage("WM_DD_DRAGENTER"));
}

TEST_F(Messages, PostedMessagesArriveInOrderBeforeTheNextInput) {
  sink.PostMessage(WM_USER + 1, 1);
  sink.PostMessage(301, 2);
  sink.PostMessage(g_registered, 3);
  // The thread is joined before the click, so its posts 4 to 6 always follow 1 to 3 and the
  // expected order is fixed.
  std::thread other([this] {
    for (WPARAM i = 4; i <= 6; ++i) ::PostMessage(sink.m_hWnd, WM_USER + 1, i, 0);
  });
  other.join();
  host->Click(owner, 10, 10);  // queued input comes after what was posted
  std::vector<std::pair<UINT, WPARAM>> expected{{WM_USER + 1, 1}, {301, 2},         {g_registered, 3},
                                                {WM_USER + 1, 4}, {WM_USER + 1, 5}, {WM_USER + 1, 6},
                                                {WM_LBUTTONDOWN, 0}};
  EXPECT_EQ(sink.got, expected);
  EXPECT_EQ(sink.SendMessage(WM_USER + 1, 9), 7);  // sent: handled at once, with its result
}

TEST_F(Messages, AnOwnerSeesItsChildsMessagesBeforeTheyAreDispatched) {
  host->Click(owner, 10, 10);
  host->Click(owner, 10, 10, 1);
  // One click makes a move, a press and a release; the last argument 1 in the second call picks
  // the right button.
  EXPECT_EQ(owner.seen, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN,
                                           WM_RBUTTONUP}));
  ASSERT_EQ(sink.got.size(), 1u);  // the right press was consumed
  EXPECT_EQ(sink.got[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
}

// A click injected by a handler of an earlier click's first event (as a
// table script's next step may be) comes after that click whole.
class Clicker : public CWnd {
 public:
  std::vector<int> presses;  // x of each left press
  // The posted message overtakes the press still waiting from the first click, so OnInject runs in
  // the middle of that click. The injected press at x 40 must still come after the one at x 10.
  void OnMouseMove(UINT, CPoint) override {
    if (!moved) PostMessage(WM_USER + 2);
    moved = true;
  }
  LRESULT OnInject(WPARAM, LPARAM) {
    wnd::InjectClick(m_hWnd, 40, 10, 0, false);
    return 0;
  }
  void OnLButtonDown(UINT, CPoint p) override { presses.push_back(p.x); }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap()).On(WM_USER + 2, &Clicker::OnInject);
    return &map;
  }
  // Keeps the injected click's own move from posting again, which would inject clicks without end.
  bool moved = false;
};

TEST_F(HeadlessTest, AClickInjectedWhileAnotherIsHandledComesAfterIt) {
  Clicker clicker;
  CreateTopLevel(clicker, 100, 100);
  host->Click(clicker, 10, 10);
  EXPECT_EQ(clicker.presses, (std::vector<int>{10, 40}));
}

TEST_F(Messages, TimersFireInOrderOnVirtualTime) {
  sink.SetTimer(1, 100);
  host->RunFor(50);
  sink.SetTimer(2, 200);  // due at 250
  host->RunFor(450);
  // Timer 1 starts at 0 and fires every 100. Timer 2 starts at 50 with 200, so it fires at 250 and
  // 450. The two runs end at 500.
  std::vector<std::pair<DWORD, UINT_PTR>> expected{{100, 1}, {200, 1}, {250, 2}, {300, 1},
                                                   {400, 1}, {450, 2}, {500, 1}};
  EXPECT_EQ(sink.ticks, expected);
  // A timer set again restarts; a killed one stops.
  sink.ticks.clear();
  sink.SetTimer(1, 30);
  sink.KillTimer(2);
  // From 500 the new period of 30 gives 530, 560 and 590; the last reaches killAt and stops the
  // timer, so nothing fires at 620 or later.
  sink.killAt = 590;
  host->RunFor(100);
  EXPECT_EQ(sink.ticks, (std::vector<std::pair<DWORD, UINT_PTR>>{{530, 1}, {560, 1}, {590, 1}}));
  EXPECT_EQ(GetTickCount(), 600u);
}

class Sleeper : public CWnd {
 public:
  std::vector<DWORD> ticks;
  void OnTimer(UINT_PTR) override {
    ticks.push_back(GetTickCount());
    if (ticks.size() == 1) Sleep(300);  // on the UI thread: the clock moves on
  }
};

TEST_F(Messages, SleepOnTheUiThreadMovesTheClockOnNeverBack) {
  Sleeper s;
  ASSERT_TRUE(s.Create(nullptr, "s", WS_CHILD, CRect(0, 0, 1, 1), &owner, 2));
  s.SetTimer(1, 100);
  // The tick at 100 sleeps until 400, past the end of this run at 200, and the clock stays at 400.
  // The ticks missed meanwhile shrink to one at 400, and the next keeps to the old beat at 500.
  host->RunFor(200);
  EXPECT_EQ(GetTickCount(), 400u);
  host->RunFor(150);
  EXPECT_EQ(s.ticks, (std::vector<DWORD>{100, 400, 500}));  // the late tick comes once, at once
}

TEST_F(Messages, KeysGoToTheFocusAndMouseLeaveFollowsTracking) {
  sink.SetFocus();
  // The key is given to the owner's window but must arrive at the sink, which has the focus.
  host->Key(owner, VK_F12);
  host->Type(owner, "a三");
  // 0x4E09 is the Unicode code point of the typed character, so it arrives whole and not as UTF-8
  // bytes.
  EXPECT_EQ(sink.keys, (std::vector<UINT>{VK_F12, 0x10000 + 'a', 0x10000 + 0x4E09}));
  host->MouseMove(owner, 50, 50);
  EXPECT_EQ(sink.leaves, 0);
  host->MouseMove(owner, 200, 150);
  EXPECT_EQ(sink.leaves, 1);
}

}  // namespace
