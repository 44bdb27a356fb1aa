// The replay control bar, a child of the table view: its replay-mode flag
// and the hand recorder the game dialog records through, with the seat
// queries the replay drawing asks. Hidden outside replay mode. This first
// form has no player: it records, saves and answers the seat queries.
#pragma once

#include <string>

#include "morvane/rules/HandRecorder.h"
#include "win/afxwin.h"

namespace morvane {

inline constexpr UINT IDC_REPLAY_BAR = 30;

class CReplayWindow : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  bool IsReplayMode() const { return m_bReplayMode; }
  void SetReplayMode(bool on);
  // The bar's top-left corner in the view.
  void SetPosition(int x, int y);

  CHandRecorder& Recorder() { return m_Recorder; }
  const CHandRecorder& Recorder() const { return m_Recorder; }
  std::string GetSeatName(int seat) const { return m_Recorder.GetSeatName(seat); }
  uint32_t GetSeatLevel(int seat) const { return m_Recorder.GetSeatLevel(seat); }
  uint16_t GetSeatFace(int seat) const { return m_Recorder.GetSeatFace(seat); }
  uint16_t FindSeatOfChair(uint16_t chair) const { return m_Recorder.FindSeatOfChair(chair); }

  void OnPaint() override;

 private:
  bool m_bReplayMode = false;
  CHandRecorder m_Recorder;
};

// The one replay bar of the program.
CReplayWindow& ReplayBar();

}  // namespace morvane
