#include "fenrow/controls/ClaimWindow.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fenrow/controls/ControlMessages.h"
#include "fenrow/rules/GameRules.h"
#include "fenrow/tests/Fixture.h"

namespace fenrow::test {
namespace {

class ClaimWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(claim.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &main, 10));
    claim.SetBenchmarkPos(700, 600);
  }
  void TearDown() override {
    if (claim.GetSafeHwnd()) claim.DestroyWindow();
    ControlsTest::TearDown();
  }
  CRect Placement() const {
    CRect rc;
    claim.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  // Clicks row `row` as the player does: over it, then a press.
  void ClickRow(int row) {
    host->MouseMove(claim, 40, 11 + 56 * row + 20);
    host->Click(claim, 40, 11 + 56 * row + 20);
    host->Pump();
  }
  CClaimWindow claim;
};

TEST_F(ClaimWindowTest, ThreeClaimsOfAJingCardShowTheJingCopiesFirst) {
  const BYTE jing[5] = {0, 1, 0, 0, 0};
  claim.ShowClaimChoices(0x13, 0x07, jing);
  EXPECT_EQ(claim.GetRowCount(), 3);
  EXPECT_TRUE(claim.IsWindowVisible());
  EXPECT_EQ(Placement(), CRect(700 - 173, 600 - 214, 700, 600));
  // Rows 对 (2 + 1), 开招 (2 + 2), 团圆 (2 + 3): the card from the jing strip twice, then plain.
  auto shot = Shot(claim);
  const int plainCopies[3] = {1, 2, 3};
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 2 + plainCopies[row]; ++i) {
      Canvas expected(15, 53);
      Card(expected, i < 2 ? STRIP_TABLE_BOTTOM_JING : STRIP_TABLE_BOTTOM, 0x13, 0, 0);
      const int x0 = 12 + 22 * i, y0 = 11 + 56 * row;
      int differ = 0;
      for (int y = 0; y < 53; ++y)
        for (int x = 0; x < 15; ++x) differ += shot->Pixel(x0 + x, y0 + y) != expected.Pixel(x, y);
      EXPECT_LT(differ, 30) << "row " << row << " card " << i;  // the rounded corners show the frame behind
    }
  }
  // The win button stays disabled; the buttons sit 9 pixels above the bottom.
  CWnd* win = claim.GetDlgItem(CClaimWindow::kWinButton);
  CWnd* pass = claim.GetDlgItem(CClaimWindow::kPassButton);
  ASSERT_TRUE(win && pass);
  EXPECT_FALSE(win->IsWindowEnabled());
  CRect rp;
  pass->GetWindowRect(&rp);
  claim.ScreenToClient(&rp);
  EXPECT_EQ(rp.left, 133 - 51);
  EXPECT_EQ(rp.bottom, 214 - 9);
}

TEST_F(ClaimWindowTest, RowCountsAndHeights) {
  const BYTE none[5] = {};
  const struct {
    BYTE card;
    BYTE flags;
    int rows;
  } cases[] = {{0x21, 0x02, 1}, {0x05, 0x05, 2}, {0x05, 0x03, 2}, {0x07, 0x07, 3}};
  for (const auto& c : cases) {
    claim.ShowClaimChoices(c.card, c.flags, none);
    EXPECT_EQ(claim.GetRowCount(), c.rows);
    EXPECT_EQ(Placement().Height(), 41 + 56 * c.rows + 5);
  }
  // No claim among the flags: the window is left as it was.
  claim.ShowClaimChoices(0x21, 0x30, none);
  EXPECT_EQ(claim.GetRowCount(), 3);
  // A fresh window with no rows is 41 high.
  CClaimWindow empty;
  ASSERT_TRUE(empty.Create(WS_CHILD, CRect(), &main, 12));
  empty.SetBenchmarkPos(300, 300);
  CRect rc;
  empty.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 41);
  empty.DestroyWindow();
}

TEST_F(ClaimWindowTest, ARowClickPostsItsActionAndCard) {
  const BYTE none[5] = {};
  claim.ShowClaimChoices(0x25, 0x05, none);
  ClickRow(1);
  EXPECT_EQ(host->CursorShape(), 148u);  // the hand cursor over a row
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  EXPECT_EQ(main.posted[0].wp, 0x04u);
  EXPECT_EQ(main.posted[0].lp, 0x25);
  ClickRow(0);
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[1].wp, 0x01u);
  // Below the rows nothing is hovered and nothing is posted.
  host->MouseMove(claim, 40, 56 * 2 + 8);
  EXPECT_EQ(claim.GetHoverRow(), CClaimWindow::kNoRow);
}

