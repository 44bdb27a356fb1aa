/*
 * Runs the table view in a test host and checks it from outside. The fixture makes the view a
 * child of the main window, which records the messages posted to it. A test then changes the view
 * through its setters, a click or the passing of timer time, and reads the outcome from the posted
 * messages, the child windows' rectangles or single pixels of a drawn canvas. Clicks and drawing
 * share the view's client coordinates, so rectangles are converted before use.
 */
#include "joskar/app/GameClientView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "joskar/tests/Fixture.h"
#include "platform/frame/testing/TempDir.h"

namespace joskar::test {
namespace {

class ViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // Set before the view is created, so that settings it may read or write from then on stay in
    // the temporary folder.
    wnd::SetProfilePath(m_profile.File("joskar_view.ini"));  // the deasil order is written there
    main.SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &main, 200));
    host->Pump();
  }
  void TearDown() override {
    // The base closes down first, while the temporary profile path still holds; the path is not
    // part of the fixture object, so it has to be reset here.
    ControlsTest::TearDown();
    wnd::SetProfilePath("");
  }
  // The table as the view draws it, on a canvas of the view's size.
  std::unique_ptr<Canvas> Draw() {
    auto canvas = std::make_unique<Canvas>(kWidth, kHeight);
    view.DrawTableView(&canvas->dc, kWidth, kHeight);
    return canvas;
  }
  CRect RectOf(CWnd& child) {
    CRect rc;
    // GetWindowRect gives screen coordinates, while the clicks and the mark points are in the
    // view's client area.
    child.GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    return rc;
  }
  static constexpr int kWidth = 1194, kHeight = 900;
  // Declared before the view and so destroyed after it: the folder is still there while the view
  // goes.
  tctest::TempDir m_profile{"joskar_view"};
  CGameClientView view;
};

