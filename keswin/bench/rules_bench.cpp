// Win test and ready-hand analysis of the wild-tile rules.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "mahjong/tests/TestTiles.h"
#include "keswin/rules/GameRules.h"

namespace {

using namespace keswin;

using testtiles::CountsOf;

// Thirteen-tile waiting hands with 0 to 4 laizi (0x16); none of them a
// four-laizi shortcut once a tile is added unless it is the laizi.
const std::vector<uint8_t> kWaiting[] = {
    {0x01, 0x02, 0x03, 0x04, 0x05, 0x11, 0x13, 0x21, 0x22, 0x27, 0x28, 0x09, 0x09},
    {0x01, 0x02, 0x16, 0x04, 0x05, 0x11, 0x13, 0x21, 0x22, 0x27, 0x28, 0x09, 0x09},
    {0x01, 0x02, 0x16, 0x04, 0x16, 0x11, 0x13, 0x21, 0x24, 0x27, 0x28, 0x09, 0x19},
    {0x01, 0x16, 0x16, 0x04, 0x16, 0x11, 0x14, 0x21, 0x24, 0x27, 0x18, 0x09, 0x19},
    {0x16, 0x16, 0x16, 0x16, 0x01, 0x11, 0x14, 0x21, 0x24, 0x27, 0x18, 0x09, 0x19},
};

CGameRules MakeRules() {
  CGameRules rules;
  rules.SetLaiziTile(0x16);
  rules.SetPiTile(0x15);
  return rules;
}

// Every suit tile tried as the winning tile of a 13-tile hand.
void BM_ReadyEveryCandidate(benchmark::State& state) {
  const CGameRules rules = MakeRules();
  const auto counts = CountsOf(kWaiting[state.range(0)]);
  for (auto _ : state) {
    int wins = 0;
    for (int k = 0; k < SUIT_INDEX; ++k) {
      tagHuResult result;
      wins += rules.AnalyseHu(counts, {}, CGameRules::IndexToTile(k), 0, result) != 0;
    }
    benchmark::DoNotOptimize(wins);
  }
}
BENCHMARK(BM_ReadyEveryCandidate)->DenseRange(0, 4);

void BM_WinTest(benchmark::State& state) {
  const CGameRules rules = MakeRules();
  const auto counts = CountsOf(kWaiting[state.range(0)]);
  for (auto _ : state) {
    tagHuResult result;
    benchmark::DoNotOptimize(rules.AnalyseHu(counts, {}, 0x25, 0, result));
  }
}
BENCHMARK(BM_WinTest)->DenseRange(0, 4);

// The full ready search of a 14-tile hand that is not ready (the slowest case).
void BM_AnalyseListenNotReady(benchmark::State& state) {
  const CGameRules rules = MakeRules();
  auto tiles = kWaiting[state.range(0)];
  tiles.push_back(0x29);
  const auto counts = CountsOf(tiles);
  for (auto _ : state) benchmark::DoNotOptimize(rules.AnalyseListen(counts, {}, 0));
}
BENCHMARK(BM_AnalyseListenNotReady)->DenseRange(0, 2);

}  // namespace
