// The engine facade on the shared mixer: each play is a mixer voice of the
// decoded file (decoded files are kept by path for the engine's life). A
// long file (a tune) decodes on a thread of its own, so play2D returns at
// once; its voice starts when the decoding is done, in the state its handle
// asked for meanwhile.
#include "audio/irrklang.h"

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/pcm.h"
#include "win/winbase.h"

namespace irrklang {

namespace {

using audio::Mixer;

std::atomic<bool> g_refuse{false};

// Files at least this long decode in the background.
constexpr std::size_t kBackgroundBytes = 128 * 1024;

bool ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff length = in.tellg();
  if (length <= 0 || static_cast<std::uint64_t>(length) > audio::kMaxDecodedBytes) return false;
  bytes->resize(static_cast<std::size_t>(length));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes->data()), length));
}

audio::SoundPtr Decode(const std::vector<std::uint8_t>& bytes) {
  audio::PcmData pcm;
  if (bytes.empty() || !audio::DecodeSound(bytes.data(), bytes.size(), &pcm)) return nullptr;
  return audio::MakeSound(pcm);
}

class Engine;

class Sound final : public ISound {
 public:
  Sound(Engine* engine, int key) : m_engine(engine), m_key(key) {}
  void setIsPaused(bool paused) override;
  bool getIsPaused() override;
  void stop() override;
  bool isFinished() override;
  // The engine went: the handle no longer reaches a voice.
  void Detach() { m_engine = nullptr; }

 private:
  ~Sound() override = default;
  Engine* m_engine;
  int m_key;
};

class Engine final : public ISoundEngine {
 public:
  void setSoundVolume(float volume) override {
    volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    std::lock_guard lk(m_lock);
    m_volume = volume;
    for (const Voice& v : m_voices)
      if (v.id) Mixer::Shared().SetVolume(v.id, volume);
  }
  float getSoundVolume() override { return m_volume; }

  ISound* play2D(const char* file, bool loop, bool startPaused, bool track) override {
    if (!file || !*file) return nullptr;
    const std::string path = ResolveProgramPath(file);
    std::unique_lock lk(m_lock);
    Sweep();
    audio::SoundPtr sound;
    if (auto it = m_cache.find(path); it != m_cache.end()) sound = it->second;
    std::vector<std::uint8_t> bytes;
    if (!sound) {
      lk.unlock();
      if (!ReadFile(path, &bytes)) return nullptr;
      if (bytes.size() < kBackgroundBytes && !(sound = Decode(bytes))) return nullptr;
      lk.lock();
    }
    Voice v{0, ++m_nextKey, path, loop, startPaused, false, nullptr};
    if (sound) {
      m_cache[path] = sound;
      if (!Start(v, sound)) return nullptr;
    } else {
      m_loaders.emplace_back([this, key = v.key, path, data = std::move(bytes)] { Loaded(key, path, Decode(data)); });
    }
    m_voices.push_back(v);
    if (!track) return nullptr;
    auto* handle = new Sound(this, v.key);
    handle->grab();  // one reference for the engine, one for the caller
    m_voices.back().handle = handle;
    return handle;
  }

  bool isCurrentlyPlaying(const char* file) override {
    if (!file) return false;
    const std::string path = ResolveProgramPath(file);
    std::lock_guard lk(m_lock);
    for (const Voice& v : m_voices)
      if (v.path == path && v.id && Mixer::Shared().IsPlaying(v.id)) return true;
    return false;
  }

  // Every voice is let go; a handle the caller still holds answers as a
  // finished sound. A file still decoding is kept for the cache only.
  void stopAllSounds() override {
    std::lock_guard lk(m_lock);
    for (Voice& v : m_voices) Release(v);
    m_voices.clear();
  }

