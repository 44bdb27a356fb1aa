// Pendry's game dialog: the hand's state for five chairs, the scenes and
// server messages read through the record layer, the stakes of every
// action, which actions the player is offered, the countdowns and the
// voices. The window, sound files and option round trip are the client
// skeleton's (common/client).
#pragma once

#include <cstdint>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "pendry/app/GameClientView.h"
#include "pendry/protocol/Protocol.h"

namespace pendry {

// The timer ids come back to OnSeatTimer, which chooses by them what a countdown running out
// means.
inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_USER_ACTION = 201;
inline constexpr UINT IDI_CHOOSE_COMPARE = 202;
inline constexpr UINT IDI_WAIT_COMPARE = 203;
// Used both for a player's turn and for picking an opponent to compare with.
inline constexpr UINT kCountdownSeconds = 30;
inline constexpr char kTitle[] = "Pendry游戏  --  Ver：1.0.3.0";
inline constexpr char kVoiceFolder[] = "Sound\\Pendry";
inline constexpr common::ProfileKey kCardSpaceOption{"GameOption", "CardSpace", 20};
inline constexpr common::ProfileKey kVoiceOption{"Pendry", "Sound", 1};

// The client has no hand evaluation: the server decides every comparison.
class CGameRules {
 public:
  CGameRules() = default;
  virtual ~CGameRules() = default;
};

// Holds the hand as plain members that the handlers read and change directly. Arrays of
// GAME_PLAYER entries are indexed by chair, while the view works in seats on screen, so a chair
// has to pass through View() before it reaches the view.
class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  const MessageMap* GetMessageMap() const override;

  // ---- stakes (false when the server's values would overflow) ----
  bool StakeL(std::int64_t* out) const;
  bool FollowStake(std::int64_t* out) const;
  bool CompareStake(std::int64_t* out) const;
  bool OpenStake(std::int64_t* out) const;
  // The previous playing chair, counting down from `chair`.
  WORD PreviousPlaying(WORD chair) const;
  int PlayingCount() const;
  void OfferActions();

  // ---- player actions ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnRaisePanel(WPARAM = 0, LPARAM = 0);
  LRESULT OnRaiseClear(WPARAM = 0, LPARAM = 0);
  LRESULT OnRaiseMax(WPARAM = 0, LPARAM = 0);
  LRESULT OnRaiseCancel(WPARAM = 0, LPARAM = 0);
  LRESULT OnAddScore(WPARAM follow, LPARAM = 0);
  LRESULT OnLookCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnCompareCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnCompareChair(WPARAM viewSeat, LPARAM = 0);
  LRESULT OnOpenCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnGiveUp(WPARAM = 0, LPARAM = 0);
  LRESULT OnAutoFollow(WPARAM on, LPARAM = 0);
  LRESULT OnVoiceOn(WPARAM = 0, LPARAM = 0);
  LRESULT OnVoiceOff(WPARAM = 0, LPARAM = 0);
  LRESULT OnTurnReady(WPARAM = 0, LPARAM = 0);
  LRESULT OnFlashEnd(WPARAM = 0, LPARAM = 0);

