/*
 * Advances one ball by a tick under friction until it rests; CBallTable then resolves contacts on
 * the speeds left here.
 */
#include "sotterby/rules/Ball.h"

namespace sotterby {

namespace {
bool Slow(double v) { return v > -kRestSpeed && v < kRestSpeed; }
}  // namespace

void tagBall::PlaceBall(double x, double y) {
  bOnTable = 1;
  dPosX = x;
  dPosY = y;
  dSpeedX = dSpeedY = dNextSpeedX = dNextSpeedY = dAccelX = dAccelY = 0;
}

bool tagBall::IsOverlapping(double x, double y) const {
  const double dx = x - dPosX;
  const double dy = y - dPosY;
  return dx * dx + dy * dy < kTwoRadiiSquared;
}

bool tagBall::MoveBall() {
  dPosX += dSpeedX;
  dPosY += dSpeedY;
  dSpeedX += dAccelX;
  dSpeedY += dAccelY;
  dAccelX *= kFriction;
  dAccelY *= kFriction;
  dSpeedX *= kFriction;
  dSpeedY *= kFriction;
  // Contacts add their impulses to this copy, so it must start from the slowed speed.
  dNextSpeedX = dSpeedX;
  dNextSpeedY = dSpeedY;
  // Friction only scales speeds and never reaches zero; 0.181 becomes about 0.1799 and counts as
  // rest.
  if (Slow(dSpeedX) && Slow(dSpeedY) && Slow(dAccelX) && Slow(dAccelY)) {
    dSpeedX = dSpeedY = dNextSpeedX = dNextSpeedY = dAccelX = dAccelY = 0;
    return false;
  }
  return true;
}

}  // namespace sotterby
