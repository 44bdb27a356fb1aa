// Chairs in the records of every table: a chair is an index below the
// table's player count, and INVALID_CHAIR (0xFFFF) stands for no chair where
// a record allows none. Pure: the rules, the protocols and the frame use it.
#pragma once

#include <cstdint>

namespace tc {

inline constexpr std::uint16_t INVALID_CHAIR = 0xFFFF;

// A chair of a table of `players`.
constexpr bool IsChair(std::uint16_t chair, int players) { return chair < players; }
// A chair of a table of `players`, or INVALID_CHAIR.
constexpr bool IsChairOrNone(std::uint16_t chair, int players) {
  return chair == INVALID_CHAIR || IsChair(chair, players);
}

}  // namespace tc
