// Win test and ready search of the 2-5-8 rules.
#include <benchmark/benchmark.h>

#include "mahjong/tests/TestTiles.h"
#include "nesbet/rules/GameRules.h"

namespace {

using namespace nesbet;

void BM_WinTest(benchmark::State& state) {
  // Four runs and a lone 0x15: the winning 0x15 completes an eye of value 5 in a hand of mixed
  // suits, so the test goes as far as the kEye258 shape search.
  const auto counts = testtiles::CountsOf({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x07, 0x08, 0x09, 0x15});
  for (auto _ : state) {
    tagHuResult result;
    benchmark::DoNotOptimize(CGameRules::AnalyseHu(counts, {}, 0x15, 0, result));
  }
}
BENCHMARK(BM_WinTest);

void BM_AnalyseListenNotReady(benchmark::State& state) {
  // Fourteen different kinds without a single run: no discard makes the hand ready, so
  // AnalyseListen goes through all kinds with no early return.
  const auto counts = testtiles::CountsOf({0x01, 0x02, 0x04, 0x11, 0x13, 0x16, 0x21, 0x22, 0x25, 0x07, 0x08, 0x19, 0x15, 0x29});
  for (auto _ : state) benchmark::DoNotOptimize(CGameRules::AnalyseListen(counts, {}, 0));
}
BENCHMARK(BM_AnalyseListenNotReady);

}  // namespace
