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

// Mixes voices and callback sources into 16-bit stereo blocks, and opens or closes the output
// device as the need for it changes. The device pulls each block through Render, which works under
// lock_, the mutex that also guards the state the public calls change. Opening and closing run
// with lock_ released, and deviceBusy_ keeps them to one thread at a time. When Render finds
// nothing to play it sets idle_, and after a delay the sleeper thread closes the device; Play,
// AddSource and unpausing the output open it again while the output has users.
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
    // 8-bit samples are unsigned around 128, so 128 becomes 0, 0 becomes -32768 and 255 becomes
    // 32512.
    for (std::size_t i = 0; i < count; ++i) sound->samples[i] = std::int16_t((int(pcm.bytes[i]) - 128) << 8);
  } else {
    // 16-bit samples are put together low byte first: 0x34, 0x12 gives 0x1234.
    for (std::size_t i = 0; i < count; ++i)
      sound->samples[i] = std::int16_t(pcm.bytes[2 * i] | pcm.bytes[2 * i + 1] << 8);
  }
  return sound;
}

namespace {
// Turns a playback rate into the 32.32 step per output frame: 22050 Hz against 44100 is half a
// frame, 2147483648.
std::uint64_t StepFor(double hz) {
  // Written as a negation so that NaN is caught too. Render skips a voice of step 0, which then
  // stays playing but silent and does not move.
  if (!(hz > 0)) return 0;
  hz = std::min(hz, 16.0 * Mixer::kRate);
  return std::uint64_t(hz / Mixer::kRate * 4294967296.0);
}
}  // namespace

namespace {

// SDL's audio device, 44.1 kHz stereo 16-bit in blocks of 1024 frames.
class SdlDevice final : public OutputDevice {
 public:
  ~SdlDevice() override { Close(); }

  bool Open(const std::string& driver, Fill fill) override {
    fill_ = std::move(fill);
    // SDL reads the driver hint when the audio subsystem starts, so a driver named after that has
    // no effect here.
    if (!driver.empty() && !SDL_WasInit(SDL_INIT_AUDIO)) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The last argument allows no format changes, so SDL converts if it must and the callback gets
    // the layout asked for.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id_) {
      // No usable device with this driver: fall back to the silent one.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (!id_) return false;
    }
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }

  void Close() override {
    if (id_) SDL_CloseAudioDevice(id_);
    id_ = 0;
  }

 private:
  // SDL counts in bytes; a stereo 16-bit frame is four of them, so 4096 bytes are 1024 frames.
  static void Callback(void* self, std::uint8_t* stream, int len) {
    static_cast<SdlDevice*>(self)->fill_(reinterpret_cast<std::int16_t*>(stream),
                                         std::size_t(len) / (2 * Mixer::kChannels));
  }

  SDL_AudioDeviceID id_ = 0;
  Fill fill_;
};

}  // namespace

Mixer::Mixer() : Mixer(std::make_unique<SdlDevice>()) {}

Mixer::Mixer(std::unique_ptr<OutputDevice> device) : device_(std::move(device)) {}

