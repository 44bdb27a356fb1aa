#include "sotterby/rules/BallTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace sotterby {
namespace {

constexpr double kW = 719, kH = 352;
constexpr double kCentre = kW / 2;  // 359.5
constexpr double kLeftEdge = kCentre - 35.7, kRightEdge = kCentre + 35.7;

// A table with every ball off it but the ones a test places.
class EmptyTable : public CSnookerTable {
 public:
  EmptyTable() {
    for (tagBall& ball : m_Balls) ball.bOnTable = 0;
    m_bMoving = false;
  }
  tagBall& Put(int index, double x, double y, double vx = 0, double vy = 0) {
    tagBall& ball = m_Balls[index];
    ball.PlaceBall(x, y);
    ball.dSpeedX = ball.dNextSpeedX = vx;
    ball.dSpeedY = ball.dNextSpeedY = vy;
    return ball;
  }
};

double JawDepth(double along) { return std::sqrt(885.0625 - along * along) - 17.85; }

TEST(SotterbyCushion, CushionsAndJaws) {
  struct Case {
    const char* name;
    double x, y;
    bool contact;
    double afterY, nextX, nextY;  // next velocity starts as (2, 3)
    double afterX = NAN;
  };
  const double jawNear = JawDepth(5);
  const Case cases[] = {
      {"exactly one radius from the left", 11.9, 100, false, 100, 2, 3},
      {"into the left cushion", 10.5, 100, true, 100, -2, 3, 11.9},
      {"into the bottom cushion", 100, 345, true, kH - 11.9, 2, -3},
      {"into a corner", 720, -3, true, 11.9, -2, -3, kW - 11.9},
      {"left jaw, top", kLeftEdge + 5, 0, true, jawNear, -3, -2},
      {"left jaw, bottom", kLeftEdge + 5, kH, true, kH - jawNear, 3, 2},
      {"right jaw, top", kRightEdge - 5, 0, true, jawNear, 3, 2},
      {"right jaw, bottom is 3 deeper", kRightEdge - 5, kH + 20, true, kH - jawNear + 3, -3, -2},
      {"right jaw, just past the left jaw's depth", kRightEdge - 5, kH - jawNear + 1, true, kH - jawNear + 1, -3, -2},
      {"jaw zone, open table", kLeftEdge + 5, 150, false, 150, 2, 3},
      {"opening, top", kCentre, -30, false, -11.9, 2, 3},
      {"opening, bottom", kCentre + 5, kH + 11, false, kH + 11, 2, 3},
  };
  for (const Case& c : cases) {
    EmptyTable table;
    tagBall& ball = table.Put(3, c.x, c.y, 2, 3);
    ball.dAccelX = ball.dAccelY = 0.5;
    EXPECT_EQ(table.HitCushion(3), c.contact) << c.name;
    EXPECT_NEAR(ball.dPosY, c.afterY, 1e-9) << c.name;
    EXPECT_NEAR(ball.dPosX, std::isnan(c.afterX) ? c.x : c.afterX, 1e-9) << c.name;
    EXPECT_EQ(ball.dNextSpeedX, c.nextX) << c.name;
    EXPECT_EQ(ball.dNextSpeedY, c.nextY) << c.name;
    EXPECT_EQ(ball.dAccelX, c.contact ? 0.0 : 0.5) << c.name;
  }
}

TEST(SotterbyCushion, JawEdgeNeverGivesNaN) {
  EmptyTable table;
  for (double x : {kCentre - 5.95 - 1e-12, kCentre + 5.95 + 1e-12, std::nextafter(kCentre - 5.95, 0.0),
                   std::nextafter(kCentre + 5.95, 1e9)}) {
    tagBall& ball = table.Put(2, x, -100);
    table.HitCushion(2);
    EXPECT_TRUE(std::isfinite(ball.dPosY)) << x;
  }
}

TEST(SotterbyCollision, HeadOnTransfer) {
  EmptyTable table;
  table.Put(4, 100, 100, 5, 0);
  table.Put(5, 120, 100);
  ASSERT_TRUE(table.CollideBalls(4, 5));
  EXPECT_DOUBLE_EQ(table.m_Balls[5].dNextSpeedX, 5 * 0.95);
  EXPECT_DOUBLE_EQ(table.m_Balls[4].dNextSpeedX, 5 - 5 * 0.95);
  EXPECT_DOUBLE_EQ(table.m_Balls[5].dNextSpeedY, 0.0);
  EXPECT_FALSE(table.CollideBalls(4, 4));

  // Through a whole tick: both ordered pairs are visited, the balls swap.
  EmptyTable run;
  run.Put(4, 100, 100, 5, 0);
  run.Put(5, 125, 100, -1, 0);
  run.m_bMoving = true;
  run.StepPhysics();
  EXPECT_EQ(run.m_cbBallContact, 1);
  EXPECT_NEAR(run.m_Balls[5].dSpeedX, 0.994 * (-1 + 0.95 * 5 + 0.95 * 1), 1e-12);
  EXPECT_NEAR(run.m_Balls[4].dSpeedX, 0.994 * (5 - 0.95 * 5 - 0.95 * 1), 1e-12);
}

TEST(SotterbyCollision, RestingBallsAreNotPushed) {
  EmptyTable table;
  table.Put(1, 100, 100);
  table.Put(2, 120, 100);  // closer than two radii, neither approaching
  EXPECT_FALSE(table.CollideBalls(1, 2));
  table.Put(3, 200, 100, -1, 0);
  table.Put(6, 220, 100, 1, 0);  // moving apart
  EXPECT_FALSE(table.CollideBalls(3, 6));
}

TEST(SotterbyCollision, CueSpinActsOnceAtTheFirstContact) {
  EmptyTable table;
  tagBall& cue = table.Put(0, 100, 100, 4, 0);
  table.Put(7, 120, 100);
  cue.dSpinFollow = std::asin(1.0);  // full follow: the cue ball keeps its speed
  cue.dSpinSide = 0;
  ASSERT_TRUE(table.CollideBalls(0, 7));
  EXPECT_DOUBLE_EQ(cue.dNextSpeedX, 4.0);
  EXPECT_DOUBLE_EQ(table.m_Balls[7].dNextSpeedX, 4 * 0.95);
  EXPECT_EQ(cue.dSpinFollow, 0.0);

  // Side spin turns the cue ball off the line of centres.
  cue.dNextSpeedX = 4;
  cue.dSpinSide = std::asin(0.5);
  ASSERT_TRUE(table.CollideBalls(0, 7));
  EXPECT_DOUBLE_EQ(cue.dNextSpeedX, 4 - 4 * 0.95);
  EXPECT_DOUBLE_EQ(cue.dNextSpeedY, 0.5 * 4 * 0.95);
}

// Watches two balls tick by tick for one passing through the other: no tick
// may deepen their overlap by more than the ground both can cover in it (at
// the larger of their speeds before and after it) plus the rest speed, no
// centre ever ends a tick inside the other ball, and once they come
// within two radii (at a tick's end or on the way between two) they stay on
// the sides of the line of centres they came from until they part.
class PairWatch {
 public:
  PairWatch(const CBallTable& table, int a, int b) : a_(table.m_Balls[a]), b_(table.m_Balls[b]) {}

