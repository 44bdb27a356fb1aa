// The mill dialog's server messages and scenes.
#include <algorithm>
#include <cstring>
#include <variant>

#include "common/client/RecordDispatch.h"
#include "rivvel/app/GameClientDlg.h"

namespace rivvel {

namespace {

void CopyMarks(const std::uint8_t (&from)[kCellCount], BYTE (&to)[kCellCount]) { std::memcpy(to, from, sizeof(to)); }

}  // namespace

// ReadServerMessage decodes the bytes into `record`, and the generic lambda passes the decoded
// value to the Handle overload for its type, so a new record type needs an overload. The handlers
// return true even when they find nothing to do.
bool CGameClientDlg::OnGameCommand(WORD sub, const void* data, WORD size) {
  ServerRecord record;
  return common::DispatchRecord(ReadServerMessage(sub, data, size, record), record,
                                [this](const auto& r) { return Handle(r); });
}

bool CGameClientDlg::OnGameScene(BYTE status, bool watching, const void* data, WORD size) {
  SceneRecord record;
  const bool ok = common::DispatchRecord(ReadScene(status, data, size, record), record,
                                         [this, watching](const auto& r) { return Restore(r, watching); });
  m_GameClientView.UpdateGameView(nullptr);
  return ok;
}

// ---- scenes ----------------------------------------------------------------------------------

bool CGameClientDlg::Restore(const tagSceneFree& r, bool watching) {
  // ViewSeat is asked only about a valid black chair; an unset one goes to the view as kNoSeat.
  SetGameStatus(GS_FREE);
  m_wBlackChair = r.wBlackChair;
  m_wCurrentChair = r.wBlackChair;
  m_GameClientView.SetBlackSeat(IsValidChair(m_wBlackChair) ? ViewSeat(m_wBlackChair) : kNoSeat);
  if (!watching) {
    m_GameClientView.m_btStart.EnableWindow(TRUE);
    m_GameClientView.m_btStart.SetFocus();
    SetGameTimer(GetMeChairID(), IDI_START_GAME, kStartSeconds);
  }
  return true;
}

// Rebuilds a running game in order: turn and phase, then the rules, then the board and panel, with
// RedrawBoard once the rules hold the position. Own buttons, open requests and input are left out
// for a watcher.
bool CGameClientDlg::Restore(const tagScenePlay& r, bool watching) {
  SetGameStatus(GS_PLAYING);
  CGameClientView& view = m_GameClientView;
  m_wBlackChair = r.wBlackChair;
  m_wCurrentChair = r.wCurrentChair;
  m_cbMillFlag = r.cbMillFlag;
  m_cbPhase = r.cbPhase;
  m_bCapturePending = r.cbCapturePending != 0;
  m_bWaiting = false;
  std::copy(std::begin(r.wClock), std::end(r.wClock), m_wClock);
  m_GameRules.SetLineTables(r.Lines.cbLineTable[0], r.Lines.cbLineTable[1], r.Lines.cbLineCount[0],
                            r.Lines.cbLineCount[1]);
  // The record counts pieces in hand by chair, while SetBoard takes pieces placed by colour, so
  // count and index are both converted. With 4 left the entry is kMaxPlaced - 4; a count above
  // kMaxPlaced is clamped and gives 0 instead of wrapping round in the unsigned byte.
  uint8_t placed[2];
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
    placed[ColourOf(chair) - 1] = static_cast<uint8_t>(kMaxPlaced - std::min<int>(r.cbLeftCount[chair], kMaxPlaced));
  m_GameRules.SetBoard(r.cbCellColor, r.cbRulesCaptureMark, placed);
  BYTE marks[kCellCount];
  CopyMarks(r.cbCaptureMark, marks);
  view.m_Board.SetCaptureMarks(marks);
  view.m_Board.SetPhase(m_cbPhase, m_cbMillFlag);
  view.SetTimePerSide(r.wTimePerSide);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    view.SetClock(ViewSeat(chair), m_wClock[chair]);
    view.SetPiecesLeft(ViewSeat(chair), r.cbLeftCount[chair]);
  }
  view.SetBlackSeat(ViewSeat(m_wBlackChair));
  view.SetPhaseImage(m_cbPhase == PHASE_PLACING ? 1 : 2);
  RedrawBoard();
  if (!watching) {
    const WORD me = GetMeChairID();
    const WORD other = static_cast<WORD>((me + 1) % GAME_PLAYER);
    // Flags stand under the chair that made the request: an own open request keeps its button off,
    // while one of the opponent's opens the answer window.
    const std::uint16_t mine = r.wRequestFlags[me], theirs = r.wRequestFlags[other];
    const bool mySteps = m_GameRules.GetStepCount(MyColour()) > 0;
    SetButtons(mySteps && (mine & REQUEST_REGRET) == 0, (mine & REQUEST_DRAW) == 0, TRUE);
    if (theirs & REQUEST_DRAW) view.ShowDrawRequest();
    if (theirs & REQUEST_REGRET) view.ShowRegretRequest();
    if (IsMe(m_wCurrentChair)) {
      view.SetCaptureImage(m_bCapturePending);
      GiveBoardToPlayer();
    }
  }
  SetTimer(IDI_CLOCK, 1000, nullptr);
  return true;
}

