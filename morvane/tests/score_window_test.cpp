/*
 * Checks the score summary's lines and places, its painting, and the window that shows it with a
 * save button. Summary builds the input and Texts reduces the resulting lines to their strings.
 * The score window sits in a CSaveParent view, which counts the save messages that a button
 * command leads to once the queue is pumped.
 */
#include "morvane/controls/ScoreWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "morvane/controls/ControlMessages.h"
#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

using Line = CScoreSummary::Line;

// The status list is copied without a bound check, so it must not be longer than wStatus. The
// fourth total is left at its default, which the tests expect to print as 0.
tagScoreSummary Summary(std::initializer_list<WORD> status) {
  tagScoreSummary s;
  const char* names[4] = {"东家", "南家", "西家", "北家"};
  int c = 0;
  for (WORD w : status) s.wStatus[c++] = w;
  for (int i = 0; i < 4; ++i) std::strcpy(s.szName[i], names[i]);
  s.lTotal[0] = -12;
  s.lTotal[1] = 12;
  // The lowest 64-bit value has no positive counterpart, so it catches formatting that negates the
  // number first.
  s.lTotal[2] = INT64_MIN;
  return s;
}

std::vector<std::string> Texts(const CScoreSummary& summary) {
  std::vector<std::string> v;
  for (const Line& l : summary.Lines()) v.push_back(l.text);
  return v;
}

// The view under the score window: keeps the save requests it gets.
class CSaveParent : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_SCORE_SAVE) ++saves;
    return CWnd::WindowProc(message, wp, lp);
  }
  int saves = 0;
};

class ScoreWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 700), &main, 1));
    // Created without WS_VISIBLE, so the window starts hidden. Its size is 330 by 380, which the
    // drawing and button checks rely on.
    ASSERT_TRUE(score.Create(WS_CHILD, CRect(100, 100, 430, 480), &view, 10005));
  }
  void TearDown() override {
    if (score.GetSafeHwnd()) score.DestroyWindow();
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  CSaveParent view;
  CScoreWindow score;
  CScoreSummary summary;
};

TEST_F(ScoreWindowTest, ListsOfTheTwoChecksAndTheTotals) {
  // Status 1 puts a chair in the first list with its own label, and status 2 puts it under the
  // single heading of the second. Chairs with 0 or 3 appear in neither, as chair 0 does in the {3,
  // 1, 2, 1} row.
  const struct {
    std::initializer_list<WORD> status;
    std::vector<std::string> head;  // the lines before "以下是用户的总成绩:"
  } cases[] = {
      {{0, 0, 0, 0}, {"查花猪查大叫：", "没有花猪不用赔", "没有大叫不用赔"}},
      {{3, 1, 2, 1}, {"查花猪查大叫：", "花猪", "南家", "花猪", "北家", "大叫玩家：", "西家"}},
      {{2, 3, 3, 3}, {"查花猪查大叫：", "没有花猪不用赔", "大叫玩家：", "东家"}},
  };
  for (const auto& c : cases) {
    summary.SetScoreData(Summary(c.status));
    const auto texts = Texts(summary);
    const auto end = std::find(texts.begin(), texts.end(), "以下是用户的总成绩:");
    ASSERT_NE(end, texts.end());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), end), c.head);
    EXPECT_EQ(std::vector<std::string>(end + 1, texts.end()),
              (std::vector<std::string>{"东家", "合计：-12分", "南家", "合计：12分", "西家",
                                        "合计：-9223372036854775808分", "北家", "合计：0分"}));
  }
  // Places: each list line 23 lower, names in their boxes, rows at 233 ... 299.
  summary.SetScoreData(Summary({1, 2, 0, 0}));
  const auto lines = summary.Lines();
  // One title, two lines for each of the two listed chairs, the totals heading and four pairs of
  // name and total make 14. Index 13 is therefore the last chair's total, on the row 233 + 3 * 22
  // = 299.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0].y, 30);
  EXPECT_EQ(lines[2].x, 60);
  EXPECT_EQ(lines[2].right, 160);
  EXPECT_EQ(lines[2].y, 53);
  EXPECT_EQ(lines[4].x, 75);
  EXPECT_EQ(lines[4].right, 135);
  EXPECT_EQ(lines[4].y, 76);
  EXPECT_EQ(lines[13].x, 195);
  EXPECT_EQ(lines[13].y, 299);
}

TEST_F(ScoreWindowTest, PaintsOnlyAVisibleSummary) {
  summary.SetScoreData(Summary({0, 0, 0, 0}));
  summary.SetVisible(false);
  Canvas blank(330, 380), painted(330, 380);
  summary.Draw(&painted.dc, 330, 380);
  // A hidden summary must leave the canvas untouched, which also lets the visible draw reuse it.
  EXPECT_EQ(painted.Diff(blank), 0);
  summary.SetVisible(true);
  summary.Draw(&painted.dc, 330, 380);
  EXPECT_GT(painted.Diff(blank), 1000);
  // A visible summary shows the window; the shot holds yellow text.
  score.SetSummary(&summary);
  EXPECT_TRUE(score.IsWindowVisible());
  auto shot = Shot(score);
  int yellow = 0;
  // This box covers the first total, drawn from x 195 at y 233. The loose colour limits also
  // accept the softened edges of the letters.
  for (int y = 230; y < 250; ++y)
    for (int x = 195; x < 300; ++x) {
      const COLORREF p = shot->Pixel(x, y);
      yellow += GetRValue(p) > 180 && GetGValue(p) > 180 && GetBValue(p) < 100;
    }
  EXPECT_GT(yellow, 10);
}

TEST_F(ScoreWindowTest, SaveButtonCentredAtTheBottomPostsToTheParent) {
  CWnd* save = score.GetDlgItem(IDC_SCORE_SAVE);
  ASSERT_NE(save, nullptr);
  CRect rc;
  save->GetWindowRect(&rc);
  score.ScreenToClient(&rc);
  EXPECT_EQ(rc.bottom, 380 - 3);
  // Left plus right equals the window width of 330 only when the button's middle is at 165.
  EXPECT_EQ(rc.left + rc.right, 330);
  score.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCORE_SAVE, BN_CLICKED), 0);
  // Still 0 here because the request is posted, not sent; the view gets it during the pump.
  EXPECT_EQ(view.saves, 0);
  host->Pump();
  EXPECT_EQ(view.saves, 1);
  score.ShowSaveButton(false);
  EXPECT_FALSE(save->IsWindowVisible());
}

}  // namespace
}  // namespace morvane::test
