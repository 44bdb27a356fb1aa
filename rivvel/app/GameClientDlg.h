// The mill game dialog: the table's state for two chairs, the player's
// clicks checked with the rules and sent as requests, the server's messages
// and scenes applied, both players' clocks, the regret, draw, give-up and
// swap requests, the record file and the viewer, the options. The window,
// music, sounds and option round trip are the client skeleton's
// (common/client). The server message handlers are in GameMessages.cpp.
#pragma once

#include <variant>

#include "common/client/ClientDlgBase.h"
#include "rivvel/app/GameClientView.h"
#include "rivvel/protocol/Protocol.h"
#include "rivvel/rules/GameRules.h"

namespace rivvel {

inline constexpr UINT IDI_CLOCK = 100;       // window timer: the clocks, every second
inline constexpr UINT IDI_START_GAME = 101;  // the player's start countdown
inline constexpr UINT kStartSeconds = 30;
inline constexpr UINT kMusicTune = 182;
inline constexpr char kTitle[] = "Rivvel游戏 1.0";

inline constexpr common::ProfileKey kDoubleClickOption{"GameOption", "DoubleMouse", 0};
inline constexpr common::ProfileKey kShowNumbersOption{"GameOption", "ShowChessID", 0};

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override {}
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnTimer(UINT_PTR id) override;
  const MessageMap* GetMessageMap() const override;

  // The table's record through the save dialog; true when written.
  bool SaveRecordFile();

  // ---- window messages ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnRegret(WPARAM = 0, LPARAM = 0);
  LRESULT OnDraw(WPARAM = 0, LPARAM = 0);
  LRESULT OnGiveUp(WPARAM = 0, LPARAM = 0);
  LRESULT OnSwap(WPARAM = 0, LPARAM = 0);
  LRESULT OnShowNumbers(WPARAM = 0, LPARAM = 0);
  LRESULT OnSaveRecord(WPARAM = 0, LPARAM = 0);
  LRESULT OnOpenViewer(WPARAM = 0, LPARAM = 0);
  LRESULT OnRegretAnswer(WPARAM yes, LPARAM = 0);
  LRESULT OnDrawAnswer(WPARAM yes, LPARAM = 0);
  LRESULT OnBoardClick(WPARAM x, LPARAM y);

  // ---- state ----
  bool m_bCapturePending = false;
  BYTE m_cbMillFlag = 0;
  BYTE m_cbPhase = PHASE_PLACING;
  BYTE m_cbTargetX = kNoCoord, m_cbTargetY = kNoCoord;
  BYTE m_cbSelX = kNoCoord, m_cbSelY = kNoCoord;
  bool m_bDoubleClick = false;
  bool m_bShowNumbers = false;
  bool m_bWaiting = false;
  WORD m_wBlackChair = INVALID_CHAIR;
  WORD m_wCurrentChair = INVALID_CHAIR;
  WORD m_wClock[GAME_PLAYER] = {};
  CGameRules m_GameRules;
  CGameClientView m_GameClientView;

  // Colour 1 for the black chair, 2 for the other.
  BYTE ColourOf(WORD chair) const { return chair == m_wBlackChair ? kColorBlack : kColorWhite; }
  BYTE MyColour() const { return ColourOf(GetMeChairID()); }

 private:
  // Server messages, each on a record that passed the reader's checks.
  bool Handle(const tagGameStart& r);
  bool Handle(const tagPlacePiece& r);
  bool Handle(const tagRegretRequest& r);
  bool Handle(const tagRegretFailed& r);
  bool Handle(const tagRegretResult& r);
  bool Handle(const tagDrawRequest& r);
  bool Handle(const tagDrawRefused& r);
  bool Handle(const tagSwapColor& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagGameHistory& r);
  bool Handle(const tagCapturePiece& r);
  bool Handle(const tagMovePiece& r);
  bool Restore(const tagSceneFree& r, bool watching);
  bool Restore(const tagScenePlay& r, bool watching);

  // Clicks by phase.
  void ClickCapture(BYTE x, BYTE y);
  void ClickPlace(BYTE x, BYTE y);
  void ClickMove(BYTE x, BYTE y);
  void Refuse(const char* text);
  void ClearSelection();
  // After the player's step went out: wait for its echo, the board closed.
  void StepSent();
  // The board from the rules: pieces, numbers, the rules' last step marked.
  void RedrawBoard();
  void ApplyHistoryStep(const tagStepRecord& step);
  // The moving phase: capture marks off the board, the moving image.
  void ShowMovingPhase();
  // The end of every step message: the server's lines taken; on the
  // player's turn a capture pending when told, and the board.
  void FinishStep(const tagLineTables& lines, bool capturePending);
  void GiveBoardToPlayer();
  void SetButtons(BOOL regret, BOOL draw, BOOL giveUp);
  // Sends a request; a watcher sends nothing.
  void Send(const Request& request);
  void PlayEffect(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }
  WORD ViewSeat(WORD chair) const { return SwitchViewChairID(chair); }
  bool IsMe(WORD chair) const { return chair == GetMeChairID(); }
  bool MyTurn() const { return !IsLookonMode() && IsMe(m_wCurrentChair); }
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace rivvel
