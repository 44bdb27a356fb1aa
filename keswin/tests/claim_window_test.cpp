/*
 * Drives the claim window through synthetic mouse input and checks what it shows and what it tells
 * its parent. A test hands an offer (a tile, a mask of actions and a gang record) to
 * SetControlInfo, then reads the row count, the placement, the button states or a painted shot.
 * Clicks come back as messages in main.posted, which fills only when host->Pump runs, so a test
 * pumps before it looks there. Positions are literal pixels, so a change of layout has to be made
 * here too.
 */
#include "mahjong/controls/ClaimWindow.h"

#include <gtest/gtest.h>

#include "keswin/controls/ControlMessages.h"
#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

// Counts its paints.
class CCountingClaimWindow : public CClaimWindow {
 public:
  using CClaimWindow::CClaimWindow;
  // The base class still does the painting, so the count observes the window without changing what
  // it draws.
  void OnPaint() override {
    ++paints;
    CClaimWindow::OnPaint();
  }
  int paints = 0;
};

// Every case runs for Keswin's and Lorrum's table.
class ClaimWindowTest : public ControlsTest, public ::testing::WithParamInterface<const TileTable*> {
 protected:
  // Child control ids, used both to look the buttons up and to build the WM_COMMAND of a press.
  static constexpr UINT kWinButton = 100, kListenButton = 101, kGiveUpButton = 102;

  // The base set-up runs first because the window is created as a child of main. The window starts
  // with an empty rectangle; (700, 600) then becomes its bottom right corner.
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(claim.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &main, 10));
    claim.SetBenchmarkPos(700, 600);
  }
  // Undoes SetUp in reverse, the child before its parent. The handle check covers a failed Create,
  // since the framework runs TearDown after a fatal failure in SetUp as well.
  void TearDown() override {
    if (claim.GetSafeHwnd()) claim.DestroyWindow();
    ControlsTest::TearDown();
  }
  // Converts to main's client coordinates, the ones SetBenchmarkPos was given, so the two can be
  // compared directly.
  CRect Placement() const {
    CRect rc;
    claim.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  // Rows are 55 pixels high and start at y = 5, so row 1 is clicked at 5 + 55 + 30 = 90. The move
  // comes first so that the row is hovered before the press, and the pump delivers the posted
  // choice.
  void ClickRow(int row) {
    host->MouseMove(claim, 40, 5 + 55 * row + 30);
    host->Click(claim, 40, 5 + 55 * row + 30);
    host->Pump();
  }
  CWnd* Button(UINT id) { return claim.GetDlgItem(id); }
  // Pixels of the row's tile `i` that differ from `tile` drawn alone, over
  // the 26 columns that the next tile does not cover.
  int TileDiff(const Canvas& shot, int row, int i, BYTE tile) {
    // The lone tile is drawn on the window's own background colour, so pixels around the tile's
    // shape match too.
    auto alone = TileAlone(g_TileResource.m_OwnStrip, tile, RGB(0x2A, 0x24, 0x18));
    Canvas part(26, 44);
    for (int y = 0; y < 44; ++y)
      for (int x = 0; x < 26; ++x) part.surface.Row(y)[x] = alone->surface.At(x, y);
    // Tiles step by 26 pixels from x = 12 and rows by 55 from y = 10: tile 2 of row 1 is compared
    // at (64, 65).
    return shot.DiffAt(12 + 26 * i, 10 + 55 * row, part);
  }
  // The framework sets the parameter before it builds the fixture, so GetParam can be used in a
  // member initializer.
  CCountingClaimWindow claim{*GetParam()};
  tagGangInfo noGang{};
};

// The suffix is chosen by the table's address; a third table would need its own branch here, or
// its tests would be named Lorrum.
INSTANTIATE_TEST_SUITE_P(Builds, ClaimWindowTest, ::testing::Values(&kKeswinTiles, &kLorrumTiles),
                         [](const auto& info) { return info.param == &kKeswinTiles ? "Keswin" : "Lorrum"; });

TEST_P(ClaimWindowTest, WinOnlyOfferHasNoRows) {
  claim.SetControlInfo(0x05, ACT_HU, noGang);
  EXPECT_TRUE(claim.IsWindowVisible());
  EXPECT_EQ(claim.GetRowCount(), 0);
  // Without rows the window is 173 by 41. Rows add 55 each plus 5 once: two rows give 41 + 110 + 5
  // = 156.
  EXPECT_EQ(Placement(), CRect(700 - 173, 600 - 41, 700, 600));
  EXPECT_TRUE(Button(kWinButton)->IsWindowEnabled());
  EXPECT_FALSE(Button(kListenButton)->IsWindowEnabled());
  EXPECT_TRUE(Button(kGiveUpButton)->IsWindowEnabled());
  // Buttons 3 pixels apart, the last ending at x = 165, 9 pixels above the bottom.
  const int xs[3] = {159 - 153, 162 - 102, 165 - 51};
  const UINT ids[3] = {kWinButton, kListenButton, kGiveUpButton};
  // The left edges come to 6, 60 and 114: each button is 51 wide and the next starts 3 further on,
  // as 6 + 51 + 3 = 60.
  for (int i = 0; i < 3; ++i) {
    CRect rc;
    Button(ids[i])->GetWindowRect(&rc);
    claim.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(xs[i], 41 - 21 - 9, xs[i] + 51, 41 - 9)) << i;
  }
}

