// Our libbass.so: the BASS 2.3 calls the sound wrapper makes, on the shared
// mixer. Samples load from WAV data; MP3 (and WAV) decode through decode-only
// streams. Music modules, slides, configuration and device names are refused.
#include "audio/bass.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "audio/mixer.h"
#include "audio/pcm.h"

// Turns calls on numeric handles into operations on mixer voices and on fully decoded byte
// buffers. A sample holds a sound with its defaults, and each of its channels is one mixer voice
// playing that sound; a decode stream has no voice and is only read out. Decoded bytes can thus go
// from a stream into the buffer of BASS_SampleCreate, become a sample, and play on a channel of
// it. BASS_Init must come first, as no handle is given out before it. One State is shared under
// one non-recursive lock: exported functions that use it take the lock, helpers expect it held, so
// exported functions must not call one another.
#define BASS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using audio::Mixer;
using audio::PcmData;

// One playback of a sample. Its volume (0 to 100) and pan (-100 to 100) are kept here in the
// caller's units and divided by 100 for the mixer.
struct Channel {
  int voice = 0;
  // The owning sample. It stays in State::samples as long as this channel exists, which is why the
  // lookups with at() do not throw.
  HSAMPLE sample = 0;
  DWORD freq = 0;
  int volume = 100;
  int pan = 0;
  DWORD flags = 0;
};

// A loaded sound with the defaults its channels start from. The list of channels lets the whole
// group be removed together with the sample.
struct Sample {
  audio::SoundPtr sound;
  // The lengths and flags here describe the data as the caller sees it, 8-bit or 16-bit, though
  // the mixer holds 16-bit frames in either case.
  BASS_SAMPLE info{};
  std::vector<HCHANNEL> channels;
};

// A sound decoded completely when the stream is created; reading only moves a byte position
// through it.
struct Stream {
  PcmData pcm;  // at the stream's output resolution
  std::size_t pos = 0;
  DWORD flags = 0;
  DWORD ctype = 0;
  DWORD origres = 0;
  // The rate the caller last set, reported back on request. Conversions between time and bytes use
  // pcm.rate, which does not change.
  DWORD freq = 0;
  int volume = 100;
  int pan = 0;
};

// The buffer handed to the caller between BASS_SampleCreate and BASS_SampleCreateDone. There is
// one, so only one sample can be under construction at a time.
struct PendingSample {
  std::vector<std::uint8_t> data;
  BASS_SAMPLE info{};
  bool active = false;
};

struct State {
  std::mutex lock;
  bool initialized = false;
  // Set only when BASS_Init acquired the mixer's output, so that BASS_Free releases exactly what
  // was taken.
  bool outputHeld = false;
  // While false, BASS_ChannelPlay refuses to start anything.
  bool started = true;
  // One counter serves samples, channels and streams, so functions that accept a channel or a
  // stream can look in one map and then the other.
  DWORD next = 1;
  std::map<HSAMPLE, Sample> samples;
  std::map<HCHANNEL, Channel> channels;
  std::map<HSTREAM, Stream> streams;
  // Mixer voice ids, not channel handles, of the playbacks BASS_Pause interrupted and BASS_Start
  // has to resume.
  std::set<int> pausedByOutput;
  PendingSample pending;
};

// Lives as long as the library stays loaded.
State& S() {
  static State s;
  return s;
}

// Zero is the failure value of every function that returns a handle, so the counter skips it when
// it wraps.
DWORD NewHandle(State& s) {
  DWORD h = s.next++;
  if (s.next == 0) s.next = 1;
  return h;
}

Mixer& M() { return Mixer::Shared(); }

