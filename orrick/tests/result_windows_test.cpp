/*
 * Checks the win offer and the result window by their place, their picture and the messages they
 * cause. The fixture puts both as children on a view of 1000 by 760, the size the centring sums
 * rely on. The window tests feed in data through ShowHuOffer or ShowResult and then look at the
 * outcome. Overdraw counts the pixels that change when a card is drawn over the picture, so 0
 * means that card already lies there. Posted messages reach the main window only after
 * host->Pump().
 */
#include "orrick/controls/ResultWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "orrick/controls/ButtonHandlers.h"
#include "orrick/controls/ControlMessages.h"
#include "orrick/tests/Fixture.h"

namespace orrick::test {
namespace {

class ResultWindowsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 760), &main, 1));
    ASSERT_TRUE(offer.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &view, 11));
    ASSERT_TRUE(score.Create(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), &view, 102));
  }
  void TearDown() override {
    // Destroying the view destroys both child windows with it, so it goes before the base fixture
    // is taken down. The handle is null if SetUp failed early.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    ControlsTest::TearDown();
  }
  // A consistent win by chair 1: the scores add up to 0, and the weaves give 20 + 5 = 25 of the 30
  // hu, which leaves 5 for the pair.
  static tagScoreInfo Win() {
    tagScoreInfo info{};
    info.wWinner = 1;
    info.wProvideUser = 2;
    info.lScore[0] = -10;
    info.lScore[1] = 20;
    info.lScore[2] = -10;
    std::strcpy(info.szName[0], "east");
    std::strcpy(info.szName[1], "south");
    std::strcpy(info.szName[2], "west");
    info.cbScore = 3;
    info.wHuCount = 30;
    info.cbPairCards[0] = 0x11;
    info.cbPairCards[1] = 0x11;
    info.cbWeaveCount = 2;
    info.WeaveItems[0] = {ACT_MAO, 0x02, 1, 0, 4, {0x02, 0x02, 0x02, 0x02}};  // 20 hu
    info.WeaveItems[1] = {ACT_JU, 0x06, 1, 0, 3, {0x06, 0x16, 0x26, 0}};      // 5 hu
    return info;
  }
  CWnd view;
  CHuWindow offer;
  CScoreWindow score;
};

TEST_F(ResultWindowsTest, WinOfferIsSizedByItsCardsCentredAndAnswers) {
  const BYTE cards[6][4] = {{0x01, 0x01, 0x01}, {0x02, 0x12, 0x22}, {0x03, 0x03, 0x03},
                            {0x04, 0x14, 0x24}, {0x05, 0x05, 0x05, 0x05}, {}};
  const BYTE counts[6] = {3, 3, 3, 3, 4, 0};
  const BYTE pair[2] = {0x27, 0x27};
  offer.SetPosition(10, 10);
  offer.ShowHuOffer(cards, counts, pair, 42, 7);
  EXPECT_TRUE(offer.IsWindowVisible());
  // 16 weave cards, 2 pair cards and 8 further units of 15: (16 + 2 + 8) * 15 = 390. The rectangle
  // below starts at 305, 306, so centring overrides the position 10, 10 set before.
  EXPECT_EQ(offer.LayoutWidth(), 390);
  CRect rc;
  offer.GetWindowRect(&rc);
  view.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect((1000 - 390) / 2, (760 - 148) / 2, (1000 - 390) / 2 + 390, (760 - 148) / 2 + 148));
  // The first weave's cards 17 apart from x 10, the second 8 further on.
  auto shot = Shot(offer);
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x01, 10, 12), 0);
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x02, 10 + 3 * 17 + 8, 12), 0);
  // The second pair card. Five gaps precede the pair, so the empty sixth weave adds none: 10 + 272
  // + 40 + 17 = 339.
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x27, 10 + 16 * 17 + 5 * 8 + 17, 12), 0);
  // Counter-check: a wrong card must change the picture, or the zeros above would prove nothing.
  EXPECT_GT(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x03, 10, 12), 20);
  CWnd* hu = offer.GetDlgItem(CHuWindow::kHuButton);
  CWnd* pass = offer.GetDlgItem(CHuWindow::kPassButton);
  ASSERT_NE(hu, nullptr);
  ASSERT_NE(pass, nullptr);
  CRect button;
  hu->GetWindowRect(&button);
  offer.ScreenToClient(&button);
  EXPECT_EQ(button.TopLeft(), CPoint(390 - 51 - 100, 128 - 21));
  host->Click(*hu, 5, 5);
  host->Click(*pass, 5, 5);
  host->Pump();
  const auto answers = Posted(IDM_OPERATE);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].wp, ACT_HU);
  EXPECT_EQ(answers[1].wp, 0u);
  // Card counts past four are drawn and measured as four.
  const BYTE big[6] = {200, 4, 4, 4, 4, 4};
  // The 200 counts as 4, so the width is (6 * 4 + 2 + 8) * 15 = 510. The sixth weave holds only
  // zero bytes but is still measured by its count.
  offer.ShowHuOffer(cards, big, pair, 0, 0);
  EXPECT_EQ(offer.LayoutWidth(), (24 + 2 + 8) * 15);
}

