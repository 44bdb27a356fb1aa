// The window tree: which window a click reaches (z-order, visibility,
// disabled state, regions, capture), creation and destruction, moving a
// window by its caption.

#include <vector>

#include "Fixture.h"
#include "win/wingdi.h"

namespace {

// A child that records the mouse messages it gets, in its own coordinates.
class Probe : public CWnd {
 public:
  // The point is in the client coordinates of the window that got the message, not of the window
  // the test clicked on.
  struct Hit {
    UINT message;
    CPoint point;
  };
  std::vector<Hit> hits;
  // extra replaces the default rather than adding to it: 0 makes a hidden child, and a visible but
  // disabled one has to pass both flags.
  BOOL CreateAt(CWnd* parent, const CRect& r, UINT id, DWORD extra = WS_VISIBLE) {
    return Create(nullptr, "probe", WS_CHILD | extra, r, parent, id);
  }
  void OnLButtonDown(UINT, CPoint p) override { hits.push_back({WM_LBUTTONDOWN, p}); }
  void OnLButtonUp(UINT, CPoint p) override { hits.push_back({WM_LBUTTONUP, p}); }
  void OnRButtonDown(UINT, CPoint p) override { hits.push_back({WM_RBUTTONDOWN, p}); }
};

// Parent of the probes and the button. Besides mouse hits it logs command ids in the order they
// arrive: 100 through its own handler, 200 to 210 through the range handler, which is given the
// id.
class Board : public Probe {
 public:
  std::vector<UINT> commands;
  void OnStart() { commands.push_back(100); }
  void OnAny(UINT id) { commands.push_back(id); }
  const MessageMap* GetMessageMap() const override {
    // Starts from Probe's map, so messages without an entry here can still find the base handlers.
    // Being static, it is built on the first call and shared by every Board.
    static const MessageMap map = MessageMap(Probe::GetMessageMap())
                                      .OnCommand(100, &Board::OnStart)
                                      .OnCommandRange(200, 210, &Board::OnAny);
    return &map;
  }
};

class WindowTree : public HeadlessTest {
 protected:
  // The board starts at the origin of top's client area and has its size, so a point has the same
  // numbers in both. The tests rely on these rectangles for their expected coordinates.
  void SetUp() override {
    HeadlessTest::SetUp();
    CreateTopLevel(top, 400, 300);
    ASSERT_TRUE(board.CreateAt(&top, CRect(0, 0, 400, 300), 1));
    ASSERT_TRUE(button.Create("Start", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &board, 100));
    ASSERT_TRUE(lower.CreateAt(&board, CRect(200, 100, 300, 200), 2));
    // Overlaps lower in the square from (250, 150) to (300, 200). The explicit raise that follows
    // settles which of the two is on top there.
    ASSERT_TRUE(upper.CreateAt(&board, CRect(250, 150, 350, 250), 3));
    ::SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(hidden.CreateAt(&board, CRect(10, 100, 60, 150), 4, 0));
    ASSERT_TRUE(disabled.CreateAt(&board, CRect(70, 100, 120, 150), 5, WS_VISIBLE | WS_DISABLED));
    ASSERT_TRUE(round.CreateAt(&board, CRect(10, 200, 110, 300), 6));
    // The region is in the window's own coordinates: a circle of radius 50 around (50, 50). The
    // corners of the 100 by 100 rectangle lie outside it.
    round.SetWindowRgn(CreateEllipticRgn(0, 0, 100, 100), TRUE);
  }
  CWnd top;
  Board board;
  CButton button;
  Probe lower, upper, hidden, disabled, round;
};

// For (270, 170) both lower and upper contain the point; upper is on top and sees it as (270 -
// 250, 170 - 150) = (20, 20). A child that cannot take the click does not swallow it: the board
// gets it in its own coordinates.
TEST_F(WindowTree, ClickReachesTheTopmostVisibleEnabledWindowUnderThePoint) {
  struct Case {
    CPoint at;          // board coordinates
    Probe* expected;    // who gets the press
    CPoint local;       // in its coordinates
  };
  const Case cases[] = {
      {{220, 120}, &lower, {20, 20}},   // only the lower one
      {{270, 170}, &upper, {20, 20}},   // overlap: the one on top
      {{20, 110}, &board, {20, 110}},   // hidden child: its parent
      {{80, 110}, &board, {80, 110}},   // disabled child: its parent
      {{60, 250}, &round, {50, 50}},    // inside the region
      {{12, 202}, &board, {12, 202}},   // in the rectangle, outside the ellipse
  };
  Probe* all[] = {&board, &lower, &upper, &hidden, &disabled, &round};
  for (const Case& c : cases) {
    // The probes live through all the cases, so the hits of the previous click have to go first.
    for (Probe* p : all) p->hits.clear();
    host->Click(board, c.at.x, c.at.y);
    // A click is a press and a release, hence two hits. The assertion ends the test before hits[0]
    // could be read from an empty vector.
    ASSERT_EQ(c.expected->hits.size(), 2u) << c.at.x << "," << c.at.y;
    EXPECT_EQ(c.expected->hits[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(c.expected->hits[0].point, c.local);
    for (Probe* p : all) {
      if (p != c.expected) {
        EXPECT_TRUE(p->hits.empty()) << c.at.x << "," << c.at.y;
      }
    }
  }
}

TEST_F(WindowTree, ButtonClickSendsItsCommandToTheParent) {
  host->Click(board, 50, 20);
  EXPECT_EQ(board.commands, std::vector<UINT>{100});
  // Pressed on the button, released outside: no click.
  host->MouseDown(board, 50, 20);
  host->MouseMove(board, 200, 20);
  host->MouseUp(board, 200, 20);
  EXPECT_EQ(board.commands.size(), 1u);
  // A disabled button gives nothing either.
  button.EnableWindow(FALSE);
  host->Click(board, 50, 20);
  EXPECT_EQ(board.commands.size(), 1u);
  ::SendMessage(board, WM_COMMAND, MAKEWPARAM(205, BN_CLICKED), 0);
  // No button has the id 205; the message is sent by hand to show that the range entry passes on
  // the id itself.
  EXPECT_EQ(board.commands.back(), 205u);
}

TEST_F(WindowTree, CaptureTakesTheMouseWherever) {
  lower.SetCapture();
  host->Click(board, 10, 290);
  ASSERT_EQ(lower.hits.size(), 2u);
  // (10, 290) less the origin of lower at (200, 100) gives (-190, 190): under capture the point
  // stays relative to the capturing window and may be negative.
  EXPECT_EQ(lower.hits[0].point, CPoint(-190, 190));
  EXPECT_TRUE(round.hits.empty());
  ReleaseCapture();
  // This is the centre of round, so once capture is released the ordinary search by position finds
  // it again.
  host->Click(board, 60, 250);
  EXPECT_EQ(round.hits.size(), 2u);
}

// Without flags a hidden child is found like a visible one. When no child qualifies the answer is
// the parent itself, and null is left for points outside it, such as x = 500 on a board 400 wide.
TEST_F(WindowTree, ChildWindowFromPointSaysWhetherHiddenChildrenCount) {
  EXPECT_EQ(board.ChildWindowFromPoint(CPoint(20, 110))->m_hWnd, hidden.m_hWnd);
  EXPECT_EQ(board.ChildWindowFromPoint(CPoint(20, 110), CWP_SKIPINVISIBLE)->m_hWnd, board.m_hWnd);
  EXPECT_EQ(board.ChildWindowFromPoint(CPoint(270, 170))->m_hWnd, upper.m_hWnd);
  EXPECT_EQ(board.ChildWindowFromPoint(CPoint(500, 10)), nullptr);
  // Moving the lower one to the top changes who is found in the overlap.
  lower.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The two flags make the call ignore its zero position and size, so only the z-order has
  // changed.
  EXPECT_EQ(board.ChildWindowFromPoint(CPoint(270, 170))->m_hWnd, lower.m_hWnd);
}

TEST_F(WindowTree, GeometryAndRelatives) {
  CRect r;
  upper.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(350, 250, 450, 350));  // top at (100, 100) on the screen
  CPoint p(5, 5);
  upper.ClientToScreen(&p);
  // The origin of upper on the screen is (100 + 250, 100 + 150) = (350, 250), so (5, 5) becomes
  // (355, 255). Taking off the board's origin at (100, 100) then gives (255, 155).
  EXPECT_EQ(p, CPoint(355, 255));
  board.ScreenToClient(&p);
  EXPECT_EQ(p, CPoint(255, 155));
  EXPECT_EQ(board.GetDlgItem(3)->m_hWnd, upper.m_hWnd);
  EXPECT_EQ(upper.GetParent(), &board);
  EXPECT_EQ(upper.GetTopLevelParent(), &top);
  upper.MoveWindow(0, 0, 10, 10);
  upper.GetClientRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 10, 10));
}

