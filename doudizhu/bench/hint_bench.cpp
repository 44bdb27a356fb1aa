// Hint list and search on a full hand of twenty cards.
#include <benchmark/benchmark.h>

#include <vector>

#include "doudizhu/rules/GameRules.h"
#include "doudizhu/tests/CardText.h"

namespace {

using ddztest::Cards;

struct Case {
    const char *hand, *table;
};
// The hands reach different branches of the search: leading with an empty table, one single, an
// eight-card straight, and two threes with two single wings. The table must be a valid type, or
// the search treats it as a lead.
const Case kCases[] = {
    {"3 3b 4 5 5b 5c 6 7 8 8b 9 10 J Q Qb Qc Qd K A 2", ""},
    {"3 3b 4 5 5b 5c 6 7 8 8b 9 10 J Q Qb Qc Qd K bj sj", "3"},
    {"4 5 6 7 8 9 10 J Jb Jc Jd Q Qb Qc Qd K Kb Kc Kd A", "3 4 5 6 7 8 9 10"},
    {"3 3b 3c 4 4b 4c 5 5b 5c 6 6b 6c 7 7b 8 8b 9 9b 10 J", "3 3b 3c 4 4b 4c 5 6"},
};

void BM_SearchHints(benchmark::State& state) {
    const doudizhu::CGameRules rules;
    const auto hand = Cards(kCases[state.range(0)].hand);
    auto table = Cards(kCases[state.range(0)].table);
    rules.SortCards(table.data(), uint8_t(table.size()), 0);
    doudizhu::tagHintList hints;
    for (auto _ : state) {
        rules.SearchHints(hand.data(), uint8_t(hand.size()), table.data(), uint8_t(table.size()), hints);
        benchmark::DoNotOptimize(hints);
    }
}
// The range must match the indexes of kCases, which BM_SearchHints reads without a bounds check.
BENCHMARK(BM_SearchHints)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SearchOutCard(benchmark::State& state) {
    const doudizhu::CGameRules rules;
    const auto hand = Cards(kCases[3].hand);
    // The hand has no four and no jokers, so nothing beats four jacks and this times a search that
    // finds no answer.
    auto table = Cards("J Jb Jc Jd");
    doudizhu::tagCardSearchResult result;
    for (auto _ : state) {
        rules.SearchOutCard(hand.data(), uint8_t(hand.size()), table.data(), uint8_t(table.size()), result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SearchOutCard)->Unit(benchmark::kMicrosecond);

}  // namespace
