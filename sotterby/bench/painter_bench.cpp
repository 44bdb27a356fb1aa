// One painter frame at 1440 x 900: the tiled background, the table, the balls
// of the start layout (three of them on the rail), the turned cue.
#include <benchmark/benchmark.h>

#include "common/testing/Canvas.h"
#include "platform/host/HeadlessHost.h"
#include "sotterby/app/TablePainter.h"

namespace {

using namespace sotterby;

void BM_PainterFrame1440x900(benchmark::State& state) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  SetResourceRoot(SOTTERBY_ART_DIR);
  {
    CWinApp app("sotterby_painter_bench");
    CTablePainter painter;
    painter.InitDraw(nullptr);
    tagPaintState paint;
    paint.ptOrigin = CPoint((1440 - 794) / 2 + 40, (900 - 436 + 70) / 2 + 25);
    paint.cbGameState = kStateOwnTurn;
    paint.ptCursor = CPoint(paint.ptOrigin.x + 500, paint.ptOrigin.y + 120);  // the cue turned off the axes
    paint.dPowerSwing = 60;
    for (int i : {3, 5, 8}) paint.table.AddPottedBall(paint.table.m_Balls[i]);
    painter.Publish(paint);
    tctest::Canvas canvas(1440, 900);
    for (auto _ : state) {
      painter.ThreadDrawView(&canvas.dc, 1440, 900);
      benchmark::DoNotOptimize(canvas.surface.pixels.data());
    }
    painter.UnInitDraw();
  }
  wnd::SetHost(nullptr);
}
BENCHMARK(BM_PainterFrame1440x900)->Unit(benchmark::kMillisecond);

}  // namespace
