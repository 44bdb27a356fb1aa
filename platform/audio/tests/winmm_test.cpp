// Tests of the WinMM MIDI streams on the virtual clock, and of the synthesiser behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/clock.h"
#include "audio/mixer.h"
#include "audio/midisynth.h"
#include "audio/mmsystem.h"
#include "audio/testing.h"

namespace {

using RecordingSink = audio::RecordingMidiSink;

// What the stream's callback has reported. Proc writes it under the lock, as messages may come
// while the test runs; thread keeps only the thread of the latest message.
struct Callbacks {
  std::mutex lock;
  std::vector<UINT> messages;
  std::vector<DWORD> positionOffsets;
  std::thread::id thread;
};

// Registered by SetUp with the address of cb_ as its instance value, which is how a plain function
// reaches the fixture.
void Proc(HMIDIOUT, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR) {
  auto* cb = reinterpret_cast<Callbacks*>(instance);
  std::lock_guard<std::mutex> g(cb->lock);
  cb->messages.push_back(msg);
  cb->thread = std::this_thread::get_id();
  // p1 is taken for a header only here; of the messages recorded, this is the one whose offset is
  // kept.
  if (msg == MOM_POSITIONCB) cb->positionOffsets.push_back(reinterpret_cast<MIDIHDR*>(p1)->dwOffset);
}

class MidiStreamTest : public ::testing::Test {
 protected:
  // The clock and the sink go in before the stream opens, and TearDown closes the stream before
  // taking them out, so neither changes under an open stream.
  void SetUp() override {
    audio::SetStreamClock(&clock_);
    audio::SetMidiSink(&sink_);
    UINT device = MIDI_MAPPER;
    ASSERT_EQ(midiStreamOpen(&stream_, &device, 1, reinterpret_cast<DWORD_PTR>(&Proc),
                             reinterpret_cast<DWORD_PTR>(&cb_), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    // The 8 is the structure's size in bytes and 96 the ticks in a quarter note. At the default
    // 500,000 microseconds a quarter, 96 ticks last 500 ms and 48 last 250 ms.
    MIDIPROPTIMEDIV div{8, 96};
    ASSERT_EQ(midiStreamProperty(stream_, reinterpret_cast<LPBYTE>(&div), MIDIPROP_SET | MIDIPROP_TIMEDIV),
              MMSYSERR_NOERROR);
  }
  // The stream is null when opening failed; there is then nothing to close, but the globals must
  // still let go of this fixture's members.
  void TearDown() override {
    if (stream_) {
      EXPECT_EQ(midiStreamClose(stream_), MMSYSERR_NOERROR);
    }
    audio::SetMidiSink(nullptr);
    audio::SetStreamClock(nullptr);
  }
  // Queues the events as one buffer. The stream keeps pointers to the header and the data until it
  // returns them, so both live in the fixture: a later call may move the vectors in blocks_, but
  // their heap storage stays put, and each header has an allocation of its own.
  MIDIHDR* Queue(const std::vector<MIDIEVENT>& events) {
    auto& block = blocks_.emplace_back(events);
    auto& h = headers_.emplace_back(std::make_unique<MIDIHDR>());
    h->lpData = reinterpret_cast<LPSTR>(block.data());
    h->dwBufferLength = h->dwBytesRecorded = DWORD(block.size() * sizeof(MIDIEVENT));
    EXPECT_EQ(midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(stream_), h.get(), sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiStreamOut(stream_, h.get(), sizeof(MIDIHDR)), MMSYSERR_NOERROR);
    return h.get();
  }
  std::vector<UINT> Messages() {
    std::lock_guard<std::mutex> g(cb_.lock);
    return cb_.messages;
  }

  // Declared before sink_, which is built on it and so must be destroyed first.
  audio::VirtualStreamClock clock_;
  RecordingSink sink_{clock_};
  Callbacks cb_;
  HMIDISTRM stream_ = nullptr;
  std::vector<std::vector<MIDIEVENT>> blocks_;
  std::vector<std::unique_ptr<MIDIHDR>> headers_;
};

// Packs a short message with the status in the low byte, then the key, then velocity 100:
// NoteOn(60) is 0x00643C90. The top byte stays zero, which marks a short message in a stream
// event.
constexpr DWORD NoteOn(int key) { return 0x90 | DWORD(key) << 8 | 100u << 16; }

TEST_F(MidiStreamTest, PlaysInTimeWithTempoChangesAndReturnsBuffersOnItsThread) {
  MIDIHDR* h = Queue({{0, 0, NoteOn(60)},
                      {96, 0, NoteOn(61)},                                  // 500 ms at 120 bpm
                      {0, 0, DWORD(MEVT_TEMPO) << 24 | 250000},              // twice as fast
                      {96, 0, NoteOn(62) | MEVT_F_CALLBACK}});               // 250 ms later
  // Time that passes while the stream is paused is not played time: the restart comes at 1000, and
  // the first note is stamped 1000, not 0.
  clock_.AdvanceMs(1000);
  EXPECT_TRUE(sink_.Events().empty()) << "a stream opens paused";
  ASSERT_EQ(midiStreamRestart(stream_), MMSYSERR_NOERROR);
  clock_.Settle();
  // This stops at 1499, one millisecond before the second note is due; the next step goes to 1899,
  // past the last note at 1750.
  clock_.AdvanceMs(499);
  EXPECT_EQ(sink_.Events().size(), 1u);
  clock_.AdvanceMs(400);
  using E = RecordingSink::Event;
  EXPECT_EQ(sink_.Events(), (std::vector<E>{{1000, NoteOn(60)}, {1500, NoteOn(61)}, {1750, NoteOn(62)}}));
  EXPECT_TRUE(h->dwFlags & MHDR_DONE);
  EXPECT_FALSE(h->dwFlags & MHDR_INQUEUE);
  EXPECT_EQ(Messages(), (std::vector<UINT>{MOM_OPEN, MOM_POSITIONCB, MOM_DONE}));
  // The flagged event is the fourth, after three events of 12 bytes each, so its offset is 36.
  EXPECT_EQ(cb_.positionOffsets, std::vector<DWORD>{36});
  EXPECT_NE(cb_.thread, std::this_thread::get_id());
  EXPECT_EQ(midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(stream_), h, sizeof(MIDIHDR)), MMSYSERR_NOERROR);
}

TEST_F(MidiStreamTest, ShortDeltasAddUpToTheTimeTheySpan) {
  // 96 ticks a quarter at 50 us a quarter: a tick is less than a
  // microsecond, and 9,600 one-tick events span 5 ms.
  MIDIPROPTEMPO tempo{8, 50};
  ASSERT_EQ(midiStreamProperty(stream_, reinterpret_cast<LPBYTE>(&tempo), MIDIPROP_SET | MIDIPROP_TEMPO),
            MMSYSERR_NOERROR);
  // A tick is 50/96, about 0.52 microseconds. Rounding each delta down to whole microseconds would
  // lose all the time and play the note at 0; the fraction has to be carried from event to event.
  std::vector<MIDIEVENT> events(9600, MIDIEVENT{1, 0, DWORD(MEVT_NOP) << 24});
  events.push_back({0, 0, NoteOn(60)});
  Queue(events);
  ASSERT_EQ(midiStreamRestart(stream_), MMSYSERR_NOERROR);
  clock_.Settle();
  clock_.AdvanceMs(10);
  EXPECT_EQ(sink_.Events(), (std::vector<RecordingSink::Event>{{5, NoteOn(60)}}));
}

TEST_F(MidiStreamTest, PauseHoldsTimeAndStopReturnsEveryBuffer) {
  Queue({{0, 0, NoteOn(60)}, {96, 0, NoteOn(61)}});
  MIDIHDR* second = Queue({{96, 0, NoteOn(62)}});
  midiStreamRestart(stream_);
  // Half of the 500 ms before note 61 passes here and half after the pause. The 1000 ms between do
  // not count, so the note falls at 250 + 1000 + 250 = 1500.
  clock_.AdvanceMs(250);
  midiStreamPause(stream_);
  clock_.AdvanceMs(1000);
  EXPECT_EQ(sink_.Events().size(), 1u);
  midiStreamRestart(stream_);
  clock_.AdvanceMs(250);
  EXPECT_EQ(sink_.Events().back(), (RecordingSink::Event{1500, NoteOn(61)}));
  // The second buffer's note is still 500 ms away. Stopping returns the buffer as done without
  // playing it: two MOM_DONE messages, but only two notes.
  EXPECT_EQ(midiStreamStop(stream_), MMSYSERR_NOERROR);
  clock_.Settle();
  EXPECT_TRUE(second->dwFlags & MHDR_DONE);
  auto msgs = Messages();
  EXPECT_EQ(std::count(msgs.begin(), msgs.end(), MOM_DONE), 2);
  EXPECT_EQ(sink_.Events().size(), 2u);
}

TEST_F(MidiStreamTest, RefusesBadCallsAndShortMessagesGoStraightOut) {
  MIDIHDR h{};
  char data[12] = {};
  h.lpData = data;
  h.dwBufferLength = sizeof data;
  // The header is all zeros, so its prepared flag is not set.
  EXPECT_EQ(midiStreamOut(stream_, &h, sizeof h), MIDIERR_UNPREPARED);
  EXPECT_EQ(midiStreamOut(nullptr, &h, sizeof h), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(stream_), &h, 8), MMSYSERR_INVALPARAM);
  MIDIPROPTEMPO tempo{8, 0};
  EXPECT_EQ(midiStreamProperty(stream_, reinterpret_cast<LPBYTE>(&tempo), MIDIPROP_GET | MIDIPROP_TEMPO),
            MMSYSERR_NOERROR);
  EXPECT_EQ(tempo.dwTempo, 500000u);
  // Neither get nor set is asked for, so the call is refused.
  EXPECT_EQ(midiStreamProperty(stream_, reinterpret_cast<LPBYTE>(&tempo), MIDIPROP_TEMPO), MMSYSERR_INVALFLAG);
  HMIDISTRM other = nullptr;
  UINT badDevice = 7;
  EXPECT_EQ(midiStreamOpen(&other, &badDevice, 1, 0, 0, CALLBACK_FUNCTION), MMSYSERR_BADDEVICEID);
  // Status B3 with controller 7 at 127. The stream was never restarted, yet the message reaches
  // the sink, so short messages do not wait for the stream's clock.
  EXPECT_EQ(midiOutShortMsg(reinterpret_cast<HMIDIOUT>(stream_), 0x7F07B3), MMSYSERR_NOERROR);
  EXPECT_EQ(sink_.Events().back().msg, 0x7F07B3u);
}

}  // namespace

namespace {

// The default sink: the synthesiser is heard through the shared mixer.
TEST(MidiSynth, NotesAreHeardInTheMixer) {
  audio::Mixer& mixer = audio::Mixer::Shared();
  mixer.SetSink(audio::Mixer::Sink::Capture);
  HMIDISTRM stream = nullptr;
  ASSERT_EQ(midiStreamOpen(&stream, nullptr, 1, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // Root mean square of the next 4096 stereo frames. Each call renders onward, so it hears only
  // what was sent before it.
  auto loudness = [&mixer] {
    std::vector<std::int16_t> out(2 * 4096);
    mixer.Render(out.data(), 4096);
    double sum = 0;
    for (std::int16_t s : out) sum += double(s) * s;
    return std::sqrt(sum / double(out.size()));
  };
  EXPECT_LT(loudness(), 1.0);
  midiOutShortMsg(reinterpret_cast<HMIDIOUT>(stream), 0x7F3C90);  // note 60, velocity 127
  EXPECT_GT(loudness(), 100.0);
  // Silences the held note, which has had no note-off.
  midiOutReset(reinterpret_cast<HMIDIOUT>(stream));
  EXPECT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
}

}  // namespace
