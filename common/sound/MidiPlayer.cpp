/*
 * Parses a MIDI file and plays it through the Windows MIDI stream interface with two buffers in
 * rotation. Create checks the chunks, SetupStreamBuffers opens the stream and queues the first
 * events while it is paused, and Play lets it run. Each finished buffer returns to OnMidiOutDone
 * on the stream's thread, where ConvertToBuffer merges the tracks by tick and QueueBuffer sends it
 * out again. m_lock guards the state both threads use; m_nState tells the callback whether to
 * refill, to count buffers in for Stop, or to rearm an ended tune.
 */
#include "common/sound/MidiPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "common/sound/AudioOutput.h"
#include "common/sound/ToolkitClock.h"
#include "win/afxwin.h"

namespace common {
namespace {

// This flag lives in a track's own flags; the three below live in m_dwConvertFlags, so the equal
// values do not clash.
constexpr DWORD kTrackDone = 0x1;
constexpr DWORD kAllEnded = 0x1;
constexpr DWORD kReadFailed = 0x2;
constexpr DWORD kEventPending = 0x4;
constexpr DWORD kEventBytes = sizeof(MIDIEVENT);

// MIDI files are big-endian: 00 00 00 06 reads as 6.
DWORD Be32(const BYTE* p) { return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | p[3]; }
WORD Be16(const BYTE* p) { return WORD(p[0] << 8 | p[1]); }

bool IsEndOfTrack(const tagMidiTempEvent& e) { return e.status == 0xFF && e.data1 == 0x2F; }

}  // namespace

CMidiPlayer::CMidiPlayer() = default;

CMidiPlayer::~CMidiPlayer() {
  // Stop comes before the lock because it takes m_lock itself, and before the clearing because the
  // stream's thread uses these containers.
  Stop(false);
  std::lock_guard<std::mutex> g(m_lock);
  ClearPending();
  m_tracks.clear();
  m_volumes.clear();
  m_buffers.clear();
}

bool CMidiPlayer::IsPlaying() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_bPlaying;
}

bool CMidiPlayer::IsPaused() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_bPaused;
}

int CMidiPlayer::State() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_nState;
}

DWORD CMidiPlayer::ChannelVolume(int channel) const {
  std::lock_guard<std::mutex> g(m_lock);
  return channel >= 0 && std::size_t(channel) < m_volumes.size() ? m_volumes[channel] : 0;
}

bool CMidiPlayer::Create(const void* data, DWORD size, CWnd* notify) {
  {
    std::lock_guard<std::mutex> g(m_lock);
    // One tune per player: a second Create is refused once data is set. The bytes are not copied,
    // so the caller must keep them alive as long as the player uses them.
    if (m_pData || !data) return false;
    auto* p = static_cast<const BYTE*>(data);
    // The 14 bytes are the chunk name, its length and a 6-byte body.
    if (size < 14 || std::memcmp(p, "MThd", 4) != 0 || Be32(p + 4) != 6) return false;
    WORD tracks = Be16(p + 10);
    WORD division = Be16(p + 12);
    if (tracks == 0 || division == 0) return false;
    std::vector<tagMidiTrack> parsed;
    parsed.reserve(tracks);
    std::size_t pos = 14;
    for (WORD i = 0; i < tracks; ++i) {
      // Every chunk must lie inside the data.
      if (size - pos < 8 || std::memcmp(p + pos, "MTrk", 4) != 0) return false;
      DWORD length = Be32(p + pos + 4);
      // Compared by subtraction, so a huge length cannot wrap the sum; the test above has made
      // sure that at least 8 bytes remain.
      if (length > size - pos - 8) return false;
      tagMidiTrack t{};
      t.length = length;
      t.start = t.pos = p + pos + 8;
      pos += 8 + std::size_t(length);
      // Each track's first delay is read ahead: from here on `tick` is the time of the track's
      // next unread event. An empty track has none and is done at once.
      if (length == 0) {
        t.flags = kTrackDone;
      } else if (!GetTrackVarLength(t, &t.tick)) {
        return false;
      }
      parsed.push_back(t);
    }
    // A malformed file has returned by now, so it leaves the members untouched.
    m_tracks = std::move(parsed);
    m_nTracks = tracks;
    m_dwTimeDivision = division;
    m_pData = p;
    m_pNotify = notify;
    m_volumes.assign(16, 100);
  }
  // Called outside the block above, because it locks m_lock itself.
  return SetupStreamBuffers();
}

