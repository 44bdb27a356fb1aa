// One full redraw of the flower table at 1440 x 900: background, seats,
// stack, weaves, played cards, concealed hands, prompts, action mark and the
// scrolling notice, late in a hand.
#include <benchmark/benchmark.h>

#include "fenrow/tests/ClientHarness.h"
#include "win/surface.h"

namespace {

using namespace fenrow;

void BM_RedrawTable1440x900(benchmark::State& state) {
  apptest::ClientHarness t;
  tagScenePlay r{};
  r.wBankerChair = 0;
  r.wCurrentChair = 0;
  r.wOutCardChair = 2;
  r.cbOutCardData = 0x13;
  const BYTE hand[] = {0x05, 0x05, 0x05, 0x15, 0x23, 0x24, 0x25, 0x29, 0x2A, 0x2B, 0x21, 0x01,
                       0x22, 0x27, 0x03, 0x28, 0x08, 0x09, 0x2C, 0x07, 0x0A, 0x26};
  // The elements are single bytes, so sizeof is also the number of cards, here 22.
  r.cbHandCardCount = sizeof(hand);
  std::memcpy(r.cbHandCardData, hand, sizeof(hand));
  for (int chair = 0; chair < 3; ++chair) {
    r.cbConcealedCount[chair] = 20;
    r.cbDiscardCount[chair] = 20;
    // Twenty cards cycle through 0x21 to 0x2C: i = 12 starts again at 0x21 and the last one is
    // 0x28.
    for (int i = 0; i < 20; ++i) r.cbDiscardCardData[chair][i] = static_cast<BYTE>(0x21 + i % 12);
    r.cbWeaveCount[chair] = 6;
    for (int k = 0; k < 6; ++k)
      r.WeaveItemArray[chair][k] = tagWeaveItem{WEAVE_KAIZHAO, static_cast<BYTE>(0x01 + k), 1, 0, 1};
  }
  r.cbLeftCardCount = 30;
  std::memset(r.cbFourKinds, 0xFF, sizeof(r.cbFourKinds));
  std::memset(r.cbFiveKinds, 0xFF, sizeof(r.cbFiveKinds));
  // Leaving here is possible without cleanup because the surface and its DC are created only
  // further down.
  if (!t.Scene(r)) {
    state.SkipWithError("the scene was refused");
    return;
  }
  tagNoticeInfo notice{};
  notice.cbKind = 1;
  std::snprintf(notice.szText, sizeof(notice.szText), "%s", "本周末举行比赛，欢迎参加！");
  std::snprintf(notice.szFaceName, sizeof(notice.szFaceName), "Arial");
  notice.lFontSize = 180;
  notice.dwScrollPeriod = 300;
  t.Send(notice);
  // Notice and action are set up once, ahead of the loop, so their setup is not part of the
  // measured time.
  t.View().SetUserAction(0, ACT_KAIZHAO);

  gdi::Surface surface(1440, 900);
  CDC dc;
  // The DC is attached by hand and deleted after the loop, before the surface it draws into goes
  // out of scope.
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  for (auto _ : state) {
    t.View().DrawTableView(&dc, 1440, 900);
    // Handing the pixel pointer to the benchmark library keeps the compiler from treating the
    // drawn output as unused.
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  ::DeleteDC(dc.Detach());
}
BENCHMARK(BM_RedrawTable1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
