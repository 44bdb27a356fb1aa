// The effect player: the WAVE chunk walk and its refusals, one shared
// device made with retries on the virtual clock and released with the last
// player, sounds heard in the mixer's capture sink, lost buffers refilled.
#include "lindrel/controls/WaveSound.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "lindrel/tests/Device.h"

namespace {

using lindrel::CWaveSound;
using lindrel::ParseWave;
using lindrel::WaveParts;

// Writes the value low byte first, as RIFF wants it: 900 (0x384) becomes 84 03 00 00.
std::string U32(std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
// The length field counts the body alone, while an odd body gets a zero byte after it. "odd" has
// length 3 but takes 8 + 3 + 1 = 12 bytes, and a walk that forgot the padding would miss the next
// tag.
std::string Chunk(const std::string& tag, const std::string& body) {
  return tag + U32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// The RIFF length leaves out its own first 8 bytes but counts "WAVE", hence 4 plus the chunks.
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// 16-bit mono at the mixer's rate; `extra` more bytes of the chunk (cbSize).
std::string Format(std::size_t bytes = 16) {
  // All 18 bytes are built and then cut to the length asked for. The first 14 end after the block
  // alignment, 16 add the bits per sample and 18 the cbSize. At 12 bytes the block alignment is
  // missing too.
  std::string f{1, 0, 1, 0};
  f += U32(audio::Mixer::kRate) + U32(audio::Mixer::kRate * 2) + std::string{2, 0, 16, 0, 0, 0};
  return f.substr(0, bytes);
}
// 400 frames: the first half at +8000, the second at -8000.
std::string Samples() {
  std::string s;
  for (int i = 0; i < 400; ++i) {
    // Low byte first: 8000 is 0x1F40, stored as 40 1F, and -8000 is stored as C0 E0. The sign of a
    // sample heard later tells which half is playing.
    const std::int16_t v = i < 200 ? 8000 : -8000;
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
  }
  return s;
}

TEST(WaveParse, WalksChunksInsideTheDataAndTheRiffLength) {
  const std::string plain = Riff(Chunk("fmt ", Format()) + Chunk("data", Samples()));
  const std::string dataFirst = Riff(Chunk("LIST", "odd") + Chunk("data", Samples()) + Chunk("fmt ", Format(18)));
  std::string riffPastEnd = plain;
  // The right value would be the size less 8, so writing the full size claims 8 bytes beyond the
  // end of the data.
  riffPastEnd.replace(4, 4, U32(static_cast<std::uint32_t>(plain.size())));
  // The data chunk claims 900 bytes where 800 follow.
  std::string chunkPastEnd = Riff(Chunk("fmt ", Format()) + "data" + U32(900) + Samples());
  std::string chunkPastRiff = plain + "junk";  // the data chunk is whole, the RIFF says less
  // The file is 844 bytes and its RIFF length becomes 826, which ends the RIFF at byte 834, while
  // the data chunk runs to 844. All its bytes are there, yet it must be refused.
  chunkPastRiff.replace(4, 4, U32(static_cast<std::uint32_t>(plain.size() - 8 - 10)));
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const Case cases[] = {
      {"plain", plain, true},
      {"fmt after data", dataFirst, true},
      {"fmt of 14 bytes", Riff(Chunk("fmt ", Format(14)) + Chunk("data", Samples())), true},
      {"fmt of 12 bytes", Riff(Chunk("fmt ", Format(12)) + Chunk("data", Samples())), false},
      {"no data", Riff(Chunk("fmt ", Format())), false},
      {"no fmt", Riff(Chunk("data", Samples())), false},
      {"RIFF length past the end", riffPastEnd, false},
      {"chunk length past the end", chunkPastEnd, false},
      {"chunk past the RIFF length", chunkPastRiff, false},
      {"not RIFF", "RIFX" + plain.substr(4), false},
      {"short", plain.substr(0, 11), false},
  };
  for (const Case& k : cases) {
    WaveParts parts;
    const auto* data = reinterpret_cast<const std::uint8_t*>(k.bytes.data());
    EXPECT_EQ(ParseWave(data, k.bytes.size(), &parts), k.loads) << k.name;
    if (!k.loads) continue;
    // 400 frames of two bytes each. The bounds below check that the samples point into the
    // caller's bytes and not at a copy.
    EXPECT_EQ(parts.length, 800u) << k.name;
    EXPECT_GE(parts.samples, data);
    EXPECT_LE(parts.samples + parts.length, data + k.bytes.size());
    EXPECT_EQ(parts.format.nSamplesPerSec, static_cast<DWORD>(audio::Mixer::kRate)) << k.name;
  }
  // A 14-byte format is copied as far as it goes: the bits that follow in
  // the file are not taken for its sample size.
  const std::string shortFormat = Riff(Chunk("fmt ", Format(14)) + Chunk("data", Samples()));
  WaveParts parts;
  ASSERT_TRUE(ParseWave(reinterpret_cast<const std::uint8_t*>(shortFormat.data()), shortFormat.size(), &parts));
  EXPECT_EQ(parts.format.wBitsPerSample, 0);
  EXPECT_EQ(parts.format.nBlockAlign, 2);
}

class WaveSoundTest : public lindreltest::DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    // With the capture sink the mixer gives out sound only as Hear asks for it, so the tests can
    // look at exact frames.
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    WriteWave("link", Riff(Chunk("fmt ", Format()) + Chunk("data", Samples())));
  }
  void TearDown() override {
    // The forced failures live outside the fixture, so they are cleared here in case a test
    // stopped before using them up and left them to the next.
    audio::FailNextDirectSoundCreates(0, DS_OK);
    DeviceFixture::TearDown();
  }
  void WriteWave(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / "res" / "wave" / (name + ".wav"), std::ios::binary) << bytes;
  }
  // Renders interleaved stereo and keeps the first channel. Each call goes on from where the one
  // before it stopped.
  std::vector<int> Hear(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    audio::Mixer::Shared().Render(out.data(), frames);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
    return left;
  }
};

