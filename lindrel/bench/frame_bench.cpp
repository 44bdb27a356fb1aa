// One frame of the board window on the headless device: the work picture
// copied, two link animations, the star burst and the overlay (names, ranks,
// texts, selection frames).
#include <benchmark/benchmark.h>

#include <array>

#include "lindrel/controls/D3DWnd.h"
#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"
#include "win/winbase.h"

namespace {

void BM_BoardFrame(benchmark::State& state) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  SetResourceRoot(LINDREL_ART_DIR);
  {
    CWinApp app("lindrel");
    CWnd main;
    main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 768), nullptr, 0);
    app.m_pMainWnd = &main;
    lindrel::CD3DWnd board;
    board.Create(&main, 100);
    board.Random().seed(3);
    board.MakePracticeBoard();
    for (int seat : {0, 1, 3}) board.SetUser(seat, lindrel::CD3DWnd::SeatUser{true, "player", 3});
    board.SetUser(lindrel::kLocalSeat, lindrel::CD3DWnd::SeatUser{true, "me", 0});
    for (auto _ : state) {
      state.PauseTiming();
      // Two links in flight and the burst running, as after a combo.
      if (board.GetLinkAnimationCount() < 2) {
        board.UseBomb();
        board.UseBomb();
        board.ShuffleBoard();
      }
      board.UseCompass();
      state.ResumeTiming();
      board.RunFrame();
    }
    board.DestroyWindow();
    main.DestroyWindow();
  }
  wnd::SetHost(nullptr);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
