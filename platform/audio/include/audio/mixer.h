// The one software mixer every sound facade plays through: 44.1 kHz stereo
// 16-bit output to an SDL2 audio device, or to a capture sink that tests pull
// from. Voices play decoded sounds with volume, pan, rate and loop; sources
// (the MIDI synthesiser) add their own float frames. No effects, no 3D.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/pcm.h"

namespace audio {

// The frames of a sound decoded as voices reach them, kept as they come.
// Used only under the lock of the one mixer that plays it.
class SoundStream {
 public:
  virtual ~SoundStream() = default;
  // Decodes until `samples` holds at least `frames` frames or the sound has
  // ended (`ended`, the decoder released).
  virtual void DecodeTo(std::size_t frames) = 0;
  std::vector<std::int16_t> samples;
  bool ended = false;
};

// A sound ready for mixing: 16-bit interleaved frames, mono or stereo, all
// in `samples`, or, for a streamed sound, in `stream` as far as decoded.
struct Sound {
  std::uint32_t rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
  std::shared_ptr<SoundStream> stream;
  const std::vector<std::int16_t>& Samples() const { return stream ? stream->samples : samples; }
  // A streamed sound's frames decoded so far.
  std::size_t FrameCount() const { return channels ? Samples().size() / channels : 0; }
};
using SoundPtr = std::shared_ptr<const Sound>;

// 8-bit data becomes 16-bit; null when the data has no frames or an odd shape.
SoundPtr MakeSound(const PcmData& pcm);

// An MP3 file as a streamed sound: its format and first frames are decoded
// now, the rest as a voice reaches them (a short play, or one cut off, never
// decodes the whole file). Null, with a reason in *error, when the file holds
// no audio. A format change or a decoding error midway ends the sound there.
SoundPtr StreamMp3(std::vector<std::uint8_t> file, std::string* error = nullptr);

// Where the mixer's frames go: SDL's audio device by default. Open starts
// calling `fill` from a thread of the device's own; Close stops it, waiting
// for a call in progress, which may wait for the mixer. The mixer calls
// neither while it holds its lock, and never both at once.
class OutputDevice {
 public:
  using Fill = std::function<void(std::int16_t* stereo, std::size_t frames)>;
  virtual ~OutputDevice() = default;
  // `driver` names SDL's audio driver (empty: SDL's choice); false when
  // no device opens.
  virtual bool Open(const std::string& driver, Fill fill) = 0;
  virtual void Close() = 0;
};

class Mixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  enum class Sink { Device, Capture };

  Mixer();
  explicit Mixer(std::unique_ptr<OutputDevice> device);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The process-wide mixer. Its sink starts as Capture when the environment
  // variable TC_AUDIO_SINK is "capture", Device otherwise.
  static Mixer& Shared();

  // Output is reference counted: every user that wants sound acquires it; the
  // device opens with the first and closes with the last. With the capture
  // sink nothing is opened and Render is called by whoever wants the frames.
  // SDL's default driver is tried first, then "dummy". A device with nothing
  // to play for a second (SetIdleDelay) is closed (its thread sleeps) and
  // opens again when a voice plays or a source is added.
  bool AcquireOutput();
  void ReleaseOutput();
  bool IsOutputOpen() const;
  void SetSink(Sink sink);
  Sink GetSink() const;
  // The SDL audio driver the device opens with ("dummy" for a headless run,
  // "disk" to write the output to a file); empty: SDL's choice.
  void UseDriver(const std::string& driver);
  std::string Driver() const;
  void SetIdleDelay(std::chrono::milliseconds delay);

  // Mixes `frames` stereo frames into `out` (interleaved, 2 x frames values).
  void Render(std::int16_t* out, std::size_t frames);

  // Voices. Ids are positive; 0 is never used. Operations on unknown ids do nothing.
  int AddVoice(SoundPtr sound);
  void RemoveVoice(int id);
  void SetVolume(int id, float volume);  // 0..1
  void SetPan(int id, float pan);        // -1 left .. 1 right
  void SetRate(int id, double hz);       // playback rate of the sound's frames
  void SetLoop(int id, bool loop);
  void Play(int id, bool restart);
  void Pause(int id);
  void Stop(int id);  // stops and rewinds
  bool IsPlaying(int id) const;
  bool IsPaused(int id) const;
  std::size_t Position(int id) const;  // in frames of the sound
  void SetPosition(int id, std::size_t frame);
  void StopAll();
  // The voices added and not yet removed (for tests).
  std::size_t VoiceCount() const;
  void PauseOutput(bool paused);  // a paused mixer renders silence and keeps positions

  // Sources add float frames (interleaved stereo, nominal range -1..1) to the mix.
  using SourceFn = std::function<void(float* stereo, std::size_t frames)>;
  int AddSource(SourceFn fn);
  void RemoveSource(int id);

 private:
  struct Voice;
  struct Source {
    int id;
    SourceFn fn;
  };
  Voice* Find(int id);
  const Voice* Find(int id) const;
  bool WantDeviceLocked() const;
  void SettleDevice(std::unique_lock<std::mutex>& lk);
  void SettleDeviceAndWait(std::unique_lock<std::mutex>& lk);
  bool AnythingToPlayLocked() const;
  void WakeDevice(std::unique_lock<std::mutex>& lk);
  void SleeperLoop();

  mutable std::mutex lock_;
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<Source> sources_;
  std::vector<float> accum_;
  std::vector<float> scratch_;
  int nextId_ = 1;
  int outputUsers_ = 0;
  bool outputPaused_ = false;
  Sink sink_ = Sink::Device;
  std::string driver_;
  // The device opens and closes outside the lock, one change at a time:
  // whoever makes a change (deviceBusy_) makes the next one too, until the
  // device is as the wanted state says (WantDeviceLocked); the others go on
  // or wait for deviceSettled_.
  std::unique_ptr<OutputDevice> device_;
  bool deviceOpen_ = false;
  bool deviceBusy_ = false;
  std::condition_variable deviceSettled_;
  // The device put to sleep while nothing plays, by a thread of its own
  // that waits without waking while the device is asleep or busy.
  std::chrono::milliseconds idleDelay_{1000};
  bool asleep_ = false;
  bool idle_ = false;  // the last rendered block had nothing to play
  bool quit_ = false;
  std::condition_variable idleChanged_;
  std::thread sleeper_;
};

}  // namespace audio
