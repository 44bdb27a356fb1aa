// Effects and channels on the project's shared mixer. Streams are effects;
// MP3 data is decoded as it plays. Tracker music is not supported
// (Music_Load gives 0). A channel's mixer voice is let go when it is stopped,
// or, once it has played out, at the next play or channel call; a channel let
// go answers as one that has stopped.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "audio/mixer.h"
#include "audio/pcm.h"
#include "platform/hgecore/src/engine.h"

namespace hgecore {

namespace {

const audio::Sound* SoundOf(const Effect& e) { return static_cast<const audio::Sound*>(e.sound.get()); }

// An ID3 tag or an MPEG audio frame header (sync, a layer, a bit rate that
// is not "bad").
bool LooksLikeMp3(const void* data, std::size_t size) {
  const auto* b = static_cast<const std::uint8_t*>(data);
  if (size >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
  return size >= 4 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0 && (b[2] & 0xF0) != 0xF0;
}

}  // namespace

// A sound in memory is checked and, if a WAV file, decoded at once; one
// named by its file is read and decoded when first played (most effects are
// never played in a session), its first bytes saying here that it is a sound.
// MP3 data is always decoded when first played, and then only as far as it
// plays. Anything else is refused.
HEFFECT Engine::Effect_Load(const char* filename, DWORD size) {
  if (!filename) return 0;
  Effect effect;
  bool ok = false;
  if (!size) {
    // Enough for a WAV header or the first frame header after an ID3 tag's start.
    ok = FindResourceHead(filename, 12, [](const std::uint8_t* head, std::size_t n) {
      return audio::LooksLikeWav(head, n) || LooksLikeMp3(head, n);
    });
    effect.unread = true;
  } else {
    const void* data = filename;
    const DWORD length = size;
    if (audio::LooksLikeWav(data, length)) {
      audio::PcmData pcm;
      if (audio::DecodeWav(data, length, &pcm)) effect.sound = audio::MakeSound(pcm);
      ok = effect.sound != nullptr;
    } else if (LooksLikeMp3(data, length)) {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      effect.encoded.assign(bytes, bytes + length);
      ok = true;
    }
  }
  if (!ok) {
    System_Log("Can't load sound%s%s", size ? "" : ": ", size ? "" : filename);
    return 0;
  }
  if (!size) effect.name = filename;
  HEFFECT h = nextEffect_++;
  effects_[h] = std::move(effect);
  return h;
}

bool Engine::DecodeEffect(Effect& e) {
  if (e.sound) return true;
  if (e.unread) {
    e.unread = false;
    DWORD length = 0;
    void* loaded = Resource_Load(e.name.c_str(), &length);
    if (!loaded) {
      System_Log("Can't decode sound: %s", e.name.c_str());
      return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(loaded);
    e.encoded.assign(bytes, bytes + length);
    Resource_Free(loaded);
  }
  if (e.encoded.empty()) return false;
  if (audio::LooksLikeWav(e.encoded.data(), e.encoded.size())) {
    audio::PcmData pcm;
    if (audio::DecodeWav(e.encoded.data(), e.encoded.size(), &pcm)) e.sound = audio::MakeSound(pcm);
  } else {
    e.sound = audio::StreamMp3(std::move(e.encoded));  // decoded as it plays
  }
  e.encoded = {};
  if (!e.sound) System_Log("Can't decode sound%s%s", e.name.empty() ? "" : ": ", e.name.c_str());
  return e.sound != nullptr;
}

void Engine::Effect_Free(HEFFECT eff) {
  auto it = effects_.find(eff);
  if (it == effects_.end()) return;
  for (int voice : it->second.voices) audio::Mixer::Shared().RemoveVoice(voice);
  effects_.erase(it);
}

Effect* Engine::SweepVoices(HCHANNEL chn) {
  audio::Mixer& mixer = audio::Mixer::Shared();
  Effect* owner = nullptr;
  for (auto& entry : effects_) {
    Effect& e = entry.second;
    std::erase_if(e.voices, [&](int v) {
      if (mixer.IsPlaying(v) || mixer.IsPaused(v)) {
        if (v == static_cast<int>(chn)) owner = &e;
        return false;
      }
      mixer.RemoveVoice(v);
      return true;
    });
  }
  return owner;
}

HCHANNEL Engine::Effect_Play(HEFFECT eff) { return Effect_PlayEx(eff, 100, 0, 1.0f, false); }

HCHANNEL Engine::Effect_PlayEx(HEFFECT eff, int volume, int pan, float pitch, bool loop) {
  auto it = effects_.find(eff);
  if (it == effects_.end() || !useSound_ || !DecodeEffect(it->second)) return 0;
  SweepVoices(0);
  audio::Mixer& mixer = audio::Mixer::Shared();
  const audio::Sound* sound = SoundOf(it->second);
  int voice = mixer.AddVoice(std::static_pointer_cast<const audio::Sound>(it->second.sound));
  if (voice <= 0) return 0;
  mixer.SetVolume(voice, static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f);
  mixer.SetPan(voice, static_cast<float>(std::clamp(pan, -100, 100)) / 100.0f);
  mixer.SetRate(voice, sound->rate * static_cast<double>(pitch > 0 ? pitch : 1.0f));
  mixer.SetLoop(voice, loop);
  mixer.Play(voice, true);
  it->second.voices.push_back(voice);
  return static_cast<HCHANNEL>(voice);
}

HMUSIC Engine::Music_Load(const char* filename, DWORD size) {
  System_Log("Can't load music: tracker music is not supported");
  return 0;
}
void Engine::Music_Free(HMUSIC) {}

HSTREAM Engine::Stream_Load(const char* filename, DWORD size) { return Effect_Load(filename, size); }
void Engine::Stream_Free(HSTREAM stream) { Effect_Free(stream); }

const audio::Sound* Engine::ChannelSound(HCHANNEL chn) {
  const Effect* owner = chn ? SweepVoices(chn) : nullptr;
  return owner ? SoundOf(*owner) : nullptr;
}

void Engine::Channel_SetVolume(HCHANNEL chn, int volume) {
  if (ChannelSound(chn))
    audio::Mixer::Shared().SetVolume(static_cast<int>(chn), static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f);
}
void Engine::Channel_Pause(HCHANNEL chn) {
  if (ChannelSound(chn)) audio::Mixer::Shared().Pause(static_cast<int>(chn));
}
void Engine::Channel_Resume(HCHANNEL chn) {
  if (ChannelSound(chn)) audio::Mixer::Shared().Play(static_cast<int>(chn), false);
}
void Engine::Channel_Stop(HCHANNEL chn) {
  if (Effect* owner = chn ? SweepVoices(chn) : nullptr) {
    std::erase(owner->voices, static_cast<int>(chn));
    audio::Mixer::Shared().RemoveVoice(static_cast<int>(chn));
  }
}
void Engine::Channel_StopAll() {
  audio::Mixer& mixer = audio::Mixer::Shared();
  for (auto& [h, e] : effects_) {
    for (int v : e.voices) mixer.RemoveVoice(v);
    e.voices.clear();
  }
}
bool Engine::Channel_IsPlaying(HCHANNEL chn) {
  return ChannelSound(chn) && audio::Mixer::Shared().IsPlaying(static_cast<int>(chn));
}
double Engine::Channel_GetPos(HCHANNEL chn) {
  const audio::Sound* s = ChannelSound(chn);
  if (!s || !s->rate) return -1.0;
  return static_cast<double>(audio::Mixer::Shared().Position(static_cast<int>(chn))) / s->rate;
}
void Engine::Channel_SetPos(HCHANNEL chn, double seconds) {
  const audio::Sound* s = ChannelSound(chn);
  if (!s || seconds < 0) return;
  audio::Mixer::Shared().SetPosition(static_cast<int>(chn), static_cast<std::size_t>(seconds * s->rate));
}

}  // namespace hgecore
