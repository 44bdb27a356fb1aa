// Position of one mill-type board game: the 24 points on a 7 x 7 grid, the
// line tables the server keeps in step with ours, and the step history that
// regrets undo and the record file stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rivvel {

constexpr int kGridSize = 7;
constexpr int kCellCount = kGridSize * kGridSize;  // 49
constexpr int kLineCount = 16;
constexpr int kMaxPlaced = 9;

constexpr uint8_t kColorNone = 0;
constexpr uint8_t kColorBlack = 1;
constexpr uint8_t kColorWhite = 2;
constexpr uint8_t kCaptureMark = 3;
constexpr uint8_t kNoCoord = 0xFF;

// Values of a line table entry.
constexpr uint8_t kLineBlocked = 0;  // on the line, an opponent's piece stands on the cell
constexpr uint8_t kLineOpen = 1;     // on the line, no opponent's piece on the cell
constexpr uint8_t kLineAway = 2;     // the cell is not on the line

enum StepKind : uint8_t { STEP_PLACE = 0, STEP_CAPTURE = 1, STEP_MOVE = 2 };

using LineTable = uint8_t[kCellCount][kLineCount];

#pragma pack(push, 1)
struct tagStepRecord {
  uint8_t cbPointX;     // placed or captured point (0xFF for a move)
  uint8_t cbPointY;
  uint8_t cbColor;      // colour that made the step (the capturer for a capture)
  uint8_t cbPlaceOver;  // 1 once white has placed its ninth piece
  uint8_t cbFromX;      // move only, else 0xFF
  uint8_t cbFromY;
  uint8_t cbToX;
  uint8_t cbToY;
  uint8_t cbKind;       // StepKind
  uint8_t cbLineTable[2][kCellCount][kLineCount];  // both colours' tables before the step
  uint8_t cbLineCount[2][kLineCount];              // both colours' counters before the step
};
#pragma pack(pop)
static_assert(sizeof(tagStepRecord) == 1609);
static_assert(offsetof(tagStepRecord, cbLineTable) == 9);
static_assert(offsetof(tagStepRecord, cbLineCount) == 1577);

// The three points of each line, as (x, y).
extern const uint8_t kLinePoints[kLineCount][3][2];

// Whether (x, y) is one of the 24 points; false for any coordinate off the grid.
bool IsBoardPoint(int x, int y);
// Whether two points are consecutive points of one line.
bool ArePointsNeighbours(int x1, int y1, int x2, int y2);
// Whether a step taken from outside (file, server) is well formed: known kind
// and colour, and the points it names on the board.
bool IsValidStep(const tagStepRecord& step);

class CGameRules {
 public:
  CGameRules();
  virtual ~CGameRules();

  void InitLineTables();
  void Reset();

  uint8_t GetStepCount(uint8_t color) const;
  uint8_t GetPlacedCount(uint8_t color) const;

  uint8_t PlacePiece(int x, int y, uint8_t color);
  bool CanCapture(int x, int y, uint8_t capturer) const;
  bool CapturePiece(int x, int y, uint8_t capturer);
  uint8_t IsNeighbourMove(int fromX, int fromY, uint8_t color, int toX, int toY) const;
  bool MovePiece(int fromX, int fromY, uint8_t color, int toX, int toY);
  bool UndoSteps(std::size_t count);

  const tagStepRecord* GetLastStep() const;
  std::size_t AddStep(const tagStepRecord& step);
  const std::vector<tagStepRecord>& GetHistory() const { return m_StepHistory; }

  // The server's line tables and counters, taken after every step.
  void SetLineTables(const LineTable& table1, const LineTable& table2,
                     const uint8_t (&count1)[kLineCount], const uint8_t (&count2)[kLineCount]);

  // A restored game's board: cells (0-2) and capture marks as the server keeps
  // them, and the pieces each colour has placed (at most 9). The history and
  // step counts are left as they are.
  void SetBoard(const uint8_t (&cells)[kCellCount], const uint8_t (&marks)[kCellCount], const uint8_t (&placed)[2]);

  // Board state for drawing; 0 for cells off the grid.
  uint8_t GetCellColor(int x, int y) const;
  uint8_t GetMoveNumber(int x, int y) const;
  uint8_t GetCaptureMark(int x, int y) const;
  uint8_t GetLineEntry(uint8_t color, int x, int y, int line) const;
  uint8_t GetLineCount(uint8_t color, int line) const;

 private:
  tagStepRecord MakeStep(uint8_t kind, uint8_t color) const;
  // Takes back the step at `index` of the history (which keeps it).
  bool UndoOne(std::size_t index);
  // Whether one of the first `end` steps captured the piece on (x, y).
  bool IsCapturedBefore(std::size_t end, uint8_t x, uint8_t y) const;

  uint8_t m_cbStepCount[2];
  uint8_t m_cbMoveNumber[kCellCount];
  uint8_t m_cbCellColor[kCellCount];
  uint8_t m_cbCaptureMark[kCellCount];
  uint8_t m_cbLineTable[2][kCellCount][kLineCount];
  uint8_t m_cbLineCount[2][kLineCount];
  uint8_t m_cbPlacedCount[2];
  std::vector<tagStepRecord> m_StepHistory;
};

}  // namespace rivvel
