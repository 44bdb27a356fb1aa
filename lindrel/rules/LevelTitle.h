// The level title the player list shows beside a score.
#pragma once

#include <cstdint>

namespace lindrel {

// UTF-8 title for a score; every score has one.
const char* GetLevelTitle(int64_t score);

}  // namespace lindrel