// ---- start and end -----------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagGameStart& r) {
  // Black moves first, so the turn starts at the black chair, and both clocks start at the full
  // time per side.
  SetGameStatus(GS_PLAYING);
  CGameClientView& view = m_GameClientView;
  m_bWaiting = m_bCapturePending = false;
  m_cbMillFlag = 0;
  m_cbPhase = PHASE_PLACING;
  ClearSelection();
  m_wBlackChair = r.wBlackChair;
  m_wCurrentChair = r.wBlackChair;
  std::fill(std::begin(m_wClock), std::end(m_wClock), r.wTimePerSide);
  view.SetTimePerSide(r.wTimePerSide);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    view.SetClock(ViewSeat(chair), r.wTimePerSide);
    view.SetPiecesLeft(ViewSeat(chair), kMaxPlaced);
  }
  m_GameRules.Reset();
  m_GameRules.InitLineTables();
  if (view.m_ScoreWindow.GetSafeHwnd()) view.m_ScoreWindow.ShowWindow(SW_HIDE);
  view.SetBlackSeat(ViewSeat(m_wBlackChair));
  view.m_Board.SetPhase(PHASE_PLACING, 0);
  if (IsLookonMode()) view.m_Board.Clear();
  view.SetPhaseImage(1);
  if (!IsLookonMode()) {
    view.m_btStart.EnableWindow(FALSE);
    // The arguments are regret, draw and give up, in that order. Nothing has been played yet, so
    // regret starts disabled.
    SetButtons(FALSE, TRUE, TRUE);
    if (IsMe(m_wCurrentChair)) GiveBoardToPlayer();
  }
  SetTimer(IDI_CLOCK, 1000, nullptr);
  PlayEffect("GAME_START");
  return true;
}

// Takes turn and input away first, then shows the result, and last gets a seated player ready for
// the next game.
bool CGameClientDlg::Handle(const tagGameEnd& r) {
  SetGameStatus(GS_FREE);
  CGameClientView& view = m_GameClientView;
  m_wCurrentChair = INVALID_CHAIR;
  m_bWaiting = m_bCapturePending = false;
  SetButtons(FALSE, FALSE, FALSE);
  view.m_Board.SetInputEnabled(false);
  view.SetCaptureImage(false);
  if (IsLookonMode())
    PlayEffect("GAME_END");
  else
    PlayEffect(IsMe(r.wWinChair) ? "GAME_WIN" : "GAME_LOST");
  tagScoreEntry entries[2] = {};
  // Black is listed first: with black in chair 1 the order is 1, 0. Without a valid black chair
  // the order is 0, 1.
  const WORD black = IsValidChair(m_wBlackChair) ? m_wBlackChair : 0;
  const WORD chairs[2] = {black, static_cast<WORD>((black + 1) % GAME_PLAYER)};
  for (int i = 0; i < 2; ++i) {
    entries[i].lScore = r.lScore[chairs[i]];
    if (const tagUserData* user = GetUserData(chairs[i]))
      std::memcpy(entries[i].szName, user->szName, std::min(sizeof(entries[i].szName), sizeof(user->szName)));
  }
  view.m_ScoreWindow.SetScores(entries);
  if (!IsLookonMode()) {
    ActiveGameFrame();
    view.m_btStart.EnableWindow(TRUE);
    view.m_btStart.SetFocus();
    for (CRequestDlg* request : {&view.m_DrawRequest, &view.m_RegretRequest})
      if (request->GetSafeHwnd()) request->DestroyWindow();
  }
  KillTimer(IDI_CLOCK);
  if (!IsLookonMode()) SetGameTimer(GetMeChairID(), IDI_START_GAME, kStartSeconds);
  return true;
}

