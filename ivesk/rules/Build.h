// The match build: the three-jing game, cards and records unchanged; players
// are seated by the match, so every room is a match room (ready at once,
// another table after each hand), the countdowns are longer and trustee acts
// on every tick of the longer turn countdown.
#pragma once

#include <cstdint>

#include "fenrow/rules/GameRules.h"

namespace ivesk {

struct MatchBuild : fenrow::ThreeJingBuild {
  static constexpr std::uint32_t kStartSeconds = 25;  // countdown 200 after a game end
  static constexpr std::uint32_t kTurnSeconds = 25;   // countdown 202, turns and answers
  static constexpr fenrow::RoomPolicy kRoomPolicy = fenrow::RoomPolicy::kMatch;
};

using CGameRules = fenrow::TGameRules<MatchBuild>;

}  // namespace ivesk

extern template class fenrow::TGameRules<ivesk::MatchBuild>;
