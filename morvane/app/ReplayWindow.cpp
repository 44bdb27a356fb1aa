/*
 * Plays a recorded game back on the table view, under a bar of buttons. Playback moves through
 * phases: 0 ready or rolling the dice, 1 the four exchange picks, 2 the exchange direction, 3 the
 * timeline, 4 finished; window timers or the step button drive it. m_Model holds the table by
 * record chair, and each step first changes the model and then shows it on the view after turning
 * chairs into view seats. A new game needs LoadRecord, ResetPlayer and PrepareTable in that order.
 * A step that contradicts the model ends the program through Fail.
 */
#include "morvane/app/ReplayWindow.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "morvane/app/GameClientView.h"
#include "win/afxdlgs.h"

namespace morvane {

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kBackground = 10017;
// How long the dice stay before the deal, and also how long the exchange direction is shown.
constexpr UINT kDirectionMs = 2000;

}  // namespace

// Built on the first call and shared by every caller; the view's constructor takes it as its
// default bar.
CReplayWindow& ReplayBar() {
  static CReplayWindow bar;
  return bar;
}

// What the record reader finds wrong with a file is told to the player.
BOOL CReplayWindow::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  m_Recorder.Record().SetMessageSink([](const std::string& message) { AfxMessageBox(message.c_str()); });
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

void CReplayWindow::Init(bool recording, const std::string& programFolder) {
  m_strProgramFolder = programFolder;
  m_Recorder.Init(recording, programFolder);
}

// May be called before the window exists; then only the flag changes.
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
    // Created with an empty rectangle; LayoutButtons later moves the buttons without sizing them.
    b.button->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, b.id);
    b.button->SetButtonImage(b.bitmap, module, false);
    m_ToolTip.AddTool(b.button, b.tip);
  }
  LayoutButtons();
  return 0;
}

// An id that is not listed yields the faster button, so the reference is valid for any input.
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
  // SetPosition and ResetPlayer may come before the window exists; OnCreate lays the row out later
  // from the kept position.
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
  // A finished game has nothing left to step, while Play stays usable there and starts the game
  // over.
  m_btStep.EnableWindow(paused && m_nPhase != 4);
  // Pace can change only while playing, and each button goes dead at its own end of the range.
  // ChangePace relies on this when it restarts the phase timer without looking at m_bPaused.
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
  // Everything is drawn into a memory bitmap and copied in one blit, so the plain fill never shows
  // on screen before the picture covers it.
  bitmap.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(&rc, RGB(0x2A, 0x24, 0x18));
  {
    const CImageHandle back(&m_ImageBack);
    m_ImageBack.AlphaDrawImage(&dc, 60, 0, kMagenta);
  }
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory DC, and GDI does not delete a bitmap that is still
  // selected, so the old one goes back first.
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

bool CReplayWindow::StartFromCommandLine(const char* commandLine, CGameClientView* view) {
  ParseCommandLine(commandLine);
  // Tests the flag and not the parser's result: a null or empty command line leaves m_bReplayMode
  // as it was, so a replay mode set earlier still starts here.
  if (!m_bReplayMode) return false;
  m_pView = view;
  if (GetSafeHwnd()) ShowWindow(SW_SHOW);
  m_nPhase = 0;
  m_bPaused = true;
  if (!LoadRecord()) {
    m_bReplayMode = false;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
    // Started only to replay, the program has nothing to show without its record, so the main
    // window is asked to close.
    if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_CLOSE, 0, 0);
    return false;
  }
  ResetPlayer();
  PrepareTable();
  return true;
}

bool CReplayWindow::LoadRecord() { return m_Recorder.LoadRecord(m_strFilePath); }

// Puts the player back to phase 0, paused, at the starting pace and with an empty model. It
// neither loads the record nor touches the table view, which is why callers load before it and
// call PrepareTable after it.
void CReplayWindow::ResetPlayer() {
  m_Model = Model{};
  m_nPosition = 0;
  m_nExchangeStep = 0;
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

// SetTimer with an id already in use replaces that timer, so this serves both to resume and to
// apply a new interval. Phases 0 and 4 have no timer to restart.
void CReplayWindow::RestartPhaseTimer() {
  if (!GetSafeHwnd()) return;
  switch (m_nPhase) {
    case 1: SetTimer(IDT_REPLAY_EXCHANGE, m_nInterval, nullptr); break;
    case 2: SetTimer(IDT_REPLAY_DIRECTION, kDirectionMs, nullptr); break;
    case 3: SetTimer(IDT_REPLAY_STEP, m_nInterval, nullptr); break;
    default: break;
  }
}

// Starts or resumes. From phase 4 the record is loaded again and the table set up afresh, then
// phase 0 rolls the dice; in phases 1 to 3 only the timer is set going again.
void CReplayWindow::OnPlay() {
  m_bPaused = false;
  if (m_nPhase == 4) {
    m_nPhase = 0;
    m_bPaused = true;
    if (LoadRecord()) {
      ResetPlayer();
      PrepareTable();
    }
    // ResetPlayer has paused the player, so the flag must be cleared again, or DealHands would
    // stop after the deal.
    m_bPaused = false;
  }
  if (m_nPhase == 0) {
    RollDice();
  } else {
    RestartPhaseTimer();
  }
  LayoutButtons();
}

// Kills the current phase's timer only. A stop while the dice roll leaves the dice timer running:
// the hands are still dealt, but the phase stays 0 and the next Play rolls again.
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
  if (LoadRecord()) {
    ResetPlayer();
    PrepareTable();
  }
  OnPlay();
}