bool CMidiPlayer::GetTrackByte(tagMidiTrack& t, BYTE* out) {
  if (std::size_t(t.pos - t.start) >= t.length) return false;
  *out = *t.pos++;
  return true;
}

// Seven bits a byte, high bits first, while the top bit is set: 81 48 gives 1 * 128 + 72 = 200.
// Running out of data fails and leaves `out` unwritten.
bool CMidiPlayer::GetTrackVarLength(tagMidiTrack& t, DWORD* out) {
  if (t.flags & kTrackDone) return false;
  DWORD value = 0;
  BYTE b = 0;
  do {
    if (!GetTrackByte(t, &b)) return false;
    value = value << 7 | (b & 0x7F);
  } while (b & 0x80);
  *out = value;
  return true;
}

// Reads the track's next event and then the delay to the one after it. The caller owns e.longData.
bool CMidiPlayer::GetTrackEvent(int index, tagMidiTempEvent& e) {
  tagMidiTrack& t = m_tracks[std::size_t(index)];
  e = {};
  BYTE b = 0;
  if ((t.flags & kTrackDone) || !GetTrackByte(t, &b)) return false;
  e.tick = t.tick;
  auto remaining = [&t] { return DWORD(t.length - DWORD(t.pos - t.start)); };
  auto readLong = [&](DWORD length, const char* truncated) {
    // Checked before allocating, so a false length costs no memory and reads nothing past the
    // track.
    if (length > remaining()) {
      OnParseError(index, truncated);
      return false;
    }
    e.length = length;
    if (length) {
      e.longData = new BYTE[length];
      std::memcpy(e.longData, t.pos, length);
      t.pos += length;
    }
    return true;
  };
  // A byte below 0x80 is already data and the last channel status holds on: after 90 3C 40, the
  // bytes 3E 40 are another 0x90 message.
  if (b < 0x80) {
    if (!t.runningStatus) {
      OnParseError(index, "Reference to missing running status.");
      return false;
    }
    e.status = t.runningStatus;
    e.data1 = b;
    e.length = 2;
    // 0xC0 to 0xDF, program change and channel pressure, carry one data byte; the other channel
    // messages carry two.
    if ((e.status & 0xE0) != 0xC0) {
      if (!GetTrackByte(t, &e.data2)) return false;
      e.length = 3;
    }
  } else if (b < 0xF0) {
    t.runningStatus = b;
    e.status = b;
    if (!GetTrackByte(t, &e.data1)) return false;
    e.length = 2;
    if ((b & 0xE0) != 0xC0) {
      if (!GetTrackByte(t, &e.data2)) return false;
      e.length = 3;
    }
  } else if (b == 0xF0 || b == 0xF7) {
    e.status = b;
    DWORD length = 0;
    if (!GetTrackVarLength(t, &length) || !readLong(length, "SysEx event truncated (length)")) return false;
  } else if (b == 0xFF) {
    e.status = b;
    DWORD length = 0;
    if (!GetTrackByte(t, &e.data1) || !GetTrackVarLength(t, &length) ||
        !readLong(length, "Meta event truncated (length)"))
      return false;
    // Marks the track before the delay is read, since nothing follows this event.
    if (e.data1 == 0x2F) t.flags |= kTrackDone;
  } else {
    return false;
  }
  // The delay is added now so that the merge can compare tracks by their next tick.
  if (!(t.flags & kTrackDone)) {
    DWORD delta = 0;
    // A track whose data ends without an end-of-track event ends here.
    if (GetTrackVarLength(t, &delta)) t.tick += delta;
    else t.flags |= kTrackDone;
  }
  return true;
}

void CMidiPlayer::ClearPending() {
  delete[] m_pending.longData;
  m_pending = {};
}

bool CMidiPlayer::RewindTracks() {
  std::lock_guard<std::mutex> g(m_lock);
  return RewindTracksLocked();
}

