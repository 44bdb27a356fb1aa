/*
 * Drives the request dialog and the score window on a simulated host. Each fixture creates its
 * window with `main` as the parent; a test then advances the host's clock, presses keys or clicks,
 * pumps the queued messages and looks at titles, visibility, pixels and what `main` was posted. An
 * answer reaches `main` under the id given to SetRequest, as the point (1, 1) for agree and (0, 0)
 * for refuse.
 */
#include "rivvel/controls/SmallWindows.h"

#include <gtest/gtest.h>

#include <cstring>

#include "rivvel/controls/ControlMessages.h"
#include "rivvel/tests/Fixture.h"

namespace rivvel::test {
namespace {

class RequestDlgTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The id is the one the answer comes back under, and 15 is the first figure the countdown
    // shows.
    dialog.SetRequest(IDM_REGRET_ANSWER, 15, "对家请求 [ 悔棋 ] 你是否同意？");
    ASSERT_TRUE(dialog.Create(CRequestDlg::IDD, &main));
    dialog.ShowWindow(SW_SHOW);
  }
  CString Title() {
    CString title;
    dialog.GetWindowText(title);
    return title;
  }
  CRequestDlg dialog;
};

TEST_F(RequestDlgTest, CountsDownInItsTitleAndRefusesWhenTimeRunsOut) {
  CString text;
  dialog.GetDlgItemText(CRequestDlg::IDC_TEXT, text);
  EXPECT_STREQ(text, "对家请求 [ 悔棋 ] 你是否同意？");
  EXPECT_STREQ(Title(), "用户请求");
  host->RunFor(1000);
  EXPECT_STREQ(Title(), "用户请求 -- 15 秒");
  host->RunFor(1000);
  EXPECT_STREQ(Title(), "用户请求 -- 14 秒");
  host->RunFor(13000);
  EXPECT_TRUE(dialog.GetSafeHwnd());  // the title showed "1 秒" last
  EXPECT_TRUE(Posted(IDM_REGRET_ANSWER).empty());
  // The sixteenth second: the first tick only put 15 in the title, so the refusal comes one tick
  // after "1 秒".
  host->RunFor(1000);
  host->Pump();
  EXPECT_FALSE(dialog.GetSafeHwnd());
  const auto replies = Clicks(IDM_REGRET_ANSWER);
  EXPECT_EQ(replies, (std::vector<Point>{{0, 0}}));
}

TEST_F(RequestDlgTest, AgreeRefuseAndEnter) {
  host->Key(dialog, VK_RETURN);  // Enter does nothing
  host->Pump();
  EXPECT_TRUE(dialog.GetSafeHwnd());
  EXPECT_TRUE(Posted(IDM_REGRET_ANSWER).empty());
  CWnd* agree = dialog.GetDlgItem(CRequestDlg::IDC_AGREE);
  ASSERT_NE(agree, nullptr);
  host->Click(*agree, 3, 3);
  host->Pump();
  EXPECT_FALSE(dialog.GetSafeHwnd());
  EXPECT_EQ(Clicks(IDM_REGRET_ANSWER), (std::vector<Point>{{1, 1}}));

  CRequestDlg draw;
  draw.SetRequest(IDM_DRAW_ANSWER, 15, "对家请求 [ 和棋 ] 你是否同意？");
  ASSERT_TRUE(draw.Create(CRequestDlg::IDD, &main));
  // Escape counts as a refusal and gives the same (0, 0) as running out of time.
  host->Key(draw, VK_ESCAPE);
  host->Pump();
  EXPECT_FALSE(draw.GetSafeHwnd());
  EXPECT_EQ(Clicks(IDM_DRAW_ANSWER), (std::vector<Point>{{0, 0}}));
  host->RunFor(20000);  // a destroyed window answers no more
  // One agree and one refuse; 20 seconds is longer than the 16 either countdown needs.
  EXPECT_EQ(main.posted.size(), 2u);
}

class ScoreWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(score.Create(CScoreWindow::IDD, &main));
  }
  CScoreWindow score;
};

TEST_F(ScoreWindowTest, ShowsTwoRowsAndItsCloseButtonHidesIt) {
  CRect rc;
  score.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(400, 170));
  EXPECT_FALSE(score.IsWindowVisible());
  tagScoreEntry entries[2] = {{120, {}}, {-120, {}}};
  // Copies the 12 letters without a terminator; the zeros from `{}` follow them.
  std::memcpy(entries[0].szName, "black player", 12);
  std::memset(entries[1].szName, 'w', sizeof(entries[1].szName));  // fills the field: no terminator
  score.SetScores(entries);
  EXPECT_TRUE(score.IsWindowVisible());
  EXPECT_EQ(score.Entry(1).lScore, -120);
  auto shot = Shot(score);
  // Ink in both rows, in the name half and in the score half.
  const COLORREF row0 = RGB(0xEA, 0xD8, 0xA8), row1 = RGB(0xE0, 0xCC, 0x98);
  EXPECT_GT(shot->Painted(25, 80, 175, 28, row0), 20);
  EXPECT_GT(shot->Painted(200, 80, 180, 28, row0), 20);
  EXPECT_GT(shot->Painted(25, 113, 175, 28, row1), 20);
  EXPECT_GT(shot->Painted(200, 113, 180, 28, row1), 20);
  // Unlike the request dialog, this window ignores Escape as well as Enter.
  host->Key(score, VK_ESCAPE);
  host->Key(score, VK_RETURN);
  host->Pump();
  EXPECT_TRUE(score.IsWindowVisible());
  CWnd* close = score.GetDlgItem(CScoreWindow::IDC_CLOSE);
  ASSERT_NE(close, nullptr);
  CRect button;
  close->GetWindowRect(&button);
  // GetWindowRect gives screen coordinates, so they are converted before the comparison with a
  // client position.
  score.ScreenToClient(&button);
  EXPECT_EQ(button.TopLeft(), CPoint(375, 10));
  host->Click(*close, 5, 5);
  host->Pump();
  EXPECT_FALSE(score.IsWindowVisible());
}

}  // namespace
}  // namespace rivvel::test