// In phase 3 one click plays one timeline item. In phases 1 and 2 it sets the timer going instead,
// so the rest of the exchange runs through by itself and halts at the start of phase 3, because
// m_bPaused is set.
void CReplayWindow::OnStep() {
  m_bPaused = true;
  if (m_nPhase == 3) {
    if (!StepTimeline()) return Fail();
  } else if (m_nPhase == 1 || m_nPhase == 2) {
    RestartPhaseTimer();
  }
  LayoutButtons();
}

// A positive delta lengthens the interval and so slows the replay. The sum is made in int, because
// a negative step on an unsigned interval could wrap before the clamp.
void CReplayWindow::ChangePace(int delta) {
  const int next = static_cast<int>(m_nInterval) + delta;
  m_nInterval = static_cast<UINT>(std::clamp(next, static_cast<int>(kFastest), static_cast<int>(kSlowest)));
  RestartPhaseTimer();
  LayoutButtons();
}

void CReplayWindow::OnOpen() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "游戏记录文件 （*.XML）|*.xml||", this);
  dialog.m_ofn.lpstrInitialDir = m_strProgramFolder.c_str();
  if (dialog.DoModal() != IDOK) return;
  const std::string previous = m_strFilePath;
  // LoadRecord reads the path from m_strFilePath, so the new one is stored first and the old one
  // put back if loading fails. A later restart then still finds the record on show.
  m_strFilePath = static_cast<const char*>(dialog.GetPathName());
  if (!LoadRecord()) {  // the table, the record and the phase stay
    m_strFilePath = previous;
    return;
  }
  ResetPlayer();
  PrepareTable();
}

// Window timers repeat, so the dice and direction timers, which stand for a single delay, are
// killed as they fire. The exchange and step timers keep ticking until the player's own code kills
// them.
void CReplayWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case IDT_REPLAY_DICE:
      KillTimer(IDT_REPLAY_DICE);
      DealHands();
      return;
    case IDT_REPLAY_EXCHANGE: StepExchange(); return;
    case IDT_REPLAY_DIRECTION:
      KillTimer(IDT_REPLAY_DIRECTION);
      FinishExchange();
      return;
    case IDT_REPLAY_STEP:
      if (!StepTimeline()) Fail();
      return;
    default: CWnd::OnTimer(id);
  }
}

// ---- the player ------------------------------------------------------------------------

namespace {

// Tile places on one wall side, 17 stacks of two. A shorter wall is shown by counting the places
// it lacks as already taken from its back.
constexpr int kSideSlots = 34;
// The kind PlayOperate looks for when a gang may extend an earlier peng. It has to equal the
// ACT_PENG stored by the peng branch, or such a gang would be entered as a new meld.
constexpr BYTE ACT_MELD_PENG = 0x08;

BYTE ToIndex(BYTE tile) { return CGameRules::TileToIndex(tile); }
bool IsSuitTile(BYTE tile) { return mahjong::IsValidTile(tile, MAX_INDEX); }

}  // namespace

int CReplayWindow::Model::HandCount(int chair) const {
  int n = 0;
  for (BYTE c : counts[chair]) n += c;
  return n;
}

// Turns a record chair into a view seat. The result can lie outside the four seats, so code that
// indexes a seat array with it checks it against kViewSeats first.
WORD CReplayWindow::SeatOf(int chair) const { return m_Recorder.FindSeatOfChair(static_cast<uint16_t>(chair)); }

void CReplayWindow::Redraw() {
  if (m_pView) m_pView->UpdateGameView(nullptr);
}

// The timer is killed before the message box, which runs its own message loop: a further tick
// there would fail again and open a second box.
void CReplayWindow::Fail() {
  if (GetSafeHwnd()) KillTimer(IDT_REPLAY_STEP);
  AfxMessageBox("数据异常，程序即将关闭！");
  PostQuitMessage(0);
}

// Walls of 28 tiles at the banker's side and the one opposite, 26 at the others.
void CReplayWindow::ShowWall(int chair) {
  if (!m_pView) return;
  const WORD seat = SeatOf(chair);
  if (seat < kViewSeats) m_pView->m_WallTiles[seat].SetTakenCounts(m_Model.wallFront[chair], m_Model.wallBack[chair], kSideSlots);
}

