#include "common/sound/ToolkitClock.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "audio/clock.h"
#include "win/host.h"
#include "win/winbase.h"

namespace common {
namespace {

// The streams wait for this clock only through the pump: a toolkit thread
// that settles every stream at the current time and then waits on the
// project clock for the earliest next event (or for new work).
class ToolkitStreamClock final : public audio::StreamClock {
 public:
  std::int64_t NowUs() const override { return static_cast<std::int64_t>(GetTickCount64()) * 1000; }
  bool IsVirtual() const override { return true; }

  void Attach(audio::ClockListener* l) override {
    std::lock_guard<std::mutex> g(lock_);
    listeners_.push_back(l);
    if (!pump_) {
      stop_ = false;
      if (!wake_) wake_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
      pump_ = CreateThread(nullptr, 0, &ToolkitStreamClock::Pump, this, 0, nullptr);
    }
    SetEvent(wake_);
  }

  void Detach(audio::ClockListener* l) override {
    HANDLE pump = nullptr;
    {
      std::unique_lock<std::mutex> g(lock_);
      std::erase(listeners_, l);
      // The caller frees the listener next: let a settle already under way finish.
      settled_.wait(g, [&] { return settling_ != l; });
      if (listeners_.empty() && pump_) {
        stop_ = true;
        pump = pump_;
        pump_ = nullptr;
      }
    }
    SetEvent(wake_);
    if (pump) {
      WaitForSingleObject(pump, INFINITE);
      CloseHandle(pump);
    }
  }

  void ScheduleChanged() override {
    std::lock_guard<std::mutex> g(lock_);
    if (wake_) SetEvent(wake_);
  }

 private:
  static DWORD Pump(LPVOID param) {
    auto* self = static_cast<ToolkitStreamClock*>(param);
    for (;;) {
      std::vector<audio::ClockListener*> ls;
      {
        std::lock_guard<std::mutex> g(self->lock_);
        if (self->stop_) return 0;
        ls = self->listeners_;
      }
      std::int64_t next = -1;
      for (audio::ClockListener* l : ls) {
        {
          // A listener detached since the copy may be gone already.
          std::lock_guard<std::mutex> g(self->lock_);
          if (std::find(self->listeners_.begin(), self->listeners_.end(), l) == self->listeners_.end()) continue;
          self->settling_ = l;
        }
        std::int64_t t = l->Settle();
        {
          std::lock_guard<std::mutex> g(self->lock_);
          self->settling_ = nullptr;
        }
        self->settled_.notify_all();
        if (t >= 0 && (next < 0 || t < next)) next = t;
      }
      DWORD timeout = INFINITE;
      if (next >= 0) {
        std::int64_t now = self->NowUs();
        timeout = next <= now ? 0 : static_cast<DWORD>(std::min<std::int64_t>((next - now + 999) / 1000, 0x7FFFFFFF));
      }
      if (timeout == 0) continue;
      WaitForSingleObject(self->wake_, timeout);
    }
  }

  std::mutex lock_;
  std::vector<audio::ClockListener*> listeners_;
  audio::ClockListener* settling_ = nullptr;  // the listener the pump is settling now
  std::condition_variable settled_;
  HANDLE wake_ = nullptr;
  HANDLE pump_ = nullptr;
  bool stop_ = false;
};

}  // namespace

void UseToolkitClockForStreams() {
  static ToolkitStreamClock clock;
  if (wnd::GetHost().IsVirtualTime() && &audio::CurrentStreamClock() == &audio::WallStreamClock())
    audio::SetStreamClock(&clock);
}

}  // namespace common
