// Mabrel's table view: one full redraw of a table in the middle of a hand
// (walls, discards, melds, hands, the out tile, the prompt) at 1024 x 734.
#include <benchmark/benchmark.h>

#include <memory>

#include "mabrel/tests/MidHand.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"

namespace mabrel::test {
namespace {

void BM_RedrawMidHand1024x734(benchmark::State& state) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  host.SetScreen(1920, 1080);
  SetResourceRoot(TC_PROGRAM_RES_DIR);
  {
    CWinApp app("mabrel_table_bench");
    CWnd main;
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1024, 734), nullptr, 0);
    app.m_pMainWnd = &main;
    g_TileResource.LoadResource(kMabrelTiles.pictures);
    auto view = std::make_unique<CGameClientView>();
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1024, 734), &main, 300);
    FillMidHand(*view);
    gdi::Surface surface(1024, 734);
    CDC dc;
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
    for (auto _ : state) {
      view->DrawTableView(&dc, 1024, 734);
      benchmark::DoNotOptimize(surface.pixels.data());
    }
    ::DeleteDC(dc.Detach());
    view->DestroyWindow();
    view.reset();
    main.DestroyWindow();
  }
  wnd::SetHost(nullptr);
}
BENCHMARK(BM_RedrawMidHand1024x734)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mabrel::test