// The chair's hand from its counts: the own seat in the hand control (with
// its current tile apart when asked), any other in its open-hand display.
void CReplayWindow::ShowHand(int chair, bool withCurrent) {
  const WORD seat = SeatOf(chair);
  if (!m_pView || seat >= kViewSeats) return;
  BYTE tiles[MAX_HAND] = {};
  const size_t n = CGameRules::HistogramToTiles(m_Model.counts[chair], tiles);
  if (seat == kOwnSeat) {
    CHandTileControl& hand = m_pView->m_HandControl;
    size_t count = n;
    BYTE current = 0;
    // A hand of 3k+2 tiles (14, 11, 8, 5 or 2) is one that has still to discard; only then is a
    // tile set apart. At 13 or 10 all tiles stay together.
    if (withCurrent && n > 0 && n % 3 == 2) {
      const BYTE want = m_Model.currentTile;
      // The current tile is set apart if the hand holds it, otherwise the last tile is, as after
      // the deal or a peng, where currentTile is 0.
      size_t at = n - 1;
      for (size_t i = 0; i < n; ++i)
        if (want != 0 && tiles[i] == want) at = i;
      current = tiles[at];
      // Closes the gap the current tile leaves: with n = 14 and at = 5, the 8 tiles behind it move
      // down one place.
      std::memmove(tiles + at, tiles + at + 1, n - at - 1);
      count = n - 1;
    }
    hand.SetHandTiles(tiles, static_cast<WORD>(std::min<size_t>(count, CHandTileControl::kMaxTiles)), current);
    hand.m_cbFaces = 1;
  } else {
    m_pView->m_TableTiles[seat].SetTiles(tiles, static_cast<WORD>(std::min<size_t>(n, 14)));
  }
}

// Clears discards, melds and open hands in both model and view, and takes banker and base values
// from the record's header. Hand counts, walls and the timeline position are left alone; DealHands
// sets the first two itself.
void CReplayWindow::ClearTable() {
  const tagRecordHeader& h = m_Recorder.Record().Header();
  // A banker outside 0 to 3 becomes NO_SEAT, which later code recognises by its not being below 4.
  m_Model.banker = m_Model.current = h.wBankerUser < 4 ? h.wBankerUser : NO_SEAT;
  m_Model.pendingChair = NO_SEAT;
  m_Model.pendingTile = 0;
  for (int c = 0; c < 4; ++c) {
    m_Model.discardCount[c] = 0;
    m_Model.meldCount[c] = 0;
  }
  if (!m_pView) return;
  CGameClientView& v = *m_pView;
  v.SetGameType(h.dwGameType);
  v.SetBaseScore(h.lBaseScore);
  v.SetBankerUser(SeatOf(h.wBankerUser));
  v.SetPrompt(0, 0);
  v.SetUserAction(kAllSeats, 0);
  v.SetOutTileInfo(kNoSeat, 0);
  v.SetCentreImageFlag(0);
  v.m_ScoreSummary.SetVisible(false);
  if (v.m_ScoreWindow.GetSafeHwnd()) v.m_ScoreWindow.ShowWindow(SW_HIDE);
  v.SetDiscardArrow(kNoSeat);
  for (WORD s = 0; s < kViewSeats; ++s) {
    v.SetTrustee(s, 0);
    v.m_DiscardTiles[s].Reset();
    for (CMeldTiles& meld : v.m_MeldTiles[s]) {
      meld.m_cbFaces = 1;
      meld.m_cbBacks = 0;
      meld.SetTiles(nullptr, 0);
    }
    v.m_TableTiles[s].SetTiles(nullptr, 0);
  }
}

// Sets up the table as it stands before the first Play: empty hands, full walls, and the live
// game's trustee and game type buttons hidden. Without a view it does nothing and returns false.
bool CReplayWindow::PrepareTable() {
  if (!m_pView) return false;
  CGameClientView& v = *m_pView;
  v.m_ScoreSummary.SetVisible(false);
  if (v.m_ScoreWindow.GetSafeHwnd()) v.m_ScoreWindow.ShowWindow(SW_HIDE);
  v.m_HandControl.SetHandTiles(nullptr, 0, 0);
  v.m_HandControl.SetWonFlag(false);
  v.ResetView();
  const tagRecordHeader& h = m_Recorder.Record().Header();
  v.SetGameType(h.dwGameType);
  v.SetBaseScore(h.lBaseScore);
  m_Model.banker = h.wBankerUser < 4 ? h.wBankerUser : NO_SEAT;
  v.SetBankerUser(SeatOf(h.wBankerUser));
  if (v.m_btTrustee.GetSafeHwnd()) v.m_btTrustee.ShowWindow(SW_HIDE);
  for (CSkinButton* b : {&v.m_btGameType1, &v.m_btGameType2})
    if (b->GetSafeHwnd()) {
      b->ShowWindow(SW_HIDE);
      b->EnableWindow(FALSE);
    }
  for (int c = 0; c < 4; ++c) {
    // With banker 1, chairs 1 and 3 get 28 tiles (6 places taken) and chairs 0 and 2 get 26 (8
    // taken), 108 in all.
    const bool long_ = m_Model.banker < 4 && (c == m_Model.banker || c == (m_Model.banker + 2) % 4);
    m_Model.wallFront[c] = 0;
    m_Model.wallBack[c] = static_cast<WORD>(kSideSlots - (long_ ? 28 : 26));
    const WORD seat = SeatOf(c);
    if (seat < kViewSeats) {
      v.m_DiscardTiles[seat].Reset();
      for (CMeldTiles& meld : v.m_MeldTiles[seat]) meld.m_cbFaces = 1;
    }
    ShowWall(c);
  }
  for (WORD s = 0; s < kViewSeats; ++s) v.SetTrustee(s, 0);
  v.SetDiscardArrow(kNoSeat);
  v.StartDiscardMarker();
  Redraw();
  return true;
}

