// Counts per kind of a list of tiles, for tests and benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mahjong/rules/TileRules.h"

namespace testtiles {

template <int Kinds = mahjong::MAX_INDEX>
std::array<uint8_t, Kinds> CountsOf(std::vector<uint8_t> tiles) {
  std::array<uint8_t, Kinds> counts{};
  mahjong::CTileRules<Kinds>::TilesToHistogram(tiles, counts);
  return counts;
}

}  // namespace testtiles
