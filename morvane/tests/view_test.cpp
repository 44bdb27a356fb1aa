/*
 * Drives a real game view, created as a child of the fixture's main window, with simulated clicks,
 * mouse moves and elapsed time, then checks its fields, its windows' places, the messages it posts
 * and the pixels it draws. The fixture gives each test a new view laid out at 1440 x 900 with the
 * message record emptied. Messages are recorded by the main window and read after the host has
 * been pumped, so input comes first, then the pump, then the expectation. Drawing tests paint onto
 * canvases and compare them, either with strips placed by hand or with a second drawing in which
 * one thing differs.
 */
#include "morvane/app/GameClientView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "morvane/controls/ControlMessages.h"
#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

constexpr int kW = 1440, kH = 900;

class ViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The parent is made larger than the view, so both sizes used by the layout test fit inside
    // it.
    main.MoveWindow(0, 0, 1600, 1000, FALSE);
    view = std::make_unique<CGameClientView>(replay);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kW, kH), &main, 1));
    view->LayoutTableView(kW, kH);
    view->ResetTableView();
    host->Pump();
    // Creation, layout and reset may post messages of their own; dropping them lets each test
    // count from zero.
    main.posted.clear();
  }
  void TearDown() override {
    // The window is destroyed while its C++ object still exists, and both go before the base
    // fixture is torn down. The check covers a SetUp that stopped at a failed Create.
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    ControlsTest::TearDown();
  }
  // Reading does not remove anything: a later call returns the earlier messages again plus the new
  // ones. That is why a second event of the same kind is expected as a size of 2, not 1.
  std::vector<CRecordingMain::Posted> Got(UINT message) {
    host->Pump();
    return Posted(message);
  }
  CRect Placement(CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    return rc;
  }
  // Deals a selectable hand, faces up; slot i lies at x = left + 49 (13 - n + i).
  void Deal(std::initializer_list<BYTE> tiles, BYTE current) {
    CHandTileControl& hand = view->m_HandControl;
    hand.SetHandTiles(std::data(tiles), static_cast<WORD>(tiles.size()), current);
    hand.m_cbSelectable = 1;
    hand.m_cbFaces = 1;
  }
  // The hand is aligned to the right of 13 slots, so a shorter hand starts further right. With 6
  // tiles slot 0 begins at left + 49 * 7, and the added 20 and 50 move the point from the corner
  // into the tile. The count is read at call time, so the hand must be dealt first.
  CPoint SlotPoint(int slot) {
    const CHandTileControl& hand = view->m_HandControl;
    return CPoint(hand.m_nLeft + 49 * (13 - hand.m_wHandCount + slot) + 20, hand.m_nTop + 50);
  }
  void MoveTo(CPoint p) {
    host->MouseMove(*view, p.x, p.y);
    host->Pump();
  }
  CReplayWindow replay;
  std::unique_ptr<CGameClientView> view;
};

TEST_F(ViewTest, LayoutAtTwoSizes) {
  // The second size is odd both ways, so it checks that the halves round down: CX is 640 and CY is
  // 360. The score window then stands at (1281 - 330) / 2 = 475 and (721 - 380) / 2 - 80 = 90.
  for (const CSize size : {CSize(kW, kH), CSize(1281, 721)}) {
    const int W = size.cx, H = size.cy, CX = W / 2, CY = H / 2;
    view->MoveWindow(0, 0, W, H, TRUE);
    view->LayoutTableView(W, H);
    EXPECT_EQ(view->FacePoint[1], CPoint(W - 79, CY - 70));
    EXPECT_EQ(view->ReadyPoint[2], CPoint(60, H - 198));
    EXPECT_EQ(CPoint(view->m_DiscardTiles[2].m_nXPos, view->m_DiscardTiles[2].m_nYPos), CPoint(CX + 126, CY + 109));
    EXPECT_EQ(CPoint(view->m_WallTiles[3].m_nXPos, view->m_WallTiles[3].m_nYPos), CPoint(CX - 225, CY - 288));
    EXPECT_EQ(CPoint(view->m_MeldTiles[1][3].m_nXPos, view->m_MeldTiles[1][3].m_nYPos),
              CPoint(W - view->m_nXFace - view->m_nXBorder - 130, CY - 173));
    // The hand centred at the bottom, 4 pixels up.
    EXPECT_EQ(view->m_HandControl.m_nLeft, CX - 694 / 2);
    EXPECT_EQ(view->m_HandControl.m_nTop, H - 4 - 93);
    // The score window centred, 80 pixels above the middle, at the picture's size.
    const CRect score = Placement(view->m_ScoreWindow);
    EXPECT_EQ(score.Size(), CSize(330, 380));
    EXPECT_EQ(score.TopLeft(), CPoint((W - 330) / 2, (H - 380) / 2 - 80));
    const CRect start = Placement(view->m_btStart);
    EXPECT_EQ(start.left, (W - start.Width()) / 2);
    // This is the start button's right edge: half of W minus its width, plus the width. The two
    // buttons touch without a gap, and the rounding agrees for odd sizes too.
    EXPECT_EQ(Placement(view->m_btAfterEndOff).left, (W + start.Width()) / 2);
    EXPECT_EQ(Placement(view->m_btGameType2).TopLeft(), CPoint(CX + 10, H - 240));
  }
}

