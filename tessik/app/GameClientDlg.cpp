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
    : CClientDlgBase(&m_GameClientView, kLook), m_GameClientView(g_HgeEngine, &g_TableScene) {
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

void CGameClientDlg::ResetGameClient() { g_GameController.ResetGameState(); }

void CGameClientDlg::ShowGameOptions() {
  hge::COptionDialog dialog(this);
  if (!RunOptionDialog(dialog)) return;
  g_TableScene.EnableSoundEffects(IsEnableSound() ? 1 : 0);
  kMusicOption.Write(m_nBackMusic != 0 ? 1 : 0);
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  return g_GameController.OnTimer(chair, timerId, secondsLeft);
}

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  return g_GameController.OnGameMessage(sub, data, size);
}

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  return g_GameController.OnGameScene(status, watching, data, size);
}

void CGameClientDlg::OnTimer(UINT_PTR id) {
  CClientDlgBase::OnTimer(id);
  g_GameController.OnWindowTimer(static_cast<UINT>(id));
}

}  // namespace tessik