// Points *data and *size at the input bytes without copying memory input. For a file they point
// into *owned, which must therefore outlive every use of *data.
bool ReadInput(BOOL mem, const void* file, DWORD offset, DWORD length, std::vector<std::uint8_t>* owned,
               const std::uint8_t** data, std::size_t* size) {
  if (!file) return false;
  if (mem) {
    // A bare pointer carries no size, so memory input needs a length. For a file, zero means
    // everything from the offset on.
    if (length == 0) return false;
    *data = static_cast<const std::uint8_t*>(file) + offset;
    *size = length;
    return true;
  }
  std::ifstream in(static_cast<const char*>(file), std::ios::binary);
  if (!in) return false;
  owned->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Also turns away an empty file, where 0 >= 0 holds.
  if (offset >= owned->size()) return false;
  *data = owned->data() + offset;
  *size = owned->size() - offset;
  // A length beyond the end of the file is cut to what is there: 1000 bytes with offset 200 and
  // length 900 give 800.
  if (length && length < *size) *size = length;
  return true;
}

// Converts decoded data to the resolution and channel count a handle asked for.
PcmData Reshape(const PcmData& in, bool eightBit, bool mono) {
  PcmData out;
  out.rate = in.rate;
  // Mono input stays mono even when mono was not asked for; nothing is widened to stereo.
  out.channels = (mono || in.channels == 1) ? 1 : 2;
  out.bits = eightBit ? 8 : 16;
  std::size_t frames = in.FrameCount();
  out.bytes.resize(frames * out.FrameBytes());
  // Reads one sample on the 16-bit scale whatever the input resolution, so mixing and output need
  // a single form. An 8-bit 200 becomes (200 - 128) << 8 = 18432, and writing it back as 8-bit
  // gives (18432 >> 8) + 128 = 200.
  auto get = [&](std::size_t frame, int ch) -> int {
    std::size_t i = frame * in.channels + std::min<int>(ch, in.channels - 1);
    return in.bits == 8 ? (int(in.bytes[i]) - 128) << 8 : std::int16_t(in.bytes[2 * i] | in.bytes[2 * i + 1] << 8);
  };
  std::size_t o = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    for (int ch = 0; ch < out.channels; ++ch) {
      // Stereo folds to mono by averaging, which cannot leave the 16-bit range: 1000 and -400 give
      // 300.
      int v = (out.channels == 1 && in.channels == 2) ? (get(f, 0) + get(f, 1)) / 2 : get(f, ch);
      if (eightBit) {
        out.bytes[o++] = std::uint8_t((v >> 8) + 128);
      } else {
        // Low byte first, the order PcmData defines for 16-bit samples.
        out.bytes[o++] = std::uint8_t(v & 0xFF);
        out.bytes[o++] = std::uint8_t((v >> 8) & 0xFF);
      }
    }
  }
  return out;
}

// Registers shaped data as a sample. `origres` is the resolution before any conversion, and
// `flags` must agree with pcm.bits, because FrameBytesOf later derives the frame size from the
// flags.
HSAMPLE AddSample(State& s, const PcmData& pcm, DWORD max, DWORD flags, DWORD origres) {
  Sample smp;
  smp.sound = audio::MakeSound(pcm);
  // No handle has been used yet, so a failure leaves the state as it was.
  if (!smp.sound) return 0;
  smp.info.freq = pcm.rate;
  smp.info.volume = 100;
  smp.info.pan = 0;
  smp.info.flags = flags;
  smp.info.length = DWORD(pcm.bytes.size());
  smp.info.max = max;
  smp.info.origres = origres;
  smp.info.chans = pcm.channels;
  HSAMPLE h = NewHandle(s);
  s.samples.emplace(h, std::move(smp));
  return h;
}

// Puts a new or reused channel back to its sample's settings, so nothing of the previous
// playback's volume, pan, rate or loop carries over. The voice ends up stopped and rewound; the
// caller still has to play it.
void ApplyDefaults(Channel& c, const Sample& smp) {
  c.freq = smp.info.freq;
  c.volume = int(smp.info.volume);
  c.pan = smp.info.pan;
  c.flags = smp.info.flags;
  M().Stop(c.voice);
  M().SetRate(c.voice, c.freq);
  M().SetVolume(c.voice, c.volume / 100.0f);
  M().SetPan(c.voice, c.pan / 100.0f);
  M().SetLoop(c.voice, c.flags & BASS_SAMPLE_LOOP);
}

