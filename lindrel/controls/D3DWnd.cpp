// The board window's play side: selections, links and combos, items, the
// countdown, practice boards, the setters the dialog uses, and the tick.

#include "lindrel/controls/D3DWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lindrel/controls/ControlMessages.h"
#include "lindrel/controls/PracticeMasks.h"
#include "win/winbase.h"
#include "win/winuser.h"

namespace lindrel {

namespace {

// Keeps a tile board for each view seat and plays the local one: clicks select tiles, two equal
// tiles are tested for a link and removed, and links in a row count as a combo. Clicks and the
// bomb both go through LinkSelected and HandleLinkResult, which informs the parent window and has
// an empty practice board dealt again; watched links use LinkSelected alone. A worker thread
// merely sends a tick message, so frames are drawn on the window's own thread. That thread must be
// stopped before the drawing resources are released.
bool IsSeat(int viewSeat) { return viewSeat >= 0 && viewSeat < kViewSeats; }
CellPoint None() { return CellPoint{}; }
bool IsNone(CellPoint p) { return p.x == kNoTurn && p.y == kNoTurn; }
std::size_t Index(CellPoint p) { return static_cast<std::size_t>(p.y * kBoardColumns + p.x); }

}  // namespace

CD3DWnd::CD3DWnd() : m_random(std::random_device{}()) {
  std::memset(m_cbBoard, kEmptyCell, sizeof m_cbBoard);
  m_strDownloadOnCreate = m_strDownloadOnRestore = "https://www.microsoft.com/download/";
}

CD3DWnd::~CD3DWnd() {
  // The thread holds a pointer to this object, so it has to end first. After OnDestroy this is a
  // second call, which finds both handles null and does nothing.
  StopTick();
  ReleaseResources();
}

BOOL CD3DWnd::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), parent, id);
}

const MessageMap* CD3DWnd::GetMessageMap() const {
  static const MessageMap map = MessageMap(CWnd::GetMessageMap()).On(WM_BOARD_TICK, &CD3DWnd::OnTick);
  return &map;
}

int CD3DWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Success is still returned, so the window exists, but without resources or a tick thread.
  if (!CreateDevice(false)) return 0;  // the board stays black
  LoadResources();
  Reset();
  ComposeScene();
  m_lastFrame = GetTickCount64();
  // The flag and the stop event are set up before the thread starts, because it reads both at
  // once.
  m_bTickRun = true;
  m_hTickStop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_hTickThread = CreateThread(nullptr, 0, &CD3DWnd::TickThread, this, 0, nullptr);
  return 0;
}

void CD3DWnd::OnDestroy() {
  StopTick();
  ReleaseResources();
  CWnd::OnDestroy();
}

// Every 10 ms a frame, sent and waited for; the window going away cancels
// a send in progress, and the stop event ends the wait at once.
DWORD CD3DWnd::TickThread(LPVOID param) {
  auto* self = static_cast<CD3DWnd*>(param);
  const HWND hwnd = self->GetSafeHwnd();
  while (self->m_bTickRun) {
    if (WaitForSingleObject(self->m_hTickStop, 10) == WAIT_OBJECT_0) break;
    // Checked again after the wait, since the stop or the window's end may have come during those
    // 10 ms.
    if (!self->m_bTickRun || !::IsWindow(hwnd)) break;
    ::SendMessage(hwnd, WM_BOARD_TICK, 0, 0);
  }
  return 0;
}

void CD3DWnd::StopTick() {
  m_bTickRun = false;
  if (m_hTickStop) SetEvent(m_hTickStop);
  if (m_hTickThread) {
    // The thread waits on the stop event, so that handle may be closed only after the thread has
    // finished.
    WaitForSingleObject(m_hTickThread, INFINITE);
    CloseHandle(m_hTickThread);
  }
  if (m_hTickStop) CloseHandle(m_hTickStop);
  m_hTickThread = nullptr;
  m_hTickStop = nullptr;
}

LRESULT CD3DWnd::OnTick(WPARAM, LPARAM) {
  RunFrame();
  return 0;
}

void CD3DWnd::OnPaint() {
  CPaintDC dc(this);
  RunFrame();
}

// TRUE reports the background as done, so no brush is painted over the picture between frames.
BOOL CD3DWnd::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- play ---------------------------------------------------------------------------------

void CD3DWnd::SendToMain(UINT message, WPARAM wp, LPARAM lp) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->SendMessage(message, wp, lp);
}

void CD3DWnd::ClearSelections() { m_ptFirst = m_ptSecond = None(); }

void CD3DWnd::UpdateRemainingText() {
  int tiles = 0;
  for (std::uint8_t c : m_cbBoard[kLocalSeat]) tiles += c != kEmptyCell;
  char text[64];
  std::snprintf(text, sizeof text, "剩余棋子数量：%d个", tiles);
  m_strRemaining = text;
}

