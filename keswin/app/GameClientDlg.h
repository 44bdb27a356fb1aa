// The wild-tile game dialog: the table's state (game type, banker and turn,
// the wall, my tiles, melds and discards, the laizi and pi tiles, the ready
// hand and trustee mode), the scene and server-message handlers, the
// player's requests from the view's buttons, the hand and the claim window,
// the countdowns with automatic play, and which voice to speak. The window,
// title, sound files and option round trip are the client skeleton's
// (common/client).
//
// One code base for Keswin and Lorrum: a template on the build trait
// (Build.h), compiled once per program (KeswinClient.cpp, LorrumClient.cpp);
// the member definitions are in GameClientDlgImpl.h.
#pragma once

#include <cstdint>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "common/client/RecordDispatch.h"
#include "keswin/app/Build.h"
#include "keswin/app/GameClientView.h"
#include "mahjong/rules/WallModel.h"

namespace keswin {

inline constexpr UINT IDT_START = 200;
inline constexpr UINT IDT_OPERATE = 201;
inline constexpr UINT kStartSeconds = 30;
inline constexpr UINT kOperateSeconds = 15;
inline constexpr int kTimeOutsToTrustee = 3;
// Lorrum's game type taken from lParam (nothing in the program posts it).
inline constexpr UINT IDM_GAME_TYPE_CHOSEN = WM_USER + 200;

template <class Build>
class TGameClientDlg : public common::CClientDlgBase {
 public:
  using Rules = typename Build::Rules;

  TGameClientDlg();
  ~TGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  void OnWatchModeChanged() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  const MessageMap* GetMessageMap() const override;

  // ---- requests (window messages; each returns 0) ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnOutCard(WPARAM tile, LPARAM = 0);
  LRESULT OnTrustee(WPARAM = 0, LPARAM = 0);
  LRESULT OnSwitchTable(WPARAM = 0, LPARAM = 0);
  LRESULT OnGameType1000(WPARAM = 0, LPARAM = 0) { return ChooseGameType(Build::kGameTypes[0]); }
  LRESULT OnGameType1001(WPARAM = 0, LPARAM = 0) { return ChooseGameType(Build::kGameTypes[1]); }
  LRESULT OnGameType1002(WPARAM = 0, LPARAM = 0);
  LRESULT OnGameTypeChosen(WPARAM, LPARAM type);
  LRESULT OnListen(WPARAM = 0, LPARAM = 0);
  LRESULT OnOperate(WPARAM action, LPARAM tile);

  // ---- helpers ----
  // Whether the ready-hand lock lets `tile` go.
  bool CanDiscardTile(BYTE tile) const;
  // The tile the countdown discards for me.
  BYTE ChooseAutoDiscard() const;
  // One tile leaves the wall and its side's display follows.
  void TakeWallTile(bool fromFront);
  // Keswin's doubling check, which gates the ready analysis in type 1001.
  bool CheckFanLimit(WORD chair) const;
  void PlayTileVoice(WORD chair, BYTE tile);
  void PlayActionVoice(WORD chair, BYTE action);
  // The voice file of `word` for a speaker of `gender` in the chosen voice.
  std::string VoiceFile(BYTE gender, const char* word) const;

