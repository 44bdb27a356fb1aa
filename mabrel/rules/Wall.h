// Mabrel's wall on the family's wall model: 136 tiles, all in play at the
// deal; a playing scene is restored over the dead ends the wild-tile wall
// keeps, so that 136 - tiles left are shown as taken.
#pragma once

#include <cstdint>

#include "mahjong/rules/WallModel.h"

namespace mabrel {

inline constexpr int kDealTaken = 53;
inline constexpr int kLeftAfterDeal = 83;
inline constexpr int kSceneTiles = 108;

// The deal with die values a and b: a clear wall, 53 tiles taken from the
// side (banker - b + 7) mod 4 entered 2a - 2 tiles in, 83 left.
void DealWall(mahjong::CWallModel& wall, std::uint16_t banker, std::uint8_t a, std::uint8_t b);
// A playing scene: tails of 6 (the banker's side and the one opposite) and 8,
// then the deal's walk over 108 - left tiles; `left` tiles left.
void RestoreWall(mahjong::CWallModel& wall, std::uint16_t banker, std::uint8_t a, std::uint8_t b, int left);

}  // namespace mabrel
