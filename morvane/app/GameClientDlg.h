// Morvane's game dialog: the table's state (game type, banker and turn, the
// wall, my tiles, every chair's melds and discards, the won flag of a player
// who plays on, the ready hints, trustee mode), the scene and server-message
// handlers, the exchange of three tiles, the player's requests from the view
// and the claim window, the countdowns with automatic play, voices and
// effects, the background music, and the hand record kept for the replay.
// The window, title, sound files and option round trip are the client
// skeleton's (common/client).
#pragma once

#include <cstdint>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "mahjong/rules/WallModel.h"
#include "morvane/app/GameClientView.h"
#include "morvane/controls/ControlMessages.h"
#include "morvane/protocol/Protocol.h"

namespace morvane {

inline constexpr UINT IDT_START = 200;
inline constexpr UINT IDT_OPERATE = 202;
inline constexpr UINT IDT_AFTER_END = 208;
inline constexpr UINT IDT_EXCHANGE = 10001;
inline constexpr UINT kStartSeconds = 20;
inline constexpr UINT kOperateSeconds = 20;
inline constexpr UINT kExchangeSeconds = 15;
inline constexpr WORD kTimeOutsToTrustee = 3;

inline constexpr common::ProfileKey kMusicOption{"GlobalOptionBG", "PlayNativeBGSound", 0};

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  const MessageMap* GetMessageMap() const override;

  // ---- requests (window messages; each returns 0) ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnOutCard(WPARAM tile, LPARAM = 0);
  LRESULT OnTrustee(WPARAM = 0, LPARAM = 0);
  LRESULT OnExchangeConfirm(WPARAM = 0, LPARAM = 0);
  LRESULT OnSwitchTable(WPARAM = 0, LPARAM = 0);
  LRESULT OnShowTing(WPARAM = 0, LPARAM = 0);
  LRESULT OnHoverTing(WPARAM tile, LPARAM mode);
  LRESULT OnGameType1000(WPARAM = 0, LPARAM = 0) { return ChooseGameType(GAME_TYPE_1000); }
  LRESULT OnGameType1001(WPARAM = 0, LPARAM = 0) { return ChooseGameType(GAME_TYPE_1001); }
  LRESULT OnExchangeShown(WPARAM = 0, LPARAM = 0);
  LRESULT OnAfterEnd(WPARAM flag, LPARAM = 0);
  LRESULT OnSaveRecord(WPARAM = 0, LPARAM = 0);
  LRESULT OnOperate(WPARAM action, LPARAM tile);

  // ---- helpers ----
  // The ready hint for a hand of 13 (false) or 14 tiles (true).
  void UpdateTingState(bool holdingFourteen);
  // The automatic exchange: the three lowest tiles of the first suit (wan,
  // tiao, tong) holding three, sent as if confirmed.
  void ChooseExchangeTiles();
  // One tile leaves the wall and its side's display follows.
  void TakeWallTile(bool fromFront);
  // Frees the effect played last and plays `path` once.
  void PlayEffect(const std::string& path);
  void PlayTileVoice(BYTE tile);
  void PlayActionVoice(BYTE action);
  // The background music: one of the three tunes, picked at random.
  void StartMusic();
  // The replay bar the dialog records through.
  CReplayWindow& Replay() { return m_GameClientView.Replay(); }

