// FluidSynth behind the MIDI sink, rendering into the shared mixer.
#include "audio/midisynth.h"

#include <fluidsynth.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "audio/mixer.h"

namespace audio {

const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                   nullptr};

namespace {

class NullSink final : public MidiSink {
 public:
  void ShortMessage(std::uint32_t) override {}
  void Reset() override {}
};

class FluidSink final : public MidiSink {
 public:
  bool Start() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", Mixer::kRate);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return false;
    bool loaded = false;
    for (int i = 0; kSoundFonts[i] && !loaded; ++i) loaded = fluid_synth_sfload(synth_, kSoundFonts[i], 1) != FLUID_FAILED;
    if (!loaded) return false;
    Mixer& mixer = Mixer::Shared();
    if (!mixer.AcquireOutput()) return false;
    mixer.AddSource([this](float* stereo, std::size_t frames) {
      left_.resize(frames);
      right_.resize(frames);
      fluid_synth_write_float(synth_, int(frames), left_.data(), 0, 1, right_.data(), 0, 1);
      for (std::size_t i = 0; i < frames; ++i) {
        stereo[2 * i] += left_[i];
        stereo[2 * i + 1] += right_[i];
      }
    });
    return true;
  }

  void ShortMessage(std::uint32_t m) override {
    int status = m & 0xFF, d1 = (m >> 8) & 0x7F, d2 = (m >> 16) & 0x7F, ch = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, d1); break;
      case 0x90: d2 ? fluid_synth_noteon(synth_, ch, d1, d2) : fluid_synth_noteoff(synth_, ch, d1); break;
      case 0xA0: fluid_synth_key_pressure(synth_, ch, d1, d2); break;
      case 0xB0: fluid_synth_cc(synth_, ch, d1, d2); break;
      case 0xC0: fluid_synth_program_change(synth_, ch, d1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, ch, d1); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, ch, d1 | d2 << 7); break;
      default: break;
    }
  }

  void Reset() override { fluid_synth_system_reset(synth_); }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::vector<float> left_, right_;
};

std::atomic<MidiSink*> g_sink{nullptr};
std::atomic<bool> g_synthEnabled{true};

MidiSink& Synth() {
  static MidiSink* synth = [] () -> MidiSink* {
    auto* fluid = new FluidSink;  // kept for the process: the mixer thread renders from it
    if (fluid->Start()) return fluid;
    static NullSink silent;
    return &silent;
  }();
  return *synth;
}

}  // namespace

MidiSink& CurrentMidiSink() {
  static NullSink silent;
  MidiSink* s = g_sink;
  if (s) return *s;
  return g_synthEnabled ? Synth() : silent;
}

void EnableSynthesiser(bool enabled) { g_synthEnabled = enabled; }

void SetMidiSink(MidiSink* sink) { g_sink = sink; }

}  // namespace audio
