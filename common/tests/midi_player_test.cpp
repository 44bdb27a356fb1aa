/*
 * Builds Standard MIDI Files byte by byte in memory, plays them and compares the messages and
 * times that reach a recording sink. A typical test creates a player from the bytes, starts it and
 * moves a virtual clock forward, so it needs no real waiting. The sink and clock are global hooks,
 * set before a player exists and taken away after the test body, when its local players are gone.
 * Taking the sink's events also empties it, which lets a test look at one stretch of time after
 * another. A second fixture leaves the timing to the headless host instead.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <mutex>
#include <vector>

#include "audio/clock.h"
#include "audio/midisynth.h"
#include "audio/testing.h"
#include "common/sound/MidiPlayer.h"
#include "common/tests/Headless.h"

namespace {

using common::CMidiPlayer;
using Bytes = std::vector<BYTE>;

using RecordingSink = audio::RecordingMidiSink;

// Writes a variable-length number: groups of seven bits, highest first, with bit 7 set on every
// byte but the last. 200 is split into 0x48 and 0x01 and comes out as 0x81 0x48.
void Var(Bytes& b, DWORD v) {
  BYTE stack[5];
  int n = 0;
  // The body runs at least once, so a delta of 0 still writes its one zero byte.
  do {
    stack[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n--) b.push_back(BYTE(stack[n] | (n ? 0x80 : 0)));
}

// A track from (delta, event bytes) pairs; the end-of-track event is added.
Bytes Track(std::vector<std::pair<DWORD, Bytes>> events) {
  Bytes b;
  for (auto& [delta, bytes] : events) {
    Var(b, delta);
    b.insert(b.end(), bytes.begin(), bytes.end());
  }
  b.insert(b.end(), {0x00, 0xFF, 0x2F, 0x00});
  return b;
}

// Writes the low n bytes of v, highest first: 96 in two bytes gives 0x00 0x60.
void Be(Bytes& b, DWORD v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(BYTE(v >> (8 * i)));
}

// The header chunk takes 14 bytes: tag, length 6, then format 1, track count and division as
// two-byte numbers. The first track chunk therefore starts at offset 14, which the malformed-file
// test relies on.
Bytes Smf(const std::vector<Bytes>& tracks, WORD division = 96) {
  Bytes b = {'M', 'T', 'h', 'd'};
  Be(b, 6, 4);
  Be(b, 1, 2);
  Be(b, DWORD(tracks.size()), 2);
  Be(b, division, 2);
  for (const Bytes& t : tracks) {
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    Be(b, DWORD(t.size()), 4);
    b.insert(b.end(), t.begin(), t.end());
  }
  return b;
}

// Microseconds per quarter note in 24 bits: 500000 is 0x07A120, so the data bytes are 07 A1 20.
// With 96 ticks to the quarter, 96 ticks then last 500 ms.
Bytes Tempo(DWORD us) { return {0xFF, 0x51, 0x03, BYTE(us >> 16), BYTE(us >> 8), BYTE(us)}; }
// Packs a short message with the status in the lowest byte: Msg(0x90, 60, 100) is 0x643C90.
constexpr DWORD Msg(BYTE s, BYTE d1, BYTE d2 = 0) { return DWORD(s) | DWORD(d1) << 8 | DWORD(d2) << 16; }

// Counts the events of every buffer the stream gives back.
class CountingPlayer : public CMidiPlayer {
 public:
  std::vector<DWORD> eventsPerBuffer;
  std::vector<MMRESULT> errors;

 protected:
  void OnMidiOutDone(MIDIHDR* header) override {
    // Taken before the base class gets the header, so the number is that of the buffer just
    // returned; empty buffers are left out.
    if (header->dwBytesRecorded) eventsPerBuffer.push_back(header->dwBytesRecorded / sizeof(MIDIEVENT));
    CMidiPlayer::OnMidiOutDone(header);
  }
  void OnMidiError(MMRESULT r) override { errors.push_back(r); }
};

class MidiPlayerTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    audio::SetStreamClock(&clock_);
    audio::SetMidiSink(&sink_);
  }
  void TearDown() override {
    audio::SetMidiSink(nullptr);
    audio::SetStreamClock(nullptr);
    HeadlessFixture::TearDown();
  }
  // Times relative to the first event, with the messages.
  static std::vector<RecordingSink::Event> Relative(std::vector<RecordingSink::Event> events) {
    const std::int64_t start = events.empty() ? 0 : events.front().ms;
    for (auto& e : events) e.ms -= start;
    return events;
  }

  audio::VirtualStreamClock clock_;
  // Built on clock_, so it has to stay declared after it.
  RecordingSink sink_{clock_};
};

// Two tracks that both start at tick 0, a tempo change at tick 96, a text
// event that is skipped half way and a running-status event.
Bytes TwoTrackTune() {
  // The last event, {64, 0}, has no status byte: it reuses 0x91 from before the text event, and
  // velocity 0 makes it a note off. It falls on tick 96, together with the tempo change.
  return Smf({Track({{0, Tempo(500000)}, {0, {0x90, 60, 100}}, {96, Tempo(250000)}, {96, {0x80, 60, 0}}}),
              Track({{0, {0x91, 64, 100}}, {48, {0xFF, 0x01, 0x01, 'x'}}, {48, {64, 0}}})});
}

TEST_F(MidiPlayerTest, RefusesMalformedFiles) {
  Bytes good = TwoTrackTune();
  Bytes longHeader = good;
  longHeader[7] = 7;
  Bytes secondNotTrack = good;
  // The search starts behind the first track's tag at offset 14, so it finds the second one.
  auto second = std::search(secondNotTrack.begin() + 14 + 4, secondNotTrack.end(), good.begin() + 14, good.begin() + 18);
  ASSERT_NE(second, secondNotTrack.end());
  *second = 'X';
  Bytes pastEnd = good;
  pastEnd.resize(pastEnd.size() - 3);
  Bytes noTracks = Smf({});
  struct Case {
    const char* what;
    Bytes data;
  } cases[] = {{"header length 7", longHeader}, {"second chunk not MTrk", secondNotTrack},
               {"track past the end", pastEnd}, {"no tracks", noTracks}, {"too short", Bytes(good.begin(), good.begin() + 12)}};
  for (const Case& c : cases) {
    CMidiPlayer player;
    EXPECT_FALSE(player.Create(c.data.data(), DWORD(c.data.size()))) << c.what;
    EXPECT_FALSE(player.Play(false)) << c.what;
  }
  CMidiPlayer player;
  EXPECT_TRUE(player.Create(good.data(), DWORD(good.size())));
  EXPECT_FALSE(player.Create(good.data(), DWORD(good.size()))) << "a tune is already loaded";
}

TEST_F(MidiPlayerTest, MergesTracksInTickOrderAndHonoursTempo) {
  Bytes tune = TwoTrackTune();
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size())));
  clock_.AdvanceMs(500);
  EXPECT_TRUE(sink_.Take().empty()) << "nothing sounds before Play";
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(2000);
  using E = RecordingSink::Event;
  // The first 96 ticks take 500 ms; the next 96 run at the doubled speed and take 250 ms, so tick
  // 192 falls at 750 ms. Events on the same tick keep the order of their tracks.
  EXPECT_EQ(Relative(sink_.Take()), (std::vector<E>{{0, Msg(0x90, 60, 100)},
                                                    {0, Msg(0x91, 64, 100)},
                                                    {500, Msg(0x91, 64, 0)},
                                                    {750, Msg(0x80, 60, 0)}}));
}

TEST_F(MidiPlayerTest, BuffersHoldAboutSixtyMilliseconds) {
  std::vector<std::pair<DWORD, Bytes>> events{{0, Tempo(500000)}};
  for (int i = 0; i < 200; ++i) events.push_back({1, {BYTE(i % 2 ? 0x80 : 0x90), 60, 100}});
  Bytes tune = Smf({Track(events)});
  CountingPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size())));
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(1200);
  auto played = sink_.Take();
  ASSERT_EQ(played.size(), 200u);
  // Tick 200 at 96 ticks per 500 ms.
  EXPECT_EQ(played.back().ms - played.front().ms, 199 * 500 / 96);
  // 60 ms are 11 ticks: no buffer holds much more than that, though 85 events would fit.
  ASSERT_FALSE(player.eventsPerBuffer.empty());
  EXPECT_LE(*std::max_element(player.eventsPerBuffer.begin(), player.eventsPerBuffer.end()), 14u);
}

TEST_F(MidiPlayerTest, TuneEndRewindsAndPlaysAgainFromTheStart) {
  Bytes tune = TwoTrackTune();
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size())));
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(3000);
  auto first = Relative(sink_.Take());
  EXPECT_EQ(first.size(), 4u) << "played once";
  EXPECT_FALSE(player.IsPlaying());
  // State() still says playing although the tune has ended, so only IsPlaying() tells whether it
  // is running.
  EXPECT_EQ(player.State(), CMidiPlayer::kStatePlaying);
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(3000);
  EXPECT_EQ(Relative(sink_.Take()), first);
}

TEST_F(MidiPlayerTest, LoopsKeepingTheTuneLength) {
  // One bar of 96 ticks (500 ms) whose last note ends half way: a skipped text
  // event and the end of the track keep the rest of the bar.
  Bytes tune = Smf({Track({{0, Tempo(500000)}, {0, {0x90, 60, 100}}, {48, {0x80, 60, 0}}, {48, {0xFF, 0x01, 0x00}}})});
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size())));
  ASSERT_TRUE(player.Play(true));
  clock_.AdvanceMs(2100);
  std::vector<std::int64_t> noteOns;
  for (auto& e : Relative(sink_.Take()))
    if (e.msg == Msg(0x90, 60, 100)) noteOns.push_back(e.ms);
  // The next round starts at tick 96, not at tick 48 where the last message was sent; otherwise
  // the notes would come every 250 ms.
  EXPECT_EQ(noteOns, (std::vector<std::int64_t>{0, 500, 1000, 1500, 2000}));
  EXPECT_TRUE(player.IsPlaying());
  // Stop returns at once and sends nothing more.
  EXPECT_TRUE(player.Stop(false));
  EXPECT_FALSE(player.IsPlaying());
  // Drops what was recorded before the stop, so the next check sees later messages only.
  sink_.Take();
  clock_.AdvanceMs(2000);
  EXPECT_TRUE(sink_.Take().empty());
}

// A looped tune in which no time can pass ends instead of looping on the
// spot: one that lasts under a millisecond, and ones of any length that
// write no event (only skipped ones, or none before the end of the track).
TEST_F(MidiPlayerTest, LoopedTuneWithoutPlayingTimeEnds) {
  const struct {
    const char* what;
    Bytes tune;
    std::size_t played;
  } cases[] = {
      {"a note at its start only", Smf({Track({{0, {0x90, 60, 100}}})}), 1},
      {"a skipped text event a bar in", Smf({Track({{96, {0xFF, 0x01, 0x00}}})}), 0},
      {"a system-exclusive event a bar in", Smf({Track({{96, {0xF0, 0x01, 0xF7}}})}), 0},
      {"an end of track a bar in, frames per second",
       Smf({Bytes{0x60, 0xFF, 0x2F, 0x00}}, WORD(0xF760)), 0},
  };
  for (const auto& c : cases) {
    CMidiPlayer player;
    ASSERT_TRUE(player.Create(c.tune.data(), DWORD(c.tune.size()))) << c.what;
    ASSERT_TRUE(player.Play(true)) << c.what;
    clock_.AdvanceMs(3000);
    EXPECT_FALSE(player.IsPlaying()) << c.what;
    EXPECT_EQ(sink_.Take().size(), c.played) << c.what;
  }
}

TEST_F(MidiPlayerTest, ControllerSevenIsPostedAsPercent) {
  Bytes tune = Smf({Track({{0, {0xB0, 7, 127}}, {10, {0xB3, 7, 64}}, {10, {0xB3, 10, 64}}})});
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size()), &window));
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(500);
  std::vector<MSG> posts;
  MSG m;
  while (PeekMessage(&m, window.m_hWnd, WM_USER + 23, WM_USER + 23, PM_REMOVE)) posts.push_back(m);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].wParam, reinterpret_cast<WPARAM>(&player));
  EXPECT_EQ(posts[0].lParam, 100 << 16 | 0);
  // 64 * 100 / 127 is 50 in whole numbers; the high word holds the percentage and the low word the
  // channel.
  EXPECT_EQ(posts[1].lParam, 50 << 16 | 3);
  EXPECT_EQ(player.ChannelVolume(3), 50u);
  player.Stop(false);
  window.DestroyWindow();
}

TEST_F(MidiPlayerTest, SetVolumeClampsAndOnlyActsWhilePlaying) {
  Bytes tune = TwoTrackTune();
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size())));
  player.SetVolume(150);
  clock_.Settle();
  EXPECT_TRUE(sink_.Take().empty());
  ASSERT_TRUE(player.Play(true));
  clock_.Settle();
  sink_.Take();
  player.SetVolume(150);
  auto sent = sink_.Take();
  ASSERT_EQ(sent.size(), 16u);
  for (DWORD ch = 0; ch < 16; ++ch) {
    // 150 is cut to 100 percent, which is the controller's full value 127.
    EXPECT_EQ(sent[ch].msg, Msg(BYTE(0xB0 | ch), 7, 127));
    EXPECT_EQ(player.ChannelVolume(int(ch)), 100u);
  }
  player.SetVolume(60);
  // 60 percent of 127 is 76.2, sent as 76; index 5 is channel 5.
  EXPECT_EQ(sink_.Take()[5].msg, Msg(0xB5, 7, 76));
}

TEST_F(MidiPlayerTest, PauseHoldsTheTuneAndResumeGoesOn) {
  Bytes tune = TwoTrackTune();
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size())));
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(250);
  // Only the two notes on tick 0 are due; the next event comes at 500 ms.
  EXPECT_EQ(sink_.Take().size(), 2u);
  player.Pause();
  EXPECT_TRUE(player.IsPaused());
  clock_.AdvanceMs(1000);
  EXPECT_TRUE(sink_.Take().empty());
  player.Resume();
  clock_.AdvanceMs(250);
  // 250 ms before the pause and 250 ms after it add up to 500 ms, so the paused second did not
  // count.
  EXPECT_EQ(sink_.Take().size(), 1u);
}

TEST_F(MidiPlayerTest, RefusedStreamBufferIsAFailure) {
  Bytes tune = TwoTrackTune();
  CountingPlayer player;
  audio::FailNextMidiStreamOuts(1);
  // Create itself hands buffers to the stream, so the refusal shows here and not first in Play.
  EXPECT_FALSE(player.Create(tune.data(), DWORD(tune.size())));
  EXPECT_EQ(player.errors, std::vector<MMRESULT>{MMSYSERR_NOMEM});
}

TEST_F(MidiPlayerTest, TunesComeFromTheProgramsMidiResources) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto root = std::filesystem::temp_directory_path() / ("tc_midi_res_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "midi");
  std::filesystem::copy_file(std::string(AUDIO_TEST_SOUNDS) + "/tune.mid", root / "midi" / "1007.mid",
                             std::filesystem::copy_options::overwrite_existing);
  SetResourceRoot(root.string());
  CMidiPlayer missing;
  EXPECT_FALSE(missing.CreateFromResourceId(1009));
  CMidiPlayer player;
  ASSERT_TRUE(player.CreateFromResourceId(1007));
  ASSERT_TRUE(player.Play(false));
  clock_.AdvanceMs(5000);
  auto played = sink_.Take();
  // The test tune: 8 melody notes on and off, 4 bass notes on and off, programmes and volume.
  EXPECT_EQ(std::count_if(played.begin(), played.end(), [](auto& e) { return (e.msg & 0xF0) == 0x90; }), 20);
  EXPECT_FALSE(player.IsPlaying());
  SetResourceRoot("");
  std::filesystem::remove_all(root);
}

// The music on the headless host's own clock: RunFor plays it, and the
// volume posts reach the window in the same run.
class HostClock : public audio::StreamClock {
 public:
  std::int64_t NowUs() const override { return static_cast<std::int64_t>(GetTickCount64()) * 1000; }
  bool IsVirtual() const override { return true; }
};

class VolumeWindow : public CWnd {
 public:
  std::vector<LPARAM> posts;
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == WM_USER + 23) posts.push_back(lp);
    return CWnd::WindowProc(message, wp, lp);
  }
};

class MidiOnHostTest : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    // The player gets no clock from the test; clock_ below only stamps the sink's events with the
    // host's time.
    audio::SetStreamClock(nullptr);
    audio::SetMidiSink(&sink_);
  }
  void TearDown() override {
    audio::SetMidiSink(nullptr);
    audio::SetStreamClock(nullptr);
    HeadlessFixture::TearDown();
  }
  HostClock clock_;
  RecordingSink sink_{clock_};
};

TEST_F(MidiOnHostTest, RunForPlaysTheMusicInTime) {
  Bytes tune = Smf({Track({{0, Tempo(500000)}, {0, {0xB0, 7, 127}}, {0, {0x90, 60, 100}}, {96, {0x80, 60, 0}}})});
  VolumeWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CMidiPlayer player;
  ASSERT_TRUE(player.Create(tune.data(), DWORD(tune.size()), &window));
  host->RunFor(1000);
  EXPECT_TRUE(sink_.Take().empty()) << "nothing sounds before Play";
  ASSERT_TRUE(player.Play(false));
  // Ends one millisecond before the note off, which is due 96 ticks or 500 ms after the start at
  // 1000.
  host->RunFor(499);
  using E = RecordingSink::Event;
  EXPECT_EQ(sink_.Take(), (std::vector<E>{{1000, Msg(0xB0, 7, 127)}, {1000, Msg(0x90, 60, 100)}}));
  EXPECT_EQ(window.posts, std::vector<LPARAM>{100 << 16});
  host->RunFor(1);
  EXPECT_EQ(sink_.Take(), (std::vector<E>{{1500, Msg(0x80, 60, 0)}}));
  host->RunFor(1000);
  EXPECT_FALSE(player.IsPlaying()) << "the tune ended and was made ready again";
  EXPECT_TRUE(player.Stop(false));
  window.DestroyWindow();
}

}  // namespace
