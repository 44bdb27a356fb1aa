// WinMM MIDI streams: one thread per stream plays queued buffers in time
// (ticks from the time division and tempo) into the MIDI sink and delivers
// the MOM_* callbacks. Long events are skipped.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <thread>

#include "audio/clock.h"
#include "audio/midisynth.h"
#include "audio/mmsystem.h"
#include "audio/testing.h"

namespace {

using audio::ClockListener;
using audio::StreamClock;

// Plays queued MIDI buffers in time on a thread of each stream's own, behind the midiStream and
// midiOut calls. Those calls look a handle up in g_streams and change the stream under m_; the Run
// loop then delivers notices, plays events that are due, and otherwise waits for the next deadline
// or a wake-up. Stream time is streamUs_ plus the clock time since runStart_, and counts only
// while running. Callbacks are queued as notices and made with m_ released. Through Settle, a
// clock can wait until the thread has done all that is due.
class MidiStream final : public ClockListener {
 public:
  MidiStream(MIDICALLBACK cb, DWORD_PTR instance, HMIDISTRM handle)
      : cb_(cb), instance_(instance), handle_(handle), clock_(audio::CurrentStreamClock()) {}

  void Start() {
    // Queued before the thread exists, so MOM_OPEN is the first notice delivered.
    notices_.push_back({MOM_OPEN, nullptr});
    clock_.Attach(this);
    thread_ = std::thread([this] { Run(); });
  }

  // Returns false when called from the stream's own thread (it cannot join itself).
  bool Close() {
    if (std::this_thread::get_id() == thread_.get_id()) return false;
    {
      std::lock_guard<std::mutex> g(m_);
      // Buffers go back before MOM_CLOSE is queued, and Run empties the notices before it looks at
      // quit_, so the callbacks for both are done when the join returns.
      ReturnAllLocked();
      notices_.push_back({MOM_CLOSE, nullptr});
      quit_ = true;
    }
    cv_.notify_all();
    clock_.Detach(this);
    thread_.join();
    return true;
  }

  // Returns the clock time of the next event, or -1 if none is due or the thread has ended.
  // Raising gen_ rules out an older idle state: if it goes from 4 to 5, Run must make another pass
  // and record 5.
  std::int64_t Settle() override {
    std::unique_lock<std::mutex> lk(m_);
    if (exited_) return -1;
    std::uint64_t gen = ++gen_;
    cv_.notify_all();
    settled_.wait(lk, [&] { return exited_ || (idle_ && idleGen_ >= gen); });
    return exited_ ? -1 : idleDeadline_;
  }

