// The game controller of Tessik: the program-wide object that holds the
// hand as this client sees it, applies the table's scenes and messages,
// answers the player's input and the countdowns, and tells the table scene
// what to show. Frame calls go through the dialog pointer: without a dialog
// the player's chair and every view seat are 0xFFFF, no user is seated and
// nothing is sent or timed.
#pragma once

#include <cstdint>

#include "platform/frame/GameFrame.h"
#include "tessik/rules/GameRules.h"

namespace tessik {

inline constexpr WORD NO_CHAIR = 0xFFFF;
inline constexpr int CHAIR_COUNT = 3;

// Seat countdowns and window timers.
inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_OUT_CARD = 201;
inline constexpr UINT IDI_OPERATE = 202;
inline constexpr UINT IDI_CLEAR_ACTIONS = 401;
inline constexpr UINT IDI_HIDE_TIPS = 403;
inline constexpr UINT COUNTDOWN_SECONDS = 20;

class CGameController {
 public:
  CGameController();
  virtual ~CGameController() = default;
  CGameController(const CGameController&) = delete;
  CGameController& operator=(const CGameController&) = delete;

  // ---- the dialog's hooks ----
  void ResetGameState();
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size);
  bool OnGameMessage(WORD sub, const void* data, WORD size);
  bool OnTimer(WORD chair, UINT timerId, UINT secondsLeft);
  void OnWindowTimer(UINT timerId);

  // ---- the player's input ----
  void OnOperate(WORD action);
  void OnChiChoice(int level, BYTE code);
  void OnHandCardClicked(BYTE card, WORD position);
  void OnOutCard(BYTE card);
  void OnAddEightBlocks();
  void OnStart();
  void SetTrustee(BYTE on, BYTE reserved = 0);
  void OnQuit();

  // ---- the frame through the dialog pointer ----
  static WORD GetMeChairID();
  static WORD SwitchViewChairID(WORD chair);
  static BYTE GetUserGender(WORD chair);
  static bool IsLookonMode();

  BYTE IsTrustee() const { return m_cbTrustee; }
  WORD GetBanker() const { return m_wBanker; }

 private:
  CGameRules m_GameRules;
  WORD m_wBanker = NO_CHAIR;
  WORD m_wCurrentUser = NO_CHAIR;
  BYTE m_cbTrustee = 0;
};

}  // namespace tessik