// For callers that already hold m_lock, which cannot be locked twice by one thread.
bool CMidiPlayer::RewindTracksLocked() {
  if (!m_pData) return false;
  // The tune starts over: nothing of the old position may be written later.
  ClearPending();
  // kReadFailed is left set: rewinding alone does not clear an earlier read error.
  m_dwConvertFlags &= ~(kEventPending | kAllEnded);
  m_tkCurrent = 0;
  m_tkLoopGap = 0;
  m_usRound = 0;
  m_bRoundWritten = false;
  for (tagMidiTrack& t : m_tracks) {
    t.pos = t.start;
    t.runningStatus = 0;
    t.tick = 0;
    t.flags = t.length == 0 ? kTrackDone : 0;
    if (t.length && !GetTrackVarLength(t, &t.tick)) return false;
  }
  return true;
}

void CMidiPlayer::Append(tagMidiBuffer& buffer, DWORD delta, DWORD event) {
  // Does not check the space; callers compare the room with kEventBytes first.
  MIDIEVENT ev{delta, 0, event};
  std::memcpy(buffer.block.data() + buffer.offset + buffer.used, &ev, kEventBytes);
  buffer.used += kEventBytes;
  m_bRoundWritten = true;
}

// Writes one event, or drops it. On kBufferFull the event and its longData stay intact for the
// caller to keep and offer again; on the other results longData has been released.
int CMidiPlayer::AddEventToBuffer(tagMidiTempEvent& e, tagMidiBuffer& buffer) {
  if (buffer.used == 0) buffer.firstTick = m_tkCurrent;
  // Limits how much time one buffer covers: the first event offered after the slice has passed
  // still goes in, the next one closes the buffer. The first comparison keeps the unsigned
  // difference from wrapping.
  if (m_tkCurrent >= buffer.firstTick && m_tkCurrent - buffer.firstTick > m_tkTimeSlice) {
    if (!buffer.timeSlice) {
      buffer.timeSlice = TRUE;
    } else {
      buffer.timeSlice = FALSE;
      return kBufferFull;
    }
  }
  auto room = [&] { return buffer.capacity - buffer.used; };
  // Deltas run from the last event written, so skipped events lose no time.
  DWORD delta = (e.tick >= m_tkCurrent ? e.tick - m_tkCurrent : 0) + m_tkLoopGap;
  if (m_bTempoPending) {
    m_bTempoPending = false;
    if (room() < kEventBytes) return kBufferFull;
    if (m_dwTempo) Append(buffer, 0, m_dwTempo * 100 / m_dwTempoPercent | DWORD(MEVT_TEMPO) << 24);
  }
  // SysEx data is not sent. m_tkCurrent stays put, so the next event's delta includes the time
  // before it.
  if (e.status == 0xF0 || e.status == 0xF7) {
    delete[] e.longData;
    e.longData = nullptr;
    return kConvertOk;
  }
  if (e.status == 0xFF) {
    // Of the meta events only a tempo change reaches the stream.
    if (e.data1 != 0x51 || e.length < 3) {
      delete[] e.longData;
      e.longData = nullptr;
      return kEventSkipped;
    }
    if (room() < kEventBytes) return kBufferFull;
    // Microseconds per quarter note: 07 A1 20 is 500000, or 120 beats a minute.
    DWORD tempo = DWORD(e.longData[0]) << 16 | DWORD(e.longData[1]) << 8 | e.longData[2];
    delete[] e.longData;
    e.longData = nullptr;
    if (tempo == 0) return kEventSkipped;
    // The time up to the change passes at the old tempo, so it is added before m_dwTempo is
    // replaced.
    m_usRound += TicksToUs(delta);
    m_dwTempo = tempo;
    // At 200 percent a tempo of 500000 is written as 250000, twice as fast. A 24-bit tempo times
    // 100 still fits in 32 bits.
    Append(buffer, delta, tempo * 100 / m_dwTempoPercent | DWORD(MEVT_TEMPO) << 24);
    m_tkCurrent = e.tick;
    m_tkLoopGap = 0;
    // About 60 ms in ticks: 480 ticks a quarter at 500000 gives 57.
    m_tkTimeSlice = DWORD(std::uint64_t(m_dwTimeDivision) * 60000 / tempo);
    return kConvertOk;
  }
  if (room() < kEventBytes) return kBufferFull;
  // Packed with the status lowest: 90 3C 40 becomes 0x00403C90.
  DWORD message = DWORD(e.status) | DWORD(e.data1) << 8 | (e.length == 3 ? DWORD(e.data2) << 16 : 0);
  // Controller 7 is channel volume; the flag makes the stream report when it reaches the event, so
  // OnMidiOutPositionCB follows the volume as it is heard.
  if ((e.status & 0xF0) == 0xB0 && e.data1 == 7) message |= MEVT_F_CALLBACK;
  Append(buffer, delta, message);
  m_usRound += TicksToUs(delta);
  m_tkCurrent = e.tick;
  m_tkLoopGap = 0;
  return kConvertOk;
}

