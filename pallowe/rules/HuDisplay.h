// The cards shown for a winning hand, built from the server's analysis of
// it: six groups of (kind, action) and the two kinds of the pair.
#pragma once

#include <cstdint>

#include "pallowe/rules/GameRules.h"

namespace pallowe {

// The groups go to the display in three passes: the first weaveCount
// entries are the winner's laid weaves (marked by the shown flower counts),
// then the other entries that are not a chi group (marked by the hand flower
// counts, all of a number's marks on its group), then the chi groups
// (three plain cards, each odd number marked while the hand still has a mark
// of it); then the pair, marked the same way. The hand flower counts spent
// are a copy: the caller's stay as they were. The hu panel's display of the
// player's own offer is this call with the player's weave count and flower
// counts.
void BuildWinnerDisplay(const std::uint8_t kinds[HU_GROUPS], const std::uint8_t actions[HU_GROUPS],
                        const std::uint8_t pair[2], const FlowerCounts& shownFlower,
                        const FlowerCounts& handFlower, std::uint8_t weaveCount, tagHuDisplay& out);

}  // namespace pallowe
