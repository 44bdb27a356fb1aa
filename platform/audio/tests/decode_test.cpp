// Tests of the WAV and MP3 decoders: the shapes they accept and the files they
// refuse, and an MP3 streamed as it plays heard as the whole decode.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/pcm.h"

namespace {

// Checks the sound decoders against files from the test folder and WAV images built in memory.
// MakeWav turns a WavSpec into bytes, so a test can spoil one property and expect a refusal. The
// streaming test plays the same MP3 through two mixers, one with the full decode and one with the
// stream, and compares their output sample by sample. It calls Render directly, so no audio device
// is opened.
std::vector<std::uint8_t> ReadFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(AUDIO_TEST_SOUNDS) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first, as RIFF files store numbers: 16 becomes 10 00 00 00 in hex.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void PutTag(std::vector<std::uint8_t>& v, const char* tag) { v.insert(v.end(), tag, tag + 4); }

// The defaults describe a valid mono 16-bit file of four frames, so a test sets only what it wants
// to differ.
struct WavSpec {
  std::uint16_t tag = 1, channels = 1, bits = 16;
  std::uint32_t rate = 8000;
  std::uint32_t dataBytes = 8;
  bool dataFirst = false;
  bool withData = true;
  std::uint32_t claimedData = 0;  // nonzero: the size the data chunk claims
};

std::vector<std::uint8_t> MakeWav(const WavSpec& s) {
  std::vector<std::uint8_t> fmt, data, v;
  PutTag(fmt, "fmt ");
  Put32(fmt, 16);
  Put16(fmt, s.tag);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, std::uint16_t(s.channels * s.bits / 8));
  Put16(fmt, s.bits);
  PutTag(data, "data");
  // A claimed size changes only this header field; the bytes that follow still number dataBytes.
  Put32(data, s.claimedData ? s.claimedData : s.dataBytes);
  for (std::uint32_t i = 0; i < s.dataBytes; ++i) data.push_back(std::uint8_t(i * 37));
  PutTag(v, "RIFF");
  // The RIFF size is left at 0, so the tests that expect success need a decoder that does not rely
  // on it.
  Put32(v, 0);
  PutTag(v, "WAVE");
  if (s.dataFirst && s.withData) v.insert(v.end(), data.begin(), data.end());
  v.insert(v.end(), fmt.begin(), fmt.end());
  if (!s.dataFirst && s.withData) v.insert(v.end(), data.begin(), data.end());
  return v;
}

TEST(DecodeWav, ReadsPcmShapesAndKeepsWholeFrames) {
  audio::PcmData pcm;
  WavSpec stereo8;
  stereo8.channels = 2;
  stereo8.bits = 8;
  stereo8.dataBytes = 7;  // three whole frames and a stray byte
  // MakeWav gives the same bytes for the same spec, so the size of the second image fits the data
  // of the first.
  ASSERT_TRUE(audio::DecodeWav(MakeWav(stereo8).data(), MakeWav(stereo8).size(), &pcm));
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.bits, 8);
  EXPECT_EQ(pcm.rate, 8000u);
  EXPECT_EQ(pcm.bytes.size(), 6u);

  auto tone = ReadFile("tone16.wav");
  ASSERT_TRUE(audio::DecodeWav(tone.data(), tone.size(), &pcm));
  EXPECT_EQ(pcm.rate, 22050u);
  EXPECT_EQ(pcm.channels, 1);
  // A quarter of a second: 5512 whole frames.
  EXPECT_EQ(pcm.FrameCount(), 22050u / 4);
}