int CMidiPlayer::ConvertToBuffer(bool reset, tagMidiBuffer& buffer) {
  buffer.used = 0;
  // Clears the conversion state but not the read positions; starting from the beginning also needs
  // RewindTracksLocked.
  if (reset) {
    m_dwConvertFlags = 0;
    m_nLastTrack = -1;
    ClearPending();
  }
  if (m_dwConvertFlags & kAllEnded) {
    if (!m_bLooped) return kTuneEnded;
    // The next round starts where the tune ends, not at its last note.
    DWORD end = 0;
    // A finished track's tick stays at its end event. With the last note at 1900 and the end at
    // 1920, the gap of 20 goes into the next round's first delta.
    for (const tagMidiTrack& t : m_tracks) end = std::max(end, t.tick);
    DWORD gap = end > m_tkCurrent ? end - m_tkCurrent : 0;
    // A tune that lasts less than a millisecond would loop without time
    // passing: it ends instead. So does one that writes no event, whatever
    // its length: the stream spends the time to the end only before the
    // next round's first event.
    if (!m_bRoundWritten || m_usRound + TicksToUs(gap) < 1000.0) return kTuneEnded;
    RewindTracksLocked();
    // Set after the rewind, which clears it.
    m_tkLoopGap = gap;
    m_dwConvertFlags = 0;
  }
  // A read error sticks: later calls fail here until a reset.
  if (m_dwConvertFlags & kReadFailed) return kEarlierError;
  if (m_dwConvertFlags & kEventPending) {
    m_dwConvertFlags &= ~kEventPending;
    if (IsEndOfTrack(m_pending)) {
      ClearPending();
    } else {
      int rc = AddEventToBuffer(m_pending, buffer);
      if (rc == kBufferFull) {
        m_dwConvertFlags |= kEventPending;
        return kConvertOk;
      }
      ClearPending();
    }
  }
  for (;;) {
    int best = -1;
    for (int i = 0; i < int(m_tracks.size()); ++i) {
      const tagMidiTrack& t = m_tracks[std::size_t(i)];
      // The earliest tick wins, and on a tie the lower track: with ticks 480, 240, 240 track 1
      // goes first.
      if (!(t.flags & kTrackDone) && (best < 0 || t.tick < m_tracks[std::size_t(best)].tick)) best = i;
    }
    m_nLastTrack = best;
    if (best < 0) {
      // What has been gathered is still returned as good; the end is reported, or the next round
      // begun, on the following call.
      m_dwConvertFlags |= kAllEnded;
      return kConvertOk;
    }
    tagMidiTempEvent e{};
    if (!GetTrackEvent(best, e)) {
      delete[] e.longData;
      // Neither this result nor the later kEarlierError gets a buffer queued.
      m_dwConvertFlags |= kReadFailed;
      return kReadError;
    }
    if (IsEndOfTrack(e)) {
      delete[] e.longData;
      continue;
    }
    int rc = AddEventToBuffer(e, buffer);
    if (rc == kBufferFull) {
      // A plain copy that hands longData over to m_pending, so `e` must not free it.
      m_pending = e;
      m_dwConvertFlags |= kEventPending;
      return kConvertOk;
    }
  }
}

double CMidiPlayer::TicksToUs(DWORD ticks) const {
  if (m_dwTimeDivision & 0x8000) {  // SMPTE: frames per second x ticks per frame
    // The high byte is the negated frame rate: 0xE728 is 25 frames of 40 ticks, so one tick lasts
    // 1000 microseconds.
    int fps = -static_cast<signed char>(m_dwTimeDivision >> 8), perFrame = m_dwTimeDivision & 0xFF;
    return fps > 0 && perFrame > 0 ? ticks * 1e6 / (fps * perFrame) : 0.0;
  }
  // Until the tune sets a tempo, 500000 applies, the MIDI default.
  return double(ticks) * (m_dwTempo ? m_dwTempo : 500000) / m_dwTimeDivision;
}

void CMidiPlayer::ResetBuffer(tagMidiBuffer& b) {
  b.offset = 0;
  b.capacity = kBufferSize;
  b.used = 0;
  b.firstTick = 0;
  b.timeSlice = FALSE;
}

