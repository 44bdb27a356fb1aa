#include "sotterby/controls/SmallWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sotterby/controls/ControlMessages.h"
#include "sotterby/tests/Fixture.h"

namespace sotterby::test {
namespace {

using PeaceTest = ControlsTest;

TEST_F(PeaceTest, EitherAnswerGoesToTheParentAndCloses) {
  for (auto [button, answer] : {std::pair{IDOK, 1}, {IDCANCEL, 0}}) {
    CPeaceDlg dialog;
    ASSERT_TRUE(dialog.Create(CPeaceDlg::IDD, &main));
    dialog.ShowWindow(SW_SHOW);
    main.posted.clear();
    dialog.SendMessage(WM_COMMAND, button, 0);
    ASSERT_EQ(Posted(IDM_DRAW_ANSWER).size(), 1u) << button;
    EXPECT_EQ(Posted(IDM_DRAW_ANSWER)[0].wp, static_cast<WPARAM>(answer));
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
  }
}

class ScoreWndTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(score.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 285, 182), &main, 105));
  }
  CScoreWnd score;
};

TEST_F(ScoreWndTest, LinesNamesAndScores) {
  score.SetName(0, "\xBC\xD7");  // GBK
  score.SetScore(0, 42);
  score.SetName(1, "\xD2\xD2");
  score.SetScore(1, -7);
  score.SetName(2, "out of range");
  score.SetScore(-1, 9);
  EXPECT_STREQ(score.Name(0), "\xBC\xD7");
  EXPECT_EQ(score.Score(1), -7);
  // A GBK name longer than the field is cut before a character, never in it.
  std::string gbk;
  for (int i = 0; i < 20; ++i) gbk += "\xD6\xD0";
  score.SetName(1, ("a" + gbk).c_str());
  EXPECT_EQ(std::string(score.Name(1)).size(), 31u);
  score.SetName(1, gbk.c_str());
  EXPECT_EQ(std::string(score.Name(1)).size(), 30u);
  score.Clear();
  EXPECT_STREQ(score.Name(0), "");
  EXPECT_EQ(score.Score(0), 0);
}

// Where yellow text is inked (its smoothed edges included) in columns
// [from, to) of a name box: top and bottom rows and the last column.
struct Ink {
  int top = 1 << 20, bottom = -1, last = -1;
};

TEST_F(ScoreWndTest, TooLongANameEndsInAnEllipsis) {
  const CRect box = CScoreWnd::NameBox(0);
  const auto ink = [&](int from, int to) {
    auto shot = Shot(score);
    Ink s;
    for (int x = from; x < to; ++x)
      for (int y = box.top; y < box.bottom; ++y) {
        const COLORREF p = shot->Pixel(x, y);
        if (GetRValue(p) > 120 && GetGValue(p) > 120 && GetBValue(p) < 90) {
          s.top = std::min(s.top, y);
          s.bottom = std::max(s.bottom, y);
          s.last = x;
        }
      }
    return s;
  };
  score.SetName(0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  const Ink all = ink(box.left, box.right + 20);
  EXPECT_GT(all.last, box.right - 30) << "the text reaches the end of its box";
  EXPECT_LT(all.last, box.right) << "and not past it";
  // It ends in dots: low, short marks where a cut letter would stand tall.
  const Ink end = ink(all.last - 8, all.last + 1);
  EXPECT_LE(end.bottom - end.top, 2);
  EXPECT_GT(end.top, (all.top + all.bottom) / 2) << "on the line, not up in the letters";
  score.SetName(0, "W");
  EXPECT_LT(ink(box.left, box.right).last, box.left + 30);
}

}  // namespace
}  // namespace sotterby::test
