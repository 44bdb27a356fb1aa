/*
 * Exercises the window that lists the player's claims on a card and posts the chosen answer. The
 * fixture puts it into a plain parent view at a fixed corner point, and each test fills it either
 * from an offer mask or from a list of card kinds. Rows are then read directly or clicked at
 * computed positions, and the answers are collected from the main window as an action and a card.
 * Recorded answers add up within a test, so later checks count from the earlier ones.
 */
#include "orrick/controls/ClaimWindow.h"

#include <gtest/gtest.h>

#include "orrick/controls/ControlMessages.h"
#include "orrick/tests/Fixture.h"
#include "orrick/rules/CardRules.h"

namespace orrick::test {
namespace {

class ClaimWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), &main, 1));
    ASSERT_TRUE(claim.Create(WS_CHILD, CRect(), &view, 101));
    // This point is the window's lower right corner. The window grows up and to the left from it,
    // so the bottom edge stays at 600 whatever the number of rows.
    claim.SetBenchmarkPos(800, 600);
  }
  void TearDown() override {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  CRect Placed() {
    CRect rc;
    claim.GetWindowRect(&rc);
    view.ScreenToClient(&rc);
    return rc;
  }
  // Clicks row `row` (its middle) with the mouse.
  void ClickRow(int row) {
    // The first row starts at y 11 and rows are 55 pixels apart, so row 1 is clicked at 11 + 55 +
    // 26 = 92.
    const int y = 11 + 55 * row + 26;
    host->MouseMove(claim, 60, y);
    host->Click(claim, 60, y);
    host->Pump();
  }
  CWnd view;
  CClaimWindow claim;
};

// The 对 row comes before the 吃 row although its bit is the higher one. 对 repeats the played card,
// while 吃 shows the three colours of its value, here 03, 13 and 23. Two rows give a height of 2 *
// 55 + 46 = 156.
TEST_F(ClaimWindowTest, OffersShowOneRowPerBitInOrderAndAClickAnswers) {
  claim.ShowClaimChoices(0x13, ACT_DUI | ACT_CHI);
  EXPECT_TRUE(claim.IsWindowVisible());
  ASSERT_EQ(claim.GetRowCount(), 2);
  EXPECT_EQ(Placed(), CRect(800 - 173, 600 - 156, 800, 600));
  BYTE cards[4];
  int label = -1;
  ASSERT_EQ(claim.RowCards(0, cards, &label), 3);
  EXPECT_EQ(cards[0], 0x13);
  EXPECT_EQ(cards[2], 0x13);
  EXPECT_EQ(label, 1);
  ASSERT_EQ(claim.RowCards(1, cards, &label), 3);
  EXPECT_EQ(cards[0], 0x03);
  EXPECT_EQ(cards[1], 0x13);
  EXPECT_EQ(cards[2], 0x23);
  EXPECT_EQ(label, 0);

  // What the second row shows: the sentence at x 12, 34, 56.
  auto shot = Shot(claim);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, cards[i], 12 + 22 * i, 66), 0) << i;
  // Drawing a different card must change the picture; this shows that the zero differences above
  // can tell cards apart.
  EXPECT_GT(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x14, 12, 66), 20);

  ClickRow(1);
  const auto answers = Posted(IDM_OPERATE);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].wp, ACT_CHI);
  EXPECT_EQ(answers[0].lp, 0x13);
  EXPECT_EQ(host->CursorShape(), IDC_HAND_CURSOR);
  EXPECT_EQ(Shot(claim)->Pixel(10, 66), RGB(255, 255, 0));  // the hovered row's frame
}