// ---- steps -------------------------------------------------------------------------------

void CGameClientDlg::ShowMovingPhase() {
  // Wipes the marks along with changing the image, so a caller that copies marks from a record
  // must do that before calling this.
  const BYTE none[kCellCount] = {};
  m_GameClientView.m_Board.SetCaptureMarks(none);
  m_GameClientView.SetPhaseImage(2);
}

// Last part of each step handler, called once m_wCurrentChair holds the next chair. The server's
// line tables replace the local ones before the turn test, so watchers and the waiting player get
// them too. A false capturePending leaves the flag and image as they are.
void CGameClientDlg::FinishStep(const tagLineTables& lines, bool capturePending) {
  m_GameRules.SetLineTables(lines.cbLineTable[0], lines.cbLineTable[1], lines.cbLineCount[0], lines.cbLineCount[1]);
  if (!MyTurn()) return;
  if (capturePending) {
    m_bCapturePending = true;
    m_GameClientView.SetCaptureImage(true);
  }
  GiveBoardToPlayer();
}

bool CGameClientDlg::Handle(const tagPlacePiece& r) {
  CGameClientView& view = m_GameClientView;
  m_wCurrentChair = r.wNextChair;
  std::copy(std::begin(r.wClock), std::end(r.wClock), m_wClock);
  m_cbPhase = r.cbPhase;
  m_cbMillFlag = r.cbMillFlag;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    view.SetPiecesLeft(ViewSeat(chair), r.cbLeftCount[chair]);
    view.SetClock(ViewSeat(chair), m_wClock[chair]);
  }
  view.m_Board.SetPhase(m_cbPhase, m_cbMillFlag);
  if (m_cbPhase == PHASE_MOVING) ShowMovingPhase();
  m_bWaiting = false;
  // A player's own step is already in the local rules when the server confirms it, so applying it
  // again would play it twice. A watcher has nothing applied in advance and takes the steps of
  // both sides.
  if (!IsMe(r.wPlaceChair) || IsLookonMode()) {
    const BYTE colour = ColourOf(r.wPlaceChair);
    // PlacePiece returns the piece's number, or 0 when nothing was placed; the board then stays
    // unchanged, though the sound still plays.
    if (const BYTE number = m_GameRules.PlacePiece(r.cbX, r.cbY, colour)) {
      view.m_Board.SetPiece(r.cbX, r.cbY, colour, number);
      view.m_Board.SetLastMove(r.cbX, r.cbY);
    }
    PlayEffect("PLACE_CHESS");
  }
  FinishStep(r.Lines, m_cbMillFlag != 0);
  return true;
}

