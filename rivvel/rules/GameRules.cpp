/*
 * Keeps one board position as parallel arrays and changes it by placing, capturing, moving and
 * undoing. Each of the first three also appends a step that carries the line tables and counters
 * from before it, and UndoSteps walks these steps backwards to restore the position. CapturePiece
 * and MovePiece update the line tables themselves, while PlacePiece leaves them alone: the new
 * ones come in through SetLineTables, and CanCapture needs them to find mills. A new game needs
 * both Reset and InitLineTables, since neither clears what the other does.
 */
#include "rivvel/rules/GameRules.h"

#include <cstring>

namespace rivvel {

// ArePointsNeighbours takes adjacent entries of a row as neighbours, so the order inside a row
// matters. The row number is also the line index of the tables that SetLineTables copies in, so
// rows cannot be reordered alone.
const uint8_t kLinePoints[kLineCount][3][2] = {
    {{0, 0}, {3, 0}, {6, 0}}, {{1, 1}, {3, 1}, {5, 1}}, {{2, 2}, {3, 2}, {4, 2}},
    {{0, 3}, {1, 3}, {2, 3}}, {{4, 3}, {5, 3}, {6, 3}}, {{2, 4}, {3, 4}, {4, 4}},
    {{1, 5}, {3, 5}, {5, 5}}, {{0, 6}, {3, 6}, {6, 6}}, {{0, 0}, {0, 3}, {0, 6}},
    {{1, 1}, {1, 3}, {1, 5}}, {{2, 2}, {2, 3}, {2, 4}}, {{3, 0}, {3, 1}, {3, 2}},
    {{3, 4}, {3, 5}, {3, 6}}, {{4, 2}, {4, 3}, {4, 4}}, {{5, 1}, {5, 3}, {5, 5}},
    {{6, 0}, {6, 3}, {6, 6}},
};

namespace {

bool OnGrid(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }
// Counts column by column: (3, 0) is cell 21 and (0, 3) is cell 3. SetLineTables and SetBoard copy
// by cell index, so incoming arrays must use the same order.
int CellOf(int x, int y) { return x * kGridSize + y; }
bool IsColor(uint8_t color) { return color == kColorBlack || color == kColorWhite; }
// Anything but black gives 1, so code that changes the position checks IsColor or IsValidStep
// first.
int SideOf(uint8_t color) { return color == kColorBlack ? 0 : 1; }
uint8_t Opponent(uint8_t color) { return color == kColorBlack ? kColorWhite : kColorBlack; }
// Stops at 0, where an unsigned byte would wrap to 255.
void CountDown(uint8_t& value) {
  if (value > 0) --value;
}

}  // namespace

bool IsBoardPoint(int x, int y) {
  if (!OnGrid(x, y) || (x == 3 && y == 3)) return false;
  // The diagonals give the 12 corners of the three squares, the middle column and row the 12 side
  // midpoints: (1, 1) passes, (1, 2) does not. The centre would pass too, hence the test above.
  return x == y || x + y == 6 || x == 3 || y == 3;
}

// (0, 0) and (3, 0) are neighbours, (0, 0) and (6, 0) are not. Neither are (2, 3) and (4, 3),
// which face each other across the centre but share no line.
bool ArePointsNeighbours(int x1, int y1, int x2, int y2) {
  for (const auto& line : kLinePoints) {
    for (int i = 0; i < 2; ++i) {
      const bool forward = line[i][0] == x1 && line[i][1] == y1 && line[i + 1][0] == x2 && line[i + 1][1] == y2;
      const bool backward = line[i][0] == x2 && line[i][1] == y2 && line[i + 1][0] == x1 && line[i + 1][1] == y1;
      if (forward || backward) return true;
    }
  }
  return false;
}

// Checks only the coordinates that the step's kind uses. UndoOne relies on this to index the board
// arrays without tests of its own.
bool IsValidStep(const tagStepRecord& step) {
  if (!IsColor(step.cbColor)) return false;
  switch (step.cbKind) {
    case STEP_PLACE:
    case STEP_CAPTURE:
      if (!IsBoardPoint(step.cbPointX, step.cbPointY)) return false;
      break;
    case STEP_MOVE:
      if (!IsBoardPoint(step.cbFromX, step.cbFromY) || !IsBoardPoint(step.cbToX, step.cbToY)) return false;
      if (step.cbFromX == step.cbToX && step.cbFromY == step.cbToY) return false;
      break;
    default:
      return false;
  }
  return true;
}

CGameRules::CGameRules() {
  std::memset(m_cbStepCount, 0, sizeof(m_cbStepCount));
  std::memset(m_cbMoveNumber, 0, sizeof(m_cbMoveNumber));
  std::memset(m_cbCellColor, 0, sizeof(m_cbCellColor));
  std::memset(m_cbCaptureMark, 0, sizeof(m_cbCaptureMark));
  std::memset(m_cbLineTable, kLineAway, sizeof(m_cbLineTable));
  std::memset(m_cbLineCount, 0, sizeof(m_cbLineCount));
  std::memset(m_cbPlacedCount, 0, sizeof(m_cbPlacedCount));
}

CGameRules::~CGameRules() = default;

void CGameRules::InitLineTables() {
  std::memset(m_cbLineTable, kLineAway, sizeof(m_cbLineTable));
  for (int line = 0; line < kLineCount; ++line) {
    for (const auto& point : kLinePoints[line]) {
      const int cell = CellOf(point[0], point[1]);
      m_cbLineTable[0][cell][line] = kLineOpen;
      m_cbLineTable[1][cell][line] = kLineOpen;
    }
  }
  std::memset(m_cbLineCount, 0, sizeof(m_cbLineCount));
}

void CGameRules::Reset() {
  m_StepHistory.clear();
  std::memset(m_cbStepCount, 0, sizeof(m_cbStepCount));
  std::memset(m_cbMoveNumber, 0, sizeof(m_cbMoveNumber));
  std::memset(m_cbCellColor, 0, sizeof(m_cbCellColor));
  std::memset(m_cbCaptureMark, 0, sizeof(m_cbCaptureMark));
  std::memset(m_cbPlacedCount, 0, sizeof(m_cbPlacedCount));
}

uint8_t CGameRules::GetStepCount(uint8_t color) const { return m_cbStepCount[SideOf(color)]; }

uint8_t CGameRules::GetPlacedCount(uint8_t color) const { return m_cbPlacedCount[SideOf(color)]; }

// Must run before the line tables change, because the copy stored here is what UndoOne puts back.
tagStepRecord CGameRules::MakeStep(uint8_t kind, uint8_t color) const {
  tagStepRecord step;
  step.cbPointX = step.cbPointY = kNoCoord;
  step.cbFromX = step.cbFromY = step.cbToX = step.cbToY = kNoCoord;
  step.cbColor = color;
  // PlacePiece raises the count before it calls MakeStep, so white's ninth placement already
  // carries 1.
  step.cbPlaceOver = m_cbPlacedCount[1] == kMaxPlaced ? 1 : 0;
  step.cbKind = kind;
  std::memcpy(step.cbLineTable, m_cbLineTable, sizeof(step.cbLineTable));
  std::memcpy(step.cbLineCount, m_cbLineCount, sizeof(step.cbLineCount));
  return step;
}

uint8_t CGameRules::PlacePiece(int x, int y, uint8_t color) {
  if (!IsColor(color) || !IsBoardPoint(x, y)) return 0;
  const int cell = CellOf(x, y);
  // A captured point stays closed to placing while its mark is set, though MovePiece may still
  // enter it.
  if (m_cbCellColor[cell] != kColorNone || m_cbCaptureMark[cell] != 0) return 0;

  const int side = SideOf(color);
  m_cbCellColor[cell] = color;
  ++m_cbStepCount[side];
  ++m_cbPlacedCount[side];
  m_cbMoveNumber[cell] = static_cast<uint8_t>(m_StepHistory.size() + 1);

  tagStepRecord step = MakeStep(STEP_PLACE, color);
  step.cbPointX = static_cast<uint8_t>(x);
  step.cbPointY = static_cast<uint8_t>(y);
  m_StepHistory.push_back(step);
  return m_cbMoveNumber[cell];
}

// A piece in a mill is protected unless all pieces of its colour are in mills. With five pieces,
// three of them in a mill, just the other two can be taken; with three pieces forming one mill,
// each of them can.
bool CGameRules::CanCapture(int x, int y, uint8_t capturer) const {
  if (!IsColor(capturer) || !IsBoardPoint(x, y)) return false;
  const uint8_t target = m_cbCellColor[CellOf(x, y)];
  if (target == kColorNone || target == capturer) return false;

  const int side = SideOf(target);
  // A piece's own colour has kLineOpen on the lines through its cell, so a count of 3 there means
  // that the line is full.
  auto inMill = [&](int cell) {
    for (int line = 0; line < kLineCount; ++line)
      if (m_cbLineTable[side][cell][line] == kLineOpen && m_cbLineCount[side][line] == 3) return true;
    return false;
  };
  int pieces = 0;
  int piecesInMill = 0;
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (m_cbCellColor[cell] != target) continue;
    ++pieces;
    if (inMill(cell)) ++piecesInMill;
  }
  if (piecesInMill == pieces) return true;
  return !inMill(CellOf(x, y));
}