TEST_P(ClaimWindowTest, ChiAndPengRowsShowTheirTilesAndPostTheirChoice) {
  claim.SetControlInfo(0x23, ACT_CHI_LEFT | ACT_PENG, noGang);
  EXPECT_EQ(claim.GetRowCount(), 2);
  EXPECT_EQ(Placement().Height(), 156);
  auto shot = Shot(claim);
  const BYTE rows[2][3] = {{0x23, 0x24, 0x25}, {0x23, 0x23, 0x23}};
  // Fewer than 40 of the 26 x 44 = 1144 pixels may differ, which leaves room for small differences
  // but not for another tile's face.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 3; ++i) EXPECT_LT(TileDiff(*shot, r, i, rows[r][i]), 40) << r << "," << i;
  // Labels: 吃 then 碰.
  for (int r = 0; r < 2; ++r) {
    // The expected label is cut from the strip in 35-pixel steps, chi at 0 and peng at 35, and
    // must match exactly.
    Canvas label(35, 35, RGB(0x2A, 0x24, 0x18));
    CSkinImage strip;
    strip.SetLoadInfo(184, AfxGetInstanceHandle());
    strip.AlphaDrawImage(&label.dc, 0, 0, 35, 35, 35 * r, 0, kKeyColour);
    EXPECT_EQ(shot->DiffAt(126, 10 + 55 * r, label), 0) << r;
  }
  ClickRow(1);
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  EXPECT_EQ(main.posted[0].wp, ACT_PENG);
  EXPECT_EQ(main.posted[0].lp, 0x23);
  EXPECT_EQ(host->CursorShape(), GetParam()->claim.cursor);
}

TEST_P(ClaimWindowTest, GangRowsFollowThePengRow) {
  const tagGangInfo gangs{2, {0x07, 0x31, 0, 0, 0}, 0, 0};
  claim.SetControlInfo(0x07, ACT_PENG | ACT_GANG | ACT_LISTEN, gangs);
  EXPECT_EQ(claim.GetRowCount(), 3);
  EXPECT_TRUE(Button(kListenButton)->IsWindowEnabled());
  auto shot = Shot(claim);
  // Row 0 is the peng, row 1 the gang of 0x07 and row 2 the gang of 0x31. ACT_LISTEN adds no row;
  // it only enables its button.
  for (int i = 0; i < 4; ++i) EXPECT_LT(TileDiff(*shot, 2, i, 0x31), 40) << i;
  ClickRow(2);
  ClickRow(0);
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[0].wp, ACT_GANG);
  EXPECT_EQ(main.posted[0].lp, 0x31);
  EXPECT_EQ(main.posted[1].wp, ACT_PENG);
  EXPECT_EQ(main.posted[1].lp, 0x07);
}

// Lorrum's laizi gang shows one tile and its pi gang three; the next offer
// without them shows four again.
TEST_P(ClaimWindowTest, LaiziAndPiGangRows) {
  const tagGangInfo special{3, {0x15, 0x21, 0x09, 0, 0}, 0x15, 0x21};
  claim.SetControlInfo(0, ACT_GANG, special);
  auto shot = Shot(claim);
  Canvas empty(26, 44, RGB(0x2A, 0x24, 0x18));
  EXPECT_LT(TileDiff(*shot, 0, 0, 0x15), 40);
  // Looks from x = 41 and not from 38, where a second tile would start, because the first tile is
  // wider than its 26-pixel step and reaches past 38.
  EXPECT_EQ(shot->DiffAt(41, 10, empty), 0) << "the laizi row draws its tile once";
  EXPECT_NE(shot->DiffAt(41, 10 + 55, empty), 0);
  EXPECT_LT(TileDiff(*shot, 1, 2, 0x21), 40);
  EXPECT_LT(TileDiff(*shot, 2, 3, 0x09), 40);
  const tagGangInfo plain{1, {0x15, 0, 0, 0, 0}, 0, 0};
  claim.SetControlInfo(0, ACT_GANG, plain);
  shot = Shot(claim);
  EXPECT_LT(TileDiff(*shot, 0, 3, 0x15), 40);
}

// A gang count above the record's five places is cut there.
TEST_P(ClaimWindowTest, GangCountIsCutAtTheRecordsPlaces) {
  const tagGangInfo many{200, {0x01, 0x02, 0x03, 0x04, 0x05}, 0, 0};
  claim.SetControlInfo(0x11, ACT_PENG | ACT_GANG, many);
  EXPECT_EQ(claim.GetRowCount(), 6);
  EXPECT_EQ(Placement().Height(), 41 + 6 * 55 + 5);
  // One peng and five gangs make rows 0 to 5, so this click takes the last gang kept, 0x05.
  ClickRow(5);
  ASSERT_EQ(main.posted.size(), 1u);
  EXPECT_EQ(main.posted[0].wp, ACT_GANG);
  EXPECT_EQ(main.posted[0].lp, 0x05);
}