bool CGameClientDlg::Handle(const tagCapturePiece& r) {
  CGameClientView& view = m_GameClientView;
  m_wCurrentChair = r.wNextChair;
  std::copy(std::begin(r.wClock), std::end(r.wClock), m_wClock);
  m_cbPhase = r.cbPhase;
  // The mill flag carries a capture still due, so a non-zero value keeps the board treating clicks
  // as captures in the moving phase too.
  m_cbMillFlag = r.cbCapturePending;
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) view.SetClock(ViewSeat(chair), m_wClock[chair]);
  BYTE marks[kCellCount];
  CopyMarks(r.cbCaptureMark, marks);
  view.m_Board.SetCaptureMarks(marks);
  view.m_Board.SetPhase(m_cbPhase, m_cbMillFlag);
  // Must follow SetCaptureMarks above: when the record brings the moving phase, the marks just
  // copied have to be wiped.
  if (m_cbPhase == PHASE_MOVING) ShowMovingPhase();
  m_bWaiting = false;
  if (!IsMe(r.wCaptureChair) || IsLookonMode()) {
    // The colour given is the capturer's, not that of the piece removed; the board cell is then
    // emptied with colour 0.
    if (m_GameRules.CapturePiece(r.cbX, r.cbY, ColourOf(r.wCaptureChair))) {
      view.m_Board.SetPiece(r.cbX, r.cbY, 0, 0);
      view.m_Board.SetLastMove(r.cbX, r.cbY);
    }
    PlayEffect("PLACE_CHESS");
  }
  FinishStep(r.Lines, r.cbCapturePending != 0);
  return true;
}

bool CGameClientDlg::Handle(const tagMovePiece& r) {
  CGameClientView& view = m_GameClientView;
  // Only turn, mill flag, step and line tables are taken from this record; m_cbPhase keeps its
  // earlier value, and the clocks are not refreshed here.
  m_wCurrentChair = r.wNextChair;
  m_cbMillFlag = r.cbMillFlag;
  view.m_Board.SetPhase(m_cbPhase, m_cbMillFlag);
  m_bWaiting = false;
  if (!IsMe(r.wMoveChair) || IsLookonMode()) {
    const BYTE colour = ColourOf(r.wMoveChair);
    if (m_GameRules.MovePiece(r.cbFromX, r.cbFromY, colour, r.cbToX, r.cbToY)) {
      view.m_Board.SetPiece(r.cbFromX, r.cbFromY, 0, 0);
      view.m_Board.SetPiece(r.cbToX, r.cbToY, colour, 1);
      view.m_Board.SetMoveMarks(r.cbFromX, r.cbFromY, r.cbToX, r.cbToY);
      view.m_Board.SetLastMove(r.cbToX, r.cbToY);
    }
    PlayEffect("PLACE_CHESS");
  }
  FinishStep(r.Lines, m_cbMillFlag != 0);
  return true;
}

void CGameClientDlg::ApplyHistoryStep(const tagStepRecord& step) {
  switch (step.cbKind) {
    case STEP_PLACE: m_GameRules.PlacePiece(step.cbPointX, step.cbPointY, step.cbColor); break;
    case STEP_CAPTURE: m_GameRules.CapturePiece(step.cbPointX, step.cbPointY, step.cbColor); break;
    case STEP_MOVE: m_GameRules.MovePiece(step.cbFromX, step.cbFromY, step.cbColor, step.cbToX, step.cbToY); break;
    default: break;
  }
}

namespace {

bool SameCells(const CGameRules& a, const CGameRules& b) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (a.GetCellColor(x, y) != b.GetCellColor(x, y)) return false;
  return true;
}

bool HasPieces(const CGameRules& rules) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (rules.GetCellColor(x, y) != kColorNone) return true;
  return false;
}

}  // namespace

bool CGameClientDlg::Handle(const tagGameHistory& r) {
  if (r.Steps.empty()) return true;
  // With steps already in the history, or with an empty board, there is no bare position to
  // protect, so the steps are simply added to what is there.
  if (!m_GameRules.GetHistory().empty() || !HasPieces(m_GameRules)) {
    for (const tagStepRecord& step : r.Steps) ApplyHistoryStep(step);
    RedrawBoard();
    return true;
  }
  // A scene laid the position down without its steps: the steps are replayed
  // from an empty board and kept when they lead to the scene's position;
  // otherwise the scene's position stands.
  const CGameRules scene = m_GameRules;
  // `scene` is a full copy of the rules, so falling back restores more than the cells. Keeping the
  // replay matters for regret, which can undo no more steps than the history holds.
  m_GameRules.Reset();
  m_GameRules.InitLineTables();
  for (const tagStepRecord& step : r.Steps) ApplyHistoryStep(step);
  if (!SameCells(m_GameRules, scene)) m_GameRules = scene;
  RedrawBoard();
  return true;
}

