/*
 * Runs one player's side of the game on the UI thread. A worker thread posts WM_TIMER, OnTimer
 * turns it into Tick, and Tick steps the physics, picks a contact sound and publishes a frame to
 * the view. The player's messages enter through the message map; a shot moves the state from own
 * turn to running, and Tick moves it on to idle and sends the result once the table is at rest.
 * State changes go through SetState, because the view keeps its own copy.
 */
#include "sotterby/app/GameClientDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sotterby/app/OptionDialog.h"
#include "win/textcodec.h"

namespace sotterby {

// The base gets just the view's address, since the member is not constructed yet while the base
// constructor runs.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {kTitle, 128, 1440, 900}) {
  ResetGameClient();
}

CGameClientDlg::~CGameClientDlg() { StopTickThread(); }

const MessageMap* CGameClientDlg::GetMessageMap() const {
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_SHOOT, &CGameClientDlg::OnShoot)
                                    .On(IDM_PLACE_CUE_BALL, &CGameClientDlg::OnPlaceCueBall)
                                    .On(IDM_GIVE_UP, &CGameClientDlg::OnGiveUp)
                                    .On(IDM_OFFER_DRAW, &CGameClientDlg::OnOfferDraw)
                                    .On(IDM_LET_PLAY, &CGameClientDlg::OnLetPlay)
                                    .On(IDM_DRAW_ANSWER, &CGameClientDlg::OnDrawAnswer);
  return &map;
}

// ---- the tick thread -------------------------------------------------------------------

// It only sleeps and posts; it stops by its flag and is joined before the
// window goes, so no tick reaches a destroyed dialog. Like a timer's, a tick
// is not posted while the last one waits, so a slow dialog is not flooded.
DWORD WINAPI CGameClientDlg::TickThreadProc(LPVOID self) {
  auto* dlg = static_cast<CGameClientDlg*>(self);
  // The flag is tested again after the sleep because a stop may be set during it. exchange returns
  // the old value, so a tick is posted when none was pending and skipped until OnTimer clears the
  // flag.
  while (!dlg->m_bStopTick.load()) {
    Sleep(kTickMs);
    if (dlg->m_bStopTick.load()) break;
    if (!dlg->m_bTickPosted.exchange(true)) ::PostMessage(dlg->m_hTickTarget, WM_TIMER, kTickTimer, 0);
  }
  return 0;
}

void CGameClientDlg::StartTickThread() {
  // A second call while the thread exists does nothing. Both flags are reset before CreateThread,
  // because StopTickThread leaves the stop flag set and a new thread would end at once.
  if (m_hTickThread != nullptr || !GetSafeHwnd()) return;
  m_bStopTick = false;
  m_bTickPosted = false;
  m_hTickTarget = GetSafeHwnd();
  m_hTickThread = CreateThread(nullptr, 0, &CGameClientDlg::TickThreadProc, this, 0, nullptr);
}

void CGameClientDlg::StopTickThread() {
  // The join takes about one sleep at most. The worker posts rather than sends, so it never waits
  // for the UI thread that is waiting here.
  m_bStopTick = true;
  if (m_hTickThread == nullptr) return;
  WaitForSingleObject(m_hTickThread, INFINITE);
  CloseHandle(m_hTickThread);
  m_hTickThread = nullptr;
}

void CGameClientDlg::OnDestroy() {
  StopTickThread();
  CClientDlgBase::OnDestroy();
}

void CGameClientDlg::OnTimer(UINT_PTR id) {
  if (id != kTickTimer) return CClientDlgBase::OnTimer(id);
  // Cleared before Tick runs, so the next tick can queue up while this one works; after a slow
  // tick at most one is waiting.
  m_bTickPosted = false;
  Tick();
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  ShowTitleAndIcon();
  ResetGameClient();
  ShowViewControl(true);
  m_GameClientView.SetTable(&m_BallTable);
  // Potted balls roll to the end of the painter's rail at the view's scale;
  // a shot's result waits for them.
  m_BallTable.m_PottedRail.nRailEnd = kRailPictureWidth - 10;
  m_BallTable.m_PottedRail.dDisplayScale = m_GameClientView.Scale();
  m_GameClientView.SetWatcher(IsLookonMode());
  m_BallTable.ResetBalls();
  Publish();
  StartTickThread();
  return true;
}

