// The ready hints on the seated dialog: a draw's hint (the discards that keep
// the hand ready) and a hover's tip, on the worst hand, fourteen tiles of one
// suit. Goals: under 1 ms and under 100 us.
#include <benchmark/benchmark.h>

#include "morvane/tests/AppHarness.h"

namespace {

using morvane::test::Harness;

Harness& Table() {
  static Harness* const table = [] {
    auto* t = new Harness();
    // 1112345678999 and a 5: every discard and wait has to be tried.
    morvane::tagGameStart deal{};
    deal.wBankerUser = deal.wCurrentUser = morvane::test::kMe;
    const BYTE tiles[14] = {0x11, 0x11, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x19, 0x19, 0x15};
    std::copy(std::begin(tiles), std::end(tiles), deal.cbTileData);
    t->Msg(morvane::SC_GAME_START, deal);
    return t;
  }();
  return *table;
}

void BM_DrawReadyHint(benchmark::State& state) {
  Harness& t = Table();
  for (auto _ : state) t.dlg->UpdateTingState(true);
  benchmark::DoNotOptimize(t.dlg->m_cbTingPossible);
}
BENCHMARK(BM_DrawReadyHint)->Unit(benchmark::kMicrosecond);

void BM_HoverTip(benchmark::State& state) {
  Harness& t = Table();
  for (auto _ : state) t.dlg->OnHoverTing(0x15, 1);
}
BENCHMARK(BM_HoverTip)->Unit(benchmark::kMicrosecond);

}  // namespace
