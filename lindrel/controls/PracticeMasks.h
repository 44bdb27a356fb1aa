// The 18 practice masks: which cells of the 19 x 11 board get a tile, each
// with an empty outer ring and an even number of tiles.
#pragma once

#include <array>
#include <cstdint>

#include "lindrel/rules/GameRules.h"

namespace lindrel {

constexpr int kPracticeMaskCount = 18;
using PracticeMask = std::array<std::uint8_t, kBoardCells>;

// 1 marks a tile cell, 0 an empty one, in the board's cell order.
const PracticeMask& GetPracticeMask(int index);

}  // namespace lindrel