// Shows the recorded dice and leaves the phase at 0. The animation runs on a timer of the view,
// the wait for the deal on one of this window, and DealHands ends both the wait and the animation.
void CReplayWindow::RollDice() {
  const tagRecordHeader& h = m_Recorder.Record().Header();
  // The deal counts stacks by die A: a die no face shows is a broken record.
  if (h.cbDieA < 1 || h.cbDieA > 6 || h.cbDieB < 1 || h.cbDieB > 6) return Fail();
  ClearTable();
  if (m_pView) {
    CGameClientView& v = *m_pView;
    v.LayoutExchangeTiles();
    v.SetDiceState(1, 1);
    v.SetDiceValues(h.cbDieA, h.cbDieB);
    v.SetDiceFrames(600);
    v.SetTimer(IDT_DICE, 3, nullptr);
    const BYTE none[3] = {};
    v.m_OwnExchange.SetTiles(none, 3);
    Redraw();
  }
  if (GetSafeHwnd()) SetTimer(IDT_REPLAY_DICE, kDirectionMs, nullptr);
}

// Builds walls and hands as they stood after the deal, before the exchange. The walls are worked
// out from the banker and die A, the hands read from the record. When paused the phase stays 0,
// otherwise the exchange timer starts.
void CReplayWindow::DealHands() {
  const CGameRecord& record = m_Recorder.Record();
  const tagRecordHeader& h = record.Header();
  tagGameEndRecord end;
  record.GetGameEnd(end);
  ClearTable();
  if (m_pView) {
    m_pView->KillTimer(IDT_DICE);
    m_pView->SetDiceState(0, 0);
    m_pView->SetLeftTileCount(55);
  }
  // The deal takes 53 tiles from the side the dice name.
  const int banker = m_Model.banker < 4 ? m_Model.banker : 0;
  const int dieA = h.cbDieA;
  for (int c = 0; c < 4; ++c) {
    const bool long_ = c == banker || c == (banker + 2) % 4;
    m_Model.wallFront[c] = 0;
    m_Model.wallBack[c] = static_cast<WORD>(kSideSlots - (long_ ? 28 : 26));
  }
  // With banker 0, die values 2, 3, 4 and 6 give chairs 3, 2, 1 and 3. For 1 and 5 the formula
  // would give the banker's own chair, and the opposite one is used instead.
  int side = dieA == 1 || dieA == 5 ? (banker + 2) % 4 : ((banker - dieA + 13) % 4 + 4) % 4;
  m_Model.tailSide = static_cast<WORD>(side);
  int left = 53;
  {
    // The first dieA stacks of this side stay and become the tail. With banker 0 and die 3, side 2
    // has 6 places taken at the back, so 34 - 6 - 6 = 22 tiles go and 31 are left to deal.
    const int holds = kSideSlots - m_Model.wallFront[side] - m_Model.wallBack[side] - dieA * 2;
    const int take = std::clamp(holds, 0, left);
    m_Model.wallBack[side] = static_cast<WORD>(m_Model.wallBack[side] + take);
    left -= take;
  }
  // The deal goes on from the front of the following sides. In the same example side 3 gives its
  // 26 tiles and side 0 the last 5.
  for (int k = 1; left > 0 && k <= 4; ++k) {
    side = (m_Model.tailSide + k) % 4;
    const int holds = kSideSlots - m_Model.wallFront[side] - m_Model.wallBack[side];
    const int take = std::clamp(holds, 0, left);
    m_Model.wallFront[side] = static_cast<WORD>(m_Model.wallFront[side] + take);
    left -= take;
  }
  // Ordinary draws go on from the side where the deal ended; draws from the back start at
  // tailSide, where 2 * dieA tiles were left.
  m_Model.headSide = static_cast<WORD>(side);
  m_Model.tilesLeft = 55;
  for (int c = 0; c < 4; ++c) {
    ShowWall(c);
    std::fill(std::begin(m_Model.counts[c]), std::end(m_Model.counts[c]), 0);
    const int n = c == banker ? 14 : 13;
    for (int i = 0; i < n; ++i)
      if (IsSuitTile(end.cbDealt[c][i])) ++m_Model.counts[c][ToIndex(end.cbDealt[c][i])];
    // With no current tile named, ShowHand sets the last of the banker's 14 tiles apart; the
    // 13-tile hands have none apart.
    m_Model.currentTile = 0;
    ShowHand(c, true);
  }
  if (m_pView) {
    for (WORD s = 0; s < kViewSeats; ++s) m_pView->SetTrustee(s, 0);
    m_pView->SetExchangeMode(1);
    m_pView->ShowExchangeResetButton(false, SW_HIDE);
    m_pView->ShowExchangeConfirmButton(false, SW_HIDE);
  }
  Redraw();
  m_nExchangeStep = 0;
  if (!m_bPaused) {
    m_nPhase = 1;
    if (GetSafeHwnd()) SetTimer(IDT_REPLAY_EXCHANGE, m_nInterval, nullptr);
  }
  LayoutButtons();
}

