// Quenbry's game dialog: the table's state for three chairs (the hand and
// weaves in a CHandAnalysis), the scenes that restore it, the server message
// handlers (GameMessages.cpp), the player's requests, the countdowns with
// their automatic answers and trustee mode, the voices and the options. The
// window, sound files and option round trip are the client skeleton's
// (common/client).
#pragma once

#include <cstdint>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "common/client/RecordDispatch.h"
#include "quenbry/app/GameClientView.h"
#include "quenbry/protocol/Protocol.h"
#include "quenbry/rules/HandAnalysis.h"

namespace quenbry {

inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_OUT_CARD = 201;
inline constexpr UINT IDI_OPERATE = 202;
inline constexpr UINT IDI_OTHER = 206;
inline constexpr UINT IDI_PASS = 207;
inline constexpr UINT IDI_DECLARED = 208;
inline constexpr UINT kCountdownSeconds = 20;
inline constexpr UINT kDeclaredPause = 3;
inline constexpr int kTimeOutsToTrustee = 5;
inline constexpr char kTitle[] = "BrenvikQuenbry";
inline constexpr char kVoiceFolder[] = "Sound\\BrenvikOrrick";

// The options the profile keeps under "GameOption".
inline constexpr common::ProfileKey kAllowLookOnKey{"GameOption", "AllowLookOn", 1};
inline constexpr common::ProfileKey kLocalismKey{"GameOption", "Localism", 1};
inline constexpr common::ProfileKey kMandarinKey{"GameOption", "Mandarin", 0};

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
  const MessageMap* GetMessageMap() const override;

  // ---- operations of the handlers ----
  void ArrangeHandColumns();
  // The chair's cards leave its hand: another chair's hand shows fewer; the
  // player's leave the columns (first occurrence) and the histogram.
  void RemoveHandCards(WORD chair, const BYTE* cards, BYTE count);
  void EnableCardPlay();
  void DisableCardPlay();
  void UpdateHuCount(WORD chair);
  void ShowWeave(WORD chair, int index);
  void ShowSeatWeaves(WORD chair);

  // ---- requests ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnTrustee(WPARAM = 0, LPARAM = 0);
  LRESULT OnChooseType1(WPARAM = 0, LPARAM = 0) { return OnChooseType(1); }
  LRESULT OnChooseType2(WPARAM = 0, LPARAM = 0) { return OnChooseType(2); }
  LRESULT OnChooseType3(WPARAM = 0, LPARAM = 0) { return OnChooseType(3); }
  LRESULT OnChooseType4(WPARAM = 0, LPARAM = 0) { return OnChooseType(4); }
  LRESULT OnChooseType(std::uint16_t type);
  LRESULT OnOperate(WPARAM action, LPARAM card);
  LRESULT OnOutCard(WPARAM card, LPARAM = 0);
  BYTE ChooseAutoDiscard() const { return m_Hand.ChooseAutoDiscard(); }

  // ---- voices ----
  void PlayCardVoice(BYTE card);
  void PlayActionVoice(std::uint16_t action);
  std::string VoiceFile(const char* word) const;

  // ---- state ----
  BYTE m_bPlayPhase = 0;
  std::uint16_t m_wActionMask = 0;
  BYTE m_cbActionCard = 0;
  BYTE m_bNoOperate = 0;
  BYTE m_bEnableSound = 1;
  BYTE m_bAllowLookon = 0;
  BYTE m_bLocalism = 1;
  BYTE m_bMandarin = 0;
  WORD m_wBankerUser = INVALID_CHAIR;
  BYTE m_cbCardCount[GAME_PLAYER] = {};
  BYTE m_cbHuCount[GAME_PLAYER] = {};
  WORD m_wCurrentUser = INVALID_CHAIR;
  BYTE m_cbVoiceGender = 0;
  WORD m_wOutCardUser = INVALID_CHAIR;
  BYTE m_cbOutCardData = 0;
  CHandAnalysis m_Hand;  // histogram, every seat's weaves and counts
  BYTE m_bTrustee = 0;
  std::uint16_t m_wTimeOutCount = 0;
  tagZhaoOption m_ZhaoOption = {};
  tagChiOption m_ChiOption = {};
  tagKuaOption m_StartOption = {};
  BYTE m_cbTurnedCard = 0;
  BYTE m_bOpeningFirstPlay = 1;
  BYTE m_bShaoVoice = 0;
  std::uint16_t m_wGameType = 0;
  CGameClientView m_GameClientView;

  BYTE* CardIndex() { return m_Hand.m_cbCardIndex; }

 private:
  bool Handle(const tagGameStart& r);
  bool Handle(const tagPlayStart& r);
  bool Handle(const tagOperateNotify& r);
  bool Handle(const tagOutCard& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagOperateResult& r);
  bool Handle(const tagDeclaredWeave& r);
  bool Handle(const tagTrustee& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagTurnCard& r);
  bool Handle(const tagTurnedToStrip& r);
  bool Handle(const tagOutToStrip& r);
  bool Handle(const tagOwnTurn& r);
  bool Handle(const tagLaughHu& r);
  bool Handle(const tagGameType& r);
  bool Handle(const tagTypeChoice& r);
  bool Handle(const tagBanker& r);
  bool Restore(const tagSceneFree& r, bool watching);
  bool Restore(const tagScenePlay& r, bool watching);

  // The weave changes of an operation result; sets *joined when a 丫口 was
  // joined to a new four. False, with nothing changed, when a new weave
  // finds no free slot.
  bool ApplyOperation(const tagOperateResult& r, bool* joined);
  // The follow-up after the player's own operation.
  void FollowUp(const tagOperateResult& r, bool joined);
  // A card leaving the player's histogram, never below 0.
  void DropCard(BYTE card);
  // Cards of the operating chair leaving its hand (and the player's columns).
  void LoseCards(WORD chair, const BYTE* cards, int count);
  // Answers every choice of m_StartOption at once, last first.
  void AnswerStartOption();
  // A countdown ran out for the player: counts it and switches trustee on at
  // the fifth.
  void CountTimeOut();
  void OpenColumns(bool countdown);
  void CloseColumns();
  void HideWindows();
  void ShowHuOffer(const BYTE rows[HU_ROWS][MAX_WEAVE_CARDS], BYTE special, BYTE score);
  void ClearTable();
  void SendGameType(std::uint16_t type);
  void PlayEffect(const char* name);
  void VoiceFrom(WORD chair);
  void Refresh() { m_GameClientView.UpdateGameView(nullptr); }
  WORD ViewSeat(WORD chair) const { return chair < GAME_PLAYER ? SwitchViewChairID(chair) : kNoSeat; }
  bool IsMe(WORD chair) const { return chair == GetMeChairID(); }
  tagWeaveItem* Weaves(WORD chair) { return m_Hand.m_WeaveItem[chair]; }
  BYTE& WeaveCount(WORD chair) { return m_Hand.m_cbWeaveCount[chair]; }
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace quenbry
