/*
 * Puts a wall model into its state at the deal or in a restored scene.
 */
#include "mabrel/rules/Wall.h"

namespace mabrel {

void DealWall(mahjong::CWallModel& wall, std::uint16_t banker, std::uint8_t a, std::uint8_t b) {
  wall.Clear(banker);
  wall.Deal(banker, a, b, kDealTaken);
  wall.SetLeft(kLeftAfterDeal);
}

void RestoreWall(mahjong::CWallModel& wall, std::uint16_t banker, std::uint8_t a, std::uint8_t b, int left) {
  wall.Reset(banker);
  // With 83 left, the walk covers 25 tiles.
  wall.Deal(banker, a, b, kSceneTiles - left);
  wall.SetLeft(left);
}

}  // namespace mabrel
