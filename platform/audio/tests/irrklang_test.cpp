// The sound-engine facade through the mixer's capture sink: what plays, what
// pauses, what stops and lets go of its voice, the master volume, and the
// engine's absence.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/irrklang.h"
#include "audio/mixer.h"

namespace {

using audio::Mixer;

const std::string kTone = std::string(AUDIO_TEST_SOUNDS) + "/tone16.wav";
const std::string kMp3 = std::string(AUDIO_TEST_SOUNDS) + "/tone.mp3";

// The loudest sample of the next `frames` frames.
int Peak(std::size_t frames = 2048) {
  std::vector<std::int16_t> out(frames * 2);
  Mixer::Shared().Render(out.data(), frames);
  int peak = 0;
  for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

class IrrKlang : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer::Shared().SetSink(Mixer::Sink::Capture);
    engine = irrklang::createIrrKlangDevice(irrklang::kAutoDetectDriver, 61, nullptr, "1.3.0");
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override {
    if (engine) engine->drop();
    Mixer::Shared().StopAll();
  }
  irrklang::ISoundEngine* engine = nullptr;
};

TEST_F(IrrKlang, PlaysAFileOnceWithoutAHandle) {
  for (const std::string& file : {kTone, kMp3}) {
    EXPECT_EQ(engine->play2D(file.c_str()), nullptr) << file;
    EXPECT_TRUE(engine->isCurrentlyPlaying(file.c_str())) << file;
    EXPECT_GT(Peak(), 1000) << file;
    // A quarter of a second, then silence: it does not loop.
    for (int i = 0; i < 8; ++i) Peak();
    EXPECT_EQ(Peak(), 0) << file;
    EXPECT_FALSE(engine->isCurrentlyPlaying(file.c_str())) << file;
  }
}

TEST_F(IrrKlang, MissingOrBrokenFilesPlayNothing) {
  const std::string missing = std::string(AUDIO_TEST_SOUNDS) + "/none.mp3";
  EXPECT_EQ(engine->play2D(missing.c_str(), true, false, true), nullptr);
  EXPECT_EQ(engine->play2D(nullptr), nullptr);
  EXPECT_EQ(engine->play2D(""), nullptr);
  EXPECT_EQ(Peak(), 0);
}

TEST_F(IrrKlang, AKeptLoopPausesAndResumes) {
  irrklang::ISound* music = engine->play2D(kTone.c_str(), true, false, true);
  ASSERT_NE(music, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_GT(Peak(), 1000) << "still looping after block " << i;
  music->setIsPaused(true);
  EXPECT_TRUE(music->getIsPaused());
  EXPECT_EQ(Peak(), 0);
  music->setIsPaused(false);
  EXPECT_FALSE(music->getIsPaused());
  EXPECT_GT(Peak(), 1000);
  music->stop();
  EXPECT_TRUE(music->isFinished());
  EXPECT_EQ(Peak(), 0);
  music->drop();
}

TEST_F(IrrKlang, MasterVolumeScalesEverySound) {
  irrklang::ISound* music = engine->play2D(kTone.c_str(), true, false, true);
  ASSERT_NE(music, nullptr);
  const int full = Peak();
  engine->setSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(engine->getSoundVolume(), 0.5f);
  EXPECT_NEAR(Peak(), full / 2, full / 10);
  engine->setSoundVolume(0.0f);
  engine->play2D(kTone.c_str());
  EXPECT_EQ(Peak(), 0);
  music->drop();
}

TEST_F(IrrKlang, DroppingTheEngineStopsItsSoundsAndOutlivesHandles) {
  irrklang::ISound* music = engine->play2D(kTone.c_str(), true, false, true);
  ASSERT_NE(music, nullptr);
  engine->grab();
  EXPECT_FALSE(engine->drop());  // one reference left
  EXPECT_GT(Peak(), 1000);
  EXPECT_TRUE(engine->drop());
  engine = nullptr;
  EXPECT_EQ(Peak(), 0);
  // The handle outlives its engine and does nothing.
  music->setIsPaused(false);
  EXPECT_TRUE(music->isFinished());
  EXPECT_TRUE(music->drop());
}

// A WAVE file of `seconds` of a constant 16-bit mono level at 22050 Hz.
std::string WriteLongWave(const std::string& path, int seconds) {
  const std::uint32_t frames = 22050u * seconds, bytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::uint32_t i = 0; i < frames; ++i) u16(i % 2 ? 8000 : static_cast<std::uint16_t>(-8000));
  return path;
}

TEST_F(IrrKlang, ALongFileDecodesInTheBackgroundAndStartsAsItsHandleAsked) {
  const std::string file = WriteLongWave(::testing::TempDir() + "irrklang_long.wav", 4);
  irrklang::ISound* music = engine->play2D(file.c_str(), true, false, true);
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->isFinished());
  music->setIsPaused(true);  // asked before the file is ready
  irrklang::testing::FinishLoading(engine);
  EXPECT_TRUE(music->getIsPaused());
  EXPECT_EQ(Peak(), 0);
  music->setIsPaused(false);
  EXPECT_GT(Peak(), 1000);
  EXPECT_TRUE(engine->isCurrentlyPlaying(file.c_str()));
  // Played again, it comes from the engine's decoded files at once.
  engine->play2D(file.c_str());
  EXPECT_GT(Peak(), 10000);
  music->drop();
}