// Called once a tick. The first four calls each take one chair's three chosen tiles out of its
// hand and show them; the fifth ends the picking, shows the direction and moves to phase 2. The
// tiles reach their new owners only in FinishExchange.
void CReplayWindow::StepExchange() {
  tagGameEndRecord end;
  m_Recorder.Record().GetGameEnd(end);
  if (m_nExchangeStep < 4) {
    const int c = m_nExchangeStep++;
    const WORD seat = SeatOf(c);
    for (BYTE t : end.cbExchanged[c])
      if (IsSuitTile(t) && m_Model.counts[c][ToIndex(t)] > 0) --m_Model.counts[c][ToIndex(t)];
    if (m_pView && seat < kViewSeats) {
      m_pView->SetExchangeChosen(seat, 1);
      m_pView->m_SeatExchange[seat].SetTiles(end.cbExchanged[c], 3);
      if (seat == kOwnSeat) m_pView->m_OwnExchange.SetTiles(end.cbExchanged[c], 3);
    }
    ShowHand(c, true);
    Redraw();
    return;
  }
  KillTimer(IDT_REPLAY_EXCHANGE);
  m_nExchangeStep = 0;
  const WORD code = m_Recorder.Record().Header().wExchangeCode;
  if (m_pView) {
    m_pView->KillTimer(IDT_DICE);
    m_pView->SetDiceState(0, 0);
    for (WORD s = 0; s < kViewSeats; ++s) m_pView->SetExchangeChosen(s, 0);
    // Groups the codes in the same pairs as FinishExchange does for the giving chair; a change to
    // one has to be made in the other, or the picture and the tiles would disagree.
    const DWORD direction = code == 1 || code == 2 ? 2 : code == 3 || code == 4 ? 1 : code == 5 || code == 6 ? 0 : 3;
    m_pView->SetExchangeDirection(direction);
  }
  m_nPhase = 2;
  SetTimer(IDT_REPLAY_DIRECTION, kDirectionMs, nullptr);
  Redraw();
}

void CReplayWindow::FinishExchange() {
  tagGameEndRecord end;
  m_Recorder.Record().GetGameEnd(end);
  const WORD code = m_Recorder.Record().Header().wExchangeCode;
  // How many chairs further on the giver sits: with code 3, chair 0 receives the tiles of chair 2
  // and chair 3 those of chair 1.
  const int from = code == 1 || code == 2 ? 1 : code == 3 || code == 4 ? 2 : 3;
  for (int c = 0; c < 4; ++c)
    for (BYTE t : end.cbExchanged[(c + from) % 4])
      if (IsSuitTile(t) && m_Model.counts[c][ToIndex(t)] < 4) ++m_Model.counts[c][ToIndex(t)];
  m_Model.banker = m_Model.current = m_Recorder.Record().Header().wBankerUser < 4 ? m_Recorder.Record().Header().wBankerUser : NO_SEAT;
  m_Model.tilesLeft = 55;
  if (m_pView) {
    CGameClientView& v = *m_pView;
    for (WORD s = 0; s < kViewSeats; ++s) v.SetExchangeChosen(s, 0);
    v.ShowExchangeResetButton(false, SW_HIDE);
    v.ShowExchangeConfirmButton(false, SW_HIDE);
    v.SetExchangeMode(0);
    v.m_ScoreSummary.SetVisible(false);
    v.SetGameType(1001);
    v.SetGameTypeShown(0);
    v.m_TableTiles[kOwnSeat].SetTiles(nullptr, 0);
  }
  m_Model.currentTile = 0;
  for (int c = 0; c < 4; ++c) ShowHand(c, true);
  Redraw();
  m_nPhase = 3;
  // When the exchange was run by the step button, the player is paused and waits here in phase 3
  // without a timer.
  if (!m_bPaused && GetSafeHwnd()) SetTimer(IDT_REPLAY_STEP, m_nInterval, nullptr);
  LayoutButtons();
}

