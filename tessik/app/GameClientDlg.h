// Tessik's application, game dialog and the program-wide objects: the HGE
// engine object, the game controller, the table scene and the pointer to
// the one dialog. The dialog's hooks forward to the controller; it sizes the
// window, keeps the two options and runs the option dialog, and passes its
// window timers on. Its base is the frame's dialog rather than the shared
// client skeleton: the table plays no tune and loads no sound library, and
// every sound goes through the engine (the skeleton's header brings the sound
// library's handle types, which clash with the engine's).
#pragma once

#include <new>

#include "hge/layer/HgeEngine.h"
#include "platform/frame/GameFrame.h"
#include "tessik/app/GameClientView.h"
#include "tessik/app/GameController.h"
#include "tessik/app/TableScene.h"

namespace tessik {

// Background music, kept and offered though the table plays none; a
// missing key counts as on.
inline constexpr const char* kOptionSection = "GameOption";
inline constexpr const char* kBgSoundKey = "BgSound";

class CGameClientDlg : public CGameFrameDlg {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  BOOL OnInitDialog() override;
  bool InitGameClient() override;
  void ResetGameClient() override;
  void ShowGameOptions() override;
  bool OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) override;
  void OnWatchModeChanged() override {}
  bool OnGameCommand(WORD sub, const void* data, WORD size) override;
  bool OnGameScene(BYTE status, bool watching, const void* data, WORD size) override;
  void OnEventUserEnter(const tagUserData*, WORD, bool) override {}
  void OnEventUserLeave(const tagUserData*, WORD, bool) override {}
  void OnEventUserScore(const tagUserData*, WORD, bool) override {}
  void OnEventUserStatus(const tagUserData*, WORD, bool) override {}
  void OnTimer(UINT_PTR id) override;

  // Seconds left of the countdown at a view seat (the scene draws the clock).
  WORD GetUserTimer(WORD viewChair) const { return m_GameClientView.GetUserTimer(viewChair); }

  CGameClientView m_GameClientView;
  BYTE m_bBackMusic = 0;
  BYTE m_bEnableSound = 1;
};

class CGameClientApp : public CGameFrameApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new (std::nothrow) CGameClientDlg; }
};

// The program-wide objects, constructed before the application starts.
extern hge::CGameHgeEngine g_HgeEngine;
extern CTableScene g_TableScene;
extern CGameController g_GameController;
// The one dialog while it exists, else null.
CGameClientDlg* GetGameClientDlg();

}  // namespace tessik