// Returns the play state to an empty table but leaves the users and seat states alone. It draws
// nothing; callers follow it with ComposeScene.
void CD3DWnd::Reset() {
  m_bRunning = m_bGameOver = m_bPractice = false;
  std::fill(std::begin(m_bLost), std::end(m_bLost), false);
  std::fill(std::begin(m_cbRank), std::end(m_cbRank), std::uint8_t{0});
  std::fill(std::begin(m_lScore), std::end(m_lScore), 0);
  ClearSelections();
  m_bCombo = false;
  m_nComboCount = 0;
  m_nStep = 0;
  m_strRemaining.clear();
  std::memset(m_cbBoard, kEmptyCell, sizeof m_cbBoard);
  m_links.clear();
  m_texts.clear();
  m_bGreyCached = false;
}

void CD3DWnd::OnLButtonDown(UINT flags, CPoint point) {
  // The top 200 pixels act as the main window's caption, so the whole program can be dragged by
  // them.
  if (point.y < 200) {
    CWnd* main = AfxGetMainWnd();
    if (main && main->GetSafeHwnd()) main->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  }
  if (!m_bRunning) return;
  // Tested before dividing, because integer division rounds toward zero and a slightly negative
  // offset would otherwise count as column or row 0.
  if (point.x < 0 || point.y < kBoardTop) return;
  const int column = point.x / kCellWidth, row = (point.y - kBoardTop) / kCellHeight;
  if (column >= kBoardColumns || row >= kBoardRows) return;
  SelectCell(column, row);
}

void CD3DWnd::SelectCell(int column, int row) {
  const CellPoint cell{column, row};
  if (!IsOnBoard(cell)) return;
  // Two selected tiles are left standing by the compass; the next click drops that hint and starts
  // a new pair, even when it lands on an empty cell.
  if (!IsNone(m_ptFirst) && !IsNone(m_ptSecond)) ClearSelections();
  const std::uint8_t code = m_cbBoard[kLocalSeat][Index(cell)];
  if (code == kEmptyCell) return;
  if (IsNone(m_ptFirst)) {
    m_ptFirst = cell;
    SendToMain(IDM_PLAY_SOUND, IDS_SELECT, 0);
    return;
  }
  m_ptSecond = cell;
  // A second click on the selected tile keeps it selected and leaves the combo alone.
  if (cell == m_ptFirst) {
    m_ptSecond = None();
    return;
  }
  if (m_cbBoard[kLocalSeat][Index(m_ptFirst)] == code) {
    HandleLinkResult(LinkSelected(true));
    return;
  }
  // A different tile ends the combo and becomes the new first choice.
  m_bCombo = false;
  m_nComboCount = 0;
  m_ptFirst = cell;
  m_ptSecond = None();
  SendToMain(IDM_PLAY_SOUND, IDS_SELECT, 0);
}

// The first link sends kind 1 and shows no text, the second sends kind 2 with a count of 1, the
// third kind 2 with a count of 2. A failed link or a mismatched tile starts this over.
void CD3DWnd::HandleLinkResult(bool linked) {
  if (!linked) {
    m_bCombo = false;
    m_nComboCount = 0;
    return;
  }
  WPARAM kind = 1;
  if (m_bCombo) {
    ++m_nComboCount;
    char text[32];
    std::snprintf(text, sizeof text, "连击：%d", m_nComboCount);
    m_texts.emplace_back(50, 650, text, 80, 1, m_pFont18);
    kind = 2;
  } else {
    m_nComboCount = 0;
  }
  // Set before the message goes out: the view may deal a new practice board while handling it, and
  // that clears the combo. Setting the flag afterwards would undo the clearing.
  m_bCombo = true;
  if (CWnd* parent = GetParent()) parent->SendMessage(IDM_LINKED, kind, 0);
  PracticeRefillIfEmpty();
}

void CD3DWnd::PracticeRefillIfEmpty() {
  if (m_bPractice && !m_rules.IsBoardNotEmpty(ConstBoard(m_cbBoard[kLocalSeat]))) MakePracticeBoard();
}

// Tries to link the two selected tiles; both must be set and hold equal codes. On failure the
// second tile becomes the first, so the player can go on from it. On success both cells are
// emptied and the selection is cleared; combos and messages are left to the caller.
bool CD3DWnd::LinkSelected(bool local) {
  m_ptTurn1 = m_ptTurn2 = None();
  std::vector<CellPoint> path;
  if (!m_rules.IsLinkable(ConstBoard(m_cbBoard[kLocalSeat]), m_ptFirst, m_ptSecond, path, &m_ptTurn1, &m_ptTurn2)) {
    m_ptFirst = m_ptSecond;
    m_ptSecond = None();
    return false;
  }
  (void)local;
  AddLinkAnimation(path);
  // Emptied before the repaints and the count below, since the count reads the board.
  m_cbBoard[kLocalSeat][Index(m_ptFirst)] = kEmptyCell;
  m_cbBoard[kLocalSeat][Index(m_ptSecond)] = kEmptyCell;
  // Kept separately because ClearSelections wipes the selected cells a few lines on.
  m_ptLinked[0] = m_ptFirst;
  m_ptLinked[1] = m_ptSecond;
  RepaintLocalBlock(m_ptFirst);
  RepaintLocalBlock(m_ptSecond);
  UpdateRemainingText();
  ClearSelections();
  return true;
}