  // ---- state ----
  WORD m_wCurrentUser = INVALID_CHAIR;
  // The banker may compare before having two cell scores on the table.
  WORD m_wBankerUser = INVALID_CHAIR;
  WORD m_wWinStreak = 0;
  WORD m_wLookCount = 0;
  WORD m_wActionsSinceLook = 0;
  WORD m_wLookRound[GAME_PLAYER] = {};
  WORD m_wAddsSinceLook[GAME_PLAYER] = {};
  std::string m_strNames[GAME_PLAYER];
  // Nonzero while the chair is still in the hand; PlayingCount and PreviousPlaying rest on this
  // alone.
  BYTE m_cbPlaying[GAME_PLAYER] = {};
  // Each chair's total stake in this hand. AddOwnStake raises the player's own entry before the
  // server replies.
  std::int64_t m_lTableScore[GAME_PLAYER] = {};
  BYTE m_cbCards[GAME_PLAYER][HAND_CARDS] = {};
  // Upper limit for a first-phase raise, and the measure of whether a player has enough left to go
  // on.
  std::int64_t m_lMaxCellScore = 0;
  std::int64_t m_lCellScore = 0;
  // Multiplies the cell score in StakeL; at 1 the unit stake is just the cell score.
  std::int64_t m_lCurrentTimes = 1;
  // Limit for the player's own table total, not for a single bet.
  std::int64_t m_lUserMaxScore = 0;
  // Tested for exactly 1, so other nonzero values do not count as having looked.
  BYTE m_cbLooked[GAME_PLAYER] = {};
  // Nonzero ends the doubling for players who have looked, and makes looking compulsory before
  // betting.
  WORD m_wSecondPhase = 0;
  // Half the second-phase raise limit: a value of 150 allows raises up to 300.
  std::int64_t m_lMaxAddGold = 0;
  // Nonzero halves the second-phase compare stake to one unit and skips the choice of opponent.
  WORD m_wCompareAll = 0;
  bool m_bAutoFollow = false;
  bool m_bVoice = true;
  // Holds the loser until OnFlashEnd announces it, then returns to INVALID_CHAIR.
  WORD m_wCompareLoser = INVALID_CHAIR;
  // OnFlashEnd looks at this before m_wCompareLoser, and returns without reaching the loser when
  // it is set.
  WORD m_wOpenWinner = INVALID_CHAIR;
  WORD m_wLostChairs[GAME_PLAYER] = {INVALID_CHAIR, INVALID_CHAIR, INVALID_CHAIR, INVALID_CHAIR, INVALID_CHAIR};
  // Maps a chair to its seat on screen. Until it is filled, every chair maps to seat 0.
  WORD m_wViewSeat[GAME_PLAYER] = {};
  int m_nCardSpace = 20;
  bool m_bChoosing = false;  // the player is choosing whom to compare with
  // Changed only when a voice is really played; a muted call keeps the earlier path.
  std::string m_strLastVoice;

  CGameRules m_GameRules;
  CGameClientView m_GameClientView;

 private:
  bool OnSubGameStart(const tagGameStart& r);
  bool OnSubAddScore(const tagAddScore& r);
  bool OnSubGiveUp(const tagGiveUp& r);
  bool OnSubGameEnd(const tagGameEnd& r);
  bool OnSubCompareCard(const tagCompareCard& r);
  bool OnSubLookCard(const tagLookCard& r);
  bool OnSubPlayerExit(const tagPlayerExit& r);
  bool OnSubOpenCard(const tagOpenCard& r);
  bool OnSubWaitCompare(const tagWaitCompare& r);
  bool OnSubShowCards(const tagShowCards& r);
  bool OnScenePlay(const tagScenePlay& r, bool watching);

  WORD Me() const { return GetMeChairID(); }
  // False for a watcher even at the chair being watched, so player-only sounds and buttons can
  // rely on it alone.
  bool IsMe(WORD chair) const { return chair == Me() && !IsLookonMode(); }
  // Out-of-range chairs, INVALID_CHAIR among them, become kNoSeat, so callers need no check of
  // their own.
  WORD View(WORD chair) const { return chair < GAME_PLAYER ? m_wViewSeat[chair] : kNoSeat; }
  void Send(const Request& request);
  void Sound(const char* name);
  void Voice(const char* word, WORD chair);
  void AddOwnStake(std::int64_t amount, std::uint16_t state);
  void HideActions();
  void DisableActions();
  void ShowRaisePanel(bool show);
  void ClearTable();
  void StartChoice();
  void SendCompareWith(WORD chair);
  void ShowSeatBet(WORD chair, std::int64_t added);
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace pendry
