// The client skeleton, the engine layer and the sound library in one file:
// the engine and the library name their sound handles alike.
#include <gtest/gtest.h>

#include <type_traits>

#include "common/client/ClientDlgBase.h"
#include "common/sound/BassSound.h"
#include "hge/layer/HgeEngine.h"

namespace {

TEST(ClientHeaders, EngineAndSoundLibraryShareTheSoundHandles) {
  // A channel the engine plays is one the library's calls take.
  using EnginePlay = decltype(&HGE::Effect_PlayEx);
  using LibraryStop = decltype(&common::CBassSound::StopChannel);
  static_assert(std::is_same_v<EnginePlay, HCHANNEL (HGE::*)(HEFFECT, int, int, float, bool)>);
  static_assert(std::is_same_v<LibraryStop, void (common::CBassSound::*)(HCHANNEL)>);
  static_assert(std::is_same_v<HSTREAM, DWORD> && std::is_same_v<HMUSIC, DWORD>);
}

}  // namespace