TEST_P(ClaimWindowTest, ButtonsPostTheirMessages) {
  claim.SetControlInfo(0x05, ACT_HU | ACT_LISTEN, noGang);
  host->Pump();
  const UINT ids[3] = {kWinButton, kListenButton, kGiveUpButton};
  for (UINT id : ids) {
    CRect rc;
    Button(id)->GetWindowRect(&rc);
    claim.ScreenToClient(&rc);
    host->Click(claim, rc.left + 20, rc.top + 10);
    host->Pump();
  }
  ASSERT_EQ(main.posted.size(), 3u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  // The number is pinned beside the name, so renumbering the constant fails here.
  EXPECT_EQ(main.posted[0].message, 0x52Du);
  EXPECT_EQ(main.posted[0].wp, ACT_HU);
  EXPECT_EQ(main.posted[1].message, IDM_LISTEN);
  EXPECT_EQ(main.posted[1].message, 0x52Cu);
  EXPECT_EQ(main.posted[2].message, IDM_OPERATE);
  // Giving up uses the same message as a win, with an empty action mask.
  EXPECT_EQ(main.posted[2].wp, 0u);
  // A disabled win button posts nothing.
  main.posted.clear();
  claim.SetControlInfo(0x05, ACT_LISTEN, noGang);
  host->Pump();
  CRect rc;
  Button(kWinButton)->GetWindowRect(&rc);
  claim.ScreenToClient(&rc);
  host->Click(claim, rc.left + 20, rc.top + 10);
  host->Pump();
  EXPECT_TRUE(main.posted.empty());
}

// A choice is posted: the dialog sees it only after the click's handler.
TEST_P(ClaimWindowTest, ChoicesArePostedNotSent) {
  claim.SetControlInfo(0x23, ACT_PENG | ACT_HU, noGang);
  host->MouseMove(claim, 40, 35);
  host->Pump();
  ASSERT_EQ(claim.GetHoverRow(), 0);
  // SendMessage runs the handler at once, outside the queue, so the empty list below shows that
  // the handler itself delivered nothing to the parent.
  claim.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 35));
  claim.SendMessage(WM_COMMAND, MAKEWPARAM(kWinButton, BN_CLICKED), 0);
  EXPECT_TRUE(main.posted.empty());
  host->Pump();
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[0].wp, ACT_PENG);
  EXPECT_EQ(main.posted[1].wp, ACT_HU);
}

// The window repaints when the hovered row changes, not while the mouse
// moves inside one row.
TEST_P(ClaimWindowTest, MovingInsideOneRowDoesNotRepaint) {
  claim.SetControlInfo(0x12, ACT_CHI_LEFT | ACT_PENG, noGang);
  host->Pump();
  host->MouseMove(claim, 40, 30);
  host->Pump();
  // Taken after the first hover, because entering row 0 may itself repaint.
  const int painted = claim.paints;
  // Row 0 covers y = 5 to 59, so these all stay inside it; y = 70 further down is in row 1.
  for (int y : {31, 40, 50, 58}) {
    host->MouseMove(claim, 20 + y, y);
    host->Pump();
  }
  EXPECT_EQ(claim.GetHoverRow(), 0);
  EXPECT_EQ(claim.paints, painted);
  host->MouseMove(claim, 40, 70);
  host->Pump();
  EXPECT_EQ(claim.GetHoverRow(), 1);
  EXPECT_GT(claim.paints, painted);
}

TEST_P(ClaimWindowTest, HoverFramesTheRowAndClicksOutsideRowsPostNothing) {
  claim.SetControlInfo(0x12, ACT_CHI_CENTER | ACT_CHI_RIGHT, noGang);
  host->MouseMove(claim, 40, 5 + 55 + 30);
  auto shot = Shot(claim);
  EXPECT_EQ(claim.GetHoverRow(), 1);
  // Row 1's top edge is at 5 + 55 = 60, and the yellow frame must be there and not at row 0's top,
  // y = 5.
  EXPECT_EQ(shot->Pixel(7, 60), RGB(255, 255, 0));
  EXPECT_NE(shot->Pixel(7, 5), RGB(255, 255, 0));
  // Below the rows (over the buttons' band): no row, and a click posts nothing.
  host->MouseMove(claim, 3, 130);
  // Two rows end at 5 + 110 = 115, and x = 3 is left of the first button at x = 6, so the click
  // hits neither.
  host->Click(claim, 3, 130);
  host->Pump();
  EXPECT_EQ(claim.GetHoverRow(), CClaimWindow::kNoRow);
  EXPECT_TRUE(main.posted.empty());
}

}  // namespace
}  // namespace keswin::test
