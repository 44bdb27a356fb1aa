/*
 * Pins down one tick of a lone ball's motion, the threshold at which it comes to rest, and what
 * placing and overlap testing do.
 */
#include "sotterby/rules/Ball.h"

#include <gtest/gtest.h>

namespace sotterby {
namespace {

TEST(SotterbyBall, MoveBallAppliesFrictionAndStops) {
  tagBall ball;
  ball.PlaceBall(100, 100);
  ball.dSpeedX = 2.0;
  ball.dAccelY = 1.0;
  EXPECT_TRUE(ball.MoveBall());
  EXPECT_DOUBLE_EQ(ball.dPosX, 102.0);
  // Still 100 because the position advances on the old speed, before the acceleration is added.
  EXPECT_DOUBLE_EQ(ball.dPosY, 100.0);
  EXPECT_DOUBLE_EQ(ball.dSpeedX, 2.0 * 0.994);
  EXPECT_DOUBLE_EQ(ball.dSpeedY, 1.0 * 0.994);  // acceleration added before friction
  EXPECT_DOUBLE_EQ(ball.dAccelY, 0.994);
  EXPECT_DOUBLE_EQ(ball.dNextSpeedX, ball.dSpeedX);

  // Below 0.18 in every component after friction: at rest, all zeroed.
  tagBall slow;
  slow.PlaceBall(50, 50);
  slow.dSpeedX = 0.181;
  slow.dSpeedY = -0.1;
  // 0.181 * 0.994 = 0.179914, just under 0.18, yet this last tick still moves the ball by the full
  // 0.181.
  EXPECT_FALSE(slow.MoveBall());
  EXPECT_DOUBLE_EQ(slow.dPosX, 50.181);
  EXPECT_EQ(slow.dSpeedX, 0.0);
  EXPECT_EQ(slow.dNextSpeedY, 0.0);

  slow.dAccelX = -0.2;  // a large acceleration alone keeps the ball going
  EXPECT_TRUE(slow.MoveBall());
}

TEST(SotterbyBall, PlaceAndOverlap) {
  tagBall ball;
  EXPECT_EQ(ball.cbBallValue, 1);
  EXPECT_EQ(ball.bOnTable, 0);
  ball.dSpinFollow = 0.5;
  ball.dSpeedX = 3;
  ball.PlaceBall(10, 20);
  EXPECT_EQ(ball.bOnTable, 1);
  EXPECT_EQ(ball.dSpeedX, 0.0);
  EXPECT_EQ(ball.dSpinFollow, 0.5);

  EXPECT_TRUE(ball.IsOverlapping(10 + 23.79, 20));
  EXPECT_FALSE(ball.IsOverlapping(10 + 23.81, 20));
  // Each axis is under 23.8 but the distance is about 24.04, so a per-axis check would wrongly
  // report an overlap.
  EXPECT_FALSE(ball.IsOverlapping(10 + 17, 20 + 17));
}

}  // namespace
}  // namespace sotterby