class Refuser : public CWnd {
 public:
  // Returning -1 refuses the window: Create fails, and neither the object nor the parent keeps a
  // trace of it.
  int OnCreate(LPCREATESTRUCT) override { return -1; }
};

// Writes three stages of destruction to a log that several windows share, so that their relative
// order can be checked. The log is not owned and must outlive the window.
class Recorder : public CWnd {
 public:
  explicit Recorder(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void OnDestroy() override { m_log->push_back("destroy " + m_name); }
  void OnNcDestroy() override { m_log->push_back("ncdestroy " + m_name); }
  void PostNcDestroy() override { m_log->push_back("gone " + m_name); }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

TEST_F(WindowTree, CreationCanBeRefusedAndDestructionRunsInOrder) {
  Refuser refuser;
  EXPECT_FALSE(refuser.Create(nullptr, "x", WS_CHILD, CRect(0, 0, 10, 10), &board, 9));
  EXPECT_EQ(refuser.m_hWnd, nullptr);
  EXPECT_EQ(board.GetDlgItem(9), nullptr);

  std::vector<std::string> log;
  Recorder parent(&log, "parent"), child(&log, "child");
  ASSERT_TRUE(parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &board, 20));
  ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 21));
  // Kept aside because destruction sets child.m_hWnd to null.
  HWND childHandle = child.m_hWnd;
  // Still running when the window is destroyed; the 300 ms at the end would cover three of its
  // periods.
  parent.SetTimer(1, 100);
  parent.DestroyWindow();
  // WM_DESTROY goes from the parent down, while WM_NCDESTROY finishes the child before the parent.
  // So a parent's OnDestroy runs while its children still exist, and its OnNcDestroy after they
  // are gone.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy parent", "destroy child", "ncdestroy child", "gone child",
                                           "ncdestroy parent", "gone parent"}));
  EXPECT_FALSE(::IsWindow(childHandle));
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_FALSE(::PostMessage(childHandle, WM_USER, 0, 0));
  host->RunFor(300);  // the dead window's timer is gone with it
}

