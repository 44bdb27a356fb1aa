/*
 * Maps between window pixels and table units, lays out the child controls and turns mouse and
 * button input into messages for the main window. Input goes out through Send, which drops it for
 * a watcher, and comes back as calls to SetGameState and PublishFrame. Changes that affect the
 * picture end in Publish, which refreshes the shared frame and hands it to the painter. Aiming
 * spans two events: a press starts the swing and a later release inside the play area shoots.
 */
#include "sotterby/app/GameClientView.h"

#include <cmath>

#include "common/ui/WindowHelp.h"

namespace sotterby {

namespace {
// Cuts toward zero: 40 * 0.75 gives 30, and -2.5 gives -2.
int Trunc(double v) { return static_cast<int>(v); }
}  // namespace

CGameClientView::CGameClientView(int screenWidth)
    : CGameFrameView(true, 24, &m_Painter), m_Painter(this) {
  // Zero or a negative width means the real screen's width. A width of 800 gives scale 0.75, while
  // 1024 already gives 1.0.
  const int width = screenWidth > 0 ? screenWidth : ::GetSystemMetrics(SM_CXSCREEN);
  m_dScale = width < 1024 ? 0.75 : 1.0;
  m_Frame.dScale = m_dScale;
}

CGameClientView::~CGameClientView() {
  // The painter is a member: its thread stops before it goes.
  m_Painter.EndThread();
}

const MessageMap* CGameClientView::GetMessageMap() const {
  static const MessageMap map = MessageMap(CGameFrameView::GetMessageMap())
                                    .OnCommand(IDC_START, &CGameClientView::OnStart)
                                    .OnCommand(IDC_GIVE_UP, &CGameClientView::OnGiveUp)
                                    .OnCommand(IDC_OFFER_DRAW, &CGameClientView::OnOfferDraw)
                                    .OnCommand(IDC_LET_PLAY, &CGameClientView::OnLetPlay);
  return &map;
}

int CGameClientView::OnCreate(LPCREATESTRUCT cs) {
  // The base goes first because the children below need this window as their parent.
  if (CGameFrameView::OnCreate(cs) == -1) return -1;
  m_hAimCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_CURSOR_AIM));
  // The cue control and the buttons start with empty rectangles; LayoutTableView gives them their
  // places.
  const CRect none(0, 0, 0, 0);
  m_CueControl.Create(WS_CHILD | WS_VISIBLE, none, this, IDC_CUE_CONTROL);
  m_CueControl.SetSeatSource(this);
  const HINSTANCE module = AfxGetInstanceHandle();
  const struct {
    CSkinButton* button;
    UINT id, picture;
  } buttons[] = {{&m_btStart, IDC_START, 150},
                 {&m_btGiveUp, IDC_GIVE_UP, 152},
                 {&m_btOfferDraw, IDC_OFFER_DRAW, 153},
                 {&m_btLetPlay, IDC_LET_PLAY, 154}};
  for (const auto& b : buttons) {
    b.button->SetButtonImage(b.picture, module, false);
    b.button->Create(nullptr, WS_CHILD, none, this, b.id);
  }
  // The draw dialog hangs from the view's parent when there is one, so OnDestroy has to destroy it
  // explicitly.
  m_PeaceDlg.Create(CPeaceDlg::IDD, GetParent() ? GetParent() : this);
  m_ScoreWnd.Create(WS_CHILD, CRect(0, 0, 275, 172), this, IDC_SCORE);
  m_btStart.ShowWindow(SW_HIDE);
  m_PeaceDlg.ShowWindow(SW_HIDE);
  // These three are visible from the start but disabled until the dialog enables them for a game
  // or after a foul.
  for (CSkinButton* b : {&m_btGiveUp, &m_btOfferDraw, &m_btLetPlay}) {
    b->ShowWindow(SW_SHOW);
    b->EnableWindow(FALSE);
  }
  return 0;
}

void CGameClientView::OnDestroy() {
  if (m_PeaceDlg.GetSafeHwnd()) m_PeaceDlg.DestroyWindow();
  CGameFrameView::OnDestroy();
}

void CGameClientView::ResetTableView() {
  if (m_ScoreWnd.GetSafeHwnd()) m_ScoreWnd.ShowWindow(SW_HIDE);
}

void CGameClientView::LayoutTableView(int width, int height) {
  // A zero size, as when minimised, keeps the last layout and origin.
  if (width == 0 || height == 0) return;
  m_rcClient = CRect(0, 0, width, height);
  // A window 200 pixels wider than the table picture puts the origin at 100 + 40 = 140 with scale
  // 1.0, or at 100 + 30 = 130 with 0.75.
  m_ptOrigin.x = (width - kTablePictureWidth) / 2 + Trunc(40 * m_dScale);
  m_ptOrigin.y = (height - kTablePictureHeight + 70) / 2 + Trunc(25 * m_dScale);
  const CRect& rc = m_rcClient;
  if (m_CueControl.GetSafeHwnd()) m_CueControl.SetWindowPos(nullptr, 0, 0, width, 80, SWP_NOZORDER);
  // OnCreate makes the four buttons together, so the start button's handle stands for all of them.
  if (m_btStart.GetSafeHwnd()) {
    m_btStart.SetWindowPos(nullptr, rc.right - 320, rc.bottom - 80, 74, 34, SWP_NOZORDER);
    m_btGiveUp.SetWindowPos(nullptr, rc.left + 20, rc.top + 140, 68, 34, SWP_NOZORDER);
    m_btOfferDraw.SetWindowPos(nullptr, rc.left + 20, rc.top + 200, 68, 34, SWP_NOZORDER);
    m_btLetPlay.SetWindowPos(nullptr, rc.left + 20, rc.top + 260, 68, 34, SWP_NOZORDER);
  }
  // Half of 275 is 137, which centres the window across; 116 instead of 86, half of 172, lifts it
  // 30 pixels above the middle.
  if (m_ScoreWnd.GetSafeHwnd())
    m_ScoreWnd.SetWindowPos(nullptr, rc.left + rc.Width() / 2 - 137, rc.top + rc.Height() / 2 - 116, 275, 172,
                            SWP_NOZORDER);
  Publish();
}

