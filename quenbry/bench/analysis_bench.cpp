// Cost of the per-offer analysis the dialog runs on every server offer.
#include <benchmark/benchmark.h>

#include "quenbry/rules/HandAnalysis.h"

using namespace quenbry;

namespace {

// Gives chair 1 a hand with fours, pairs and gaps and fills every weave slot, so that both
// benchmarks search a crowded state.
CHandAnalysis FullHand() {
  CHandAnalysis a;
  a.m_wMeChairID = 1;
  const std::uint8_t counts[MAX_INDEX] = {4, 1, 2, 3, 0, 1, 2, 0, 4, 1, 0, 2, 1, 0, 0, 0, 1, 0, 2, 0, 0, 1, 0, 0};
  std::copy(counts, counts + MAX_INDEX, a.m_cbCardIndex);
  for (std::uint8_t i = 0; i < MAX_WEAVE; ++i) {
    tagWeaveItem& w = a.m_WeaveItem[1][i];
    w.wWeaveKind = i % 2 ? ACT_KUA : ACT_CHI;
    // The index runs from 3 up in steps of 2, so ten weaves reach 21 and stay below the 24 kinds.
    w.cbCenterCard = CGameRules::IndexToCard(static_cast<std::uint8_t>(i * 2 + 3));
    w.cbCardCount = 4;
    std::fill(w.cbCardData, w.cbCardData + 4, w.cbCenterCard);
  }
  a.m_cbWeaveCount[1] = MAX_WEAVE;
  return a;
}

void BM_OfferOptions(benchmark::State& state) {
  const CHandAnalysis a = FullHand();
  std::uint8_t card = 0x01;
  for (auto _ : state) {
    tagKuaOption kua;
    tagZhaoOption zhao;
    tagChiOption chi;
    // Joined by | and not ||, so all five builders run on each pass whatever the earlier ones
    // return.
    benchmark::DoNotOptimize(a.BuildKuaOption(kua, card) | a.BuildKuaOptionOnDui(kua, card) |
                             a.BuildZhaoOption(zhao, card) | a.BuildChiOption(chi, card) |
                             a.BuildChiOptionFromHand(chi, card));
    // Moves on to the next kind and wraps after the last, so the time is spread over the kinds and
    // not tied to one card.
    card = CGameRules::IndexToCard(static_cast<std::uint8_t>((CGameRules::CardToIndex(card) + 1) % MAX_INDEX));
  }
}
BENCHMARK(BM_OfferOptions);

void BM_StartAndAutoDiscard(benchmark::State& state) {
  const CHandAnalysis a = FullHand();
  for (auto _ : state) {
    tagKuaOption option;
    benchmark::DoNotOptimize(a.AnalyseStartHand(option));
    benchmark::DoNotOptimize(a.ChooseAutoDiscard());
  }
}
BENCHMARK(BM_StartAndAutoDiscard);

}  // namespace
