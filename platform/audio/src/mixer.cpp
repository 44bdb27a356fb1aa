// Software mixer over SDL2 audio (or a capture sink). Voices are resampled
// with linear interpolation in 32.32 fixed point.
#include "audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace audio {

struct Mixer::Voice {
  int id = 0;
  SoundPtr sound;
  float volume = 1.0f;
  float pan = 0.0f;
  std::uint64_t pos = 0;   // 32.32 frames
  std::uint64_t step = 0;  // 32.32 frames per output frame
  bool loop = false;
  bool playing = false;
  bool paused = false;
};

SoundPtr MakeSound(const PcmData& pcm) {
  if ((pcm.channels != 1 && pcm.channels != 2) || (pcm.bits != 8 && pcm.bits != 16) || pcm.rate == 0)
    return nullptr;
  std::size_t frames = pcm.FrameCount();
  if (frames == 0) return nullptr;
  auto sound = std::make_shared<Sound>();
  sound->rate = pcm.rate;
  sound->channels = pcm.channels;
  std::size_t count = frames * pcm.channels;
  sound->samples.resize(count);
  if (pcm.bits == 8) {
    for (std::size_t i = 0; i < count; ++i) sound->samples[i] = std::int16_t((int(pcm.bytes[i]) - 128) << 8);
  } else {
    for (std::size_t i = 0; i < count; ++i)
      sound->samples[i] = std::int16_t(pcm.bytes[2 * i] | pcm.bytes[2 * i + 1] << 8);
  }
  return sound;
}

namespace {
std::uint64_t StepFor(double hz) {
  if (!(hz > 0)) return 0;
  hz = std::min(hz, 16.0 * Mixer::kRate);
  return std::uint64_t(hz / Mixer::kRate * 4294967296.0);
}
}  // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() {
  {
    std::lock_guard<std::mutex> g(lock_);
    CloseDeviceLocked();
    quit_ = true;
  }
  idleChanged_.notify_all();
  if (sleeper_.joinable()) sleeper_.join();
}

Mixer& Mixer::Shared() {
  static Mixer* shared = [] {
    auto* m = new Mixer;  // lives for the process: facades may still call it from exit paths
    const char* sink = std::getenv("TC_AUDIO_SINK");
    if (sink && std::strcmp(sink, "capture") == 0) m->sink_ = Sink::Capture;
    return m;
  }();
  return *shared;
}

bool Mixer::AcquireOutput() {
  std::lock_guard<std::mutex> g(lock_);
  if (sink_ == Sink::Device && outputUsers_ == 0 && !OpenDeviceLocked()) return false;
  ++outputUsers_;
  return true;
}

void Mixer::ReleaseOutput() {
  std::lock_guard<std::mutex> g(lock_);
  if (outputUsers_ == 0) return;
  if (--outputUsers_ == 0) {
    CloseDeviceLocked();
    asleep_ = false;
  }
}

bool Mixer::AnythingToPlayLocked() const {
  if (!sources_.empty()) return true;
  for (const auto& v : voices_)
    if (v->playing && !v->paused) return true;
  return false;
}

// Something may sound: a sleeping device opens again.
void Mixer::WakeDeviceLocked() {
  idle_ = false;
  if (asleep_ && sink_ == Sink::Device && outputUsers_ > 0) {
    asleep_ = false;
    OpenDeviceLocked();
  }
}

void Mixer::SleeperLoop() {
  constexpr auto kQuiet = std::chrono::seconds(1);
  std::unique_lock<std::mutex> lk(lock_);
  while (!quit_) {
    idleChanged_.wait(lk, [this] { return quit_ || (device_ && idle_); });
    if (quit_) break;
    // A second of nothing to play, and still nothing: the device sleeps.
    if (idleChanged_.wait_for(lk, kQuiet, [this] { return quit_ || !idle_ || !device_; })) continue;
    if (AnythingToPlayLocked()) continue;
    asleep_ = true;
    idle_ = false;
    CloseDeviceLocked();
  }
}

bool Mixer::IsOutputOpen() const {
  std::lock_guard<std::mutex> g(lock_);
  return outputUsers_ > 0;
}

void Mixer::SetSink(Sink sink) {
  std::lock_guard<std::mutex> g(lock_);
  if (sink == sink_) return;
  if (outputUsers_ > 0) {
    if (sink == Sink::Capture) CloseDeviceLocked();
    else OpenDeviceLocked();
  }
  sink_ = sink;
}

Mixer::Sink Mixer::GetSink() const {
  std::lock_guard<std::mutex> g(lock_);
  return sink_;
}

void Mixer::UseDriver(const std::string& driver) {
  std::lock_guard<std::mutex> g(lock_);
  driver_ = driver;
}

std::string Mixer::Driver() const {
  std::lock_guard<std::mutex> g(lock_);
  return driver_;
}

bool Mixer::OpenDeviceLocked() {
  if (device_) return true;
  if (!driver_.empty() && !SDL_WasInit(SDL_INIT_AUDIO)) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &Mixer::DeviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // No usable device with this driver: fall back to the silent one.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  if (!sleeper_.joinable()) sleeper_ = std::thread([this] { SleeperLoop(); });
  return true;
}

void Mixer::CloseDeviceLocked() {
  if (!device_) return;
  std::uint32_t dev = device_;
  device_ = 0;
  // The callback takes lock_: release it while SDL joins its thread.
  lock_.unlock();
  SDL_CloseAudioDevice(dev);
  lock_.lock();
}

