// The table view seated at a table of four through the frame: names, the
// countdown's seat, the buttons and the view's own timers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/testing/Canvas.h"
#include "mabrel/app/GameClientView.h"
#include "mabrel/controls/ControlMessages.h"
#include "mabrel/protocol/Protocol.h"
#include "mahjong/view/SeatPanel.h"
#include "platform/frame/GameFrameApp.h"
#include "platform/frame/testing/TableHarness.h"

namespace mabrel::test {
namespace {

// A frame dialog holding nothing but the view and recording what the view's
// buttons send it.
class CViewHostDlg : public CGameFrameDlg {
 public:
  CViewHostDlg() : CGameFrameDlg(&view) {}
  bool InitGameClient() override { return true; }
  void ResetGameClient() override {}
  bool OnGameCommand(WORD, const void*, WORD) override { return true; }
  bool OnGameScene(BYTE, bool, const void*, WORD) override { return true; }
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message >= WM_USER && message < WM_USER + 1000) received.push_back({message, wp, lp});
    return CGameFrameDlg::WindowProc(message, wp, lp);
  }
  struct Message {
    UINT message;
    WPARAM wp;
    LPARAM lp;
  };
  std::vector<Message> received;
  CGameClientView view;
};

class CViewHostApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CViewHostDlg; }
};

tctest::TableOptions FourSeats(std::vector<std::string> names) {
  tctest::TableOptions o;
  o.meChair = 2;  // view seats are the chairs
  o.names = std::move(names);
  o.genders = {1, 2, 1, 2};
  return o;
}

class SeatedViewTest : public ::testing::Test {
 protected:
  using Table = tctest::TableHarness<CViewHostApp, CViewHostDlg>;
  std::unique_ptr<Table> Seat(std::vector<std::string> names) {
    auto t = std::make_unique<Table>(tctest::ClientFolders{"mabrel_seated_view_test", TC_PROGRAM_DIR, TC_PROGRAM_RES_DIR},
                                     FourSeats(std::move(names)));
    CGameClientView& v = t->dlg->view;
    CRect rc;
    v.GetClientRect(&rc);
    w = rc.Width();
    h = rc.Height();
    return t;
  }
  std::unique_ptr<tctest::Canvas> Paint(CGameClientView& v) {
    auto c = std::make_unique<tctest::Canvas>(w, h);
    v.DrawTableView(&c->dc, w, h);
    return c;
  }
  // The name box of a seat's panel, short of the seat flag.
  static std::unique_ptr<tctest::Canvas> NameArea(const tctest::Canvas& c, CPoint panel) {
    auto a = std::make_unique<tctest::Canvas>(95, 18);
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 95; ++x) a->surface.Row(y)[x] = c.surface.At(panel.x + 20 + x, panel.y + 8 + y);
    return a;
  }
  int w = 0, h = 0;
};

// Names are fitted to the panel by drawn width at whole characters: two
// long names alike up to the cut are drawn alike, short ones whole.
TEST_F(SeatedViewTest, NamesFittedByDrawnWidth) {
  auto t = Seat({"一二三四五六七八九十", "一二三四五六七八九十甲乙", "ABCDEFG", "ABCDEFGX"});
  CGameClientView& v = t->dlg->view;
  auto shot = Paint(v);
  auto a0 = NameArea(*shot, v.m_ptUserPanel[0]), a1 = NameArea(*shot, v.m_ptUserPanel[1]);
  auto a2 = NameArea(*shot, v.m_ptUserPanel[2]), a3 = NameArea(*shot, v.m_ptUserPanel[3]);
  EXPECT_EQ(a0->Diff(*a1), 0);
  EXPECT_GT(a2->Diff(*a3), 20);
  EXPECT_GT(a0->Diff(*a2), 20);
  CDC* dc = v.GetDC();
  CFont font;
  font.CreatePointFont(100, "宋体");
  dc->SelectObject(&font);
  const std::string shown = mahjong::SeatName(dc, *t->dlg->GetUserData(0), kNameWidth);
  EXPECT_LE(dc->GetTextExtent(shown.c_str(), static_cast<int>(shown.size())).cx, kNameWidth);
  EXPECT_EQ(shown.rfind("..") + 2, shown.size()) << shown;
  v.ReleaseDC(dc);
}

// The start button sends IDM_START and clears the sea-bottom prompt; take
// and decline send their answers, the trustee button its toggle.
TEST_F(SeatedViewTest, ButtonsSendTheirMessages) {
  auto t = Seat({"东家", "南家", "西家", "北家"});
  CGameClientView& v = t->dlg->view;
  v.SetSeaBottomPrompt(true);
  for (CSkinButton* b : {&v.StartButton(), &v.TakeButton(), &v.DeclineButton(), &v.TrusteeButton()}) {
    b->ShowWindow(SW_SHOW);
    b->EnableWindow(TRUE);
    t->host.Click(*b, 5, 5);
    t->host.Pump();
  }
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {IDM_START, 0}, {IDM_SEA_BOTTOM, 0}, {IDM_SEA_BOTTOM, 1}, {IDM_TRUSTEE, 0}};
  ASSERT_EQ(t->dlg->received.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(t->dlg->received[i].message, want[i].first) << i;
    EXPECT_EQ(t->dlg->received[i].wp, want[i].second) << i;
  }
  EXPECT_EQ(v.m_cbSeaBottomPrompt, 0);
}

// F12 shows the credits box and is consumed; other keys pass on.
TEST_F(SeatedViewTest, F12ShowsTheCredits) {
  auto t = Seat({"东家", "南家", "西家", "北家"});
  CGameClientView& v = t->dlg->view;
  const std::size_t before = t->host.MessageBoxes().size();
  MSG key{};
  key.hwnd = v.GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_F11;
  EXPECT_FALSE(v.PreTranslateMessage(&key));
  EXPECT_EQ(t->host.MessageBoxes().size(), before);
  key.wParam = VK_F12;
  EXPECT_TRUE(v.PreTranslateMessage(&key));
  ASSERT_EQ(t->host.MessageBoxes().size(), before + 1);
  EXPECT_NE(t->host.MessageBoxes().back().text.find("Mabrel"), std::string::npos);
}

// Timer 101 runs the action animation to its twelfth frame and stops; 102
// turns the discard mark's frames 0 to 7 round.
TEST_F(SeatedViewTest, ViewTimers) {
  auto t = Seat({"东家", "南家", "西家", "北家"});
  CGameClientView& v = t->dlg->view;
  v.SetUserAction(0, ACT_PENG);
  for (int i = 1; i <= 11; ++i) {
    v.OnTimer(IDT_ACTION);
    EXPECT_EQ(v.m_cbActionFrame, i);
    EXPECT_EQ(v.m_cbActionRunning, 1);
  }
  v.OnTimer(IDT_ACTION);
  EXPECT_EQ(v.m_cbActionRunning, 0);
  EXPECT_EQ(v.m_cbActionFrame, 11);
  v.SetDiscardMark(1);
  for (int i = 1; i <= 9; ++i) v.OnTimer(IDT_DISCARD_MARK);
  EXPECT_EQ(v.m_cbMarkFrame, 1);
}

}  // namespace
}  // namespace mabrel::test