// Stopped sounds free their mixer voices at once, a file still decoding
// too (it never starts); handles still held answer as finished sounds that
// nothing brings back, and are freed by their last drop.
TEST_F(IrrKlang, StoppedSoundsLetGoOfTheirVoices) {
  const struct {
    const char* how;
    bool stopAll;
  } cases[] = {{"each handle stopped", false}, {"all stopped", true}};
  for (const auto& c : cases) {
    const std::string slowFile = WriteLongWave(::testing::TempDir() + "irrklang_" + c.how + ".wav", 4);
    const std::size_t before = Mixer::Shared().VoiceCount();
    irrklang::ISound* music = engine->play2D(kTone.c_str(), true, false, true);
    irrklang::ISound* paused = engine->play2D(kMp3.c_str(), false, true, true);
    irrklang::ISound* slow = engine->play2D(slowFile.c_str(), true, false, true);
    ASSERT_TRUE(music && paused && slow) << c.how;
    if (c.stopAll) engine->play2D(kTone.c_str());
    EXPECT_GE(Mixer::Shared().VoiceCount(), before + (c.stopAll ? 3 : 2)) << c.how;
    if (c.stopAll) {
      engine->stopAllSounds();
    } else {
      for (irrklang::ISound* s : {music, paused, slow}) s->stop();
    }
    irrklang::testing::FinishLoading(engine);
    EXPECT_EQ(Mixer::Shared().VoiceCount(), before) << c.how;
    for (irrklang::ISound* s : {music, paused, slow}) {
      s->setIsPaused(false);
      EXPECT_TRUE(s->isFinished()) << c.how;
      EXPECT_FALSE(s->getIsPaused()) << c.how;
    }
    EXPECT_FALSE(engine->isCurrentlyPlaying(kTone.c_str())) << c.how;
    EXPECT_EQ(Peak(), 0) << c.how;
    // Let go by the engine, a handle goes with the caller's drop; a stopped
    // one it still holds goes with the next play.
    for (irrklang::ISound* s : {music, paused, slow}) EXPECT_EQ(s->drop(), c.stopAll) << c.how;
  }
}

TEST(IrrKlangDevice, ATestMayRefuseTheDevice) {
  Mixer::Shared().SetSink(Mixer::Sink::Capture);
  irrklang::testing::RefuseDevices(true);
  EXPECT_EQ(irrklang::createIrrKlangDevice(), nullptr);
  irrklang::testing::RefuseDevices(false);
  irrklang::ISoundEngine* engine = irrklang::createIrrKlangDevice();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->getReferenceCount(), 1);
  EXPECT_TRUE(engine->drop());
}

}  // namespace
