/*
 * A minimal three-seat card client in two halves: a view that lays out and paints the table, and a
 * dialog that answers the frame's scene, command and timer callbacks. A dealt card is stored in
 * the dialog, which sends it, and copied to the view, which paints it. A click on the button
 * travels from the view to the main window as IDM_PLAY, and the dialog's message map leads it to
 * OnPlayCard. The turn countdown calls that same function when it reaches zero, so both ways of
 * playing share one set of checks.
 */
#include "platform/frame/tests/sample/SampleClient.h"

#include <cstring>

#include "win/textcodec.h"

namespace sample {

// ---- View ----------------------------------------------------------------------------

CGameClientView::CGameClientView() : CGameFrameView(true, 24, nullptr) {}

const MessageMap* CGameClientView::GetMessageMap() const {
  // Built once, starting from the base class's map, so the frame's own entries stay in force
  // beside the button's.
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap()).OnCommand(IDC_PLAY, &CGameClientView::OnPlay);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  // Created without WS_VISIBLE, so the button stays hidden until a card is dealt to a player who
  // is not watching.
  m_btPlay.Create("出牌", WS_CHILD, CRect(0, 0, 80, 30), this, IDC_PLAY);
  return 0;
}

void CGameClientView::OnPlay() {
  // SendMessage returns only after the dialog has handled the play; with no main window the click
  // does nothing.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(IDM_PLAY);
}

// Zero means no card, and DrawTableView then paints none.
void CGameClientView::ResetTableView() { m_cbCard = 0; }

void CGameClientView::LayoutTableView(int width, int height) {
  // Own seat (view seat 1) at the bottom, seat 0 on the left, seat 2 on the right.
  const CPoint faces[3] = {{m_nXBorder + 10, height / 2 - 60}, {width / 2 - 24, height - m_nYBorder - 110},
                           {width - m_nXBorder - 10 - m_nXFace, height / 2 - 60}};
  for (int seat = 0; seat < 3; ++seat) {
    FacePoint[seat] = faces[seat];
    NamePoint[seat] = CPoint(faces[seat].x, faces[seat].y + m_nYFace + 4);
    // Centred on the face horizontally and placed above it, while the name and the ready mark go
    // below.
    TimerPoint[seat] = CPoint(faces[seat].x + m_nXFace / 2, faces[seat].y - m_nYTimer / 2 - 6);
    ReadyPoint[seat] = CPoint(faces[seat].x + m_nXFace / 2, faces[seat].y + m_nYFace + 38);
  }
  m_btPlay.MoveWindow(20, 20, 80, 30);
}

void CGameClientView::DrawTableView(CDC* dc, int width, int height) {
  dc->FillSolidRect(0, 0, width, height, RGB(22, 96, 54));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  for (WORD seat = 0; seat < 3; ++seat) {
    const tagUserData* user = GetUserInfo(seat);
    // An empty chair has no user, so nothing is drawn for it.
    if (!user) continue;
    DrawUserFace(dc, user, FacePoint[seat].x, FacePoint[seat].y, user->cbUserStatus == US_OFFLINE);
    CString name = textcodec::GbkFieldToUtf8(user->szName, sizeof(user->szName)).c_str();
    dc->TextOut(NamePoint[seat].x, NamePoint[seat].y, name);
    if (WORD left = GetUserTimer(seat)) DrawUserTimer(dc, TimerPoint[seat].x, TimerPoint[seat].y, left, 99);
    if (user->cbUserStatus == US_READY) DrawUserReady(dc, ReadyPoint[seat].x, ReadyPoint[seat].y);
  }
  if (m_cbCard != 0) {
    CRect card(width / 2 - 30, height / 2 - 40, width / 2 + 30, height / 2 + 40);
    dc->FillSolidRect(&card, RGB(255, 255, 255));
    CString text;
    // The card shows as two hex digits: 0x05 appears as 05.
    text.Format("%02X", m_cbCard);
    dc->SetTextColor(RGB(180, 0, 0));
    dc->DrawText(text, &card, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// ---- Dialog ----------------------------------------------------------------------------

CGameClientDlg::CGameClientDlg() : CGameFrameDlg(&m_GameClientView) {}

const MessageMap* CGameClientDlg::GetMessageMap() const {
  static const MessageMap map = MessageMap(CGameFrameDlg::GetMessageMap()).On(IDM_PLAY, &CGameClientDlg::OnPlayCard);
  return &map;
}

bool CGameClientDlg::InitGameClient() {
  SetWindowText("Sample");
  return true;
}

void CGameClientDlg::ResetGameClient() {
  m_cbCard = 0;
  ++m_resets;
}

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  // The exact size check comes first, because the copy below reads sizeof(scene) bytes from data.
  if (status != GS_FREE || size != sizeof(tagSceneFree)) return false;
  tagSceneFree scene;
  std::memcpy(&scene, data, sizeof(scene));
  ++m_scenes;
  SetGameStatus(GS_FREE);
  m_GameClientView.m_lBaseScore = scene.lBaseScore;
  if (!watching) SetGameTimer(GetMeChairID(), IDI_START_GAME, scene.cbStartSeconds);
  m_GameClientView.UpdateGameView(nullptr);
  return true;
}

bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  // Recorded before any check, so refused and unknown commands are listed too.
  m_commands.push_back(sub);
  switch (sub) {
    case SUB_S_GAME_START: {
      if (size != sizeof(tagGameStart)) return false;
      SetGameStatus(GS_SAMPLE_PLAY);
      KillGameTimer(IDI_START_GAME);
      InsertSystemString("游戏开始");
      PlayGameSound(AfxGetInstanceHandle(), "GAME_START");
      SetGameTimer(GetMeChairID(), IDI_PLAY_CARD, 5);
      return true;
    }
    case SUB_S_SEND_CARD: {
      if (size != 1) return false;
      m_cbCard = *static_cast<const BYTE*>(data);
      // OnPlayCard clears only the dialog's copy, so the view goes on showing the card until it is
      // reset or dealt another.
      m_GameClientView.m_cbCard = m_cbCard;
      if (!IsLookonMode()) m_GameClientView.m_btPlay.ShowWindow(SW_SHOW);
      m_GameClientView.UpdateGameView(nullptr);
      return true;
    }
  }
  return false;
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  m_ticks.push_back({chair, secondsLeft, timerId});
  // Every tick is recorded, but only the player's own countdown at zero acts, and never for a
  // watcher.
  if (secondsLeft == 0 && chair == GetMeChairID() && !IsLookonMode()) {
    if (timerId == IDI_START_GAME) SendUserReady(nullptr, 0);
    if (timerId == IDI_PLAY_CARD && m_cbCard != 0) OnPlayCard(0, 0);
  }
  return true;
}

LRESULT CGameClientDlg::OnPlayCard(WPARAM, LPARAM) {
  // A second play of the same card stops here, since the first one set m_cbCard to zero.
  if (m_cbCard == 0 || GetGameStatus() != GS_SAMPLE_PLAY) return 0;
  KillGameTimer(0);
  SendData(SUB_C_PLAY_CARD, &m_cbCard, 1);
  m_GameClientView.m_btPlay.ShowWindow(SW_HIDE);
  // Cleared only after SendData, which is given a pointer to this very member.
  m_cbCard = 0;
  return 0;
}

}  // namespace sample
