// Sound effects and voices through the BASS library, loaded at run time from
// the program's folder so that a client without it still runs, silently.
#pragma once

#include "audio/bass.h"
#include "win/windef.h"

namespace common {

class CBassSound {
 public:
  CBassSound();
  ~CBassSound();
  CBassSound(const CBassSound&) = delete;
  CBassSound& operator=(const CBassSound&) = delete;

  bool LoadBass();
  void Release();
  // The whole file in a malloc'ed block (the caller frees it); null on failure.
  static void* ReadWholeFile(LPCTSTR path, DWORD* size);
  // size 0: `name` is a file path; otherwise it points to `size` bytes of data.
  HSAMPLE LoadSample(LPCTSTR name, DWORD size);
  HCHANNEL PlaySample(HSAMPLE sample, int volume, int pan, float speed, bool loop);
  void FreeSample(HSAMPLE sample);
  // A channel PlaySample gave: stopped, at `volume` percent, still sounding.
  void StopChannel(HCHANNEL channel);
  void SetChannelVolume(HCHANNEL channel, int volume);
  bool IsChannelPlaying(HCHANNEL channel) const;
  // Silences every channel and leaves output running.
  void StopAll();

  bool IsLoaded() const { return m_hBass != nullptr; }

 private:
  struct BlockNode {
    void* block;
    BlockNode* next;
  };
  HMODULE m_hBass;
  BlockNode* m_pBlocks;
};

}  // namespace common
