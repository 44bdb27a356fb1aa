/*
 * Runs the game view at full size in the fixture's main window and works it with simulated mouse
 * input and simulated time. Each test opens the view for a given screen width, sets a game state,
 * and then checks what the view reports about itself and which messages reached the parent. Game
 * state decides what a click means: nothing when idle, aiming and shooting on the own turn,
 * placing the cue ball when placing. Watcher mode silences all of these.
 */
#include "sotterby/app/GameClientView.h"

#include <gtest/gtest.h>

#include "sotterby/tests/Fixture.h"

namespace sotterby::test {
namespace {

class ViewTest : public ControlsTest {
 protected:
  void Open(int screenWidth) {
    main.SetWindowPos(nullptr, 0, 0, 1440, 900, SWP_NOZORDER);
    view = std::make_unique<CGameClientView>(screenWidth);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1440, 900), &main, 200));
    host->Pump();
  }
  void TearDown() override {
    // The window goes before its C++ object, and both before the base fixture's parent window. The
    // handle test covers a test that has already destroyed the window itself.
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    ControlsTest::TearDown();
  }
  // A point of the play area, in view pixels.
  CPoint Inside() const { return view->TableToView(300, 200); }
  std::unique_ptr<CGameClientView> view;
};

TEST_F(ViewTest, OriginAndScaleFollowTheScreen) {
  // The first two rows are the same place: 323 + 40 = 363 and 267 + 25 = 292. Below a width of
  // 1024 the margins shrink with the scale: 40 * 0.75 = 30, and 25 * 0.75 = 18.75, cut to 18.
  struct Case {
    int screen;
    double scale;
    CPoint origin;
  } const cases[] = {{1920, 1.0, {(1440 - 794) / 2 + 40, (900 - 436 + 70) / 2 + 25}},
                     {1024, 1.0, {363, 292}},
                     {1023, 0.75, {(1440 - 794) / 2 + 30, (900 - 436 + 70) / 2 + 18}}};
  for (const Case& c : cases) {
    Open(c.screen);
    EXPECT_EQ(view->Scale(), c.scale) << c.screen;
    EXPECT_EQ(view->Origin(), c.origin) << c.screen;
    double x = 0, y = 0;
    view->ViewToTable(view->TableToView(100, 40), x, y);
    // View points are whole pixels, and at scale 0.75 one pixel spans about 1.33 table units, so
    // the round trip may be off by that much.
    EXPECT_NEAR(x, 100, 1.5);
    EXPECT_NEAR(y, 40, 1.5);
    view->DestroyWindow();
  }
}

TEST_F(ViewTest, AimingStartsTheSwingAndOnlyAReleaseInsideShoots) {
  Open(1920);
  const CPoint in = Inside();
  view->SetGameState(kStateIdle);
  host->MouseDown(view->GetSafeHwnd(), in.x, in.y);
  EXPECT_FALSE(view->Aiming());

  view->SetGameState(kStateOwnTurn);
  host->MouseDown(view->GetSafeHwnd(), in.x, in.y);
  EXPECT_TRUE(view->Aiming());
  EXPECT_TRUE(view->m_CueControl.Swinging());
  host->RunFor(200);
  host->MouseUp(view->GetSafeHwnd(), 10, 10);  // outside: aiming and the swing go on
  EXPECT_TRUE(view->Aiming());
  EXPECT_TRUE(Posted(IDM_SHOOT).empty());
  host->RunFor(80);
  // 35 is the power after 200 + 80 ms of one unbroken swing; a release outside that restarted the
  // swing would give another value.
  EXPECT_EQ(view->m_CueControl.Power(), 35);
  host->MouseUp(view->GetSafeHwnd(), in.x, in.y);
  ASSERT_EQ(Posted(IDM_SHOOT).size(), 1u);
  EXPECT_FALSE(view->Aiming());
}

TEST_F(ViewTest, PlacingSendsTheClickAndMarksAnInvalidPlace) {
  Open(1920);
  CSnookerTable table;
  view->SetTable(&table);
  view->SetGameState(kStatePlacing);
  const CPoint inD = view->TableToView(100, 186);
  host->MouseMove(view->GetSafeHwnd(), inD.x, inD.y);
  EXPECT_TRUE(view->PlaceValid());
  const CPoint onBall = view->TableToView(140, 214);  // where the cue ball stands
  host->MouseMove(view->GetSafeHwnd(), onBall.x, onBall.y);
  EXPECT_FALSE(view->PlaceValid());
  host->Click(view->GetSafeHwnd(), inD.x, inD.y);
  ASSERT_EQ(Posted(IDM_PLACE_CUE_BALL).size(), 1u);
  // The message carries the click in view pixels, not in table units.
  EXPECT_EQ(Posted(IDM_PLACE_CUE_BALL)[0].lp, static_cast<LPARAM>(MAKELPARAM(inD.x, inD.y)));
}

TEST_F(ViewTest, ButtonsSendTheirMessages) {
  Open(1920);
  EXPECT_FALSE(view->m_btStart.IsWindowVisible());
  EXPECT_FALSE(view->m_btLetPlay.IsWindowEnabled());
  // A hidden or disabled button takes no click, so all four are made usable first.
  view->m_btStart.ShowWindow(SW_SHOW);
  for (CSkinButton* b : {&view->m_btGiveUp, &view->m_btOfferDraw, &view->m_btLetPlay}) b->EnableWindow(TRUE);
  const struct {
    CSkinButton* button;
    UINT message;
  } cases[] = {{&view->m_btStart, IDM_START},
               {&view->m_btGiveUp, IDM_GIVE_UP},
               {&view->m_btOfferDraw, IDM_OFFER_DRAW},
               {&view->m_btLetPlay, IDM_LET_PLAY}};
  for (const auto& c : cases) {
    host->Click(c.button->GetSafeHwnd(), 10, 10);
    EXPECT_EQ(Posted(c.message).size(), 1u) << c.message;
  }
  // Start and Let Play can be used once: the click itself hides the one and disables the other,
  // while Give Up stays enabled.
  EXPECT_FALSE(view->m_btStart.IsWindowVisible());
  EXPECT_FALSE(view->m_btLetPlay.IsWindowEnabled());
  EXPECT_TRUE(view->m_btGiveUp.IsWindowEnabled());
}

TEST_F(ViewTest, AWatchersClicksAndButtonsSendNothing) {
  Open(1920);
  view->SetWatcher(true);
  const CPoint in = Inside();
  view->SetGameState(kStateOwnTurn);
  host->Click(view->GetSafeHwnd(), in.x, in.y);
  view->SetGameState(kStatePlacing);
  host->Click(view->GetSafeHwnd(), in.x, in.y);
  // The buttons are made usable by hand, so it is watcher mode and not a disabled button that
  // keeps the parent's list empty.
  view->m_btStart.ShowWindow(SW_SHOW);
  for (CSkinButton* b : {&view->m_btGiveUp, &view->m_btOfferDraw, &view->m_btLetPlay}) b->EnableWindow(TRUE);
  for (CSkinButton* b : {&view->m_btStart, &view->m_btGiveUp, &view->m_btOfferDraw, &view->m_btLetPlay})
    host->Click(b->GetSafeHwnd(), 10, 10);
  EXPECT_TRUE(main.posted.empty());
}

}  // namespace
}  // namespace sotterby::test
