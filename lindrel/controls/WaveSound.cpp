// The effect player: WAVE resources parsed in place and played from a
// static buffer of the shared device.

#include "lindrel/controls/WaveSound.h"

#include <algorithm>
#include <cstring>

#include "win/afxwin.h"
#include "win/winbase.h"

namespace lindrel {

namespace {

// Builds the value byte by byte, lowest first, so it works at any alignment. The caller must know
// that four bytes are readable.
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool ParseWave(const std::uint8_t* data, std::size_t size, WaveParts* out) {
  *out = WaveParts{};
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  // The RIFF length leaves out the 8 bytes before it: a stored 36 puts the end at 44. The sum is
  // 64-bit so that a huge stored length can't wrap round and pass the next check.
  const std::uint64_t end = 8 + static_cast<std::uint64_t>(Read32(data + 4));
  if (end > size) return false;
  bool haveFormat = false, haveData = false;
  std::uint64_t at = 12;
  while (at + 8 <= end && !(haveFormat && haveData)) {
    const std::uint8_t* chunk = data + at;
    const std::uint64_t length = Read32(chunk + 4);
    if (at + 8 + length > end) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      // Leaves haveFormat false, so the parse fails even if the samples were already found.
      if (length < 14) break;
      // A 16-byte chunk leaves cbSize at zero; a longer one is cut to the structure.
      std::memcpy(&out->format, chunk + 8, std::min<std::size_t>(length, sizeof(WAVEFORMATEX)));
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      // Points into the caller's bytes, which must outlive the parts.
      out->samples = chunk + 8;
      out->length = static_cast<std::uint32_t>(length);
      haveData = true;
    }
    // Chunks start at even offsets: a length of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return haveFormat && haveData;
}

IDirectSound* CWaveSound::s_pDevice = nullptr;
int CWaveSound::s_nCount = 0;

CWaveSound::CWaveSound() { ++s_nCount; }

// The player's buffer goes before the device it came from. A load after the last player has gone
// makes a new device.
CWaveSound::~CWaveSound() {
  if (m_pBuffer) m_pBuffer->Release();
  if (--s_nCount == 0 && s_pDevice) {
    s_pDevice->Release();
    s_pDevice = nullptr;
  }
}

bool CWaveSound::LoadFromResource(LPCSTR name, HWND window) {
  if (m_pBuffer) m_pBuffer->Release();
  m_pBuffer = nullptr;
  m_pSamples = nullptr;
  m_dwLength = 0;
  HRSRC found = FindResource(nullptr, name, "WAVE");
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return false;
  const DWORD size = SizeofResource(nullptr, found);

  if (!s_pDevice) {
    HRESULT hr = DS_OK;
    // Only a device in use or a missing driver is worth another try. Ten tries mean nine sleeps,
    // so the calling thread can block for 4.5 seconds.
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
      if (attempt > 0) Sleep(kRetryDelayMs);
      hr = DirectSoundCreate(nullptr, &s_pDevice, nullptr);
      if (hr != DSERR_ALLOCATED && hr != DSERR_NODRIVER) break;
    }
    if (FAILED(hr) || !s_pDevice) {
      s_pDevice = nullptr;
      return false;
    }
    if (!window) {
      CWnd* main = AfxGetMainWnd();
      window = main ? main->GetSafeHwnd() : nullptr;
    }
    // Reached only when this load made the device; the window passed to later loads has no effect
    // while it lives.
    s_pDevice->SetCooperativeLevel(window, DSSCL_NORMAL);
  }

  WaveParts parts;
  if (!ParseWave(bytes, size, &parts)) return false;
  DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, parts.length, 0, &parts.format};
  if (FAILED(s_pDevice->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
    m_pBuffer = nullptr;
    return false;
  }
  // Kept after the copy because FillBuffer reads the samples again when the buffer is lost.
  m_pSamples = parts.samples;
  m_dwLength = parts.length;
  return FillBuffer();
}

bool CWaveSound::FillBuffer() {
  void* part = nullptr;
  DWORD bytes = 0;
  HRESULT hr = m_pBuffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  if (hr == DSERR_BUFFERLOST) {
    // Restore brings back the memory but not its contents, hence the full copy below.
    m_pBuffer->Restore();
    hr = m_pBuffer->Lock(0, 0, &part, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
  }
  if (FAILED(hr)) return false;
  std::memcpy(part, m_pSamples, std::min<DWORD>(bytes, m_dwLength));
  m_pBuffer->Unlock(part, bytes, nullptr, 0);
  return true;
}

HRESULT CWaveSound::Play(DWORD position, bool loop) {
  if (!s_pDevice || !m_pBuffer || !m_pSamples || m_dwLength == 0 || !m_bEnabled) return 0;
  const DWORD at = std::min(position, m_dwLength);
  const DWORD flags = loop ? DSBPLAY_LOOPING : 0;
  m_pBuffer->SetCurrentPosition(at);
  HRESULT hr = m_pBuffer->Play(0, 0, flags);
  // FillBuffer restores and refills the lost buffer, then the start is tried once more. If the
  // refill fails, the caller gets DSERR_BUFFERLOST.
  if (hr == DSERR_BUFFERLOST && FillBuffer()) {
    m_pBuffer->SetCurrentPosition(at);
    hr = m_pBuffer->Play(0, 0, flags);
  }
  return hr;
}

}  // namespace lindrel