// Marks one tile as taken at either end of the remaining wall. The front moves on to the next
// chair when a side is used up, the back to the previous one (+3 modulo 4).
void CReplayWindow::TakeWallTile(bool fromBack) {
  Model& m = m_Model;
  auto exhausted = [&](int s) { return m.wallFront[s] + m.wallBack[s] >= kSideSlots; };
  if (fromBack) {
    // The bound of four tries ends the search when every side is used up; then no wall changes.
    for (int k = 0; k < 4 && exhausted(m.tailSide); ++k) m.tailSide = static_cast<WORD>((m.tailSide + 3) % 4);
    if (!exhausted(m.tailSide)) ++m.wallBack[m.tailSide];
    ShowWall(m.tailSide);
  } else {
    for (int k = 0; k < 4 && exhausted(m.headSide); ++k) m.headSide = static_cast<WORD>((m.headSide + 1) % 4);
    if (!exhausted(m.headSide)) ++m.wallFront[m.headSide];
    ShowWall(m.headSide);
  }
  if (m.tilesLeft > 0) --m.tilesLeft;
  if (m_pView) m_pView->SetLeftTileCount(m.tilesLeft);
}

// The pending discard goes to its chair's discards (when asked) or is
// dropped; false for a discard past the list's end.
bool CReplayWindow::DropPending(bool toDiscards) {
  Model& m = m_Model;
  // With nothing pending this step is passed over and the call still succeeds, so callers need not
  // check first.
  if (toDiscards && m.pendingChair < 4 && m.pendingTile != 0) {
    if (m.discardCount[m.pendingChair] >= MAX_DISCARD) return false;
    m.discards[m.pendingChair][m.discardCount[m.pendingChair]++] = m.pendingTile;
    const WORD seat = SeatOf(m.pendingChair);
    if (m_pView && seat < kViewSeats) {
      m_pView->m_DiscardTiles[seat].AddTile(m.pendingTile);
      m_pView->SetDiscardArrow(seat);
    }
  }
  m.pendingChair = NO_SEAT;
  m.pendingTile = 0;
  return true;
}

// Plays a draw. Since nobody took the last discard, it now goes to its chair's discards. An item
// with tile 0 only passes the turn: hand and wall stay as they are.
bool CReplayWindow::PlaySendCard(const tagSendCardItem& item) {
  const int chair = item.wCurrentUser;
  if (chair >= 4 || !DropPending(true)) return false;
  m_Model.current = static_cast<WORD>(chair);
  if (item.cbTile != 0) {
    // A fifth copy or a hand already at MAX_HAND means the record does not fit the model; ShowHand
    // also relies on this limit, as it unpacks the counts into a MAX_HAND array.
    if (!IsSuitTile(item.cbTile) || m_Model.counts[chair][ToIndex(item.cbTile)] >= 4 || m_Model.HandCount(chair) >= MAX_HAND)
      return false;
    ++m_Model.counts[chair][ToIndex(item.cbTile)];
    m_Model.currentTile = item.cbTile;
    ShowHand(chair, true);
    TakeWallTile(item.cbWallEnd != 0);
  }
  if (m_pView) {
    const WORD seat = SeatOf(chair);
    m_pView->SetPrompt(seat == kOwnSeat ? 1 : 0, seat == kOwnSeat ? 0 : 1);
    m_pView->SetCurrentUser(seat);
  }
  return true;
}

bool CReplayWindow::PlayOutCard(const tagOutCardItem& item) {
  const int chair = item.wOutUser;
  // If the timeline opens with a discard, it must be the banker's, the one hand dealt 14 tiles.
  if (chair >= 4 || (m_nPosition == 0 && chair != m_Model.banker)) return false;
  if (!IsSuitTile(item.cbTile) || m_Model.counts[chair][ToIndex(item.cbTile)] == 0) return false;
  // The tile is only held as pending, since the next item may claim it. DropPending later files it
  // or drops it.
  m_Model.pendingChair = static_cast<WORD>(chair);
  m_Model.pendingTile = item.cbTile;
  --m_Model.counts[chair][ToIndex(item.cbTile)];
  m_Model.currentTile = 0;
  if (m_pView) {
    if (m_pView->m_ScoreWindow.GetSafeHwnd()) m_pView->m_ScoreWindow.ShowWindow(SW_HIDE);
    m_pView->SetUserAction(kAllSeats, 0);
    m_pView->SetOutTileInfo(SeatOf(chair), item.cbTile);
  }
  ShowHand(chair, false);
  return true;
}

