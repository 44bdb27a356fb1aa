/*
 * Drives the claim window with mouse clicks on the headless host and checks its rows, its buttons
 * and the IDM_OPERATE messages it posts. The window is a child of a plain view below the recording
 * main window, and its lower right corner is pinned at (800, 600). An offer mask decides which
 * rows appear; the cards of 吃, 招 and 挎 rows come from option records handed over earlier. A click
 * on a row posts the action in wParam and the card in lParam.
 */
#include "quenbry/controls/ClaimWindow.h"

#include <gtest/gtest.h>

#include "quenbry/controls/ControlMessages.h"
#include "quenbry/tests/Fixture.h"

namespace quenbry::test {
namespace {

class ClaimWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), &main, 1));
    ASSERT_TRUE(claim.Create(WS_CHILD, CRect(), &view, 101));
    claim.SetBenchmarkPos(800, 600);
  }
  // Destroying the view also destroys the claim window, its child, and this has to happen before
  // the base fixture is taken down.
  void TearDown() override {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // GetWindowRect reports screen coordinates; the expectations are relative to the view.
  CRect Placed() {
    CRect rc;
    claim.GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    return rc;
  }
  void ClickAt(int y) {
    host->MouseMove(claim, 60, y);
    host->Click(claim, 60, y);
    host->Pump();
  }
  bool Enabled(UINT id) { return claim.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  CWnd view;
  CClaimWindow claim;
};

TEST_F(ClaimWindowTest, SizeFollowsTheRowsFromTheAnchor) {
  claim.ShowClaimChoices(0x13, ACT_DUI);
  // Each further row adds 55 pixels: one row is 101 high, so the top is 600 - 101 = 499, and three
  // rows are 101 + 2 * 55 = 211. The lower right corner does not move.
  EXPECT_EQ(Placed(), CRect(600, 499, 800, 600));
  claim.ShowClaimChoices(0x13, ACT_DUI | ACT_CHI | ACT_ZHAO);
  EXPECT_EQ(Placed().Height(), 211);
  EXPECT_EQ(Placed().Width(), 200);
  CRect pass;
  claim.GetDlgItem(CClaimWindow::kPassButton)->GetWindowRect(&pass);
  claim.ScreenToClient(&pass);
  EXPECT_EQ(pass.TopLeft(), CPoint(160 - 51, 211 - 21 - 9));
}

TEST_F(ClaimWindowTest, RowsShowTheirCardsInOrderAndAClickAnswers) {
  claim.ShowClaimChoices(0x13, 0x06);
  ASSERT_EQ(claim.GetRowCount(), 2);
  EXPECT_FALSE(Enabled(CClaimWindow::kWinButton));
  BYTE cards[9];
  int label = -1;
  ASSERT_EQ(claim.RowCards(0, cards, &label), 3);
  EXPECT_EQ(cards[2], 0x13);
  EXPECT_EQ(label, 1);
  auto shot = Shot(claim);
  // The cards stand 22 pixels apart, at x = 12, 34 and 56. No changed pixel means the picture
  // already shows that card there.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x13, 12 + 22 * k, 11), 0) << k;
  EXPECT_EQ(claim.RowCards(1, cards, &label), 6);
  EXPECT_EQ(label, 0);
  ClickAt(30);   // row 1
  ClickAt(66);   // (66 - 7) / 55 = 1: row 2
  ClickAt(116);  // below the rows
  const auto answers = Posted(IDM_OPERATE);
  // Three clicks and two answers: the one below the rows posts nothing.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].wp, ACT_DUI);
  EXPECT_EQ(answers[0].lp, 0x13);
  EXPECT_EQ(answers[1].wp, ACT_CHI);
  EXPECT_EQ(answers[1].lp, 0);  // no 吃 choice stored yet
}

TEST_F(ClaimWindowTest, StoredChoicesStayAndMustAnswerDisablesThePass) {
  tagChiOption chi{{0x02, 0x12, 0x22, 0x03, 0x13, 0x23}, 0x22, ACT_CHI, 0};
  claim.ShowChiOption(chi);
  // The pass button follows the record shown last. The 吃 with cbMustAnswer 1 disables it, and the
  // 招 after it, with 0, enables it again.
  EXPECT_TRUE(Enabled(CClaimWindow::kPassButton));
  chi.cbMustAnswer = 1;
  claim.ShowChiOption(chi);
  EXPECT_FALSE(Enabled(CClaimWindow::kPassButton));
  tagZhaoOption zhao{{0x05, 0x05, 0x05, 0x05, 0x05}, ACT_ZHAO, 0};
  claim.ShowZhaoOption(zhao);
  EXPECT_TRUE(Enabled(CClaimWindow::kPassButton));
  tagKuaOption kua{};
  for (int i = 0; i < 4; ++i) kua.cbCardData[i] = 0x07;
  kua.cbCardData[4] = 0x08;
  kua.wActionCode[0] = ACT_KUA_HIGH;
  kua.cbChoiceCount = 1;
  kua.cbMustAnswer = 1;
  claim.ShowKuaOption(kua);
  EXPECT_FALSE(Enabled(CClaimWindow::kPassButton));
  EXPECT_FALSE(Enabled(CClaimWindow::kWinButton));
  BYTE cards[9];
  int label = -1;
  // A 挎 row reports all nine slots, although only five hold cards here.
  EXPECT_EQ(claim.RowCards(0, cards, &label), 9);
  EXPECT_EQ(label, 3);
  ClickAt(30);
  // The earlier 吃 and 招 choices are still there for a plain offer.
  claim.ShowClaimChoices(0x05, ACT_CHI | ACT_ZHAO);
  EXPECT_EQ(claim.RowCards(0, cards, &label), 6);
  EXPECT_EQ(cards[5], 0x23);
  ClickAt(30);
  ClickAt(80);
  const auto answers = Posted(IDM_OPERATE);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].wp, ACT_KUA_HIGH);
  // No action card was set in the record, so 0x07 comes from its card data. The 吃 below answers
  // with its stored reply card 0x22, not with the offered 0x05.
  EXPECT_EQ(answers[0].lp, 0x07);
  EXPECT_EQ(answers[1].wp, ACT_CHI);
  EXPECT_EQ(answers[1].lp, 0x22);
  EXPECT_EQ(answers[2].wp, ACT_ZHAO);
  EXPECT_EQ(answers[2].lp, 0x05);
}

}  // namespace
}  // namespace quenbry::test
