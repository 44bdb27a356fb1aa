// Test support for code above the sound stand-ins: fault injection for the
// WinMM streams and a MIDI sink that records what was played and when.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/clock.h"
#include "audio/midisynth.h"

namespace audio {

// The next `count` calls of midiStreamOut fail with MMSYSERR_NOMEM.
void FailNextMidiStreamOuts(int count);

// Records every short message but the notes-off sweeps (controllers 120 and
// 123) of pause, stop and reset, with the clock's time in milliseconds.
class RecordingMidiSink : public MidiSink {
 public:
  struct Event {
    std::int64_t ms;
    std::uint32_t msg;
    bool operator==(const Event&) const = default;
  };
  explicit RecordingMidiSink(StreamClock& clock) : clock_(clock) {}
  void ShortMessage(std::uint32_t m) override {
    std::uint32_t controller = (m >> 8) & 0x7F;
    if ((m & 0xF0) == 0xB0 && (controller == 120 || controller == 123)) return;
    std::lock_guard<std::mutex> g(lock_);
    events_.push_back({clock_.NowUs() / 1000, m});
  }
  void Reset() override {}
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> g(lock_);
    return events_;
  }
  std::vector<Event> Take() {
    std::lock_guard<std::mutex> g(lock_);
    std::vector<Event> out;
    out.swap(events_);
    return out;
  }

 private:
  StreamClock& clock_;
  std::mutex lock_;
  std::vector<Event> events_;
};

}  // namespace audio