// With quit_ set the device is no longer wanted, so settling closes it and no callback reaches a
// dead mixer. The sleeper is joined after lock_ is released, because it needs that lock to leave
// its loop.
Mixer::~Mixer() {
  {
    std::unique_lock<std::mutex> lk(lock_);
    quit_ = true;
    SettleDeviceAndWait(lk);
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

// Counts users; the first one opens the device, and a failed open takes its count back. With the
// capture sink it succeeds without a device.
bool Mixer::AcquireOutput() {
  std::unique_lock<std::mutex> lk(lock_);
  if (outputUsers_++ > 0) return true;
  asleep_ = false;
  SettleDeviceAndWait(lk);
  if (sink_ == Sink::Device && !deviceOpen_) {
    --outputUsers_;
    return false;
  }
  return true;
}

void Mixer::ReleaseOutput() {
  std::unique_lock<std::mutex> lk(lock_);
  if (outputUsers_ == 0) return;
  if (--outputUsers_ == 0) {
    asleep_ = false;
    SettleDeviceAndWait(lk);
  }
}

bool Mixer::WantDeviceLocked() const {
  return !quit_ && sink_ == Sink::Device && outputUsers_ > 0 && !asleep_;
}

// Opens or closes the device until it is as wanted, unless another thread
// is at it (that one goes on until it is). A device that fails to open
// stays closed until the next change asks again.
void Mixer::SettleDevice(std::unique_lock<std::mutex>& lk) {
  // The wish can change while lock_ is released, so it is compared again after each open or close.
  while (!deviceBusy_) {
    const bool want = WantDeviceLocked();
    if (want == deviceOpen_) return;
    deviceBusy_ = true;
    bool opened = false;
    if (want) {
      // Copied because UseDriver may change driver_ once the lock is released.
      const std::string driver = driver_;
      lk.unlock();
      opened = device_->Open(driver, [this](std::int16_t* out, std::size_t frames) { Render(out, frames); });
    } else {
      // Closing waits for a running callback, and that callback takes lock_ in Render, so holding
      // it here would deadlock.
      lk.unlock();
      device_->Close();
    }
    lk.lock();
    deviceBusy_ = false;
    deviceOpen_ = opened;
    idle_ = false;
    deviceSettled_.notify_all();
    idleChanged_.notify_all();
    if (opened && !sleeper_.joinable()) sleeper_ = std::thread([this] { SleeperLoop(); });
    // Without this return a device that cannot open would be retried without end.
    if (want && !opened) return;
  }
}

void Mixer::SettleDeviceAndWait(std::unique_lock<std::mutex>& lk) {
  SettleDevice(lk);
  deviceSettled_.wait(lk, [this] { return !deviceBusy_; });
}

bool Mixer::AnythingToPlayLocked() const {
  if (!sources_.empty()) return true;
  for (const auto& v : voices_)
    if (v->playing && !v->paused) return true;
  return false;
}

// Something may sound: a sleeping device opens again, or, while it is
// closing, right after.
void Mixer::WakeDevice(std::unique_lock<std::mutex>& lk) {
  idle_ = false;
  if (asleep_) {
    asleep_ = false;
    // If the sleeper is still closing the device, deviceBusy_ makes this return at once, and the
    // sleeper's own settling loop then opens it again.
    SettleDevice(lk);
  }
}

void Mixer::SleeperLoop() {
  std::unique_lock<std::mutex> lk(lock_);
  while (!quit_) {
    idleChanged_.wait(lk, [this] { return quit_ || (deviceOpen_ && !deviceBusy_ && idle_); });
    if (quit_) break;
    // A quiet spell of nothing to play, and still nothing: the device sleeps.
    if (idleChanged_.wait_for(lk, idleDelay_, [this] { return quit_ || !idle_ || !deviceOpen_ || deviceBusy_; }))
      continue;
    // Render also reports idle while the output is paused, even if voices are waiting. The device
    // then stays open and a new countdown starts.
    if (AnythingToPlayLocked()) continue;
    asleep_ = true;
    idle_ = false;
    SettleDevice(lk);
  }
}

// Tells whether the output has users, so it stays true while the device sleeps or the capture sink
// is in use.
bool Mixer::IsOutputOpen() const {
  std::lock_guard<std::mutex> g(lock_);
  return outputUsers_ > 0;
}

void Mixer::SetSink(Sink sink) {
  std::unique_lock<std::mutex> lk(lock_);
  if (sink == sink_) return;
  sink_ = sink;
  asleep_ = false;
  SettleDeviceAndWait(lk);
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

void Mixer::SetIdleDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> g(lock_);
  idleDelay_ = delay;
}

// Fills frames stereo pairs, twice that many samples. It takes lock_ itself, so the caller must
// not hold it.
void Mixer::Render(std::int16_t* out, std::size_t frames) {
  std::lock_guard<std::mutex> g(lock_);
  if (outputPaused_ || !AnythingToPlayLocked()) {
    // Silence; a device left with nothing to play is told to its sleeper.
    std::memset(out, 0, frames * 2 * sizeof(std::int16_t));
    // The idle_ test wakes the sleeper once per quiet spell rather than at every silent block.
    if (deviceOpen_ && !idle_) {
      idle_ = true;
      idleChanged_.notify_all();
    }
    return;
  }
  // Summing in floats lets loud voices pass full scale without wrapping; the total is clamped once
  // at the end.
  accum_.assign(frames * 2, 0.0f);
  if (!outputPaused_) {
    for (auto& vp : voices_) {
      Voice& v = *vp;
      if (!v.playing || v.paused || !v.step) continue;
      const Sound& s = *v.sound;
      // A streamed sound decodes the frames this block reaches (all of them
      // to loop).
      if (s.stream && !s.stream->ended)
        s.stream->DecodeTo(v.loop ? SIZE_MAX : std::size_t((v.pos + v.step * frames) >> 32) + 2);
      // Read after the decoding above, which can add frames. At half a frame per step, 1024 output
      // frames from position 0 ask for 514 frames; the last read lies between frames 511 and 512.
      const std::size_t n = s.FrameCount();
      const std::int16_t* data = s.Samples().data();
      // Panning only lowers the far side: 0.5 gives left half and right full gain, and the centre
      // leaves both full. The division brings samples to the range -1 to 1.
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
          // The remainder keeps the overshoot, so a 100-frame loop at 100.5 goes on from 0.5
          // without drifting.
          v.pos %= end;
        }
        std::size_t f = std::size_t(v.pos >> 32);
        // The low 32 bits are the fraction between two frames: at 1.5, samples 100 and 200 give
        // 150.
        float t = float(std::uint32_t(v.pos)) * (1.0f / 4294967296.0f);
        // The last frame blends into the first when looping, which avoids a click at the seam;
        // otherwise it blends with itself.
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
      // Runs with lock_ held, so a source must not call the mixer methods that take it.
      src.fn(scratch_.data(), frames);
      for (std::size_t i = 0; i < frames * 2; ++i) accum_[i] += scratch_[i];
    }
  }
  for (std::size_t i = 0; i < frames * 2; ++i) {
    float x = accum_[i] * 32768.0f;
    // The upper bound matters because 1.0 scales to 32768, one more than a 16-bit sample holds.
    out[i] = std::int16_t(std::clamp(x, -32768.0f, 32767.0f));
  }
}

Mixer::Voice* Mixer::Find(int id) {
  for (auto& v : voices_)
    if (v->id == id) return v.get();
  return nullptr;
}
const Mixer::Voice* Mixer::Find(int id) const { return const_cast<Mixer*>(this)->Find(id); }

// Returns 0 for a missing or empty sound. A new voice is silent until Play, and its id comes from
// the counter that sources share.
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
  std::unique_lock<std::mutex> lk(lock_);
  if (Voice* v = Find(id)) {
    if (restart) v->pos = 0;
    v->playing = true;
    v->paused = false;
    // May release lock_ while the device opens, so v must not be used after this call.
    WakeDevice(lk);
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
  if (Voice* v = Find(id)) {
    // A stream is decoded up to the target first; otherwise the clamp below would stop at the
    // frames decoded so far.
    if (const auto& stream = v->sound->stream; stream && !stream->ended) stream->DecodeTo(frame);
    v->pos = std::uint64_t(std::min(frame, v->sound->FrameCount())) << 32;
  }
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> g(lock_);
  for (auto& v : voices_) {
    v->playing = v->paused = false;
    v->pos = 0;
  }
}

std::size_t Mixer::VoiceCount() const {
  std::lock_guard<std::mutex> g(lock_);
  return voices_.size();
}

// While paused, Render returns before mixing, so voices keep their positions and go on from there.
void Mixer::PauseOutput(bool paused) {
  std::unique_lock<std::mutex> lk(lock_);
  outputPaused_ = paused;
  if (!paused) WakeDevice(lk);
}

int Mixer::AddSource(SourceFn fn) {
  std::unique_lock<std::mutex> lk(lock_);
  const int id = nextId_++;
  sources_.push_back({id, std::move(fn)});
  WakeDevice(lk);
  return id;
}

// Render holds lock_ while it runs a source, so once this returns the removed function is not
// running and will not be called again.
void Mixer::RemoveSource(int id) {
  std::lock_guard<std::mutex> g(lock_);
  std::erase_if(sources_, [id](const Source& s) { return s.id == id; });
}

}  // namespace audio