TEST_F(WaveSoundTest, PlaysFromThePositionAndRestartsWhatPlays) {
  CWaveSound sound;
  EXPECT_EQ(sound.Play(0, false), 0);  // nothing loaded
  ASSERT_TRUE(sound.LoadFromResource("link", window_));
  EXPECT_EQ(sound.Play(0, false), DS_OK);
  // The play position is in bytes: 0 is the positive half, and 400 is frame 200, the first of the
  // negative half. Frame 10 of the 20 heard lies well inside the half that was started.
  EXPECT_GT(Hear(20)[10], 0);
  // Playing again while it plays starts over from the position given.
  EXPECT_EQ(sound.Play(400, false), DS_OK);
  EXPECT_LT(Hear(20)[10], 0);
  EXPECT_EQ(sound.Play(0, false), DS_OK);
  EXPECT_GT(Hear(20)[10], 0);
  // Past the end is the end: nothing more to hear.
  EXPECT_EQ(sound.Play(5000, false), DS_OK);
  EXPECT_EQ(Hear(20)[10], 0);
  EXPECT_FALSE(sound.LoadFromResource("missing", window_));
  EXPECT_EQ(sound.Play(0, false), 0);
}

TEST_F(WaveSoundTest, OneDeviceIsSharedAndTheLastPlayerReleasesIt) {
  // Counted against the number alive at the start, as the count is not kept per test.
  const int live = audio::LiveDirectSounds();
  {
    CWaveSound a, b;
    ASSERT_TRUE(a.LoadFromResource("link", window_));
    IDirectSound* shared = CWaveSound::SharedDevice();
    ASSERT_TRUE(b.LoadFromResource("link", window_));
    EXPECT_EQ(CWaveSound::SharedDevice(), shared);
    EXPECT_EQ(audio::LiveDirectSounds(), live + 1);
    EXPECT_EQ(CWaveSound::LiveCount(), 2);
  }
  EXPECT_EQ(CWaveSound::SharedDevice(), nullptr);
  EXPECT_EQ(audio::LiveDirectSounds(), live);
  const int calls = audio::DirectSoundCreateCalls();
  CWaveSound c;
  ASSERT_TRUE(c.LoadFromResource("link", window_));
  EXPECT_EQ(audio::DirectSoundCreateCalls(), calls + 1);
  EXPECT_NE(CWaveSound::SharedDevice(), nullptr);
}

// Nine failures mean nine waits of 500 ms, 4500 in all, before the tenth call succeeds. Ten
// failures wait no longer, because nothing is waited for after the last try. Another error gives
// up after one call without waiting.
TEST_F(WaveSoundTest, CreationIsTriedTenTimesHalfASecondApartOnlyForTheTwoRetryableFailures) {
  struct Case {
    int failures;
    HRESULT error;
    bool loads;
    int calls;
    DWORD waited;
  };
  const Case cases[] = {
      {9, DSERR_ALLOCATED, true, 10, 4500},
      {9, DSERR_NODRIVER, true, 10, 4500},
      {10, DSERR_ALLOCATED, false, 10, 4500},
      {3, DSERR_INVALIDPARAM, false, 1, 0},
  };
  for (const Case& k : cases) {
    audio::FailNextDirectSoundCreates(k.failures, k.error);
    const int calls = audio::DirectSoundCreateCalls();
    const DWORD start = GetTickCount();
    {
      // The player lives only for this scope, so the shared device goes with it and the next case
      // has to create one again.
      CWaveSound sound;
      EXPECT_EQ(sound.LoadFromResource("link", window_), k.loads) << k.failures;
      EXPECT_EQ(audio::DirectSoundCreateCalls() - calls, k.calls) << k.failures;
      EXPECT_EQ(GetTickCount() - start, k.waited) << k.failures;
    }
    // Drops failures that were not used up: the last case asks for three but makes one call.
    audio::FailNextDirectSoundCreates(0, DS_OK);
  }
}

TEST_F(WaveSoundTest, ALostBufferIsRefilledAndPlayed) {
  CWaveSound sound;
  ASSERT_TRUE(sound.LoadFromResource("link", window_));
  audio::LoseDirectSoundBuffers();
  EXPECT_EQ(sound.Play(400, false), DS_OK);
  // A negative sample shows both that the data is back in the buffer and that the position was
  // kept.
  EXPECT_LT(Hear(20)[10], 0);
}

TEST_F(WaveSoundTest, UnplayableFilesFailToLoad) {
  WriteWave("short_fmt", Riff(Chunk("fmt ", Format(12)) + Chunk("data", Samples())));
  // ParseWave accepts this format, leaving the bits per sample at 0. It is the load that has to
  // refuse it.
  WriteWave("fmt14", Riff(Chunk("fmt ", Format(14)) + Chunk("data", Samples())));  // no sample size
  WriteWave("empty", Riff(Chunk("fmt ", Format()) + Chunk("data", "")));
  CWaveSound sound;
  for (const char* name : {"short_fmt", "fmt14", "empty"}) {
    EXPECT_FALSE(sound.LoadFromResource(name, window_)) << name;
    EXPECT_EQ(sound.Play(0, false), 0) << name;
  }
}

}  // namespace
