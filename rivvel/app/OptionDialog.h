// The option dialog (resource 175): the shared sound-and-music dialog under
// this program's ids. The music box shows the profile's music option and OK
// writes it back.
#pragma once

#include "common/client/ClientDlgBase.h"
#include "common/client/OptionDialogBase.h"

namespace rivvel {

// The music option in the profile: 1 plays the background music.
inline constexpr common::ProfileKey kMusicOption{"GlobalOptionBG", "PlayNativeBGSound", 1};

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_SOUND_EFFECT = 1005;
inline constexpr int IDC_BACK_MUSIC = 1009;
inline constexpr common::SoundMusicIds kOptionIds{IDD_OPTION, IDC_SOUND_EFFECT, IDC_BACK_MUSIC, 1004};

}  // namespace rivvel
