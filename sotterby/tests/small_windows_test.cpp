/*
 * Puts the peace dialog and the score window up as real windows under the fixture's main window.
 * The dialog is tested from outside: a button command goes in, and the test reads what the parent
 * received and whether the dialog is still visible. The score window is tested by its stored
 * values, and then by scanning a drawn picture for the text colour, since the shortening of a long
 * name shows only there.
 */
#include "sotterby/controls/SmallWindows.h"

#include <gtest/gtest.h>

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
    // Dropping whatever creation and showing posted means that the count of one below belongs to
    // the button.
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
  // Rows 0 and 1 exist; the calls for 2 and -1 must leave both as they were.
  score.SetName(2, "out of range");
  score.SetScore(-1, 9);
  EXPECT_STREQ(score.Name(0), "\xBC\xD7");
  EXPECT_EQ(score.Score(1), -7);
  // A GBK name longer than the field is cut before a character, never in it.
  std::string gbk;
  // Twenty two-byte characters make 40 bytes. After the leading "a", 1 + 15 * 2 = 31 bytes stay;
  // without it a 31st byte would be half a character, so 30 stay.
  for (int i = 0; i < 20; ++i) gbk += "\xD6\xD0";
  score.SetName(1, ("a" + gbk).c_str());
  EXPECT_EQ(std::string(score.Name(1)).size(), 31u);
  score.SetName(1, gbk.c_str());
  EXPECT_EQ(std::string(score.Name(1)).size(), 30u);
  score.Clear();
  EXPECT_STREQ(score.Name(0), "");
  EXPECT_EQ(score.Score(0), 0);
}

TEST_F(ScoreWndTest, TooLongANameEndsInAnEllipsis) {
  score.SetName(0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  auto shot = Shot(score);
  const CRect box = CScoreWnd::NameBox(0);
  // Yellow text reaches the right end of its box, and not past it.
  int lastYellow = -1;
  // The scan runs 20 pixels past the box, so text that spills over is caught too.
  for (int x = box.left; x < box.right + 20; ++x)
    for (int y = box.top; y < box.bottom; ++y)
      if (shot->Pixel(x, y) == RGB(255, 255, 0)) lastYellow = x;
  EXPECT_GT(lastYellow, box.right - 30);
  EXPECT_LT(lastYellow, box.right);
  score.SetName(0, "W");
  shot = Shot(score);
  lastYellow = -1;
  for (int x = box.left; x < box.right; ++x)
    for (int y = box.top; y < box.bottom; ++y)
      if (shot->Pixel(x, y) == RGB(255, 255, 0)) lastYellow = x;
  EXPECT_LT(lastYellow, box.left + 30);
}

}  // namespace
}  // namespace sotterby::test