// Removes a sample and all its channels. The channels have to go first, since each looks up its
// sample by handle and must not outlive it.
void FreeSampleLocked(State& s, HSAMPLE h) {
  auto it = s.samples.find(h);
  if (it == s.samples.end()) return;
  for (HCHANNEL ch : it->second.channels) {
    auto c = s.channels.find(ch);
    if (c != s.channels.end()) {
      M().RemoveVoice(c->second.voice);
      // A removed voice must not stay listed for BASS_Start to resume.
      s.pausedByOutput.erase(c->second.voice);
      s.channels.erase(c);
    }
  }
  s.samples.erase(it);
}

// Gives the size of one frame in the caller's bytes and the data's own rate, not a rate set later
// on the channel. Returns 0 for an unknown handle and then leaves *freq alone, so callers preset
// it to 0.
DWORD FrameBytesOf(const State& s, DWORD handle, DWORD* freq) {
  if (auto c = s.channels.find(handle); c != s.channels.end()) {
    const Sample& smp = s.samples.at(c->second.sample);
    *freq = smp.info.freq;
    // Taken from the sample's flags, because BASS_ChannelSetFlags can replace those of the
    // channel. 16-bit stereo gives 2 * 2 = 4.
    return smp.info.chans * ((smp.info.flags & BASS_SAMPLE_8BITS) ? 1 : 2);
  }
  if (auto st = s.streams.find(handle); st != s.streams.end()) {
    *freq = st->second.pcm.rate;
    return DWORD(st->second.pcm.FrameBytes());
  }
  return 0;
}

}  // namespace

BASS_EXPORT DWORD BASS_GetVersion() { return kBassVersion; }

BASS_EXPORT char* BASS_GetDeviceDescription(DWORD) { return nullptr; }

// A second call without BASS_Free fails. `freq` has no effect, as the mixer runs at its own fixed
// rate.
BASS_EXPORT BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* clsid) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.initialized || device < -1) return FALSE;
  // Device 0 works without acquiring output: samples, channels and streams can be made, but this
  // library does not keep a sound device open for them.
  if (device != 0) {
    if (!M().AcquireOutput()) return FALSE;
    s.outputHeld = true;
  }
  s.initialized = true;
  s.started = true;
  return TRUE;
}

// Invalidates every handle and the buffer of an unfinished BASS_SampleCreate. Voices are removed
// before the output is released.
BASS_EXPORT BOOL BASS_Free() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized) return FALSE;
  while (!s.samples.empty()) FreeSampleLocked(s, s.samples.begin()->first);
  s.streams.clear();
  s.pending = {};
  s.pausedByOutput.clear();
  if (s.outputHeld) M().ReleaseOutput();
  s.outputHeld = false;
  s.initialized = false;
  return TRUE;
}

BASS_EXPORT BOOL BASS_Start() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized) return FALSE;
  // Resumes from the kept position, where a restart would play from the beginning.
  for (int v : s.pausedByOutput) M().Play(v, false);
  s.pausedByOutput.clear();
  s.started = true;
  return TRUE;
}

// Pauses and remembers only voices playing now. A channel the caller had paused is not listed, so
// BASS_Start leaves it paused.
BASS_EXPORT BOOL BASS_Pause() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized) return FALSE;
  for (auto& [h, c] : s.channels) {
    if (M().IsPlaying(c.voice)) {
      M().Pause(c.voice);
      s.pausedByOutput.insert(c.voice);
    }
  }
  s.started = false;
  return TRUE;
}

BASS_EXPORT BOOL BASS_Stop() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized) return FALSE;
  for (auto& [h, c] : s.channels) M().Stop(c.voice);
  // Stopped voices are rewound, so unlike after BASS_Pause there is nothing for BASS_Start to
  // resume.
  s.pausedByOutput.clear();
  s.started = false;
  return TRUE;
}

BASS_EXPORT DWORD BASS_SetConfig(DWORD, DWORD) { return DWORD(-1); }

