// Drawing speed: a full table frame (background, 120 colour-keyed cards,
// 60 runs of Chinese text) and the colour-keyed blit on its own.
#include <benchmark/benchmark.h>

#include "win/wingdi.h"

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);

struct Picture {
  HDC dc;
  HBITMAP bm;
  Picture(int w, int h, COLORREF fill) {
    dc = CreateCompatibleDC(nullptr);
    bm = CreateCompatibleBitmap(dc, w, h);
    SelectObject(dc, bm);
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(fill);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Picture() {
    DeleteDC(dc);
    DeleteObject(bm);
  }
};

// A card: keyed corners and border, a body, a mark.
void PaintCard(const Picture& card) {
  SelectObject(card.dc, GetStockObject(NULL_PEN));
  SelectObject(card.dc, GetStockObject(WHITE_BRUSH));
  RoundRect(card.dc, 1, 1, 29, 105, 8, 8);
  HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
  RECT mark{8, 10, 22, 30};
  FillRect(card.dc, &mark, red);
  DeleteObject(red);
}

void BM_FullFrame(benchmark::State& state) {
  gdi::Surface screen(1440, 900);
  HDC dc = gdi::CreateSurfaceDC(&screen, POINT{0, 0}, nullptr);
  Picture background(1440, 900, RGB(20, 90, 40));
  Picture card(30, 106, kKey);
  PaintCard(card);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const char* texts[] = {"玩家昵称：张三", "得分：1200", "明杠数：3   暗杠数：1", "庄家 胡牌 自摸", "剩余牌数：54"};
  for (auto _ : state) {
    BitBlt(dc, 0, 0, 1440, 900, background.dc, 0, 0, SRCCOPY);
    for (int i = 0; i < 120; ++i)
      TransparentBlt(dc, 40 + (i % 40) * 34, 150 + (i / 40) * 200, 30, 106, card.dc, 0, 0, 30, 106, kKey);
    for (int i = 0; i < 60; ++i) TextOut(dc, 30 + (i % 6) * 230, 20 + (i / 6) * 85, texts[i % 5], -1);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  DeleteDC(dc);
  DeleteObject(font);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_ColourKeyedBlit(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  gdi::Surface screen(side, side);
  HDC dc = gdi::CreateSurfaceDC(&screen, POINT{0, 0}, nullptr);
  Picture sprite(side, side, kKey);
  SelectObject(sprite.dc, GetStockObject(WHITE_BRUSH));
  Ellipse(sprite.dc, 0, 0, side, side);
  for (auto _ : state) {
    TransparentBlt(dc, 0, 0, side, side, sprite.dc, 0, 0, side, side, kKey);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * side * side * 4);
  DeleteDC(dc);
}
BENCHMARK(BM_ColourKeyedBlit)->Arg(106)->Arg(512)->Arg(1024);

void BM_CardBlit(benchmark::State& state) {
  gdi::Surface screen(1440, 900);
  HDC dc = gdi::CreateSurfaceDC(&screen, POINT{0, 0}, nullptr);
  Picture card(30, 106, kKey);
  PaintCard(card);
  for (auto _ : state) {
    TransparentBlt(dc, 500, 300, 30, 106, card.dc, 0, 0, 30, 106, kKey);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * 30 * 106 * 4);
  DeleteDC(dc);
}
BENCHMARK(BM_CardBlit);

}  // namespace

namespace {

// A background picture scaled to the window, smooth and nearest.
void BM_StretchBackground(benchmark::State& state) {
  gdi::Surface screen(1440, 900);
  HDC dc = gdi::CreateSurfaceDC(&screen, POINT{0, 0}, nullptr);
  SetStretchBltMode(dc, static_cast<int>(state.range(0)));
  Picture background(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), RGB(20, 90, 40));
  SelectObject(background.dc, GetStockObject(WHITE_BRUSH));
  Ellipse(background.dc, 0, 0, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  for (auto _ : state) {
    StretchBlt(dc, 0, 0, 1440, 900, background.dc, 0, 0, static_cast<int>(state.range(1)),
               static_cast<int>(state.range(2)), SRCCOPY);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  DeleteDC(dc);
}
BENCHMARK(BM_StretchBackground)
    ->Args({HALFTONE, 1024, 768})
    ->Args({HALFTONE, 1920, 1200})
    ->Args({COLORONCOLOR, 1024, 768})
    ->Unit(benchmark::kMillisecond);

}  // namespace