TEST_F(ViewTest, SettersKeepWhatTheyMust) {
  view->SetUserAction(0, 0x40);
  view->SetUserAction(1, 0x08);
  view->SetUserAction(3, 0x40);
  view->SetUserAction(kNoSeat, 0);
  EXPECT_EQ(view->m_cbUserAction[0], 0x40);
  // The 0x40 actions of seats 0 and 3 outlast the calls after them, while the 0x08 of seat 1 is
  // gone. Only the end state is checked, so it stays open which of the two later calls dropped it.
  // Clearing the 0x40 entries takes kAllSeats, as the next call shows.
  EXPECT_EQ(view->m_cbUserAction[1], 0);
  EXPECT_EQ(view->m_cbUserAction[3], 0x40);
  EXPECT_EQ(view->m_cbActionRunning, 1);
  view->SetUserAction(kAllSeats, 0);
  EXPECT_EQ(view->m_cbUserAction[0], 0);
  EXPECT_EQ(view->m_cbActionRunning, 0);

  const std::int64_t scores[4] = {10, -20, 0, 10};
  view->SetHuInfo(2, 0x40, scores, 0x300);
  EXPECT_EQ(view->m_wHuKind[2], 2);
  view->SetHuInfo(2, 0x40, scores, 0x500);
  EXPECT_EQ(view->m_wHuKind[2], 2);
  EXPECT_EQ(view->m_lHuScore[1], -20);
  view->SetHuInfo(1, 0x08, scores, 0x100);  // no win bit: nothing
  EXPECT_EQ(view->m_wHuKind[1], 0);

  view->SetTrusteeButton(1, true, SW_SHOW);
  view->SetTrusteeButton(2, false, SW_SHOW);
  EXPECT_EQ(view->m_nTrusteeImage, 399u);
  EXPECT_FALSE(view->m_btTrustee.IsWindowEnabled());

  // Seats outside 0 to 3, but for none, change nothing.
  view->SetBankerUser(2);
  // Seat 2 was set just before so that an ignored 7 can be told from one that clears the banker;
  // kNoSeat further down does clear it.
  view->SetBankerUser(7);
  view->SetCurrentUser(9);
  view->SetOutTileInfo(5, 0x11);
  // The calls for seats 4 and 6 have no expectation of their own. They would show up only as a
  // crash or as damage to the fields checked below.
  view->SetExchangeChosen(4, 1);
  view->SetUserAction(6, 0x08);
  view->MarkHuTile(4);
  EXPECT_EQ(view->m_wBankerUser, 2);
  EXPECT_EQ(view->m_wCurrentUser, kNoSeat);
  EXPECT_EQ(view->m_cbOutTile, 0);
  view->SetBankerUser(kNoSeat);
  EXPECT_EQ(view->m_wBankerUser, kNoSeat);

  view->SetExchangeDirection(3);
  // Long enough for a whole flight, as the timer test below shows, so a direction that wrongly
  // started one would have posted its message by now.
  host->RunFor(200);
  EXPECT_EQ(view->m_cbFlightShown, 0);
  EXPECT_TRUE(Got(IDM_EXCHANGE_SHOWN).empty());
}