  void Pause(int key, bool paused) {
    std::lock_guard lk(m_lock);
    Voice* v = Find(key);
    if (!v || v->stopped) return;
    v->paused = paused;
    if (!v->id) return;
    if (paused)
      Mixer::Shared().Pause(v->id);
    else
      Mixer::Shared().Play(v->id, false);
  }
  bool Paused(int key) {
    std::lock_guard lk(m_lock);
    const Voice* v = Find(key);
    return v && !v->stopped && v->paused;
  }
  // The mixer's voice goes at once; the record stays for the handle.
  void Stop(int key) {
    std::lock_guard lk(m_lock);
    if (Voice* v = Find(key)) {
      v->stopped = true;
      if (v->id) Mixer::Shared().RemoveVoice(v->id);
      v->id = 0;
    }
  }
  bool Finished(int key) {
    std::lock_guard lk(m_lock);
    const Voice* v = Find(key);
    if (!v || v->stopped) return true;
    if (!v->id) return false;  // still decoding
    const Mixer& m = Mixer::Shared();
    return !m.IsPlaying(v->id) && !m.IsPaused(v->id);
  }

 private:
  struct Voice {
    int id;    // the mixer's voice; 0 while the file decodes
    int key;   // the engine's own, for handles
    std::string path;
    bool loop, paused, stopped;
    Sound* handle;  // tracked: the engine holds one reference
  };

  ~Engine() override {
    JoinLoaders();
    std::lock_guard lk(m_lock);
    for (Voice& v : m_voices) Release(v);
    Mixer::Shared().ReleaseOutput();
  }

  // Frees `v`'s mixer voice and the engine's reference to its handle, which
  // no longer reaches the engine.
  static void Release(Voice& v) {
    if (v.id) Mixer::Shared().RemoveVoice(v.id);
    v.id = 0;
    if (v.handle) {
      v.handle->Detach();
      v.handle->drop();
      v.handle = nullptr;
    }
  }

  Voice* Find(int key) {
    for (Voice& v : m_voices)
      if (v.key == key) return &v;
    return nullptr;
  }

  // A mixer voice for `v` as it asks to be.
  bool Start(Voice& v, const audio::SoundPtr& sound) {
    Mixer& mixer = Mixer::Shared();
    v.id = mixer.AddVoice(sound);
    if (v.id == 0) return false;
    mixer.SetVolume(v.id, m_volume);
    mixer.SetLoop(v.id, v.loop);
    if (!v.paused && !v.stopped) mixer.Play(v.id, true);
    return true;
  }

  void Loaded(int key, const std::string& path, audio::SoundPtr sound) {
    std::lock_guard lk(m_lock);
    Voice* v = Find(key);
    if (!sound) {
      if (v) v->stopped = true;
      return;
    }
    m_cache[path] = sound;
    if (v && !v->stopped && !Start(*v, sound)) v->stopped = true;
  }

  // Voices that have ended leave the mixer, unless their caller still
  // holds a handle (a paused or stopped sound may be asked about again).
  void Sweep() {
    Mixer& m = Mixer::Shared();
    std::erase_if(m_voices, [&m](Voice& v) {
      const bool decoding = !v.id && !v.stopped;
      const bool sounding = v.id && !v.stopped && (m.IsPlaying(v.id) || m.IsPaused(v.id));
      const bool held = v.handle && v.handle->getReferenceCount() > 1;
      if (decoding || sounding || held) return false;
      Release(v);
      return true;
    });
  }

 public:
  // Waits for the files decoding in the background.
  void JoinLoaders() {
    std::vector<std::thread> loaders;
    {
      std::lock_guard lk(m_lock);
      loaders.swap(m_loaders);
    }
    for (std::thread& t : loaders) t.join();
  }

 private:
  std::mutex m_lock;
  float m_volume = 1.0f;
  int m_nextKey = 0;
  std::vector<Voice> m_voices;
  std::map<std::string, audio::SoundPtr> m_cache;
  std::vector<std::thread> m_loaders;
};

void Sound::setIsPaused(bool paused) {
  if (m_engine) m_engine->Pause(m_key, paused);
}
bool Sound::getIsPaused() { return m_engine && m_engine->Paused(m_key); }
void Sound::stop() {
  if (m_engine) m_engine->Stop(m_key);
}
bool Sound::isFinished() { return !m_engine || m_engine->Finished(m_key); }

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
void FinishLoading(ISoundEngine* engine) {
  if (auto* e = dynamic_cast<Engine*>(engine)) e->JoinLoaders();
}
}  // namespace testing

}  // namespace irrklang
