// AnalyseHuLayout on the costliest hands of 21 cards found by a search over
// hands (pairs of neighbouring values in both cases give the most splits),
// and on a plain winning hand for comparison.
#include <benchmark/benchmark.h>

#include "tessik/rules/GameRules.h"

namespace {

using tessik::CGameRules;
using tessik::KindCounts;

struct BenchHand {
  KindCounts counts;
  std::uint8_t winning;
};

// 20 cards in hand and the winning card.
constexpr BenchHand kWorst[] = {
    {{1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 2, 2, 2, 1, 2, 2, 0, 0, 0, 0}, 0x14},
    {{0, 1, 1, 2, 2, 2, 1, 1, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0}, 0x06},
    {{1, 2, 1, 2, 2, 1, 1, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0}, 0x03},
};
// Three 1s, four 8s, 4-5-6, big 2-7-10 and the winning 10 for the pair.
constexpr BenchHand kPlain = {{3, 0, 0, 1, 1, 1, 0, 4, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1}, 0x0A};

void BM_HuLayoutWorst(benchmark::State& state) {
  const BenchHand& hand = kWorst[state.range(0)];
  tessik::tagHuAnalysis out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CGameRules::AnalyseHuLayout(hand.counts, hand.winning, 0, out));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HuLayoutWorst)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_HuLayoutPlain(benchmark::State& state) {
  tessik::tagHuAnalysis out;
  if (!CGameRules::AnalyseHuLayout(kPlain.counts, kPlain.winning, 0, out)) state.SkipWithError("hand does not win");
  for (auto _ : state) {
    benchmark::DoNotOptimize(CGameRules::AnalyseHuLayout(kPlain.counts, kPlain.winning, 0, out));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HuLayoutPlain)->Unit(benchmark::kMicrosecond);

}  // namespace