TEST_F(ClaimWindowTest, DeclarationRowsFollowTheFoursThenTheFives) {
  const BYTE jing[5] = {0, 0, 1, 0, 0};
  const tagClaimKindList fours{2, {0x05, 0x22}}, fives{1, {0x07}};
  claim.ShowCangChoices(0x05, 0x30, fours, fives, jing);
  EXPECT_EQ(claim.GetRowCount(), 3);
  EXPECT_EQ(Placement().Height(), 41 + 168 + 5);
  const struct {
    int row;
    BYTE action;
    BYTE card;
  } answers[] = {{0, 0x10, 0x05}, {1, 0x10, 0x22}, {2, 0x20, 0x07}};
  for (const auto& a : answers) {
    BYTE action = 0, card = 0;
    ASSERT_TRUE(claim.RowAnswer(a.row, &action, &card));
    EXPECT_EQ(action, a.action);
    EXPECT_EQ(card, a.card);
  }
  ClickRow(2);
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0].wp, 0x20u);
  EXPECT_EQ(main.posted[0].lp, 0x07);
  // Only the flagged list is offered; an oversized count is cut to nine rows.
  const tagClaimKindList many{200, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29}};
  claim.ShowCangChoices(0x05, 0x20, many, many, jing);
  EXPECT_EQ(claim.GetRowCount(), 9);
  BYTE action = 0, card = 0;
  EXPECT_TRUE(claim.RowAnswer(8, &action, &card));
  EXPECT_EQ(action, 0x20);
  EXPECT_FALSE(claim.RowAnswer(9, &action, &card));
}

// A declaration row draws the bie zi first when flagged, then the jing
// copies, then plain copies up to four or five cards.
TEST_F(ClaimWindowTest, DeclarationRowsDrawTheBieZiThenJingThenPlainCopies) {
  const BYTE jing[5] = {0, 0, 1, 0, 0};
  const BYTE B = BIE_ZI_CARD, J = STRIP_TABLE_BOTTOM_JING, P = STRIP_TABLE_BOTTOM;
  const struct Case {
    BYTE flags;
    tagClaimKindList list;
    bool heldJingInFives;
    std::vector<std::pair<int, BYTE>> cards;  // strip and card, left to right
  } cases[] = {
      {0x10, {1, {0x05}, {1}}, false, {{P, B}, {J, 0x05}, {P, 0x05}, {P, 0x05}}},
      {0x10, {1, {0x05}, {0}}, false, {{J, 0x05}, {P, 0x05}, {P, 0x05}, {P, 0x05}}},
      {0x20, {1, {0x05}, {1}}, true, {{P, B}, {J, 0x05}, {P, 0x05}, {P, 0x05}, {P, 0x05}}},
      {0x20, {1, {0x05}, {0}}, false, {{J, 0x05}, {J, 0x05}, {P, 0x05}, {P, 0x05}, {P, 0x05}}},
  };
  for (const Case& c : cases) {
    claim.ShowCangChoices(0, c.flags, c.list, c.list, jing, c.heldJingInFives);
    ASSERT_EQ(claim.GetRowCount(), 1);
    auto shot = Shot(claim);
    for (std::size_t i = 0; i < c.cards.size(); ++i) {
      Canvas expected(15, 53);
      Card(expected, c.cards[i].first, c.cards[i].second, 0, 0);
      int differ = 0;
      for (int y = 0; y < 53; ++y)
        for (int x = 0; x < 15; ++x) differ += shot->Pixel(12 + 22 * static_cast<int>(i) + x, 11 + y) != expected.Pixel(x, y);
      EXPECT_LT(differ, 30) << "flags " << int(c.flags) << " card " << i;  // the rounded corners show the frame behind
    }
  }
}

TEST_F(ClaimWindowTest, PassButtonPostsZero) {
  const BYTE none[5] = {};
  claim.ShowClaimChoices(0x25, 0x01, none);
  CWnd* pass = claim.GetDlgItem(CClaimWindow::kPassButton);
  ASSERT_NE(pass, nullptr);
  host->Click(*pass, 5, 5);
  host->Pump();
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  EXPECT_EQ(main.posted[0].wp, 0u);
  EXPECT_EQ(main.posted[0].lp, 0);
}

}  // namespace
}  // namespace fenrow::test