bool CReplayWindow::PlayOperate(const tagOperateItem& item) {
  const int chair = item.wOperateUser;
  const BYTE tile = item.cbTile;
  if (chair >= 4 || !IsSuitTile(tile)) return false;
  // A claimed discard moves into a meld, so it must not land among the discards too. With action 0
  // it stays pending.
  if (item.cbAction != 0) DropPending(false);
  Model& m = m_Model;
  const WORD seat = SeatOf(chair);
  auto showMeld = [&](int index, bool backs) {
    if (!m_pView || seat >= kViewSeats) return;
    const tagMeldItem& meld = m.melds[chair][index];
    uint8_t tiles[4] = {};
    const int n = CGameRules::GetMeldTiles(meld.cbKind, meld.cbCenterTile, tiles);
    CMeldTiles& display = m_pView->m_MeldTiles[seat][index];
    display.m_cbBacks = backs ? 1 : 0;
    display.SetTiles(tiles, static_cast<WORD>(n));
  };
  // Tested before the peng, so a code with both bits set is played as a gang. The turn belongs to
  // nobody until the next draw item names a chair.
  if (item.cbAction & ACT_GANG) {
    m.current = NO_SEAT;
    int index = -1;
    // Looks for the chair's own peng of this tile. If there is one, it is turned into the gang in
    // place and keeps its index, and so its display; otherwise a new meld is added.
    for (int i = 0; i < m.meldCount[chair]; ++i)
      if (m.melds[chair][i].cbKind == ACT_MELD_PENG && m.melds[chair][i].cbCenterTile == tile) index = i;
    // A tile provided by another chair makes the meld public; one made wholly from the chair's own
    // hand is shown with its backs.
    const bool open = item.wProvideUser != item.wOperateUser;
    if (index < 0) {
      if (m.meldCount[chair] >= MAX_WEAVE) return false;  // a fifth meld
      index = m.meldCount[chair]++;
      m.melds[chair][index] = {item.cbAction, tile, static_cast<uint8_t>(open ? 1 : 0), item.wProvideUser};
    } else {
      m.melds[chair][index] = {item.cbAction, tile, 1, item.wProvideUser};
    }
    showMeld(index, m.melds[chair][index].cbPublic == 0);
    // Clearing the count fits each form: four tiles from the hand, three beside a claimed one, or
    // the single tile added to a peng.
    m.counts[chair][ToIndex(tile)] = 0;
    m.currentTile = 0;
    ShowHand(chair, false);
  } else if (item.cbAction & ACT_PENG) {
    // Two tiles come from the hand, the third is the claimed discard. A hand of 13 drops to 11, so
    // ShowHand sets one apart for the discard that follows.
    if (m.meldCount[chair] >= MAX_WEAVE || m.counts[chair][ToIndex(tile)] < 2) return false;
    m.current = static_cast<WORD>(chair);
    const int index = m.meldCount[chair]++;
    m.melds[chair][index] = {ACT_PENG, tile, 1, item.wProvideUser};
    showMeld(index, false);
    m.counts[chair][ToIndex(tile)] = static_cast<BYTE>(m.counts[chair][ToIndex(tile)] - 2);
    m.currentTile = 0;
    ShowHand(chair, true);
  }
  if (m_pView) {
    m_pView->SetUserAction(seat, item.cbAction);
    m_pView->SetOutTileInfo(kNoSeat, 0);
    m_pView->SetCurrentUser(m.current < 4 ? SeatOf(m.current) : kNoSeat);
  }
  return true;
}

bool CReplayWindow::PlayHu(const tagHuRecord& hu) {
  Model& m = m_Model;
  const BYTE tile = hu.cbHuTile;
  if (!IsSuitTile(tile) || hu.wProvideUser >= 4 || hu.wShowUser >= 4) return false;
  // Here the winning tile comes out of the provider's hand, where it may still be counted.
  if (hu.cbRobFill == 1) {
    m.counts[hu.wProvideUser][ToIndex(tile)] = 0;
    ShowHand(hu.wProvideUser, false);
  }
  // The winning tile is entered in the discards further down, so a pending discard is dropped and
  // not filed a second time.
  DropPending(false);
  std::int64_t scores[4] = {};
  // The record lists scores by chair, SetHuInfo takes them by view seat.
  for (int c = 0; c < 4; ++c) {
    const WORD s = SeatOf(c);
    if (s < kViewSeats) scores[s] = hu.lScoreChange[c];
  }
  // One record can name several winners; each gets its own mark and kind, but the winning tile is
  // entered just once, after the loop.
  for (int c = 0; c < 4; ++c) {
    if (hu.cbWinner[c] == 0) continue;
    const WORD seat = SeatOf(c);
    if (m_pView) {
      m_pView->SetHuInfo(seat, 0x40, scores, hu.wHuCode[c]);
      m_pView->SetUserAction(seat, 0x40);
    }
    // A winner who provided the tile drew it, so it still counts in that hand and must leave it
    // before it is shown among the discards.
    if (c == hu.wProvideUser && hu.cbRobFill == 0) {
      BYTE& count = m.counts[c][ToIndex(tile)];
      if (count > 0) --count;
      m.currentTile = 0;
      ShowHand(c, false);
    }
    if (seat == kOwnSeat) {
      m.ownWon = true;
      if (m_pView) m_pView->m_HandControl.SetWonFlag(true);
    }
  }
  const int show = hu.wShowUser;
  if (m.discardCount[show] >= MAX_DISCARD) return false;  // a 56th discard
  m.discards[show][m.discardCount[show]++] = tile;
  if (m_pView) {
    const WORD seat = SeatOf(show);
    if (seat < kViewSeats) {
      m_pView->m_DiscardTiles[seat].InsertHuTile(tile, 1);
      m_pView->MarkHuTile(seat);
    }
    m_pView->SetOutTileInfo(kNoSeat, 0);
    if (m_pView->m_ClaimWindow.GetSafeHwnd()) m_pView->m_ClaimWindow.ShowWindow(SW_HIDE);
  }
  return true;
}

