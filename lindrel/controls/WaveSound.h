// One short sound effect of the program's "WAVE" resources, played through
// the DirectSound subset. Every player shares one device, made by the first
// load and released with the last player. No volume, no mixing of its own:
// each player is one static buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/dsound.h"
#include "win/windef.h"

namespace lindrel {

// Where a WAVE file's format and samples are. The format is copied only as
// far as its chunk holds (the rest is zero).
struct WaveParts {
  WAVEFORMATEX format{};
  const std::uint8_t* samples = nullptr;
  std::uint32_t length = 0;
};

// Walks the RIFF chunks inside both the RIFF length and the data's real
// size; false when a length runs past the end, the first "fmt " chunk is
// shorter than 14 bytes, or "fmt " or "data" is missing.
bool ParseWave(const std::uint8_t* data, std::size_t size, WaveParts* out);

class CWaveSound {
 public:
  CWaveSound();
  ~CWaveSound();
  CWaveSound(const CWaveSound&) = delete;
  CWaveSound& operator=(const CWaveSound&) = delete;

  // Loads the "WAVE" resource `name` into a buffer of its own. The window
  // (the main window when null) owns the device's cooperative level.
  bool LoadFromResource(LPCSTR name, HWND window = nullptr);
  // Plays from byte `position` (at most the length), looped or once; the
  // device's answer, or 0 when the player is not ready.
  HRESULT Play(DWORD position, bool loop);

  // The shared device and the players alive (for tests).
  static IDirectSound* SharedDevice() { return s_pDevice; }
  static int LiveCount() { return s_nCount; }
  // Creation tries before giving up, 500 ms of the project clock apart.
  static constexpr int kCreateTries = 10;
  static constexpr DWORD kRetryDelayMs = 500;

 private:
  bool FillBuffer();

  const std::uint8_t* m_pSamples = nullptr;
  DWORD m_dwLength = 0;
  IDirectSoundBuffer* m_pBuffer = nullptr;
  bool m_bEnabled = true;

  static IDirectSound* s_pDevice;
  static int s_nCount;
};

}  // namespace lindrel
