// Sotterby's game dialog: owns the ball table and runs its tick, turns the
// player's input into shots, cue-ball placements and button requests, and
// applies the server's messages and scenes (turns, outcomes with every
// ball's position, fouls, re-spotted colours, draw offers, the game end).
// The shooter's client runs a shot as the player makes it, the others run it
// again from the shot record, and each player's client reports what it ran.
// The window, sound and option round trip are the client skeleton's.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/client/ClientDlgBase.h"
#include "sotterby/app/GameClientView.h"
#include "sotterby/protocol/Protocol.h"

namespace sotterby {

inline constexpr UINT IDI_SHOT = 201;
inline constexpr UINT IDI_PLACE_CUE_BALL = 202;
inline constexpr UINT kShotSeconds = 30;
inline constexpr UINT kPlaceSeconds = 15;
inline constexpr UINT_PTR kTickTimer = 100;
inline constexpr DWORD kTickMs = 10;
inline constexpr char kTitle[] = "Sotterby游戏  --  Ver：1.0.0.0";

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  // The view fills the window; the frame's option and sound buttons stay
  // reachable at its bottom right corner, clear of the table.
  void RectifyControl(int width, int height) override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override {}
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  const MessageMap* GetMessageMap() const override;

  // ---- player actions ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnShoot(WPARAM = 0, LPARAM = 0);
  LRESULT OnPlaceCueBall(WPARAM = 0, LPARAM click = 0);
  LRESULT OnGiveUp(WPARAM = 0, LPARAM = 0);
  LRESULT OnOfferDraw(WPARAM = 0, LPARAM = 0);
  LRESULT OnLetPlay(WPARAM = 0, LPARAM = 0);
  LRESULT OnDrawAnswer(WPARAM agree, LPARAM = 0);

  // One tick of the table (what the tick thread's timer runs).
  void Tick();
  // The place the countdown puts the cue ball; false when there is none.
  bool FindCuePlace(double& x, double& y) const;
  bool TickThreadRunning() const { return m_hTickThread != nullptr; }

  CSnookerTable m_BallTable;
  BYTE m_cbGameState = kStateIdle;
  bool m_bAllowShot = false;
  bool m_bPractice = true;
  bool m_bDrawOfferOpen = false;
  BYTE m_cbTargetValue = TARGET_RED;
  CPoint m_ptOpponentAim{0, 0};
  CGameClientView m_GameClientView;

 private:
  bool Handle(const tagAimRecord& r);
  bool Handle(const tagShotRecord& r);
  bool Handle(const tagShotOutcome& r);
  bool Handle(const tagCueBallPotted& r);
  bool Handle(const tagCueBallPlaced& r);
  bool Handle(const tagFoulBalls& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagDrawOffer& r);
  bool Handle(const tagDrawRefused& r);
  bool Handle(const tagGameStart& r);
  bool OnScenePlay(const tagScenePlay& r, bool watching);

  WORD Me() const { return GetMeChairID(); }
  bool IsMe(WORD chair) const { return chair == Me() && !IsLookonMode(); }
  int Seat(WORD chair) const;
  void Send(const Request& request);
  void Sound(const char* name);
  // A table message (UTF-8 here, GBK in the model), floating up from the bottom.
  void Message(const char* text, bool force = false);
  void Messagef(const char* format, int value, bool force = false);
  void SetState(BYTE state);
  void Publish();
  void ResetShotSettings();
  void StartShotFrom(const tagShotRecord& r);
  void SendShotResult();
  void StartTickThread();
  void StopTickThread();
  static DWORD WINAPI TickThreadProc(LPVOID self);

  HANDLE m_hTickThread = nullptr;
  std::atomic<bool> m_bStopTick{false};
  std::atomic<bool> m_bTickPosted{false};  // a tick waits in the queue
  HWND m_hTickTarget = nullptr;
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace sotterby
