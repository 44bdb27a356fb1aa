// One full redraw of Quenbry's table at 1440 x 900: background, seats, the
// stock line and the turned card, every seat's rows and weaves, the other
// hands, the notices, the played card, a seat action and the game type,
// late in a hand.
#include <benchmark/benchmark.h>

#include "quenbry/tests/ClientHarness.h"
#include "win/surface.h"

namespace {

using namespace quenbry;

void BM_RedrawTable1440x900(benchmark::State& state) {
  apptest::ClientHarness t;
  tagScenePlay r{};
  r.lRate = 3;
  r.wBankerChair = 0;
  r.wCurrentChair = 2;
  r.wOutCardChair = 0;
  r.cbOutCard = 0x26;
  r.cbLeftCardCount = 20;
  const BYTE hand[] = {0x02, 0x02, 0x02, 0x01, 0x11, 0x21, 0x05, 0x15, 0x25, 0x03, 0x13,
                       0x06, 0x16, 0x07, 0x27, 0x08, 0x18, 0x04, 0x24, 0x14, 0x17};
  CGameRules::CardsToHistogram(hand, sizeof(hand), r.cbCardIndex);
  for (int chair = 0; chair < 3; ++chair) {
    r.cbCardCount[chair] = 21;
    r.cbWeaveCount[chair] = 6;
    for (int k = 0; k < 6; ++k) {
      const BYTE card = static_cast<BYTE>(0x11 + k);
      r.WeaveItem[chair][k] = tagWeaveItem{ACT_KUA_LOW, card, 1, 0, 5, {card, card, card, card, BYTE(card - 0x10)}, 1};
    }
    r.cbPlayedCount[chair] = 22;
    for (int i = 0; i < 22; ++i) r.cbPlayedCard[chair][i] = static_cast<BYTE>(0x01 + i % 8);
  }
  r.wGameType = 4;
  if (!t.Scene(quenbry::GS_PLAYING, r)) {
    state.SkipWithError("the scene was refused");
    return;
  }
  CGameClientView& view = t.View();
  for (CTurnedCards& row : view.m_TurnedCards)
    for (BYTE i = 0; i < 16; ++i) row.AddCard(static_cast<BYTE>(0x21 + i % 8));
  view.SetTurnedCard(0x15, 1);
  view.SetTurnedCardUser(2);
  view.SetUserAction(0, ACT_KUA);
  view.ShowGameType(1);
  view.LayoutTableView(1440, 900);

  gdi::Surface surface(1440, 900);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  for (auto _ : state) {
    view.DrawTableView(&dc, 1440, 900);
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  ::DeleteDC(dc.Detach());
}
BENCHMARK(BM_RedrawTable1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
