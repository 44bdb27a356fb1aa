// Ardlow's application and game dialog: the hand's state, the frame's hooks,
// the server messages and scenes read through the record layer, the player's
// actions from the table scene's buttons and the hand, the seat countdowns
// with automatic play and trustee mode, the voices, the frame sounds and the
// music. The window, the sound files, the music and the option round trip
// are the client skeleton's (common/client); the table is drawn by the
// scene (TableScene.h), the program's one engine object.
#pragma once

#include <cstdint>
#include <string>

#include "ardlow/app/GameClientView.h"
#include "ardlow/app/TableScene.h"
#include "ardlow/protocol/Protocol.h"
#include "doudizhu/rules/HistoryScore.h"
#include "common/client/ClientDlgBase.h"
#include "doudizhu/rules/GameRules.h"

namespace ardlow {

// Seat countdowns.
inline constexpr UINT IDI_OUT_CARD = 200;
inline constexpr UINT IDI_MOST_CARD = 201;     // window timer: the round won, 3 s
inline constexpr UINT IDI_START_GAME = 202;
inline constexpr UINT IDI_CALL_SCORE = 203;
inline constexpr UINT IDI_DEAL = 204;          // window timer: the deal animation, 100 ms
inline constexpr UINT IDI_DOUBLE = 205;
inline constexpr UINT IDI_AFTER_END = 206;
inline constexpr UINT kTurnSeconds = 20;
inline constexpr UINT kShortTurnSeconds = 3;

inline constexpr char kTitle[] = "Veldmark斗地主游戏";
inline constexpr char kSoundFolder[] = "Ardlow_Sound";
inline constexpr char kDialectFolder[] = "方言";
inline constexpr char kMandarinFolder[] = "普通话";

inline constexpr common::ProfileKey kCardSpaceOption{"GameOption", "CardSpace", 20};
inline constexpr common::ProfileKey kDeasilOrderOption{"GameOption", "DeasilOrder", 0};
inline constexpr common::ProfileKey kMusicOption{"GameOption", "BgSound", 1};
inline constexpr common::ProfileKey kDialectOption{"GameOption", "Localism", 1};
inline constexpr common::ProfileKey kMandarinOption{"GameOption", "Mandarin", 0};
inline constexpr common::ProfileKey kAllowLookonOption{"GameOption", "AllowLookon", 0};
inline constexpr int kMusicVolume = 35;

// The card spacing kept: 10 to 25 pixels, anything else 20.
inline int CheckedCardSpace(int space) { return space < 10 || space > 25 ? 20 : space; }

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
  void OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) override;
  void OnEventUserLeave(const tagUserData* user, WORD chair, bool watching) override;
  void OnTimer(UINT_PTR id) override;
  const MessageMap* GetMessageMap() const override;

  // Seconds left of the countdown at a view seat.
  WORD GetUserTimer(WORD viewSeat) const { return m_GameClientView.GetUserTimer(viewSeat); }

  // ---- player actions (the scene's buttons and the hand) ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnOutCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnPassCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnCallScore(WPARAM score, LPARAM = 0);
  LRESULT OnHint(WPARAM = 0, LPARAM = 0);
  LRESULT OnTrustee(WPARAM on, LPARAM = 0);
  LRESULT OnSortCards(WPARAM = 0, LPARAM = 0);
  LRESULT OnQuickPick(WPARAM kind, LPARAM = 0);
  LRESULT OnSwitchTable(WPARAM = 0, LPARAM = 0);
  LRESULT OnDouble(WPARAM answer, LPARAM = 0);
  LRESULT OnAfterEnd(WPARAM goOn, LPARAM = 0);
  LRESULT OnCardSelected(WPARAM = 0, LPARAM = 0);

  // Whether the selection in the player's hand may be played now.
  bool CanPlaySelection() const;
  // The voice of `kind` (0-3 call score, 4/5 one or two cards left, 6 a
  // played hand, 7 doubled, 8 not) for a chair.
  void PlayVoice(WORD chair, const BYTE* cards, BYTE count, BYTE kind);
  void SetBackgroundMusic(bool on);

  // ---- state ----
  WORD m_wBankerUser = INVALID_CHAIR;
  WORD m_wTimes = 1;
  BYTE m_cbCardCount[GAME_PLAYER] = {};
  BYTE m_cbHandCount = 0;
  BYTE m_cbHandCards[kMaxHandCards] = {};
  BYTE m_cbTrustee = 0;
  BYTE m_cbTurnType = 0;
  BYTE m_cbTurnCount = 0;
  BYTE m_cbTurnCards[kMaxHandCards] = {};
  BYTE m_cbDeasilOrder = 0;
  float m_fCardSpace = 20.0f;
  BYTE m_cbBackMusic = 1;
  BYTE m_cbSound = 1;
  BYTE m_cbDialect = 1;
  BYTE m_cbMandarin = 0;
  BYTE m_cbAllowLookon = 0;
  WORD m_wMostUser = INVALID_CHAIR;  // the round's winner, waiting for window timer 201
  WORD m_wFirstCaller = INVALID_CHAIR;
  BYTE m_cbTimeOuts = 0;
  BYTE m_cbSortMode = 1;
  BYTE m_cbHintIndex = 0;
  BYTE m_cbDealLeft = 0;
  BYTE m_cbDealShown = 0;
  BYTE m_cbDealCards[kMaxHandCards] = {};
  doudizhu::CGameRules m_GameRules;
  CGameClientView m_GameClientView;
  CHistoryScore m_HistoryScore;

 private:
  bool OnSubTrustee(const CMD_S_Trustee& r);
  bool OnSubGameStart(const CMD_S_GameStart& r);
  bool OnSubCallScore(const CMD_S_CallScore& r);
  bool OnSubBankerInfo(const CMD_S_BankerInfo& r);
  bool OnSubOutCard(const CMD_S_OutCard& r);
  bool OnSubPassCard(const CMD_S_PassCard& r);
  bool OnSubGameEnd(const CMD_S_GameEnd& r);
  bool OnSubDoubleStart(const CMD_S_DoubleStart& r);
  bool OnSubDoubleResult(const CMD_S_DoubleResult& r);
  bool OnSubFacaiVoice(const CMD_S_FacaiVoice& r);
  bool OnSceneFree(const tagStatusFree& r);
  bool OnSceneCall(const tagStatusCall& r);
  bool OnSceneDouble(const tagStatusDouble& r);
  bool OnScenePlay(const tagStatusPlay& r);
  void OnDealTick();
  void OnRoundWon();

  WORD Me() const { return GetMeChairID(); }
  // Acting for a chair: not watching and the chair is mine.
  bool ActsFor(WORD chair) const { return !IsLookonMode() && chair == Me(); }
  WORD Seat(WORD chair) const { return chair < GAME_PLAYER ? SwitchViewChairID(chair) : kNoSeat; }
  bool Watching() const { return IsLookonMode(); }
  // Faces shown in the player's hand: not watching, or watching with leave.
  bool ShowsOwnFaces() const { return !IsLookonMode() || IsAllowLookon(); }
  void Send(const Request& request);
  void Sound(const char* name);
  void ChatLine(const std::string& utf8);
  void ShowHand();
  void RefreshPlayButton();
  void ShowCallButtons(BYTE highest);
  void FinishDeal();
  void SetTrusteeMode(bool on, const char* chat);
  void ShowTurnButtons(bool passEnabled, bool hintEnabled);
  void StartCountdown(WORD chair, UINT id, UINT seconds);
  void ShowSeatHidden(WORD chair, BYTE count);
  void LoadScores(const tagHistoryScores& scores);
  void RefreshTips(WORD chair);
  void AutoPlay();
  void PlayHandSounds(WORD chair, const BYTE* cards, BYTE count);
};

// The program-wide table scene (the engine object), constructed before the
// application starts.
extern CHgeTableScene g_TableScene;
// The one dialog while it exists, else null.
CGameClientDlg* GetGameClientDlg();

// The application: one dialog, the same one again while it exists.
class CGameClientApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override {
    if (CGameClientDlg* dlg = GetGameClientDlg()) return dlg;
    return new (std::nothrow) CGameClientDlg;
  }
};

}  // namespace ardlow
