// The match build: the three-jing game, cards and records unchanged; players
// are seated by the match, so the countdowns are longer and trustee acts on
// every tick of the longer turn countdown.
#pragma once

#include <cstdint>

#include "fenrow/rules/GameRules.h"

namespace ivesk {

struct MatchBuild : fenrow::ThreeJingBuild {
  static constexpr std::uint32_t kStartSeconds = 25;  // countdown 200 after a game end
  static constexpr std::uint32_t kTurnSeconds = 25;   // countdown 202, turns and answers
};

using CGameRules = fenrow::TGameRules<MatchBuild>;

// With trustee on, the turn countdown acts for the player at this many
// seconds left or fewer: its very first tick.
constexpr bool TrusteeActsAt(std::uint32_t secondsLeft) { return secondsLeft <= MatchBuild::kTurnSeconds; }

}  // namespace ivesk

extern template class fenrow::TGameRules<ivesk::MatchBuild>;
