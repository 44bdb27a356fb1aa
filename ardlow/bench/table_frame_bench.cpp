// One whole frame of Ardlow's table in the middle of a hand at 1440 x 900:
// twenty cards in the player's hand, both other hands, three played rows,
// the back cards, the marks and both score panels.
#include <benchmark/benchmark.h>

#include "ardlow/tests/TableHarness.h"

namespace {

using namespace ardlow;

void SetUpMidHand(test::Table& t) {
  t.Layout(1440, 900);
  CHgeTableScene& s = g_TableScene;
  BYTE cards[20];
  for (int i = 0; i < 20; ++i) cards[i] = static_cast<BYTE>((i % 4) << 4 | (1 + i % 13));
  s.Hand(1)->SetCards(cards, 20);
  s.Hand(1)->SetShowFaces(true);
  for (WORD seat : {0, 2}) {
    s.Hand(seat)->SetCards(cards, 17);
    s.Hand(seat)->FitSpacing(120, 17);
  }
  for (WORD seat = 0; seat < 3; ++seat) s.Played(seat)->SetCards(cards, 8);
  s.BackCards()->SetCards(cards, 3);
  s.BackCards()->SetShowFaces(true);
  s.SetBanker(1, 3);
  s.SetBaseScore(10);
  s.SetTimes(4);
  s.SetCallScore(0, 2);
  s.SetTrusteeFlag(2, true);
  s.GameEnd()->SetVisible(true);
  t.dlg->SetGameTimer(t.dlg->GetMeChairID(), IDI_OUT_CARD, 15);
}

void BM_MidHandFrame(benchmark::State& state) {
  test::Table& t = test::SharedTable();
  SetUpMidHand(t);
  t.Frame();
  for (auto _ : state) t.Frame();
  t.dlg->KillGameTimer(0);
}
BENCHMARK(BM_MidHandFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  ardlow::test::DropSharedTable();
  benchmark::Shutdown();
  return 0;
}
