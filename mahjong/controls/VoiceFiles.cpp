/*
 * Pure lookups from tile and action codes to voice name parts; a code without a word yields an
 * empty string or null.
 */
#include "mahjong/controls/VoiceFiles.h"

namespace mahjong {

std::string TileVoiceWord(BYTE gender, BYTE tile) {
  const int colour = tile >> 4, value = tile & 0x0F;
  // Honours stop at 7, so 0x37 gives F_7 but 0x38 nothing; the limit of 9 keeps the value one
  // digit.
  if (colour > 3 || value < 1 || value > (colour == 3 ? 7 : 9)) return std::string();
  static constexpr char kColours[] = "WSTF";
  std::string word = gender == 1 ? "B_" : "G_";
  word += kColours[colour];
  word += '_';
  word += static_cast<char>('0' + value);
  return word;
}

const char* ActionVoiceWord(BYTE action) {
  switch (action) {
    case 0x00: return "OUT_CARD";
    case 0x01:
    case 0x02:
    case 0x04: return "CHI";
    case 0x08: return "PENG";
    case 0x10: return "GANG";
    case 0x20: return "TING";
    case 0x40: return "HU";
    default: return nullptr;
  }
}

}  // namespace mahjong
