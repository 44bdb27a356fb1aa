/*
 * Checks the table view at a fixed size of 1024 x 734, both by the positions it gives its parts
 * and by the pixels it draws. The fixture creates the view under a recording parent, and Paint
 * draws it onto a fresh canvas. Drawing tests take a baseline picture, change one piece of state,
 * paint again and count the pixels that differ, or paste the expected artwork on the baseline and
 * want no difference. Painting is not neutral: each paint moves a rolling die on one step, so the
 * number and order of Paint calls matter there. Input tests send mouse events through the host and
 * read what reached the parent.
 */
#include "mabrel/app/GameClientView.h"

#include <gtest/gtest.h>

#include <memory>

#include "mabrel/controls/ClaimOffer.h"
#include "mabrel/controls/ControlMessages.h"
#include "mabrel/protocol/Protocol.h"
#include "mabrel/tests/Fixture.h"
#include "mabrel/tests/MidHand.h"

namespace mabrel::test {
namespace {

// A parent that also records the window drags the view asks for.
class CDragRecordingMain : public CRecordingMain {
 public:
  // Counts the message and still passes it on, so the base class sees everything it would without
  // this override.
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_NCLBUTTONDOWN) ++drags;
    return CRecordingMain::WindowProc(message, wp, lp);
  }
  int drags = 0;
};

class TableViewTest : public ControlsTest {
 protected:
  // W and H are the middle of the view, 512 and 367, from which most of the expected positions are
  // measured.
  static constexpr int kW = 1024, kH = 734, W = kW / 2, H = kH / 2;
  // The base fixture comes first because the view needs its host and parent window. The video
  // manager is a singleton, so it is reset before the view is created, or controls from an earlier
  // test could still be registered.
  void SetUp() override {
    ControlsTest::SetUp();
    camstrip::CVideoServiceManager::GetInstance()->Reset();
    view = std::make_unique<CGameClientView>();
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kW, kH), &main, 300));
    host->Pump();
  }
  // Also runs when SetUp stopped at its assertion, hence the checks for a missing view or window.
  // The window goes before its object, and both go before the base fixture takes down the parent.
  void TearDown() override {
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    camstrip::CVideoServiceManager::GetInstance()->Reset();
    ControlsTest::TearDown();
  }
  // Window rectangles come in screen coordinates; the conversion makes them comparable with
  // positions inside the view.
  CRect RectIn(CWnd& child) const {
    CRect rc;
    child.GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    return rc;
  }
  // Calls the drawing routine directly, so no paint message or visible window is involved, and
  // each call counts as one paint for the die.
  std::unique_ptr<Canvas> Paint() {
    auto c = std::make_unique<Canvas>(kW, kH);
    view->DrawTableView(&c->dc, kW, kH);
    return c;
  }
  std::unique_ptr<CGameClientView> view;
};

