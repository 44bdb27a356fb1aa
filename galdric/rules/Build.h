// The five-jing build: all five odd kinds 一 三 五 七 九 count fully in the hu
// value of a weave, so 一 and 九 take the values of 三 五 七. Cards, deck and
// records are the base build's.
#pragma once

#include "fenrow/rules/GameRules.h"

namespace galdric {

// Rows three, claimed four, five; columns 一 and 九, 三 五 七, red characters,
// other kinds; last jing column = 3 or more.
inline constexpr fenrow::HuTable kFiveJingHuTable = {{
    {{3, 4, 5, 0}, {3, 4, 5, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    {{0, 12, 14, 0}, {0, 12, 14, 0}, {4, 4, 4, 4}, {2, 2, 2, 2}},
    {{28, 28, 28, 28}, {28, 28, 28, 28}, {8, 8, 8, 8}, {4, 4, 4, 4}},
}};

struct FiveJingBuild : fenrow::ThreeJingBuild {
  static constexpr const fenrow::HuTable& kHuTable = kFiveJingHuTable;
};

using CGameRules = fenrow::TGameRules<FiveJingBuild>;

}  // namespace galdric

extern template class fenrow::TGameRules<galdric::FiveJingBuild>;