bool CGameRules::CapturePiece(int x, int y, uint8_t capturer) {
  if (!CanCapture(x, y, capturer)) return false;
  const int cell = CellOf(x, y);
  const int side = SideOf(capturer);
  const int other = 1 - side;

  m_cbCellColor[cell] = kColorNone;
  ++m_cbStepCount[side];
  tagStepRecord step = MakeStep(STEP_CAPTURE, capturer);
  step.cbPointX = static_cast<uint8_t>(x);
  step.cbPointY = static_cast<uint8_t>(y);
  m_StepHistory.push_back(step);
  m_cbCaptureMark[cell] = kCaptureMark;

  // The captured piece no longer blocks the capturer's lines through this cell, and its own colour
  // loses one from the counters of those lines.
  for (int line = 0; line < kLineCount; ++line) {
    if (m_cbLineTable[side][cell][line] == kLineBlocked) m_cbLineTable[side][cell][line] = kLineOpen;
    if (m_cbLineTable[other][cell][line] == kLineOpen) CountDown(m_cbLineCount[other][line]);
  }
  return true;
}

// MovePiece accepts a jump to any empty board point, so a caller that allows only steps along a
// line must ask here first.
uint8_t CGameRules::IsNeighbourMove(int fromX, int fromY, uint8_t color, int toX, int toY) const {
  if (!IsColor(color) || !IsBoardPoint(fromX, fromY) || !IsBoardPoint(toX, toY)) return 0;
  if (m_cbCellColor[CellOf(fromX, fromY)] != color || m_cbCellColor[CellOf(toX, toY)] != kColorNone) return 0;
  return ArePointsNeighbours(fromX, fromY, toX, toY) ? 1 : 0;
}

