// The DirectSound subset the tile-race client's effect player calls, on the
// shared mixer: one device (holding the mixer's output), static secondary
// buffers of 8- or 16-bit PCM, mono or stereo, filled through Lock and
// Unlock and played once or looped from a set position. Left out: primary
// buffers, streaming buffers and their write cursors, volume, pan,
// frequency, 3D, effects and notifications. Tests inject the creation
// failures and lost buffers (the end of this file).
#pragma once

#include <cstdint>
#include <vector>

#include "win/windef.h"

#ifndef FAILED
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#endif

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_UNINITIALIZED = static_cast<HRESULT>(0x887800AAu);

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSBCAPS_STATIC = 0x2;
constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;
constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  WAVEFORMATEX* lpwfxFormat;
};

struct DsGuid;
using LPCGUID = const DsGuid*;

class IDirectSoundBuffer {
 public:
  ULONG AddRef() { return ++refs_; }
  ULONG Release();
  HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
  // Makes what was written the sound the buffer plays.
  HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
  // A lost buffer comes back empty: its contents must be written again.
  HRESULT Restore();
  // Any byte up to the end; the end itself plays nothing.
  HRESULT SetCurrentPosition(DWORD position);
  HRESULT GetCurrentPosition(DWORD* play, DWORD* write);
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
  HRESULT Stop();
  HRESULT GetStatus(DWORD* status);

  // Stand-in side.
  IDirectSoundBuffer(const WAVEFORMATEX& format, DWORD bytes);
  void Lose() { lost_ = true; }

 private:
  ~IDirectSoundBuffer();
  void DropVoice();
  ULONG refs_ = 1;
  WAVEFORMATEX format_;
  std::vector<std::uint8_t> bytes_;
  int voice_ = 0;
  bool locked_ = false;
  bool lost_ = false;
  bool positioned_ = false;
};

class IDirectSound {
 public:
  ULONG AddRef() { return ++refs_; }
  ULONG Release();
  HRESULT SetCooperativeLevel(HWND window, DWORD level);
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer);

  // Stand-in side.
  IDirectSound();

 private:
  ~IDirectSound();
  ULONG refs_ = 1;
  DWORD level_ = 0;
  bool outputHeld_ = false;
};

using LPDIRECTSOUND = IDirectSound*;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;

// The default device when `device` is null (no other is known).
HRESULT DirectSoundCreate(LPCGUID device, IDirectSound** out, void* outer);

namespace audio {

// The next `count` calls of DirectSoundCreate fail with `error`.
void FailNextDirectSoundCreates(int count, HRESULT error);
// Calls of DirectSoundCreate so far (failed ones too), and devices alive.
int DirectSoundCreateCalls();
int LiveDirectSounds();
// Every buffer alive is lost, as when another program takes the device.
void LoseDirectSoundBuffers();

}  // namespace audio