TEST_F(ViewTest, EachButtonPostsItsMessageAndHidesOrSwapsAsItShould) {
  struct Case {
    // Pointers to members let the constant table name buttons without a view; view.*c.button binds
    // them to this test's own.
    CSkinButton CGameClientView::*button;
    UINT message;
    WPARAM wp;
    bool hidesItself;
    CSkinButton CGameClientView::*alsoHidden;  // a partner that hides with it, or shows
    bool partnerShows;
  } const cases[] = {
      {&CGameClientView::m_btStart, IDM_START, 0, false, nullptr, false},
      {&CGameClientView::m_btCallOne, IDM_CALL_SCORE, 1, false, nullptr, false},
      {&CGameClientView::m_btCallTwo, IDM_CALL_SCORE, 2, false, nullptr, false},
      {&CGameClientView::m_btCallThree, IDM_CALL_SCORE, 3, false, nullptr, false},
      {&CGameClientView::m_btCallNone, IDM_CALL_SCORE, 255, false, nullptr, false},
      {&CGameClientView::m_btOutCard, IDM_OUT_CARD, 0, false, nullptr, false},
      {&CGameClientView::m_btPassCard, IDM_PASS_CARD, 0, false, nullptr, false},
      {&CGameClientView::m_btOutPrompt, IDM_OUT_PROMPT, 0, false, nullptr, false},
      {&CGameClientView::m_btTrusteeOn, IDM_TRUSTEE, 1, true, &CGameClientView::m_btTrusteeOff, true},
      {&CGameClientView::m_btTrusteeOff, IDM_TRUSTEE, 0, true, &CGameClientView::m_btTrusteeOn, true},
      {&CGameClientView::m_btSort, IDM_SORT_HAND, 0, false, nullptr, false},
      {&CGameClientView::m_btStartShown, IDM_START_SHOWN, 0, true, nullptr, false},
      {&CGameClientView::m_btShowNow, IDM_SHOW_NOW, 0, true, nullptr, false},
      {&CGameClientView::m_btRob, IDM_ROB_BANKER, 1, true, &CGameClientView::m_btNoRob, false},
      {&CGameClientView::m_btNoRob, IDM_ROB_BANKER, 0, true, &CGameClientView::m_btRob, false},
      {&CGameClientView::m_btShowAtPlay, IDM_SHOW_AT_PLAY, 0, true, nullptr, false},
      {&CGameClientView::m_btDouble, IDM_DOUBLE, 1, true, &CGameClientView::m_btNoDouble, false},
      {&CGameClientView::m_btNoDouble, IDM_DOUBLE, 0, true, &CGameClientView::m_btDouble, false},
      {&CGameClientView::m_btSwitchTable, IDM_SWITCH_TABLE, 0, false, nullptr, false},
      {&CGameClientView::m_btLeave, IDM_LEAVE, 0, false, nullptr, false},
  };
  for (const Case& c : cases) {
    CSkinButton& button = view.*c.button;
    button.ShowWindow(SW_SHOW);
    button.EnableWindow(TRUE);
    // The partner starts in the state opposite to the expected one, so the check below fails
    // unless the click changed it.
    if (c.alsoHidden) (view.*c.alsoHidden).ShowWindow(c.partnerShows ? SW_HIDE : SW_SHOW);
    // The log keeps growing over the cases and IDM_CALL_SCORE comes four times, so the count is
    // relative: m_btCallTwo starts at 1 and must reach 2.
    const std::size_t before = Posted(c.message).size();
    const CRect rc = RectOf(button);
    host->Click(view.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    host->Pump();
    const auto posted = Posted(c.message);
    // Must stop the test on failure, as back() on an empty list is undefined.
    ASSERT_EQ(posted.size(), before + 1) << button.GetDlgCtrlID();
    EXPECT_EQ(posted.back().wp, c.wp) << button.GetDlgCtrlID();
    EXPECT_EQ(button.IsWindowVisible() == FALSE, c.hidesItself) << button.GetDlgCtrlID();
    if (c.alsoHidden) {
      EXPECT_EQ((view.*c.alsoHidden).IsWindowVisible() != FALSE, c.partnerShows) << button.GetDlgCtrlID();
    }
    // Hidden again so that it cannot take a click meant for a later button at the same place.
    button.ShowWindow(SW_HIDE);
  }
  // The panel button posts nothing: it folds the history panel away.
  const std::size_t posted = main.posted.size();
  view.m_btPanel.ShowWindow(SW_SHOW);
  const CRect rc = RectOf(view.m_btPanel);
  host->Click(view.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  host->Pump();
  EXPECT_TRUE(view.PanelToggled());
  // Compares the length of the whole log, so a message of any kind would fail.
  EXPECT_EQ(main.posted.size(), posted);
}

TEST_F(ViewTest, HistoryTakesOnlyTheThreeSeats) {
  doudizhu::tagHistoryScore entries[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  for (WORD s = 0; s < 3; ++s) EXPECT_TRUE(view.SetHistory(s, &entries[s]));
  EXPECT_FALSE(view.SetHistory(3, &entries[3]));
  EXPECT_FALSE(view.SetHistory(0xFFFF, &entries[3]));
  // The same addresses come back, so the entries must outlive their use by the view; the two
  // refused calls left the three seats alone.
  for (WORD s = 0; s < 3; ++s) EXPECT_EQ(view.History(s), &entries[s]);
}

TEST_F(ViewTest, DeasilOrderSwapsTheSideSeatsAndKeepsThePlayerAtTheBottom) {
  const BYTE cards[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
  for (int s = 0; s < 3; ++s) {
    view.m_HandCards[s].SetCards(cards, 5);
    view.m_PlayedCards[s].SetCards(cards, 3);
  }
  // Taken before the swap as the reference; the seats hold equal cards, so one side can be
  // compared with the other's old rectangle.
  const CRect hands[3] = {RectOf(view.m_HandCards[0]), RectOf(view.m_HandCards[1]), RectOf(view.m_HandCards[2])};
  const CRect played[3] = {RectOf(view.m_PlayedCards[0]), RectOf(view.m_PlayedCards[1]),
                           RectOf(view.m_PlayedCards[2])};
  EXPECT_GT(hands[0].left, kWidth / 2);  // seat 0 on the right
  EXPECT_LT(hands[2].right, kWidth / 2);
  view.SetDeasilOrder(true);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "DeasilOrder", 0), 1);
  EXPECT_EQ(RectOf(view.m_HandCards[0]).CenterPoint().x, hands[2].CenterPoint().x);
  EXPECT_EQ(RectOf(view.m_HandCards[2]).CenterPoint().x, hands[0].CenterPoint().x);
  // Played cards are compared at the outer edge: seat 0 now begins where seat 2 began, and seat 2
  // ends where seat 0 ended.
  EXPECT_EQ(RectOf(view.m_PlayedCards[0]).left, played[2].left);
  EXPECT_EQ(RectOf(view.m_PlayedCards[2]).right, played[0].right);
  EXPECT_EQ(RectOf(view.m_HandCards[1]), hands[1]);
  EXPECT_EQ(RectOf(view.m_PlayedCards[1]), played[1]);
  EXPECT_EQ(view.MarkPoint(0).x < kWidth / 2, true);
  view.SetDeasilOrder(false);
  EXPECT_EQ(RectOf(view.m_HandCards[0]), hands[0]);
}

TEST_F(ViewTest, CallStatesPassMarksAndBankerMarksDrawTheirCells) {
  struct Case {
    BYTE state;
    bool pass;
    int cell;
    COLORREF fill;  // the cell's plate in the SCORE strip
  } const cases[] = {{1, false, 5, RGB(0xE0, 0xE0, 0xE0)}, {2, false, 7, RGB(0xFF, 0xE0, 0x80)},
                     {3, false, 6, RGB(0xE0, 0xE0, 0xE0)}, {4, false, 8, RGB(0xFF, 0xC0, 0x60)},
                     {4, true, 4, RGB(0xE0, 0xE0, 0xE0)},  {0, false, -1, 0}};
  for (const Case& c : cases) {
    view.SetCallState(2, c.state);
    view.SetPassMark(2, c.pass);
    // The pass mark wins over the call state: state 4 alone gives cell 8, with the mark it gives
    // cell 4.
    EXPECT_EQ(view.ScoreCell(2), c.cell) << int(c.state) << c.pass;
    const auto shot = Draw();
    const CPoint at = view.MarkPoint(2) + CPoint(6, 18);  // inside the plate, left of its text
    if (c.cell >= 0) {
      EXPECT_EQ(shot->Pixel(at.x, at.y), c.fill) << int(c.state) << c.pass;
    } else {
      EXPECT_NE(shot->Pixel(at.x, at.y), RGB(0xE0, 0xE0, 0xE0));
    }
  }
  view.SetCallState(-1, 0);
  for (WORD s = 0; s < 3; ++s) EXPECT_EQ(view.CallState(s), 0);
  // The banker's cell 0 at the banker, cell 1 at the farmers.
  view.SetBanker(0, 3);
  const auto shot = Draw();
  for (WORD s = 0; s < 3; ++s) {
    const CPoint at = view.BankerPoint(s) + CPoint(6, 22);
    EXPECT_EQ(shot->Pixel(at.x, at.y), s == 0 ? RGB(0xF0, 0xB0, 0x20) : RGB(0x40, 0xA0, 0x60)) << s;
  }
}

TEST_F(ViewTest, TheWildsNameByLogicValue) {
  // Indexed by logic value less 3, so the ace (14) is entry 11 and the two (15) is entry 12, the
  // last.
  const char* const names[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
  for (BYTE logic = 3; logic <= 15; ++logic) {
    view.SetWildCard(1, logic);
    EXPECT_EQ(view.WildTitle(), std::string("赖子扑克：") + names[logic - 3]) << int(logic);
  }
  EXPECT_STREQ(CGameClientView::WildName(16), "");
  view.SetWildCard(0, 0);
  EXPECT_EQ(view.WildTitle(), "");
}

TEST_F(ViewTest, TheBombShowsSixFramesTenthsOfASecondApartThenStops) {
  view.SetBombAnimation(true);
  std::vector<int> frames{view.BombFrame()};
  // Frame 0 is read at once and ticks 1 to 5 add frames 1 to 5; the sixth tick ends the animation,
  // so it adds nothing. The limit of 8 ends the loop even if the animation never stops.
  for (int tick = 0; tick < 8 && view.BombOn(); ++tick) {
    host->RunFor(100);
    if (view.BombOn()) frames.push_back(view.BombFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(view.BombOn());
}

TEST_F(ViewTest, ARightClickOnTheTableLowersTheHandAndDisablesPlay) {
  const BYTE cards[3] = {0x01, 0x02, 0x03};
  CCardControl& own = view.m_HandCards[kMeSeat];
  own.SetCards(cards, 3);
  // The hand is raised and the button enabled first, so that both checks below depend on the
  // click.
  own.SetShootAll(true);
  view.m_btOutCard.ShowWindow(SW_SHOW);
  view.m_btOutCard.EnableWindow(TRUE);
  host->Click(view.GetSafeHwnd(), 600, 300, 1);
  host->Pump();
  EXPECT_EQ(own.GetShootCount(), 0);
  EXPECT_FALSE(view.m_btOutCard.IsWindowEnabled());
}

}  // namespace
}  // namespace joskar::test
