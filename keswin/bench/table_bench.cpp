// The wild-tile table: one full redraw of a table late in a hand (16 melds,
// 88 discards, the walls and the hand) at 1440 x 900, and the countdown's
// automatic discard at its worst (a ready hand with four laizi: every held
// kind goes through the ready-hand lock).
#include <benchmark/benchmark.h>

#include <cstring>

#include "keswin/tests/AppHarness.h"
#include "win/surface.h"

namespace keswin::test {

template <>
std::string ProgramDir<KeswinBuild>() {
  return TC_PROGRAM_DIR;
}
template <>
std::string ProgramDir<LorrumBuild>() {
  return TC_PROGRAM_DIR;  // the same tiles; Lorrum's own pictures are not drawn here
}

namespace {

void BM_RedrawTable1440x900(benchmark::State& state) {
  TAppHarness<KeswinBuild> t;
  tagScenePlay r{};
  r.lBaseScore = 10;
  r.cbFirstDie = 3;
  r.cbSecondDie = 5;
  r.wBankerUser = 0;
  r.wCurrentUser = 2;
  r.cbLeftTileCount = 20;
  r.wOutTileUser = 1;
  r.cbOutTile = 0x15;
  for (int chair = 0; chair < 4; ++chair) {
    r.cbDiscardCount[chair] = 22;
    for (int i = 0; i < 22; ++i) r.cbDiscardTiles[chair][i] = static_cast<BYTE>(0x01 + (i + chair) % 9 + 0x10 * (i % 3));
    r.cbMeldCount[chair] = 4;
    for (int k = 0; k < 4; ++k)
      r.MeldItem[chair][k] = tagMeldItem{k == 3 ? ACT_GANG : ACT_PENG, static_cast<BYTE>(0x01 + k + 0x10 * (chair % 3)), 1,
                                         static_cast<WORD>((chair + 1) % 4)};
  }
  const BYTE hand[2] = {0x27, 0x28};
  r.cbTileCount = 2;
  std::memcpy(r.cbTileData, hand, sizeof(hand));
  r.cbDrawnTile = 0x28;
  r.cbLaiziTile = 0x28;
  r.cbPiTile = 0x27;
  r.dwGameType = 1000;
  if (!t.dlg->OnGameScene(GS_PLAYING, false, &r, sizeof(r))) {
    state.SkipWithError("the scene was refused");
    return;
  }
  CGameClientView& v = t.View();
  v.SetUserAction(1, ACT_PENG);
  v.SetUserListen(3, 1);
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

void BM_AutoDiscardFourLaizi(benchmark::State& state) {
  TAppHarness<LorrumBuild> t;
  tagGameStart deal{};
  deal.cbFirstDie = 2;
  deal.cbSecondDie = 2;
  deal.wBankerUser = 2;
  deal.wCurrentUser = 2;
  deal.cbFlipTile = 0x21;  // laizi 0x22
  deal.dwGameType = lorrum::GAME_TYPE_LAIZI;
  // Ten scattered tiles beside the four laizi. The automatic discard tries
  // the drawn tile and, when the lock refuses it, every held kind: that
  // second pass is measured, the drawn tile and each kind through the lock.
  const BYTE hand[14] = {0x22, 0x22, 0x22, 0x22, 0x01, 0x05, 0x09, 0x11, 0x15, 0x19, 0x24, 0x28, 0x17, 0x03};
  std::memcpy(deal.cbTileData, hand, sizeof(hand));
  if (!t.dlg->OnGameCommand(SC_GAME_START, &deal, sizeof(deal))) {
    state.SkipWithError("the deal was refused");
    return;
  }
  t.dlg->m_bListenDeclared = 1;
  for (auto _ : state) {
    bool allowed = t.dlg->CanDiscardTile(0x03);
    for (int k = 0; k < MAX_INDEX; ++k)
      if (t.dlg->m_cbTileIndex[k] > 0) allowed |= t.dlg->CanDiscardTile(CGameRules::IndexToTile(static_cast<BYTE>(k)));
    benchmark::DoNotOptimize(allowed);
  }
}
BENCHMARK(BM_AutoDiscardFourLaizi)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keswin::test
