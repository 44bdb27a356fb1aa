/*
 * Drives a claim window through offers, mouse moves and button commands, then checks its layout,
 * its rows and the messages its parent gets. The fixture creates the window as a child of main and
 * fixes its bottom-right corner; each test then passes an offer, which sets the rows and the
 * buttons' state. Choices arrive in main.posted through the message queue, so the mouse helpers
 * pump the host after each input.
 */
#include "morvane/controls/ClaimOffer.h"

#include <gtest/gtest.h>

#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

class ClaimWindowTest : public ControlsTest {
 protected:
  static constexpr UINT kWinButton = 100, kGiveUpButton = 101;

  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(claim.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &main, 10));
    claim.SetBenchmarkPos(700, 600);
  }
  // gtest runs TearDown even when the ASSERT in SetUp fails, so the handle is tested first. The
  // window goes before the base fixture is taken down.
  void TearDown() override {
    if (claim.GetSafeHwnd()) claim.DestroyWindow();
    ControlsTest::TearDown();
  }
  // GetWindowRect gives screen coordinates; converting them to main's client area makes them
  // comparable with the benchmark point.
  CRect Placement() const {
    CRect rc;
    claim.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  void Hover(int y) {
    host->MouseMove(claim, 40, y);
    host->Pump();
  }
  void ClickAt(int y) {
    Hover(y);
    host->Click(claim, 40, y);
    host->Pump();
  }
  CWnd* Button(UINT id) { return claim.GetDlgItem(id); }
  CClaimWindow claim{kMorvaneTiles};
};

TEST_F(ClaimWindowTest, WinOnlyOfferIs81PixelsWithTheWinButton) {
  SetClaimOffer(claim, 0x05, ACT_HU, tagGangInfo{});
  EXPECT_TRUE(claim.IsWindowVisible());
  EXPECT_EQ(claim.GetRowCount(), 0);
  EXPECT_EQ(Placement(), CRect(700 - 173, 600 - 81, 700, 600));
  EXPECT_TRUE(Button(kWinButton)->IsWindowEnabled());
  // Both buttons keep the win button's size, 2 pixels apart, the last ending
  // at x = 153, 9 pixels above the bottom.
  CRect win, giveUp;
  Button(kWinButton)->GetWindowRect(&win);
  Button(kGiveUpButton)->GetWindowRect(&giveUp);
  claim.ScreenToClient(&win);
  claim.ScreenToClient(&giveUp);
  const int w = win.Width(), h = win.Height();
  EXPECT_EQ(win, CRect(151 - 2 * w, 81 - h - 9, 151 - w, 81 - 9));
  EXPECT_EQ(giveUp, CRect(153 - w, 81 - h - 9, 153, 81 - 9));
  SetClaimOffer(claim, 0x05, ACT_PENG, tagGangInfo{});
  EXPECT_FALSE(Button(kWinButton)->IsWindowEnabled());
  // One peng row adds 48 pixels and the row band another 5: 134 in all. With no rows the 5 are
  // absent too.
  EXPECT_EQ(Placement().Height(), 81 + 48 + 5);
}

TEST_F(ClaimWindowTest, PengRowFirstThenGangRows) {
  SetClaimOffer(claim, 0x07, ACT_PENG | ACT_GANG, tagGangInfo{2, {0x07, 0x24, 0, 0}});
  ASSERT_EQ(claim.GetRowCount(), 3);
  EXPECT_EQ(Placement().Height(), 81 + 3 * 48 + 5);
  // Rows by (y - 47) div 48, inside the band from y = 45.
  const struct {
    int y;
    BYTE row;
  } hovers[] = {{44, CClaimWindow::kNoRow}, {45, 0}, {94, 0}, {95, 1}, {142, 1}, {143, 2}, {188, 2},
                {190, CClaimWindow::kNoRow}};
  // The division truncates toward zero, so y = 45 gives -2 div 48 = 0 and still hits row 0. At 190
  // the formula alone would give row 2, but the band has ended.
  for (const auto& h : hovers) {
    Hover(h.y);
    EXPECT_EQ(claim.GetHoverRow(), h.row) << h.y;
  }
  ClickAt(150);  // row 2: the second gang tile
  ClickAt(60);   // row 0: the peng
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  EXPECT_EQ(main.posted[0].wp, ACT_GANG);
  EXPECT_EQ(main.posted[0].lp, 0x24);
  EXPECT_EQ(main.posted[1].wp, ACT_PENG);
  EXPECT_EQ(main.posted[1].lp, 0x07);
  EXPECT_EQ(host->CursorShape(), kTileCursor);
  // The gang row's four tiles stand at (12 + 29 i, 43 + 96 - 2).
  auto shot = Shot(claim);
  auto alone = TileAlone(g_TileResource.m_OwnStrip, 0x24, RGB(0x2A, 0x24, 0x18));
  // Only the top 30 pixel lines of the tile are compared, at row 2's offset of 2 * 48 = 96.
  Canvas part(29, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 29; ++x) part.surface.Row(y)[x] = alone->surface.At(x, y);
  for (int i = 0; i < 4; ++i) EXPECT_LT(shot->DiffAt(12 + 29 * i, 43 + 96 - 2, part), 30) << i;
}

// A record that claims more gang tiles than the window keeps shows four.
TEST_F(ClaimWindowTest, AtMostFourGangRows) {
  // The count of 9 exceeds the four tiles stored, so it must not be used as a loop bound over
  // them.
  tagGangInfo gangs{9, {0x01, 0x02, 0x03, 0x04}};
  SetClaimOffer(claim, 0x01, ACT_GANG, gangs);
  EXPECT_EQ(claim.GetRowCount(), 4);
  BYTE five[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
  claim.SetControlInfo(0x01, ACT_GANG, five, 5);
  EXPECT_EQ(claim.GetRowCount(), 4);
}

TEST_F(ClaimWindowTest, ButtonsPostNotSend) {
  SetClaimOffer(claim, 0x05, ACT_HU, tagGangInfo{});
  claim.SendMessage(WM_COMMAND, MAKEWPARAM(kWinButton, BN_CLICKED), 0);
  claim.SendMessage(WM_COMMAND, MAKEWPARAM(kGiveUpButton, BN_CLICKED), 0);
  // SendMessage returns after the handler has run, so an empty list here proves the choice was
  // queued, not delivered directly.
  EXPECT_TRUE(main.posted.empty());
  host->Pump();
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  EXPECT_EQ(main.posted[0].wp, ACT_HU);
  EXPECT_EQ(main.posted[0].lp, 0);
  EXPECT_EQ(main.posted[1].wp, 0u);
}

}  // namespace
}  // namespace morvane::test
