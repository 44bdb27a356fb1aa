// The DirectSound subset on the shared mixer: each buffer's written PCM
// becomes one mixer voice.

#include "audio/dsound.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "audio/mixer.h"
#include "audio/pcm.h"

namespace {

// Implements DirectSound devices and buffers over the shared mixer. A caller sets a cooperative
// level, creates a buffer, writes into its bytes between Lock and Unlock, and Unlock turns the
// whole content into a new mixer voice. Play, Stop and the position calls act on that voice, and
// voice_ is 0 while there is none. A lost buffer refuses Lock, Play and SetCurrentPosition until
// Restore. The functions at the end steer and count device creation and lose the live buffers
// through two process-wide records.
struct Faults {
  std::atomic<int> failures{0};
  std::atomic<HRESULT> error{DSERR_NODRIVER};
  std::atomic<int> calls{0};
  std::atomic<int> live{0};
};
Faults& TheFaults() {
  static Faults faults;
  return faults;
}

// The buffers alive, for a test to lose them all.
struct Buffers {
  std::mutex lock;
  std::set<IDirectSoundBuffer*> alive;
};
Buffers& TheBuffers() {
  static Buffers buffers;
  return buffers;
}

constexpr DWORD kMaxBufferBytes = 64u << 20;

}  // namespace

HRESULT DirectSoundCreate(LPCGUID device, IDirectSound** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  ++TheFaults().calls;
  if (device || outer) return DSERR_INVALIDPARAM;
  int left = TheFaults().failures.load();
  // Takes one pending failure atomically; a failed exchange reloads left, so concurrent calls
  // never use up the same one. With failures at 2, two calls fail and the third sees 0 and goes
  // on.
  while (left > 0 && !TheFaults().failures.compare_exchange_weak(left, left - 1)) {
  }
  if (left > 0) return TheFaults().error.load();
  *out = new IDirectSound();
  return DS_OK;
}

// ---- the device --------------------------------------------------------------------------

IDirectSound::IDirectSound() {
  // A device is created even when no output could be acquired; the result is kept so that the
  // destructor releases only what was taken.
  outputHeld_ = audio::Mixer::Shared().AcquireOutput();
  ++TheFaults().live;
}

IDirectSound::~IDirectSound() {
  if (outputHeld_) audio::Mixer::Shared().ReleaseOutput();
  --TheFaults().live;
}

