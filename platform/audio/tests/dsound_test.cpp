// The DirectSound subset on the shared mixer: what a static buffer holds is
// heard from the position set, once or looped; lost buffers refuse until
// restored and come back empty; creation failures are injected.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/dsound.h"
#include "audio/mixer.h"

namespace {

using audio::Mixer;

constexpr DWORD kFrames = 400;

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer::Shared().SetSink(Mixer::Sink::Capture);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
    ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
  }
  void TearDown() override {
    if (buffer_) buffer_->Release();
    ds_->Release();
    audio::FailNextDirectSoundCreates(0, DS_OK);
  }
  // 16-bit mono at the mixer's rate: the first half at +8000, the second at -8000.
  HRESULT MakeBuffer() {
    format_ = WAVEFORMATEX{WAVE_FORMAT_PCM, 1, Mixer::kRate, Mixer::kRate * 2, 2, 16, 0};
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, kFrames * 2, 0, &format_};
    return ds_->CreateSoundBuffer(&desc, &buffer_, nullptr);
  }
  HRESULT Fill() {
    void* p = nullptr;
    DWORD n = 0;
    const HRESULT hr = buffer_->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    if (hr != DS_OK) return hr;
    auto* s = static_cast<std::int16_t*>(p);
    for (DWORD i = 0; i < n / 2; ++i) s[i] = i < kFrames / 2 ? 8000 : -8000;
    return buffer_->Unlock(p, n, nullptr, 0);
  }
  // Left channel of the next frames.
  std::vector<int> Hear(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    Mixer::Shared().Render(out.data(), frames);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
    return left;
  }

  IDirectSound* ds_ = nullptr;
  IDirectSoundBuffer* buffer_ = nullptr;
  WAVEFORMATEX format_{};
};

TEST_F(DirectSoundTest, PlaysFromThePositionOnceOrLooped) {
  ASSERT_EQ(MakeBuffer(), DS_OK);
  ASSERT_EQ(Fill(), DS_OK);
  EXPECT_EQ(Hear(10)[5], 0);                               // written, not yet played
  ASSERT_EQ(buffer_->SetCurrentPosition(kFrames), DS_OK);  // half way, in bytes
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  std::vector<int> heard = Hear(kFrames);
  EXPECT_LT(heard[2], 0);
  EXPECT_EQ(heard[kFrames / 2 + 5], 0);  // once: silent after the end
  // Playing what plays restarts it from the position set.
  buffer_->SetCurrentPosition(0);
  buffer_->Play(0, 0, 0);
  Hear(10);
  buffer_->SetCurrentPosition(0);
  buffer_->Play(0, 0, 0);
  heard = Hear(kFrames / 2 - 10);
  EXPECT_GT(heard.back(), 0);
  // Looped from frame 190, it comes round again: frame 5 of the second round
  // is heard 215 frames on.
  buffer_->Play(0, 0, DSBPLAY_LOOPING);
  heard = Hear(kFrames * 2);
  EXPECT_LT(heard[kFrames / 2], 0);
  EXPECT_GT(heard[215], 0);
  EXPECT_GT(heard[215 + kFrames], 0);
  DWORD status = 0;
  buffer_->GetStatus(&status);
  EXPECT_TRUE(status & DSBSTATUS_PLAYING);
  buffer_->Stop();
  EXPECT_EQ(Hear(5)[2], 0);
  buffer_->GetStatus(&status);
  EXPECT_FALSE(status & DSBSTATUS_PLAYING);
}

TEST_F(DirectSoundTest, ALostBufferRefusesUntilRestoredAndComesBackEmpty) {
  ASSERT_EQ(MakeBuffer(), DS_OK);
  ASSERT_EQ(Fill(), DS_OK);
  audio::LoseDirectSoundBuffers();
  EXPECT_EQ(buffer_->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(Fill(), DSERR_BUFFERLOST);
  DWORD status = 0;
  buffer_->GetStatus(&status);
  EXPECT_TRUE(status & DSBSTATUS_BUFFERLOST);
  ASSERT_EQ(buffer_->Restore(), DS_OK);
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(Hear(10)[5], 0);  // nothing until written again
  ASSERT_EQ(Fill(), DS_OK);
  buffer_->SetCurrentPosition(0);
  ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
  EXPECT_GT(Hear(10)[5], 0);
}

TEST_F(DirectSoundTest, RefusesWhatItCannotPlay) {
  IDirectSoundBuffer* none = nullptr;
  struct Case {
    WAVEFORMATEX format;
    DWORD bytes;
    HRESULT expected;
  };
  const Case cases[] = {
      {{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0}, 1000, DS_OK},
      {{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0}, 1000, DS_OK},
      {{2, 1, 22050, 44100, 2, 16, 0}, 1000, DSERR_BADFORMAT},                 // not PCM
      {{WAVE_FORMAT_PCM, 3, 22050, 132300, 6, 16, 0}, 1000, DSERR_BADFORMAT},  // three channels
      {{WAVE_FORMAT_PCM, 1, 22050, 66150, 3, 24, 0}, 1000, DSERR_BADFORMAT},   // 24 bits
      {{WAVE_FORMAT_PCM, 2, 22050, 88200, 2, 16, 0}, 1000, DSERR_BADFORMAT},   // block size wrong
      {{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0}, 0, DSERR_INVALIDPARAM},   // empty
  };
  for (const Case& k : cases) {
    WAVEFORMATEX f = k.format;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, k.bytes, 0, &f};
    EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &none, nullptr), k.expected);
    if (none) none->Release();
    none = nullptr;
  }
  DSBUFFERDESC noFormat{sizeof(DSBUFFERDESC), DSBCAPS_STATIC, 100, 0, nullptr};
  EXPECT_EQ(ds_->CreateSoundBuffer(&noFormat, &none, nullptr), DSERR_INVALIDPARAM);
  ASSERT_EQ(MakeBuffer(), DS_OK);
  void *p1 = nullptr, *p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  EXPECT_EQ(buffer_->Lock(kFrames * 2, 10, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer_->SetCurrentPosition(kFrames * 2 + 2), DSERR_INVALIDPARAM);
  // A lock past the end wraps round to the start.
  ASSERT_EQ(buffer_->Lock(kFrames * 2 - 4, 10, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 6u);
  buffer_->Unlock(p1, n1, p2, n2);
}

TEST_F(DirectSoundTest, CreationFailsAsInjected) {
  const int before = audio::DirectSoundCreateCalls(), live = audio::LiveDirectSounds();
  audio::FailNextDirectSoundCreates(2, DSERR_ALLOCATED);
  IDirectSound* other = nullptr;
  EXPECT_EQ(DirectSoundCreate(nullptr, &other, nullptr), DSERR_ALLOCATED);
  EXPECT_EQ(DirectSoundCreate(nullptr, &other, nullptr), DSERR_ALLOCATED);
  EXPECT_EQ(other, nullptr);
  ASSERT_EQ(DirectSoundCreate(nullptr, &other, nullptr), DS_OK);
  EXPECT_EQ(audio::DirectSoundCreateCalls(), before + 3);
  EXPECT_EQ(audio::LiveDirectSounds(), live + 1);
  other->Release();
  EXPECT_EQ(audio::LiveDirectSounds(), live);
}

}  // namespace
