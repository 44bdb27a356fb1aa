/*
 * Turns a tile, an action or a score into the path of its sound file; a tile or action without a
 * sound gives an empty string.
 */
#include "mabrel/controls/Voices.h"

#include <cstdio>

namespace mabrel {

std::string TileVoicePath(BYTE gender, BYTE tile, int variant) {
  // The high nibble picks the letter and the low one the value: 0x25 with gender 1 and variant 1
  // ends in B_T_5_1.mp3.
  const int colour = tile >> 4, value = tile & 0x0F;
  const bool honour = colour == 3;
  if (colour > 3 || value < 1 || value > (honour ? 7 : 9) || (variant != 1 && variant != 2)) return {};
  char name[40];
  std::snprintf(name, sizeof name, "MJSOUND\\%s%c_%d_%d.mp3", gender == 1 ? "B_" : "", "WSTF"[colour], value, variant);
  return name;
}

std::string ActionVoicePath(BYTE gender, BYTE action) {
  const bool a = gender == 0 || gender == 2;
  const char* word = nullptr;
  switch (action) {
    case 0: return "MJSOUND\\OUT_CARD.mp3";
    // The match is exact, so a mask with two of these bits set, such as 0x03, gives an empty path.
    case 0x01:
    case 0x02:
    case 0x04: word = a ? "A_SHANG" : "B_CHI"; break;
    case 0x08: word = a ? "A_PENG" : "B_PENG"; break;
    case 0x20: word = a ? "A_GANG" : "B_GANG"; break;
    case 0x40: word = a ? "A_CHI_HU" : "B_CHI_HU"; break;
    default: return {};
  }
  return std::string("MJSOUND\\") + word + ".mp3";
}

const char* EndSoundPath(std::int64_t score) {
  return score > 0 ? kSoundGameWin : score < 0 ? kSoundGameLost : kSoundGameEnd;
}

}  // namespace mabrel