TEST_F(ViewTest, ExchangeChoiceByClicks) {
  Deal({0x01, 0x03, 0x07, 0x12, 0x15, 0x21}, 0x09);
  view->SetExchangeMode(1);
  host->Click(*view, SlotPoint(0).x, SlotPoint(0).y);
  host->Click(*view, SlotPoint(3).x, SlotPoint(3).y);
  host->Pump();
  EXPECT_TRUE(Got(IDM_OUT_CARD).empty());  // choosing: clicks only select
  // Two tiles are selected at this point, slots 0 and 3. If this click did not release slot 3, the
  // click on slot 1 would already make three, and 0x12 would be among the chosen tiles. With it
  // released, slots 0, 1 and 2 complete the choice.
  host->Click(*view, SlotPoint(3).x, SlotPoint(3).y);  // unselect the bamboo
  host->Click(*view, SlotPoint(1).x, SlotPoint(1).y);
  host->Click(*view, SlotPoint(2).x, SlotPoint(2).y);
  host->Pump();
  EXPECT_EQ(view->m_cbExchangeChoosing, 0);
  EXPECT_EQ(view->m_HandControl.m_cbSelectable, 0);
  EXPECT_TRUE(view->m_btExchangeReset.IsWindowEnabled());
  EXPECT_TRUE(view->m_btExchangeConfirm.IsWindowEnabled());
  BYTE tiles[3];
  view->GetExchangeTiles(tiles);
  EXPECT_EQ(std::vector<BYTE>(tiles, tiles + 3), (std::vector<BYTE>{0x01, 0x03, 0x07}));
  // The command goes straight to the view, so the test covers the handler and not the button's own
  // mouse handling.
  view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXCHANGE_CONFIRM, BN_CLICKED), 0);
  EXPECT_EQ(Got(IDM_EXCHANGE_CONFIRM).size(), 1u);
  EXPECT_FALSE(view->m_btExchangeConfirm.IsWindowVisible());
}

TEST_F(ViewTest, HoverPostsOncePerTileAndTheReadyIconSendsOncePerEntry) {
  Deal({0x01, 0x02, 0x03}, 0);
  BYTE kinds[27] = {};
  kinds[1] = 1;  // 0x02
  view->m_HandControl.SetTingMarks(true, kinds);
  MoveTo(SlotPoint(0));
  MoveTo(SlotPoint(0));
  MoveTo(SlotPoint(1));
  const auto hovers = Got(IDM_HOVER_TING);
  // Entering a tile posts two messages: first one with lp 2, then one whose lp is the tile's mark,
  // 0 for 0x01 and 1 for 0x02. Two tiles make four messages, so the repeated move over slot 0
  // added none.
  ASSERT_EQ(hovers.size(), 4u);
  EXPECT_EQ(hovers[0].wp, 0x01u);
  EXPECT_EQ(hovers[0].lp, 2);
  EXPECT_EQ(hovers[1].lp, 0);
  EXPECT_EQ(hovers[2].wp, 0x02u);
  EXPECT_EQ(hovers[2].lp, 2);
  EXPECT_EQ(hovers[3].lp, 1);
  // A click posts the hovered tile.
  host->Click(*view, SlotPoint(1).x, SlotPoint(1).y);
  ASSERT_EQ(Got(IDM_OUT_CARD).size(), 1u);
  EXPECT_EQ(Got(IDM_OUT_CARD)[0].wp, 0x02u);

  view->SetTingAvailable(1);
  const CRect icon = view->TingIconRect();
  // The right and bottom edges count as inside the icon, unlike in CRect::PtInRect. The three
  // moves are therefore one stay and one message; only leaving by a pixel and coming back gives
  // the second.
  for (CPoint p : {icon.TopLeft(), icon.BottomRight(), CPoint(icon.left + 3, icon.top + 3)}) MoveTo(p);
  EXPECT_EQ(Got(IDM_SHOW_TING).size(), 1u);
  EXPECT_EQ(view->m_dwTingIconFrame, 2u);
  MoveTo(CPoint(icon.right + 1, icon.bottom));
  EXPECT_EQ(view->m_dwTingIconFrame, 0u);
  MoveTo(CPoint(icon.left, icon.bottom));
  EXPECT_EQ(Got(IDM_SHOW_TING).size(), 2u);
}

