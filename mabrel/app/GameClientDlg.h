// Mabrel's game dialog: the start-up that builds the table window with its
// platform resource, chat bar, view and video seats; the hand's state
// (banker, turn, the offer, the wall, the own tiles, melds and discards, the
// sea-bottom lock, trustee); the scene and server-message handlers; the
// player's requests from the view's buttons, the hand and the claim window;
// the seat countdowns with their time-outs; the die; effects and voices.
// The server deals, decides claims and wins and scores: the client analyses
// only the gang choices. Leaves out the item shop and the bugle dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/client/ClientDlgBase.h"
#include "mabrel/app/GameClientView.h"
#include "mabrel/chat/ChatBar.h"
#include "mabrel/controls/ControlMessages.h"
#include "mabrel/protocol/Protocol.h"
#include "mabrel/rules/GameRules.h"
#include "mahjong/rules/WallModel.h"

namespace mabrel {

inline constexpr UINT IDT_START = 200;
inline constexpr UINT IDT_OPERATE = 202;
inline constexpr UINT IDT_SEA_BOTTOM = 203;
inline constexpr UINT kCountdownSeconds = 20;
// The dialog's own window timers: the die's roll, and the pause after it.
inline constexpr UINT IDT_DICE = 1;
inline constexpr UINT IDT_DICE_DONE = 2;
inline constexpr UINT kDiceTickMs = 100;
inline constexpr UINT kDiceRollTicks = 5;
inline constexpr UINT kDiceDoneMs = 500;

inline constexpr const char* kTitle = "Mabrel--测试版";
inline constexpr const char* kTrusteeOnLine = "您选择了托管功能.";
inline constexpr const char* kTrusteeOffLine = "您取消了托管功能.";
inline constexpr const char* kTimeOutLine = "由于您多次超时，切换为“系统托管”模式.";

// The start-up's steps in their order, each with the text shown when it fails
// (null: the step cannot fail).
enum class StartupStep {
  PlatformResource,
  ChatOptions,
  WindowStyle,
  SoundSwitch,
  ChatBar,
  Information,
  InformationOutput,
  Splitter,
  UserFace,
  Kernel,
  ChatBarWindow,
  View,
  ViewFaces,
  VideoFaces,
  InitKernel,
  KernelOutput,
  ChatKernel,
  InitClient,
  Count
};
const char* StartupFailText(StartupStep step);

class CGameClientDlg : public common::CClientDlgBase {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  // ---- frame hooks ----
  BOOL OnInitDialog() override;
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  void RectifyControl(int width, int height) override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  const MessageMap* GetMessageMap() const override;

  // ---- requests (window messages; each returns 0) ----
  LRESULT OnStart(WPARAM = 0, LPARAM = 0);
  LRESULT OnOutCard(WPARAM tile, LPARAM = 0);
  LRESULT OnSeaBottom(WPARAM decline, LPARAM = 0);
  LRESULT OnTrustee(WPARAM = 0, LPARAM = 0);
  LRESULT OnOperate(WPARAM action, LPARAM tile);

  // ---- helpers ----
  // One tile leaves the wall, from the head or the tail, and the side's
  // display follows.
  void DrawWallTile(bool fromHead);
  void PlayTileVoice(BYTE tile);
  void PlayActionVoice(BYTE action);
  CChatBar* ChatBar() const { return m_pChatBar.get(); }

  // ---- state ----
  WORD m_wBankerUser = INVALID_CHAIR;
  WORD m_wCurrentUser = INVALID_CHAIR;
  WORD m_wOperateUser = INVALID_CHAIR;  // the last claim's chair, the action voice's speaker
  BYTE m_cbActionMask = 0;              // the offer
  BYTE m_cbActionTile = 0;
  mahjong::CWallModel m_Wall;
  BYTE m_cbTileIndex[mahjong::MAX_INDEX] = {};  // my tiles per kind, the drawn tile included
  BYTE m_cbMeldCount[GAME_PLAYER] = {};
  tagMeldItem m_MeldItems[GAME_PLAYER][MAX_MELD] = {};
  WORD m_wOutTileUser = INVALID_CHAIR;  // the discard in the middle, until the next draw
  BYTE m_cbOutTile = 0;
  BYTE m_cbDiscardCount[GAME_PLAYER] = {};
  BYTE m_cbDiscardTiles[GAME_PLAYER][MAX_DISCARD] = {};
  BYTE m_cbSeaBottomLock = 0;
  BYTE m_cbSeaBottomTile = 0;
  BYTE m_bTrustee = 0;
  WORD m_wTimeOutCount = 0;
  UINT m_nDiceTicks = 0;
  CGameRules m_GameRules;
  CGameClientView m_GameClientView;

 protected:
  // One step of the start-up; false when it failed.
  virtual bool RunStartupStep(StartupStep step);

 private:
  bool Handle(const tagGameStart& r);
  bool Handle(const tagOutCard& r);
  bool Handle(const tagSendCard& r);
  bool Handle(const tagOperateNotify& r);
  bool Handle(const tagOperateResult& r);
  bool Handle(const tagSeaBottom& r);
  bool Handle(const tagGameEnd& r);
  bool Handle(const tagDice& r);
  bool Handle(const tagTrustee& r);
  bool Handle(const tagSceneFree& r);
  bool Handle(const tagScenePlay& r);

  bool IsPlaying() const { return !IsLookonMode(); }
  WORD MeChair() const { return GetMeChairID(); }
  bool IsMe(WORD chair) const { return chair == MeChair(); }
  WORD ViewOf(WORD chair) const { return chair < GAME_PLAYER ? SwitchViewChairID(chair) : kNoSeat; }
  // Sends unless watching: a watcher never sends a game request.
  void SendRequest(const Request& request);
  // The gang choices of an offer, shown in the claim window with it.
  void ShowOffer(BYTE tile, BYTE mask);
  // The own hand control from the counts; with `current` held apart.
  void ShowMyHand(BYTE current);
  void ShowWall();
  void ShowMeld(WORD chair, int index, bool faceUp);
  void ShowOpponentHand(WORD chair, bool drawn);
  // The pending discard goes into its chair's pile.
  void SettleOutTile();
  void ClearTable();
  // Gives up the offer: prompts, window and countdown go, (0, 0) is sent.
  void GiveUpOffer();
  void AnswerOffer(BYTE action, BYTE tile);
  void Discard(BYTE tile);
  void SetTrustee(bool on);
  std::string UserName(WORD chair) const;

  std::unique_ptr<CChatBar> m_pChatBar;
  bool m_bFrameReady = false;
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace mabrel