// Shows the final scores and lays the other players' hands open from the record's final hands, not
// from the model. The own hand stays in the hand control. Phase 4 then makes the next Play load
// the record again.
void CReplayWindow::PlayGameEnd() {
  const CGameRecord& record = m_Recorder.Record();
  tagGameEndRecord end;
  record.GetGameEnd(end);
  KillTimer(IDT_REPLAY_STEP);
  if (m_pView) {
    CGameClientView& v = *m_pView;
    v.SetPrompt(0, 0);
    v.KillTimer(IDT_DICE);
    v.SetDiceState(0, 0);
    v.SetTingAvailable(0);
    tagScoreSummary summary;
    for (int c = 0; c < 4; ++c) {
      summary.wStatus[c] = end.wStatus[c];
      summary.lTotal[c] = end.lScore[c];
      const WORD seat = SeatOf(c);
      // The summary is kept by chair, but the record's users are looked up by view seat.
      if (const tagRecordUser* user = seat < kViewSeats ? record.GetUser(seat) : nullptr)
        std::memcpy(summary.szName[c], user->szName, std::min(sizeof(summary.szName[c]), sizeof(user->szName)) - 1);
    }
    v.m_ScoreSummary.SetScoreData(summary);
    if (end.cbHeaderKind == 0) v.m_ScoreWindow.ShowSaveButton(false);
    v.m_ScoreWindow.SetSummary(&v.m_ScoreSummary);
    for (int c = 0; c < 4; ++c) {
      const WORD seat = SeatOf(c);
      if (seat >= kViewSeats || seat == kOwnSeat) continue;
      v.m_TableTiles[seat].SetTiles(end.cbHand[c], std::min<WORD>(end.cbHandCount[c], RECORD_HAND));
    }
    v.ShowExchangeResetButton(false, SW_HIDE);
    v.ShowExchangeConfirmButton(false, SW_HIDE);
    v.ClearExchangeSelection();
    for (UINT t : {IDT_DISC_MARKER, IDT_ACTION, IDT_DICE, IDT_DICE_HIDE}) v.KillTimer(t);
  }
  m_nPhase = 4;
  m_bPaused = true;
  LayoutButtons();
  Redraw();
}

// Plays one timeline item. False means the record is broken and makes the callers end the program;
// running past the last item only stops the timer and counts as success.
bool CReplayWindow::StepTimeline() {
  const CGameRecord& record = m_Recorder.Record();
  if (m_nPosition >= record.GetTimelineCount()) {
    if (GetSafeHwnd()) KillTimer(IDT_REPLAY_STEP);
    m_nPosition = 0;
    return true;
  }
  tagTimelineItem item;
  if (!record.GetTimelineItem(m_nPosition, item)) return false;
  bool ok = true;
  switch (item.dwKind) {
    case TIMELINE_SEND_CARD: {
      tagSendCardItem e;
      // A timeline item holds just a kind and an index into that kind's own list. An index the
      // list refuses fails like a step that does not fit the table.
      ok = record.GetSendCard(item.dwIndex, e) && PlaySendCard(e);
      break;
    }
    case TIMELINE_OUT_CARD: {
      tagOutCardItem e;
      ok = record.GetOutCard(item.dwIndex, e) && PlayOutCard(e);
      break;
    }
    case TIMELINE_OPERATE: {
      tagOperateItem e;
      ok = record.GetOperate(item.dwIndex, e) && PlayOperate(e);
      break;
    }
    case TIMELINE_HU: {
      tagHuRecord e;
      ok = record.GetHu(item.dwIndex, e) && PlayHu(e);
      break;
    }
    case TIMELINE_GAME_END: PlayGameEnd(); break;
    default: break;  // other kinds are skipped
  }
  if (!ok) return false;
  // Advanced only after the item is played, because PlayOutCard recognises the opening discard by
  // position 0.
  ++m_nPosition;
  Redraw();
  return true;
}

}  // namespace morvane
