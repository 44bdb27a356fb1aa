/*
 * Paints whole frames of the table into an off-screen canvas and checks them by pixel colour and
 * by the painter's own cue tip and shown aim. A test changes the paint state, then Frame publishes
 * it and draws once. The painter keeps its animation from one frame to the next, so the number and
 * order of Frame calls are part of what a test says. Expected places are worked out from the same
 * origin and scale that the state hands to the painter.
 */
#include "sotterby/app/TablePainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>

#include "sotterby/tests/Fixture.h"

namespace sotterby::test {
namespace {

constexpr int kW = 1440, kH = 900;
constexpr COLORREF kRed = RGB(0xC8, 0x18, 0x18);
constexpr COLORREF kYellow = RGB(0xF0, 0xD0, 0x20);
constexpr COLORREF kShaft = RGB(0xE8, 0xC8, 0x90);

class PainterTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(painter.InitDraw(nullptr));
    // The table starts empty, so a colour found in a frame belongs to a ball the test has placed.
    // The other reds would otherwise stretch the box of red pixels.
    for (tagBall& ball : state.table.m_Balls) ball.bOnTable = 0;
  }
  void TearDown() override {
    painter.UnInitDraw();
    ControlsTest::TearDown();
  }
  // The origin is the playing area's corner, inside a 794 by 436 picture centred across the
  // canvas. At scale 1 it is (323 + 40, 267 + 25) = (363, 292); at 0.75 it is (353, 285), because
  // only the insets shrink.
  void SetScale(double scale) {
    state.dScale = scale;
    const int inset = static_cast<int>(40 * scale);
    state.ptOrigin = CPoint((kW - 794) / 2 + inset, (kH - 436 + 70) / 2 + static_cast<int>(25 * scale));
  }
  std::unique_ptr<Canvas> Frame() {
    // Publishing comes first: the painter draws the published state, so a change made after this
    // call would not show in the frame.
    painter.Publish(state);
    auto canvas = std::make_unique<Canvas>(kW, kH);
    painter.ThreadDrawView(&canvas->dc, kW, kH);
    return canvas;
  }
  // The box of the pixels of `colour` inside `area`.
  static CRect BoxIn(const Canvas& frame, COLORREF colour, const CRect& area) {
    // The right and bottom edges are exclusive, and the box stays empty when no pixel matches. The
    // first match replaces the box instead of growing it; otherwise the starting corner (0, 0)
    // would remain part of it.
    CRect box(0, 0, 0, 0);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        if (frame.Pixel(x, y) != colour) continue;
        box = box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                                                    std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1));
      }
    return box;
  }
  CPoint At(double x, double y) const {
    return {static_cast<int>(state.ptOrigin.x + x * state.dScale), static_cast<int>(state.ptOrigin.y + y * state.dScale)};
  }
  CTablePainter painter;
  tagPaintState state;
};

TEST_F(PainterTest, BallsFollowTheScaleWhileTheTableKeepsItsSize) {
  for (double scale : {1.0, 0.75}) {
    SCOPED_TRACE(scale);
    SetScale(scale);
    state.table.m_Balls[1].PlaceBall(300, 200);
    auto frame = Frame();
    const CPoint centre = At(300, 200);
    EXPECT_EQ(frame->Pixel(centre.x + 2, centre.y + 2), kRed);
    // The radius of 11.9 becomes 11 pixels at full scale and 8 at 0.75; two pixels more are
    // outside the ball in both.
    const int half = static_cast<int>(11.9 * scale);
    EXPECT_NE(frame->Pixel(centre.x + half + 2, centre.y), kRed);
    // About 21.8 pixels at full scale and 15.85 at 0.75: the plain red is two pixels narrower than
    // the ball.
    EXPECT_NEAR(frame->BoxOf(kRed).Width(), 23.8 * scale - 2, 1.5);
    // The table picture at its natural size: its cloth ends 40 + 719 pixels
    // from its left edge whatever the scale.
    const int left = state.ptOrigin.x - static_cast<int>(40 * scale);
    const int top = state.ptOrigin.y - static_cast<int>(40 * scale);
    EXPECT_EQ(frame->Pixel(left + 40 + 718, top + 100), RGB(0x2A, 0x8A, 0x44));
    EXPECT_NE(frame->Pixel(left + 40 + 720, top + 100), RGB(0x2A, 0x8A, 0x44));
  }
}

TEST_F(PainterTest, RailBallsAreDrawnNewestFirst) {
  SetScale(1.0);
  state.table.AddPottedBall(state.table.m_Balls[2]);   // yellow... by index: a red
  state.table.m_Balls[2].cbBallValue = BALL_RED;
  state.table.m_Balls[16].cbBallValue = BALL_YELLOW;
  state.table.AddPottedBall(state.table.m_Balls[16]);  // newer
  // Both balls are forced to one place, so that the drawing order decides which colour is seen.
  state.table.m_PottedRail.nPos[0] = state.table.m_PottedRail.nPos[1] = 200;
  auto frame = Frame();
  const int railX = (794 - 609) / 2 + state.ptOrigin.x - 30;
  const int railY = 436 - 40 + state.ptOrigin.y + 5;
  // Both at one place: the oldest, drawn last, is the one seen.
  const int x = railX + 200 - 11 - 25 + 11, y = railY + 7 + 13;
  EXPECT_EQ(frame->Pixel(x, y), kRed);
  // Position 0 belongs to the ball potted first, the red. Moving it away uncovers the yellow
  // beneath.
  state.table.m_PottedRail.nPos[0] = 400;
  frame = Frame();
  EXPECT_EQ(frame->Pixel(x, y), kYellow);
}

