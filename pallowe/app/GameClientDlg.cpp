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
    : CClientDlgBase(&m_GameClientView, kLook), m_GameClientView(g_HgeEngine, &g_TableScene) {
  g_pGameClientDlg = this;
}

CGameClientDlg::~CGameClientDlg() {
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
  m_nBackMusic = m_nBackMusic != 0 ? 1 : 0;
  g_TableScene.StartBackgroundMusic(m_nBackMusic != 0);
  return true;
}

void CGameClientDlg::ResetGameClient() { g_GameController.ResetGameState(); }

void CGameClientDlg::ShowGameOptions() {
  hge::COptionDialog dialog(this);
  if (!RunOptionDialog(dialog)) return;
  g_TableScene.SetBackgroundMusicOption(m_nBackMusic != 0);
  g_TableScene.SetGameSound(IsEnableSound());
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

}  // namespace pallowe
