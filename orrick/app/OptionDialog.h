// The option dialog (resource 175): the shared sound-and-music dialog under
// this program's ids. The client skeleton's round trip stores the music
// option when the player confirms.
#pragma once

#include "common/client/ClientDlgBase.h"
#include "common/client/OptionDialogBase.h"

namespace orrick {

// The music option in the profile: 1 plays the background music.
inline constexpr common::ProfileKey kMusicOption{"GlobalOptionBG", "PlayNativeBGSound", 0};

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_SOUND_EFFECT = 1005;
inline constexpr int IDC_BACK_MUSIC = 1006;
inline constexpr common::SoundMusicIds kOptionIds{IDD_OPTION, IDC_SOUND_EFFECT, IDC_BACK_MUSIC, 1004};

}  // namespace orrick
