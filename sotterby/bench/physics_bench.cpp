// One tick with all 22 balls rolling (at an ordinary speed, and at the
// hardest shot's, which the tick takes in parts), and a full break run until
// every ball has stopped.
#include <benchmark/benchmark.h>

#include <cmath>

#include "sotterby/rules/BallTable.h"

namespace {

void BM_TickAllBallsMoving(benchmark::State& state) {
  const double speed = static_cast<double>(state.range(0)) / 10;
  sotterby::CSnookerTable start;
  for (int i = 0; i < sotterby::kTableBalls; ++i) {
    sotterby::tagBall& ball = start.m_Balls[i];
    ball.dSpeedX = ball.dNextSpeedX = speed * std::cos(i * 0.7);
    ball.dSpeedY = ball.dNextSpeedY = speed * std::sin(i * 0.7);
  }
  start.m_bMoving = true;
  sotterby::CSnookerTable table = start;
  for (auto _ : state) {
    table = start;  // every iteration ticks the same 22 moving balls
    table.StepPhysics();
    benchmark::DoNotOptimize(table.m_Balls[0].dPosX);
  }
}
// Speeds in tenths of a unit a tick: 3, and 11.2 for the hardest shot.
BENCHMARK(BM_TickAllBallsMoving)->Arg(30)->Arg(112);

void BM_BreakToRest(benchmark::State& state) {
  int ticks = 0;
  for (auto _ : state) {
    sotterby::CSnookerTable table;
    table.StartShot(598, 212, 100 * 0.9 * 0.08 + 0.3, 0.3, 0.1, 0);
    ticks = 0;
    while (table.m_bMoving) {
      table.StepPhysics();
      ++ticks;
    }
    benchmark::DoNotOptimize(table.m_Balls[0].dPosX);
  }
  state.counters["ticks"] = ticks;
}
BENCHMARK(BM_BreakToRest)->Unit(benchmark::kMillisecond);

}  // namespace
