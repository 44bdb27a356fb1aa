// Arbitrary shots, one after another from wherever the balls stopped: no
// position or velocity ever becomes NaN and no ball on the table leaves it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sotterby/rules/BallTable.h"

namespace {

struct ShotBytes {
  int32_t aimX, aimY;
  double speed, spinFollow, spinSide;
};

void CheckTable(const sotterby::CBallTable& table) {
  const double w = table.m_nWidth, h = table.m_nHeight;
  for (const sotterby::tagBall& ball : table.m_Balls) {
    if (!std::isfinite(ball.dSpeedX) || !std::isfinite(ball.dSpeedY) || !std::isfinite(ball.dNextSpeedX) ||
        !std::isfinite(ball.dNextSpeedY))
      std::abort();
    if (!ball.bOnTable) continue;
    // Inside the cushions, or down in a middle pocket's mouth.
    if (!(ball.dPosX >= 0 && ball.dPosX <= w && ball.dPosY >= -30 && ball.dPosY <= h + 30)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sotterby::CSnookerTable table;
  for (int shot = 0; shot < 3 && size >= sizeof(ShotBytes); ++shot) {
    ShotBytes bytes;
    std::memcpy(&bytes, data, sizeof(bytes));
    data += sizeof(bytes);
    size -= sizeof(bytes);
    if (!table.m_Balls[0].bOnTable) table.m_Balls[0].PlaceBall(100, 186);
    table.StartShot(bytes.aimX, bytes.aimY, bytes.speed, bytes.spinFollow, bytes.spinSide, 0);
    for (int tick = 0; tick < 20000 && table.m_bMoving; ++tick) {
      table.StepPhysics();
      CheckTable(table);
    }
  }
  return 0;
}
