// Mabrel's option dialog: the family's, with the sound box only.
#pragma once

#include "mahjong/controls/OptionDialog.h"

namespace mabrel {

inline constexpr mahjong::OptionBuild kMabrelOptions{"", 0, 0, false, false, true};

}  // namespace mabrel