ULONG IDirectSound::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND, DWORD level) {
  if (level < DSSCL_NORMAL || level > 3) return DSERR_INVALIDPARAM;
  level_ = level;
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (!desc || outer || desc->dwSize < sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
  if (level_ == 0) return DSERR_UNINITIALIZED;
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
  const WAVEFORMATEX* f = desc->lpwfxFormat;
  if (!f || desc->dwBufferBytes == 0 || desc->dwBufferBytes > kMaxBufferBytes) return DSERR_INVALIDPARAM;
  // The block align must match the other fields, 4 for 16-bit stereo. It is therefore never 0,
  // which the divisions by it in the buffer methods rely on.
  if (f->wFormatTag != WAVE_FORMAT_PCM || (f->nChannels != 1 && f->nChannels != 2) ||
      (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) || f->nSamplesPerSec < 100 || f->nSamplesPerSec > 200000 ||
      f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8)
    return DSERR_BADFORMAT;
  *out = new IDirectSoundBuffer(*f, desc->dwBufferBytes);
  return DS_OK;
}

// ---- buffers -----------------------------------------------------------------------------

IDirectSoundBuffer::IDirectSoundBuffer(const WAVEFORMATEX& format, DWORD bytes)
    : format_(format), bytes_(bytes, format.wBitsPerSample == 8 ? 0x80 : 0) {
  std::lock_guard<std::mutex> g(TheBuffers().lock);
  // Registered so that LoseDirectSoundBuffers can reach it; the destructor takes it out again
  // under the same lock.
  TheBuffers().alive.insert(this);
}

IDirectSoundBuffer::~IDirectSoundBuffer() {
  DropVoice();
  std::lock_guard<std::mutex> g(TheBuffers().lock);
  TheBuffers().alive.erase(this);
}

ULONG IDirectSoundBuffer::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

void IDirectSoundBuffer::DropVoice() {
  if (voice_) audio::Mixer::Shared().RemoveVoice(voice_);
  voice_ = 0;
}

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                                 DWORD flags) {
  // Only one lock may be open at a time.
  if (!part1 || !bytes1 || locked_) return DSERR_INVALIDPARAM;
  if (lost_) return DSERR_BUFFERLOST;
  const DWORD size = static_cast<DWORD>(bytes_.size());
  if (flags & DSBLOCK_ENTIREBUFFER) offset = 0, bytes = size;
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  // A lock running past the end wraps to the start, as in a ring.
  const DWORD first = std::min(bytes, size - offset);
  *part1 = bytes_.data() + offset;
  *bytes1 = first;
  // With 1000 bytes, an offset of 900 and a length of 300, part one is the last 100 bytes and part
  // two the first 200.
  if (part2) *part2 = first < bytes ? bytes_.data() : nullptr;
  if (bytes2) *bytes2 = bytes - first;
  // A wrapping lock needs both second-part pointers. The refusal comes before locked_ is set, so
  // no Unlock is owed.
  if (first < bytes && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
  locked_ = true;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void*, DWORD, void*, DWORD) {
  if (!locked_) return DSERR_INVALIDCALL;
  locked_ = false;
  audio::PcmData pcm;
  pcm.rate = format_.nSamplesPerSec;
  pcm.channels = format_.nChannels;
  pcm.bits = format_.wBitsPerSample;
  // The whole buffer is copied, not just the part that was locked, which is why the arguments of
  // Unlock are ignored.
  pcm.bytes = bytes_;
  pcm.bytes.resize(pcm.bytes.size() / format_.nBlockAlign * format_.nBlockAlign);
  audio::Mixer& mixer = audio::Mixer::Shared();
  // State and position are read before DropVoice, because voice_ is 0 afterwards and the old voice
  // can no longer be asked.
  const bool playing = voice_ && mixer.IsPlaying(voice_);
  const std::size_t at = voice_ ? mixer.Position(voice_) : 0;
  DropVoice();
  // If no sound can be made, voice_ stays 0 and the call still succeeds; Play then does nothing.
  if (audio::SoundPtr sound = audio::MakeSound(pcm)) {
    voice_ = mixer.AddVoice(sound);
    mixer.SetPosition(voice_, at);
    if (playing) mixer.Play(voice_, false);
  }
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore() {
  if (!lost_) return DS_OK;
  lost_ = false;
  DropVoice();
  // Silence is 0x80 for 8-bit samples, which are unsigned, and 0 for 16-bit ones. With the voice
  // dropped, the buffer stays mute until it is written and unlocked again.
  std::fill(bytes_.begin(), bytes_.end(), format_.wBitsPerSample == 8 ? 0x80 : 0);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
  if (lost_) return DSERR_BUFFERLOST;
  if (position > bytes_.size()) return DSERR_INVALIDPARAM;
  // The mixer counts frames, so the byte position is rounded down: 10 with a block align of 4
  // becomes frame 2, read back as byte 8.
  if (voice_) audio::Mixer::Shared().SetPosition(voice_, position / format_.nBlockAlign);
  positioned_ = true;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
  // Frames are turned back into bytes and capped at the buffer size. Both cursors report the same
  // place, and 0 without a voice.
  const std::size_t at = voice_ ? audio::Mixer::Shared().Position(voice_) * format_.nBlockAlign : 0;
  if (play) *play = static_cast<DWORD>(std::min(at, bytes_.size()));
  if (write) *write = static_cast<DWORD>(std::min(at, bytes_.size()));
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD, DWORD, DWORD flags) {
  if (lost_) return DSERR_BUFFERLOST;
  // Nothing has been unlocked yet, or the content was dropped by Restore; this counts as success
  // without a sound.
  if (!voice_) return DS_OK;
  audio::Mixer& mixer = audio::Mixer::Shared();
  mixer.SetLoop(voice_, (flags & DSBPLAY_LOOPING) != 0);
  // A sound that ran to its end starts again from the top, unless a
  // position was set since.
  if (!positioned_ && !mixer.IsPlaying(voice_) && mixer.Position(voice_) >= bytes_.size() / format_.nBlockAlign)
    mixer.SetPosition(voice_, 0);
  // A set position holds off the rewind for one Play only.
  positioned_ = false;
  mixer.Play(voice_, false);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
  // Stopping keeps the position, unlike the mixer's stop.
  if (voice_) audio::Mixer::Shared().Pause(voice_);
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = 0;
  if (lost_) *status |= DSBSTATUS_BUFFERLOST;
  audio::Mixer& mixer = audio::Mixer::Shared();
  // Stop merely pauses the voice, so a paused one must not be reported as playing.
  if (voice_ && mixer.IsPlaying(voice_) && !mixer.IsPaused(voice_)) *status |= DSBSTATUS_PLAYING;
  return DS_OK;
}

namespace audio {

void FailNextDirectSoundCreates(int count, HRESULT error) {
  // The error is stored before the count, so a create on another thread that takes one of these
  // failures already finds the new code.
  TheFaults().error = error;
  TheFaults().failures = count;
}
int DirectSoundCreateCalls() { return TheFaults().calls; }
int LiveDirectSounds() { return TheFaults().live; }
void LoseDirectSoundBuffers() {
  // Held for the whole walk, so a buffer being destroyed on another thread waits at its erase
  // until the loop is done.
  std::lock_guard<std::mutex> g(TheBuffers().lock);
  for (IDirectSoundBuffer* buffer : TheBuffers().alive) buffer->Lose();
}

}  // namespace audio