bool CGameRules::MovePiece(int fromX, int fromY, uint8_t color, int toX, int toY) {
  if (!IsColor(color) || !IsBoardPoint(fromX, fromY) || !IsBoardPoint(toX, toY)) return false;
  const int from = CellOf(fromX, fromY);
  const int to = CellOf(toX, toY);
  if (m_cbCellColor[from] != color || m_cbCellColor[to] != kColorNone) return false;

  tagStepRecord step = MakeStep(STEP_MOVE, color);
  step.cbPlaceOver = 1;
  step.cbFromX = static_cast<uint8_t>(fromX);
  step.cbFromY = static_cast<uint8_t>(fromY);
  step.cbToX = static_cast<uint8_t>(toX);
  step.cbToY = static_cast<uint8_t>(toY);
  m_StepHistory.push_back(step);

  const int side = SideOf(color);
  const int other = 1 - side;
  ++m_cbStepCount[side];
  m_cbCellColor[from] = kColorNone;
  m_cbCellColor[to] = color;

  for (int line = 0; line < kLineCount; ++line) {
    if (m_cbLineTable[other][from][line] == kLineBlocked) m_cbLineTable[other][from][line] = kLineOpen;
    if (m_cbLineTable[side][to][line] == kLineOpen) m_cbLineTable[other][to][line] = kLineBlocked;
    if (m_cbLineTable[side][from][line] == kLineOpen) CountDown(m_cbLineCount[side][line]);
    if (m_cbLineTable[side][to][line] == kLineOpen) ++m_cbLineCount[side][line];
  }
  return true;
}

bool CGameRules::IsCapturedBefore(std::size_t end, uint8_t x, uint8_t y) const {
  for (std::size_t i = 0; i < end && i < m_StepHistory.size(); ++i) {
    const tagStepRecord& step = m_StepHistory[i];
    if (step.cbKind == STEP_CAPTURE && step.cbPointX == x && step.cbPointY == y) return true;
  }
  return false;
}

