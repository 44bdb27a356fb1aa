// Nesbet's table: one full redraw of a table late in a hand (16 melds, 88
// discards, the walls and the hand) at 1440 x 900.
#include <benchmark/benchmark.h>

#include <cstring>

#include "nesbet/tests/AppHarness.h"
#include "win/surface.h"

namespace nesbet::test {
namespace {

void BM_RedrawTable1440x900(benchmark::State& state) {
  Harness t;
  tagScenePlay r{};
  r.lBaseScore = 10;
  r.cbWallFirst = 3;
  r.cbWallSecond = 5;
  r.wBankerUser = 0;
  r.wCurrentUser = kMe;
  r.cbLeftTileCount = 20;
  r.wOutTileUser = INVALID_CHAIR;
  for (int chair = 0; chair < 4; ++chair) {
    r.cbDiscardCount[chair] = 22;
    // Values cycle through 1 to 9 and suits through 0 to 2, so each byte is a suit tile: chair 1
    // with i = 4 gives 0x01 + 5 + 0x10 = 0x16.
    for (int i = 0; i < 22; ++i) r.cbDiscardTiles[chair][i] = static_cast<BYTE>(0x01 + (i + chair) % 9 + 0x10 * (i % 3));
    r.cbMeldCount[chair] = 4;
    // Three pengs naming the next chair, then a gang naming the chair itself; chair 2 with k = 1
    // gets centre tile 0x22.
    for (int k = 0; k < 4; ++k)
      r.MeldItem[chair][k] = tagMeldItem{k == 3 ? ACT_GANG : ACT_PENG, static_cast<BYTE>(0x01 + k + 0x10 * (chair % 3)),
                                         static_cast<BYTE>(k == 3 ? 0 : 1), static_cast<WORD>(k == 3 ? chair : (chair + 1) % 4)};
  }
  // Four melds leave two tiles in hand at the player's own turn.
  const BYTE hand[2] = {0x27, 0x28};
  r.cbTileCount = 2;
  std::memcpy(r.cbTileData, hand, sizeof(hand));
  // Without the scene the loop would time a nearly bare table, so a refusal ends the run with an
  // error.
  if (!t.dlg->OnGameScene(GS_PLAYING, false, &r, sizeof(r))) {
    state.SkipWithError("the scene was refused");
    return;
  }
  CGameClientView& v = t.View();
  v.SetUserAction(1, ACT_PENG);
  v.SetListenFlag(3, 1);
  v.SetSeaBottomPrompt(true);
  // Layout is done once before the loop, so the time is that of drawing alone.
  v.LayoutTableView(1440, 900);
  gdi::Surface surface(1440, 900);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  for (auto _ : state) {
    v.DrawTableView(&dc, 1440, 900);
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  ::DeleteDC(dc.Detach());
}
BENCHMARK(BM_RedrawTable1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nesbet::test
