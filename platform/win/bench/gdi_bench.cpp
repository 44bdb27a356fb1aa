// Drawing speed: a full table frame (background, 120 colour-keyed cards,
// 60 runs of Chinese text) and the colour-keyed blit on its own; reading a
// picture from PNG and writing a screenshot.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win/wingdi.h"

namespace {

// Times the GDI layer on in-memory surfaces and the PNG reader and writer on generated pictures.
// Each benchmark builds its surfaces, sprites and fonts before the timed loop, so only the
// drawing, decoding or saving inside the loop counts. Picture supplies source DCs for the blits,
// and ArtPicture supplies the shaded, partly transparent image used by both PNG benchmarks. The
// PNG benchmarks go through a file in TMPDIR, or /tmp when that is not set, and remove it when
// done.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A memory DC with its own bitmap selected for its whole life, filled with one colour. The
// destructor deletes the DC first, because GDI does not delete a bitmap that is still selected
// into a DC.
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
  // Without a pen the shape has no outline, so the pixels outside the rounded body keep the
  // picture's fill. With a kKey fill those corners and the margin are what the keyed blit skips.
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
    // The opaque copy covers the whole screen, so each frame starts from the same pixels.
    BitBlt(dc, 0, 0, 1440, 900, background.dc, 0, 0, SRCCOPY);
    // Three rows of 40 cards. The last, i = 119, lies at x = 40 + 39 * 34 = 1366 and y = 150 + 2 *
    // 200 = 550, and ends at (1396, 656), so no card is clipped.
    for (int i = 0; i < 120; ++i)
      TransparentBlt(dc, 40 + (i % 40) * 34, 150 + (i / 40) * 200, 30, 106, card.dc, 0, 0, 30, 106, kKey);
    // Six columns by ten rows; the last run starts at (1180, 785). A length of -1 makes TextOut
    // read up to the terminating zero.
    for (int i = 0; i < 60; ++i) TextOut(dc, 30 + (i % 6) * 230, 20 + (i / 6) * 85, texts[i % 5], -1);
    // Makes the compiler treat the pixels as used, so the drawing cannot be dropped as having no
    // effect.
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  // The font is still selected into the DC, so the DC has to go first.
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
  // A disc on the key colour gives rows that mix skipped and copied pixels; about 79% of the
  // square (pi / 4) is copied.
  Ellipse(sprite.dc, 0, 0, side, side);
  for (auto _ : state) {
    TransparentBlt(dc, 0, 0, side, side, sprite.dc, 0, 0, side, side, kKey);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  // Counts 4 bytes for each pixel of the square, skipped ones included: side 106 gives 44,944
  // bytes an iteration.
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
    // One card at a fixed place well inside the screen, so clipping plays no part; each blit
    // counts as 30 * 106 * 4 = 12,720 bytes.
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
  // StretchBlt takes its mode from the destination DC, so it is set here and not on the
  // background.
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
// Arguments are the stretch mode, then the source width and height. 1024 x 768 is enlarged to 1440
// x 900, and 1920 x 1200 is reduced.
BENCHMARK(BM_StretchBackground)
    ->Args({HALFTONE, 1024, 768})
    ->Args({HALFTONE, 1920, 1200})
    ->Args({COLORONCOLOR, 1024, 768})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A picture as the art pictures are: a shaded panel with soft-edged marks
// and text, partly transparent.
gdi::Surface ArtPicture(int w, int h) {
  gdi::Surface s(w, h);
  // Pixels are 0xAARRGGBB. Alpha is 128 in the first 8 rows and columns and 255 elsewhere; red
  // grows downwards and green to the right. At (200, 150) of 400 x 300 that is red 40 + 60 = 100
  // and green 90 + 50 = 140. Both stay below 256, so neither spills into the next channel.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.Row(y)[x] = (static_cast<std::uint32_t>(x < 8 || y < 8 ? 128 : 255) << 24) |
                    static_cast<std::uint32_t>((40 + y * 120 / h) << 16 | (90 + x * 100 / w) << 8 | 60);
  HDC dc = gdi::CreateSurfaceDC(&s, POINT{0, 0}, nullptr);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  for (int i = 0; i < 6; ++i) Ellipse(dc, 20 + i * 60, 40, 70 + i * 60, 120);
  HFONT font = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < 5; ++i) TextOut(dc, 20, 140 + i * 30, "剩余牌数：54 Score 1200", -1);
  // The DC draws into the local surface and still holds the font, so it goes before the font is
  // deleted and the surface returned.
  DeleteDC(dc);
  DeleteObject(font);
  return s;
}

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), {}};
}

// Arg 0: written as SavePng writes; 1: libpng's defaults (every filter tried,
// level 6), as a smaller file.
void BM_DecodePng400x300(benchmark::State& state) {
  const gdi::Surface art = ArtPicture(400, 300);
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/gdi_bench_art.png";
  if (state.range(0) == 0) {
    gdi::SavePng(art, path.c_str());
  } else {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 400, 300, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Surface pixels lie in memory as B, G, R, A on a little-endian machine, while PNG stores R,
    // G, B, A, so libpng is told to swap red and blue.
    png_set_bgr(png);
    for (int y = 0; y < 300; ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(art.Row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }
  // The file is read into memory and removed before timing starts, so the loop does no disk work.
  const std::vector<unsigned char> bytes = ReadAll(path);
  std::remove(path.c_str());
  for (auto _ : state) {
    gdi::Surface s;
    // Comparing with the source picture ensures that both encodings decode without loss. It
    // happens inside the loop, so its cost is part of both results.
    if (!gdi::LoadPngFromMemory(bytes.data(), bytes.size(), &s) || s.pixels != art.pixels) {
      state.SkipWithError("the picture did not decode as written");
      return;
    }
    benchmark::DoNotOptimize(s.pixels.data());
  }
  // Reported next to the time, so that the two ways of writing can be compared by size as well as
  // speed.
  state.counters["file bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodePng400x300)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 1440 x 900 screenshot of a table.
void BM_SavePngScreenshot(benchmark::State& state) {
  gdi::Surface screen(1440, 900);
  HDC dc = gdi::CreateSurfaceDC(&screen, POINT{0, 0}, nullptr);
  const gdi::Surface art = ArtPicture(400, 300);
  // Tiles the picture three across and two down, covering 1200 x 600 of the screen; tile 4 starts
  // at column 400, row 300. The rest keeps the surface's initial pixels.
  for (int i = 0; i < 6; ++i)
    for (int y = 0; y < 300; ++y)
      std::copy_n(art.Row(y), 400, screen.Row(y + (i / 3) * 300) + (i % 3) * 400);
  DeleteDC(dc);
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/gdi_bench_shot.png";
  for (auto _ : state) {
    // Each pass writes the same path again, so the time includes the file output. On failure the
    // loop is left by break, so the file is still removed below.
    if (!gdi::SavePng(screen, path.c_str())) {
      state.SkipWithError("the screenshot was not written");
      break;
    }
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_SavePngScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