bool CGameRules::UndoOne(std::size_t index) {
  const tagStepRecord& step = m_StepHistory[index];
  const int side = SideOf(step.cbColor);
  switch (step.cbKind) {
    case STEP_PLACE: {
      const int cell = CellOf(step.cbPointX, step.cbPointY);
      CountDown(m_cbStepCount[side]);
      CountDown(m_cbPlacedCount[side]);
      m_cbCellColor[cell] = kColorNone;
      break;
    }
    case STEP_CAPTURE: {
      const int cell = CellOf(step.cbPointX, step.cbPointY);
      CountDown(m_cbStepCount[side]);
      // A piece moved onto a captured point can be captured there again:
      // the mark stays while the earlier capture does.
      if (!IsCapturedBefore(index, step.cbPointX, step.cbPointY)) m_cbCaptureMark[cell] = 0;
      m_cbCellColor[cell] = Opponent(step.cbColor);
      break;
    }
    case STEP_MOVE:
      CountDown(m_cbStepCount[side]);
      m_cbCellColor[CellOf(step.cbFromX, step.cbFromY)] = step.cbColor;
      m_cbCellColor[CellOf(step.cbToX, step.cbToY)] = kColorNone;
      break;
    default:
      return false;
  }
  std::memcpy(m_cbLineTable, step.cbLineTable, sizeof(m_cbLineTable));
  std::memcpy(m_cbLineCount, step.cbLineCount, sizeof(m_cbLineCount));
  return true;
}

bool CGameRules::UndoSteps(std::size_t count) {
  if (count > m_StepHistory.size()) count = m_StepHistory.size();
  const std::size_t first = m_StepHistory.size() - count;
  // Steps may come from outside (AddStep): refuse the whole undo before
  // changing anything when one of them cannot be taken back.
  for (std::size_t i = first; i < m_StepHistory.size(); ++i)
    if (!IsValidStep(m_StepHistory[i])) return false;
  // Newest first, so the tables copied last are those from before the oldest undone step. With 10
  // steps and a count of 3, indexes 9, 8 and 7 are undone and 7 steps stay. The history shrinks
  // only afterwards, as UndoOne and IsCapturedBefore still read it.
  for (std::size_t i = m_StepHistory.size(); i > first; --i) UndoOne(i - 1);
  m_StepHistory.resize(first);
  return true;
}

// The pointer leads into the history vector, so do not keep it once a step is added or undone.
const tagStepRecord* CGameRules::GetLastStep() const {
  return m_StepHistory.empty() ? nullptr : &m_StepHistory.back();
}

// Only the history grows; the board and counters stay untouched. The step is not checked until
// UndoSteps reaches it.
std::size_t CGameRules::AddStep(const tagStepRecord& step) {
  m_StepHistory.push_back(step);
  return m_StepHistory.size() - 1;
}

void CGameRules::SetLineTables(const LineTable& table1, const LineTable& table2,
                               const uint8_t (&count1)[kLineCount], const uint8_t (&count2)[kLineCount]) {
  std::memcpy(m_cbLineTable[0], table1, sizeof(LineTable));
  std::memcpy(m_cbLineTable[1], table2, sizeof(LineTable));
  // The parameter is a reference to an array, so sizeof gives all 16 counters and not the size of
  // a pointer.
  std::memcpy(m_cbLineCount[0], count1, sizeof(count1));
  std::memcpy(m_cbLineCount[1], count2, sizeof(count2));
}

// Values out of range are corrected, not refused: a cell of 5 becomes empty, a placed count of 12
// becomes 9.
void CGameRules::SetBoard(const uint8_t (&cells)[kCellCount], const uint8_t (&marks)[kCellCount],
                          const uint8_t (&placed)[2]) {
  for (int i = 0; i < kCellCount; ++i) {
    m_cbCellColor[i] = cells[i] <= kColorWhite ? cells[i] : kColorNone;
    m_cbCaptureMark[i] = marks[i] == kCaptureMark ? kCaptureMark : 0;
  }
  for (int c = 0; c < 2; ++c) m_cbPlacedCount[c] = placed[c] <= kMaxPlaced ? placed[c] : kMaxPlaced;
}

uint8_t CGameRules::GetCellColor(int x, int y) const { return OnGrid(x, y) ? m_cbCellColor[CellOf(x, y)] : 0; }

uint8_t CGameRules::GetMoveNumber(int x, int y) const { return OnGrid(x, y) ? m_cbMoveNumber[CellOf(x, y)] : 0; }

uint8_t CGameRules::GetCaptureMark(int x, int y) const { return OnGrid(x, y) ? m_cbCaptureMark[CellOf(x, y)] : 0; }

uint8_t CGameRules::GetLineEntry(uint8_t color, int x, int y, int line) const {
  if (!OnGrid(x, y) || line < 0 || line >= kLineCount) return kLineAway;
  return m_cbLineTable[SideOf(color)][CellOf(x, y)][line];
}

uint8_t CGameRules::GetLineCount(uint8_t color, int line) const {
  return line >= 0 && line < kLineCount ? m_cbLineCount[SideOf(color)][line] : 0;
}

}  // namespace rivvel
