// One full redraw of the table at 1440 x 900: 20 cards in the player's hand,
// two side hands, three rows of played cards, the marks, the wild card's
// panel and the score history panel.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/testing/Canvas.h"
#include "joskar/app/GameClientView.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"

namespace {

using namespace joskar;

// Builds a main window and a filled table view on a headless host, then times only DrawTableView
// into a memory surface.
void BM_RedrawTable1440x900(benchmark::State& state) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  host.SetScreen(1920, 1080);
  SetResourceRoot(TC_PROGRAM_RES_DIR);
  {
    CWinApp app("joskar_table_bench");
    tctest::CRecordingMain main;
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1440, 900), nullptr, 0);
    app.m_pMainWnd = &main;
    auto view = std::make_unique<CGameClientView>();
    view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1440, 900), &main, 200);
    BYTE hand[20];
    // The high four bits cycle through 0 to 3 and the low four through 1 to 13, so all twenty
    // bytes differ: i = 14 gives 0x22.
    for (int i = 0; i < 20; ++i) hand[i] = static_cast<BYTE>(((i % 4) << 4) | (i % 13 + 1));
    view->m_HandCards[kMeSeat].SetCards(hand, 20);
    view->m_HandCards[0].SetCards(hand, 17);
    view->m_HandCards[2].SetCards(hand, 17);
    // Each seat starts one card further into the hand, so the rows are not identical.
    for (int s = 0; s < kViewSeats; ++s) view->m_PlayedCards[s].SetCards(hand + s, 5);
    // SetHistory receives pointers to these records, and static storage keeps them valid after the
    // function returns.
    static doudizhu::tagHistoryScore history[3] = {{20, 40}, {-40, -80}, {20, 40}};
    for (WORD s = 0; s < kViewSeats; ++s) {
      view->SetHistory(s, &history[s]);
      view->SetCallState(s, 2);
      view->SetTrustee(s, true);
      view->SetDoubleMark(s, 2);
    }
    view->SetBanker(1, 3);
    view->SetTimes(12);
    view->SetWildCard(5, 5);
    view->SetWildPanel(true, 0x05);
    // Handles the messages queued by the set-up before timing starts.
    host.Pump();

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
  // The inner scope has already destroyed the windows and the application object, which need the
  // host while they exist.
  wnd::SetHost(nullptr);
}
BENCHMARK(BM_RedrawTable1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
