// Records the dialog tests of every flower build start from.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "fenrow/protocol/Protocol.h"

namespace fenrow::apptest {

// A play scene in which the player (chair 1) holds `hand`; chair 0 is the
// banker, `current` the chair on turn.
template <class Build = ThreeJingBuild>
TScenePlay<Build> PlayScene(std::vector<std::uint8_t> hand, std::uint16_t current) {
  TScenePlay<Build> r{};
  r.wBankerChair = 0;
  r.wCurrentChair = current;
  r.wOutCardChair = INVALID_CHAIR;
  r.cbHandCardCount = static_cast<std::uint8_t>(hand.size());
  std::copy(hand.begin(), hand.end(), r.cbHandCardData);
  r.cbConcealedCount[0] = r.cbConcealedCount[2] = 20;
  r.cbConcealedCount[1] = r.cbHandCardCount;
  r.cbLeftCardCount = 20;
  std::memset(r.cbFourKinds, 0xFF, sizeof(r.cbFourKinds));
  std::memset(r.cbFiveKinds, 0xFF, sizeof(r.cbFiveKinds));
  return r;
}

}  // namespace fenrow::apptest
