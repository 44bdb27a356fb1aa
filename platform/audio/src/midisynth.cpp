// FluidSynth behind the MIDI sink, rendering into the shared mixer. The
// library, the synthesiser and its sound font load with the first message
// that makes a sound: a program that never plays music never loads them (the
// library alone brings some thirty others, so it is opened, not linked).
#include "audio/midisynth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <atomic>
#include <mutex>
#include <type_traits>
#include <vector>

#include "audio/mixer.h"

namespace audio {

const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                   nullptr};

namespace {

// The FluidSynth calls used here, looked up in the library when it opens.
struct FluidApi {
  decltype(&fluid_set_log_function) set_log_function;
  decltype(&new_fluid_settings) new_settings;
  decltype(&fluid_settings_setnum) settings_setnum;
  decltype(&fluid_settings_setint) settings_setint;
  decltype(&new_fluid_synth) new_synth;
  decltype(&fluid_synth_sfload) sfload;
  decltype(&fluid_synth_write_float) write_float;
  decltype(&fluid_synth_noteon) noteon;
  decltype(&fluid_synth_noteoff) noteoff;
  decltype(&fluid_synth_key_pressure) key_pressure;
  decltype(&fluid_synth_cc) cc;
  decltype(&fluid_synth_program_change) program_change;
  decltype(&fluid_synth_channel_pressure) channel_pressure;
  decltype(&fluid_synth_pitch_bend) pitch_bend;
  decltype(&fluid_synth_system_reset) system_reset;

  // Opens the library (kept for the process) and fills every entry; false
  // when it is missing or lacks one.
  bool Open() {
    void* lib = nullptr;
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so"})
      if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) return false;
    bool all = true;
    auto find = [&](auto& fn, const char* symbol) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, symbol));
      all = all && fn;
    };
    find(set_log_function, "fluid_set_log_function");
    find(new_settings, "new_fluid_settings");
    find(settings_setnum, "fluid_settings_setnum");
    find(settings_setint, "fluid_settings_setint");
    find(new_synth, "new_fluid_synth");
    find(sfload, "fluid_synth_sfload");
    find(write_float, "fluid_synth_write_float");
    find(noteon, "fluid_synth_noteon");
    find(noteoff, "fluid_synth_noteoff");
    find(key_pressure, "fluid_synth_key_pressure");
    find(cc, "fluid_synth_cc");
    find(program_change, "fluid_synth_program_change");
    find(channel_pressure, "fluid_synth_channel_pressure");
    find(pitch_bend, "fluid_synth_pitch_bend");
    find(system_reset, "fluid_synth_system_reset");
    return all;
  }
};

class NullSink final : public MidiSink {
 public:
  void ShortMessage(std::uint32_t) override {}
  void Reset() override {}
};

// Silencing messages change nothing on a synthesiser that never sounded.
bool SilencesOnly(std::uint32_t m) {
  const int status = m & 0xF0, d1 = (m >> 8) & 0x7F, d2 = (m >> 16) & 0x7F;
  return status == 0x80 || (status == 0x90 && d2 == 0) || (status == 0xB0 && (d1 == 120 || d1 == 123));
}

class FluidSink final : public MidiSink {
 public:
  void ShortMessage(std::uint32_t m) override {
    if (!Started(!SilencesOnly(m))) return;
    int status = m & 0xFF, d1 = (m >> 8) & 0x7F, d2 = (m >> 16) & 0x7F, ch = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fl_.noteoff(synth_, ch, d1); break;
      case 0x90: d2 ? fl_.noteon(synth_, ch, d1, d2) : fl_.noteoff(synth_, ch, d1); break;
      case 0xA0: fl_.key_pressure(synth_, ch, d1, d2); break;
      case 0xB0: fl_.cc(synth_, ch, d1, d2); break;
      case 0xC0: fl_.program_change(synth_, ch, d1); break;
      case 0xD0: fl_.channel_pressure(synth_, ch, d1); break;
      case 0xE0: fl_.pitch_bend(synth_, ch, d1 | d2 << 7); break;
      default: break;
    }
  }

  void Reset() override {
    if (Started(false)) fl_.system_reset(synth_);
  }

 private:
  // True when the synthesiser runs; `start` starts it first (once, on
  // whichever thread asks first).
  bool Started(bool start) {
    if (!start) return ready_.load(std::memory_order_acquire);
    std::call_once(once_, [this] { ready_.store(Start(), std::memory_order_release); });
    return ready_.load(std::memory_order_acquire);
  }

  bool Start() {
    if (!fl_.Open()) return false;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fl_.set_log_function(level, nullptr, nullptr);
    settings_ = fl_.new_settings();
    if (!settings_) return false;
    fl_.settings_setnum(settings_, "synth.sample-rate", Mixer::kRate);
    fl_.settings_setint(settings_, "synth.threadsafe-api", 1);
    // Rendering on the mixer's thread alone, and sample data read for the
    // presets a tune selects rather than for the whole font.
    fl_.settings_setint(settings_, "synth.cpu-cores", 1);
    fl_.settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = fl_.new_synth(settings_);
    if (!synth_) return false;
    // The font loader runs OpenMP tasks; a team of one keeps it from starting
    // worker threads that spin after it is done.
    using SetThreads = void (*)(int);
    if (auto setThreads = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) setThreads(1);
    bool loaded = false;
    for (int i = 0; kSoundFonts[i] && !loaded; ++i) loaded = fl_.sfload(synth_, kSoundFonts[i], 1) != FLUID_FAILED;
    if (!loaded) return false;
    Mixer& mixer = Mixer::Shared();
    if (!mixer.AcquireOutput()) return false;
    mixer.AddSource([this](float* stereo, std::size_t frames) {
      left_.resize(frames);
      right_.resize(frames);
      fl_.write_float(synth_, int(frames), left_.data(), 0, 1, right_.data(), 0, 1);
      for (std::size_t i = 0; i < frames; ++i) {
        stereo[2 * i] += left_[i];
        stereo[2 * i + 1] += right_[i];
      }
    });
    return true;
  }

  FluidApi fl_{};
  std::once_flag once_;
  std::atomic<bool> ready_{false};
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::vector<float> left_, right_;
};

std::atomic<MidiSink*> g_sink{nullptr};
std::atomic<bool> g_synthEnabled{true};

MidiSink& Synth() {
  static MidiSink* synth = new FluidSink;  // kept for the process: the mixer thread renders from it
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