TEST(DecodeWav, RefusesMalformedFilesWithAReason) {
  struct Case {
    const char* what;
    WavSpec spec;
  };
  std::vector<Case> cases;
  WavSpec s;
  s.tag = 3;
  cases.push_back({"float data", s});
  // Back to the valid defaults, so that each case has a single defect.
  s = {};
  s.channels = 3;
  cases.push_back({"three channels", s});
  s = {};
  s.bits = 24;
  cases.push_back({"24-bit", s});
  s = {};
  s.rate = 0;
  cases.push_back({"rate 0", s});
  s = {};
  s.dataFirst = true;
  cases.push_back({"data before format", s});
  s = {};
  s.withData = false;
  cases.push_back({"no data", s});
  s = {};
  // Only 8 data bytes follow this claim, so the chunk would run far past the end of the file.
  s.claimedData = 0x7FFFFFF0;
  cases.push_back({"data past the end", s});
  for (const Case& c : cases) {
    auto wav = MakeWav(c.spec);
    audio::PcmData pcm;
    std::string error;
    EXPECT_FALSE(audio::DecodeWav(wav.data(), wav.size(), &pcm, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  audio::PcmData pcm;
  const char notWav[] = "RIFX....WAVE";
  EXPECT_FALSE(audio::DecodeWav(notWav, sizeof notWav, &pcm));
}

TEST(DecodeMp3, DecodesToneAndRefusesNoise) {
  auto mp3 = ReadFile("tone.mp3");
  ASSERT_FALSE(mp3.empty());
  audio::PcmData pcm;
  ASSERT_TRUE(audio::DecodeSound(mp3.data(), mp3.size(), &pcm));
  EXPECT_EQ(pcm.rate, 22050u);
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.bits, 16);
  // The encoder pads a little at both ends.
  EXPECT_GE(pcm.FrameCount(), 22050u / 4);
  // With the padding, between 5512 and 9511 frames pass.
  EXPECT_LT(pcm.FrameCount(), 22050u / 4 + 4000);

  std::vector<std::uint8_t> noise(4000);
  // A fixed pattern rather than random bytes, so a failure can be repeated.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 7 + 3);
  std::string error;
  EXPECT_FALSE(audio::DecodeMp3(noise.data(), noise.size(), &pcm, &error));
  EXPECT_FALSE(audio::DecodeMp3(mp3.data(), 100, &pcm, &error));
}

// A streamed MP3 decodes only what its voices reach, yet sounds as the whole
// decode: played once in odd blocks, looped, and moved past what was decoded.
TEST(StreamMp3, PlaysAsTheWholeDecodeAndDecodesOnlyWhatItReaches) {
  const auto mp3 = ReadFile("tone.mp3");
  audio::PcmData pcm;
  ASSERT_TRUE(audio::DecodeMp3(mp3.data(), mp3.size(), &pcm));
  const audio::SoundPtr whole = audio::MakeSound(pcm);
  ASSERT_NE(whole, nullptr);

  struct Case {
    const char* what;
    bool loop;
    std::size_t seekTo;  // 0: from the start
  } cases[] = {{"once", false, 0}, {"looped", true, 0}, {"moved on", false, 4000}};
  for (const Case& c : cases) {
    // A new stream for each case, because decoded frames stay with the sound and the check below
    // needs one that has only just begun.
    const audio::SoundPtr streamed = audio::StreamMp3(mp3);
    ASSERT_NE(streamed, nullptr) << c.what;
    EXPECT_EQ(streamed->rate, whole->rate);
    EXPECT_EQ(streamed->channels, whole->channels);
    EXPECT_LT(streamed->FrameCount(), whole->FrameCount() / 2) << c.what << ": only the start decoded";
    audio::Mixer a, b;
    const int va = a.AddVoice(whole), vb = b.AddVoice(streamed);
    for (auto [m, v] : {std::pair{&a, va}, std::pair{&b, vb}}) {
      m->SetLoop(v, c.loop);
      // Both voices get the same step, so any difference in output comes from the decoding.
      m->SetRate(v, whole->rate);
      if (c.seekTo) m->SetPosition(v, c.seekTo);
      m->Play(v, false);
    }
    // At 22050 Hz each sound frame lasts two output frames, so this covers the whole sound and
    // 3000 frames more.
    const std::size_t total = whole->FrameCount() * 2 + 3000;  // output frames: past the end
    std::vector<std::int16_t> outA(2 * 1000), outB(2 * 1000);
    // Block sizes run 1, 4, 13, 40, 121, 364, 96 and so on, so block edges fall at uneven places
    // in the sound. They cannot pass 997, which fits the 1000-frame buffers.
    for (std::size_t done = 0, block = 1; done < total; done += block, block = block * 3 % 997 + 1) {
      a.Render(outA.data(), block);
      b.Render(outB.data(), block);
      ASSERT_TRUE(std::equal(outA.begin(), outA.begin() + 2 * block, outB.begin())) << c.what << " at " << done;
      // Checked after each block, so a streamed voice must also end in the same block as the whole
      // one.
      ASSERT_EQ(a.IsPlaying(va), b.IsPlaying(vb)) << c.what << " at " << done;
    }
    EXPECT_EQ(a.IsPlaying(va), c.loop) << c.what;
    // By now every case has reached the end, so the stream must hold as many frames as the full
    // decode.
    EXPECT_EQ(streamed->FrameCount(), whole->FrameCount()) << c.what;
  }

  std::vector<std::uint8_t> noise(4000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 7 + 3);
  std::string error;
  EXPECT_EQ(audio::StreamMp3(noise, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(audio::StreamMp3(std::vector<std::uint8_t>(mp3.begin(), mp3.begin() + 100)), nullptr);
}

}  // namespace