  // ---- state ----
  DWORD m_dwGameType = 0;
  BYTE m_cbActionTile = 0;  // the pending offer
  BYTE m_cbActionMask = 0;
  BYTE m_cbLaiziTile = Build::kNoLaizi;
  BYTE m_cbPiTile = Build::kNoLaizi;
  BYTE m_bAllowLookon = 0;
  BYTE m_bLocalism = 0;
  BYTE m_bMandarin = 1;
  BYTE m_bDialect = 0;
  WORD m_wBankerUser = INVALID_CHAIR;
  WORD m_wCurrentUser = INVALID_CHAIR;
  BYTE m_bListenDeclared = 0;
  BYTE m_bListenRequested = 0;
  BYTE m_bTrustee = 0;
  WORD m_wTimeOutCount = 0;
  CWallModel m_Wall;
  BYTE m_cbTileIndex[MAX_INDEX] = {};  // my tiles per kind
  BYTE m_cbMeldCount[GAME_PLAYER] = {};
  tagMeldItem m_MeldItems[GAME_PLAYER][MAX_MELD] = {};
  BYTE m_cbLaiziLaidAside = 0;  // laizi gangs seen that made no meld, any chair
  WORD m_wOutTileUser = INVALID_CHAIR;  // the discard that may still be claimed
  BYTE m_cbOutTile = 0;
  BYTE m_cbDiscardCount[GAME_PLAYER] = {};
  BYTE m_cbDiscardTiles[GAME_PLAYER][MAX_DISCARD] = {};
  Rules m_GameRules;
  CGameClientView m_GameClientView;

 private:
  // Record and scene handlers, one per record type of either build.
  bool Handle(const tagGameStart& r);
  bool Handle(const tagOutCard& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagListen& r);
  bool Handle(const tagOperateNotify& r);
  bool Handle(const tagOperateResult& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const lorrum::tagGameEnd& r);
  bool Handle(const tagTrustee& r);
  bool Handle(const tagGangScore& r);
  bool Handle(const tagFlipTile& r);
  bool Handle(const tagListenClear& r);
  bool Handle(const tagGameType& r);
  bool Handle(const tagTypeChoice& r);
  bool Handle(const tagBanker& r);
  bool Handle(const tagFanOnes& r);
  bool Handle(const tagFanTwos& r);
  bool Handle(const tagFanPairs& r);
  bool Handle(const tagFanBytes& r);
  bool Handle(const lorrum::tagSeatCounts& r);
  bool Handle(const tagHandFlags& r);
  bool Handle(const tagSceneFreeHead& r);
  bool Handle(const tagScenePlay& r);
  bool Handle(const lorrum::tagScenePlay& r);
  bool RestorePlay(const tagScenePlayHead& r);
  // The game end of both builds, the build's own fields given.
  void EndGame(const tagGameEndHead& r, const tagScoreInfo& info);

  LRESULT ChooseGameType(DWORD type);
  void SpeakFor(WORD chair, const std::string& word);
  bool IsPlaying() const { return !IsLookonMode(); }
  WORD MeChair() const { return GetMeChairID(); }
  MeldList MyMelds() const {
    const WORD me = MeChair();
    return IsChair(me) ? MeldList(m_MeldItems[me], m_cbMeldCount[me]) : MeldList();
  }
  WORD ViewOf(WORD chair) const { return IsChair(chair) ? SwitchViewChairID(chair) : kNoSeat; }
  // My hand in the hand control: every tile, or the last one apart as the drawn tile.
  void ShowMyHand(bool lastApart);
  void ShowOffer(BYTE tile, BYTE mask, bool analyseGang);
  BYTE AnalyseListen() const;
  // Laizi out of play beyond my hand and melds: laid aside by gangs that made
  // no meld, and in the other chairs' gang melds of the laizi (four each).
  int LaiziAside() const;
  void SetSpecialTiles(BYTE pi, BYTE laizi);
  void ResetWall();
  void ShowWall();
  void ShowFlipTile(BYTE tile);
  void ClearTable();
  void SetMeldDisplay(WORD chair, int index);
  void SendRequest(const Request& request);
  CString UserName(WORD chair) const;
  void ShowTrusteeButton(bool on);
  void HideTypeButtons();
};

using CGameClientDlg = TGameClientDlg<KeswinBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;
extern template class TGameClientDlg<KeswinBuild>;
extern template class TGameClientDlg<LorrumBuild>;

}  // namespace keswin

namespace lorrum {

using CGameClientDlg = keswin::TGameClientDlg<keswin::LorrumBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace lorrum