// Links a pair given from outside, making the checks SelectCell makes for a click. It skips
// HandleLinkResult, so it neither counts toward a combo nor sends IDM_LINKED.
bool CD3DWnd::LinkWatched(CellPoint first, CellPoint second) {
  if (!IsOnBoard(first) || !IsOnBoard(second) || first == second) return false;
  const std::uint8_t a = m_cbBoard[kLocalSeat][Index(first)], b = m_cbBoard[kLocalSeat][Index(second)];
  if (a == kEmptyCell || a != b) return false;
  m_ptFirst = first;
  m_ptSecond = second;
  const bool linked = LinkSelected(false);
  // A failed attempt leaves the second tile selected, which would look like a choice by the
  // player.
  if (!linked) ClearSelections();
  return linked;
}

// Gives each cell of the path the line piece to draw there, by comparing it with its neighbours;
// segments and cells share their indexes. The first and last cells are the tiles themselves and
// get End.
void CD3DWnd::AddLinkAnimation(const std::vector<CellPoint>& path) {
  if (path.size() < 2) return;
  LinkAnimation anim;
  anim.cells = path;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i == 0 || i + 1 == path.size()) {
      anim.segments.push_back(Segment::End);
      continue;
    }
    const CellPoint before = path[i - 1], here = path[i], after = path[i + 1];
    if (before.y == here.y && after.y == here.y) {
      anim.segments.push_back(Segment::Horizontal);
    } else if (before.x == here.x && after.x == here.x) {
      anim.segments.push_back(Segment::Vertical);
    } else {
      // The neighbour in the same row gives left or right, the one in the same column up or down.
      const CellPoint side = before.y == here.y ? before : after, upright = before.y == here.y ? after : before;
      const bool left = side.x < here.x, up = upright.y < here.y;
      anim.segments.push_back(left ? (up ? Segment::LeftUp : Segment::LeftDown)
                                   : (up ? Segment::RightUp : Segment::RightDown));
    }
  }
  anim.line = std::make_unique<CSpriteAnim>();
  anim.line->SetName("line");
  anim.line->SetFrameSize(kCellWidth, kCellHeight);
  anim.line->SetFrames(10, 1);
  anim.line->SetWholeTexture(true);
  anim.link = std::make_unique<CSpriteAnim>();
  anim.link->SetName("link");
  anim.link->SetFrameSize(60, 61);
  anim.link->SetFrames(board_art::kStarCount, 1);
  anim.link->SetWholeTexture(true);
  // Moved, not copied, because the animation owns its two sprites through unique pointers.
  m_links.push_back(std::move(anim));
}

// Marks a linkable pair as selected without removing it. The main window is told even when no pair
// was found.
void CD3DWnd::UseCompass() {
  CellPoint first, second;
  if (m_rules.FindLinkablePair(ConstBoard(m_cbBoard[kLocalSeat]), first, second)) {
    m_ptFirst = first;
    m_ptSecond = second;
  }
  SendToMain(IDM_USED_COMPASS, 0, 0);
}

void CD3DWnd::ShuffleBoard() {
  m_burst.Start();
  m_rules.ShuffleTiles(Board(m_cbBoard[kLocalSeat]), m_random);
  // The tiles have changed places, so a selected cell may now hold another code or none.
  ClearSelections();
  ComposeScene();
  SendToMain(IDM_SHUFFLED, 0, 0);
}

// Removes a linkable pair just as two clicks would, so it extends a combo and can empty a practice
// board. Without such a pair nothing happens and no message is sent.
void CD3DWnd::UseBomb() {
  CellPoint first, second;
  if (!m_rules.FindLinkablePair(ConstBoard(m_cbBoard[kLocalSeat]), first, second)) return;
  m_ptFirst = first;
  m_ptSecond = second;
  HandleLinkResult(LinkSelected(true));
}

