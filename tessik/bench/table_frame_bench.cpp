// One whole frame of a table in the middle of a hand at 1440 x 900: the
// background, 21 own cards, both side hands face up, 21 laid groups of four,
// three full out-card rows, the stock, the seats and the three panels.
#include <benchmark/benchmark.h>

#include "tessik/tests/TableHarness.h"

namespace {

using namespace tessik;

// The fixed part of every frame: background, seats and buttons.
void BM_EmptyTableFrame(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  t.Layout(1440, 900);
  t.Frame();
  for (auto _ : state) t.Frame();
}
BENCHMARK(BM_EmptyTableFrame)->Unit(benchmark::kMillisecond);

// A second of virtual time at a table where nothing changes: the engine's
// loop draws no frame and costs next to nothing.
void BM_IdleTableSecond(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  t.Layout(1440, 900);
  t.host.RunFor(100);
  for (auto _ : state) t.host.RunFor(1000);
}
BENCHMARK(BM_IdleTableSecond)->Unit(benchmark::kMillisecond);

void BM_MidHandFrame(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  test::SetUpMidHand(t);
  // The background fill is made once per view size; the parts that stay
  // are kept once they have stayed a while.
  t.Frame();
  t.host.RunFor(hge::CHgeStillLayer::kSettleMs);
  t.Frame();
  for (auto _ : state) t.Frame();
  t.dlg->KillGameTimer(0);
}
BENCHMARK(BM_MidHandFrame)->Unit(benchmark::kMillisecond);

// The same frame with every part of the table drawn by itself, as when
// everything changes from one frame to the next.
void BM_MidHandFrameNothingKept(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  test::SetUpMidHand(t);
  g_TableScene.m_StillLayer.SetEnabled(false);
  t.Frame();
  for (auto _ : state) t.Frame();
  g_TableScene.m_StillLayer.SetEnabled(true);
  t.dlg->KillGameTimer(0);
}
BENCHMARK(BM_MidHandFrameNothingKept)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tessik::test::DropSharedTable();
  benchmark::Shutdown();
  return 0;
}
