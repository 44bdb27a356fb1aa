// The game controller: the table's scene records and the player's start,
// trustee and quit; the hand's messages and requests build on these.

#include "tessik/app/GameController.h"

#include "tessik/app/GameClientDlg.h"
#include "tessik/protocol/Protocol.h"

namespace tessik {

CGameController::CGameController() {
  for (int level = 0; level < 3; ++level) g_TableScene.m_ChoicePanel[level].SetLevel(level);
}

WORD CGameController::GetMeChairID() {
  CGameClientDlg* dlg = GetGameClientDlg();
  return dlg ? dlg->GetMeChairID() : NO_CHAIR;
}

WORD CGameController::SwitchViewChairID(WORD chair) {
  CGameClientDlg* dlg = GetGameClientDlg();
  return dlg ? dlg->SwitchViewChairID(chair) : NO_CHAIR;
}

BYTE CGameController::GetUserGender(WORD chair) {
  CGameClientDlg* dlg = GetGameClientDlg();
  const tagUserData* user = dlg ? dlg->GetUserData(chair) : nullptr;
  return user ? user->cbGender : 0;
}

bool CGameController::IsLookonMode() {
  CGameClientDlg* dlg = GetGameClientDlg();
  return dlg && dlg->IsLookonMode();
}

void CGameController::ResetGameState() {
  m_wBanker = NO_CHAIR;
  m_wCurrentUser = NO_CHAIR;
}

bool CGameController::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  CTableScene& scene = g_TableScene;
  if (status == GS_FREE) {
    SceneRecord record;
    if (ReadScene(status, data, size, record) != ReadResult::Ok) return false;
    const tagStatusFree& free = std::get<tagStatusFree>(record);
    m_wBanker = free.wBankerUser;
    scene.SetBankerViewChair(SwitchViewChairID(m_wBanker));
    scene.SetBaseScore(free.lBaseScore);
    scene.SetRoundCount(0);
    scene.m_HandCard.SetShow(true);
    if (!watching) {
      for (auto b : {CTableScene::BTN_START, CTableScene::BTN_QUIT}) {
        scene.GetButton(b).Show(true);
        scene.GetButton(b).Enable(true);
      }
      if (CGameClientDlg* dlg = GetGameClientDlg()) dlg->SetGameTimer(GetMeChairID(), IDI_START_GAME, COUNTDOWN_SECONDS);
    }
    return true;
  }
  return false;
}

bool CGameController::OnGameMessage(WORD sub, const void* data, WORD size) { return false; }

bool CGameController::OnTimer(WORD chair, UINT timerId, UINT secondsLeft) {
  if (timerId == IDI_START_GAME) {
    if (secondsLeft <= 5) g_TableScene.PlayGameSound(SOUND_WARN);
    if (secondsLeft == 0) {
      OnStart();
      return false;
    }
  }
  return true;
}

void CGameController::OnWindowTimer(UINT timerId) {
  CGameClientDlg* dlg = GetGameClientDlg();
  if (timerId == IDI_CLEAR_ACTIONS) {
    if (dlg) dlg->KillTimer(IDI_CLEAR_ACTIONS);
    g_TableScene.SetUserAction(NO_CHAIR, 0);
  } else if (timerId == IDI_HIDE_TIPS) {
    if (dlg) dlg->KillTimer(IDI_HIDE_TIPS);
    g_TableScene.ShowUpDownTip(0);
    g_TableScene.ShowDownUpTip(0);
  }
}

void CGameController::OnOperate(WORD action) {}
void CGameController::OnChiChoice(int level, BYTE code) {}
void CGameController::OnHandCardClicked(BYTE card, WORD position) {}
void CGameController::OnOutCard(BYTE card) {}
void CGameController::OnAddEightBlocks() {}

void CGameController::OnStart() {
  CTableScene& scene = g_TableScene;
  for (auto b : {CTableScene::BTN_START, CTableScene::BTN_QUIT}) {
    scene.GetButton(b).Show(false);
    scene.GetButton(b).Enable(false);
  }
  scene.RestoreSideWeaves();
  m_wCurrentUser = NO_CHAIR;
  scene.m_ScoreView.Show(false);
  scene.SetRoundCount(0);
  scene.SetBaseScore(0);
  scene.SetDrawGame(0);
  scene.SetStockCount(0xFF);
  scene.SetPrompt(0, 0);
  scene.SetCurrentCard(NO_CHAIR, 0);
  scene.SetHuPoints(NO_CHAIR, 0);
  scene.SetUserAction(NO_CHAIR, 0);
  CGameClientDlg* dlg = GetGameClientDlg();
  if (!dlg) return;
  dlg->KillGameTimer(IDI_START_GAME);
  if (!dlg->IsLookonMode()) dlg->SendUserReady(nullptr, 0);
}

void CGameController::SetTrustee(BYTE on, BYTE) {
  m_cbTrustee = on == 1 ? 1 : 0;
  CGameClientDlg* dlg = GetGameClientDlg();
  if (dlg && !dlg->IsLookonMode()) {
    const Request request = MakeTrustee(on == 1);
    dlg->SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
  }
}

void CGameController::OnQuit() {
  if (CGameClientDlg* dlg = GetGameClientDlg()) dlg->PostMessage(WM_CLOSE, 0, 0);
}

}  // namespace tessik
