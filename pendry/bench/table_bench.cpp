// One full redraw of the poker table at 1440 x 900: five seats with cards
// and 100 chips each, the banker, the stakes, and the end animation in its
// celebration (children, gift boxes, stars).
#include <benchmark/benchmark.h>

#include <memory>

#include "common/testing/Canvas.h"
#include "pendry/app/GameClientView.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"

namespace {

using namespace pendry;

void BM_RedrawTable1440x900(benchmark::State& state) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  host.SetScreen(1920, 1080);
  SetResourceRoot(TC_PROGRAM_RES_DIR);
  {
    CWinApp app("pendry_table_bench");
    tctest::CRecordingMain main;
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1440, 900), nullptr, 0);
    app.m_pMainWnd = &main;
    auto view = std::make_unique<CGameClientView>();
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1440, 900), &main, 200);
    const BYTE hidden[3] = {0, 0, 0};
    for (WORD s = 0; s < kViewSeats; ++s) {
      view->m_Cards[s].SetCardData(hidden, 3);
      view->SetSeatBet(s, 100, 100);  // 100 one-chips
    }
    view->SetBanker(1);
    view->SetStakeLimits(5000, 100);
    const BYTE flags[kViewSeats] = {1, 0, 1, 0, 0};
    view->ShowEndCards(0, flags);
    host.RunFor(300);

    gdi::Surface surface(1440, 900);
    CDC dc;
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
    for (auto _ : state) {
      view->DrawTableView(&dc, 1440, 900);
      benchmark::DoNotOptimize(surface.pixels.data());
    }
    ::DeleteDC(dc.Detach());
    view->DestroyWindow();
    main.DestroyWindow();
    host.Pump();
  }
  wnd::SetHost(nullptr);
}
BENCHMARK(BM_RedrawTable1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
