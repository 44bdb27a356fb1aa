/*
 * Feeds mouse and key input from a headless host to a drag manager and checks which messages its
 * owner window receives. The host's messages reach the owner's PreTranslateMessage, which hands
 * them to the manager first; the manager's notifications come back through the owner's WindowProc
 * and are stored in order. Two fields of the owner, its answer and whether it gives a payload,
 * steer whether a drag is accepted, and a shared counter shows when the manager deletes a payload.
 * The fixture creates the columns before it installs the manager, because the manager is given
 * their window handles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/drag/DragDropManager.h"
#include "common/tests/Headless.h"
#include "win/afxcmn.h"

namespace {

using common::CDragDropManager;
using common::tagDragRecord;

// Copies of the record's fields, kept because the record is only reached through the message's
// lParam; withRecord tells a null lParam from a record full of zeros.
struct Seen {
  UINT message;
  WPARAM wParam;
  HWND source, target;
  LONG x, y;
  bool withRecord;
};

class TestPayload : public common::CDragDropData {
 public:
  // The counter must outlive the payload, whose destructor writes to it; here it is a member of
  // the owner window.
  explicit TestPayload(int* deleted) : deleted_(deleted) {}
  ~TestPayload() override { ++*deleted_; }
  CImageList* CreateDragImage(CWnd* source, CRect& rect) override {
    rect.SetRect(0, 0, 30, 106);
    auto* list = new CImageList;
    list->Create(30, 106, ILC_COLOR24 | ILC_MASK, 0, 1);
    HBITMAP bitmap = ::CreateBitmap(30, 106, 1, 32, nullptr);
    ImageList_AddMasked(list->m_hImageList, bitmap, RGB(255, 0, 255));
    ::DeleteObject(bitmap);
    return list;
  }

 private:
  int* deleted_;
};

// A hand window that counts the presses that reach it.
class Column : public CWnd {
 public:
  int leftPresses = 0, rightPresses = 0;
  void OnLButtonDown(UINT, CPoint) override { ++leftPresses; }
  void OnRButtonDown(UINT, CPoint) override { ++rightPresses; }
};

// The owner: passes its children's messages to the manager first and records
// the manager's messages.
class View : public CWnd {
 public:
  CDragDropManager drag;
  std::vector<Seen> seen;
  LRESULT answer = 1;
  bool givePayload = true;
  int payloadsDeleted = 0;

  BOOL PreTranslateMessage(MSG* msg) override { return drag.PreTranslateMessage(msg) ? TRUE : FALSE; }
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == common::WM_DD_DRAGENTER || message == common::WM_DD_DRAGOVER ||
        message == common::WM_DD_DRAGDROP || message == common::WM_DD_DRAGABORT) {
      auto* r = reinterpret_cast<tagDragRecord*>(lp);
      seen.push_back(r ? Seen{message, wp, r->hSource, r->hTarget, r->x, r->y, true}
                       : Seen{message, wp, nullptr, nullptr, 0, 0, false});
      if (message == common::WM_DD_DRAGENTER) {
        // The payload goes into the record whatever the answer is, which lets a test refuse a drag
        // and still hand one over.
        if (givePayload) r->pData = new TestPayload(&payloadsDeleted);
        return answer;
      }
      return 0;
    }
    return CWnd::WindowProc(message, wp, lp);
  }
  // Runs of the same message count once, so the number of moves does not matter: enter, over,
  // over, abort gives enter, over, abort.
  std::vector<UINT> Kinds() const {
    std::vector<UINT> kinds;
    for (const Seen& s : seen)
      if (kinds.empty() || kinds.back() != s.message) kinds.push_back(s.message);
    return kinds;
  }
};

class DragDropTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(100, 100, 600, 400), nullptr, 0));
    HWND handles[CDragDropManager::kMaxWindows];
    for (int i = 0; i < CDragDropManager::kMaxWindows; ++i) {
      // Columns are 40 wide with gaps of 10; column 2, for example, starts at 10 + 100 = 110 in
      // the owner.
      CRect rect(10 + 50 * i, 10, 50 + 50 * i, 110);
      ASSERT_TRUE(columns[i].Create(nullptr, "column", WS_CHILD | WS_VISIBLE, rect, &view, 1000 + i));
      handles[i] = columns[i].m_hWnd;
    }
    ASSERT_TRUE(button.Create(nullptr, "button", WS_CHILD | WS_VISIBLE, CRect(10, 200, 60, 230), &view, 2000));
    view.drag.Install(&view, handles);
  }
  void TearDown() override {
    view.DestroyWindow();
    HeadlessFixture::TearDown();
  }
  // Press in column 0 and move far enough to start a drag.
  void StartDrag() {
    host->MouseDown(columns[0].m_hWnd, 10, 10);
    host->MouseMove(columns[0].m_hWnd, 30, 10);
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_EQ(view.drag.GetState(), CDragDropManager::kDragging);
  }
  static bool DragImageShown() { return wnd::GetDragImageState(nullptr, nullptr, nullptr); }

  View view;
  Column columns[CDragDropManager::kMaxWindows];
  Column button;
};

TEST_F(DragDropTest, DragStartsBeyondTheSystemDistance) {
  // The drag distance is 4: x must reach it, y must pass it.
  struct Case {
    int dx, dy;
    // Each axis is judged alone: (-3, -4) is five pixels away on the diagonal and still does not
    // start a drag.
    bool starts;
  } cases[] = {{3, 4, false}, {4, 0, true}, {0, 5, true}, {-4, 0, true}, {0, -4, false}, {-3, -4, false}};
  for (const Case& c : cases) {
    view.seen.clear();
    host->MouseDown(columns[0].m_hWnd, 20, 20);
    EXPECT_EQ(view.drag.GetState(), CDragDropManager::kCaptured);
    host->MouseMove(columns[0].m_hWnd, 20 + c.dx, 20 + c.dy);
    bool entered = !view.seen.empty() && view.seen[0].message == common::WM_DD_DRAGENTER;
    EXPECT_EQ(entered, c.starts) << c.dx << "," << c.dy;
    host->MouseUp(columns[0].m_hWnd, 20 + c.dx, 20 + c.dy);
    EXPECT_EQ(view.drag.GetState(), CDragDropManager::kIdle);
  }
  EXPECT_EQ(columns[0].leftPresses, 0) << "the window never sees the press";
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DragDropTest, DropOnAnotherColumnReportsEnterOverAndDrop) {
  StartDrag();
  ASSERT_FALSE(view.seen.empty());
  // The reference is read before the next input, since a further message may make the vector move
  // its elements.
  const Seen& enter = view.seen.front();
  EXPECT_EQ(enter.message, common::WM_DD_DRAGENTER);
  EXPECT_EQ(enter.wParam, 1000u);
  EXPECT_EQ(enter.source, columns[0].m_hWnd);
  EXPECT_EQ(enter.target, nullptr);
  // The press point in the source's own coordinates, not the point (30, 10) where the move began
  // the drag.
  EXPECT_EQ(enter.x, 10);
  EXPECT_EQ(enter.y, 10);
  EXPECT_TRUE(DragImageShown());

  host->MouseMove(columns[2].m_hWnd, 15, 20);
  const Seen& over = view.seen.back();
  EXPECT_EQ(over.message, common::WM_DD_DRAGOVER);
  EXPECT_EQ(over.target, columns[2].m_hWnd);
  EXPECT_EQ(over.x, 10 + 100 + 15) << "owner coordinates";
  EXPECT_EQ(over.y, 10 + 20);

  host->MouseUp(columns[2].m_hWnd, 15, 20);
  const Seen& drop = view.seen.back();
  EXPECT_EQ(drop.message, common::WM_DD_DRAGDROP);
  // The drop carries the target's id, 1000 + 2, where the enter message carried the source's.
  EXPECT_EQ(drop.wParam, 1002u);
  EXPECT_EQ(drop.source, columns[0].m_hWnd);
  EXPECT_EQ(drop.target, columns[2].m_hWnd);
  EXPECT_EQ(drop.x, 15) << "target coordinates";
  EXPECT_EQ(drop.y, 20);
  EXPECT_EQ(view.payloadsDeleted, 1);
  EXPECT_FALSE(DragImageShown());
  EXPECT_EQ(view.drag.GetState(), CDragDropManager::kIdle);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DragDropTest, ReleaseOverSourceOrElsewhereAborts) {
  struct Case {
    const char* where;
    HWND window;
    int x, y;
  } cases[] = {{"source", columns[0].m_hWnd, 5, 5},
               {"unregistered child", button.m_hWnd, 5, 5},
               {"view background", view.m_hWnd, 300, 250}};
  for (const Case& c : cases) {
    view.seen.clear();
    StartDrag();
    host->MouseMove(c.window, c.x, c.y);
    host->MouseUp(c.window, c.x, c.y);
    EXPECT_EQ(view.Kinds(), (std::vector<UINT>{common::WM_DD_DRAGENTER, common::WM_DD_DRAGOVER,
                                               common::WM_DD_DRAGABORT}))
        << c.where;
    // An abort comes with a null record, so a handler must not read the source or target from it.
    EXPECT_FALSE(view.seen.back().withRecord) << c.where;
    EXPECT_FALSE(DragImageShown()) << c.where;
  }
  // One payload per case, deleted although nothing was dropped.
  EXPECT_EQ(view.payloadsDeleted, 3);
}

TEST_F(DragDropTest, EscapeAbortsAndRightPressIsSwallowed) {
  StartDrag();
  host->MouseDown(columns[0].m_hWnd, 30, 10, 1);
  EXPECT_EQ(columns[0].rightPresses, 0);
  EXPECT_EQ(view.drag.GetState(), CDragDropManager::kDragging);
  ::SetFocus(columns[0].m_hWnd);
  host->KeyDown(columns[0].m_hWnd, VK_ESCAPE);
  EXPECT_EQ(view.seen.back().message, common::WM_DD_DRAGABORT);
  EXPECT_EQ(view.drag.GetState(), CDragDropManager::kIdle);
  EXPECT_FALSE(DragImageShown());
  EXPECT_EQ(view.payloadsDeleted, 1);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(DragDropTest, OwnerMayRefuseTheDrag) {
  // A drag needs both a nonzero answer and a payload; each case lacks at least one of them.
  struct Case {
    LRESULT answer;
    bool payload;
  } cases[] = {{0, false}, {1, false}, {0, true}};
  for (const Case& c : cases) {
    view.answer = c.answer;
    view.givePayload = c.payload;
    view.seen.clear();
    host->MouseDown(columns[1].m_hWnd, 10, 10);
    host->MouseMove(columns[1].m_hWnd, 30, 10);
    EXPECT_EQ(view.drag.GetState(), CDragDropManager::kIdle);
    EXPECT_EQ(view.Kinds(), std::vector<UINT>{common::WM_DD_DRAGENTER});
    EXPECT_FALSE(DragImageShown());
    // The manager is already idle; the release only leaves the button up for the next case.
    host->MouseUp(columns[1].m_hWnd, 30, 10);
  }
  EXPECT_EQ(view.payloadsDeleted, 1) << "a payload given with a refusal is not kept";
  EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