// Decodes, converts to the resolution and channels in `flags`, and registers the result. `max`
// limits how many channels may exist for the sample; any failure returns 0.
BASS_EXPORT HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max, DWORD flags) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized || max < 1 || max > 65535) return 0;
  std::vector<std::uint8_t> owned;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!ReadInput(mem, file, offset, length, &owned, &data, &size)) return 0;
  // Samples load from WAV only; other formats go through a decode stream.
  PcmData pcm;
  if (!audio::DecodeWav(data, size, &pcm)) return 0;
  PcmData shaped = Reshape(pcm, flags & BASS_SAMPLE_8BITS, flags & BASS_SAMPLE_MONO);
  // The file's resolution is passed on from before the conversion, so a 16-bit file loaded as
  // 8-bit still reports 16.
  return AddSample(s, shaped, max, flags, pcm.bits);
}

// Returns a zeroed buffer of `length` bytes for the caller to fill with raw samples before
// BASS_SampleCreateDone. Calling it again first discards the earlier buffer, whose pointer must no
// longer be used.
BASS_EXPORT void* BASS_SampleCreate(DWORD length, DWORD freq, DWORD chans, DWORD max, DWORD flags) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized || length == 0 || length > audio::kMaxDecodedBytes || freq < 100 || freq > 192000 ||
      (chans != 1 && chans != 2) || max < 1 || max > 65535)
    return nullptr;
  s.pending.data.assign(length, 0);
  s.pending.info = {};
  s.pending.info.freq = freq;
  s.pending.info.chans = chans;
  s.pending.info.max = max;
  s.pending.info.flags = flags;
  s.pending.active = true;
  return s.pending.data.data();
}

// Takes the filled buffer over as a sample. The pointer from BASS_SampleCreate is dead afterwards,
// and the pending state is used up even when this returns 0.
BASS_EXPORT HSAMPLE BASS_SampleCreateDone() {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.initialized || !s.pending.active) return 0;
  PcmData pcm;
  pcm.rate = s.pending.info.freq;
  pcm.channels = std::uint16_t(s.pending.info.chans);
  pcm.bits = (s.pending.info.flags & BASS_SAMPLE_8BITS) ? 8 : 16;
  pcm.bytes = std::move(s.pending.data);
  // Drops an incomplete last frame: 1002 bytes of 16-bit stereo hold 250 frames of 4 bytes, so
  // 1000 remain.
  pcm.bytes.resize(pcm.FrameCount() * pcm.FrameBytes());
  // Copied out before the next line clears them.
  DWORD max = s.pending.info.max, flags = s.pending.info.flags;
  s.pending = {};
  return AddSample(s, pcm, max, flags, pcm.bits);
}

BASS_EXPORT BOOL BASS_SampleGetInfo(HSAMPLE handle, BASS_SAMPLE* info) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.samples.find(handle);
  if (it == s.samples.end() || !info) return FALSE;
  *info = it->second.info;
  return TRUE;
}