TEST_F(PainterTest, TheCueLiesBeyondTheCueBallAndDrawsBackWithTheSwing) {
  SetScale(1.0);
  state.table.m_Balls[0].PlaceBall(300, 200);
  state.cbGameState = kStateOwnTurn;
  const CPoint ball = At(300, 200);
  state.ptCursor = CPoint(ball.x + 200, ball.y);  // aiming to the right
  auto frame = Frame();
  // The tip rests one ball diameter, 23.8 pixels, behind the ball on the side away from the
  // cursor.
  EXPECT_EQ(painter.CueTip(), CPoint(static_cast<int>(ball.x - 23.8), ball.y));
  EXPECT_EQ(frame->Pixel(ball.x - 23 - 60, ball.y), kShaft);
  EXPECT_NE(frame->Pixel(ball.x + 23 + 60, ball.y), kShaft);
  // A swing of 100 draws the cue back by 95.2 pixels, so the tip lies 119 pixels from the ball's
  // centre.
  state.dPowerSwing = 100;
  Frame();
  EXPECT_EQ(painter.CueTip(), CPoint(ball.x - static_cast<int>(23.8 + 95.2), ball.y));
  // Aiming straight down the table: the cue points up from the ball.
  state.ptCursor = CPoint(ball.x, ball.y + 150);
  state.dPowerSwing = 0;
  frame = Frame();
  EXPECT_EQ(frame->Pixel(ball.x, ball.y - 23 - 60), kShaft);
  // On the cue ball itself: straight down.
  state.ptCursor = ball;
  Frame();
  EXPECT_GT(painter.CueTip().y, ball.y);
}

TEST_F(PainterTest, TheOpponentsAimMovesFiftyPixelsAFrame) {
  SetScale(1.0);
  state.table.m_Balls[0].PlaceBall(300, 200);
  state.cbGameState = kStateOwnTurn;
  state.ptCursor = CPoint(500, 500);
  // A frame in the player's own turn leaves the shown aim at the cursor, (500, 500), the start of
  // the movement checked below.
  Frame();
  state.cbGameState = kStateOtherTurn;
  state.ptOpponentAim = CPoint(620, 520);
  Frame();
  // Each axis moves by at most 50: x needs 120 and takes three frames, 50, 50 and 20, while y
  // needs 20 and arrives in the first. The last step stops at the aim and does not pass it.
  EXPECT_EQ(painter.ShownAim(), CPoint(550, 520));
  Frame();
  EXPECT_EQ(painter.ShownAim(), CPoint(600, 520));
  Frame();
  EXPECT_EQ(painter.ShownAim(), CPoint(620, 520));
}

TEST_F(PainterTest, MessageRateLuckyStarAndPlacementMark) {
  SetScale(1.0);
  state.table.ShowTableMessage("Cue ball potted", -1, 300, true);
  state.cbLuckyPocket = 0;
  const int starX = 5 - 40 + state.ptOrigin.x + 17, starY = 5 - 40 + state.ptOrigin.y + 14;
  std::vector<std::unique_ptr<Canvas>> frames;
  // The six frames are all kept, because each call moves the star's animation on and cannot be
  // repeated.
  for (int i = 0; i < 6; ++i) frames.push_back(Frame());
  for (const auto& frame : frames) {
    // The rate in every frame, at (50, height - 25).
    const CRect rate = BoxIn(*frame, RGB(255, 255, 255), CRect(40, kH - 30, 200, kH));
    EXPECT_FALSE(rate.IsRectEmpty());
  }
  // Clear of the star's white rim.
  const CRect message = BoxIn(*frames[0], RGB(255, 255, 255), CRect(400, 290, kW, 340));
  ASSERT_FALSE(message.IsRectEmpty());
  EXPECT_NEAR(message.CenterPoint().x, kW / 2, 3);
  // The star: frame 0 for three frames, then frame 1 for three.
  Canvas star0(32, 32), star(32, 32);
  // Copies the 32 by 32 star area out of a frame, so that the message and the rate do not count in
  // the comparison.
  auto cut = [&](const Canvas& from, Canvas& to) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) to.surface.Row(y)[x] = from.surface.At(starX + x, starY + y);
  };
  cut(*frames[0], star0);
  for (int i = 1; i < 6; ++i) {
    cut(*frames[i], star);
    // Frames 1 and 2 must equal frame 0, and frames 3 to 5 must differ from it.
    EXPECT_EQ(star.Diff(star0) == 0, i < 3) << i;
  }

  state.cbGameState = kStatePlacing;
  state.ptCursor = CPoint(600, 400);
  state.bPlaceValid = false;
  auto frame = Frame();
  // The mark for a refused place lies below and to the right of the cursor; with a valid place the
  // same area has no pure red.
  EXPECT_FALSE(BoxIn(*frame, RGB(255, 0, 0), CRect(611, 411, 640, 430)).IsRectEmpty());
  state.bPlaceValid = true;
  frame = Frame();
  EXPECT_TRUE(BoxIn(*frame, RGB(255, 0, 0), CRect(611, 411, 640, 430)).IsRectEmpty());
}

}  // namespace
}  // namespace sotterby::test
