/*
 * Plays one looped background tune and one single sound at a time. A nonzero m_hTuneSample means
 * the tune is a sound file; otherwise PlayMusic drives the MIDI player. Channels are stopped
 * before their samples are freed, and handles are zeroed afterwards, so Release can run at window
 * teardown and again from the destructor.
 */
#include "common/client/ClientSound.h"

#include <algorithm>

namespace common {

CClientSound::~CClientSound() { Release(); }

bool CClientSound::LoadTune(UINT resourceId, CWnd* notify) {
  StopFileTune();
  if (m_hTuneSample) m_BassSound.FreeSample(m_hTuneSample);
  m_hTuneSample = 0;
  return m_MidiPlayer.CreateFromResourceId(resourceId, notify);
}

bool CClientSound::LoadTuneFile(const std::string& path) {
  m_MidiPlayer.Stop(false);
  StopFileTune();
  if (m_hTuneSample) m_BassSound.FreeSample(m_hTuneSample);
  // A failed load leaves 0 here, which sends later PlayMusic calls to the MIDI player.
  m_hTuneSample = m_BassSound.LoadSample(path.c_str(), 0);
  return m_hTuneSample != 0;
}

void CClientSound::PlayMusic(bool on, int volume) {
  if (m_hTuneSample) {
    // Stopping the old channel first keeps a repeated "on" from layering two copies of the tune.
    StopFileTune();
    if (on) m_hTuneChannel = m_BassSound.PlaySample(m_hTuneSample, volume < 0 ? 100 : volume, 0, 1.0f, true);
    return;
  }
  if (on) {
    m_MidiPlayer.Play(true);
    if (volume >= 0) m_MidiPlayer.SetVolume(static_cast<DWORD>(volume));
  } else {
    m_MidiPlayer.Stop(true);
  }
}

void CClientSound::SetMusicVolume(int volume) {
  if (volume < 0) return;
  if (m_hTuneChannel)
    m_BassSound.SetChannelVolume(m_hTuneChannel, volume);
  else
    m_MidiPlayer.SetVolume(static_cast<DWORD>(volume));
}

bool CClientSound::IsMusicPlaying() const {
  return m_hTuneChannel ? m_BassSound.IsChannelPlaying(m_hTuneChannel) : m_MidiPlayer.IsPlaying();
}

void CClientSound::StopFileTune() {
  if (m_hTuneChannel) m_BassSound.StopChannel(m_hTuneChannel);
  m_hTuneChannel = 0;
}

void CClientSound::Release() {
  // All output stops before any sample is freed.
  m_BassSound.StopAll();
  m_MidiPlayer.Stop(false);
  StopFileTune();
  if (m_hTuneSample) m_BassSound.FreeSample(m_hTuneSample);
  m_hTuneSample = 0;
  for (const auto& kept : m_Samples) m_BassSound.FreeSample(kept.second);
  m_Samples.clear();
  m_hLastSample = 0;
  m_hLastChannel = 0;
  // The library goes last, since freeing the samples above still needs it.
  m_BassSound.Release();
}

void CClientSound::PlayOnce(const std::string& path) {
  if (m_hLastChannel) m_BassSound.StopChannel(m_hLastChannel);
  m_hLastChannel = 0;
  m_hLastSample = 0;
  auto kept = std::find_if(m_Samples.begin(), m_Samples.end(), [&](const auto& k) { return k.first == path; });
  if (kept != m_Samples.end()) {
    // Moves the hit to the back: playing A in [A, B, C] gives [B, C, A]. Both branches thus leave
    // the wanted sample at the back.
    std::rotate(kept, kept + 1, m_Samples.end());
  } else {
    const HSAMPLE sample = m_BassSound.LoadSample(path.c_str(), 0);
    // A failed load is not kept, so the next request tries the file again. As this precedes the
    // eviction, a failure costs no kept sample.
    if (!sample) return;
    if (m_Samples.size() == kKeptSamples) {
      m_BassSound.FreeSample(m_Samples.front().second);
      m_Samples.erase(m_Samples.begin());
    }
    m_Samples.emplace_back(path, sample);
  }
  m_hLastSample = m_Samples.back().second;
  m_hLastChannel = m_BassSound.PlaySample(m_hLastSample, 100, 0, 1.0f, false);
}

}  // namespace common