void CGameClientView::SetGameState(BYTE state) {
  m_cbGameState = state;
  m_CueControl.SetGameState(state);
  // Losing the turn cancels an aim in progress, so a release that comes afterwards sends no shot.
  if (state != kStateOwnTurn) m_bAiming = false;
  Publish();
}

void CGameClientView::PublishFrame(const CBallTable& table, BYTE luckyPocket, CPoint opponentAim) {
  // The cast assigns just the CBallTable part; what a derived table adds stays out of the frame.
  static_cast<CBallTable&>(m_Frame.table) = table;
  m_Frame.cbLuckyPocket = luckyPocket;
  m_Frame.ptOpponentAim = opponentAim;
  Publish();
}

void CGameClientView::Publish() {
  // The view's own fields are read afresh on each call, while the table, lucky pocket and
  // opponent's aim keep their values from the last PublishFrame.
  m_Frame.cbGameState = m_cbGameState;
  m_Frame.dPowerSwing = m_CueControl.PowerSwing();
  m_Frame.ptCursor = m_ptCursor;
  m_Frame.bPlaceValid = m_bPlaceValid;
  m_Frame.dScale = m_dScale;
  m_Frame.ptOrigin = m_ptOrigin;
  m_Painter.Publish(m_Frame);
}

void CGameClientView::ViewToTable(CPoint point, double& x, double& y) const {
  x = (point.x - m_ptOrigin.x) / m_dScale;
  y = (point.y - m_ptOrigin.y) / m_dScale;
}

CPoint CGameClientView::TableToView(double x, double y) const {
  // Truncation to whole pixels means a round trip through ViewToTable may not return the exact
  // table position.
  return {Trunc(m_ptOrigin.x + x * m_dScale), Trunc(m_ptOrigin.y + y * m_dScale)};
}

bool CGameClientView::InPlayArea(CPoint point, bool release) const {
  // At scale 0.75 the release margin is 60 instead of 80, so a release is accepted 20 pixels
  // further right and down than a press. At 1.0 both areas are the same.
  const int margin = release ? Trunc(80 * m_dScale) : 80;
  return point.x > m_ptOrigin.x && point.x < m_ptOrigin.x + kTablePictureWidth - margin && point.y > m_ptOrigin.y &&
         point.y < m_ptOrigin.y + kTablePictureHeight - margin;
}

BOOL CGameClientView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // WM_SETCURSOR carries no mouse position, so it is read from the system and converted to view
  // coordinates.
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  if (m_cbGameState == kStateOwnTurn && InPlayArea(point) && m_hAimCursor != nullptr) {
    ::SetCursor(m_hAimCursor);
    return TRUE;
  }
  if (m_cbGameState == kStatePlacing) {
    ::SetCursor(nullptr);
    return TRUE;
  }
  return CGameFrameView::OnSetCursor(wnd, hitTest, message);
}

void CGameClientView::OnMouseMove(UINT flags, CPoint point) {
  CGameFrameView::OnMouseMove(flags, point);
  m_ptCursor = point;
  if (m_cbGameState == kStatePlacing && m_pTable != nullptr) {
    double x = 0, y = 0;
    ViewToTable(point, x, y);
    // This result is for display; the dialog checks the spot again when the click arrives.
    m_bPlaceValid = m_pTable->IsValidCuePlacement(x, y, true);
  }
  Publish();
}

void CGameClientView::OnLButtonDown(UINT flags, CPoint point) {
  CGameFrameView::OnLButtonDown(flags, point);
  m_ptCursor = point;
  if (m_bWatcher) return;
  // A second press while aiming must not restart the swing. The capture brings in moves and
  // releases from outside the view, and the swing starts at the press message's own time, the
  // clock OnShoot reads too.
  if (m_cbGameState == kStateOwnTurn && !m_bAiming && InPlayArea(point)) {
    m_bAiming = true;
    SetCapture();
    m_CueControl.StartSwing(::GetMessageTime());
  } else if (m_cbGameState == kStatePlacing) {
    Send(IDM_PLACE_CUE_BALL, 0, MAKELPARAM(point.x, point.y));
  }
}

void CGameClientView::OnLButtonUp(UINT flags, CPoint point) {
  CGameFrameView::OnLButtonUp(flags, point);
  // A release outside the play area leaves the aim and the capture on: the swing continues, and a
  // later release inside shoots.
  if (!m_bAiming || !InPlayArea(point, true)) return;
  m_bAiming = false;
  ReleaseCapture();
  m_ptCursor = point;
  Send(IDM_SHOOT, 0, MAKELPARAM(point.x, point.y));
}

void CGameClientView::Send(UINT message, WPARAM wp, LPARAM lp) {
  if (m_bWatcher) return;
  common::SendToMainWindow(message, wp, lp);
}

void CGameClientView::OnStart() {
  m_btStart.ShowWindow(SW_HIDE);
  Send(IDM_START);
}

void CGameClientView::OnGiveUp() { Send(IDM_GIVE_UP); }

void CGameClientView::OnOfferDraw() { Send(IDM_OFFER_DRAW); }

void CGameClientView::OnLetPlay() {
  // Disabled before sending, so one foul yields one request.
  m_btLetPlay.EnableWindow(FALSE);
  Send(IDM_LET_PLAY);
}

}  // namespace sotterby
