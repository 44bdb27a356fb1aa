/*
 * Turns the player's clicks, buttons and commands into requests, and keeps the game's state beside
 * the view that shows it. A board click comes from the view to OnBoardClick, which tries it as a
 * capture, a placement or a move; the rules object judges and applies the step first, then the
 * board is updated, and the request goes out after that. The current chair is the shared switch:
 * with no valid chair, MyTurn fails and the clocks stand still. Start, reset and a sent step all
 * clear it.
 */
#include "rivvel/app/GameClientDlg.h"

#include <algorithm>
#include <cstring>

#include "rivvel/app/OptionDialog.h"
#include "rivvel/controls/RecordViewer.h"

namespace rivvel {

namespace {

constexpr UINT kTunes[] = {kMusicTune};
constexpr int kMusicVolume = 60;

}  // namespace

// The base receives the view's address before the view member is constructed, so the pointer can
// be kept there but the view not used until this class's members exist.
CGameClientDlg::CGameClientDlg() : CClientDlgBase(&m_GameClientView, {kTitle, 128, 1440, 900}) { m_nBackMusic = 1; }

CGameClientDlg::~CGameClientDlg() = default;

const MessageMap* CGameClientDlg::GetMessageMap() const {
  static const MessageMap map = MessageMap(CClientDlgBase::GetMessageMap())
                                    .On(IDM_START, &CGameClientDlg::OnStart)
                                    .On(IDM_REGRET, &CGameClientDlg::OnRegret)
                                    .On(IDM_DRAW, &CGameClientDlg::OnDraw)
                                    .On(IDM_GIVE_UP, &CGameClientDlg::OnGiveUp)
                                    .On(IDM_SWAP, &CGameClientDlg::OnSwap)
                                    .On(IDM_SHOW_NUMBERS, &CGameClientDlg::OnShowNumbers)
                                    .On(IDM_SAVE_RECORD, &CGameClientDlg::OnSaveRecord)
                                    .On(IDM_OPEN_VIEWER, &CGameClientDlg::OnOpenViewer)
                                    .On(IDM_REGRET_ANSWER, &CGameClientDlg::OnRegretAnswer)
                                    .On(IDM_DRAW_ANSWER, &CGameClientDlg::OnDrawAnswer)
                                    .On(IDM_BOARD_CLICK, &CGameClientDlg::OnBoardClick);
  return &map;
}

// ---- frame hooks -------------------------------------------------------------------------

bool CGameClientDlg::InitGameClient() {
  StartMusic(kTunes, kMusicOption);
  if (m_nBackMusic == 1) SetMusicVolume(kMusicVolume);
  ShowTitleAndIcon();
  m_bDoubleClick = kDoubleClickOption.Read() != 0;
  m_bShowNumbers = kShowNumbersOption.Read() != 0;
  m_GameClientView.m_Board.SetDoubleClick(m_bDoubleClick);
  m_GameClientView.m_Board.SetShowNumbers(m_bShowNumbers);
  return true;
}

void CGameClientDlg::ResetGameClient() {
  // With no black chair ColourOf answers white for every real chair, so colours mean nothing until
  // one is set.
  m_wBlackChair = m_wCurrentChair = INVALID_CHAIR;
  m_bCapturePending = m_bWaiting = false;
  m_cbMillFlag = 0;
  m_cbPhase = PHASE_PLACING;
  m_cbTargetX = m_cbTargetY = m_cbSelX = m_cbSelY = kNoCoord;
  std::fill(std::begin(m_wClock), std::end(m_wClock), WORD{0});
  m_GameRules.Reset();
}

void CGameClientDlg::ShowGameOptions() {
  common::CSoundMusicDialog dialog(kOptionIds, this);
  dialog.m_bEnableSound = IsEnableSound() ? 1 : 0;
  if (!RunOptionDialog(dialog)) return;
  if (m_nBackMusic == 1) SetMusicVolume(kMusicVolume);
}

// ---- helpers -------------------------------------------------------------------------------

void CGameClientDlg::Send(const Request& request) {
  if (IsLookonMode()) return;
  SendData(request.wSubCmd, request.cbData.data(), static_cast<WORD>(request.cbData.size()));
}

void CGameClientDlg::SetButtons(BOOL regret, BOOL draw, BOOL giveUp) {
  CGameClientView& view = m_GameClientView;
  if (view.m_btRegret.GetSafeHwnd()) view.m_btRegret.EnableWindow(regret);
  if (view.m_btDraw.GetSafeHwnd()) view.m_btDraw.EnableWindow(draw);
  if (view.m_btGiveUp.GetSafeHwnd()) view.m_btGiveUp.EnableWindow(giveUp);
}

void CGameClientDlg::RedrawBoard() {
  BYTE cells[kCellCount], numbers[kCellCount];
  for (int x = 0; x < kGridSize; ++x)
    for (int y = 0; y < kGridSize; ++y) {
      // Points are stored by x first: (2, 3) goes to 2 * 7 + 3 = 17, which ClickCapture splits
      // back into 17 / 7 = 2 and 17 % 7 = 3.
      cells[x * 7 + y] = m_GameRules.GetCellColor(x, y);
      numbers[x * 7 + y] = m_GameRules.GetMoveNumber(x, y);
    }
  CBoardControl& board = m_GameClientView.m_Board;
  board.SetCells(cells, numbers);
  const tagStepRecord* last = m_GameRules.GetLastStep();
  if (last == nullptr)
    board.SetLastMove(kNoCoord, kNoCoord);
  else if (last->cbKind == STEP_MOVE)
    board.SetLastMove(last->cbToX, last->cbToY);
  else
    board.SetLastMove(last->cbPointX, last->cbPointY);
}

void CGameClientDlg::GiveBoardToPlayer() {
  ActiveGameFrame();
  m_GameClientView.m_Board.SetInputEnabled(true);
}

void CGameClientDlg::Refuse(const char* text) {
  InsertSystemString(text);
  PlayEffect("INVALID_PLACE");
}

void CGameClientDlg::ClearSelection() {
  m_cbTargetX = m_cbTargetY = m_cbSelX = m_cbSelY = kNoCoord;
  m_GameClientView.m_Board.SetSelected(kNoCoord, kNoCoord);
}

// Clearing the current chair makes MyTurn fail and stops the countdown in OnTimer, so no second
// step can be made before a chair is set again; m_bWaiting blocks clicks on its own as well.
void CGameClientDlg::StepSent() {
  m_bWaiting = true;
  m_wCurrentChair = INVALID_CHAIR;
  m_GameClientView.m_Board.SetInputEnabled(false);
}

// ---- the player's clicks ---------------------------------------------------------------

LRESULT CGameClientDlg::OnBoardClick(WPARAM wx, LPARAM ly) {
  // The cast makes a negative ly a huge unsigned value, so one comparison refuses it along with
  // values that are too large.
  if (!MyTurn() || m_bWaiting || wx >= kGridSize || static_cast<WPARAM>(ly) >= kGridSize) return 0;
  const BYTE x = static_cast<BYTE>(wx), y = static_cast<BYTE>(ly);
  m_cbTargetX = x;
  m_cbTargetY = y;
  // A capture can be owed in either phase, so it is tested before the phase; otherwise the click
  // would be taken as a placement or a move.
  if (m_bCapturePending)
    ClickCapture(x, y);
  else if (m_cbPhase == PHASE_PLACING)
    ClickPlace(x, y);
  else
    ClickMove(x, y);
  return 0;
}

void CGameClientDlg::ClickCapture(BYTE x, BYTE y) {
  // The rules decide and apply the capture in one call. On refusal the pending flag stays set, so
  // the next click is tried as a capture again.
  if (!m_GameRules.CapturePiece(x, y, MyColour())) {
    Refuse("非法操作");
    return;
  }
  StepSent();
  m_bCapturePending = false;
  CBoardControl& board = m_GameClientView.m_Board;
  board.SetPiece(x, y, 0, 0);
  board.SetLastMove(x, y);
  if (m_cbPhase == PHASE_PLACING) {
    BYTE marks[kCellCount];
    for (int i = 0; i < kCellCount; ++i) marks[i] = m_GameRules.GetCaptureMark(i / 7, i % 7);
    board.SetCaptureMarks(marks);
  }
  m_GameClientView.SetCaptureImage(false);
  PlayEffect("PLACE_CHESS");
  Send(BuildCapturePiece(x, y));
}

void CGameClientDlg::ClickPlace(BYTE x, BYTE y) {
  const BYTE colour = MyColour();
  // The rules hand back the new piece's move number, with 0 kept for a refused point, so the board
  // has not been touched when Refuse is called.
  const BYTE number = m_GameRules.PlacePiece(x, y, colour);
  if (number == 0) {
    Refuse("不能在此点放棋");
    return;
  }
  StepSent();
  CBoardControl& board = m_GameClientView.m_Board;
  board.SetPiece(x, y, colour, number);
  board.SetLastMove(x, y);
  m_GameClientView.SetPiecesLeft(ViewSeat(GetMeChairID()),
                                 static_cast<BYTE>(kMaxPlaced - m_GameRules.GetPlacedCount(colour)));
  if (m_GameRules.GetStepCount(colour) >= 1) m_GameClientView.m_btRegret.EnableWindow(TRUE);
  PlayEffect("PLACE_CHESS");
  Send(BuildPlacePiece(x, y));
}

// Works over two clicks: a click on an own piece chooses it or changes the choice, and a click
// elsewhere tries to move the chosen piece there.
void CGameClientDlg::ClickMove(BYTE x, BYTE y) {
  const BYTE colour = MyColour();
  CBoardControl& board = m_GameClientView.m_Board;
  const bool selected = m_cbSelX != kNoCoord;
  const bool own = m_GameRules.GetCellColor(x, y) == colour;
  // Must come before the test for an own piece: the chosen piece is also an own piece and would
  // otherwise just be chosen again.
  if (selected && x == m_cbSelX && y == m_cbSelY) {  // the chosen piece again: nothing chosen
    ClearSelection();
    board.SetInputEnabled(true);
    return;
  }
  if (own) {
    m_cbSelX = x;
    m_cbSelY = y;
    board.SetSelected(x, y);
    return;
  }
  const BYTE fromX = m_cbSelX, fromY = m_cbSelY;
  // The order matters: with nothing chosen the rules are not asked about kNoCoord, and MovePiece,
  // which changes their state, runs only after the neighbour test returned 1.
  if (!selected || m_GameRules.IsNeighbourMove(fromX, fromY, colour, x, y) != 1 ||
      !m_GameRules.MovePiece(fromX, fromY, colour, x, y)) {
    Refuse("不能移动");
    ClearSelection();
    board.SetInputEnabled(true);
    return;
  }
  RedrawBoard();
  StepSent();
  board.SetMoveMarks(fromX, fromY, x, y);
  board.SetPiece(fromX, fromY, 0, 0);
  board.SetPiece(x, y, colour, colour);
  board.SetLastMove(x, y);
  PlayEffect("PLACE_CHESS");
  Send(BuildMovePiece(fromX, fromY, x, y));
  ClearSelection();
}

// ---- the player's requests ---------------------------------------------------------------

LRESULT CGameClientDlg::OnStart(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;
  m_wBlackChair = m_wCurrentChair = INVALID_CHAIR;
  m_GameRules.Reset();
  m_GameRules.InitLineTables();
  m_bCapturePending = m_bWaiting = false;
  m_cbMillFlag = 0;
  m_cbPhase = PHASE_PLACING;
  CGameClientView& view = m_GameClientView;
  view.m_Board.Clear();
  view.m_btStart.EnableWindow(FALSE);
  if (view.m_ScoreWindow.GetSafeHwnd()) view.m_ScoreWindow.ShowWindow(SW_HIDE);
  for (WORD seat = 0; seat < kViewSeats; ++seat) view.SetPiecesLeft(seat, kMaxPlaced);
  view.SetPhaseImage(0);
  view.SetCaptureImage(false);
  // The start countdown closes the window when it reaches zero, so it has to stop once the player
  // is ready.
  KillGameTimer(IDI_START_GAME);
  // Sent last, when the rules, board and flags are already fresh, so that nothing of the old game
  // is left when the next one begins.
  SendUserReady(nullptr, 0);
  return 0;
}

LRESULT CGameClientDlg::OnRegret(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;
  Send(BuildRegretRequest());
  m_GameClientView.m_btRegret.EnableWindow(FALSE);
  InsertSystemString("正在等待对家回应 [ 悔棋 ] 请求...");
  return 0;
}

LRESULT CGameClientDlg::OnDraw(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;
  if (MessageBox("你确实要 [ 和棋 ] 吗？", kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return 0;
  // The message box handles messages while it is open, so the game may have ended or the turn been
  // cleared before the answer; then nothing is sent.
  if (m_wCurrentChair == INVALID_CHAIR) return 0;
  Send(BuildDrawRequest());
  m_GameClientView.m_btDraw.EnableWindow(FALSE);
  InsertSystemString("正在等待对家回应 [ 和棋 ] 请求...");
  return 0;
}

LRESULT CGameClientDlg::OnGiveUp(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;
  if (MessageBox("你确实要 [ 认输 ] 吗？", kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return 0;
  if (m_wCurrentChair == INVALID_CHAIR) return 0;
  Send(BuildGiveUp());
  SetButtons(FALSE, FALSE, FALSE);
  m_GameClientView.m_Board.SetInputEnabled(false);
  return 0;
}

LRESULT CGameClientDlg::OnSwap(WPARAM, LPARAM) {
  if (IsLookonMode()) return 0;
  if (MessageBox("你确实要与黑棋 [ 交换 ] 吗？", kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return 0;
  if (m_wCurrentChair == INVALID_CHAIR) return 0;
  Send(BuildSwapColor());
  m_GameClientView.m_Board.SetInputEnabled(false);
  return 0;
}

LRESULT CGameClientDlg::OnRegretAnswer(WPARAM yes, LPARAM) {
  if (IsLookonMode()) return 0;
  Send(BuildRegretAnswer(yes == 1));
  if (yes == 1) {
    // Agreeing stops the turn and the clocks at once; a refusal leaves both as they are.
    m_wCurrentChair = INVALID_CHAIR;
    m_GameClientView.m_Board.SetInputEnabled(false);
  }
  return 0;
}

LRESULT CGameClientDlg::OnDrawAnswer(WPARAM yes, LPARAM) {
  if (IsLookonMode()) return 0;
  Send(BuildDrawAnswer(yes == 1));
  return 0;
}

LRESULT CGameClientDlg::OnShowNumbers(WPARAM, LPARAM) {
  m_bShowNumbers = !m_bShowNumbers;
  m_GameClientView.m_Board.SetShowNumbers(m_bShowNumbers);
  kShowNumbersOption.Write(m_bShowNumbers ? 1 : 0);
  InsertSystemString(m_bShowNumbers ? "设置为显示棋子手数" : "设置为隐藏棋子手数");
  return 0;
}

LRESULT CGameClientDlg::OnSaveRecord(WPARAM, LPARAM) {
  SaveRecordFile();
  return 0;
}

bool CGameClientDlg::SaveRecordFile() {
  if (!SaveRecordWithDialog(this, m_GameRules.GetHistory())) return false;
  InsertSystemString("Rivvel游戏“棋谱记录”保存成功");
  return true;
}

LRESULT CGameClientDlg::OnOpenViewer(WPARAM, LPARAM) {
  // The viewer works from a pointer to the live rules. m_GameRules is declared before the view in
  // this class, so it is destroyed after it.
  m_GameClientView.OpenRecordViewer(&m_GameRules);
  return 0;
}

// ---- clocks and countdowns -----------------------------------------------------------------

void CGameClientDlg::OnTimer(UINT_PTR id) {
  if (id != IDI_CLOCK) {
    CClientDlgBase::OnTimer(id);
    return;
  }
  if (!IsValidChair(m_wCurrentChair)) return;
  WORD& clock = m_wClock[m_wCurrentChair];
  // The clock is unsigned, so a decrement at 0 would wrap to 65535.
  if (clock > 0) --clock;
  m_GameClientView.SetClock(ViewSeat(m_wCurrentChair), clock);
  if (!MyTurn()) return;
  // Each client gives up only for its own player: the tick that takes the clock from 1 to 0 sends
  // the request, while 30 down to 1 gives the warning sound.
  if (clock == 0) {
    Send(BuildGiveUp());
    SetButtons(FALSE, FALSE, FALSE);
    m_GameClientView.m_Board.SetInputEnabled(false);
  } else if (clock <= 30) {
    PlayEffect("GAME_WARN");
  }
}

bool CGameClientDlg::OnSeatTimer(WORD chair, UINT secondsLeft, UINT timerId) {
  if (timerId != IDI_START_GAME || !IsMe(chair) || IsLookonMode()) return false;
  if (secondsLeft == 0) {
    // Posted rather than called, so this handler returns before the window closes.
    PostMessage(WM_CLOSE);
    return false;
  }
  if (secondsLeft <= 10) PlayEffect("GAME_WARN");
  return true;
}

}  // namespace rivvel
