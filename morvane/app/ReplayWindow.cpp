#include "morvane/app/ReplayWindow.h"

#include <algorithm>
#include <sstream>

#include "win/afxdlgs.h"

namespace morvane {

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kBackground = 10017;
constexpr UINT kDirectionMs = 2000;

}  // namespace

CReplayWindow& ReplayBar() {
  static CReplayWindow bar;
  return bar;
}

BOOL CReplayWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CReplayWindow::Init(bool recording, const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  m_Recorder.Init(recording, programFolder);
}

void CReplayWindow::SetReplayMode(bool on) {
  m_bReplayMode = on;
  if (GetSafeHwnd()) ShowWindow(on ? SW_SHOW : SW_HIDE);
}

int CReplayWindow::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  const HINSTANCE module = AfxGetInstanceHandle();
  m_ImageBack.SetLoadInfo(kBackground, module);
  m_ToolTip.Create(this);
  m_ToolTip.Activate(TRUE);
  const struct {
    CSkinButton* button;
    UINT id, bitmap;
    const char* tip;
  } buttons[] = {{&m_btOpen, IDC_REPLAY_OPEN, 10010, "打开记录"},     {&m_btPlay, IDC_REPLAY_PLAY, 10011, "播放"},
                 {&m_btStop, IDC_REPLAY_STOP, 10012, "停止"},         {&m_btRestart, IDC_REPLAY_RESTART, 10013, "重新开始"},
                 {&m_btStep, IDC_REPLAY_STEP, 10014, "下一操作"},     {&m_btSlower, IDC_REPLAY_SLOWER, 10015, "减速"},
                 {&m_btFaster, IDC_REPLAY_FASTER, 10016, "加速"}};
  for (const auto& b : buttons) {
    b.button->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, b.id);
    b.button->SetButtonImage(b.bitmap, module, false);
    m_ToolTip.AddTool(b.button, b.tip);
  }
  LayoutButtons();
  return 0;
}

CSkinButton& CReplayWindow::Button(UINT id) {
  switch (id) {
    case IDC_REPLAY_OPEN: return m_btOpen;
    case IDC_REPLAY_PLAY: return m_btPlay;
    case IDC_REPLAY_STOP: return m_btStop;
    case IDC_REPLAY_RESTART: return m_btRestart;
    case IDC_REPLAY_STEP: return m_btStep;
    case IDC_REPLAY_SLOWER: return m_btSlower;
    default: return m_btFaster;
  }
}

void CReplayWindow::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  LayoutButtons();
}

// One row at the top: play and stop share the first place, then slower,
// faster, restart, one step and open.
void CReplayWindow::LayoutButtons() {
  if (!GetSafeHwnd()) return;
  MoveWindow(m_nX, m_nY, kWidth, kHeight, TRUE);
  int x = 0;
  auto place = [&](CSkinButton& b, bool advance) {
    const CSize size = b.GetButtonSize();
    b.SetWindowPos(nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (advance) x += size.cx;
  };
  place(m_btPlay, false);
  place(m_btStop, true);
  for (CSkinButton* b : {&m_btSlower, &m_btFaster, &m_btRestart, &m_btStep, &m_btOpen}) place(*b, true);
  const bool paused = m_bPaused;
  m_btPlay.ShowWindow(paused ? SW_SHOW : SW_HIDE);
  m_btStop.ShowWindow(paused ? SW_HIDE : SW_SHOW);
  m_btRestart.EnableWindow(paused);
  m_btOpen.EnableWindow(paused);
  m_btStep.EnableWindow(paused && m_nPhase != 4);
  m_btSlower.EnableWindow(!paused && m_nInterval < kSlowest);
  m_btFaster.EnableWindow(!paused && m_nInterval > kFastest);
}

void CReplayWindow::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(&rc, RGB(0x2A, 0x24, 0x18));
  {
    const CImageHandle back(&m_ImageBack);
    m_ImageBack.AlphaDrawImage(&dc, 60, 0, kMagenta);
  }
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(old);
}

// ---- command line -----------------------------------------------------------------

std::string CReplayWindow::GetSwitchValue(const std::string& commandLine, const std::string& name) {
  std::istringstream words(commandLine);
  std::string word;
  while (std::getline(words, word, ' '))
    if (word.compare(0, name.size(), name) == 0) return word.substr(name.size());
  return {};
}

bool CReplayWindow::ParseCommandLine(const char* commandLine) {
  if (commandLine == nullptr || *commandLine == '\0') return false;
  const std::string line(commandLine);
  const std::string file = GetSwitchValue(line, "/GameFile:");
  if (GetSwitchValue(line, "/GameName:") == "Morvane" && !file.empty()) {
    m_bReplayMode = true;
    m_strFilePath = file;
    return true;
  }
  m_bReplayMode = false;
  return false;
}

