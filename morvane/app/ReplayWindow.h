// The replay control bar, a child of the table view: its replay-mode flag
// and the hand recorder the game dialog records through, with the seat
// queries the replay drawing asks; the command line that starts a replay, the
// bar's seven buttons with their tool-tips, and the player that rebuilds the
// recorded hand on the view: dice, deal, exchange, then the timeline to the
// result. Hidden outside replay mode.
#pragma once

#include <string>

#include "morvane/rules/GameRules.h"
#include "morvane/rules/HandRecorder.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxcmn.h"
#include "win/afxwin.h"

namespace morvane {

class CGameClientView;

inline constexpr UINT IDC_REPLAY_BAR = 30;
inline constexpr UINT IDC_REPLAY_OPEN = 200;
inline constexpr UINT IDC_REPLAY_PLAY = 201;
inline constexpr UINT IDC_REPLAY_RESTART = 202;
inline constexpr UINT IDC_REPLAY_STEP = 203;
inline constexpr UINT IDC_REPLAY_SLOWER = 204;
inline constexpr UINT IDC_REPLAY_FASTER = 205;
inline constexpr UINT IDC_REPLAY_STOP = 206;
inline constexpr UINT IDT_REPLAY_STEP = 118;
inline constexpr UINT IDT_REPLAY_DICE = 119;
inline constexpr UINT IDT_REPLAY_EXCHANGE = 120;
inline constexpr UINT IDT_REPLAY_DIRECTION = 121;

class CReplayWindow : public CWnd {
 public:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 28;
  static constexpr UINT kStartInterval = 1000;
  static constexpr UINT kFastest = 100;
  static constexpr UINT kSlowest = 3000;
  static constexpr UINT kPaceStep = 400;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Recording on or off; the record folder lies in `programFolder`.
  void Init(bool recording, const std::string& programFolder);
  bool IsReplayMode() const { return m_bReplayMode; }
  void SetReplayMode(bool on);
  // The bar's top-left corner in the view; lays the bar out.
  void SetPosition(int x, int y);
  void LayoutButtons();

  // The rest of the first word of the command line that starts with
  // `name` (case-sensitive); empty when none does.
  static std::string GetSwitchValue(const std::string& commandLine, const std::string& name);
  // "/GameName:Morvane" with a non-empty "/GameFile:" turns replay mode on;
  // any other command line turns it off; none leaves it.
  bool ParseCommandLine(const char* commandLine);
  // A replay named on the command line: the bar shown and the record loaded.
  // A record that does not load (after the reader's box) closes the main
  // window; false then and without replay mode.
  bool StartFromCommandLine(const char* commandLine, CGameClientView* view);
  // The view the player drives (set by a start from the command line).
  void AttachView(CGameClientView* view) { m_pView = view; }
  // The table as the record starts it: walls, seats, no tiles; false
  // without a view.
  bool PrepareTable();
  // One timeline step; false for a record whose step does not fit the table
  // (the caller reports it and quits).
  bool StepTimeline();

  // ---- the table model, by chair ----
  struct Model {
    BYTE counts[4][MAX_INDEX] = {};
    tagMeldItem melds[4][MAX_WEAVE] = {};
    BYTE meldCount[4] = {};
    BYTE discards[4][MAX_DISCARD] = {};
    BYTE discardCount[4] = {};
    WORD wallFront[4] = {}, wallBack[4] = {};
    WORD headSide = 0, tailSide = 0;
    int tilesLeft = 108;
    WORD banker = NO_SEAT, current = NO_SEAT;
    WORD pendingChair = NO_SEAT;
    BYTE pendingTile = 0;
    BYTE currentTile = 0;
    bool ownWon = false;
    int HandCount(int chair) const;
  };
  const Model& Table() const { return m_Model; }
  static constexpr WORD kOwnSeat = 2;
  // The file at the kept path into the record; false (record unchanged)
  // after the reader's message when it does not load.
  bool LoadRecord();
  // The player back to its start: paused, phase 0, 1000 ms.
  void ResetPlayer();
  const std::string& FilePath() const { return m_strFilePath; }
  int Phase() const { return m_nPhase; }
  bool IsPaused() const { return m_bPaused; }
  UINT Interval() const { return m_nInterval; }
  CSkinButton& Button(UINT id);
  CString ToolTip(UINT id) { return m_ToolTip.GetTipText(&Button(id)); }

  CHandRecorder& Recorder() { return m_Recorder; }
  const CHandRecorder& Recorder() const { return m_Recorder; }
  std::string GetSeatName(int seat) const { return m_Recorder.GetSeatName(seat); }
  uint32_t GetSeatLevel(int seat) const { return m_Recorder.GetSeatLevel(seat); }
  uint16_t GetSeatFace(int seat) const { return m_Recorder.GetSeatFace(seat); }
  uint16_t FindSeatOfChair(uint16_t chair) const { return m_Recorder.FindSeatOfChair(chair); }

  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  void OnTimer(UINT_PTR id) override;

 private:
  void OnPlay();
  void OnStop();
  void OnRestart();
  void OnStep();
  void ChangePace(int delta);
  void OnOpen();
  // The running phase's timer again at the pace.
  void RestartPhaseTimer();
  void RollDice();
  void DealHands();
  void StepExchange();
  void FinishExchange();
  void ClearTable();
  void ShowHand(int chair, bool withCurrent);
  void ShowWall(int chair);
  void TakeWallTile(bool fromBack);
  bool DropPending(bool toDiscards);
  bool PlaySendCard(const tagSendCardItem& item);
  bool PlayOutCard(const tagOutCardItem& item);
  bool PlayOperate(const tagOperateItem& item);
  bool PlayHu(const tagHuRecord& hu);
  void PlayGameEnd();
  WORD SeatOf(int chair) const;
  void Fail();
  void Redraw();

  CGameClientView* m_pView = nullptr;
  Model m_Model;
  size_t m_nPosition = 0;
  int m_nExchangeStep = 0;
  bool m_bReplayMode = false;
  bool m_bPaused = false;
  int m_nPhase = 0;
  UINT m_nInterval = kStartInterval;
  int m_nX = 0, m_nY = 0;
  std::string m_strFilePath;
  std::string m_strProgramFolder;
  CHandRecorder m_Recorder;
  CSkinImage m_ImageBack;
  CSkinButton m_btOpen, m_btPlay, m_btRestart, m_btStep, m_btSlower, m_btFaster, m_btStop;
  CToolTipCtrl m_ToolTip;
};

// The one replay bar of the program.
CReplayWindow& ReplayBar();

}  // namespace morvane
