// The wild-card analysis at its worst: four wild cards in a full hand.
#include <benchmark/benchmark.h>

#include <vector>

#include "doudizhu/tests/CardText.h"
#include "joskar/rules/GameRules.h"

namespace {

using ddztest::Cards;

joskar::CGameRules Rules() {
    joskar::CGameRules rules;
    rules.SetWildCard(0x07);
    return rules;
}

// Twenty cards, the four wild sevens first as the hand sort puts them.
const std::vector<uint8_t> kHand = Cards("7 7b 7c 7d 3 4 5 6 8 9 10 J Q K A 2 3b 4b 5b 6b");

void BM_TypeMaskFourWild(benchmark::State& state) {
    const auto rules = Rules();
    const auto cards = std::vector<uint8_t>(kHand.begin(), kHand.begin() + state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(rules.GetTypeMask(cards.data(), uint8_t(cards.size())));
}
BENCHMARK(BM_TypeMaskFourWild)->Arg(6)->Arg(12)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SubstituteNoMatchFourWild(benchmark::State& state) {
    // No substitution of twenty cards forms four with two pairs: the whole walk runs.
    const auto rules = Rules();
    joskar::tagAnalyseResult out;
    for (auto _ : state) {
        rules.SubstituteForType(kHand.data(), uint8_t(kHand.size()), out, joskar::HAND_FOUR_WITH_TWO_PAIRS);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SubstituteNoMatchFourWild)->Unit(benchmark::kMicrosecond);

void BM_SubstituteLateMatchFourWild(benchmark::State& state) {
    // Only 8 9 10 K completes the straight: most of the walk comes first.
    const auto rules = Rules();
    const auto cards = Cards("7 7b 7c 7d J Q A");
    joskar::tagAnalyseResult out;
    for (auto _ : state) {
        rules.SubstituteForType(cards.data(), uint8_t(cards.size()), out, joskar::HAND_STRAIGHT);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_SubstituteLateMatchFourWild)->Unit(benchmark::kMicrosecond);

void BM_CompareFourWild(benchmark::State& state) {
    const auto rules = Rules();
    const auto table = Cards("3 3b 4 4b 5 5b 6 6b 8 8b");
    const auto next = Cards("7 7b 7c 7d 9 9b 10 10b J Jb");
    for (auto _ : state)
        benchmark::DoNotOptimize(rules.CompareCards(table.data(), next.data(), uint8_t(table.size()), uint8_t(next.size())));
}
BENCHMARK(BM_CompareFourWild)->Unit(benchmark::kMicrosecond);

void BM_SearchFourWild(benchmark::State& state) {
    const auto rules = Rules();
    const auto table = Cards("Q Qb Qc K Kb Kc 3 4");
    joskar::tagCardSearchResult result;
    for (auto _ : state) {
        rules.SearchOutCard(kHand.data(), uint8_t(kHand.size()), table.data(), uint8_t(table.size()), result,
                            table.data());
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SearchFourWild)->Unit(benchmark::kMicrosecond);

}  // namespace
