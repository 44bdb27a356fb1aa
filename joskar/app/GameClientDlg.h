// Joskar's game dialog: the hand's state for three chairs, the scenes and
// server messages read through the record layer, the deal and wild-card
// animations, the call, rob, doubling and play rounds with their countdowns,
// trustee and automatic play, and the voices and music through the sound
// engine. The window and the profile keys are the client skeleton's
// (common/client).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doudizhu/rules/HistoryScore.h"
#include "audio/irrklang.h"
#include "common/client/ClientDlgBase.h"
#include "joskar/app/GameClientView.h"
#include "joskar/protocol/Protocol.h"

namespace joskar {

// Seat countdowns.
inline constexpr UINT IDI_OUT_CARD = 200;
// Seat countdowns and the dialog's window timers share one run of numbers, 200 to 208, with no
// value used twice. Keep a new id clear of both groups.
inline constexpr UINT IDI_START_GAME = 202;
inline constexpr UINT IDI_CALL_SCORE = 203;
inline constexpr UINT IDI_DOUBLE = 205;
inline constexpr UINT IDI_ROB_BANKER = 206;
inline constexpr UINT IDI_MATCH_END = 208;
// Window timers of the dialog.
inline constexpr UINT_PTR IDI_LEAD_AGAIN = 201;
inline constexpr UINT_PTR IDI_DEAL = 204;
inline constexpr UINT_PTR IDI_WILD = 207;
// Window timers take milliseconds, so this is three seconds, while kCountdown and kShortCountdown
// below are in seconds.
inline constexpr UINT kLeadDelay = 3000;
inline constexpr UINT kDealTick = 220;
inline constexpr UINT kWildTick = 100;
inline constexpr BYTE kWildFrames = 20;
inline constexpr UINT kCountdown = 30;
inline constexpr UINT kShortCountdown = 3;

inline constexpr char kTitle[] = "Joskar斗地主";
inline constexpr char kSoundFolder[] = "Sound\\Joskar";

// The last value of each key agrees with the initialiser of the member that holds the same
// setting, such as 20 here and in m_nCardSpace. Change the two together.
inline constexpr common::ProfileKey kCardSpaceOption{"GameOption", "CardSpace", 20};
// The view's SetDeasilOrder writes this section and name as plain literals, so renaming the key
// here alone would separate reading from writing.
inline constexpr common::ProfileKey kDeasilOption{"GameOption", "DeasilOrder", 0};
inline constexpr common::ProfileKey kAllowLookonOption{"GameOption", "AllowLookon", 0};
inline constexpr common::ProfileKey kBgSoundOption{"GameOption", "BgSound", 1};
inline constexpr common::ProfileKey kLocalismOption{"GameOption", "Localism", 1};
inline constexpr common::ProfileKey kMandarinOption{"GameOption", "Mandarin", 0};

// Voice kinds of PlayVoice.
enum VoiceKind : BYTE {
  VOICE_SCORE0 = 0,  // 0 to 3: the call
  // Kinds 1 to 3 have no names of their own because a call's value serves directly as its kind. A
  // new kind must stay out of that range.
  VOICE_TWO_LEFT = 4,
  VOICE_ONE_LEFT = 5,
  VOICE_CARDS = 6,
  VOICE_DOUBLE = 7,
  VOICE_NO_DOUBLE = 8,
  VOICE_NO_CALL = 9,
  VOICE_NO_ROB = 10,
  VOICE_ROB = 11,
  VOICE_CALL = 12,
  VOICE_SHOW = 13,
};

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  // Takes the seat countdown ids, which are UINT; the UINT_PTR ids belong to OnTimer below. A new
  // timer has to be handled in the hook that matches its group.
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) override;
  void OnEventUserLeave(const tagUserData* user, WORD chair, bool watching) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  const MessageMap* GetMessageMap() const override;

  // ---- sound ----
  void PlayVoice(WORD chair, const BYTE* cards, BYTE count, BYTE kind);
  void PlayOutCardSounds(WORD chair, const BYTE* cards, BYTE count);
  // The voice file of a kind (and of played cards for VOICE_CARDS); empty for none.
  std::string VoiceFile(const BYTE* cards, BYTE count, BYTE kind) const;
  irrklang::ISoundEngine* SoundEngine() const { return m_pSoundEngine; }
  irrklang::ISound* Music() const { return m_pMusic; }
  const std::string& MusicPath() const { return m_strMusicPath; }
  std::vector<std::string> m_PlayedVoices;  // every voice file asked for, in order

  // ---- player actions ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnOutCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnPassCard(WPARAM = 0, LPARAM = 0);
  LRESULT OnCallScore(WPARAM call, LPARAM = 0);
  LRESULT OnOutPrompt(WPARAM = 0, LPARAM = 0);
  LRESULT OnTrustee(WPARAM on, LPARAM = 0);
  LRESULT OnSortHand(WPARAM = 0, LPARAM = 0);
  LRESULT OnStartShown(WPARAM = 0, LPARAM = 0);
  LRESULT OnShowNow(WPARAM = 0, LPARAM = 0);
  LRESULT OnRobBanker(WPARAM rob, LPARAM = 0);
  LRESULT OnShowAtPlay(WPARAM = 0, LPARAM = 0);
  LRESULT OnDouble(WPARAM doubled, LPARAM = 0);
  LRESULT OnSwitchTable(WPARAM = 0, LPARAM = 0);
  LRESULT OnLeave(WPARAM = 0, LPARAM = 0);
  LRESULT OnLeftHitCard(WPARAM = 0, LPARAM = 0);

  // The types the cards can form, whatever their order.
  std::uint32_t TypeMaskOf(const BYTE* cards, BYTE count) const;
  // The selection as a valid play (its concrete cards in m_cbOwnConcrete).
  bool CanPlaySelection();

  // ---- state ----
  WORD m_wBankerUser = INVALID_CHAIR;
  WORD m_wTimes = 1;
  // Arrays sized GAME_PLAYER go by table chair, while the view's arrays go by view seat. Convert
  // with View() before passing an index across, or the data lands at another player's place.
  BYTE m_cbCardCount[GAME_PLAYER] = {};
  BYTE m_cbHandCount = 0;
  BYTE m_cbHandCards[kMaxHandCards] = {};
  bool m_bTrustee = false;
  BYTE m_cbShown[GAME_PLAYER] = {};
  BYTE m_cbDoubleState[GAME_PLAYER] = {};
  BYTE m_cbSeatCards[GAME_PLAYER][kMaxHandCards] = {};
  BYTE m_cbWildCard = 0;
  std::uint32_t m_dwTableMask = 0;
  BYTE m_cbTableCount = 0;
  BYTE m_cbTableCards[kMaxHandCards] = {};
  // Belongs to the last selection that CanPlaySelection checked, so call that again after the
  // selection changes and before reading this.
  BYTE m_cbOwnConcrete[kMaxHandCards] = {};
  BYTE m_cbTableConcrete[kMaxHandCards] = {};
  bool m_bDeasilOrder = false;
  int m_nCardSpace = 20;
  bool m_bBackMusic = true;
  bool m_bDialect = true;
  bool m_bMandarin = false;
  // INVALID_CHAIR stands for "nobody". Zero can't do so, because chair 0 is a real player.
  WORD m_wPendingLeader = INVALID_CHAIR;
  WORD m_wCurrentUser = INVALID_CHAIR;
  WORD m_wTimeouts = 0;
  bool m_bSortGrouped = true;  // the next sort groups by size
  BYTE m_cbMayDouble[GAME_PLAYER] = {};
  bool m_bDoubleRound = false;
  BYTE m_cbWildTicks = 0;
  BYTE m_cbDealRemaining = 0;
  BYTE m_cbDealShown = 0;
  BYTE m_cbDealBuffer[GAME_PLAYER][kMaxHandCards] = {};
  WORD m_wFirstCaller = INVALID_CHAIR;
  // Declared before the view, so it is destroyed after it. The view keeps bare pointers to history
  // entries, and this order lets entries held here outlive their reader.
  doudizhu::CHistoryScore m_HistoryScore;
  CGameRules m_GameRules;
  CGameClientView m_GameClientView;

 private:
  // irrKlang objects are reference counted and given back with drop(), not delete. Both pointers
  // start null, so test them before use.
  irrklang::ISoundEngine* m_pSoundEngine = nullptr;
  irrklang::ISound* m_pMusic = nullptr;
  std::string m_strSoundFolder;
  std::string m_strMusicPath;

  bool OnSubTrustee(const CMD_S_Trustee& r);
  bool OnSubGameStart(const CMD_S_GameStart& r);
  bool OnSubCallScore(const CMD_S_CallScore& r);
  bool OnSubBankerInfo(const CMD_S_BankerInfo& r);
  bool OnSubOutCard(const CMD_S_OutCard& r);
  bool OnSubPassCard(const CMD_S_PassCard& r);
  bool OnSubGameEnd(const CMD_S_GameEnd& r);
  bool OnSubShowCard(const CMD_S_ShowCard& r, bool now);
  bool OnSubRobBanker(const CMD_S_RobBanker& r);
  bool OnSubDouble(const CMD_S_Double& r);
  bool OnSceneFree(const tagStatusFree& r, bool watching);
  bool OnSceneCall(const tagStatusCall& r, bool watching);
  bool OnSceneRob(const tagStatusRob& r, bool watching);
  bool OnSceneDouble(const tagStatusDouble& r, bool watching);
  bool OnScenePlay(const tagStatusPlay& r, bool watching);

  WORD Me() const { return GetMeChairID(); }
  // False for every chair in look-on mode, even for the one Me() returns, so code guarded by it
  // runs for a seated player and not for a watcher.
  bool IsMe(WORD chair) const { return chair == Me() && !IsLookonMode(); }
  // Anything past the last chair, INVALID_CHAIR included, becomes kNoSeat without reaching
  // SwitchViewChairID. The result is unsigned, so it can't turn into the negative seat that the
  // view's setters read as "all seats".
  WORD View(WORD chair) const { return chair < GAME_PLAYER ? SwitchViewChairID(chair) : kNoSeat; }
  // The remainder just keeps the index inside the array. An invalid chair still yields some real
  // seat's control, so pass a chair below GAME_PLAYER.
  CCardControl& Hand(WORD chair) { return m_GameClientView.m_HandCards[View(chair) % kViewSeats]; }
  CCardControl& Played(WORD chair) { return m_GameClientView.m_PlayedCards[View(chair) % kViewSeats]; }
  // A player passes at once; a watcher needs IsAllowLookon() as well.
  bool MayWatchCards() const { return !IsLookonMode() || IsAllowLookon(); }
  void Send(const Request& request);
  // Lets a builder's result be passed on unchecked: an empty optional sends nothing. The inner
  // call matches the Request overload exactly, so it doesn't recurse.
  void Send(const std::optional<Request>& request) {
    if (request) Send(*request);
  }
  void Sound(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }
  void StartMusic();
  void ReleaseSound();
  // The hint's selection: false when nothing leads or beats the table.
  bool OnOutPromptSelect();
  void SetSeatCountdown(WORD chair, UINT id, UINT seconds);

  // Scenes and hands.
  void SceneCommon(std::int32_t base0, std::int32_t base1, WORD times, const tagHistoryScores& scores,
                   const BYTE trustee[3], bool watching);
  // Array sizes in these parameters are documentation, since each array decays to a pointer. The
  // caller must supply the full number of entries, as the compiler won't check it.
  void RestoreCallRound(const tagCallRound& round, const BYTE shown[GAME_PLAYER], bool watching);
  void RestoreBankerHands(WORD banker, BYTE call, const BYTE counts[GAME_PLAYER], const BYTE shown[GAME_PLAYER],
                          const BYTE doubles[GAME_PLAYER], const doudizhu::HandRows& cards, const BYTE back[3],
                          BYTE wild, bool watching);
  void ShowHand(WORD chair);
  void ShowAllHands();
  // Plain order is the default; grouping by size has to be asked for.
  void SortHand(WORD chair, bool grouped = false);
  void RestoreWild(BYTE wild);
  void ApplyWildToControls();
  void ClearPlayed();
  void HideGameButtons();
  void ShowCallButtons(BYTE highest);
  void ShowPlayButtons(bool passEnabled, bool hintEnabled);
  // Two adjacent flags are easily swapped: the first is the new state, the second whether a
  // request goes out as well.
  void StartTrustee(bool on, bool sendRequest);
  void ClearHandState();

  // Animations and rounds.
  void FinishDeal();
  void EndDeal();
  void StartPlayRound();
  void LeadAgain();
  void AutoPlay();
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace joskar
