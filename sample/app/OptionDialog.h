// The sample's option dialog (resource 175): the shared sound-and-music
// dialog under the sample's ids, both options carried in and out by the
// client skeleton's round trip. A client with options of its own derives
// common::COptionDialogBase and registers its template.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace sample {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_SOUND_EFFECT = 1005;
inline constexpr int IDC_BACK_MUSIC = 1006;
inline constexpr common::SoundMusicIds kOptionIds{IDD_OPTION, IDC_SOUND_EFFECT, IDC_BACK_MUSIC, -1};

}  // namespace sample