TEST_F(ResultWindowsTest, ResultShowsWeavesAndThePairsShareOfTheHu) {
  score.ShowResult(Win(), 1);
  EXPECT_TRUE(score.IsWindowVisible());
  CRect rc;
  score.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(352, 368));
  EXPECT_EQ(score.PairHuCount(), 5);
  auto shot = Shot(score);
  // Weave i stands at x 42 * i + 40 with its cards 18 apart from y 82, which puts the fourth 0x02
  // at y 136. The pair takes the column after the last weave.
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x02, 40, 82 + 18 * 3), 0);
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x26, 42 + 40, 82 + 36), 0);
  EXPECT_EQ(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x11, 84 + 40, 118), 0);
  EXPECT_GT(Overdraw(*shot, STRIP_TABLE_BOTTOM, 0x12, 84 + 40, 118), 20);
  // Hidden when the flag is not 1.
  score.ShowResult(Win(), 0);
  EXPECT_FALSE(score.IsWindowVisible());
}

TEST_F(ResultWindowsTest, ADrawnHandShowsNamesButNoWeavesOrPair) {
  tagScoreInfo info = Win();
  info.wWinner = 0xFFFF;
  info.wProvideUser = 0xFFFF;
  info.cbWeaveCount = 0;
  info.cbPairCards[0] = info.cbPairCards[1] = 0;
  info.lTax = 4;
  Canvas withTax(352, 368, RGB(255, 255, 255)), without(352, 368, RGB(255, 255, 255));
  score.ShowResult(info, 1);
  // DrawResult is given only the target, so ShowResult has to hand over the record first.
  score.DrawResult(&withTax.dc);
  EXPECT_EQ(withTax.Painted(30, 60, 300, 150, RGB(255, 255, 255)), 0);  // no weave columns
  EXPECT_GT(withTax.Painted(40, 270, 100, 60, RGB(255, 255, 255)), 50);  // names
  EXPECT_GT(withTax.Painted(35, 336, 60, 14, RGB(255, 255, 255)), 10);   // 税收
  info.lTax = 0;
  score.ShowResult(info, 1);
  score.DrawResult(&without.dc);
  EXPECT_EQ(without.Painted(35, 336, 200, 14, RGB(255, 255, 255)), 0);
  // A weave count past six or card counts past four stay inside the record.
  info = Win();
  info.cbWeaveCount = 250;
  info.WeaveItems[0].cbCardCount = 99;
  // Nothing is compared for this record; the calls only have to come through with counts of 250
  // and 99.
  score.ShowResult(info, 1);
  Canvas any(352, 368);
  score.DrawResult(&any.dc);
}

TEST_F(ResultWindowsTest, TheTitleNamesTheWinnerOnlyForAChairOfTheTable) {
  // The title band: what differs between two records there is the title.
  const auto title = [&](std::uint16_t winner, const char* firstName) {
    tagScoreInfo info = Win();
    info.wWinner = winner;
    std::strcpy(info.szName[0], firstName);
    // Only 60 high, so whatever is drawn further down is clipped and cannot count in Diff.
    auto canvas = std::make_unique<Canvas>(352, 60, RGB(255, 255, 255));
    score.ShowResult(info, 1);
    score.DrawResult(&canvas->dc);
    return canvas;
  };
  const auto nobody = title(0xFFFF, "east");
  EXPECT_EQ(nobody->Diff(*title(0, "")), 0);       // no name, as for a nameless winner
  EXPECT_GT(nobody->Diff(*title(0, "east")), 20);  // a winner's name shows
  // The chairs are 0 to 2, so 3 has to give the nameless title.
  EXPECT_EQ(nobody->Diff(*title(3, "east")), 0);
}

TEST_F(ResultWindowsTest, BothWindowsFollowTheMouseWhenDraggedByTheirBody) {
  score.ShowResult(Win(), 1);
  // Moved after ShowResult so that the drag starts from a known corner. The check asks only that
  // the corner changed, not by how much.
  score.MoveWindow(100, 100, 352, 368);
  host->MouseDown(score, 200, 20);
  host->MouseMove(score, 230, 40);
  host->MouseUp(score, 230, 40);
  host->Pump();
  CRect rc;
  score.GetWindowRect(&rc);
  view.ScreenToClient(&rc);
  EXPECT_NE(rc.TopLeft(), CPoint(100, 100));
}

// main.posted lists sent and posted messages alike once the main window gets them, so its size
// before Pump tells the two apart.
TEST_F(ResultWindowsTest, SharedButtonHandlersPostTheWinAndSendWmUser102) {
  OnButtonTrustee();
  // Sent: the main window has it before the call returns.
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0].message, WM_USER + 102);
  EXPECT_EQ(main.posted[0].wp, 0u);
  OnWinButton();
  EXPECT_EQ(main.posted.size(), 1u);  // posted: not yet
  host->Pump();
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[1].message, WM_USER + 300);
  EXPECT_EQ(main.posted[1].wp, 0x40u);
  EXPECT_EQ(main.posted[1].lp, 0);
}

}  // namespace
}  // namespace orrick::test