TEST_F(ViewTest, TimersOfFlightSwitchActionAndMarker) {
  view->LayoutExchangeTiles();
  const CPoint start0 = view->m_ptFlightStart[0], start1 = view->m_ptFlightStart[1];
  view->SetExchangeDirection(0);  // seat 0 flies to seat 1's place
  EXPECT_EQ(view->m_cbFlightShown, 1);
  int ticks = 0;
  // Time advances by 1 per round, and each change of the step counter that leaves it above 0 is
  // counted. The change to 0 ends the loop before it is counted, hence the ticks + 1 below. No
  // arrival message may be out while steps remain.
  for (int last = view->m_nFlightSteps; view->m_nFlightSteps > 0 && ticks < 100; host->RunFor(1)) {
    if (view->m_nFlightSteps != last) {
      ++ticks;
      last = view->m_nFlightSteps;
    }
    if (view->m_nFlightSteps > 0) {
      EXPECT_TRUE(Got(IDM_EXCHANGE_SHOWN).empty());
    }
  }
  EXPECT_EQ(ticks + 1, 8);
  EXPECT_EQ(Got(IDM_EXCHANGE_SHOWN).size(), 1u);
  // The step is rounded to whole pixels before it is repeated 8 times, so a flight may end up to 7
  // pixels short of the other seat's point: a distance of 300 gives 37 * 8 = 296.
  EXPECT_EQ(view->m_ptFlightCurrent[0], start0 + CPoint((start1.x - start0.x) / 8 * 8, (start1.y - start0.y) / 8 * 8));
  host->RunFor(100);
  EXPECT_EQ(Got(IDM_EXCHANGE_SHOWN).size(), 1u);
  // A direction with no steps left lays the points out again.
  view->SetExchangeDirection(1);
  host->RunFor(200);
  EXPECT_EQ(Got(IDM_EXCHANGE_SHOWN).size(), 2u);

  view->m_btSwitch.ShowWindow(SW_SHOW);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SWITCH_TABLE, BN_CLICKED), 0);
  EXPECT_EQ(Got(IDM_SWITCH_TABLE).size(), 1u);
  EXPECT_FALSE(view->m_btSwitch.IsWindowEnabled());
  // The button stays locked for 15 seconds. Checking at 14 and again at 15 pins the exact second,
  // and the counter must be back at 0 so that the next switch gets its full wait.
  host->RunFor(14 * 1000);
  EXPECT_FALSE(view->m_btSwitch.IsWindowEnabled());
  host->RunFor(1000);
  EXPECT_TRUE(view->m_btSwitch.IsWindowEnabled());
  EXPECT_EQ(view->m_cbSwitchCount, 0);

  view->SetUserAction(1, 0x08);
  // Frames advance every 250: nine periods show frame 9, and the tenth ends the animation and
  // resets the frame.
  host->RunFor(9 * 250);
  EXPECT_EQ(view->m_cbActionFrame, 9);
  host->RunFor(250);
  EXPECT_EQ(view->m_cbActionRunning, 0);
  EXPECT_EQ(view->m_cbActionFrame, 0);

  view->StartDiscardMarker();
  const BYTE frame = view->m_cbDiscFrame;
  // Eight periods of 800 are one full cycle, so the frame is the same as before; the ninth moves
  // it on by one. The test compares with the frame it read, since the start value is not assumed.
  host->RunFor(800 * 8);
  EXPECT_EQ(view->m_cbDiscFrame, frame);
  host->RunFor(800);
  EXPECT_EQ(view->m_cbDiscFrame, (frame + 1) % 8);
}

// Numbers: the minus cell left of the digits, nothing for 0, the most
// negative value whole.
TEST_F(ViewTest, NumbersInTheirCells) {
  CPngImage loss;
  ASSERT_TRUE(loss.LoadImage(AfxGetInstanceHandle(), "LOSS_NUMBER"));
  // The strip has 11 equal cells: the minus first, then the digits, so digit d is in cell d + 1.
  // That is why 0 is cut at cw * 1 and 2 at cw * 3 below.
  const int cw = loss.GetWidth() / 11, h = loss.GetHeight();
  Canvas got(300, 100), want(300, 100), blank(300, 100);
  view->DrawNumber(&got.dc, -20, 150, 50);
  // Two digits: the 0 at 150 + 2 cw / 2 - cw, the 2 left of it, the sign left again.
  loss.DrawImage(&want.dc, 150, 50 - h / 2, cw, h, cw * 1, 0);
  loss.DrawImage(&want.dc, 150 - cw, 50 - h / 2, cw, h, cw * 3, 0);
  loss.DrawImage(&want.dc, 150 - 2 * cw, 50 - h / 2, cw, h, 0, 0);
  EXPECT_EQ(got.Diff(want), 0);
  Canvas zero(300, 100);
  view->DrawNumber(&zero.dc, 0, 150, 50);
  view->DrawPlainNumber(&zero.dc, 0, 150, 50, true);
  EXPECT_EQ(zero.Diff(blank), 0);
  Canvas wide(600, 100);
  // The magnitude of this value does not fit a signed 64-bit integer, so simply negating it would
  // overflow. It has 19 digits and a sign, which is why the canvas is twice as wide.
  view->DrawNumber(&wide.dc, INT64_MIN, 300, 50);
  view->DrawPlainNumber(&wide.dc, INT64_MIN, 300, 50, true);
  EXPECT_GT(wide.Diff(Canvas(600, 100)), 100);
}