void CGameClientDlg::ResetGameClient() {
  m_bAllowShot = false;
  m_GameClientView.m_CueControl.SetStrength(0.9);
  SetState(kStateIdle);
  CGameClientView& v = m_GameClientView;
  // The constructor also comes through here, before the buttons have windows, hence the handle
  // tests.
  if (v.m_btGiveUp.GetSafeHwnd()) v.m_btGiveUp.EnableWindow(FALSE);
  if (v.m_btOfferDraw.GetSafeHwnd()) v.m_btOfferDraw.EnableWindow(FALSE);
  m_BallTable.ResetBalls();
}

void CGameClientDlg::ShowGameOptions() {
  COptionDialog dialog(this);
  dialog.m_bEnableSound = IsEnableSound() ? 1 : 0;
  // Leaving the dialog other than by OK keeps the sound setting as it was.
  if (dialog.DoModal() != IDOK) return;
  EnableSound(dialog.m_bEnableSound != 0);
}

void CGameClientDlg::RectifyControl(int width, int height) {
  CClientDlgBase::RectifyControl(width, height);
  if (!m_btOption.GetSafeHwnd() || width <= 0 || height <= 0) return;
  // The table fills the window; the buttons lie below the cloth, over the
  // view's bottom right.
  m_GameClientView.MoveWindow(0, 0, width, height);
  // At a width of 1440 the option button spans 1250 to 1330 and the sound button 1338 to 1434.
  // Both are raised afterwards, because the view covers the whole window and could hide them.
  m_btOption.MoveWindow(width - 190, height - 36, 80, 28);
  m_btSound.MoveWindow(width - 102, height - 36, 96, 28);
  for (CWnd* w : {static_cast<CWnd*>(&m_btOption), static_cast<CWnd*>(&m_btSound)}) {
    w->ShowWindow(SW_SHOW);
    w->BringWindowToTop();
  }
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  switch (timerId) {
    case IDI_SHOT: {
      if (!IsMe(chair)) return true;
      if (secondsLeft == 0) {
        // When time runs out the shot is made for the player, aimed at the last cursor position,
        // through the same path as a mouse release.
        OnShoot(0, MAKELPARAM(m_GameClientView.Cursor().x, m_GameClientView.Cursor().y));
        return false;
      }
      if (secondsLeft <= 9) Sound("GAME_WARN");
      if (!m_bPractice) {
        // The aim is sent as pixels from the table's origin, not from the window's corner; the
        // receiver adds its own origin back in Handle(tagAimRecord).
        const CPoint at(m_GameClientView.Cursor().x - m_GameClientView.Origin().x,
                        m_GameClientView.Cursor().y - m_GameClientView.Origin().y);
        Send(BuildAim(at.x, at.y, m_GameClientView.m_CueControl.PowerSwing()));
      }
      return true;
    }
    case IDI_PLACE_CUE_BALL: {
      if (!IsMe(chair)) return true;
      if (secondsLeft <= 10 && secondsLeft > 0) Sound("GAME_WARN");
      if (secondsLeft > 0) return true;
      double x = 0, y = 0;
      // At zero the cue ball is placed for the player. FindCuePlace must succeed before x and y
      // are used.
      if (FindCuePlace(x, y)) {
        Send(BuildPlaceCueBall(x, y));
        return false;
      }
      ::MessageBox(GetSafeHwnd(),
                   "老兄，你的运气太好了，程序中百年难得一见的错误被你遇上了，程序即将退出，有疑问请与开发商联系！",
                   kTitle, MB_OK);
      PostMessage(WM_CLOSE);
      return true;
    }
    default:
      return false;
  }
}

// ---- helpers -----------------------------------------------------------------------------

