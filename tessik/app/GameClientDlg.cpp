// Tessik's game dialog and the program-wide objects.

#include "tessik/app/GameClientDlg.h"

#include "tessik/app/OptionDialog.h"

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

CGameClientDlg::CGameClientDlg() : CGameFrameDlg(&m_GameClientView) { g_pGameClientDlg = this; }

CGameClientDlg::~CGameClientDlg() {
  if (g_pGameClientDlg == this) g_pGameClientDlg = nullptr;
}

BOOL CGameClientDlg::OnInitDialog() {
  CGameFrameDlg::OnInitDialog();
  return TRUE;
}

bool CGameClientDlg::InitGameClient() {
  if (HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(128))) {
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  if (screenWidth <= 800) {
    ShowViewControl(true);
  } else if (screenWidth <= 1440) {
    MaxSizeWindow();
  } else {
    SetWindowPos(nullptr, 0, 0, 1440, 900, SWP_NOMOVE | SWP_SHOWWINDOW);
  }
  m_bEnableSound = IsEnableSound() ? 1 : 0;
  m_bBackMusic = AfxGetApp()->GetProfileInt(kOptionSection, kBgSoundKey, 1) != 0 ? 1 : 0;
  return true;
}

void CGameClientDlg::ResetGameClient() { g_GameController.ResetGameState(); }

void CGameClientDlg::ShowGameOptions() {
  COptionDialog dialog(this);
  dialog.m_nBackMusic = m_bBackMusic;
  dialog.m_bEnableSound = m_bEnableSound;
  if (dialog.DoModal() != IDOK) return;
  EnableSound(dialog.m_bEnableSound != 0);
  m_bBackMusic = dialog.m_nBackMusic != 0 ? 1 : 0;
  m_bEnableSound = dialog.m_bEnableSound != 0 ? 1 : 0;
  g_TableScene.EnableSoundEffects(m_bEnableSound);
  AfxGetApp()->WriteProfileInt(kOptionSection, kBgSoundKey, m_bBackMusic);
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
  CGameFrameDlg::OnTimer(id);
  g_GameController.OnWindowTimer(static_cast<UINT>(id));
}

}  // namespace tessik
