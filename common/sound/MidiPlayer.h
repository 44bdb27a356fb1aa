// Background music: a Standard MIDI File held in memory, merged into stream
// events and played through a WinMM MIDI stream with two buffers in flight
// that the stream's callback refills.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/mmsystem.h"
#include "win/windef.h"

class CWnd;

namespace common {

struct tagMidiTrack {
  BYTE flags;  // bit 0: track done
  DWORD length;
  const BYTE* start;
  const BYTE* pos;
  DWORD tick;  // absolute tick of the next event
  BYTE runningStatus;
};

struct tagMidiTempEvent {
  DWORD tick;
  BYTE status;
  BYTE data1;
  BYTE data2;
  DWORD length;  // message bytes, or the size of the long data
  BYTE* longData;
};

struct tagMidiBuffer {
  MIDIHDR header;
  DWORD offset;
  DWORD capacity;
  DWORD used;
  DWORD firstTick;
  BOOL timeSlice;
  std::vector<BYTE> block;
  bool queued;
};

class CMidiPlayer {
 public:
  static constexpr UINT WM_MIDI_VOLUMECHANGED = WM_USER + 23;
  static constexpr DWORD kBufferSize = 1024;

  // Results of the converter.
  static constexpr int kConvertOk = 0;
  static constexpr int kReadError = -101;
  static constexpr int kEarlierError = -102;
  static constexpr int kTuneEnded = -103;
  static constexpr int kBufferFull = -104;
  static constexpr int kEventSkipped = -105;

  // States of the stream.
  static constexpr int kStatePlaying = 0;
  static constexpr int kStateStopping = 100;
  static constexpr int kStateStopped = 200;
  static constexpr int kStateEnded = 300;

  CMidiPlayer();
  virtual ~CMidiPlayer();
  CMidiPlayer(const CMidiPlayer&) = delete;
  CMidiPlayer& operator=(const CMidiPlayer&) = delete;

  // The data must stay alive while the player exists.
  bool Create(const void* data, DWORD size, CWnd* notify = nullptr);
  bool CreateFromResource(LPCTSTR name, CWnd* notify = nullptr);
  bool CreateFromResourceId(UINT id, CWnd* notify = nullptr);
  bool Play(bool loop);
  bool Stop(bool reopen);
  void SetVolume(DWORD percent);
  int Pause();
  int Resume();
  bool RewindTracks();

  bool IsPlaying() const;
  bool IsPaused() const;
  int State() const;
  DWORD ChannelVolume(int channel) const;

 protected:
  virtual void OnMidiError(MMRESULT result) {}
  virtual void OnParseError(int track, const char* text) {}
  virtual void OnStreamOpened() {}
  virtual void OnStreamClosed() {}
  virtual void OnMidiOutDone(MIDIHDR* header);
  virtual void OnMidiOutPositionCB(MIDIHDR* header, MIDIEVENT* event);

 private:
  static void MidiStreamProc(HMIDIOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

  bool SetupStreamBuffers();
  bool QueueBuffer(tagMidiBuffer& buffer);
  void FreeBuffers();
  void ResetBuffer(tagMidiBuffer& buffer);
  bool RewindTracksLocked();
  void ClearPending();
  int ConvertToBuffer(bool reset, tagMidiBuffer& buffer);
  int AddEventToBuffer(tagMidiTempEvent& event, tagMidiBuffer& buffer);
  void Append(tagMidiBuffer& buffer, DWORD delta, DWORD event);
  bool GetTrackByte(tagMidiTrack& track, BYTE* out);
  bool GetTrackVarLength(tagMidiTrack& track, DWORD* out);
  bool GetTrackEvent(int index, tagMidiTempEvent& event);
  void RearmAfterEnd();
  double TicksToUs(DWORD ticks) const;

  const BYTE* m_pData = nullptr;
  int m_nTracks = 0;
  DWORD m_dwTimeDivision = 0;
  bool m_bPlaying = false;
  HMIDISTRM m_hStream = nullptr;
  bool m_bLooped = false;
  DWORD m_tkCurrent = 0;
  DWORD m_tkTimeSlice = 0;
  DWORD m_tkLoopGap = 0;  // ticks from the last event to the tune's end, carried over a loop
  double m_usRound = 0;   // playing time written since the tune's start
  bool m_bRoundWritten = false;  // an event written since the tune's start
  DWORD m_dwTempo = 0;
  DWORD m_dwTempoPercent = 100;
  bool m_bTempoPending = false;
  bool m_bPrepared = false;
  int m_nRefill = 0;
  UINT m_uDeviceId = MIDI_MAPPER;
  int m_nInFlight = 0;
  bool m_bPaused = false;
  int m_nState = kStatePlaying;
  CWnd* m_pNotify = nullptr;
  std::vector<tagMidiTrack> m_tracks;
  std::vector<DWORD> m_volumes;
  std::vector<tagMidiBuffer> m_buffers;
  int m_nLastTrack = -1;
  DWORD m_dwConvertFlags = 0;
  tagMidiTempEvent m_pending{};

  // Everything above is shared with the stream's callback thread.
  mutable std::mutex m_lock;
  std::condition_variable m_bufferReturn;  // "Wait For Buffer Return"
};

}  // namespace common