// Where every display, window, button and video panel stands at 1024 x 734.
TEST_F(TableViewTest, LayoutAt1024x734) {
  // These sizes are read from the view, so the expected positions follow its face, border and
  // timer measures and the test pins only the fixed offsets.
  const int FX = view->m_nXFace, FY = view->m_nYFace, BX = view->m_nXBorder, BY = view->m_nYBorder;
  const int TY = view->m_nYTimer;
  // The own hand, for example, is expected at x = 512 - 35 - 345 = 132, with 691 / 2 rounded down,
  // and at y = 734 - 39 - 83 = 612.
  const struct {
    const char* what;
    CPoint got, want;
  } points[] = {
      {"wall 0", {view->m_WallTiles[0].m_nXPos, view->m_WallTiles[0].m_nYPos}, {W - 276, H - 240}},
      {"wall 1", {view->m_WallTiles[1].m_nXPos, view->m_WallTiles[1].m_nYPos}, {W + 238, H - 240}},
      {"wall 2", {view->m_WallTiles[2].m_nXPos, view->m_WallTiles[2].m_nYPos}, {W - 235, H + 173}},
      {"wall 3", {view->m_WallTiles[3].m_nXPos, view->m_WallTiles[3].m_nYPos}, {W - 276, H - 185}},
      {"discards 0", {view->m_DiscardTiles[0].m_nXPos, view->m_DiscardTiles[0].m_nYPos}, {W - 135, H - 185}},
      {"discards 1", {view->m_DiscardTiles[1].m_nXPos, view->m_DiscardTiles[1].m_nYPos}, {W + 175, H - 120}},
      {"discards 2", {view->m_DiscardTiles[2].m_nXPos, view->m_DiscardTiles[2].m_nYPos}, {W + 138, H + 117}},
      {"discards 3", {view->m_DiscardTiles[3].m_nXPos, view->m_DiscardTiles[3].m_nYPos}, {W - 241, H + 128}},
      {"open 0", {view->m_TableTiles[0].m_nXPos, view->m_TableTiles[0].m_nYPos}, {W - 179, FY + BY + 35}},
      {"open 1", {view->m_TableTiles[1].m_nXPos, view->m_TableTiles[1].m_nYPos}, {kW - FX - BX - 165, H - 197}},
      {"open 2", {view->m_TableTiles[2].m_nXPos, view->m_TableTiles[2].m_nYPos}, {W + 225, kH - 46}},
      {"open 3", {view->m_TableTiles[3].m_nXPos, view->m_TableTiles[3].m_nYPos}, {FX + BX + 158, kH - 180}},
      {"hand 0", {view->OpponentOf(0)->m_nXPos, view->OpponentOf(0)->m_nYPos}, {W - 285, FY + BY - 175}},
      {"hand 1", {view->OpponentOf(1)->m_nXPos, view->OpponentOf(1)->m_nYPos}, {kW - FX - BX - 197, H - 285}},
      {"hand 3", {view->OpponentOf(3)->m_nXPos, view->OpponentOf(3)->m_nYPos}, {FX + BX + 170, H + 190}},
      {"meld 0.0", {view->m_MeldTiles[0][0].m_nXPos, view->m_MeldTiles[0][0].m_nYPos}, {W + 165, 117}},
      {"meld 0.3", {view->m_MeldTiles[0][3].m_nXPos, view->m_MeldTiles[0][3].m_nYPos}, {W - 114, 117}},
      {"meld 1.2", {view->m_MeldTiles[1][2].m_nXPos, view->m_MeldTiles[1][2].m_nYPos}, {kW - FX - BX - 219, H - 84}},
      {"meld 2.1", {view->m_MeldTiles[2][1].m_nXPos, view->m_MeldTiles[2][1].m_nYPos}, {W - 135, kH - 99}},
      {"meld 3.3", {view->m_MeldTiles[3][3].m_nXPos, view->m_MeldTiles[3][3].m_nYPos}, {FX + BX + 213, H + 94}},
      {"own hand", {view->m_HandControl.m_nLeft, view->m_HandControl.m_nTop}, {W - 35 - 691 / 2, kH - 39 - 83}},
      {"panel 1", view->m_ptUserPanel[1], {kW - 174, kH - 265}},
      {"timer 2", view->m_ptTimer[2], {140, kH - 212}},
  };
  for (const auto& p : points) EXPECT_EQ(p.got, p.want) << p.what;
  // Seat 2 is the player's own and is shown by m_HandControl, so it has no opponent display and
  // callers must expect null for it.
  EXPECT_EQ(view->OpponentOf(2), nullptr);

  // Four video panels: seat 2's the larger own one.
  const int vh = camstrip::CVideoServiceControl::kHeight, vh2 = camstrip::CVideoServiceControl::kOwnHeight;
  // Taking off the panel's height fixes its bottom edge, not its top: seat 2's panel ends at 734 -
  // 267 - BY = 467 - BY, however tall it is.
  const CPoint video[4] = {{kW - 176, 218 - TY - vh}, {kW - 176, 490 - TY - vh}, {BX + 2, kH - 267 - BY - vh2},
                           {BX + 3, 218 - TY - vh}};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(RectIn(view->VideoControl(s)).TopLeft(), video[s]) << s;
    // Each panel must also be registered with the manager under its seat number, not merely stand
    // in the right place.
    EXPECT_EQ(camstrip::CVideoServiceManager::GetInstance()->GetControl(static_cast<WORD>(s)), &view->VideoControl(s));
    EXPECT_EQ(view->VideoControl(s).GetDlgCtrlID(), static_cast<int>(IDC_VIDEO + s));
  }

  // Buttons by the decline button's size.
  const CSize b = view->DeclineButton().GetButtonSize();
  // The left edge that would centre the decline button. Take and decline stand 50 to either side
  // of it, so they are 100 apart.
  const int bx = (kW - b.cx) / 2;
  EXPECT_EQ(RectIn(view->TakeButton()).TopLeft(), CPoint(bx - 50, H + 30));
  EXPECT_EQ(RectIn(view->DeclineButton()).TopLeft(), CPoint(bx + 50, H + 30));
  EXPECT_EQ(RectIn(view->StartButton()).TopLeft(), CPoint(bx + 10, kH - BY - 33));
  EXPECT_EQ(RectIn(view->TrusteeButton()).TopLeft(), CPoint(bx + 101, kH - BY - b.cy));
  EXPECT_TRUE(view->TrusteeButton().IsWindowVisible());
  EXPECT_FALSE(view->TrusteeButton().IsWindowEnabled());

  // The claim window's bottom-right corner.
  SetClaimOffer(view->m_ClaimWindow, 0, ACT_HU, tagGangInfo{});
  const CRect claim = RectIn(view->m_ClaimWindow);
  // Comparing this corner keeps the check independent of how large the offer makes the window.
  EXPECT_EQ(claim.BottomRight(), CPoint(W + 278, kH - BY - 140));
}