// Finds a channel to play the sample on, in three steps: an idle one, a new one, then one taken
// from a running playback if the sample's flags allow it and `onlynew` is not set. Whichever is
// returned has the sample's defaults and is not playing.
BASS_EXPORT HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlynew) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = s.samples.find(handle);
  if (it == s.samples.end()) return 0;
  Sample& smp = it->second;
  // A finished playback is reused first, then a new one while under the limit.
  for (HCHANNEL ch : smp.channels) {
    Channel& c = s.channels.at(ch);
    // A paused playback counts as in use, since its position would be lost if it were reused here.
    if (!M().IsPlaying(c.voice) && !M().IsPaused(c.voice)) {
      ApplyDefaults(c, smp);
      return ch;
    }
  }
  if (smp.channels.size() < smp.info.max) {
    Channel c;
    c.sample = handle;
    c.voice = M().AddVoice(smp.sound);
    if (!c.voice) return 0;
    ApplyDefaults(c, smp);
    HCHANNEL h = NewHandle(s);
    s.channels.emplace(h, c);
    smp.channels.push_back(h);
    return h;
  }
  if (onlynew) return 0;
  HCHANNEL victim = 0;
  if (smp.info.flags & BASS_SAMPLE_OVER_VOL) {
    // Starts above the highest volume of 100, so the first channel is always a candidate. Of
    // equals the earliest wins: volumes 80, 30, 30 pick the second.
    int lowest = 1000;
    for (HCHANNEL ch : smp.channels) {
      if (s.channels.at(ch).volume < lowest) {
        lowest = s.channels.at(ch).volume;
        victim = ch;
      }
    }
  } else if (smp.info.flags & BASS_SAMPLE_OVER_POS) {
    std::size_t furthest = 0;
    for (HCHANNEL ch : smp.channels) {
      std::size_t p = M().Position(s.channels.at(ch).voice);
      // The first channel is taken even at position 0; after that only a strictly further one
      // replaces it.
      if (!victim || p > furthest) {
        furthest = p;
        victim = ch;
      }
    }
  }
  // Without an override flag nothing is interrupted, and the caller gets no channel.
  if (!victim) return 0;
  ApplyDefaults(s.channels.at(victim), smp);
  return victim;
}

BASS_EXPORT BOOL BASS_SampleFree(HSAMPLE handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!s.samples.count(handle)) return FALSE;
  FreeSampleLocked(s, handle);
  return TRUE;
}

// Loading gives out no handle, so the functions after it have nothing to work on and return their
// failure values.
BASS_EXPORT HMUSIC BASS_MusicLoad(BOOL, const void*, DWORD, DWORD, DWORD, DWORD) { return 0; }
BASS_EXPORT BOOL BASS_MusicFree(HMUSIC) { return FALSE; }
BASS_EXPORT DWORD BASS_MusicGetOrders(HMUSIC) { return DWORD(-1); }
BASS_EXPORT DWORD BASS_MusicGetOrderPosition(HMUSIC) { return DWORD(-1); }
BASS_EXPORT DWORD BASS_MusicSetAttribute(HMUSIC, DWORD, DWORD) { return DWORD(-1); }
BASS_EXPORT DWORD BASS_MusicGetAttribute(HMUSIC, DWORD) { return DWORD(-1); }

// Decodes the whole input now, so format errors show up here as 0 and later reads are plain
// copies.
BASS_EXPORT HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  // Only decoding streams: the clients copy their data into samples.
  if (!s.initialized || !(flags & BASS_STREAM_DECODE)) return 0;
  std::vector<std::uint8_t> owned;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  if (!ReadInput(mem, file, offset, length, &owned, &data, &size)) return 0;
  PcmData pcm;
  if (!audio::DecodeSound(data, size, &pcm)) return 0;
  Stream st;
  st.ctype = audio::LooksLikeWav(data, size) ? BASS_CTYPE_STREAM_WAV : BASS_CTYPE_STREAM_MP3;
  // Recorded before Reshape, which may change the resolution.
  st.origres = pcm.bits;
  st.pcm = Reshape(pcm, flags & BASS_SAMPLE_8BITS, flags & BASS_SAMPLE_MONO);
  st.flags = flags;
  st.freq = pcm.rate;
  HSTREAM h = NewHandle(s);
  s.streams.emplace(h, std::move(st));
  return h;
}

BASS_EXPORT BOOL BASS_StreamFree(HSTREAM handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return s.streams.erase(handle) ? TRUE : FALSE;
}

BASS_EXPORT BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (!info) return FALSE;
  if (auto st = s.streams.find(handle); st != s.streams.end()) {
    *info = {st->second.pcm.rate, st->second.pcm.channels, st->second.flags, st->second.ctype, st->second.origres};
    return TRUE;
  }
  if (auto c = s.channels.find(handle); c != s.channels.end()) {
    const BASS_SAMPLE& si = s.samples.at(c->second.sample).info;
    *info = {c->second.freq, si.chans, c->second.flags, BASS_CTYPE_SAMPLE, si.origres};
    return TRUE;
  }
  return FALSE;
}

