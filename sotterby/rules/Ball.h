// One snooker ball: position, velocities and spin, and its own tick.
#pragma once

#include <cstdint>

namespace sotterby {

constexpr double kBallRadius = 11.9;
constexpr double kTwoRadii = 23.8;
constexpr double kTwoRadiiSquared = 566.44;
constexpr double kFriction = 0.994;
constexpr double kRestSpeed = 0.18;

// Ball values, also the ball's picture index.
enum BallValue : uint8_t { BALL_CUE = 0, BALL_RED, BALL_YELLOW, BALL_GREEN, BALL_BROWN, BALL_BLUE, BALL_PINK, BALL_BLACK };

struct tagBall {
  uint8_t cbBallValue = BALL_RED;
  uint8_t cbBallIndex = 0;
  uint8_t bOnTable = 0;
  double dPosX = 0, dPosY = 0;
  double dSpeedX = 0, dSpeedY = 0;          // moves the ball in this tick
  double dNextSpeedX = 0, dNextSpeedY = 0;  // built up by collisions and cushions for the next tick
  double dAccelX = 0, dAccelY = 0;
  double dSpinFollow = 0;  // follow (+) or draw (-), cue ball only
  double dSpinSide = 0;

  // On the table at (x, y), at rest; spins are kept.
  void PlaceBall(double x, double y);
  // Whether a ball at (x, y) would stand closer than two radii to this one.
  bool IsOverlapping(double x, double y) const;
  // One tick of this ball; false once it has come to rest.
  bool MoveBall();

  friend bool operator==(const tagBall&, const tagBall&) = default;
};

}  // namespace sotterby