// ---- regret, draw, swap ---------------------------------------------------------------------

bool CGameClientDlg::Handle(const tagRegretRequest&) {
  m_GameClientView.ShowRegretRequest();
  return true;
}

bool CGameClientDlg::Handle(const tagDrawRequest&) {
  m_GameClientView.ShowDrawRequest();
  return true;
}

bool CGameClientDlg::Handle(const tagRegretFailed& r) {
  if (r.cbReason == REGRET_TOO_MANY) {
    InsertSystemString("由于你的 [ 悔棋 ] 请求次数过多，悔棋失败");
  } else if (r.cbReason == REGRET_REFUSED) {
    InsertSystemString("对家不同意你 [ 悔棋 ]");
    if (!IsLookonMode() && m_GameRules.GetStepCount(MyColour()) > 0) m_GameClientView.m_btRegret.EnableWindow(TRUE);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagRegretResult& r) {
  CGameClientView& view = m_GameClientView;
  std::copy(std::begin(r.wClock), std::end(r.wClock), m_wClock);
  std::size_t steps = r.wStepCount;
  // The server's count leaves out an unconfirmed step: with wStepCount 2 and one such step here, 3
  // are undone.
  if (m_bWaiting) {  // the player's own step had not come back: it goes too
    m_bWaiting = false;
    ++steps;
  }
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
    view.SetPiecesLeft(ViewSeat(chair), r.cbLeftCount[chair]);
    view.SetClock(ViewSeat(chair), m_wClock[chair]);
  }
  if (r.cbPhase == PHASE_PLACING) {
    BYTE marks[kCellCount];
    CopyMarks(r.cbCaptureMark, marks);
    view.m_Board.SetCaptureMarks(marks);
    view.SetPhaseImage(1);
  } else {
    ShowMovingPhase();
  }
  // Clamped because the history can be shorter than the game after a scene. The redraw and the
  // step count below need the undo done first.
  m_GameRules.UndoSteps(std::min(steps, m_GameRules.GetHistory().size()));
  ClearSelection();
  RedrawBoard();
  m_wCurrentChair = r.wNextChair;
  m_cbPhase = r.cbPhase;
  view.m_Board.SetPhase(m_cbPhase, 0);
  // Input goes off in every case first; the branch below hands the board back on the own turn
  // only, and MyTurn needs the new m_wCurrentChair.
  view.m_Board.SetInputEnabled(false);
  if (MyTurn()) {
    m_bCapturePending = r.cbCapturePending != 0;
    view.SetCaptureImage(m_bCapturePending);
    GiveBoardToPlayer();
  }
  if (!IsLookonMode()) {
    // With no own step left the button goes off for either player. Otherwise only the one who
    // asked gets it back; the opponent's button keeps its state.
    const bool mySteps = m_GameRules.GetStepCount(MyColour()) > 0;
    if (!mySteps)
      view.m_btRegret.EnableWindow(FALSE);
    else if (IsMe(r.wRegretChair))
      view.m_btRegret.EnableWindow(TRUE);
  }
  return true;
}

bool CGameClientDlg::Handle(const tagDrawRefused&) {
  if (!IsLookonMode()) m_GameClientView.m_btDraw.EnableWindow(TRUE);
  InsertSystemString("对家不同意你 [ 和棋 ]");
  return true;
}

// The turn goes to the former black chair, now white: with black in chair 0, the turn becomes 0
// and black becomes 1. The turn must therefore be taken before m_wBlackChair changes, and the
// player who is not black gets the board.
bool CGameClientDlg::Handle(const tagSwapColor&) {
  if (!IsValidChair(m_wBlackChair)) return true;
  m_wCurrentChair = m_wBlackChair;
  m_wBlackChair = static_cast<WORD>((m_wBlackChair + 1) % GAME_PLAYER);
  InsertSystemString("[ 黑棋方 ] 与 [ 白棋方 ] 对换了");
  m_GameClientView.SetBlackSeat(ViewSeat(m_wBlackChair));
  if (!IsLookonMode() && !IsMe(m_wBlackChair)) GiveBoardToPlayer();
  return true;
}

}  // namespace rivvel