  // Queues the caller's header itself, not a copy, so it and its data must stay valid until
  // MHDR_DONE is set.
  MMRESULT Out(MIDIHDR* h) {
    if (!(h->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    if (h->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    if (h->dwBytesRecorded > h->dwBufferLength) return MMSYSERR_INVALPARAM;
    {
      std::lock_guard<std::mutex> g(m_);
      h->dwFlags = (h->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE | MHDR_ISSTRM;
      h->dwOffset = 0;
      queue_.push_back(h);
    }
    cv_.notify_all();
    // Called with m_ released: Settle takes the same mutex, so a clock that asked its listeners in
    // here would lock up.
    clock_.ScheduleChanged();
    return MMSYSERR_NOERROR;
  }

  void Restart() {
    {
      std::lock_guard<std::mutex> g(m_);
      // Restarting a running stream must not move runStart_, or the time played since then would
      // be lost.
      if (!running_) {
        running_ = true;
        runStart_ = clock_.NowUs();
      }
    }
    cv_.notify_all();
    clock_.ScheduleChanged();
  }

  void Pause() {
    {
      std::lock_guard<std::mutex> g(m_);
      PauseLocked();
      NotesOffLocked();
    }
    clock_.ScheduleChanged();
  }

  // midiStreamStop and midiOutReset: notes off, every buffer back, position 0.
  void StopAndReturn() {
    {
      std::lock_guard<std::mutex> g(m_);
      PauseLocked();
      ReturnAllLocked();
      // Must follow PauseLocked, which still adds to streamUs_. Tempo and time division are kept.
      streamUs_ = lastEventUs_ = usRest_ = 0;
      NotesOffLocked();
    }
    cv_.notify_all();
    clock_.ScheduleChanged();
  }

  MMRESULT Property(LPBYTE data, DWORD prop) {
    if (!data) return MMSYSERR_INVALPARAM;
    bool set = prop & MIDIPROP_SET, get = prop & MIDIPROP_GET;
    DWORD which = prop & ~(MIDIPROP_SET | MIDIPROP_GET);
    if (set == get || (which != MIDIPROP_TIMEDIV && which != MIDIPROP_TEMPO)) return MMSYSERR_INVALFLAG;
    DWORD cb;
    // The property block is two DWORDs: its size, which must be 8, and the value.
    std::memcpy(&cb, data, 4);
    if (cb != 8) return MMSYSERR_INVALPARAM;
    if (!set) {
      std::lock_guard<std::mutex> g(m_);
      std::memcpy(data + 4, which == MIDIPROP_TIMEDIV ? &timeDiv_ : &tempo_, 4);
      return MMSYSERR_NOERROR;
    }
    DWORD v;
    std::memcpy(&v, data + 4, 4);
    // Zero is refused because the time division is a divisor in DueUs.
    if (v == 0) return MMSYSERR_INVALPARAM;
    // SMPTE divisions need a frame rate and ticks per frame.
    if (which == MIDIPROP_TIMEDIV && (v & 0x8000) && (std::int8_t(v >> 8) >= 0 || (v & 0xFF) == 0))
      return MMSYSERR_INVALPARAM;
    {
      std::lock_guard<std::mutex> g(m_);
      (which == MIDIPROP_TIMEDIV ? timeDiv_ : tempo_) = v;
      // The carried rest is counted in parts that depend on the time division, so it means nothing
      // under a new one. A tempo change leaves those parts as they are.
      if (which == MIDIPROP_TIMEDIV) usRest_ = 0;
    }
    cv_.notify_all();
    clock_.ScheduleChanged();
    return MMSYSERR_NOERROR;
  }

  void ShortMsg(DWORD msg) {
    std::lock_guard<std::mutex> g(m_);
    audio::CurrentMidiSink().ShortMessage(msg);
  }

 private:
  struct Notice {
    UINT msg;
    MIDIHDR* hdr;
  };

  // Moves the time of the current run into streamUs_, so the next restart goes on from the same
  // stream time.
  void PauseLocked() {
    if (!running_) return;
    streamUs_ += clock_.NowUs() - runStart_;
    running_ = false;
  }

  // Sends all sound off (120) and all notes off (123) on each channel. The status is the low byte
  // and the controller the next: channel index 2 gets 0x78B2 first.
  void NotesOffLocked() {
    auto& sink = audio::CurrentMidiSink();
    for (DWORD ch = 0; ch < 16; ++ch) {
      sink.ShortMessage(0xB0 | ch | 120 << 8);
      sink.ShortMessage(0xB0 | ch | 123 << 8);
    }
  }

  // Marks every queued buffer done and leaves its MOM_DONE to Run. The caller holds m_.
  void ReturnAllLocked() {
    for (MIDIHDR* h : queue_) {
      h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
      notices_.push_back({MOM_DONE, h});
    }
    queue_.clear();
    offset_ = 0;
  }

  // The stream time `ticks` after the last event, in whole microseconds;
  // the part of one left over is carried in `rest` (in 1/divisor of a
  // microsecond), so many short deltas add up to the time they span rather
  // than to none.
  std::int64_t DueUs(DWORD ticks, std::int64_t& rest) const {
    std::int64_t spanned = 0, divisor = 0;
    if (timeDiv_ & 0x8000) {  // SMPTE: frames per second x ticks per frame
      // The high byte is the negative frame rate: 0xE728 means 25 frames of 40 ticks, so one tick
      // is 1000 microseconds.
      std::int64_t fps = -std::int8_t(timeDiv_ >> 8), res = timeDiv_ & 0xFF;
      if (fps <= 0 || res == 0) return lastEventUs_;
      spanned = std::int64_t(ticks) * 1000000;
      divisor = fps * res;
    } else {
      // At tempo 500000 and division 96, one tick is 5208 microseconds and rest 32. Three single
      // ticks give 5208, 5208 and 5209, which is exactly the 15625 of one delta of three.
      spanned = std::int64_t(ticks) * tempo_;
      divisor = timeDiv_;
    }
    spanned += rest;
    rest = spanned % divisor;
    return lastEventUs_ + spanned / divisor;
  }

  void Run() {
    std::unique_lock<std::mutex> lk(m_);
    for (;;) {
      if (!notices_.empty()) {
        Notice n = notices_.front();
        notices_.pop_front();
        // Released so that the callback can call back into this stream, for instance to queue its
        // next buffer.
        lk.unlock();
        if (cb_) cb_(reinterpret_cast<HMIDIOUT>(handle_), n.msg, instance_, reinterpret_cast<DWORD_PTR>(n.hdr), 0);
        lk.lock();
        continue;
      }
      if (quit_) break;
      std::int64_t deadline = -1;
      if (running_ && !queue_.empty()) {
        MIDIHDR* h = queue_.front();
        // Less than a whole event left ends the buffer, so an empty one is returned at once.
        if (offset_ + sizeof(MIDIEVENT) > h->dwBytesRecorded) {
          queue_.pop_front();
          offset_ = 0;
          h->dwFlags = (h->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
          notices_.push_back({MOM_DONE, h});
          continue;
        }
        MIDIEVENT ev;
        std::memcpy(&ev, h->lpData + offset_, sizeof ev);
        // Works on a copy, because an event that is not yet due is computed again at the next
        // pass; only playing it commits the rest.
        std::int64_t rest = usRest_;
        std::int64_t due = DueUs(ev.dwDeltaTime, rest);
        std::int64_t now = clock_.NowUs();
        if (streamUs_ + (now - runStart_) >= due) {
          // Takes the due time, not the present one, so waking late does not delay the events that
          // follow.
          lastEventUs_ = due;
          usRest_ = rest;
          DWORD at = DWORD(offset_);
          offset_ += sizeof ev;
          if (ev.dwEvent & MEVT_F_LONG) {
            // Long data is padded to four bytes, so length 5 skips 8. The limit keeps offset_
            // inside the recorded part.
            std::size_t len = (MEVT_EVENTPARM(ev.dwEvent) + 3u) & ~3u;
            offset_ = std::min<std::size_t>(offset_ + len, h->dwBytesRecorded);
          } else if (MEVT_EVENTTYPE(ev.dwEvent & ~MEVT_F_CALLBACK) == MEVT_SHORTMSG) {
            audio::CurrentMidiSink().ShortMessage(MEVT_EVENTPARM(ev.dwEvent));
          } else if (MEVT_EVENTTYPE(ev.dwEvent & ~MEVT_F_CALLBACK) == MEVT_TEMPO) {
            // Applies from the next event on, since this one's due time is already fixed. A tempo
            // of zero is ignored.
            if (MEVT_EVENTPARM(ev.dwEvent)) tempo_ = MEVT_EVENTPARM(ev.dwEvent);
          }
          if (ev.dwEvent & MEVT_F_CALLBACK) {
            h->dwOffset = at;
            notices_.push_back({MOM_POSITIONCB, h});
          }
          continue;
        }
        // Turns stream time back into clock time: due at 5208 with 2000 already played and a run
        // started at 10000 gives 13208.
        deadline = runStart_ + (due - streamUs_);
      }
      idle_ = true;
      idleGen_ = gen_;
      idleDeadline_ = deadline;
      settled_.notify_all();
      // A virtual clock does not move with real time, so a timed wait would be wrong; the thread
      // sleeps until notified.
      if (clock_.IsVirtual() || deadline < 0) {
        cv_.wait(lk);
      } else {
        cv_.wait_until(lk, std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
      }
      idle_ = false;
    }
    // Lets a waiting Settle return -1 instead of waiting for a thread that has ended.
    exited_ = true;
    settled_.notify_all();
  }

  MIDICALLBACK cb_;
  DWORD_PTR instance_;
  HMIDISTRM handle_;
  StreamClock& clock_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_, settled_;
  std::deque<MIDIHDR*> queue_;
  std::deque<Notice> notices_;
  std::size_t offset_ = 0;
  bool running_ = false;
  bool quit_ = false;
  bool exited_ = false;
  DWORD timeDiv_ = 96;
  DWORD tempo_ = 500000;
  std::int64_t streamUs_ = 0;    // stream time played before runStart_
  std::int64_t runStart_ = 0;    // clock time of the last restart
  std::int64_t lastEventUs_ = 0; // stream time of the last event played
  std::int64_t usRest_ = 0;      // what the last event's time left of a microsecond
  bool idle_ = false;
  std::uint64_t gen_ = 0, idleGen_ = 0;
  std::int64_t idleDeadline_ = -1;
};

std::mutex g_streamsLock;
// Handles are counter values, not pointers, so a closed one is simply not found. The shared
// pointer keeps a stream alive for a call still using it.
std::map<std::uintptr_t, std::shared_ptr<MidiStream>> g_streams;
std::uintptr_t g_nextHandle = 0x1000;

std::shared_ptr<MidiStream> Find(const void* handle) {
  std::lock_guard<std::mutex> g(g_streamsLock);
  auto it = g_streams.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == g_streams.end() ? nullptr : it->second;
}

std::atomic<int> g_failOuts{0};

bool HeaderOk(LPMIDIHDR h, UINT size) { return h && size >= sizeof(MIDIHDR) && h->lpData && h->dwBufferLength; }

}  // namespace

MMRESULT midiStreamOpen(LPHMIDISTRM stream, LPUINT deviceId, DWORD cMidi, DWORD_PTR callback, DWORD_PTR instance,
                        DWORD flags) {
  if (!stream || cMidi != 1) return MMSYSERR_INVALPARAM;
  *stream = nullptr;
  if (deviceId && *deviceId != MIDI_MAPPER && *deviceId != 0) return MMSYSERR_BADDEVICEID;
  if (flags != CALLBACK_FUNCTION && flags != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  MIDICALLBACK cb = flags == CALLBACK_FUNCTION ? reinterpret_cast<MIDICALLBACK>(callback) : nullptr;
  std::shared_ptr<MidiStream> s;
  {
    std::lock_guard<std::mutex> g(g_streamsLock);
    auto handle = g_nextHandle++;
    s = std::make_shared<MidiStream>(cb, instance, reinterpret_cast<HMIDISTRM>(handle));
    g_streams[handle] = s;
    *stream = reinterpret_cast<HMIDISTRM>(handle);
  }
  // Started after the handle is stored, so the MOM_OPEN callback can already use it.
  s->Start();
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamClose(HMIDISTRM stream) {
  auto s = Find(stream);
  if (!s) return MMSYSERR_INVALHANDLE;
  // Fails from within the stream's own callback. The entry is erased only after the join, so
  // callbacks made during closing can still use the handle.
  if (!s->Close()) return MMSYSERR_ERROR;
  std::lock_guard<std::mutex> g(g_streamsLock);
  g_streams.erase(reinterpret_cast<std::uintptr_t>(stream));
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamProperty(HMIDISTRM stream, LPBYTE data, DWORD property) {
  auto s = Find(stream);
  return s ? s->Property(data, property) : MMSYSERR_INVALHANDLE;
}

MMRESULT midiStreamOut(HMIDISTRM stream, LPMIDIHDR header, UINT size) {
  auto s = Find(stream);
  if (!s) return MMSYSERR_INVALHANDLE;
  if (!HeaderOk(header, size)) return MMSYSERR_INVALPARAM;
  // Counts down the refusals asked for by FailNextMidiStreamOuts. Calls with a bad handle or
  // header return earlier and use none up.
  if (g_failOuts > 0 && g_failOuts-- > 0) return MMSYSERR_NOMEM;
  return s->Out(header);
}

MMRESULT midiStreamRestart(HMIDISTRM stream) {
  auto s = Find(stream);
  if (!s) return MMSYSERR_INVALHANDLE;
  s->Restart();
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamPause(HMIDISTRM stream) {
  auto s = Find(stream);
  if (!s) return MMSYSERR_INVALHANDLE;
  s->Pause();
  return MMSYSERR_NOERROR;
}

MMRESULT midiStreamStop(HMIDISTRM stream) {
  auto s = Find(stream);
  if (!s) return MMSYSERR_INVALHANDLE;
  s->StopAndReturn();
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT out, LPMIDIHDR header, UINT size) {
  if (!Find(out)) return MMSYSERR_INVALHANDLE;
  if (!HeaderOk(header, size)) return MMSYSERR_INVALPARAM;
  header->dwFlags = (header->dwFlags & ~(MHDR_DONE | MHDR_INQUEUE)) | MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT out, LPMIDIHDR header, UINT size) {
  if (!Find(out)) return MMSYSERR_INVALHANDLE;
  if (!HeaderOk(header, size)) return MMSYSERR_INVALPARAM;
  // A queued header is still read by the stream's thread, so it stays prepared until it has been
  // returned.
  if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
  header->dwFlags &= ~MHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT out) {
  auto s = Find(out);
  if (!s) return MMSYSERR_INVALHANDLE;
  s->StopAndReturn();
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message) {
  auto s = Find(out);
  if (!s) return MMSYSERR_INVALHANDLE;
  s->ShortMsg(message);
  return MMSYSERR_NOERROR;
}

void audio::FailNextMidiStreamOuts(int count) { g_failOuts = count; }