// The die rolls for four paints, shows its faces on the fifth only and is
// gone on the sixth; a face the sheet lacks draws nothing.
TEST_F(TableViewTest, DieShowsItsResultOnTheFifthPaint) {
  auto none = Paint();
  // Counts changed pixels in the 64 x 33 box that holds both dice side by side, 32 pixels each,
  // meeting at the middle of the view.
  auto dieRegion = [&](const Canvas& c) {
    int n = 0;
    for (int y = H; y < H + 33; ++y)
      for (int x = W - 32; x < W + 32; ++x) n += c.Pixel(x, y) != none->Pixel(x, y);
    return n;
  };
  view->SetDice(1, 5);
  for (int paint = 1; paint <= 4; ++paint) {
    auto c = Paint();
    EXPECT_GT(dieRegion(*c), 100) << paint;
    EXPECT_EQ(view->m_cbDiceShown, 1) << paint;
  }
  auto fifth = Paint();
  // The fifth paint still draws the faces and clears the flag afterwards, so this is read only
  // once the paint is done.
  EXPECT_EQ(view->m_cbDiceShown, 0);
  // The faces: the sheet's cells at y 66, keyed by the sheet's pixel (1, 1).
  Canvas want(kW, kH);
  // The die is over by now, so this draws the bare table on which the expected faces are pasted.
  view->DrawTableView(&want.dc, kW, kH);
  CSkinImage sheet;
  sheet.Attach(static_cast<HBITMAP>(
      ::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(209), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  const COLORREF key = RGB(0, 255, 0);
  // A face's column is its own value: 1 is cut from x = 32 and 5 from x = 160.
  sheet.AlphaDrawImage(&want.dc, W - 32, H, 32, 33, 32 * 1, 66, key);
  sheet.AlphaDrawImage(&want.dc, W, H, 32, 33, 32 * 5, 66, key);
  EXPECT_EQ(fifth->Diff(want), 0);
  EXPECT_EQ(dieRegion(*Paint()), 0) << "the sixth paint";

  // By the same rule these would be cut from x = 288 and x = 6400. The four rolling paints must
  // still pass before the faces are due.
  view->SetDice(9, 200);
  for (int paint = 1; paint <= 4; ++paint) Paint();
  EXPECT_EQ(dieRegion(*Paint()), 0) << "faces outside the sheet draw nothing";
}

// The action animation's row by priority: peng, then gang, then win; the
// out tile on its blended frame where a seat has no action.
TEST_F(TableViewTest, ActionRowsByPriority) {
  CPngImage sheet;
  sheet.LoadImage(AfxGetInstanceHandle(), "ActionAni");
  // The sheet holds 12 frames across and 6 rows down.
  const int cw = sheet.GetWidth() / 12, ch = sheet.GetHeight() / 6;
  // Masks with two bits show the order: 0x28 holds 0x20 and 0x08 and takes row 1 from the latter,
  // while 0x60 holds 0x40 and 0x20 and takes row 2. A mask with none of these three bits falls to
  // row 0.
  const struct {
    BYTE action;
    int row;
  } cases[] = {{0x08, 1}, {0x28, 1}, {0x20, 2}, {0x40, 4}, {0x60, 2}, {0x01, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.action));
    // Seat 4 is past the last seat and stands for all of them, which clears what the previous case
    // left.
    view->SetUserAction(4, 0);
    auto none = Paint();
    view->SetUserAction(1, c.action);
    auto got = Paint();
    const CPoint p = view->m_ptAction[1];
    // Turns the baseline into the expected picture. The source x is 0 because no timer has run
    // since the action was set, so the animation is on its first frame, centred 54 right of and 42
    // below the seat's action point.
    sheet.DrawImage(&none->dc, p.x + 54 - cw / 2, p.y + 42 - ch / 2, cw, ch, 0, ch * c.row);
    EXPECT_EQ(got->Diff(*none), 0);
  }
  // Stopped animation: an action draws nothing.
  view->SetUserAction(4, 0);
  auto none = Paint();
  // Written straight to the field, since SetUserAction would also start the animation.
  view->m_cbUserAction[1] = ACT_PENG;
  EXPECT_EQ(Paint()->Diff(*none), 0);
  view->m_cbUserAction[1] = 0;
  // The out tile at seat 3.
  view->SetOutCardInfo(3, 0x27);
  EXPECT_GT(Paint()->Diff(*none), 500);
}

// A click on a hand tile posts the discard; elsewhere, on a screen of 801
// pixels or more the click drags the window, on 800 it does nothing.
TEST_F(TableViewTest, HandClickAndWindowDrag) {
  CDragRecordingMain parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, kW, kH), nullptr, 0));
  // The view moves under the counting parent so that its drag requests arrive there.
  view->SetParent(&parent);
  view->MoveWindow(0, 0, kW, kH);
  const BYTE tiles[13] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x31, 0x35, 0x35};
  view->m_HandControl.SetHandTiles(tiles, 13, 0x19);
  view->m_HandControl.m_cbSelectable = 1;
  view->m_HandControl.m_cbFaces = 1;
  const CHandTileControl& hand = view->m_HandControl;
  // Tiles are 49 pixels apart, so 147 + 20 falls inside the fourth one, 0x11. The pointer moves
  // there before the click so that the tile under it is picked first.
  host->MouseMove(*view, hand.m_nLeft + 49 * 3 + 20, hand.m_nTop + 40);
  host->Click(*view, hand.m_nLeft + 49 * 3 + 20, hand.m_nTop + 40);
  host->Pump();
  auto posted = Posted(IDM_OUT_CARD);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wp, 0x11u);
  EXPECT_EQ(posted[0].lp, 0x11);
  EXPECT_EQ(parent.drags, 0);

  for (int screen : {800, 1024}) {
    SCOPED_TRACE(screen);
    host->SetScreen(screen, 768);
    // The counter runs on through both passes, so each one looks at its own increase.
    const int before = parent.drags;
    host->MouseMove(*view, hand.m_nLeft + 100, kH - 2);
    host->Click(*view, hand.m_nLeft + 100, kH - 2);
    host->Pump();
    EXPECT_EQ(parent.drags - before, screen > 800 ? 1 : 0);
  }
  // Still the one discard from the first click; the clicks near the bottom edge added none.
  EXPECT_EQ(Posted(IDM_OUT_CARD).size(), 1u);
  // Destroying a window destroys its children too, so the view goes back to the main window first.
  view->SetParent(&main);
  parent.DestroyWindow();
}

// A mid-hand table draws every display inside the view, none on another.
TEST_F(TableViewTest, MidHandTableFitsTheView) {
  FillMidHand(*view);
  const COLORREF fill = RGB(1, 2, 3);
  // The canvas is 100 pixels wider and taller than the size passed to the drawing call, so
  // anything drawn past the right or bottom edge lands on the fill colour and is counted.
  Canvas wide(kW + 100, kH + 100, fill);
  view->DrawTableView(&wide.dc, kW, kH);
  EXPECT_EQ(wide.Painted(kW, 0, 100, kH + 100, fill), 0);
  EXPECT_EQ(wide.Painted(0, kH, kW, 100, fill), 0);
  // The tiles show: the painted table differs from the empty one.
  view->ResetTableView();
  auto empty = Paint();
  // The reset emptied the table for the comparison picture, so the hand is filled in again.
  FillMidHand(*view);
  EXPECT_GT(Paint()->Diff(*empty), 20000);
}

}  // namespace
}  // namespace mabrel::test
