// Wall and virtual time bases of the MIDI streams.
#include "audio/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace audio {
namespace {

// Supplies the time that streams run on, either the steady wall clock or a virtual one that moves
// only when told. CurrentStreamClock returns the clock set through SetStreamClock and falls back
// to the wall clock while that pointer is null. On the virtual clock, Settle and AdvanceUs both
// take advancing_ and then let the listeners act through SettleAll, while lock_ covers just the
// time and the listener list.
class WallClock final : public StreamClock {
 public:
  std::int64_t NowUs() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  bool IsVirtual() const override { return false; }
};

std::atomic<StreamClock*> g_current{nullptr};

}  // namespace

StreamClock& WallStreamClock() {
  static WallClock clock;
  return clock;
}

void SetStreamClock(StreamClock* clock) { g_current = clock; }

StreamClock& CurrentStreamClock() {
  StreamClock* c = g_current;
  return c ? *c : WallStreamClock();
}

std::int64_t VirtualStreamClock::NowUs() const {
  std::lock_guard<std::mutex> g(lock_);
  return now_;
}

void VirtualStreamClock::Attach(ClockListener* l) {
  std::lock_guard<std::mutex> g(lock_);
  listeners_.push_back(l);
}

void VirtualStreamClock::Detach(ClockListener* l) {
  std::lock_guard<std::mutex> g(lock_);
  std::erase(listeners_, l);
}

std::int64_t VirtualStreamClock::SettleAll() {
  std::vector<ClockListener*> ls;
  {
    // The list is copied so that no listener runs with lock_ held; one that calls NowUs, Attach or
    // Detach from its Settle would otherwise deadlock.
    std::lock_guard<std::mutex> g(lock_);
    ls = listeners_;
  }
  std::int64_t next = -1;
  for (ClockListener* l : ls) {
    std::int64_t t = l->Settle();
    // A negative answer means nothing is due, so it never wins as the earliest time.
    if (t >= 0 && (next < 0 || t < next)) next = t;
  }
  return next;
}

void VirtualStreamClock::Settle() {
  std::lock_guard<std::mutex> adv(advancing_);
  SettleAll();
}

void VirtualStreamClock::AdvanceUs(std::int64_t us) {
  std::lock_guard<std::mutex> adv(advancing_);
  std::int64_t target;
  {
    std::lock_guard<std::mutex> g(lock_);
    target = now_ + std::max<std::int64_t>(us, 0);
  }
  for (;;) {
    std::int64_t next = SettleAll();
    std::lock_guard<std::mutex> g(lock_);
    if (now_ >= target) break;
    // Time stops at each due moment on the way. From 0 with us 100 and a listener due at 30, now_
    // becomes 30, the listeners settle, and with nothing more due it becomes 100. They settle once
    // more there before the loop ends. A due time not later than now_ jumps to target, so every
    // round moves forward.
    now_ = (next > now_ && next < target) ? next : target;
  }
}

}  // namespace audio
