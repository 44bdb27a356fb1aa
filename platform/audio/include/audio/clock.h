// Time base of the MIDI streams: the wall clock, or a virtual clock that tests
// advance. Streams attach to the clock they were opened on; advancing a
// virtual clock returns only after every attached stream has played what was
// due. Timers and window time are not handled here.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace audio {

// A stream the clock drives. Settle wakes it at the clock's current time and
// returns once it is idle again, with the next time it needs to wake (or -1).
class ClockListener {
 public:
  virtual std::int64_t Settle() = 0;

 protected:
  ~ClockListener() = default;
};

class StreamClock {
 public:
  virtual ~StreamClock() = default;
  virtual std::int64_t NowUs() const = 0;
  virtual bool IsVirtual() const = 0;
  virtual void Attach(ClockListener*) {}
  virtual void Detach(ClockListener*) {}
  // A stream's next wake-up may have changed (work queued, restarted, paused).
  virtual void ScheduleChanged() {}
};

StreamClock& WallStreamClock();

class VirtualStreamClock final : public StreamClock {
 public:
  std::int64_t NowUs() const override;
  bool IsVirtual() const override { return true; }
  void Attach(ClockListener* l) override;
  void Detach(ClockListener* l) override;
  // Moves time forward, stopping at every wake-up a stream asked for.
  void AdvanceUs(std::int64_t us);
  void AdvanceMs(std::int64_t ms) { AdvanceUs(ms * 1000); }
  // Lets every stream handle what is due now without moving time.
  void Settle();

 private:
  std::int64_t SettleAll();
  mutable std::mutex lock_;
  std::mutex advancing_;
  std::int64_t now_ = 0;
  std::vector<ClockListener*> listeners_;
};

// The clock new MIDI streams are opened on (the wall clock unless a test set one).
void SetStreamClock(StreamClock* clock);
StreamClock& CurrentStreamClock();

}  // namespace audio
