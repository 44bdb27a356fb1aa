/*
 * Turns scenes, server messages and seat countdowns into table state, and a button press or an
 * expired countdown into a request. Raw bytes are read into a variant, and DispatchRecord leads to
 * the Handle or Restore overload for its type. The card in hand is held both here and in the view,
 * and the handlers write the two together. The server has the last word: a played card leaves the
 * hand when its tagPlayCard arrives, not when the request is sent.
 */
#include "sample/app/GameClientDlg.h"

#include "sample/app/Messages.h"
#include "sample/app/OptionDialog.h"

namespace sample {

// The base receives the view's address before the view is constructed, so its constructor may keep
// the pointer but not use the view.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {"Sample", 128, 1024, 768}) {}

const MessageMap* CGameClientDlg::GetMessageMap() const {
  // Built once, on the first call, from the base's entries plus these two.
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_PLAY_CARD, &CGameClientDlg::OnPlayCard);
  return &map;
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  StartMusic(kTunes, kMusicOption);
  return true;
}

// Clears the dialog's copy only; the view's cards are cleared by its own ResetTableView.
void CGameClientDlg::ResetGameClient() {
  m_wCurrentUser = INVALID_CHAIR;
  m_cbHandCard = 0;
}

void CGameClientDlg::ShowGameOptions() {
  common::CSoundMusicDialog dialog(kOptionIds, this);
  RunOptionDialog(dialog);
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  // A countdown acts only for the player, never for a watcher.
  if (secondsLeft > 0 || !IsMe(chair)) return true;
  if (timerId == IDI_START_GAME) OnStart();
  // OnPlayCard checks turn and card again, so an expiry with an empty hand sends nothing.
  if (timerId == IDI_PLAY_CARD) OnPlayCard();
  return true;
}

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  const ReadResult result = ReadServerMessage(sub, data, size, record);
  return common::DispatchRecord(result, record, [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  const ReadResult result = ReadScene(status, data, size, record);
  return common::DispatchRecord(result, record, [&](const auto& r) { return Restore(r, watching); });
}

// ---- scenes ------------------------------------------------------------------------------

bool CGameClientDlg::Restore(const tagSceneFree& r, bool watching) {
  SetGameStatus(GS_FREE);
  m_GameClientView.m_lBaseScore = r.lBaseScore;
  // A watcher gets neither the button nor the countdown, since both lead to a ready request.
  if (!watching) {
    m_GameClientView.ShowStart(true);
    SetGameTimer(GetMeChairID(), IDI_START_GAME, r.cbStartSeconds);
  }
  Refresh();
  return true;
}

bool CGameClientDlg::Restore(const tagScenePlay& r, bool) {
  SetGameStatus(GS_PLAYING);
  m_GameClientView.m_lBaseScore = r.lBaseScore;
  // Must come before SetTurn, which reads m_cbHandCard to decide whether Play shows.
  m_cbHandCard = m_GameClientView.m_cbHandCard = r.cbHandCard;
  m_GameClientView.m_cbTableCard = r.cbTableCard;
  SetTurn(r.wCurrentUser);
  Refresh();
  return true;
}

// ---- server messages ---------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagGameStart& r) {
  SetGameStatus(GS_PLAYING);
  KillGameTimer(IDI_START_GAME);
  m_GameClientView.ShowStart(false);
  m_GameClientView.m_cbTableCard = 0;
  InsertSystemString("游戏开始");
  PlayGameSound(AfxGetInstanceHandle(), "GAME_START");
  SetTurn(r.wCurrentUser);
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagSendCard& r) {
  m_cbHandCard = m_GameClientView.m_cbHandCard = r.cbCardData;
  // The card may come after the turn. If tagGameStart names the player, SetTurn finds no card and
  // hides Play; this line then shows it.
  m_GameClientView.ShowPlay(IsMe(m_wCurrentUser));
  Refresh();
  return true;
}

bool CGameClientDlg::Handle(const tagPlayCard& r) {
  m_GameClientView.m_cbTableCard = r.cbCardData;
  // Cleared before SetTurn, so that Play is judged by the hand after the play.
  if (r.wPlayUser == GetMeChairID()) m_cbHandCard = m_GameClientView.m_cbHandCard = 0;
  SetTurn(r.wNextUser);
  if (r.wNextUser == INVALID_CHAIR) {
    // The hand is over: the next one starts from the start button.
    SetGameStatus(GS_FREE);
    if (!IsLookonMode()) {
      m_GameClientView.ShowStart(true);
      SetGameTimer(GetMeChairID(), IDI_START_GAME, kTurnSeconds);
    }
  }
  Refresh();
  return true;
}

void CGameClientDlg::SetTurn(WORD chair) {
  m_wCurrentUser = chair;
  // The previous chair's countdown stops first; with INVALID_CHAIR no new one starts.
  KillGameTimer(IDI_PLAY_CARD);
  if (IsChair(chair)) SetGameTimer(chair, IDI_PLAY_CARD, kTurnSeconds);
  m_GameClientView.ShowPlay(IsMe(chair) && m_cbHandCard != 0);
}

// ---- requests ----------------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;  // a watcher sends no game request
  KillGameTimer(IDI_START_GAME);
  m_GameClientView.ShowStart(false);
  m_GameClientView.m_cbTableCard = 0;
  Refresh();
  SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnPlayCard(WPARAM, LPARAM) {
  // Guards both callers, the button's message and the expired countdown.
  if (!IsMe(m_wCurrentUser) || m_cbHandCard == 0) return 0;
  KillGameTimer(IDI_PLAY_CARD);
  m_GameClientView.ShowPlay(false);
  const tagPlayCardRequest request{m_cbHandCard};
  SendData(CS_PLAY_CARD, &request, sizeof(request));
  return 0;
}

}  // namespace sample
