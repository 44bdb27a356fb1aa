// The sound half of the client skeleton, kept out of its public header: the
// background music (a MIDI tune through CMidiPlayer, or a sound file looped
// through CBassSound) and the sound files played once. Only the skeleton and
// tests that listen to it include this header.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "common/sound/BassSound.h"
#include "common/sound/MidiPlayer.h"

namespace common {

class CClientSound {
 public:
  CClientSound() = default;
  ~CClientSound();
  CClientSound(const CClientSound&) = delete;
  CClientSound& operator=(const CClientSound&) = delete;

  // The tune: a MIDI resource of the program, or a sound file; either
  // replaces the other. False when it could not be loaded.
  bool LoadTune(UINT resourceId, CWnd* notify);
  bool LoadTuneFile(const std::string& path);
  // The tune from its start, looped, at `volume` percent (negative: the
  // tune's own); or stopped with its device kept ready.
  void PlayMusic(bool on, int volume);
  void SetMusicVolume(int volume);
  bool IsMusicPlaying() const;
  // Everything stopped and released: the tune's device and the library.
  void Release();

  // Stops the sound played last, then plays `path` once at full volume. A
  // file is decoded on its first play and kept for the next ones (the
  // kKeptSamples played last).
  void PlayOnce(const std::string& path);
  HSAMPLE LastSample() const { return m_hLastSample; }
  HCHANNEL TuneChannel() const { return m_hTuneChannel; }

  CMidiPlayer m_MidiPlayer;
  CBassSound m_BassSound;

 private:
  void StopFileTune();

  static constexpr std::size_t kKeptSamples = 128;

  HSAMPLE m_hLastSample = 0;
  HCHANNEL m_hLastChannel = 0;
  std::vector<std::pair<std::string, HSAMPLE>> m_Samples;  // least recently played first
  HSAMPLE m_hTuneSample = 0;  // the tune when it is a sound file
  HCHANNEL m_hTuneChannel = 0;
};

}  // namespace common
