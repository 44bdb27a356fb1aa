// Morvane's table view: one full redraw of a table in the middle of a hand at
// 1440 x 900 (the exchange flight asks for one every 8 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "common/testing/Canvas.h"
#include "mahjong/controls/TileImages.h"
#include "morvane/controls/TileTables.h"
#include "morvane/tests/MidHand.h"
#include "platform/host/HeadlessHost.h"

namespace morvane::test {
namespace {

void BM_RedrawMidHand1440x900(benchmark::State& state) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  host.SetScreen(1920, 1080);
  SetResourceRoot(TC_PROGRAM_RES_DIR);
  {
    CWinApp app("morvane_view_bench");
    g_TileResource.LoadResource(kMorvaneTiles.pictures);
    CReplayWindow replay;
    CGameClientView view(replay);
    view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1440, 900), nullptr, 0);
    view.LayoutTableView(1440, 900);
    view.ResetTableView();
    FillMidHand(view);
    tctest::Canvas canvas(1440, 900);
    for (auto _ : state) {
      view.DrawTableView(&canvas.dc, 1440, 900);
      benchmark::DoNotOptimize(canvas.surface.pixels.data());
    }
    view.DestroyWindow();
    host.Pump();
  }
  wnd::SetHost(nullptr);
}
BENCHMARK(BM_RedrawMidHand1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::test
