// Mabrel's sound files, all under "MJSOUND\": the effects, a tile's spoken
// name by the speaker's gender with one of two variants, a claim's spoken
// word, and the end sound by the player's score.
#pragma once

#include <cstdint>
#include <string>

#include "win/windef.h"

namespace mabrel {

inline constexpr const char* kSoundGameStart = "MJSOUND\\GAME_START.mp3";
inline constexpr const char* kSoundGameWarn = "MJSOUND\\GAME_WARN.mp3";
inline constexpr const char* kSoundGameEnd = "MJSOUND\\GAME_END.mp3";
inline constexpr const char* kSoundGameWin = "MJSOUND\\GAME_WIN.mp3";
inline constexpr const char* kSoundGameLost = "MJSOUND\\GAME_LOST.mp3";

// "MJSOUND\B_W_5_1.mp3" for gender 1, "MJSOUND\W_5_1.mp3" for any other:
// the colour letter (W S T F), the value and the variant (1 or 2); empty for
// a byte that is no tile.
std::string TileVoicePath(BYTE gender, BYTE tile, int variant);
// The claim's word: the "A_" set for gender 0 and 2, the "B_" set for any
// other; "OUT_CARD" for 0; empty for any other action.
std::string ActionVoicePath(BYTE gender, BYTE action);
// Win above 0, lost below, the plain end at 0.
const char* EndSoundPath(std::int64_t score);

}  // namespace mabrel