bool CMidiPlayer::QueueBuffer(tagMidiBuffer& b) {
  b.header.dwBytesRecorded = b.used;
  MMRESULT r = midiStreamOut(m_hStream, &b.header, sizeof(MIDIHDR));
  if (r != MMSYSERR_NOERROR) {
    OnMidiError(r);
    return false;
  }
  // Callers hold m_lock, so the done callback waits until the mark and the count are in place,
  // however soon the buffer returns.
  b.queued = true;
  ++m_nInFlight;
  return true;
}

bool CMidiPlayer::SetupStreamBuffers() {
  if (!m_hStream) {
    // Driver and clock are chosen before the stream is opened.
    SelectAudioDriverForHost();
    UseToolkitClockForStreams();
    HMIDISTRM stream = nullptr;
    UINT device = m_uDeviceId;
    MMRESULT r = midiStreamOpen(&stream, &device, 1, reinterpret_cast<DWORD_PTR>(&CMidiPlayer::MidiStreamProc),
                                reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    if (r != MMSYSERR_NOERROR) {
      OnMidiError(r);
      return false;
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_hStream = stream;
  }
  std::lock_guard<std::mutex> g(m_lock);
  // The stream keeps the headers' addresses and OnMidiOutDone finds a buffer by them, so this
  // vector must not be resized while buffers are out.
  m_buffers.assign(2, tagMidiBuffer{});
  // The division has to be set while the stream is stopped, before events are queued.
  MIDIPROPTIMEDIV division{sizeof(MIDIPROPTIMEDIV), m_dwTimeDivision};
  MMRESULT r = midiStreamProperty(m_hStream, reinterpret_cast<LPBYTE>(&division), MIDIPROP_SET | MIDIPROP_TIMEDIV);
  if (r != MMSYSERR_NOERROR) {
    OnMidiError(r);
    return false;
  }
  m_nInFlight = 0;
  m_nRefill = 0;
  for (int i = 0; i < 2; ++i) {
    tagMidiBuffer& b = m_buffers[std::size_t(i)];
    b.block.assign(kBufferSize, 0);
    ResetBuffer(b);
    // Only the first buffer resets the conversion; the second goes on where it left off.
    int rc = ConvertToBuffer(i == 0, b);
    if (rc != kConvertOk && rc != kTuneEnded) return false;
    if (rc == kTuneEnded) m_nState = kStateEnded;
    b.header = MIDIHDR{};
    b.header.lpData = reinterpret_cast<LPSTR>(b.block.data());
    b.header.dwBufferLength = kBufferSize;
    b.header.dwBytesRecorded = b.used;
    // A header must be prepared before midiStreamOut accepts it. It stays prepared for all later
    // rounds until FreeBuffers.
    r = midiOutPrepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &b.header, sizeof(MIDIHDR));
    if (r != MMSYSERR_NOERROR) {
      OnMidiError(r);
      return false;
    }
    m_bPrepared = true;
    // A buffer the stream refused is a failure, not a tune ready to play.
    if (!QueueBuffer(b)) return false;
    if (rc == kTuneEnded) break;
  }
  m_nRefill = 0;
  m_bPrepared = true;
  return true;
}

void CMidiPlayer::FreeBuffers() {
  for (tagMidiBuffer& b : m_buffers) {
    // A setup that failed halfway may leave a buffer unprepared. The memory goes only after the
    // stream has let go of the header.
    if (m_hStream && (b.header.dwFlags & MHDR_PREPARED)) {
      MMRESULT r = midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &b.header, sizeof(MIDIHDR));
      if (r != MMSYSERR_NOERROR) OnMidiError(r);
    }
  }
  m_buffers.clear();
  m_bPrepared = false;
  m_nInFlight = 0;
}

