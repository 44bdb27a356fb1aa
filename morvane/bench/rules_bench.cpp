// The exchange-three win test and ready searches.
#include <benchmark/benchmark.h>

#include "mahjong/tests/TestTiles.h"
#include "morvane/rules/GameRules.h"

namespace {

using namespace morvane;

// Thirteen tiles are held and the winning 0x19 is passed separately: it pairs the lone 0x19 beside
// three runs and the 0x17 triplet.
void BM_WinTest(benchmark::State& state) {
  const auto counts = testtiles::CountsOf<MAX_INDEX>({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x17, 0x17, 0x17, 0x19});
  for (auto _ : state) benchmark::DoNotOptimize(CGameRules::AnalyseHu(counts, {}, 0x19));
}
BENCHMARK(BM_WinTest);

// Run 0x11 to 0x15 waits on 0x13 and 0x16, with 0x09 as the pair. A fresh tips record each pass
// keeps earlier results out.
void BM_FindWinningTiles(benchmark::State& state) {
  const auto counts = testtiles::CountsOf<MAX_INDEX>({0x11, 0x12, 0x13, 0x14, 0x15, 0x01, 0x01, 0x01, 0x05, 0x06, 0x07, 0x09, 0x09});
  for (auto _ : state) {
    tagReadyTipInfo tips;
    benchmark::DoNotOptimize(CGameRules::FindWinningTiles(counts, {}, tips));
  }
}
BENCHMARK(BM_FindWinningTiles);

void BM_FindReadyDiscards(benchmark::State& state) {
  // The hand above plus 0x18; discarding 0x18 leaves it ready again.
  const auto counts = testtiles::CountsOf<MAX_INDEX>({0x11, 0x12, 0x13, 0x14, 0x15, 0x01, 0x01, 0x01, 0x05, 0x06, 0x07, 0x09, 0x09, 0x18});
  for (auto _ : state) {
    uint8_t flags[MAX_INDEX];
    benchmark::DoNotOptimize(CGameRules::FindReadyDiscards(counts, {}, flags));
  }
}
BENCHMARK(BM_FindReadyDiscards);

}  // namespace