BASS_EXPORT BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto put = [&](DWORD f, int v, int p) {
    if (freq) *freq = f;
    if (volume) *volume = DWORD(v);
    if (pan) *pan = p;
    return TRUE;
  };
  if (auto c = s.channels.find(handle); c != s.channels.end()) return put(c->second.freq, c->second.volume, c->second.pan);
  if (auto st = s.streams.find(handle); st != s.streams.end()) return put(st->second.freq, st->second.volume, st->second.pan);
  return FALSE;
}

// Applies only the values in range as a request for change: freq 0 restores the default rate, a
// negative freq or volume and a pan below -100 keep the current one. So (50, 250, -101) sets rate
// 100 and volume 100 and leaves the pan.
BASS_EXPORT BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto apply = [&](DWORD& f, int& v, int& p, DWORD defaultFreq) {
    if (freq == 0) f = defaultFreq;
    else if (freq > 0) f = DWORD(std::clamp(freq, 100, 100000));
    if (volume >= 0) v = std::min(volume, 100);
    if (pan >= -100) p = std::min(pan, 100);
  };
  if (auto c = s.channels.find(handle); c != s.channels.end()) {
    Channel& ch = c->second;
    apply(ch.freq, ch.volume, ch.pan, s.samples.at(ch.sample).info.freq);
    M().SetRate(ch.voice, ch.freq);
    M().SetVolume(ch.voice, ch.volume / 100.0f);
    M().SetPan(ch.voice, ch.pan / 100.0f);
    return TRUE;
  }
  if (auto st = s.streams.find(handle); st != s.streams.end()) {
    // Stored for BASS_ChannelGetAttributes only; the decoded bytes stay as they are.
    apply(st->second.freq, st->second.volume, st->second.pan, st->second.pcm.rate);
    return TRUE;
  }
  return FALSE;
}

BASS_EXPORT BOOL BASS_ChannelSlideAttributes(DWORD, int, int, int, DWORD) { return FALSE; }
BASS_EXPORT DWORD BASS_ChannelIsSliding(DWORD) { return 0; }

BASS_EXPORT BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (auto c = s.channels.find(handle); c != s.channels.end()) {
    // All flags are replaced, but only the loop flag reaches the mixer.
    c->second.flags = flags;
    M().SetLoop(c->second.voice, flags & BASS_SAMPLE_LOOP);
    return TRUE;
  }
  if (auto st = s.streams.find(handle); st != s.streams.end()) {
    // The data has already been converted, so the flags that describe its form are kept and only
    // looping can change.
    st->second.flags = (st->second.flags & (BASS_STREAM_DECODE | BASS_SAMPLE_8BITS | BASS_SAMPLE_MONO)) |
                       (flags & BASS_SAMPLE_LOOP);
    return TRUE;
  }
  return FALSE;
}

// Copies the next bytes and advances the position. With 10 bytes left, a request for 16 returns 10
// and the following one returns -1, which is how a reader sees the end.
BASS_EXPORT DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto st = s.streams.find(handle);
  // Only raw sample data; FFT and level requests (high flag bits) are refused.
  if (st == s.streams.end() || !buffer || (length & 0x80000000u)) return DWORD(-1);
  Stream& str = st->second;
  std::size_t left = str.pcm.bytes.size() - str.pos;
  if (left == 0) return DWORD(-1);
  std::size_t n = std::min<std::size_t>(length, left);
  std::copy_n(str.pcm.bytes.data() + str.pos, n, static_cast<std::uint8_t*>(buffer));
  str.pos += n;
  return DWORD(n);
}

BASS_EXPORT BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto c = s.channels.find(handle);
  // Streams have no voice and fail here too.
  if (c == s.channels.end() || !s.started) return FALSE;
  M().Play(c->second.voice, restart);
  return TRUE;
}

