// The smallest client on the frame alone, with counters the frame's own
// tests read; a new client starts from the sample client in sample/ instead
// (platform/frame/README.md, "How to start a client"). A free scene starts a start countdown that makes the
// player ready when it runs out; message 100 starts a hand and a turn
// countdown, message 101 deals one card; the Play button (or the turn
// countdown running out) sends request 1 with the card.
#pragma once

#include <vector>

#include "platform/frame/GameFrame.h"

namespace sample {

constexpr WORD SUB_S_GAME_START = 100;
constexpr WORD SUB_S_SEND_CARD = 101;
constexpr WORD SUB_C_PLAY_CARD = 1;
constexpr UINT IDI_START_GAME = 200;
constexpr UINT IDI_PLAY_CARD = 201;
constexpr UINT IDM_PLAY = WM_USER + 100;
constexpr UINT IDC_PLAY = 300;
constexpr BYTE GS_SAMPLE_PLAY = 100;

#pragma pack(push, 1)
struct tagSceneFree {
  LONG lBaseScore;
  BYTE cbStartSeconds;
};
static_assert(sizeof(tagSceneFree) == 5);
struct tagGameStart {
  WORD wBankerUser;
};
static_assert(sizeof(tagGameStart) == 2);
#pragma pack(pop)

class CGameClientView : public CGameFrameView {
 public:
  CGameClientView();
  void ResetTableView() override;
  void LayoutTableView(int width, int height) override;
  void DrawTableView(CDC* dc, int width, int height) override;
  int OnCreate(LPCREATESTRUCT cs) override;
  const MessageMap* GetMessageMap() const override;

  CSkinButton m_btPlay;
  BYTE m_cbCard = 0;
  LONG m_lBaseScore = 0;

 private:
  void OnPlay();
};

class CGameClientDlg : public CGameFrameDlg {
 public:
  CGameClientDlg();
  bool InitGameClient() override;
  void ResetGameClient() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  const MessageMap* GetMessageMap() const override;

  struct Tick {
    WORD chair;
    UINT left;
    UINT id;
  };
  std::vector<Tick> m_ticks;
  std::vector<WORD> m_commands;
  int m_scenes = 0;
  int m_resets = 0;
  CGameClientView m_GameClientView;

 private:
  LRESULT OnPlayCard(WPARAM, LPARAM);
  BYTE m_cbCard = 0;
};

class CGameClientApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CGameClientDlg; }
};

}  // namespace sample
