// One whole frame of Pallowe's table in the middle of a hand at 1024 x 734:
// seven full columns, 24 weaves of five, 60 discards, the operate panel, the
// marks and the result display over it; with the unchanged parts kept as one
// picture, and with every part drawn by itself.
#include <benchmark/benchmark.h>

#include "pallowe/tests/TableHarness.h"

namespace {

using namespace pallowe;

void BM_MidHandFrame(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  test::SetUpMidHand(t);
  t.Frame();
  t.host.RunFor(hge::CHgeStillLayer::kSettleMs);
  t.Frame();
  for (auto _ : state) t.Frame();
  t.dlg->KillGameTimer(0);
}
BENCHMARK(BM_MidHandFrame)->Unit(benchmark::kMillisecond);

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
  pallowe::test::DropSharedTable();
  benchmark::Shutdown();
  return 0;
}
