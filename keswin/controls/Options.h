// Keswin's and Lorrum's option dialogs: the family's, with their dialect.
#pragma once

#include "mahjong/controls/OptionDialog.h"

namespace keswin {

using mahjong::OptionBuild;

inline constexpr OptionBuild kKeswinOptions{"Brenvik话", 0, 1, false, false};
inline constexpr OptionBuild kLorrumOptions{"Dunmere话", 1, 0, true, false};

}  // namespace keswin