// The replay form draws every recorded seat, its level even when 0, and no
// concealed opponent hands; the live form draws no empty seat.
TEST_F(ViewTest, ReplayFormDrawsTheRecordedSeats) {
  tagRecordUser user{};
  std::strcpy(user.szName, "ABCDEFG");
  user.dwLevel = 0;
  for (int s = 0; s < 4; ++s) replay.Recorder().RecordUser(s, &user);
  // Gives the live drawing a concealed hand to show, so that its absence from the replay drawing
  // can be seen at a single point.
  view->m_OpponentHand[0].SetTileCount(13, 0);
  Canvas live(kW, kH), recorded(kW, kH);
  view->DrawTableView(&live.dc, kW, kH);
  replay.SetReplayMode(true);
  view->DrawTableView(&recorded.dc, kW, kH);
  const CPoint face = view->FacePoint[0];
  // The seat's name and level are drawn only in the replay form.
  // Dark outlined text over the frame: pixels of the box darker than the frame.
  auto inkAt = [](const Canvas& c, CRect box) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) n += GetRValue(c.Pixel(x, y)) < 0x60;
    return n;
  };
  const CRect nameBox(face.x + 60, face.y + 14, face.x + 140, face.y + 30);
  const CRect levelBox(face.x + 80, face.y + 40, face.x + 125, face.y + 56);
  EXPECT_GT(recorded.DiffAt(0, 0, live), 1000);  // the seats appear
  EXPECT_GT(inkAt(recorded, nameBox), 10);
  EXPECT_GT(inkAt(recorded, levelBox), 5);
  // The top seat's concealed hand stands at (CX - 230 + 40, CY - 537 + 200) live only.
  const CPoint backs(kW / 2 - 230 + 40, kH / 2 - 537 + 200);
  EXPECT_NE(live.Pixel(backs.x + 10, backs.y + 10), recorded.Pixel(backs.x + 10, backs.y + 10));
}

// Names are cut by their drawn width to the room beside or under the face:
// a long name leaves the table outside its frame as a short one does.
TEST_F(ViewTest, NamesKeepToTheirFrames) {
  replay.SetReplayMode(true);
  auto drawWith = [&](const char* name) {
    tagRecordUser user{};
    std::strcpy(user.szName, name);
    user.dwLevel = 3;
    // All seats get the same user before each drawing, and the level stays 3. The two pictures can
    // then differ only through the name, and any differing pixel belongs to it.
    for (int s = 0; s < 4; ++s) replay.Recorder().RecordUser(s, &user);
    auto c = std::make_unique<Canvas>(kW, kH);
    view->DrawTableView(&c->dc, kW, kH);
    return c;
  };
  const auto shortName = drawWith("AB");
  const auto longName = drawWith("WWWWWWWWWWWWWWWWWWWWWWWW");
  auto differ = [&](const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += longName->Pixel(x, y) != shortName->Pixel(x, y);
    return n;
  };
  const CPoint across = view->FacePoint[0], side = view->FacePoint[3];
  // Beyond the frames: right of the across frame, right of the side frame.
  EXPECT_EQ(differ(CRect(across.x + 160, across.y, across.x + 400, across.y + 40)), 0);
  EXPECT_EQ(differ(CRect(side.x + 76, side.y + 70, side.x + 300, side.y + 95)), 0);
  // Inside them the long name is drawn.
  EXPECT_GT(differ(CRect(across.x + 58, across.y + 10, across.x + 158, across.y + 32)), 50);
}

}  // namespace
}  // namespace morvane::test