bool CMidiPlayer::Play(bool loop) {
  bool stopFirst;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Playing a paused tune continues it from where it stood and leaves the loop setting as it
    // was.
    if (m_bPaused) {
      if (m_bPlaying && m_pData && m_hStream) {
        MMRESULT r = midiStreamRestart(m_hStream);
        if (r != MMSYSERR_NOERROR) {
          OnMidiError(r);
          return false;
        }
        m_bPaused = false;
      }
      return true;
    }
    stopFirst = m_bPlaying;
  }
  // Stop locks m_lock itself, so the lock was given up above.
  if (stopFirst) Stop(true);
  std::lock_guard<std::mutex> g(m_lock);
  // Also replaces the kStateEnded that setup leaves for a short tune: kAllEnded is still set, so
  // the next conversion ends the tune again or, when looping, starts another round.
  m_nState = kStatePlaying;
  if (!m_bLooped) m_bTempoPending = true;
  MMRESULT r = midiStreamRestart(m_hStream);
  if (r != MMSYSERR_NOERROR) {
    OnMidiError(r);
    return false;
  }
  // The lock is still held, so a callback set off by the restart sees both fields updated.
  m_bPlaying = true;
  m_bLooped = loop;
  return true;
}

bool CMidiPlayer::Stop(bool reopen) {
  std::unique_lock<std::mutex> lk(m_lock);
  if (!m_hStream) {
    // Nothing open: only a reopen of a loaded tune has work to do.
    if (!reopen || !m_pData) return true;
    if (!m_bLooped) RewindTracksLocked();
    lk.unlock();
    return SetupStreamBuffers();
  }
  if (m_bPlaying || m_nState != kStateStopped) {
    m_bPaused = m_bPlaying = false;
    // Set before the stream stops, so that returning buffers are counted in and not refilled.
    if (m_nState != kStateStopped) m_nState = kStateStopping;
    MMRESULT r = midiStreamStop(m_hStream);
    if (r == MMSYSERR_NOERROR) r = midiOutReset(reinterpret_cast<HMIDIOUT>(m_hStream));
    if (r != MMSYSERR_NOERROR) {
      OnMidiError(r);
      return false;
    }
    // With nothing out no callback would come to report the stop, and the wait would last its full
    // two seconds.
    if (m_nInFlight == 0) m_nState = kStateStopped;
    // Waiting gives up the lock, which OnMidiOutDone needs to count the buffers in. After the
    // timeout the closing goes ahead anyway.
    if (!m_bufferReturn.wait_for(lk, std::chrono::milliseconds(2000), [this] { return m_nState == kStateStopped; }))
      m_nState = kStateStopped;
  }
  m_nState = kStatePlaying;
  FreeBuffers();
  HMIDISTRM stream = m_hStream;
  // Cleared under the lock, so other methods find no stream while this one is closing.
  m_hStream = nullptr;
  lk.unlock();
  // Closing joins the stream's thread: never with the lock held.
  MMRESULT r = midiStreamClose(stream);
  if (r != MMSYSERR_NOERROR) OnMidiError(r);
  if (!reopen) return true;
  lk.lock();
  // A tune that does not loop starts over from its beginning.
  if (!m_bLooped) RewindTracksLocked();
  lk.unlock();
  return SetupStreamBuffers();
}

void CMidiPlayer::SetVolume(DWORD percent) {
  std::lock_guard<std::mutex> g(m_lock);
  if (!m_bPlaying || !m_hStream) return;
  if (percent > 100) percent = 100;
  for (DWORD ch = 0; ch < 16; ++ch) {
    m_volumes[ch] = percent;
    // 80 percent becomes 101 of 127. A later volume event in the tune overrides it for its
    // channel.
    MMRESULT r = midiOutShortMsg(reinterpret_cast<HMIDIOUT>(m_hStream), (percent * 127 / 100) << 16 | 7 << 8 | 0xB0 | ch);
    if (r != MMSYSERR_NOERROR) OnMidiError(r);
  }
}

int CMidiPlayer::Pause() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_pData && m_bPlaying && m_hStream && !m_bPaused) {
    MMRESULT r = midiStreamPause(m_hStream);
    if (r != MMSYSERR_NOERROR) OnMidiError(r);
    else m_bPaused = true;
  }
  return 0;
}

int CMidiPlayer::Resume() {
  std::lock_guard<std::mutex> g(m_lock);
  if (m_pData && m_bPlaying && m_hStream && m_bPaused) {
    MMRESULT r = midiStreamRestart(m_hStream);
    if (r != MMSYSERR_NOERROR) OnMidiError(r);
    else m_bPaused = false;
  }
  return 0;
}