  void BeforeTick() {
    speedA_ = Speed(a_);
    speedB_ = Speed(b_);
    startX_ = b_.dPosX - a_.dPosX;
    startY_ = b_.dPosY - a_.dPosY;
    if (!overlapping_) {
      lineX_ = startX_;
      lineY_ = startY_;
    }
    overlap_ = std::max(0.0, kTwoRadii - std::hypot(startX_, startY_));
  }

  // False at the first tick where one went through the other.
  bool AfterTick() {
    const bool before = overlapping_;
    overlapping_ = false;
    if (!a_.bOnTable || !b_.bOnTable) return true;
    const double dx = b_.dPosX - a_.dPosX, dy = b_.dPosY - a_.dPosY;
    const double d = std::hypot(dx, dy);
    const double covered = std::max(speedA_, Speed(a_)) + std::max(speedB_, Speed(b_));
    if (kTwoRadii - d > overlap_ + covered + kRestSpeed) return false;
    if (d < kBallRadius) return false;
    overlapping_ = d < kTwoRadii;
    // Closest on the straight way from the tick's start to its end.
    const double ux = dx - startX_, uy = dy - startY_, u2 = ux * ux + uy * uy;
    const double t = u2 > 0 ? std::clamp(-(startX_ * ux + startY_ * uy) / u2, 0.0, 1.0) : 0.0;
    const bool met = std::hypot(startX_ + t * ux, startY_ + t * uy) < kTwoRadii;
    return !(before || overlapping_ || met) || dx * lineX_ + dy * lineY_ > 0;
  }