// The win and 毛 bits add no rows here: winning has its own button, and fours are listed through
// ShowMaoChoices. Without rows the height is 41, not the 46 that the formula for filled windows
// would leave.
TEST_F(ClaimWindowTest, HeightFollowsTheRows) {
  const struct {
    BYTE mask;
    int rows, height;
  } cases[] = {{ACT_KAI_MAO, 1, 101}, {ACT_DUI | ACT_CHI | ACT_KAI_MAO, 3, 211}, {ACT_HU | ACT_MAO, 0, 41}};
  for (const auto& c : cases) {
    claim.ShowClaimChoices(0x05, c.mask);
    EXPECT_EQ(claim.GetRowCount(), c.rows) << int(c.mask);
    EXPECT_EQ(Placed().Height(), c.height) << int(c.mask);
    EXPECT_EQ(Placed().bottom, 600);
  }
  BYTE cards[4];
  int label = -1;
  claim.ShowClaimChoices(0x05, ACT_KAI_MAO);
  EXPECT_EQ(claim.RowCards(0, cards, &label), 4);
  EXPECT_EQ(label, 2);
  // A 吃 of a byte that is no card shows no cards.
  claim.ShowClaimChoices(0x09, ACT_CHI);
  EXPECT_EQ(claim.RowCards(0, cards, &label), 0);
}

TEST_F(ClaimWindowTest, MaoChoicesAnswerWithTheRowsKind) {
  const BYTE kinds[2] = {0x02, 0x27};
  claim.ShowMaoChoices(kinds, 2);
  ASSERT_EQ(claim.GetRowCount(), 2);
  ClickRow(1);
  const auto answers = Posted(IDM_OPERATE);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].wp, ACT_MAO);
  EXPECT_EQ(answers[0].lp, 0x27);
  // A hand of 20 or 21 cards can hold five kinds four times: five rows,
  // the last one answering with the fifth kind.
  const BYTE five[5] = {0x01, 0x12, 0x23, 0x04, 0x15};
  claim.ShowMaoChoices(five, 5);
  ASSERT_EQ(claim.GetRowCount(), 5);
  EXPECT_EQ(Placed().Height(), 55 * 5 + 46);
  ClickRow(4);
  ASSERT_EQ(Posted(IDM_OPERATE).size(), 2u);
  EXPECT_EQ(Posted(IDM_OPERATE)[1].lp, 0x15);
  BYTE cards[4];
  int label = -1;
  EXPECT_EQ(claim.RowCards(4, cards, &label), 4);
  EXPECT_EQ(cards[3], 0x15);
  // Never more rows than kinds kept.
  const BYTE seven[7] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  claim.ShowMaoChoices(seven, 7);
  EXPECT_EQ(claim.GetRowCount(), 5);
  BYTE action = 0, card = 0;
  EXPECT_TRUE(claim.RowAnswer(4, &action, &card));
  EXPECT_EQ(card, 0x05);
  EXPECT_FALSE(claim.RowAnswer(5, &action, &card));
}

TEST_F(ClaimWindowTest, NoRowsLeavesTheButtonsWithWinDisabled) {
  claim.ShowClaimChoices(0x05, 0);
  EXPECT_EQ(Placed().Height(), 41);
  CWnd* win = claim.GetDlgItem(CClaimWindow::kWinButton);
  CWnd* pass = claim.GetDlgItem(CClaimWindow::kPassButton);
  ASSERT_NE(win, nullptr);
  ASSERT_NE(pass, nullptr);
  EXPECT_FALSE(win->IsWindowEnabled());
  // This clicks at y 37, which is inside the 41-pixel window and to the left of the pass button.
  ClickRow(0);  // no row: nothing
  EXPECT_TRUE(Posted(IDM_OPERATE).empty());
  CRect rc;
  pass->GetWindowRect(&rc);
  claim.ScreenToClient(&rc);
  EXPECT_EQ(rc.left, 133 - 51);
  EXPECT_EQ(rc.top, 41 - 21 - 9);
  host->Click(*pass, 5, 5);
  host->Pump();
  const auto answers = Posted(IDM_OPERATE);
  // A pass is posted as action 0 with card 0, so the receiver tells it from a claim by the action
  // alone.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].wp, 0u);
  EXPECT_EQ(answers[0].lp, 0);
}

}  // namespace
}  // namespace orrick::test