void CMidiPlayer::MidiStreamProc(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR) {
  auto* self = reinterpret_cast<CMidiPlayer*>(instance);
  auto* header = reinterpret_cast<MIDIHDR*>(param1);
  switch (message) {
    case MOM_OPEN: self->OnStreamOpened(); break;
    case MOM_CLOSE: self->OnStreamClosed(); break;
    case MOM_DONE: self->OnMidiOutDone(header); break;
    case MOM_POSITIONCB:
      // The reported offset must leave a whole event inside the recorded bytes before it is turned
      // into a pointer.
      if (header && std::size_t(header->dwOffset) + kEventBytes <= header->dwBytesRecorded)
        self->OnMidiOutPositionCB(header, reinterpret_cast<MIDIEVENT*>(header->lpData + header->dwOffset));
      break;
    default: break;
  }
}

// The end of a tune that does not loop: rewind and queue the start again,
// paused, so the next Play starts it over. Runs on the stream's thread and
// never closes the stream there.
void CMidiPlayer::RearmAfterEnd() {
  m_bPlaying = false;
  m_bPaused = false;
  m_nState = kStatePlaying;
  MMRESULT r = midiStreamPause(m_hStream);
  if (r != MMSYSERR_NOERROR) OnMidiError(r);
  if (RewindTracksLocked()) {
    for (int i = 0; i < 2; ++i) {
      tagMidiBuffer& b = m_buffers[std::size_t(i)];
      // The headers are still prepared from the setup, so refilling and queueing is enough.
      ResetBuffer(b);
      int rc = ConvertToBuffer(i == 0, b);
      if (rc != kConvertOk && rc != kTuneEnded) break;
      if (rc == kTuneEnded) m_nState = kStateEnded;
      if (!QueueBuffer(b) || rc == kTuneEnded) break;
    }
  }
  m_nRefill = 0;
  m_bufferReturn.notify_all();
}

void CMidiPlayer::OnMidiOutDone(MIDIHDR* header) {
  std::lock_guard<std::mutex> g(m_lock);
  tagMidiBuffer* buffer = nullptr;
  // Only a buffer marked as queued matches, so a notice for a freed or already returned one is
  // dropped.
  for (tagMidiBuffer& b : m_buffers)
    if (&b.header == header && b.queued) buffer = &b;
  if (!buffer) return;
  buffer->queued = false;
  --m_nInFlight;
  switch (m_nState) {
    case kStateStopped: return;
    case kStateEnded:
      // While the other buffer is still out, the last notes may be playing; the tune is rearmed
      // when both are back.
      if (m_nInFlight == 0) RearmAfterEnd();
      return;
    case kStateStopping:
      if (m_nInFlight == 0) {
        m_nState = kStateStopped;
        m_bufferReturn.notify_all();
      }
      return;
    default: break;
  }
  if (!m_bPlaying) return;
  ResetBuffer(*buffer);
  int rc = ConvertToBuffer(false, *buffer);
  if (rc == kConvertOk) {
    if (QueueBuffer(*buffer)) m_nRefill ^= 1;
  } else if (rc == kTuneEnded) {
    // The returned buffer has nothing to play and is not queued again.
    m_nState = kStateEnded;
    if (m_nInFlight == 0) RearmAfterEnd();
  }
}

void CMidiPlayer::OnMidiOutPositionCB(MIDIHDR* header, MIDIEVENT* event) {
  CWnd* notify = nullptr;
  DWORD channel = 0, percent = 0;
  {
    std::lock_guard<std::mutex> g(m_lock);
    MIDIEVENT ev;
    // Copied out because the event lies in a byte buffer and need not be aligned.
    std::memcpy(&ev, event, sizeof ev);
    DWORD status = ev.dwEvent & 0xFF, data1 = (ev.dwEvent >> 8) & 0xFF, value = (ev.dwEvent >> 16) & 0x7F;
    if ((status & 0xF0) != 0xB0 || data1 != 7 || m_volumes.size() < 16) return;
    channel = status & 0x0F;
    // Back to percent, rounded down: 64 gives 50, and the 101 sent for 80 percent would read as
    // 79.
    percent = value * 100 / 127;
    m_volumes[channel] = percent;
    notify = m_pNotify;
  }
  // Posting is safe from this thread; a window that is gone gets nothing.
  if (notify && ::IsWindow(notify->GetSafeHwnd()))
    ::PostMessage(notify->GetSafeHwnd(), WM_MIDI_VOLUMECHANGED, reinterpret_cast<WPARAM>(this),
                  LPARAM(percent << 16 | channel));
}

}  // namespace common
