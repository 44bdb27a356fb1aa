// Nesbet's game dialog: the table's state (banker and turn, the wall, my
// tiles, every chair's melds and discards, the ready-hand lock, the
// sea-bottom phase, trustee mode and the score history), the scene and
// server-message handlers, the player's requests from the view and the claim
// window, the countdowns with automatic play, voices, event sounds and the
// background music. The window, title, sound files and option round trip are
// the client skeleton's (common/client).
#pragma once

#include <cstdint>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "mahjong/controls/OptionDialog.h"
#include "nesbet/app/GameClientView.h"
#include "nesbet/protocol/Protocol.h"
#include "mahjong/rules/WallModel.h"

namespace nesbet {

inline constexpr UINT IDT_START = 200;
inline constexpr UINT IDT_OPERATE = 202;
inline constexpr UINT IDT_SEA_BOTTOM = 203;
inline constexpr UINT IDT_MUSIC = 204;  // window timer: the music again after a game end

inline constexpr common::ProfileKey kBgSound{"GameOption", "BgSound", 1};
inline constexpr common::ProfileKey kAllowLookOn{"GameOption", "AllowLookOn", 1};
inline constexpr common::ProfileKey kLocalism{"GameOption", "Localism", 0};
inline constexpr common::ProfileKey kMandarin{"GameOption", "Mandarin", 1};

// The option dialog: music, sound, onlookers and the two voices, without a
// fallback voice.
inline constexpr mahjong::OptionBuild kNesbetOptions{.dialectLabel = "Vardane话",
                                                   .mandarin = 1,
                                                   .dialect = 0,
                                                   .fallbackToMandarin = false,
                                                   .musicBox = false,
                                                   .soundOnly = false,
                                                   .lookonId = 1003,
                                                   .mandarinId = 1006,
                                                   .dialectId = 1005,
                                                   .musicId = 1001,
                                                   .groupLabel = "配置",
                                                   .voiceFallback = false};

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  void OnWatchModeChanged() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnEventUserEnter(const tagUserData* user, WORD chair, bool watching) override;
  void OnEventUserLeave(const tagUserData* user, WORD chair, bool watching) override;
  void OnTimer(UINT_PTR id) override;
  const MessageMap* GetMessageMap() const override;

  // ---- requests (window messages; each returns 0) ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnOutCard(WPARAM tile, LPARAM = 0);
  LRESULT OnSeaBottom(WPARAM decline, LPARAM = 0);
  LRESULT OnTrustee(WPARAM = 0, LPARAM = 0);
  LRESULT OnListen(WPARAM = 0, LPARAM = 0);
  LRESULT OnOperate(WPARAM action, LPARAM tile);

  // ---- helpers ----
  // Whether discarding `tile` keeps the hand ready, when the lock or a
  // pending declaration asks for it; true otherwise.
  bool CheckListenDiscard(BYTE tile) const;
  // One tile leaves the wall from the front or the back; its side's display follows.
  void DrawFromWall(bool fromFront);
  void PlayTileVoice(WORD chair, BYTE tile);
  void PlayActionVoice(WORD chair, BYTE action);
  // The voice file of `word` for a speaker of `gender` in the chosen voice.
  std::string VoiceFile(BYTE gender, const char* word) const;
  // The background track: one of three picked at random, when music is on.
  void StartBackMusic();

  // ---- state ----
  WORD m_wBankerUser = INVALID_CHAIR;
  WORD m_wCurrentUser = INVALID_CHAIR;
  WORD m_wOperateUser = INVALID_CHAIR;
  BYTE m_bListenLock = 0;
  BYTE m_bListenPending = 0;
  BYTE m_bTrustee = 0;
  WORD m_wTimeOutCount = 0;
  mahjong::CWallModel m_Wall;
  BYTE m_cbTileIndex[MAX_INDEX] = {};
  BYTE m_cbMeldCount[GAME_PLAYER] = {};
  tagMeldItem m_MeldItems[GAME_PLAYER][MAX_MELD] = {};
  WORD m_wOutTileUser = INVALID_CHAIR;
  BYTE m_cbOutTile = 0;
  BYTE m_cbDiscardCount[GAME_PLAYER] = {};
  BYTE m_cbDiscardTiles[GAME_PLAYER][MAX_DISCARD] = {};
  BYTE m_bSeaBottom = 0;
  BYTE m_cbSeaBottomTile = 0;
  BYTE m_bAllowLookon = 1;
  BYTE m_bLocalism = 0;
  BYTE m_bMandarin = 1;
  std::int64_t m_lBaseScore = 0;
  CGameRules m_GameRules;
  CHistoryScore m_HistoryScore;
  CGameClientView m_GameClientView;

 private:
  bool Handle(const tagGameStart& r);
  bool Handle(const tagOutCard& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagOperateNotify& r);
  bool Handle(const tagOperateResult& r);
  bool Handle(const tagSeaBottom& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagListen& r);
  bool Handle(const tagTrustee& r);
  bool Handle(const tagSceneFree& r);
  bool Handle(const tagScenePlay& r);

  bool IsPlaying() const { return !IsLookonMode(); }
  WORD MeChair() const { return GetMeChairID(); }
  bool IsChair(WORD chair) const { return chair < GAME_PLAYER; }
  WORD ViewOf(WORD chair) const { return IsChair(chair) ? SwitchViewChairID(chair) : kNoSeat; }
  MeldList MyMelds() const;
  void SendRequest(const Request& request);
  std::string UserName(WORD chair) const;
  // My hand from the counts: all tiles, or the last apart as the drawn tile.
  void ShowMyHand(bool lastApart);
  void ShowOffer(BYTE tile, BYTE mask);
  // Starts 202 for `chair`: 10 s for me under the lock, else `trusteeSeconds`
  // with my trustee on, else `seconds`.
  void StartOperateTimer(WORD chair, UINT trusteeSeconds, UINT seconds);
  void ShowTrusteeButton();
  void ShowWall();
  void SetMeldDisplay(WORD chair, int index, bool upgraded);
  void ClearTable();
  void ShowHistory();
  // The tile the countdown discards for me.
  BYTE ChooseAutoDiscard() const;
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace nesbet
