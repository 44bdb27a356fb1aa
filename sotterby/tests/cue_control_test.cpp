/*
 * Runs the cue control on simulated time and checks its swing, its mouse input and its painted
 * pixels. Each test gets a fresh control, created under the fixture's main window and put in the
 * own-turn state. The swing tests start the swing, move the host's clock and read the power back;
 * the click tests hit fixed places and read the values these set; the painting test captures a
 * picture and compares single pixels.
 */
#include "sotterby/controls/CueControl.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "sotterby/tests/Fixture.h"

namespace sotterby::test {
namespace {

class CueControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(cue.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, 80), &main, 100));
    cue.SetGameState(kStateOwnTurn);
  }
  static constexpr int kWidth = 1000;
  // The parts of the control are addressed as R minus a fixed distance, that is, from its right
  // edge.
  static constexpr int R = kWidth;
  CCueControl cue;
};

TEST_F(CueControlTest, SwingRunsUpAndDownEvery40ms) {
  cue.StartSwing();
  cue.StartSwing();  // a second start changes nothing
  ASSERT_TRUE(cue.Swinging());
  std::vector<int> seen;
  std::vector<int> bars;
  for (int i = 0; i < 30; ++i) {
    // The power is read before the clock moves, so seen[0] is the starting 0 and the last entry is
    // 95. The step after it leaves the 90 checked below the loop.
    seen.push_back(cue.Power());
    bars.push_back(cue.BarLength());
    host->RunFor(40);
  }
  const std::vector<int> expected = {0,   5,   10,  15,  20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70,
                                     75,  80,  85,  90,  95, 100, 105, 110, 115, 120, 115, 110, 105, 100, 95};
  EXPECT_EQ(seen, expected);
  // The bar is full from 100 to 120.
  for (int i = 20; i < 29; ++i) EXPECT_EQ(bars[i], 97) << seen[i];
  // Below 100 the length is power * 97 / 100 in whole pixels, so 95 gives 92.
  EXPECT_EQ(bars[29], 95 * 97 / 100);
  EXPECT_EQ(cue.Power(), 90);
  // Twenty steps of 5 take 90 down to -10, where the swing turns; one more step gives -5. A power
  // below zero draws no bar and shoots with 0.
  host->RunFor(20 * 40);
  EXPECT_EQ(cue.Power(), -10);
  EXPECT_EQ(cue.BarLength(), 0);
  EXPECT_EQ(cue.ShotPower(), 0);
  host->RunFor(40);
  EXPECT_EQ(cue.Power(), -5);
  cue.StopSwing();
  host->RunFor(400);
  EXPECT_EQ(cue.Power(), -5);
  EXPECT_EQ(cue.PowerSwing(), -5.0);

  // What a shot takes at the ends of the swing.
  for (auto [power, shot] : {std::pair{120, 100}, {100, 100}, {105, 100}, {0, 0}, {-10, 0}, {55, 55}}) {
    cue.SetPower(power);
    EXPECT_EQ(cue.ShotPower(), shot) << power;
  }
}

TEST_F(CueControlTest, SwingStopsWhereItStoodAtTheReleasesTimeThoughItsTimersRanOn) {
  const DWORD pressed = ::GetTickCount();
  cue.StartSwing(pressed);
  host->RunFor(1400);  // the release is handled late: the swing is past its top
  // 1400 ms are 35 steps: 24 up to 120, then 11 down to 65.
  EXPECT_EQ(cue.Power(), 65);
  // 980 ms hold 24 whole steps, so the power goes back to 120, the value at the time of release,
  // although 65 was already showing.
  cue.StopSwing(pressed + 980);
  EXPECT_EQ(cue.Power(), 120);
  EXPECT_EQ(cue.ShotPower(), 100);
  host->RunFor(400);
  EXPECT_EQ(cue.Power(), 120);
}

