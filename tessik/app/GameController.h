// The game controller of Tessik: the program-wide object that holds the
// hand as this client sees it, applies the table's scenes and messages,
// answers the player's input, the countdowns and trustee mode, and tells the
// table scene what to show. Frame calls go through the dialog pointer:
// without a dialog the player's chair and every view seat are 0xFFFF, no
// user is seated and nothing is sent or timed. A watcher sends nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/frame/GameFrame.h"
#include "tessik/protocol/Protocol.h"
#include "tessik/rules/GameRules.h"

namespace tessik {

inline constexpr WORD NO_CHAIR = 0xFFFF;

// Seat countdowns and window timers.
inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_OUT_CARD = 201;
inline constexpr UINT IDI_OPERATE = 202;
inline constexpr UINT IDI_CLEAR_ACTIONS = 401;
inline constexpr UINT IDI_HIDE_TIPS = 403;
inline constexpr UINT COUNTDOWN_SECONDS = 20;
inline constexpr UINT WINDOW_TIMER_MS = 1500;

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

  // ---- state, for the scene and the tests ----
  BYTE IsTrustee() const { return m_cbTrustee; }
  WORD GetBanker() const { return m_wBanker; }
  WORD GetCurrentUser() const { return m_wCurrentUser; }
  BYTE MayPlay() const { return m_cbMayPlay; }
  const KindCounts& GetMyCounts() const { return m_cbCardIndex; }
  BYTE GetShownCard() const { return m_cbShownCard; }
  WORD GetShownCardUser() const { return m_wShownCardUser; }
  BYTE GetWeaveCount(WORD chair) const { return m_cbWeaveCount[chair]; }
  const tagCardWeave& GetWeave(WORD chair, int k) const { return m_WeaveArray[chair][k]; }
  BYTE GetHuPoints(WORD chair) const { return m_cbHuPoints[chair]; }
  BYTE GetTimeOutCount() const { return m_cbTimeOutCount; }
  BYTE GetBarredCard() const { return m_cbBarredCard; }
  BYTE GetOfferedActions() const { return m_cbOfferedActions; }
  BYTE HasAddedEightBlocks(WORD chair) const { return m_cbEightBlocks[chair]; }
  const char* GetName(WORD chair) const { return m_szNames[chair]; }

 private:
  bool OnGameStart(const CMD_S_GameStart& r);
  bool OnTurnCard(const CMD_S_TurnCard& r);
  bool OnOutCardMessage(const CMD_S_OutCard& r);
  bool OnOperateNotify(const CMD_S_OperateNotify& r);
  bool OnOpeningFours(const CMD_S_OpeningFours& r);
  bool OnKai(const CMD_S_Kai& r);
  bool OnDui(const CMD_S_Dui& r);
  bool OnChi(const CMD_S_Chi& r);
  bool OnTurnNotify(const CMD_S_TurnNotify& r);
  bool OnBlockLevel(const CMD_S_BlockLevel& r);
  bool OnSendCard(const CMD_S_SendCard& r);
  bool OnGameEnd(const CMD_S_GameEnd& r);

  // Shared operations.
  void Send(const Request& request);
  void SetGameTimer(WORD chair, UINT id, UINT seconds);
  void KillGameTimer(UINT id);
  void StartWindowTimer(UINT id);
  bool IsMe(WORD chair) const { return chair != NO_CHAIR && chair == GetMeChairID(); }
  void CopyNames();
  bool RemoveSeatCards(WORD chair, const BYTE* cards, int count);
  bool RemoveSeatCardAt(WORD chair, BYTE card, WORD position);
  void UpdateHuPoints(WORD chair);
  void AppendWeave(WORD chair, const tagCardWeave& weave);
  void ClearShownCard();
  void HidePanels();
  void ClearBarred();
  void PlayCard(BYTE card, std::optional<WORD> position);
  void AutoPlay();
  void AutoAnswer();
  void CountTimeOut(BYTE trusteeAt, bool reset);
  void ClearTable();
  // The chi options after taking `option`'s first combination, when a copy
  // of the card is still left in `counts` (which it reduces).
  BYTE NextChiOptions(KindCounts& counts, const tagChiOption& option, tagChiOption* out) const;
  void SendOperate(const CMD_C_Operate& answer);

  CGameRules m_GameRules;
  WORD m_wBanker = NO_CHAIR;
  BYTE m_cbHuPoints[GAME_PLAYER] = {};
  WORD m_wCurrentUser = NO_CHAIR;
  BYTE m_cbMayPlay = 0;
  KindCounts m_cbCardIndex = {};
  BYTE m_cbShownCard = 0;
  WORD m_wShownCardUser = NO_CHAIR;
  tagCardWeave m_WeaveArray[GAME_PLAYER][MAX_WEAVES] = {};
  BYTE m_cbWeaveCount[GAME_PLAYER] = {};
  tagCardWeave m_OpeningFours[GAME_PLAYER][OPENING_FOURS] = {};
  BYTE m_cbTimeOutCount = 0;
  CMD_S_GameEnd m_GameEnd = {};
  tagChiOption m_FirstChoice = {};
  tagChiOption m_SecondChoice = {};
  BYTE m_cbOfferedActions = 0;
  BYTE m_cbTrustee = 0;
  BYTE m_cbEightBlocks[GAME_PLAYER] = {};
  char m_szNames[GAME_PLAYER][NAME_LEN] = {};
  tagChiOption m_ChosenChi = {};
  BYTE m_cbBarredCard = BARRED_NONE;
  BYTE m_cbBarredBelow = 0;
  BYTE m_cbBarredAbove = 0;
};

}  // namespace tessik
