// Pallowe's application, game dialog and the program-wide objects: the HGE
// engine object, the game controller, the table scene and the pointer to the
// one dialog. The dialog's hooks forward to the controller; the skeleton
// shows the icon and runs the option round trip; the dialog sizes the window,
// hands the music and game-sound choices to the scene and its window timers
// to the controller. Every sound goes through the engine: the skeleton loads
// no sound library.
#pragma once

#include "hge/layer/HgeEngine.h"
#include "hge/client/ControllerClientDlg.h"
#include "pallowe/app/GameController.h"
#include "pallowe/app/TableScene.h"

namespace pallowe {

// Background music; a missing key counts as on.
inline constexpr common::ProfileKey kMusicOption{"GameOption", "BgSound", 1};

class CGameClientDlg : public hge::TControllerClientDlg<CGameController> {
 public:
  static constexpr int kWidth = 1024, kHeight = 734;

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

}  // namespace pallowe