TEST_F(CueControlTest, ClicksSetSpinElevationAndStrength) {
  // A click 5 pixels above the centre gives +5: SpinY grows upwards while the pixel rows grow
  // downwards.
  host->Click(cue, R - 161 + 10, 32 - 5);  // inside the spin circle
  EXPECT_EQ(cue.SpinX(), 10);
  EXPECT_EQ(cue.SpinY(), 5);
  // 15 across and 15 down is about 21.2 pixels from the centre.
  host->Click(cue, R - 161 + 15, 32 + 15);  // just outside radius 21, and nowhere else
  EXPECT_EQ(cue.SpinX(), 10);
  EXPECT_EQ(cue.SpinY(), 5);

  struct Case {
    int dx, dy;  // from the elevation quarter's centre
    int degrees;
  } const cases[] = {{1, -30, 1}, {20, -20, 45}, {30, -1, 88}, {10, -35, 15}};
  // The angle is measured from straight up and cut to whole degrees: (1, -30) is about 1.9 and
  // gives 1, (10, -35) is about 15.9 and gives 15.
  for (const Case& c : cases) {
    host->Click(cue, R - 131 + c.dx, 56 + c.dy);
    EXPECT_EQ(cue.Elevation(), c.degrees) << c.dx << "," << c.dy;
  }
  host->Click(cue, R - 131 - 5, 56 - 20);  // left of the quarter
  EXPECT_EQ(cue.Elevation(), 15);

  // The slider begins at R - 182 and one pixel is one hundredth, so 40 pixels in gives 0.40.
  host->Click(cue, R - 182 + 40, 60);
  EXPECT_DOUBLE_EQ(cue.Strength(), 0.40);
  host->Click(cue, R - 182 + 40, 64);  // below the slider
  EXPECT_DOUBLE_EQ(cue.Strength(), 0.40);
}

TEST_F(CueControlTest, ClicksOutsideTheAimingStateChangeNothing) {
  for (BYTE state : {kStateIdle, kStateOtherTurn, kStatePlacing}) {
    cue.SetGameState(state);
    host->Click(cue, R - 161 + 10, 32 - 5);
    host->Click(cue, R - 131 + 20, 56 - 20);
    host->Click(cue, R - 182 + 40, 60);
    EXPECT_EQ(cue.SpinX(), 0);
    EXPECT_EQ(cue.Elevation(), 0);
    // 0.9 is the strength of a control that nobody has touched.
    EXPECT_DOUBLE_EQ(cue.Strength(), 0.9);
  }
}

TEST_F(CueControlTest, TargetsAndScoresOfTheTwoSeats) {
  cue.SetSeatTarget(0, 1);
  cue.SetSeatTarget(1, 7);
  // After both calls only seat 1 has a target; seat 0 reads as having none.
  EXPECT_EQ(cue.SeatTarget(0), CCueControl::kNoTarget);
  EXPECT_EQ(cue.SeatTarget(1), 7);
  cue.SetSeatTarget(2, 3);  // no such seat
  EXPECT_EQ(cue.SeatTarget(1), 7);
  // The last argument chooses between setting and adding: 4 is set, then 7 is added to make 11. A
  // seat number of -1 changes neither score.
  cue.SetSeatScore(0, 4, false);
  cue.SetSeatScore(0, 7, true);
  cue.SetSeatScore(-1, 50, true);
  EXPECT_EQ(cue.SeatScore(0), 11);
  EXPECT_EQ(cue.SeatScore(1), 0);
  // Points added past either end of the range stay at that end.
  cue.SetSeatScore(1, INT_MAX - 1, false);
  cue.SetSeatScore(1, 5, true);
  EXPECT_EQ(cue.SeatScore(1), INT_MAX);
  cue.SetSeatScore(1, INT_MIN, false);
  cue.SetSeatScore(1, -1, true);
  EXPECT_EQ(cue.SeatScore(1), INT_MIN);
}

TEST_F(CueControlTest, PaintsTheBarsAndTheSpinPoint) {
  cue.SetStrength(0.5);
  cue.SetPower(40);
  auto shot = Shot(cue);
  const int bar = R - 182;
  // Power 40 fills 38 pixels and strength 0.5 reaches to about 50, so offsets 10, 45 and 80 fall
  // in three different zones.
  EXPECT_EQ(shot->Pixel(bar + 10, 60), RGB(255, 100, 25));  // power over strength
  EXPECT_EQ(shot->Pixel(bar + 45, 60), RGB(61, 253, 9));   // strength beyond the power
  EXPECT_EQ(shot->Pixel(bar + 80, 60), RGB(0, 0, 0));      // the empty track
  EXPECT_EQ(shot->Pixel(R - 161, 32), RGB(0xE0, 0x20, 0x20));  // the spin point at the centre
  cue.SetGameState(kStateOwnTurn);
  host->Click(cue, R - 161 + 12, 32);
  shot = Shot(cue);
  EXPECT_EQ(shot->Pixel(R - 161 + 12, 32), RGB(0xE0, 0x20, 0x20));
  EXPECT_NE(shot->Pixel(R - 161, 32), RGB(0xE0, 0x20, 0x20));
}

}  // namespace
}  // namespace sotterby::test