  // ---- state ----
  int m_nMusicOption = 1;  // what the option dialog opens with
  BYTE m_cbActionMask = 0, m_cbActionTile = 0;  // the pending offer
  DWORD m_dwGameType = 0;
  WORD m_wBankerUser = INVALID_CHAIR;  // in the free state the type chooser
  mahjong::CWallModel m_Wall;
  BYTE m_cbTileIndex[MAX_INDEX] = {};
  BYTE m_cbMeldCount[GAME_PLAYER] = {};
  tagMeldItem m_MeldItems[GAME_PLAYER][MAX_WEAVE] = {};
  BYTE m_cbDiscardCount[GAME_PLAYER] = {};
  BYTE m_cbDiscardTiles[GAME_PLAYER][MAX_DISCARD] = {};
  BYTE m_cbCurrentTile = 0;
  BYTE m_cbWon = 0;
  BYTE m_cbTingPossible = 0;
  WORD m_wCurrentUser = INVALID_CHAIR;
  WORD m_wOutTileUser = INVALID_CHAIR;
  BYTE m_cbOutTile = 0;
  BYTE m_cbRobGangWait = 0;
  tagPlayerHu m_LastHu{};
  tagReadyTipInfo m_TingTip{};
  BYTE m_cbTingDiscards[MAX_INDEX] = {};
  BYTE m_cbHoldingFourteen = 0;
  WORD m_wVoiceUser = INVALID_CHAIR;
  DWORD m_dwExposedGangs[GAME_PLAYER] = {}, m_dwConcealedGangs[GAME_PLAYER] = {}, m_dwWins[GAME_PLAYER] = {};
  BYTE m_bTrustee = 0;
  WORD m_wTimeOutCount = 0;
  CGameRules m_GameRules;
  CGameClientView m_GameClientView;

 private:
  bool Handle(const tagGameStart& r);
  bool Handle(const tagOutCard& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagOperateNotify& r);
  bool Handle(const tagOperateResult& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagPlayerHu& r);
  bool Handle(const tagTrustee& r);
  bool Handle(const tagExchangeStart& r);
  bool Handle(const tagExchangeDice& r);
  bool Handle(const tagExchangeWait& r);
  bool Handle(const tagGameType& r);
  bool Handle(const tagTypeChoice& r);
  bool Handle(const tagBanker& r);
  bool Handle(const tagExchangeChosen& r);
  bool Handle(const tagExchangeResult& r);
  bool Handle(const tagFacaiVoice& r);
  bool Handle(const tagSceneFree& r);
  bool Handle(const tagSceneOpeningDice& r);
  bool Handle(const tagSceneExchange& r);
  bool Handle(const tagSceneExchangeDice& r);
  bool Handle(const tagScenePlay& r);

  // What the two exchange scenes share.
  struct ExchangeScene {
    const uint8_t* trustee;
    int64_t baseScore;
    WORD banker, current;
    int wallSide, wallSkip;
    BYTE tilesLeft, tileCount;
    const uint8_t* tiles;
    BYTE currentTile;
  };
  void RestoreExchange(const ExchangeScene& s);

  LRESULT ChooseGameType(DWORD type);
  bool IsPlaying() const { return !IsLookonMode(); }
  bool IsChair(WORD chair) const { return chair < GAME_PLAYER; }
  WORD MeChair() const { return GetMeChairID(); }
  bool IsMe(WORD chair) const { return IsPlaying() && chair == MeChair(); }
  WORD ViewOf(WORD chair) const { return IsChair(chair) ? SwitchViewChairID(chair) : kNoSeat; }
  MeldList MyMelds() const;
  void SendRequest(const Request& request);
  std::string UserName(WORD chair) const;
  BYTE GenderOf(WORD chair) const;
  void ShowMyHand(bool lastApart);
  void ShowMyHand(BYTE currentTile);
  void ShowOffer(BYTE tile, BYTE mask);
  // 202 for the chair: mine 20 s, 1 s after a win; another's 20 s.
  void StartOperateTimer(WORD chair);
  void ShowTrusteeButton(bool enable);
  void ShowWall();
  void BreakWall(WORD side, int skip, int taken);
  void ClearHand();
  void HideScore();
  void SetMeldDisplay(WORD chair, int index);
  void ShowSeatCounts();
  void StartDice(BYTE a, BYTE b, BYTE seconds, WORD frames);
  void HideExchangeButtons();
  BYTE AutoDiscardTile() const;
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace morvane
