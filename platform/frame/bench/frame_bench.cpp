// The frame's hot paths: its seat pictures drawn over a table-sized back
// buffer, and reading a long table script.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/frame/FrameArt.h"
#include "platform/frame/script/TableScript.h"

namespace {

// Times a fixed scene per iteration: four seats at x = 100, 300, 500 and 700, each with a ready
// picture 60 pixels lower, then one timer picture. The surface and its DC are made once before the
// loop, so their cost stays out of the result.
void BM_SeatPictures(benchmark::State& state) {
  gdi::Surface surface(1024, 738, 0xFF206030u);
  HDC dc = gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
  for (auto _ : state) {
    for (int seat = 0; seat < 4; ++seat) {
      tableframe::DrawFacePicture(dc, 100 + seat * 200, 300, tableframe::kFaceSize, static_cast<WORD>(seat), seat == 3);
      tableframe::DrawReadyPicture(dc, 100 + seat * 200, 360);
    }
    tableframe::DrawTimerPicture(dc, 500, 200, tableframe::kTimerSize, 17);
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  DeleteDC(dc);
}
BENCHMARK(BM_SeatPictures);

void BM_ReadScript(benchmark::State& state) {
  // Built before the timed loop; Arg(1000) gives 4 + 3 * 1000 = 3004 lines.
  std::string text = "table chairs=4\nseat 0 name=\"东家\"\nme 0\nscene 0 0a000000 05\n";
  for (int i = 0; i < state.range(0); ++i)
    text += "message 101 0102030405060708090a0b0c0d0e0f10\nexpect 1 15 within 500\nwait 200\n";
  for (auto _ : state) {
    tableframe::TableScript script;
    std::string error;
    benchmark::DoNotOptimize(tableframe::ParseTableScript(text, &script, &error));
  }
  // Total bytes over all iterations, which lets the library report throughput beside the time.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadScript)->Arg(1000);

}  // namespace
