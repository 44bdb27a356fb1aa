// One whole frame of a table in the middle of a hand at 1440 x 900: the
// background, 21 own cards, both side hands face up, 21 laid groups of four,
// three full out-card rows, the stock, the seats and the three panels.
#include <benchmark/benchmark.h>

#include "platform/hgecore/testing.h"
#include "tessik/tests/TableHarness.h"

namespace {

using namespace tessik;

// A frame drawn whole, as after a change everywhere (an unchanged frame is
// not drawn again).
void WholeFrame(test::Table& t) {
  hgecore::DrawNextSceneWhole();
  t.Frame();
}

// The fixed part of every frame: background, seats and buttons.
void BM_EmptyTableFrame(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  t.Layout(1440, 900);
  t.Frame();
  for (auto _ : state) WholeFrame(t);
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

// A second of the start countdown at a table where nothing else moves: one
// frame, drawn only where the clock changed.
void BM_CountdownSecond(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  t.Layout(1440, 900);
  t.Frame();
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      t.dlg->SetGameTimer(t.dlg->GetMeChairID(), IDI_START_GAME, 30);
      t.host.RunFor(100);
      left = 20;
      state.ResumeTiming();
    }
    t.host.RunFor(1000);
    --left;
  }
  t.dlg->KillGameTimer(0);
}
BENCHMARK(BM_CountdownSecond)->Unit(benchmark::kMillisecond);

void BM_MidHandFrame(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  test::SetUpMidHand(t);
  // The background fill is made once per view size; the parts that stay
  // are kept once they have stayed a while.
  t.Frame();
  t.host.RunFor(hge::CHgeStillLayer::kSettleMs);
  t.Frame();
  for (auto _ : state) WholeFrame(t);
  t.dlg->KillGameTimer(0);
}
BENCHMARK(BM_MidHandFrame)->Unit(benchmark::kMillisecond);

// A second at the same table with a seat's action shown and no clock: frames
// come as the action's animation steps, each drawn where it changed.
void BM_MidHandActionSecond(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  test::SetUpMidHand(t);
  t.dlg->KillGameTimer(0);
  t.Frame();
  t.host.RunFor(hge::CHgeStillLayer::kSettleMs);
  for (auto _ : state) t.host.RunFor(1000);
}
BENCHMARK(BM_MidHandActionSecond)->Unit(benchmark::kMillisecond);

// The same frame with every part of the table drawn by itself, as when
// everything changes from one frame to the next.
void BM_MidHandFrameNothingKept(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  test::SetUpMidHand(t);
  g_TableScene.m_StillLayer.SetEnabled(false);
  t.Frame();
  for (auto _ : state) WholeFrame(t);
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
