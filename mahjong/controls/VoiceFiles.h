// The spoken words of the mahjong clients: the file name of a tile's voice
// ("B_T_5": gender letter, colour letter W S T F, value) and of a claim's
// voice ("CHI", "PENG", ...). The folders around them (game, Mandarin or
// dialect, boy or girl) are the client's: common::VoicePath joins them.
#pragma once

#include <string>

#include "win/windef.h"

namespace mahjong {

// "B_" for gender byte 1, "G_" for any other, then the colour's letter, "_"
// and the value digit; empty for a byte that is no tile.
std::string TileVoiceWord(BYTE gender, BYTE tile);

// 0 "OUT_CARD"; 0x01, 0x02, 0x04 "CHI"; 0x08 "PENG"; 0x10 "GANG"; 0x20
// "TING"; 0x40 "HU"; null for any other code.
const char* ActionVoiceWord(BYTE action);

}  // namespace mahjong
