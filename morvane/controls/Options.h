// Morvane's option dialog: the family's, with the music and sound boxes.
#pragma once

#include "mahjong/controls/OptionDialog.h"

namespace morvane {

inline constexpr mahjong::OptionBuild kMorvaneOptions{"", 0, 0, false, true};

}  // namespace morvane