void Mixer::DeviceCallback(void* self, std::uint8_t* stream, int len) {
  static_cast<Mixer*>(self)->Render(reinterpret_cast<std::int16_t*>(stream), std::size_t(len) / (2 * kChannels));
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
  std::lock_guard<std::mutex> g(lock_);
  if (outputPaused_ || !AnythingToPlayLocked()) {
    // Silence; a device left with nothing to play is told to its sleeper.
    std::memset(out, 0, frames * 2 * sizeof(std::int16_t));
    if (device_ && !idle_) {
      idle_ = true;
      idleChanged_.notify_all();
    }
    return;
  }
  accum_.assign(frames * 2, 0.0f);
  if (!outputPaused_) {
    for (auto& vp : voices_) {
      Voice& v = *vp;
      if (!v.playing || v.paused || !v.step) continue;
      const Sound& s = *v.sound;
      const std::size_t n = s.FrameCount();
      const std::int16_t* data = s.samples.data();
      const float gl = v.volume * (v.pan > 0 ? 1.0f - v.pan : 1.0f) / 32768.0f;
      const float gr = v.volume * (v.pan < 0 ? 1.0f + v.pan : 1.0f) / 32768.0f;
      const std::uint64_t end = std::uint64_t(n) << 32;
      float* acc = accum_.data();
      for (std::size_t i = 0; i < frames; ++i) {
        if (v.pos >= end) {
          if (!v.loop) {
            v.playing = false;
            v.pos = 0;
            break;
          }
          v.pos %= end;
        }
        std::size_t f = std::size_t(v.pos >> 32);
        float t = float(std::uint32_t(v.pos)) * (1.0f / 4294967296.0f);
        std::size_t f2 = f + 1 < n ? f + 1 : (v.loop ? 0 : f);
        float l, r;
        if (s.channels == 2) {
          l = data[2 * f] + (data[2 * f2] - data[2 * f]) * t;
          r = data[2 * f + 1] + (data[2 * f2 + 1] - data[2 * f + 1]) * t;
        } else {
          l = r = data[f] + (data[f2] - data[f]) * t;
        }
        acc[2 * i] += l * gl;
        acc[2 * i + 1] += r * gr;
        v.pos += v.step;
      }
    }
    for (auto& src : sources_) {
      scratch_.assign(frames * 2, 0.0f);
      src.fn(scratch_.data(), frames);
      for (std::size_t i = 0; i < frames * 2; ++i) accum_[i] += scratch_[i];
    }
  }
  for (std::size_t i = 0; i < frames * 2; ++i) {
    float x = accum_[i] * 32768.0f;
    out[i] = std::int16_t(std::clamp(x, -32768.0f, 32767.0f));
  }
}

Mixer::Voice* Mixer::Find(int id) {
  for (auto& v : voices_)
    if (v->id == id) return v.get();
  return nullptr;
}
const Mixer::Voice* Mixer::Find(int id) const { return const_cast<Mixer*>(this)->Find(id); }

int Mixer::AddVoice(SoundPtr sound) {
  if (!sound || sound->FrameCount() == 0) return 0;
  std::lock_guard<std::mutex> g(lock_);
  auto v = std::make_unique<Voice>();
  v->id = nextId_++;
  v->step = StepFor(sound->rate);
  v->sound = std::move(sound);
  voices_.push_back(std::move(v));
  return voices_.back()->id;
}

void Mixer::RemoveVoice(int id) {
  std::lock_guard<std::mutex> g(lock_);
  std::erase_if(voices_, [id](const auto& v) { return v->id == id; });
}

void Mixer::SetVolume(int id, float volume) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetPan(int id, float pan) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) v->pan = std::clamp(pan, -1.0f, 1.0f);
}

void Mixer::SetRate(int id, double hz) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) v->step = StepFor(hz);
}

void Mixer::SetLoop(int id, bool loop) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::Play(int id, bool restart) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) {
    if (restart) v->pos = 0;
    v->playing = true;
    v->paused = false;
    WakeDeviceLocked();
  }
}

void Mixer::Pause(int id) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id); v && v->playing) v->paused = true;
}

void Mixer::Stop(int id) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) {
    v->playing = v->paused = false;
    v->pos = 0;
  }
}

bool Mixer::IsPlaying(int id) const {
  std::lock_guard<std::mutex> g(lock_);
  const Voice* v = Find(id);
  return v && v->playing && !v->paused;
}

bool Mixer::IsPaused(int id) const {
  std::lock_guard<std::mutex> g(lock_);
  const Voice* v = Find(id);
  return v && v->playing && v->paused;
}

std::size_t Mixer::Position(int id) const {
  std::lock_guard<std::mutex> g(lock_);
  const Voice* v = Find(id);
  return v ? std::size_t(v->pos >> 32) : 0;
}

void Mixer::SetPosition(int id, std::size_t frame) {
  std::lock_guard<std::mutex> g(lock_);
  if (Voice* v = Find(id)) v->pos = std::uint64_t(std::min(frame, v->sound->FrameCount())) << 32;
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> g(lock_);
  for (auto& v : voices_) {
    v->playing = v->paused = false;
    v->pos = 0;
  }
}

void Mixer::PauseOutput(bool paused) {
  std::lock_guard<std::mutex> g(lock_);
  outputPaused_ = paused;
  if (!paused) WakeDeviceLocked();
}

int Mixer::AddSource(SourceFn fn) {
  std::lock_guard<std::mutex> g(lock_);
  sources_.push_back({nextId_++, std::move(fn)});
  WakeDeviceLocked();
  return sources_.back().id;
}

void Mixer::RemoveSource(int id) {
  std::lock_guard<std::mutex> g(lock_);
  std::erase_if(sources_, [id](const Source& s) { return s.id == id; });
}

}  // namespace audio
