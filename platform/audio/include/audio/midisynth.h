// Where MIDI messages go: by default a FluidSynth synthesiser with a General
// MIDI sound font from Debian, mixed into the shared mixer. Tests may put a
// sink of their own in its place. No MIDI input, no external ports.
#pragma once

#include <cstdint>

namespace audio {

class MidiSink {
 public:
  virtual ~MidiSink() = default;
  // A short message: status | data1 << 8 | data2 << 16.
  virtual void ShortMessage(std::uint32_t message) = 0;
  // Every note off and every controller back to its default.
  virtual void Reset() = 0;
};

// The sink streams and midiOutShortMsg use: the one a test set, else the
// synthesiser (created on first use; when it cannot start, messages are dropped).
MidiSink& CurrentMidiSink();
void SetMidiSink(MidiSink* sink);
// Off: without a sink of a test's, messages are dropped and the synthesiser
// is never started (a run with no sound output has nothing to hear).
void EnableSynthesiser(bool enabled);

// Sound font files tried in order by the synthesiser.
extern const char* const kSoundFonts[];

}  // namespace audio
