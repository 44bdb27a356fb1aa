// Tessik's game dialog and the program-wide objects.

#include "tessik/app/GameClientDlg.h"

#include "hge/client/OptionDialog.h"

namespace tessik {

// One translation unit keeps their order: the controller gives the scene's
// choice panels their levels when it is constructed.
hge::CGameHgeEngine g_HgeEngine;
CTableScene g_TableScene;
CGameController g_GameController;

namespace {
CGameClientDlg* g_pGameClientDlg = nullptr;
}  // namespace

CGameClientDlg* GetGameClientDlg() { return g_pGameClientDlg; }

namespace {
// The view alone on a screen up to 800 pixels wide, maximised up to 1440,
// else 1440 x 900 where the window is.
constexpr common::ClientLook kLook{.title = nullptr,
                                   .maxWidth = 1440,
                                   .maxHeight = 900,
                                   .narrowWidth = 800,
                                   .keepPlace = true,
                                   .sounds = false};
}  // namespace

CGameClientDlg::CGameClientDlg()
    : TControllerClientDlg(g_HgeEngine, &g_TableScene, g_GameController, kLook) {
  g_pGameClientDlg = this;
}

CGameClientDlg::~CGameClientDlg() {
  if (g_pGameClientDlg == this) g_pGameClientDlg = nullptr;
}

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  FitToScreen();
  StartMusic({}, kMusicOption);
  m_nBackMusic = m_nBackMusic != 0 ? 1 : 0;
  return true;
}

void CGameClientDlg::ShowGameOptions() {
  hge::COptionDialog dialog(this);
  if (!RunOptionDialog(dialog)) return;
  g_TableScene.EnableSoundEffects(IsEnableSound() ? 1 : 0);
  kMusicOption.Write(m_nBackMusic != 0 ? 1 : 0);
}

}  // namespace tessik