class DragByCaption : public CWnd {
 public:
  // Turns a press in the client area into one on the caption. It is posted, so this handler
  // returns before the move starts.
  void OnLButtonDown(UINT, CPoint p) override { PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y)); }
};

// The window starts at (50, 60), so the press is at (60, 70) on the screen and the move goes to
// (90, 90). That shift of (30, 20) takes the corner to (80, 80).
TEST_F(WindowTree, CaptionPressMovesTheWindowWithTheMouse) {
  DragByCaption w;
  CreateTopLevel(w, 200, 100, 50, 60);
  host->MouseDown(w, 10, 10);
  host->MouseMove(w, 40, 30);  // client coordinates of the window where it is now
  CRect r;
  w.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(80, 80));
  host->MouseUp(w, 40, 30);
  // After the release the mouse must no longer drag the window along.
  host->MouseMove(w, 100, 100);
  w.GetWindowRect(&r);
  EXPECT_EQ(r.TopLeft(), CPoint(80, 80));
}

TEST_F(WindowTree, ScreenMetricsComeFromTheHost) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXDRAG), 4);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1040));
  host->SetScreen(1024, 768);
  // Set separately from the screen size; the check below reads the new bottom edge, 738, rather
  // than the screen's 768.
  host->SetWorkArea(RECT{0, 0, 1024, 738});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.bottom, 738);
}

}  // namespace

namespace {

// Ends the program on its first timer tick in one of two ways: a nonzero code posts WM_QUIT and
// leaves the window alive, zero destroys the window. It deletes itself at the end of destruction,
// so it must be created with new.
class CloseLater : public CWnd {
 public:
  int code = 0;
  void OnTimer(UINT_PTR) override {
    if (code) {
      PostQuitMessage(code);
    } else {
      DestroyWindow();
    }
  }
  void PostNcDestroy() override { delete this; }
};

class TimedApp : public CWinApp {
 public:
  explicit TimedApp(int code) : CWinApp("timed"), m_code(code) {}
  BOOL InitInstance() override {
    auto* w = new CloseLater();
    w->code = m_code;
    if (!w->CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0)) return FALSE;
    w->SetTimer(1, 1000);
    m_pMainWnd = w;
    return TRUE;
  }
  int m_code;
};

// With code 0 the tick after 1000 ms destroys the main window, which clears m_pMainWnd and ends
// the loop with 0. With code 3 the loop ends while the window still exists.
TEST_F(WindowTree, ApplicationLoopRunsOnVirtualTimeUntilTheMainWindowGoes) {
  DWORD start = GetTickCount();
  {
    TimedApp app(0);
    char name[] = "timed";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(app.RunApplication(1, argv), 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
  }
  EXPECT_EQ(GetTickCount() - start, 1000u);
  {
    TimedApp app(3);  // WM_QUIT's code is the program's exit code
    char name[] = "timed";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(app.RunApplication(1, argv), 3);
    EXPECT_EQ(AfxGetMainWnd(), app.m_pMainWnd);
    // WM_QUIT did not destroy the window, so it is done here, while the application object still
    // exists; the window then deletes itself.
    app.m_pMainWnd->DestroyWindow();
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  DrainQuit();
}

}  // namespace