int CGameClientDlg::Seat(WORD chair) const {
  // A chair outside the table, or one that maps to no playing seat, falls back to seat 0, so the
  // result stays below GAME_PLAYER.
  const WORD view = chair < GAME_PLAYER ? SwitchViewChairID(chair) : 0;
  return view < GAME_PLAYER ? view : 0;
}

void CGameClientDlg::Send(const Request& request) {
  if (IsLookonMode()) return;  // a watcher never sends a game request
  if (request.cbData.empty())
    SendData(request.wSubCmd);
  else
    SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

void CGameClientDlg::Sound(const char* name) { PlayGameSound(AfxGetInstanceHandle(), name); }

void CGameClientDlg::Message(const char* text, bool force) {
  const std::string gbk = textcodec::Utf8ToGbk(text);
  m_BallTable.ShowTableMessage(gbk.c_str(), -1, m_BallTable.m_nHeight - 50, force);
  Publish();
}

void CGameClientDlg::Messagef(const char* format, int value, bool force) {
  // The format must take exactly one int. Longer text is cut to 255 bytes plus the terminator.
  char text[256];
  std::snprintf(text, sizeof(text), format, value);
  Message(text, force);
}

void CGameClientDlg::SetState(BYTE state) {
  m_cbGameState = state;
  m_GameClientView.SetGameState(state);
}

void CGameClientDlg::Publish() {
  m_GameClientView.PublishFrame(m_BallTable, m_BallTable.m_cbLuckyPocket, m_ptOpponentAim);
}

void CGameClientDlg::ResetShotSettings() {
  // Strength and elevation are not touched here; the swing, the power and the spin start afresh
  // for the next shot.
  CCueControl& cue = m_GameClientView.m_CueControl;
  cue.StopSwing();
  cue.SetPower(0);
  cue.SetSpinPoint(0, 0, false);
}

void CGameClientDlg::StartShotFrom(const tagShotRecord& r) {
  StartShot(m_BallTable, r);
  Publish();
}

// ---- the tick ----------------------------------------------------------------------------

void CGameClientDlg::Tick() {
  const bool watching = IsLookonMode();
  // One sound at most per tick: a potted ball outranks a ball contact, which outranks a cushion
  // contact.
  m_BallTable.StepPhysics();
  if (m_BallTable.m_cbPottedThisTick)
    Sound("GAME_INPOLE");
  else if (m_BallTable.m_cbBallContact)
    Sound("GAME_BUMPBALL");
  else if (m_BallTable.m_cbCushionContact)
    Sound("GAME_BUMPSIDE");
  // A shot is over when the balls are still and the rail has finished its animation. Leaving
  // kStateRunning first makes this block run once per shot; a watcher goes idle too but reports
  // nothing.
  if (!m_BallTable.m_bMoving && !m_BallTable.m_PottedRail.cbAnimating && m_cbGameState == kStateRunning) {
    SetState(kStateIdle);
    m_BallTable.m_cbLuckyPocket = kNoLuckyPocket;
    if (!watching) SendShotResult();
  }
  Publish();
}

void CGameClientDlg::SendShotResult() {
  const tagShotResult r = ShotResultOf(m_BallTable);
  m_BallTable.m_nLuckyHit = 0;
  Send(BuildShotResult(r));
}

// ---- player actions ----------------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  m_bPractice = true;
  m_GameClientView.m_CueControl.SetPractice(true);
  KillGameTimer(0);
  if (!IsLookonMode()) SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnShoot(WPARAM, LPARAM click) {
  CGameClientView& v = m_GameClientView;
  KillGameTimer(0);
  Sound("GAME_HITBALL");
  v.m_btLetPlay.EnableWindow(FALSE);
  if (m_cbGameState != kStateOwnTurn || IsLookonMode()) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return 0;
  }
  // Shooting while a draw offer is open counts as refusing it, and the refusal goes out before the
  // shot.
  if (m_bDrawOfferOpen) {
    m_bDrawOfferOpen = false;
    Send(BuildRefuseDraw());
    v.m_PeaceDlg.ShowWindow(SW_HIDE);
  }
  // The casts through short keep the sign: a packed 0xFFFB becomes -5, not 65531.
  const CPoint cursor(static_cast<short>(LOWORD(click)), static_cast<short>(HIWORD(click)));
  CCueControl& cue = v.m_CueControl;
  // The power where the swing stood when the button came up (or the
  // countdown ran out), not when the message is handled.
  const DWORD at = ::GetMessageTime();
  cue.CatchUpSwing(at);
  tagShotRecord r{};
  // Pixels become table units: with scale 0.75 and origin 100, a cursor at 400 gives (400 - 100) /
  // 0.75 = 400.
  r.nAimX = static_cast<std::int32_t>((cursor.x - v.Origin().x) / v.Scale());
  r.nAimY = static_cast<std::int32_t>((cursor.y - v.Origin().y) / v.Scale());
  r.nPower = cue.ShotPower();
  // Spin is sent as a fraction of the radius, so a point halfway out gives 0.5.
  r.dSpinSide = cue.SpinX() / CCueControl::kSpinRadius;
  r.dSpinFollow = cue.SpinY() / CCueControl::kSpinRadius;
  r.dStrength = cue.Strength();
  r.dElevation = cue.Elevation();
  SetState(kStateRunning);
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // With this cleared, Handle(tagShotRecord) ignores the server's copy of this shot instead of
  // running it twice.
  m_bAllowShot = false;
  // The swing stops after the record has taken its power. The same record then drives the local
  // run and the message to the others.
  cue.StopSwing(at);
  StartShotFrom(r);
  if (!m_bPractice) Send(BuildShot(r));
  return 0;
}

