// The engine facade on the shared mixer: each play is a mixer voice of the
// decoded file (decoded files are kept by path for the engine's life).
#include "audio/irrklang.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/pcm.h"
#include "win/winbase.h"

namespace irrklang {

namespace {

using audio::Mixer;

std::atomic<bool> g_refuse{false};

class Engine;

class Sound final : public ISound {
 public:
  Sound(Engine* engine, int voice) : m_engine(engine), m_voice(voice) {}
  void setIsPaused(bool paused) override;
  bool getIsPaused() override;
  void stop() override;
  bool isFinished() override;
  // The engine went: the handle no longer reaches a voice.
  void Detach() { m_engine = nullptr; }

 private:
  ~Sound() override;
  Engine* m_engine;
  int m_voice;
};

class Engine final : public ISoundEngine {
 public:
  Engine() = default;

  void setSoundVolume(float volume) override {
    if (volume < 0) volume = 0;
    if (volume > 1) volume = 1;
    std::lock_guard lk(m_lock);
    m_volume = volume;
    for (const Voice& v : m_voices) Mixer::Shared().SetVolume(v.id, volume);
  }
  float getSoundVolume() override { return m_volume; }

  ISound* play2D(const char* file, bool loop, bool startPaused, bool track) override {
    if (!file || !*file) return nullptr;
    const std::string path = ResolveProgramPath(file);
    audio::SoundPtr sound = Load(path);
    if (!sound) return nullptr;
    Mixer& mixer = Mixer::Shared();
    std::lock_guard lk(m_lock);
    Sweep();
    const int id = mixer.AddVoice(sound);
    if (id == 0) return nullptr;
    mixer.SetVolume(id, m_volume);
    mixer.SetLoop(id, loop);
    if (!startPaused) mixer.Play(id, true);
    m_voices.push_back({id, path, nullptr});
    if (!track) return nullptr;
    auto* handle = new Sound(this, id);
    handle->grab();  // one reference for the engine, one for the caller
    m_voices.back().handle = handle;
    return handle;
  }

  bool isCurrentlyPlaying(const char* file) override {
    if (!file) return false;
    const std::string path = ResolveProgramPath(file);
    std::lock_guard lk(m_lock);
    for (const Voice& v : m_voices)
      if (v.path == path && Mixer::Shared().IsPlaying(v.id)) return true;
    return false;
  }

  void stopAllSounds() override {
    std::lock_guard lk(m_lock);
    for (const Voice& v : m_voices) Mixer::Shared().Stop(v.id);
  }

  void Pause(int voice, bool paused) {
    std::lock_guard lk(m_lock);
    if (paused)
      Mixer::Shared().Pause(voice);
    else
      Mixer::Shared().Play(voice, false);
  }
  bool Paused(int voice) {
    std::lock_guard lk(m_lock);
    return Mixer::Shared().IsPaused(voice);
  }
  void Stop(int voice) {
    std::lock_guard lk(m_lock);
    Mixer::Shared().Stop(voice);
  }
  bool Finished(int voice) {
    std::lock_guard lk(m_lock);
    const Mixer& m = Mixer::Shared();
    return !m.IsPlaying(voice) && !m.IsPaused(voice);
  }
 private:
  struct Voice {
    int id;
    std::string path;
    Sound* handle;  // tracked: the engine holds one reference
  };

  ~Engine() override {
    std::lock_guard lk(m_lock);
    for (Voice& v : m_voices) {
      Mixer::Shared().RemoveVoice(v.id);
      if (v.handle) {
        v.handle->Detach();
        v.handle->drop();
      }
    }
    Mixer::Shared().ReleaseOutput();
  }

  // Voices that have ended leave the mixer, unless their caller still
  // holds a handle (a paused or stopped sound may be played again).
  void Sweep() {
    Mixer& m = Mixer::Shared();
    std::erase_if(m_voices, [&m](const Voice& v) {
      if (m.IsPlaying(v.id) || m.IsPaused(v.id)) return false;
      if (v.handle && v.handle->getReferenceCount() > 1) return false;
      m.RemoveVoice(v.id);
      if (v.handle) {
        v.handle->Detach();
        v.handle->drop();
      }
      return true;
    });
  }

  audio::SoundPtr Load(const std::string& path) {
    {
      std::lock_guard lk(m_lock);
      auto it = m_cache.find(path);
      if (it != m_cache.end()) return it->second;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    audio::PcmData pcm;
    if (bytes.empty() || !audio::DecodeSound(bytes.data(), bytes.size(), &pcm)) return nullptr;
    audio::SoundPtr sound = audio::MakeSound(pcm);
    std::lock_guard lk(m_lock);
    if (sound) m_cache[path] = sound;
    return sound;
  }

  std::mutex m_lock;
  float m_volume = 1.0f;
  std::vector<Voice> m_voices;
  std::map<std::string, audio::SoundPtr> m_cache;
};

Sound::~Sound() = default;
void Sound::setIsPaused(bool paused) {
  if (m_engine) m_engine->Pause(m_voice, paused);
}
bool Sound::getIsPaused() { return m_engine && m_engine->Paused(m_voice); }
void Sound::stop() {
  if (m_engine) m_engine->Stop(m_voice);
}
bool Sound::isFinished() { return !m_engine || m_engine->Finished(m_voice); }

}  // namespace

bool IRefCounted::drop() {
  if (--m_refs > 0) return false;
  delete this;
  return true;
}

ISoundEngine* createIrrKlangDevice(int, int, const char*, const char*) {
  if (g_refuse) return nullptr;
  if (!Mixer::Shared().AcquireOutput()) return nullptr;
  return new Engine;
}

namespace testing {
void RefuseDevices(bool refuse) { g_refuse = refuse; }
}  // namespace testing

}  // namespace irrklang
