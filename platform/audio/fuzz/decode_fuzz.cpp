// WAV and MP3 decoding of untrusted bytes, then the mixer's conversion.
#include <cstddef>
#include <cstdint>

#include "audio/mixer.h"
#include "audio/pcm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio::PcmData pcm;
  if (audio::DecodeWav(data, size, &pcm)) audio::MakeSound(pcm);
  if (audio::DecodeMp3(data, size, &pcm)) audio::MakeSound(pcm);
  return 0;
}
