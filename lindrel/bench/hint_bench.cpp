// The hint search's full scan on a board where no pair links, its worst case.
#include <benchmark/benchmark.h>

#include <array>

#include "lindrel/rules/GameRules.h"

namespace {

void BM_FindLinkablePairNone(benchmark::State& state) {
  std::array<uint8_t, lindrel::kBoardCells> board;
  // Every code twice, on cells far apart, with a few holes that open no link.
  for (int i = 0; i < lindrel::kBoardCells; ++i) board[i] = static_cast<uint8_t>(i % 105);
  const lindrel::CGameRules rules;
  lindrel::CellPoint first, second;
  for (auto _ : state) benchmark::DoNotOptimize(rules.FindLinkablePair(board, first, second));
}
BENCHMARK(BM_FindLinkablePairNone);

void BM_FindLinkablePairSparse(benchmark::State& state) {
  std::array<uint8_t, lindrel::kBoardCells> board;
  for (int i = 0; i < lindrel::kBoardCells; ++i) board[i] = i % 4 == 0 ? static_cast<uint8_t>(i % 50) : lindrel::kEmptyCell;
  board[lindrel::kBoardCells - 1] = 200;
  const lindrel::CGameRules rules;
  lindrel::CellPoint first, second;
  for (auto _ : state) benchmark::DoNotOptimize(rules.FindLinkablePair(board, first, second));
}
BENCHMARK(BM_FindLinkablePairSparse);

}  // namespace