bool CReplayWindow::StartFromCommandLine(const char* commandLine) {
  ParseCommandLine(commandLine);
  if (!m_bReplayMode) return false;
  if (GetSafeHwnd()) ShowWindow(SW_SHOW);
  m_nPhase = 0;
  m_bPaused = true;
  if (!LoadRecord()) {
    m_bReplayMode = false;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE, 0, 0);
    return false;
  }
  ResetPlayer();
  return true;
}

bool CReplayWindow::LoadRecord() { return m_Recorder.LoadRecord(m_strFilePath); }

void CReplayWindow::ResetPlayer() {
  m_nPhase = 0;
  m_Recorder.SetRecording(true);
  m_bReplayMode = true;
  m_bPaused = true;
  m_nInterval = kStartInterval;
  LayoutButtons();
}

// ---- buttons ------------------------------------------------------------------------

BOOL CReplayWindow::OnCommand(WPARAM wp, LPARAM lp) {
  if (HIWORD(wp) != BN_CLICKED) return CWnd::OnCommand(wp, lp);
  switch (LOWORD(wp)) {
    case IDC_REPLAY_PLAY: OnPlay(); break;
    case IDC_REPLAY_STOP: OnStop(); break;
    case IDC_REPLAY_RESTART: OnRestart(); break;
    case IDC_REPLAY_STEP: OnStep(); break;
    case IDC_REPLAY_SLOWER: ChangePace(static_cast<int>(kPaceStep)); break;
    case IDC_REPLAY_FASTER: ChangePace(-static_cast<int>(kPaceStep)); break;
    case IDC_REPLAY_OPEN: OnOpen(); break;
    default: return CWnd::OnCommand(wp, lp);
  }
  return TRUE;
}

void CReplayWindow::RestartPhaseTimer() {
  if (!GetSafeHwnd()) return;
  switch (m_nPhase) {
    case 1: SetTimer(IDT_REPLAY_EXCHANGE, m_nInterval, nullptr); break;
    case 2: SetTimer(IDT_REPLAY_DIRECTION, kDirectionMs, nullptr); break;
    case 3: SetTimer(IDT_REPLAY_STEP, m_nInterval, nullptr); break;
    default: break;
  }
}

void CReplayWindow::OnPlay() {
  m_bPaused = false;
  if (m_nPhase == 4) {
    m_nPhase = 0;
    m_bPaused = true;
    if (LoadRecord()) ResetPlayer();
    m_bPaused = false;
  }
  if (m_nPhase == 0) {
    if (GetSafeHwnd()) SetTimer(IDT_REPLAY_DICE, kDirectionMs, nullptr);
  } else {
    RestartPhaseTimer();
  }
  LayoutButtons();
}

void CReplayWindow::OnStop() {
  m_bPaused = true;
  if (GetSafeHwnd()) {
    if (m_nPhase == 1) KillTimer(IDT_REPLAY_EXCHANGE);
    if (m_nPhase == 2) KillTimer(IDT_REPLAY_DIRECTION);
    if (m_nPhase == 3) KillTimer(IDT_REPLAY_STEP);
  }
  LayoutButtons();
}

void CReplayWindow::OnRestart() {
  m_nPhase = 0;
  m_bPaused = true;
  if (LoadRecord()) ResetPlayer();
  OnPlay();
}

void CReplayWindow::OnStep() {
  m_bPaused = true;
  if (m_nPhase == 1 || m_nPhase == 2) RestartPhaseTimer();
  LayoutButtons();
}

void CReplayWindow::ChangePace(int delta) {
  const int next = static_cast<int>(m_nInterval) + delta;
  m_nInterval = static_cast<UINT>(std::clamp(next, static_cast<int>(kFastest), static_cast<int>(kSlowest)));
  RestartPhaseTimer();
  LayoutButtons();
}

void CReplayWindow::OnOpen() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "游戏记录文件 （*.XML）|*.xml||", this);
  if (dialog.DoModal() != IDOK) return;
  const std::string previous = m_strFilePath;
  m_strFilePath = static_cast<const char*>(dialog.GetPathName());
  m_nPhase = 0;
  m_bPaused = true;
  if (LoadRecord()) {
    ResetPlayer();
  } else {
    m_strFilePath = previous;
    LayoutButtons();
  }
}

void CReplayWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDT_REPLAY_DICE:  // the deal is the player's, which the bar does not have yet
      KillTimer(IDT_REPLAY_DICE);
      LayoutButtons();
      return;
    default: CWnd::OnTimer(id);
  }
}

}  // namespace morvane