LRESULT CGameClientDlg::OnPlaceCueBall(WPARAM, LPARAM click) {
  const CGameClientView& v = m_GameClientView;
  double x = 0, y = 0;
  v.ViewToTable(CPoint(static_cast<short>(LOWORD(click)), static_cast<short>(HIWORD(click))), x, y);
  if (m_cbGameState != kStatePlacing || IsLookonMode() || m_BallTable.m_bMoving ||
      !m_BallTable.IsValidCuePlacement(x, y, true))
    return 0;
  // The ball is not moved here; it moves when the server's tagCueBallPlaced arrives. A refused
  // click returns earlier and leaves the countdown running.
  Send(BuildPlaceCueBall(x, y));
  KillGameTimer(IDI_PLACE_CUE_BALL);
  return 0;
}

LRESULT CGameClientDlg::OnGiveUp(WPARAM, LPARAM) {
  Send(BuildGiveUp());
  return 0;
}

LRESULT CGameClientDlg::OnOfferDraw(WPARAM, LPARAM) {
  Send(BuildOfferDraw());
  return 0;
}

LRESULT CGameClientDlg::OnLetPlay(WPARAM, LPARAM) {
  Send(BuildLetPlay());
  return 0;
}

LRESULT CGameClientDlg::OnDrawAnswer(WPARAM agree, LPARAM) {
  m_GameClientView.m_PeaceDlg.ShowWindow(SW_HIDE);
  m_bDrawOfferOpen = false;
  // Any answer other than 1 is a refusal. The flag is cleared first, so a later shot does not
  // refuse the same offer again.
  Send(agree == 1 ? BuildAcceptDraw() : BuildRefuseDraw());
  return 0;
}

// ---- placing ----------------------------------------------------------------------------

bool CGameClientDlg::FindCuePlace(double& x, double& y) const {
  // Tries 181 spots in three rows, right to left: attempts 0 to 60 cover y = 254 from x = 170 to
  // 110, 61 to 119 cover y = 174 down to x = 112, and 120 to 180 cover y = 216 down to x = 110. On
  // failure x and y still hold a spot that was not accepted, so callers must test the result.
  x = 170;
  y = 254;
  for (int attempt = 0; attempt <= 180; ++attempt) {
    if (attempt == 120) {
      x = 170;
      y = 216;
    }
    if (m_BallTable.IsValidCuePlacement(x, y, true)) return true;
    x -= 1;
    if (x < 110) {
      x = 170;
      y = 174;
    }
  }
  return false;
}

}  // namespace sotterby
