// Effects and voices from untrusted bytes through the sound wrapper: sample
// load, decode fallback, playback and a little mixing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/mixer.h"
#include "common/sound/BassSound.h"
#include "platform/host/HeadlessHost.h"
#include "win/afxwin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static common::CBassSound* sound = [] {
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    static host::HeadlessHost headless;  // answers the missing-library box, if any
    wnd::SetHost(&headless);
    return new common::CBassSound;
  }();
  if (size == 0) return 0;
  std::vector<char> copy(data, data + size);
  HSAMPLE sample = sound->LoadSample(copy.data(), static_cast<DWORD>(size));
  if (sample) {
    sound->PlaySample(sample, 100, size % 2 ? -50 : 50, 1.0f + float(size % 7) / 4, size % 3 == 0);
    std::vector<std::int16_t> out(2 * 512);
    audio::Mixer::Shared().Render(out.data(), 512);
    sound->FreeSample(sample);
  }
  return 0;
}
