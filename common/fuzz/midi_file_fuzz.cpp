// A MIDI file from untrusted bytes: parsed, then played looped and once on
// virtual time into a silent sink.
#include <cstddef>
#include <cstdint>

#include "audio/clock.h"
#include "audio/midisynth.h"
#include "common/sound/MidiPlayer.h"

namespace {
class SilentSink : public audio::MidiSink {
 public:
  void ShortMessage(std::uint32_t) override {}
  void Reset() override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static audio::VirtualStreamClock clock;
  static SilentSink sink;
  audio::SetStreamClock(&clock);
  audio::SetMidiSink(&sink);
  for (bool loop : {true, false}) {
    common::CMidiPlayer player;
    if (!player.Create(data, static_cast<DWORD>(size))) return 0;
    player.Play(loop);
    clock.AdvanceMs(3000);
    player.SetVolume(80);
    player.Stop(true);
    player.Play(loop);
    clock.AdvanceMs(500);
  }
  return 0;
}