BASS_EXPORT BOOL BASS_ChannelPause(DWORD handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto c = s.channels.find(handle);
  if (c == s.channels.end() || !M().IsPlaying(c->second.voice)) return FALSE;
  M().Pause(c->second.voice);
  return TRUE;
}

BASS_EXPORT BOOL BASS_ChannelStop(DWORD handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  auto c = s.channels.find(handle);
  // For a stream this succeeds without effect and keeps its read position.
  if (c == s.channels.end()) return s.streams.count(handle) ? TRUE : FALSE;
  M().Stop(c->second.voice);
  // Otherwise the next BASS_Start would play a channel that was stopped while the output was
  // paused.
  s.pausedByOutput.erase(c->second.voice);
  return TRUE;
}

// A stream counts as playing while it has unread data. An unknown handle looks the same as a
// stopped one.
BASS_EXPORT DWORD BASS_ChannelIsActive(DWORD handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (auto c = s.channels.find(handle); c != s.channels.end()) {
    if (M().IsPlaying(c->second.voice)) return BASS_ACTIVE_PLAYING;
    return M().IsPaused(c->second.voice) ? BASS_ACTIVE_PAUSED : BASS_ACTIVE_STOPPED;
  }
  if (auto st = s.streams.find(handle); st != s.streams.end())
    return st->second.pos < st->second.pcm.bytes.size() ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
  return BASS_ACTIVE_STOPPED;
}

// In bytes of the converted data, the same unit the position functions use; -1 for an unknown
// handle.
BASS_EXPORT QWORD BASS_ChannelGetLength(DWORD handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (auto st = s.streams.find(handle); st != s.streams.end()) return st->second.pcm.bytes.size();
  if (auto c = s.channels.find(handle); c != s.channels.end()) return s.samples.at(c->second.sample).info.length;
  return QWORD(-1);
}

BASS_EXPORT QWORD BASS_ChannelGetPosition(DWORD handle) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  if (auto st = s.streams.find(handle); st != s.streams.end()) return st->second.pos;
  DWORD freq = 0, fb = FrameBytesOf(s, handle, &freq);
  if (!fb) return QWORD(-1);
  // The mixer counts frames, callers count bytes: frame 1000 of a 16-bit stereo sample is byte
  // 4000.
  return QWORD(M().Position(s.channels.at(handle).voice)) * fb;
}

BASS_EXPORT BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  DWORD freq = 0, fb = FrameBytesOf(s, handle, &freq);
  // Settles unknown handles first, so the divisions by fb and the at() below are valid.
  if (!fb) return FALSE;
  if (auto st = s.streams.find(handle); st != s.streams.end()) {
    // The end itself is allowed; the next read then returns -1.
    if (pos > st->second.pcm.bytes.size()) return FALSE;
    // Rounds down to a whole frame, so reading does not start between two channels or in the
    // middle of a sample: 1003 with 4-byte frames becomes 1000.
    st->second.pos = std::size_t(pos - pos % fb);
    return TRUE;
  }
  M().SetPosition(s.channels.at(handle).voice, std::size_t(pos / fb));
  return TRUE;
}

BASS_EXPORT QWORD BASS_ChannelSeconds2Bytes(DWORD handle, float pos) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  DWORD freq = 0, fb = FrameBytesOf(s, handle, &freq);
  double frames = double(pos) * freq;
  // Written as a negated comparison so that NaN is refused along with negative times. The upper
  // limit keeps the conversion to an integer within range.
  if (!fb || !(frames >= 0) || frames > 1e15) return QWORD(-1);
  // Cuts to whole frames before scaling: 0.5 s at 44100 Hz in 16-bit stereo is 22050 frames, 88200
  // bytes.
  return QWORD(frames) * fb;
}

BASS_EXPORT float BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  DWORD freq = 0, fb = FrameBytesOf(s, handle, &freq);
  if (!fb || !freq) return -1.0f;
  // The integer division drops a partial frame, so 88203 bytes at 4 per frame and 44100 Hz still
  // give 0.5.
  return float(double(pos / fb) / freq);
}
