// Tests of the software mixer through its capture path (gains, pan, rate,
// loop, sources) and of its device opening and closing under load.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "audio/mixer.h"

namespace {

using audio::Mixer;

audio::SoundPtr Constant(std::uint32_t rate, int channels, std::size_t frames, std::int16_t left,
                         std::int16_t right = 0) {
  auto s = std::make_shared<audio::Sound>();
  s->rate = rate;
  s->channels = channels;
  for (std::size_t i = 0; i < frames; ++i) {
    s->samples.push_back(left);
    if (channels == 2) s->samples.push_back(right);
  }
  return s;
}

std::vector<std::int16_t> Render(Mixer& m, std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2);
  m.Render(out.data(), frames);
  return out;
}

TEST(Mixer, VolumeAndPanScaleEachSide) {
  Mixer m;
  int v = m.AddVoice(Constant(Mixer::kRate, 1, 1000, 16000));
  struct Case {
    float volume, pan;
    int left, right;
  } cases[] = {{1.0f, 0.0f, 16000, 16000}, {0.5f, 0.0f, 8000, 8000}, {1.0f, -1.0f, 16000, 0},
               {1.0f, 0.5f, 8000, 16000}, {0.0f, 0.0f, 0, 0}};
  for (const Case& c : cases) {
    m.SetVolume(v, c.volume);
    m.SetPan(v, c.pan);
    m.Play(v, true);
    auto out = Render(m, 4);
    EXPECT_NEAR(out[2], c.left, 2) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[3], c.right, 2) << c.volume << " " << c.pan;
  }
}

TEST(Mixer, RateLoopAndEndOfSound) {
  Mixer m;
  // 100 frames at half the output rate last 200 output frames.
  int v = m.AddVoice(Constant(Mixer::kRate / 2, 2, 100, 1000, -1000));
  m.Play(v, true);
  auto out = Render(m, 199);
  EXPECT_NE(out[2 * 198], 0);
  EXPECT_TRUE(m.IsPlaying(v));
  out = Render(m, 10);
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(out[2 * 5], 0);

  m.SetRate(v, Mixer::kRate);
  m.SetLoop(v, true);
  m.Play(v, true);
  out = Render(m, 1000);
  EXPECT_TRUE(m.IsPlaying(v));
  EXPECT_EQ(out[2 * 999], 1000);
  EXPECT_EQ(out[2 * 999 + 1], -1000);

  m.StopAll();
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(Render(m, 4)[0], 0);
}

TEST(Mixer, SumsVoicesAndSourcesAndClips) {
  Mixer m;
  int a = m.AddVoice(Constant(Mixer::kRate, 1, 100, 30000));
  int b = m.AddVoice(Constant(Mixer::kRate, 1, 100, 30000));
  m.Play(a, true);
  m.Play(b, true);
  EXPECT_EQ(Render(m, 2)[0], 32767);
  m.Stop(a);
  m.Stop(b);
  int src = m.AddSource([](float* stereo, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) stereo[2 * i + 1] += 0.25f;
  });
  auto out = Render(m, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_NEAR(out[1], 8192, 1);
  m.RemoveSource(src);
  EXPECT_EQ(Render(m, 2)[1], 0);
}

TEST(Mixer, PauseKeepsPosition) {
  Mixer m;
  int v = m.AddVoice(Constant(Mixer::kRate, 1, 1000, 100));
  m.Play(v, true);
  Render(m, 300);
  m.Pause(v);
  EXPECT_TRUE(m.IsPaused(v));
  Render(m, 300);
  EXPECT_EQ(m.Position(v), 300u);
  m.Play(v, false);
  Render(m, 100);
  EXPECT_EQ(m.Position(v), 400u);
}

// A device whose driver holds a lock of its own across open and close, as a
// sound server's client does, and whose close waits for the fill call in
// progress. Blocks are filled back to back: a quiet spell passes at once.
class ServerDevice final : public audio::OutputDevice {
 public:
  bool Open(const std::string&, Fill fill) override {
    std::lock_guard<std::mutex> g(driver_);
    stop_ = false;
    ++opens;
    thread_ = std::thread([this, fill = std::move(fill)] {
      std::int16_t block[2 * 64];
      while (!stop_) {
        fill(block, 64);
        std::this_thread::yield();
      }
    });
    return true;
  }
  void Close() override {
    ++closes;
    std::lock_guard<std::mutex> g(driver_);
    stop_ = true;
    thread_.join();
  }
  std::atomic<int> opens{0};
  std::atomic<int> closes{0};  // counted as they begin

 private:
  std::mutex driver_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs `work` on a thread of its own; a mixer that hangs in it ends the
// test program rather than the test run's patience.
template <typename Work>
auto UnlessItHangs(Work work) {
  auto run = std::async(std::launch::async, std::move(work));
  if (run.wait_for(std::chrono::minutes(4)) != std::future_status::ready) {
    std::fprintf(stderr, "the mixer hung opening and closing its device\n");
    std::abort();
  }
  return run.get();
}

// Players start short sounds together, round after round; between rounds
// the quiet device begins to close, and the next round's sounds meet the
// close. None may hang or go unheard (each player waits for its sound to
// end), and the device opens again for every round.
TEST(MixerDevice, PlaysDuringClosesNeitherHangNorGoUnheard) {
  constexpr int kPlayers = 4;
  constexpr int kRounds = 500;
  const int opens = UnlessItHangs([] {
    auto owned = std::make_unique<ServerDevice>();
    ServerDevice& device = *owned;
    Mixer m(std::move(owned));
    m.SetIdleDelay(std::chrono::milliseconds(0));
    EXPECT_TRUE(m.AcquireOutput());
    int closes = 0;
    std::barrier roundDone(kPlayers, [&device, &closes]() noexcept {
      while (device.closes == closes) std::this_thread::yield();
      closes = device.closes;
    });
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p) {
      players.emplace_back([&m, &roundDone] {
        int v = m.AddVoice(Constant(Mixer::kRate, 1, 16, 1000));
        for (int round = 0; round < kRounds; ++round) {
          m.Play(v, true);
          while (m.IsPlaying(v)) std::this_thread::yield();
          roundDone.arrive_and_wait();
        }
      });
    }
    for (auto& t : players) t.join();
    m.ReleaseOutput();
    return device.opens.load();
  });
  // Every round waits for a close, and each close follows an open: at least
  // one open a round (one more when the device closed before the first).
  EXPECT_GE(opens, kRounds);
}

// SDL's silent driver, the device closed as soon as it is quiet: each sound,
// whether the device was still open or asleep, plays to its end.
TEST(MixerDevice, SdlDevicePlaysAcrossIdleCloses) {
  UnlessItHangs([] {
    Mixer m;
    m.UseDriver("dummy");
    m.SetIdleDelay(std::chrono::milliseconds(0));
    ASSERT_TRUE(m.AcquireOutput());
    const int v = m.AddVoice(Constant(Mixer::kRate, 1, 64, 1000));
    for (int round = 0; round < 3; ++round) {
      m.Play(v, true);
      while (m.IsPlaying(v)) std::this_thread::yield();
    }
    m.ReleaseOutput();
  });
}

}  // namespace
