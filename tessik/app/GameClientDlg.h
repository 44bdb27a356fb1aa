// Tessik's application, game dialog and the program-wide objects: the HGE
// engine object, the game controller, the table scene and the pointer to
// the one dialog. The dialog's hooks forward to the controller; the client
// skeleton sizes the window, shows the icon, keeps the music switch and runs
// the option round trip; the dialog passes the game-sound choice to the scene
// and its window timers on. The table plays no tune and the skeleton loads no
// sound library: every sound goes through the engine.
#pragma once

#include "hge/layer/HgeEngine.h"
#include "hge/client/ControllerClientDlg.h"
#include "tessik/app/GameController.h"
#include "tessik/app/TableScene.h"

namespace tessik {

// Background music, kept and offered though the table plays none; a
// missing key counts as on.
inline constexpr common::ProfileKey kMusicOption{"GameOption", "BgSound", 1};

class CGameClientDlg : public hge::TControllerClientDlg<CGameController> {
 public:
  CGameClientDlg();
  ~CGameClientDlg() override;

  bool InitGameClient() override;
  void ShowGameOptions() override;

  // Seconds left of the countdown at a view seat (the scene draws the clock).
  WORD GetUserTimer(WORD viewChair) const { return m_GameClientView.GetUserTimer(viewChair); }
};

using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

// The program-wide objects, constructed before the application starts.
extern hge::CGameHgeEngine g_HgeEngine;
extern CTableScene g_TableScene;
extern CGameController g_GameController;
// The one dialog while it exists, else null.
CGameClientDlg* GetGameClientDlg();

}  // namespace tessik