 private:
  static double Speed(const tagBall& ball) { return std::hypot(ball.dSpeedX, ball.dSpeedY); }

  const tagBall& a_;
  const tagBall& b_;
  double speedA_ = 0, speedB_ = 0, overlap_ = 0, startX_ = 0, startY_ = 0, lineX_ = 0, lineY_ = 0;
  bool overlapping_ = false;
};

// Plays a shot of the cue ball onto the green, the only two balls on the
// table, to its end. With no spin and no third ball, no tick may add to the
// sum of squared speeds, and the green may not pass through the cue ball.
void ExpectSoundTwoBallShot(double cueX, double cueY, double greenX, double greenY, int aimX, int aimY,
                            double speed) {
  EmptyTable table;
  const tagBall& cue = table.Put(0, cueX, cueY);
  const tagBall& green = table.Put(17, greenX, greenY);
  table.StartShot(aimX, aimY, speed, 0, 0, 0);
  const auto energy = [](const tagBall& b) { return b.bOnTable ? b.dSpeedX * b.dSpeedX + b.dSpeedY * b.dSpeedY : 0; };
  PairWatch watch(table, 0, 17);
  int tick = 0;
  bool met = false;
  for (; table.m_bMoving && tick < 5000; ++tick) {
    const double before = energy(cue) + energy(green);
    watch.BeforeTick();
    table.StepPhysics();
    met = met || table.m_cbBallContact;
    EXPECT_LE(energy(cue) + energy(green), before) << "tick " << tick;
    EXPECT_TRUE(watch.AfterTick()) << "tick " << tick;
  }
  EXPECT_LT(tick, 5000);
  EXPECT_TRUE(met);
  EXPECT_EQ(table.m_nFirstHit, 17);
}

// In many of these the green's rebound and the cue ball's push cancel to
// exactly 0.0 in one tick (at speed 7.5 onto the left cushion, the 8th): the
// green must stop there, not keep its speed while passing it on.
TEST(SotterbyCollision, StraightShotsOntoABallAtACushion) {
  struct Case { double cueX, cueY, greenX, greenY; int aimX, aimY; };
  const Case cases[] = {
      {100, 176, 11.91, 176, 11, 176},     // left cushion
      {600, 176, 707.09, 176, 708, 176},   // right cushion
      {200, 150, 200, 11.91, 200, 11},     // top cushion
      {200, 150, 200, 340.09, 200, 341},   // bottom cushion
  };
  for (const Case& c : cases)
    for (double speed : {1.0, 2.0, 3.0, 4.5, 6.0, 7.5}) {
      SCOPED_TRACE(testing::Message() << "green at " << c.greenX << "," << c.greenY << ", speed " << speed);
      ExpectSoundTwoBallShot(c.cueX, c.cueY, c.greenX, c.greenY, c.aimX, c.aimY, speed);
    }
}

TEST(SotterbyCollision, BallPutBackByTheCushionStillMeetsTheOther) {
  // The green, sent into the cushion, is held back onto the cue ball after
  // their test of the tick: they meet there, and the green does not pass
  // through the cue ball.
  ExpectSoundTwoBallShot(124.94, 175.57, 11.91, 188.28, 18, 189, 7.5);

  EmptyTable table;
  const tagBall& cue = table.Put(0, 124.94, 175.57);
  const tagBall& green = table.Put(17, 11.91, 188.28);
  table.StartShot(18, 189, 7.5, 0, 0, 0);
  for (int tick = 0; tick < 40; ++tick) table.StepPhysics();
  EXPECT_LT(green.dPosX, cue.dPosX);  // still on its own side
}

// Shots where one ball used to leave through another or the table, each run
// to its end with every pair watched and every ball kept on the table.
TEST(SotterbyCollision, BallsNeverPassThroughEachOther) {
  struct Placed {
    int index;
    double x, y, vx = 0, vy = 0;
  };
  struct Case {
    const char* name;
    std::initializer_list<Placed> balls;  // none: the start layout
    bool shot;                            // the cue ball is struck; otherwise the balls roll as placed
    int aimX, aimY;
    double speed, follow, side;
  };
  const Case cases[] = {
      // Ball 7 sits exactly on the jaw's curve when the cue ball reaches it:
      // the jaw turns the push back into the cue ball without moving it.
      {"turned by a jaw without moving", {{0, 333.7125, 120}, {7, 393.7125, 11.862789228714291}}, true, 393, 11,
       8.3, 0, 0},
      // Ball 7 comes back off the right cushion about 16.6 a tick faster than
      // the cue ball that follows it: after the move they already look parting.
      {"followed through after a cushion", {{0, 356.65, 232}, {7, 341.65, 346.05}}, true, 341, 346, 8.3, 1, 0},
      {"fast approach", {{0, 666.44, 298.48, 7.84, -1.13}, {7, 689.33, 307.57, -8.80, -0.89}}, false, 0, 0, 0, 0, 0},
      // The green passes its velocity to two reds in the tick the cue ball
      // strikes it again, and goes on slower than the cue ball's test saw.
      {"a ball meeting two others as the cue ball strikes it again",
       {{0, 282.41, 155.26}, {17, 300, 176}, {1, 305.97, 204.30}, {2, 328.51, 184.68}}, true, 302, 179, 6.74, 0.44,
       0.76},
      // 60 a tick: from one tick's end to the next the cue ball goes past.
      {"a hard shot that would go straight through", {{0, 100, 176}, {7, 300, 186}}, true, 300, 176, 40, 0, 0},
      // The hardest shot backwards into the cushion with spin, off the start
      // layout: a pair that met once in the move must not meet again on the
      // same velocities, or speed grows without end and a ball leaves.
      {"hardest shot with spin off the start layout", {}, true, 155648, 587202736, -50,
       std::bit_cast<double>(0xd6d6d6d6d6d6d6d6ULL), std::bit_cast<double>(0xd6d6d6d6d6d6ULL)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyTable table;
    if (c.balls.size() == 0) table.ResetBalls();
    for (const Placed& p : c.balls) table.Put(p.index, p.x, p.y, p.vx, p.vy);
    if (c.shot) table.StartShot(c.aimX, c.aimY, c.speed, c.follow, c.side, 0);
    table.m_bMoving = true;
    std::vector<PairWatch> watches;
    for (int a = 0; a < kTableBalls; ++a)
      for (int b = a + 1; b < kTableBalls; ++b)
        if (table.m_Balls[a].bOnTable && table.m_Balls[b].bOnTable) watches.emplace_back(table, a, b);
    // The first fault ends the case.
    const auto sound = [&](int tick) {
      int crossed = 0;
      for (PairWatch& watch : watches) crossed += watch.AfterTick() ? 0 : 1;
      EXPECT_EQ(crossed, 0) << "tick " << tick;
      for (const tagBall& ball : table.m_Balls) {
        const bool onTable = ball.dPosX >= 0 && ball.dPosX <= kW && ball.dPosY >= -30 && ball.dPosY <= kH + 30;
        EXPECT_TRUE(!ball.bOnTable || onTable) << "ball " << int(ball.cbBallIndex) << " left at tick " << tick;
        if (ball.bOnTable && !onTable) return false;
      }
      return crossed == 0;
    };
    int tick = 1;
    for (; table.m_bMoving && tick < 5000; ++tick) {
      for (PairWatch& watch : watches) watch.BeforeTick();
      table.StepPhysics();
      if (!sound(tick)) break;
    }
    EXPECT_LT(tick, 5000);
  }
}

TEST(SotterbyTable, IndicesFromOutsideStayInTheArray) {
  EmptyTable table;
  table.Put(0, 100, 100, 5, 0);
  table.Put(21, 110, 100);
  const EmptyTable before = table;
  for (auto [a, b] : {std::pair{-1, 0}, {0, 22}, {22, 21}, {1000, -1000}}) EXPECT_FALSE(table.CollideBalls(a, b));
  for (int k : {-1, 22, 1 << 30}) EXPECT_FALSE(table.HitCushion(k));
  for (int i = 0; i < kTableBalls; ++i) EXPECT_EQ(table.m_Balls[i], before.m_Balls[i]);

  table.m_nBallCount = 1000;  // a count beyond the array is held to it
  table.m_bMoving = true;
  table.StepPhysics();
  EXPECT_FALSE(table.CollideBalls(0, 22));

  tagBall stranger;
  EXPECT_FALSE(table.AddPottedBall(stranger));
  EXPECT_EQ(table.m_PottedRail.nCount, 0);
}

TEST(SotterbyPockets, CaptureByTruncatedDistance) {
  struct Case { double x, y; bool potted; };
  const Case cases[] = {
      {10, 10, true},       {24.99, 5, true},   {25, 5, false},       {5, 24.9, true},
      {18.9, 18.9, true},   {19, 19, false},    {359.9, -11.9, true}, {359, 340, false},
      {700, 340, true},     {100, 100, false},  {-14.5, 5, true},     {-15, 5, false},
  };
  for (const Case& c : cases) {
    EmptyTable table;
    table.Put(9, c.x, c.y);
    EXPECT_EQ(table.CheckPockets(), c.potted) << c.x << "," << c.y;
    EXPECT_EQ(table.m_Balls[9].bOnTable, c.potted ? 0 : 1);
    EXPECT_EQ(table.m_nPottedInShot, c.potted ? 1 : 0);
    EXPECT_EQ(table.m_PottedRail.nCount, c.potted ? 1 : 0);
  }

  EmptyTable lucky;
  lucky.m_cbLuckyPocket = 4;
  lucky.Put(16, 100, 100);
  lucky.Put(17, 360, 362);
  ASSERT_TRUE(lucky.CheckPockets());
  EXPECT_EQ(lucky.m_nLuckyHit, 1);
  EXPECT_EQ(&lucky.GetRailBall(0), &lucky.m_Balls[17]);
  EXPECT_EQ(lucky.m_PottedRail.nPos[0], 14);
  EXPECT_EQ(lucky.m_PottedRail.cbAnimating, 1);
}

TEST(SotterbyPockets, BallRollsThroughTheOpeningIntoTheMiddlePocket) {
  EmptyTable table;
  table.Put(3, kCentre, 30, 0, -6);
  table.m_bMoving = true;
  bool cushion = false;
  for (int tick = 0; tick < 40 && table.m_Balls[3].bOnTable; ++tick) {
    table.StepPhysics();
    cushion = cushion || table.m_cbCushionContact;
    EXPECT_GE(table.m_Balls[3].dPosY, -11.9);
  }
  EXPECT_EQ(table.m_Balls[3].bOnTable, 0);
  EXPECT_FALSE(cushion);
  EXPECT_EQ(table.m_nPottedInShot, 1);
}

TEST(SotterbyTable, CuePlacement) {
  CSnookerTable table;  // start layout: cue, brown, green and yellow in the D
  struct Case { double x, y; bool inD; bool valid; };
  const Case cases[] = {
      {100, 186, true, true},    {100, 186, false, true},  {139, 186, true, false},  {68, 186, true, false},
      {75, 160, true, true},     {70, 130, true, false},   {70, 130, false, true},   {150, 214, false, false},
      {11.9, 200, false, false}, {12, 200, false, true},   {18, 18, false, false},   {20, 20, false, true},
      {400, 340.1, false, false}, {NAN, 100, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.IsValidCuePlacement(c.x, c.y, c.inD), c.valid) << c.x << "," << c.y << (c.inD ? " D" : "");
}

TEST(SotterbyTable, AColourComesBackToItsSpotOrTheNearestFreePlaceLeftOfIt) {
  CSnookerTable table;
  for (int index : {18, 21}) table.AddPottedBall(table.m_Balls[index]);  // brown, black
  table.m_Balls[1].PlaceBall(140, 176);                                   // a red on the brown's spot
  table.RespotColour(18);
  EXPECT_EQ(table.m_Balls[18].bOnTable, 1);
  EXPECT_EQ(table.m_Balls[18].dPosX, 116);  // the first whole step two radii clear of the red
  EXPECT_EQ(table.m_Balls[18].dPosY, 176);
  ASSERT_EQ(table.m_PottedRail.nCount, 1);
  EXPECT_EQ(table.m_PottedRail.cbBall[0], 21);
  table.RespotColour(21);
  EXPECT_EQ(table.m_Balls[21].dPosX, 654);
  EXPECT_EQ(table.m_PottedRail.nCount, 0);
  table.AddPottedBall(table.m_Balls[3]);
  table.RespotColour(3);  // a red is no colour
  table.RespotColour(22);
  EXPECT_EQ(table.m_Balls[3].bOnTable, 0);
  EXPECT_EQ(table.m_PottedRail.nCount, 1);
}

TEST(SotterbyTable, StartShot) {
  CSnookerTable table;
  table.m_bMoving = false;
  table.m_nFirstHit = 3;
  table.m_nPottedInShot = 2;
  table.StartShot(140, 214, 3.0, 0.2, -0.1, 0.7);  // at its own truncated position
  EXPECT_TRUE(table.m_bMoving);
  EXPECT_EQ(table.m_nFirstHit, -1);
  EXPECT_EQ(table.m_nPottedInShot, 0);
  const tagBall& cue = table.m_Balls[0];
  EXPECT_EQ(cue.dSpeedX, 3.0);
  EXPECT_EQ(cue.dSpeedY, 0.0);
  EXPECT_EQ(cue.dNextSpeedX, 3.0);
  EXPECT_EQ(cue.dSpinFollow, 0.2);
  EXPECT_EQ(cue.dSpinSide, -0.1);

  table.StartShot(140, 314, 2.0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(cue.dSpeedX, 0.0);
  EXPECT_DOUBLE_EQ(cue.dSpeedY, 2.0 * 1.49);

  table.StartShot(500, 214, NAN, INFINITY, NAN, 0);
  EXPECT_EQ(cue.dSpeedX, 0.0);
  EXPECT_EQ(cue.dSpinFollow, 0.0);
  table.StartShot(500, 214, 1e300, 0, 0, 0);
  EXPECT_TRUE(std::isfinite(cue.dSpeedX));
}

// Tick until the table is at rest; the number of ticks taken.
int RunToRest(CBallTable& table) {
  int ticks = 0;
  while (table.m_bMoving && ticks < 100000) {
    table.StepPhysics();
    ++ticks;
  }
  return ticks;
}

TEST(SotterbyTable, BreakIsRepeatableAndSound) {
  auto breakOff = [] {
    CSnookerTable table;
    table.StartShot(598, 212, 100 * 0.9 * 0.08 + 0.3, 0.3, 0.1, 0);  // full power into the pack
    EXPECT_LT(RunToRest(table), 100000);
    return table;
  };
  const CSnookerTable first = breakOff();
  const CSnookerTable second = breakOff();
  EXPECT_GE(first.m_nFirstHit, 1);  // a red
  EXPECT_LE(first.m_nFirstHit, 15);
  int moved = 0;
  for (int i = 0; i < kTableBalls; ++i) {
    const tagBall& a = first.m_Balls[i];
    EXPECT_EQ(a, second.m_Balls[i]) << i;
    ASSERT_TRUE(std::isfinite(a.dPosX) && std::isfinite(a.dPosY)) << i;
    if (a.dPosX != kStartSpots[i][0] || a.dPosY != kStartSpots[i][1]) ++moved;
    if (!a.bOnTable) continue;
    EXPECT_TRUE(a.dPosX > 0 && a.dPosX < kW && a.dPosY > 0 && a.dPosY < kH) << i;
    for (int j = i + 1; j < kTableBalls; ++j) {
      const tagBall& b = first.m_Balls[j];
      if (!b.bOnTable) continue;
      EXPECT_GT(std::hypot(a.dPosX - b.dPosX, a.dPosY - b.dPosY), kTwoRadii - 1) << i << "," << j;
    }
  }
  EXPECT_GT(moved, 3);
}

TEST(SotterbyTable, FirstTickAfterConstructionJustStops) {
  CSnookerTable table;
  ASSERT_TRUE(table.m_bMoving);
  table.StepPhysics();
  EXPECT_FALSE(table.m_bMoving);
  EXPECT_EQ(table.m_cbBallContact + table.m_cbCushionContact + table.m_cbPottedThisTick, 0);
  EXPECT_EQ(table.m_nFirstHit, -1);
}

TEST(SotterbyRail, HoldsAtMost22) {
  EmptyTable table;
  for (int i = 0; i < kTableBalls; ++i) ASSERT_TRUE(table.AddPottedBall(table.m_Balls[1])) << i;
  EXPECT_FALSE(table.AddPottedBall(table.m_Balls[2]));
  EXPECT_EQ(table.m_PottedRail.nCount, 22);

  table.Put(2, 8, 8);  // potted, but no room on the rail
  EXPECT_TRUE(table.CheckPockets());
  EXPECT_EQ(table.m_Balls[2].bOnTable, 0);
  EXPECT_EQ(table.m_nPottedInShot, 1);
  EXPECT_EQ(table.m_PottedRail.nCount, 22);
}

TEST(SotterbyRail, RemovingShiftsBallsNotPositions) {
  EmptyTable table;
  for (int index : {0, 1, 16, 2}) table.AddPottedBall(table.m_Balls[index]);
  tagPottedRail& rail = table.m_PottedRail;
  const int32_t positions[] = {100, 80, 60, 40};
  std::memcpy(rail.nPos, positions, sizeof(positions));

  table.RemovePottedBall(BALL_RED);  // the newest red goes
  ASSERT_EQ(rail.nCount, 3);
  EXPECT_EQ(table.GetRailBall(2).cbBallIndex, 16);
  table.RemovePottedBall(BALL_CUE);
  ASSERT_EQ(rail.nCount, 2);
  EXPECT_EQ(table.GetRailBall(0).cbBallIndex, 1);
  EXPECT_EQ(table.GetRailBall(1).cbBallIndex, 16);
  EXPECT_EQ(rail.nPos[0], 100);
  EXPECT_EQ(rail.nPos[1], 80);
  table.RemovePottedBall(BALL_BLACK);  // not there: nothing happens
  EXPECT_EQ(rail.nCount, 2);
}

TEST(SotterbyRail, AnimationClosesTheGaps) {
  EmptyTable table;
  tagPottedRail& rail = table.m_PottedRail;
  rail.nRailEnd = 300;
  table.AddPottedBall(table.m_Balls[1]);
  table.AddPottedBall(table.m_Balls[2]);
  int ticks = 0;
  while (rail.cbAnimating && ticks < 1000) {
    table.StepPhysics();
    ++ticks;
  }
  EXPECT_EQ(rail.nPos[0], 300 - 11 - 3);
  EXPECT_EQ(rail.nPos[1], 300 - 11 - 3 - 22);
  EXPECT_EQ(ticks, (286 - 14) / 2);

  // A place behind the ball (rail end not set yet) cannot be reached by
  // moving forward: the rail stops instead of animating for ever.
  EmptyTable unset;
  unset.AddPottedBall(unset.m_Balls[3]);
  EXPECT_FALSE(unset.AnimatePottedRail());
  EXPECT_EQ(unset.m_PottedRail.nPos[0], 14);
}

TEST(SotterbyMessage, FloatsUpAndEnds) {
  CSnookerTable table;
  table.ShowTableMessage("cue ball potted", -1, 302, false);
  table.ShowTableMessage("dropped", -1, 302, false);
  EXPECT_STREQ(table.m_szMessage, "cue ball potted");
  table.StepPhysics();
  EXPECT_EQ(table.m_nMessagePos, 301);
  int ticks = 1;
  while (table.m_nMessagePos != 0 && ticks < 1000) {
    table.StepPhysics();
    ++ticks;
  }
  EXPECT_EQ(ticks, 302 - 50);
  EXPECT_STREQ(table.m_szMessage, "");

  table.ShowTableMessage("first", -1, 302, false);
  table.ShowTableMessage("forced", -2, 200, true);
  EXPECT_STREQ(table.m_szMessage, "forced");
  EXPECT_EQ(table.m_nMessageSpeed, -2);
  table.ShowTableMessage(nullptr, 0, 0, true);
  EXPECT_EQ(table.m_nMessagePos, 0);

  // Longer than 100 bytes: cut there, never inside a double-byte character.
  const std::string ascii(99, 'a');
  table.ShowTableMessage((ascii + "\xB0\xD7" + "tail").c_str(), -1, 302, true);
  EXPECT_EQ(std::string(table.m_szMessage), ascii);
  table.ShowTableMessage((ascii + "bc").c_str(), -1, 302, true);
  EXPECT_EQ(std::string(table.m_szMessage), ascii + "b");
}

}  // namespace
}  // namespace sotterby
