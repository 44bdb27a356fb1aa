// Drawing costs of what the table view repaints on every change: single
// cards, all table displays of the three seats, and the result window.
#include <benchmark/benchmark.h>

#include <cstring>

#include "fenrow/controls/CardImages.h"
#include "fenrow/controls/ResultWindows.h"
#include "fenrow/controls/TableCards.h"
#include "win/surface.h"

namespace {

using namespace fenrow;

// The DC draws into the surface, so the destructor deletes it while the surface member still
// exists. Detach empties the CDC first, which keeps its own destructor from deleting the same
// handle again.
struct Target {
  Target() : surface(1024, 768) {
    // A function-local static runs its initializer once per process, so only the first Target pays
    // for loading the faces.
    static const bool loaded = [] {
      SetResourceRoot(TC_PROGRAM_RES_DIR);
      return g_CardResource.LoadCardFaces(false);
    }();
    (void)loaded;
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  }
  ~Target() { ::DeleteDC(dc.Detach()); }
  gdi::Surface surface;
  CDC dc;
};

void BM_DrawHandCard(benchmark::State& state) {
  Target t;
  CCardStripImage& strip = g_CardResource.Strip(STRIP_HAND);
  BYTE card = 0x21;
  for (auto _ : state) {
    strip.DrawCard(&t.dc, card, 100, 100);
    // The card runs from 0x21 to 0x2C and wraps, which covers cells 11 to 22 of the strip. One
    // step further, 0x2D would map to cell 23, which does not exist.
    card = card == 0x2C ? 0x21 : card + 1;
  }
}
BENCHMARK(BM_DrawHandCard);

// A late hand: every seat with eight weaves of four, 22 played cards and an
// open hand of 20 cards, plus the stack and the two concealed hands.
void BM_DrawAllTableDisplays(benchmark::State& state) {
  Target t;
  CWeaveCards weaves[24];
  CDiscardCards discards[3];
  CTableCards tables[3];
  COpponentHand hands[3];
  CStackCards stack;
  // 0x13 is the jing twin of 0x03, so each weave holds one jing card and three plain ones of the
  // same number.
  const BYTE four[4] = {0x13, 0x03, 0x03, 0x03};
  BYTE played[22], open[20];
  for (int i = 0; i < 22; ++i) played[i] = static_cast<BYTE>(0x21 + i % 12);
  // This gives the bytes 1 to 10 twice over, all of them plain numbers with a cell of their own.
  for (int i = 0; i < 20; ++i) open[i] = static_cast<BYTE>(1 + i % 10);
  for (int seat = 0; seat < 3; ++seat) {
    for (int k = 0; k < 8; ++k) {
      // Eight consecutive entries belong to each seat: seat 2 with k = 7 reaches index 23, the
      // last one.
      CWeaveCards& w = weaves[seat * 8 + k];
      w.SetCards(four, 4);
      w.m_cbShown = 1;
      w.m_nDirection = seat;
      w.m_nX = 200 + 60 * k;
      w.m_nY = 300;
    }
    discards[seat].SetCards(played, 22);
    discards[seat].m_nDirection = seat;
    discards[seat].m_nX = 500;
    discards[seat].m_nY = 400;
    tables[seat].SetCards(open, 20);
    tables[seat].m_nDirection = seat;
    tables[seat].m_nX = 600;
    tables[seat].m_nY = 400;
    hands[seat].SetCardCount(20, 1);
    hands[seat].m_nDirection = seat;
    hands[seat].m_nX = 50 + 400 * seat;
    hands[seat].m_nY = 380;
  }
  for (auto _ : state) {
    stack.Draw(&t.dc, 40, 1024, 35);
    for (int seat = 0; seat < 3; ++seat) {
      tables[seat].Draw(&t.dc);
      discards[seat].Draw(&t.dc);
      for (int k = 0; k < 8; ++k) weaves[seat * 8 + k].Draw(&t.dc);
    }
    hands[0].Draw(&t.dc);
    hands[2].Draw(&t.dc);
  }
}
BENCHMARK(BM_DrawAllTableDisplays)->Unit(benchmark::kMicrosecond);

void BM_DrawResult(benchmark::State& state) {
  Target t;
  CScoreWindow window;
  // Value initialization zeroes the fields not set below, so the result does not depend on stack
  // contents.
  tagHandResult r{};
  r.cbFirstCard = 0x15;
  r.cbMainJing = 0x03;
  r.lScore[0] = 12;
  r.lScore[1] = -12;
  std::strcpy(r.szName[0], "Ann");
  std::strcpy(r.szName[1], "Bo");
  std::strcpy(r.szName[2], "Cy");
  for (int w = 0; w < 8; ++w) {
    // Eight weaves of three equal cards each, from 0x21 up to 0x28.
    r.HuLayout.cbWeaveCount[w] = 3;
    for (int k = 0; k < 3; ++k) r.HuLayout.cbWeaveCards[w][k] = static_cast<BYTE>(0x21 + w);
  }
  // The result is handed over once before the loop, so only DrawResult is timed.
  window.ShowResult(r);
  for (auto _ : state) window.DrawResult(&t.dc);
}
BENCHMARK(BM_DrawResult)->Unit(benchmark::kMicrosecond);

}  // namespace