// Deals a new practice round and switches practice mode on, which lasts until Reset. It also ends
// a running combo and sets the countdown back to step 0.
void CD3DWnd::MakePracticeBoard() {
  m_bRunning = true;
  m_bPractice = true;
  m_bGameOver = false;
  m_bLost[kLocalSeat] = false;
  ClearSelections();
  m_bCombo = false;
  m_nComboCount = 0;
  m_nStep = 0;
  m_strRemaining.clear();
  m_bGreyCached = false;
  m_burst.Start();
  SendToMain(IDM_PLAY_SOUND, IDS_FLYSTAR, 0);
  // Clears the boards of all seats, though only the local one is filled below.
  std::memset(m_cbBoard, kEmptyCell, sizeof m_cbBoard);
  const PracticeMask& mask = GetPracticeMask(static_cast<int>(m_random() % kPracticeMaskCount));
  std::vector<std::size_t> cells;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) cells.push_back(i);
  // Each round puts one code from 0 to 24 on two random free cells, so each code occurs an even
  // number of times. At least one cell is left for the second pick; with an odd mask, say 5 cells,
  // two pairs are laid and one cell stays empty.
  while (cells.size() >= 2) {
    const auto code = static_cast<std::uint8_t>(m_random() % 25);
    std::size_t at = m_random() % cells.size();
    m_cbBoard[kLocalSeat][cells[at]] = code;
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
    at = m_random() % cells.size();
    m_cbBoard[kLocalSeat][cells[at]] = code;
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(at));
  }
  UpdateRemainingText();
  ComposeScene();
}

void CD3DWnd::StepCountdown() {
  ++m_nStep;
  DrawBar();
  // Sent before the restart below, so the main window still hears of the last step of a practice
  // round.
  SendToMain(IDM_COUNTDOWN, static_cast<WPARAM>(m_nStep), 0);
  if (m_bPractice && m_nStep >= kCountdownSteps) {
    m_nStep = 0;
    MakePracticeBoard();
  }
}

// ---- setters ------------------------------------------------------------------------------

const std::uint8_t* CD3DWnd::GetBoard(int viewSeat) const { return IsSeat(viewSeat) ? m_cbBoard[viewSeat] : nullptr; }

bool CD3DWnd::IsLost(int viewSeat) const { return IsSeat(viewSeat) && m_bLost[viewSeat]; }

// Copies kBoardCells bytes, or empties the board when cells is null. Unlike SetCell it repaints
// nothing, so the caller has to compose the scene.
void CD3DWnd::SetBoard(int viewSeat, const std::uint8_t* cells) {
  if (!IsSeat(viewSeat)) return;
  if (cells)
    std::memcpy(m_cbBoard[viewSeat], cells, kBoardCells);
  else
    std::memset(m_cbBoard[viewSeat], kEmptyCell, kBoardCells);
  if (viewSeat == kLocalSeat) {
    ClearSelections();
    UpdateRemainingText();
  }
}

void CD3DWnd::SetCell(int viewSeat, CellPoint cell, std::uint8_t code) {
  if (!IsSeat(viewSeat) || !IsOnBoard(cell)) return;
  m_cbBoard[viewSeat][Index(cell)] = code;
  if (viewSeat == kLocalSeat) {
    RepaintLocalBlock(cell);
    UpdateRemainingText();
  } else {
    RepaintSmallBlock(viewSeat, cell);
  }
}

void CD3DWnd::SetSeatState(int viewSeat, std::uint8_t state) {
  if (IsSeat(viewSeat)) m_cbSeatState[viewSeat] = state;
}

void CD3DWnd::SetUser(int viewSeat, const SeatUser& user) {
  if (!IsSeat(viewSeat)) return;
  // Worked out before the old entry is overwritten. Only a departure from another seat repaints
  // its small board here.
  const bool left = m_users[viewSeat].present && !user.present;
  m_users[viewSeat] = user;
  if (left && viewSeat != kLocalSeat) RepaintSmallBoard(viewSeat);
}

void CD3DWnd::SetGameOver(bool over) { m_bGameOver = over; }

void CD3DWnd::SetLost(int viewSeat, bool lost) {
  if (IsSeat(viewSeat)) m_bLost[viewSeat] = lost;
}

void CD3DWnd::SetRank(int viewSeat, std::uint8_t rank) {
  if (IsSeat(viewSeat)) m_cbRank[viewSeat] = rank;
}

void CD3DWnd::SetScore(int viewSeat, std::int32_t score) {
  if (IsSeat(viewSeat)) m_lScore[viewSeat] = score;
}

void CD3DWnd::SetStep(int step) {
  m_nStep = std::clamp(step, 0, kCountdownSteps);
  DrawBar();
}

int CD3DWnd::GetBarFillWidth() const {
  // The bar shrinks by about 11.83 pixels a step down to 55. The whole sum is rounded rather than
  // each step, so errors do not add up: 2 steps left give 79, 1 gives 67 and 0 gives 55.
  return static_cast<int>(std::lround((kCountdownSteps - m_nStep) * 11.833333 + 55));
}

}  // namespace lindrel
