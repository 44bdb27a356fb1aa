// Pallowe's game dialog and the program-wide objects.

#include "pallowe/app/GameClientDlg.h"

#include "hge/client/OptionDialog.h"

namespace pallowe {

hge::CGameHgeEngine g_HgeEngine;
CTableScene g_TableScene;
CGameController g_GameController;

namespace {
CGameClientDlg* g_pGameClientDlg = nullptr;

constexpr common::ClientLook kLook{.title = nullptr, .sounds = false};
}  // namespace

CGameClientDlg* GetGameClientDlg() { return g_pGameClientDlg; }

CGameClientDlg::CGameClientDlg()
    : TControllerClientDlg(g_HgeEngine, &g_TableScene, g_GameController, kLook) {
  g_pGameClientDlg = this;
}

CGameClientDlg::~CGameClientDlg() {
  // Cleared only if it still points here, so destroying an older dialog cannot wipe the pointer to
  // a newer one.
  if (g_pGameClientDlg == this) g_pGameClientDlg = nullptr;
}

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  if (GetSystemMetrics(SM_CXSCREEN) > 800)
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_SHOWWINDOW);
  else
    ShowViewControl(true);
  g_TableScene.SetGameSound(IsEnableSound());
  StartMusic({}, kMusicOption);
  // Reduces any nonzero option to 1, so 5 becomes 1. This follows StartMusic, which is given the
  // option's key, and precedes the scene's use of the value.
  m_nBackMusic = m_nBackMusic != 0 ? 1 : 0;
  g_TableScene.StartBackgroundMusic(m_nBackMusic != 0);
  return true;
}

void CGameClientDlg::ShowGameOptions() {
  hge::COptionDialog dialog(this);
  // If the option round trip returns false, the scene keeps its present music and sound settings.
  if (!RunOptionDialog(dialog)) return;
  g_TableScene.SetBackgroundMusicOption(m_nBackMusic != 0);
  g_TableScene.SetGameSound(IsEnableSound());
}

}  // namespace pallowe
