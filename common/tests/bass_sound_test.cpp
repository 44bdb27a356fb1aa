/*
 * Checks the sound wrapper against the library it loads at run time, and against a folder with no
 * library and one with the wrong version. The mixer captures instead of playing, so a test hears a
 * sound by rendering frames and measuring them. Each test builds its own wrapper, after any change
 * of program folder. Where the wrapper's calls can't tell enough, the tests fetch the library's
 * own functions from the copy already loaded and ask it about samples and channels. Load failures
 * are read from the message boxes the headless host has kept.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "common/sound/BassSound.h"
#include "common/tests/Headless.h"

namespace {

using common::CBassSound;

const std::string kSounds = AUDIO_TEST_SOUNDS;

class BassSoundTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // With the capture sink, sound leaves the mixer only when a test calls Render, so loudness
    // doesn't depend on a device or on timing.
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : host->MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Entry points of the library the wrapper loaded (the same copy).
  template <typename F>
  F Fn(const char* name) {
    std::string path = ProgramFolder() + "/libbass.so";
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so a loaded
    // wrapper must exist before the call. The dlclose below gives back just the reference taken
    // here; the returned pointer stays usable while the wrapper holds its own.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(lib, nullptr);
    F f = reinterpret_cast<F>(dlsym(lib, name));
    dlclose(lib);
    return f;
  }
};

// Root mean square of the next `frames` stereo frames, as 16-bit sample units: 0 for silence, 1000
// if every sample is 1000 or -1000. `frames` must be above zero, since the sum is divided by the
// sample count.
double Loudness(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  audio::Mixer::Shared().Render(out.data(), frames);
  double sum = 0;
  for (std::int16_t s : out) sum += double(s) * s;
  return std::sqrt(sum / double(out.size()));
}

TEST_F(BassSoundTest, MissingLibraryShowsOneMessageAndEverythingReturnsZero) {
  auto empty = std::filesystem::temp_directory_path() / "tc_no_bass_here";
  std::filesystem::create_directories(empty);
  SetProgramFolder(empty.string());
  CBassSound sound;
  EXPECT_FALSE(sound.IsLoaded());
  EXPECT_EQ(sound.LoadSample((kSounds + "/tone.mp3").c_str(), 0), 0u);
  EXPECT_EQ(sound.PlaySample(1, 100, 0, 1.0f, false), 0u);
  sound.FreeSample(1);
  sound.StopAll();
  // Comparing the whole list checks the count as well as the text: the load, play, free and stop
  // calls above must not add a second box.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"程序缺少BASS.DLL文件,请到游戏网站下载!"});
}

TEST_F(BassSoundTest, WrongVersionShowsVersionMessageAndStaysUnloaded) {
  SetProgramFolder(BASS24_FOLDER);
  CBassSound sound;
  EXPECT_FALSE(sound.IsLoaded());
  EXPECT_EQ(sound.LoadSample((kSounds + "/tone16.wav").c_str(), 0), 0u);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"文件BASS.DLL的版本号为2.3.0.3,请下载正确的文件!"});
}

TEST_F(BassSoundTest, Mp3IsDecodedIntoAnExactSampleAndIsHeard) {
  CBassSound sound;
  ASSERT_TRUE(sound.IsLoaded());
  EXPECT_TRUE(Boxes().empty());
  std::string mp3 = kSounds + "/tone.mp3";
  // The library refuses MP3 as a sample, so this goes through a decode stream.
  HSAMPLE sample = sound.LoadSample(mp3.c_str(), 0);
  ASSERT_NE(sample, 0u);

  auto streamCreate = Fn<HSTREAM (*)(BOOL, const void*, DWORD, DWORD, DWORD)>("BASS_StreamCreateFile");
  auto getLength = Fn<QWORD (*)(DWORD)>("BASS_ChannelGetLength");
  auto streamFree = Fn<BOOL (*)(HSTREAM)>("BASS_StreamFree");
  auto sampleInfo = Fn<BOOL (*)(HSAMPLE, BASS_SAMPLE*)>("BASS_SampleGetInfo");
  // This second stream only decodes and is never heard; it measures the file so the sample's
  // length has something independent to be compared with.
  HSTREAM stream = streamCreate(FALSE, mp3.c_str(), 0, 0, BASS_STREAM_DECODE);
  ASSERT_NE(stream, 0u);
  BASS_SAMPLE info{};
  ASSERT_TRUE(sampleInfo(sample, &info));
  EXPECT_EQ(info.length, getLength(stream)) << "sized from the decoded bytes";
  EXPECT_EQ(info.chans, 1u) << "the stream's own channel count";
  EXPECT_EQ(info.freq, 22050u);
  EXPECT_EQ(info.max, 4u);
  streamFree(stream);

  // Silence first: loading alone must not start anything, or the loud reading below would prove
  // nothing.
  EXPECT_LT(Loudness(2048), 1.0);
  HCHANNEL channel = sound.PlaySample(sample, 100, 0, 1.0f, false);
  EXPECT_NE(channel, 0u);
  EXPECT_GT(Loudness(4096), 1000.0);
  sound.StopAll();
  EXPECT_LT(Loudness(2048), 1.0);
  sound.FreeSample(sample);
}

TEST_F(BassSoundTest, PlaySampleSetsRateVolumePanAndLoop) {
  CBassSound sound;
  ASSERT_TRUE(sound.IsLoaded());
  auto sampleLoad = Fn<HSAMPLE (*)(BOOL, const void*, DWORD, DWORD, DWORD, DWORD)>("BASS_SampleLoad");
  auto getAttr = Fn<BOOL (*)(DWORD, DWORD*, DWORD*, int*)>("BASS_ChannelGetAttributes");
  auto getInfo = Fn<BOOL (*)(DWORD, BASS_CHANNELINFO*)>("BASS_ChannelGetInfo");
  std::string wav = kSounds + "/tone16.wav";
  // Loaded through the library itself, with the loop flag on and room for 4 playbacks. The cases
  // with `loop` false thus show that PlaySample clears the flag, not just that it can set it.
  HSAMPLE looped = sampleLoad(FALSE, wav.c_str(), 0, 0, 4, BASS_SAMPLE_LOOP | BASS_SAMPLE_OVER_VOL);
  ASSERT_NE(looped, 0u);
  struct Case {
    float speed;
    bool loop;
    DWORD rate;
  } cases[] = {{1.0f, false, 22050}, {1.5f, true, 33075}, {0.999f, false, 22027}};
  for (const Case& c : cases) {
    HCHANNEL ch = sound.PlaySample(looped, 70, -30, c.speed, c.loop);
    DWORD freq = 0, volume = 0;
    int pan = 0;
    ASSERT_TRUE(getAttr(ch, &freq, &volume, &pan));
    EXPECT_EQ(freq, c.rate) << c.speed;
    EXPECT_EQ(volume, 70u);
    EXPECT_EQ(pan, -30);
    BASS_CHANNELINFO info{};
    ASSERT_TRUE(getInfo(ch, &info));
    EXPECT_EQ((info.flags & BASS_SAMPLE_LOOP) != 0, c.loop) << c.speed;
  }
  sound.FreeSample(looped);
  sound.FreeSample(0);
}

TEST_F(BassSoundTest, FifthPlaybackTakesOverTheQuietest) {
  CBassSound sound;
  HSAMPLE sample = sound.LoadSample((kSounds + "/tone16.wav").c_str(), 0);
  ASSERT_NE(sample, 0u);
  auto isActive = Fn<DWORD (*)(DWORD)>("BASS_ChannelIsActive");
  std::vector<HCHANNEL> channels;
  // Four playbacks fill the sample's channels. The one at volume 30, index 1, is the quietest, so
  // the fifth must come back with that channel's handle while all four handles stay active.
  for (int volume : {80, 30, 60, 90}) channels.push_back(sound.PlaySample(sample, volume, 0, 1.0f, false));
  for (std::size_t i = 0; i < channels.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(channels[i], channels[j]);
  EXPECT_EQ(sound.PlaySample(sample, 100, 0, 1.0f, false), channels[1]);
  for (HCHANNEL ch : channels) EXPECT_EQ(isActive(ch), BASS_ACTIVE_PLAYING);
  sound.FreeSample(sample);
  EXPECT_EQ(isActive(channels[0]), BASS_ACTIVE_STOPPED);
}

TEST_F(BassSoundTest, LoadsFromMemoryAndRefusesGarbage) {
  CBassSound sound;
  DWORD size = 0;
  void* data = CBassSound::ReadWholeFile((kSounds + "/tone8s.wav").c_str(), &size);
  ASSERT_NE(data, nullptr);
  // With a size above zero the first argument is the sound's bytes, not a path. The buffer belongs
  // to the caller and is released with std::free.
  HSAMPLE sample = sound.LoadSample(static_cast<LPCTSTR>(data), size);
  EXPECT_NE(sample, 0u);
  std::free(data);
  const char garbage[] = "this is neither a wave nor an mp3 file, just text..";
  EXPECT_EQ(sound.LoadSample(garbage, sizeof garbage), 0u);
  EXPECT_EQ(sound.LoadSample("no/such/file.mp3", 0), 0u);
  EXPECT_EQ(CBassSound::ReadWholeFile("no\\such\\file.mp3", nullptr), nullptr);
}

}  // namespace
