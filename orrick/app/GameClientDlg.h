// The character-card game dialog: the table's state for three chairs, the
// scenes that restore it, the hand arrangement and the helpers the server
// message handlers use, the player's requests, the countdowns and automatic
// play, and which voice to speak. The window, music, sound files and option
// round trip are the client skeleton's (common/client). The server message
// handlers are in GameMessages.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "common/client/RecordDispatch.h"
#include "orrick/app/GameClientView.h"
#include "orrick/protocol/Protocol.h"
#include "orrick/rules/CardRules.h"

namespace orrick {

inline constexpr UINT IDI_START_GAME = 200;
inline constexpr UINT IDI_SCENE_TURN = 201;
inline constexpr UINT IDI_OPERATE = 202;
inline constexpr UINT kCountdownSeconds = 30;
inline constexpr char kTitle[] = "VeldmarkOrrick(或Tamsell)游戏";
inline constexpr char kVoiceFolder[] = "Sound\\Orrick";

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

  // ---- helpers of the handlers ----
  void ArrangeHandColumns();
  void EnableOutCard();
  void DisableOutCard();
  // The player's cards leave the columns (first slot holding each, columns
  // 0 to 8); another chair's hand count drops by `count`. The histogram is
  // the caller's.
  bool RemoveCardsFromHand(WORD chair, const BYTE* cards, BYTE count);
  // The kinds held exactly four times, in kind order; returns how many.
  BYTE FourList(BYTE cards[MAX_INDEX]) const;
  void ShowFourList();
  void ShowHuOffer(const tagHuOffer& offer);
  void UpdateSeatHuTotal(WORD chair);
  // The table emptied for a new hand.
  void CleanTable();

  // ---- requests ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnChooseTypeA(WPARAM = 0, LPARAM = 0);
  LRESULT OnChooseTypeB(WPARAM = 0, LPARAM = 0);
  LRESULT OnAutoPlay(WPARAM = 0, LPARAM = 0);
  LRESULT OnOperate(WPARAM action, LPARAM card);
  LRESULT OnOutCard(WPARAM card, LPARAM = 0);

  // ---- voices ----
  void PlayCardVoice(BYTE card);
  void PlayActionVoice(BYTE action);
  // The voice file of `word` in the voice of m_cbVoiceGender.
  std::string VoiceFile(const char* word) const;

  // ---- state ----
  BYTE m_bPlayPhase = 0;
  BYTE m_cbActionMask = 0;
  BYTE m_cbActionCard = 0;
  BYTE m_bNoOperate = 0;
  BYTE m_bAutoPlay = 0;
  std::uint32_t m_dwGameType = 0;
  WORD m_wBankerUser = INVALID_CHAIR;
  BYTE m_cbCardCount[GAME_PLAYER] = {};
  BYTE m_cbHuCount[GAME_PLAYER] = {};
  WORD m_wCurrentUser = INVALID_CHAIR;
  BYTE m_cbVoiceGender = 0;
  BYTE m_cbWeaveCount[GAME_PLAYER] = {};
  tagWeaveItem m_WeaveItem[GAME_PLAYER][MAX_WEAVE] = {};
  WORD m_wOutCardUser = INVALID_CHAIR;
  BYTE m_cbOutCardData = 0;
  BYTE m_cbCardIndex[MAX_INDEX] = {};
  CGameRules m_GameRules;
  CGameClientView m_GameClientView;

 private:
  // Server messages; each takes a record that passed the reader's checks.
  bool Handle(const tagGameStart& r);
  bool Handle(const tagPlayStart& r);
  bool Handle(const tagOperateNotify& r);
  bool Handle(const tagOutCard& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagExtraCard& r);
  bool Handle(const tagOperateResult& r);
  bool Handle(const tagOpeningResult& r);
  bool Handle(const tagOpeningNotify& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagGameType& r);
  bool Handle(const tagTypeChoice& r);
  bool Handle(const tagBanker& r);
  // The weave a chair made (kind 0: none); false, with nothing changed, for
  // a seventh weave of a chair.
  bool ApplyWeave(const tagOperateResult& r);
  // What both start messages do to the table for a new hand.
  void StartHand(std::int64_t rate, WORD banker, const BYTE* cards);
  // A drawn or extra card into the player's hand: the histogram, and the
  // last column with room.
  void TakeCard(BYTE card);
  // A card leaving the player's hand: its count, never below 0.
  void DropCard(BYTE card);
  // Acts for the player when a countdown runs out or automatic play is on.
  void ActForPlayer(WORD chair, UINT secondsLeft);

  // Scenes, as the server messages.
  bool Restore(const tagSceneFree& r, bool watching);
  bool Restore(const tagSceneOpening& r, bool watching);
  bool Restore(const tagScenePlay& r, bool watching);
  // What both play scenes restore: banker, hand, counts, weaves, hu totals.
  template <class Scene>
  void RestoreHands(const Scene& r, bool watching);
  void ResetAutoPlay();
  void ShowSeatWeaves(WORD chair);
  void SendGameType(std::uint32_t type);
  void ChooseType(std::uint32_t type);
  void PlayEffect(const char* name);
  void VoiceFrom(WORD chair);
  void Refresh() { m_GameClientView.UpdateGameView(nullptr); }
  WORD ViewSeat(WORD chair) const { return SwitchViewChairID(chair); }
  bool IsMe(WORD chair) const { return chair == GetMeChairID(); }
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace orrick
