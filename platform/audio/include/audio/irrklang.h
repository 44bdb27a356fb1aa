// The sound-engine facade of the Dou Dizhu client with a wild card: an
// engine made by createIrrKlangDevice, reference counted, with one master
// volume, that plays MP3 or WAV files in 2D once (no handle) or with a kept
// handle that pauses, resumes and stops. Every sound is a voice of the shared
// mixer (audio/mixer.h); a long file (a tune) decodes in the background and
// starts when it is ready. Left out: 3D sound, effects, streaming from memory,
// sound sources, events and device lists; options and the device name are
// accepted and not read.
#pragma once

namespace irrklang {

// The driver choice of createIrrKlangDevice; only the automatic choice exists.
inline constexpr int kAutoDetectDriver = 0;
inline constexpr int kDefaultOptions = 61;

class IRefCounted {
 public:
  void grab() { ++m_refs; }
  // Gives up one reference; true when that was the last and the object is gone.
  bool drop();
  int getReferenceCount() const { return m_refs; }

 protected:
  virtual ~IRefCounted() = default;

 private:
  int m_refs = 1;
};

class ISound : public IRefCounted {
 public:
  virtual void setIsPaused(bool paused = true) = 0;
  virtual bool getIsPaused() = 0;
  // Stops the sound for good; the handle stays valid until dropped.
  virtual void stop() = 0;
  virtual bool isFinished() = 0;
};

class ISoundEngine : public IRefCounted {
 public:
  // The master volume, 0 to 1, over every sound of the engine.
  virtual void setSoundVolume(float volume) = 0;
  virtual float getSoundVolume() = 0;
  // Plays `file` (MP3 or WAV; a path as the program writes it, relative to
  // its folder) once or looped. With `track` the sound's handle is returned
  // (the caller drops it); without, null. A missing or unreadable file plays
  // nothing and gives null.
  virtual ISound* play2D(const char* file, bool playLooped = false, bool startPaused = false,
                         bool track = false) = 0;
  virtual bool isCurrentlyPlaying(const char* file) = 0;
  // Stops every sound and lets it go; a handle still held answers as finished.
  virtual void stopAllSounds() = 0;
};

// The engine, or null when the mixer's output cannot open (or a test refuses
// devices). Dropping its last reference stops every sound it plays.
ISoundEngine* createIrrKlangDevice(int driver = kAutoDetectDriver, int options = kDefaultOptions,
                                   const char* deviceName = nullptr, const char* sdkVersion = "1.3.0");

namespace testing {
// While on, createIrrKlangDevice gives null, as on a machine without sound.
void RefuseDevices(bool refuse);
// Returns when every file the engine decodes in the background is ready.
void FinishLoading(ISoundEngine* engine);
}  // namespace testing

}  // namespace irrklang
