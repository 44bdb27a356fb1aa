// One full redraw of the character-card table at 1440 x 900: background,
// seats, stock, discards, weaves, hands, the last played card, a seat action
// and the game type, late in a hand.
#include <benchmark/benchmark.h>

#include "orrick/tests/ClientHarness.h"
#include "win/surface.h"

namespace {

using namespace orrick;

void BM_RedrawTable1440x900(benchmark::State& state) {
  apptest::ClientHarness t;
  tagScenePlay r{};
  r.lRate = 3;
  r.wBankerChair = 0;
  r.wCurrentChair = 2;
  r.wOutCardChair = 0;
  r.cbOutCard = 0x26;
  r.cbLeftCardCount = 20;
  const BYTE hand[] = {0x02, 0x02, 0x02, 0x01, 0x11, 0x21, 0x05, 0x15, 0x25, 0x03,
                       0x13, 0x06, 0x16, 0x07, 0x27, 0x08, 0x18, 0x04, 0x24, 0x14};
  CGameRules::CardsToHistogram(hand, sizeof(hand), r.cbCardIndex);
  for (int chair = 0; chair < 3; ++chair) {
    r.cbCardCount[chair] = 20;
    r.cbWeaveCount[chair] = 6;
    for (int k = 0; k < 6; ++k) r.WeaveItem[chair][k] = tagWeaveItem{ACT_CHI, static_cast<BYTE>(0x11 + k), 1, 0, 0, {}};
    r.cbDiscardCount[chair] = 20;
    for (int i = 0; i < 20; ++i) r.cbDiscardCard[chair][i] = static_cast<BYTE>(0x01 + i % 8);
  }
  r.dwGameType = 1001;
  if (!t.Scene(orrick::GS_PLAYING, r)) {
    state.SkipWithError("the scene was refused");
    return;
  }
  t.View().SetUserAction(0, ACT_DUI);

  gdi::Surface surface(1440, 900);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  for (auto _ : state) {
    t.View().DrawTableView(&dc, 1440, 900);
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  ::DeleteDC(dc.Detach());
}
BENCHMARK(BM_RedrawTable1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
