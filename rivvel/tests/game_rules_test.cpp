/*
 * Tests the mill rules on their own: which points exist and adjoin, and which placings, captures
 * and moves are accepted or refused. Apart from the board geometry, the tests set up the line
 * tables with InitLineTables first and then drive a CGameRules step by step. Snapshot turns a
 * position into bytes, so a test can show that a refused step changed nothing or that an undo
 * returned to an earlier position. Two undo tests share one scripted game in which the same point
 * is captured twice, because the first capture's mark has to outlive the undoing of the second.
 */
#include "rivvel/rules/GameRules.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace rivvel {
namespace {

// Every observable byte of a position, for byte-for-byte comparisons.
std::vector<uint8_t> Snapshot(const CGameRules& rules) {
  // The history and the move numbers are not part of the bytes, so tests that care about the
  // history's length check it separately.
  std::vector<uint8_t> bytes;
  for (uint8_t color : {kColorBlack, kColorWhite}) {
    bytes.push_back(rules.GetStepCount(color));
    bytes.push_back(rules.GetPlacedCount(color));
    for (int line = 0; line < kLineCount; ++line) bytes.push_back(rules.GetLineCount(color, line));
    for (int x = 0; x < kGridSize; ++x)
      for (int y = 0; y < kGridSize; ++y)
        for (int line = 0; line < kLineCount; ++line) bytes.push_back(rules.GetLineEntry(color, x, y, line));
  }
  for (int x = 0; x < kGridSize; ++x)
    for (int y = 0; y < kGridSize; ++y) {
      bytes.push_back(rules.GetCellColor(x, y));
      bytes.push_back(rules.GetCaptureMark(x, y));
    }
  return bytes;
}

// Gives `color` the counter 3 on `line`, as the server does when a mill forms.
void MarkMill(CGameRules& rules, uint8_t color, int line) {
  // The line tables are taken from the last recorded step, so at least one step must have been
  // made: GetLastStep gives null on an empty history.
  tagStepRecord tables = *rules.GetLastStep();
  uint8_t count1[kLineCount];
  uint8_t count2[kLineCount];
  for (int l = 0; l < kLineCount; ++l) {
    count1[l] = rules.GetLineCount(kColorBlack, l);
    count2[l] = rules.GetLineCount(kColorWhite, l);
  }
  (color == kColorBlack ? count1 : count2)[line] = 3;
  // The call takes both tables and both sets of counters together, so the counters not meant to
  // change are passed back as they were read.
  rules.SetLineTables(tables.cbLineTable[0], tables.cbLineTable[1], count1, count2);
}

TEST(RivvelBoard, PointsAndNeighbours) {
  int points = 0;
  for (int x = 0; x < kGridSize; ++x)
    for (int y = 0; y < kGridSize; ++y) points += IsBoardPoint(x, y);
  EXPECT_EQ(points, 24);
  EXPECT_FALSE(IsBoardPoint(3, 3));
  EXPECT_FALSE(IsBoardPoint(7, 0));
  EXPECT_FALSE(IsBoardPoint(-1, 3));

  struct Case { int x1, y1, x2, y2; bool neighbours; };
  // Neighbours are next to each other on a line. (3,2) and (3,4) share a column but the centre
  // lies between them, and (0,0) to (0,6) skips (0,3).
  const Case cases[] = {
      {0, 0, 0, 3, true}, {0, 3, 0, 0, true}, {0, 3, 1, 3, true}, {3, 0, 3, 1, true},
      {0, 0, 1, 1, false}, {3, 2, 3, 4, false}, {0, 0, 0, 6, false}, {2, 3, 4, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArePointsNeighbours(c.x1, c.y1, c.x2, c.y2), c.neighbours) << c.x1 << c.y1 << c.x2 << c.y2;
}

TEST(RivvelRules, PlacementValidity) {
  CGameRules rules;
  rules.InitLineTables();
  // PlacePiece returns the number of the step it added, counted from 1, and 0 when it refuses.
  ASSERT_EQ(rules.PlacePiece(0, 0, kColorBlack), 1);
  ASSERT_EQ(rules.PlacePiece(6, 6, kColorWhite), 2);
  ASSERT_EQ(rules.PlacePiece(1, 1, kColorWhite), 3);
  // This leaves (1,1) empty but marked, which the refused cases need. It is also the fourth step,
  // so the next placing is number 5.
  ASSERT_TRUE(rules.CapturePiece(1, 1, kColorBlack));

  struct Case { int x, y; uint8_t color; };
  const Case refused[] = {
      {3, 3, kColorBlack}, {0, 1, kColorBlack}, {7, 0, kColorBlack}, {0, 7, kColorWhite}, {-1, 0, kColorWhite},
      {0, 0, kColorWhite},  // occupied
      {1, 1, kColorWhite},  // a piece was captured here
      {3, 0, 0}, {3, 0, 3},
  };
  const std::vector<uint8_t> before = Snapshot(rules);
  for (const Case& c : refused) EXPECT_EQ(rules.PlacePiece(c.x, c.y, c.color), 0) << c.x << "," << c.y;
  EXPECT_EQ(Snapshot(rules), before);
  EXPECT_EQ(rules.GetHistory().size(), 4u);

  // The move number follows the history's length, whatever the colour.
  EXPECT_EQ(rules.PlacePiece(3, 0, kColorBlack), 5);
  EXPECT_EQ(rules.GetPlacedCount(kColorBlack), 2);
  EXPECT_EQ(rules.GetStepCount(kColorBlack), 3);  // two placings and a capture
  EXPECT_EQ(rules.GetPlacedCount(kColorWhite), 2);
}

TEST(RivvelRules, PlacingRecordsTheStep) {
  CGameRules rules;
  rules.InitLineTables();
  // The first points of the first lines serve as different free points. White places every piece,
  // since the rules object does not enforce turns.
  for (int i = 0; i < kMaxPlaced - 1; ++i) ASSERT_NE(rules.PlacePiece(kLinePoints[i][0][0], kLinePoints[i][0][1], kColorWhite), 0);
  EXPECT_EQ(rules.GetLastStep()->cbPlaceOver, 0);
  ASSERT_NE(rules.PlacePiece(6, 3, kColorWhite), 0);
  const tagStepRecord& step = *rules.GetLastStep();
  EXPECT_EQ(step.cbPlaceOver, 1);
  EXPECT_EQ(step.cbKind, STEP_PLACE);
  EXPECT_EQ(step.cbPointX, 6);
  EXPECT_EQ(step.cbPointY, 3);
  EXPECT_EQ(step.cbColor, kColorWhite);
  EXPECT_EQ(step.cbFromX & step.cbFromY & step.cbToX & step.cbToY, kNoCoord);
  EXPECT_EQ(step.cbLineTable[0][6 * 7 + 3][4], kLineOpen);
  EXPECT_EQ(step.cbLineTable[0][6 * 7 + 3][0], kLineAway);
}

TEST(RivvelRules, CaptureRespectsMills) {
  CGameRules rules;
  rules.InitLineTables();
  for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {6, 0}, {1, 1}}) ASSERT_NE(rules.PlacePiece(x, y, kColorWhite), 0);
  ASSERT_NE(rules.PlacePiece(0, 3, kColorBlack), 0);
  MarkMill(rules, kColorWhite, 0);

  EXPECT_FALSE(rules.CanCapture(0, 0, kColorBlack));  // in a mill, (1,1) stands outside
  EXPECT_FALSE(rules.CanCapture(3, 0, kColorBlack));
  EXPECT_FALSE(rules.CanCapture(0, 3, kColorBlack));  // own piece
  EXPECT_FALSE(rules.CanCapture(2, 2, kColorBlack));  // empty
  EXPECT_FALSE(rules.CanCapture(3, 3, kColorBlack));
  EXPECT_FALSE(rules.CanCapture(9, 0, kColorBlack));
  EXPECT_FALSE(rules.CapturePiece(0, 0, kColorBlack));

  ASSERT_TRUE(rules.CapturePiece(1, 1, kColorBlack));
  EXPECT_EQ(rules.GetCellColor(1, 1), kColorNone);
  EXPECT_EQ(rules.GetCaptureMark(1, 1), kCaptureMark);
  EXPECT_EQ(rules.GetLastStep()->cbKind, STEP_CAPTURE);
  EXPECT_EQ(rules.GetLastStep()->cbColor, kColorBlack);
  // White's counters fall on the lines through (1,1) but not below 0.
  EXPECT_EQ(rules.GetLineCount(kColorWhite, 1), 0);
  EXPECT_EQ(rules.GetLineCount(kColorWhite, 0), 3);

  // Every white piece now stands in the mill: any of them may go.
  EXPECT_TRUE(rules.CanCapture(0, 0, kColorBlack));
  ASSERT_TRUE(rules.CapturePiece(3, 0, kColorBlack));
  EXPECT_EQ(rules.GetLineCount(kColorWhite, 0), 2);

  // Undoing a capture puts the piece back and clears the mark.
  ASSERT_TRUE(rules.UndoSteps(1));
  EXPECT_EQ(rules.GetCellColor(3, 0), kColorWhite);
  EXPECT_EQ(rules.GetCaptureMark(3, 0), 0);
  EXPECT_EQ(rules.GetLineCount(kColorWhite, 0), 3);
  EXPECT_EQ(rules.GetStepCount(kColorBlack), 2);
}

TEST(RivvelRules, NeighbourMoves) {
  CGameRules rules;
  rules.InitLineTables();
  ASSERT_NE(rules.PlacePiece(0, 0, kColorBlack), 0);
  ASSERT_NE(rules.PlacePiece(3, 0, kColorWhite), 0);
  ASSERT_NE(rules.PlacePiece(3, 2, kColorBlack), 0);
  struct Case { int fx, fy; uint8_t color; int tx, ty; uint8_t expected; };
  // A move must start on the mover's own piece and end on an empty neighbour. (3,2) to (2,2)
  // follows the row y = 2, while (3,2) to (3,4) would have to cross the centre.
  const Case cases[] = {
      {0, 0, kColorBlack, 0, 3, 1},
      {0, 0, kColorBlack, 1, 1, 0},  // not on one line
      {0, 0, kColorBlack, 0, 6, 0},  // no jumping
      {0, 0, kColorBlack, 3, 0, 0},  // occupied
      {0, 0, kColorWhite, 0, 3, 0},  // not the mover's piece
      {3, 2, kColorBlack, 3, 4, 0},  // across the centre
      {3, 2, kColorBlack, 2, 2, 1},
      {0, 0, kColorBlack, 0, 9, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules.IsNeighbourMove(c.fx, c.fy, c.color, c.tx, c.ty), c.expected) << c.fx << c.fy << c.tx << c.ty;
}

TEST(RivvelRules, MoveThenUndoRestoresEverything) {
  CGameRules rules;
  rules.InitLineTables();
  ASSERT_NE(rules.PlacePiece(0, 0, kColorBlack), 0);
  ASSERT_NE(rules.PlacePiece(6, 3, kColorWhite), 0);
  const std::vector<uint8_t> before = Snapshot(rules);

  EXPECT_FALSE(rules.MovePiece(0, 0, kColorWhite, 0, 3));
  EXPECT_FALSE(rules.MovePiece(0, 0, kColorBlack, 6, 3));
  EXPECT_FALSE(rules.MovePiece(0, 0, kColorBlack, 0, 1));  // not a point
  EXPECT_EQ(Snapshot(rules), before);

  ASSERT_TRUE(rules.MovePiece(0, 0, kColorBlack, 0, 3));
  EXPECT_EQ(rules.GetCellColor(0, 0), kColorNone);
  EXPECT_EQ(rules.GetCellColor(0, 3), kColorBlack);
  EXPECT_EQ(rules.GetStepCount(kColorBlack), 2);
  EXPECT_EQ(rules.GetLineCount(kColorBlack, 3), 1);  // the lines through (0,3)
  EXPECT_EQ(rules.GetLineCount(kColorBlack, 8), 1);
  EXPECT_EQ(rules.GetLineCount(kColorBlack, 0), 0);
  EXPECT_EQ(rules.GetLineEntry(kColorWhite, 0, 3, 3), kLineBlocked);
  EXPECT_EQ(rules.GetLineEntry(kColorWhite, 0, 3, 8), kLineBlocked);
  EXPECT_EQ(rules.GetLineEntry(kColorWhite, 0, 0, 8), kLineOpen);
  const tagStepRecord& step = *rules.GetLastStep();
  EXPECT_EQ(step.cbKind, STEP_MOVE);
  EXPECT_EQ(step.cbPointX, kNoCoord);
  EXPECT_EQ(step.cbPlaceOver, 1);

  // Moving on and back again: the counters and both tables follow.
  ASSERT_TRUE(rules.MovePiece(0, 3, kColorBlack, 1, 3));
  EXPECT_EQ(rules.GetLineCount(kColorBlack, 8), 0);
  EXPECT_EQ(rules.GetLineEntry(kColorWhite, 0, 3, 8), kLineOpen);

  ASSERT_TRUE(rules.UndoSteps(2));
  EXPECT_EQ(Snapshot(rules), before);
  EXPECT_EQ(rules.GetHistory().size(), 2u);
}

// A game in which white captures black's (0,0) while placing, white later
// moves onto (0,0) and black captures it there: the point is captured twice.
struct GameStep { char kind; uint8_t color; int x, y, toX = -1, toY = -1; };
// Each entry is a kind ('p' place, 'c' capture, 'm' move), the acting colour (1 black, 2 white),
// the point, and for a move the target. Of the 23 steps, the 17th is the first capture at (0,0),
// the 19th is white's ninth placing and the 23rd is the second capture there.
const GameStep kTwiceCaptured[] = {
    {'p', 1, 1, 3}, {'p', 2, 1, 5}, {'p', 1, 6, 6}, {'p', 2, 3, 4}, {'p', 1, 3, 1}, {'p', 2, 5, 5},
    {'p', 1, 2, 4}, {'p', 2, 0, 3}, {'p', 1, 0, 0}, {'p', 2, 2, 3}, {'p', 1, 4, 4}, {'p', 2, 3, 2},
    {'p', 1, 1, 1}, {'p', 2, 3, 6}, {'p', 1, 4, 2}, {'p', 2, 3, 5}, {'c', 2, 0, 0}, {'p', 1, 3, 0},
    {'p', 2, 4, 3}, {'m', 1, 3, 1, 5, 1}, {'m', 2, 0, 3, 0, 0}, {'m', 1, 3, 0, 3, 1}, {'c', 1, 0, 0},
};
constexpr std::size_t kTwiceCapturedSteps = std::size(kTwiceCaptured);

// Plays the game; `positions[k]` is the position after its first k steps.
void PlayTwiceCaptured(CGameRules& rules, std::vector<std::vector<uint8_t>>* positions = nullptr) {
  rules.InitLineTables();
  if (positions) positions->push_back(Snapshot(rules));
  for (const GameStep& s : kTwiceCaptured) {
    bool done = false;
    if (s.kind == 'p') done = rules.PlacePiece(s.x, s.y, s.color) != 0;
    if (s.kind == 'c') done = rules.CapturePiece(s.x, s.y, s.color);
    if (s.kind == 'm') done = rules.MovePiece(s.x, s.y, s.color, s.toX, s.toY);
    // A failed ASSERT returns from this helper only, not from the test that called it. The unary
    // plus prints the colour as a number and not as a character.
    ASSERT_TRUE(done) << s.kind << +s.color << " " << s.x << "," << s.y;
    if (positions) positions->push_back(Snapshot(rules));
  }
}

TEST(RivvelRules, UndoKeepsTheMarkOfAnEarlierCapture) {
  CGameRules rules;
  PlayTwiceCaptured(rules);
  // 23 steps less 5 leave 18. The undone steps include the second capture at (0,0), but the 17th
  // step, the first capture, still stands.
  ASSERT_TRUE(rules.UndoSteps(5));  // back into the placing, before white's ninth piece
  EXPECT_EQ(rules.GetHistory().size(), 18u);
  EXPECT_EQ(rules.GetPlacedCount(kColorWhite), 8);
  EXPECT_EQ(rules.GetCellColor(0, 0), kColorNone);
  EXPECT_EQ(rules.GetCaptureMark(0, 0), kCaptureMark);
  EXPECT_EQ(rules.PlacePiece(0, 0, kColorWhite), 0);

  ASSERT_TRUE(rules.UndoSteps(2));  // and past the first capture: the mark goes
  EXPECT_EQ(rules.GetCellColor(0, 0), kColorBlack);
  EXPECT_EQ(rules.GetCaptureMark(0, 0), 0);
}

TEST(RivvelRules, UndoingAnyNumberOfStepsRestoresThatPosition) {
  std::vector<std::vector<uint8_t>> positions;
  {
    CGameRules rules;
    PlayTwiceCaptured(rules, &positions);
  }
  // One position before the first step and one after each; a helper that stopped early is caught
  // here.
  ASSERT_EQ(positions.size(), kTwiceCapturedSteps + 1);
  // Undoing uses up the game, so each n gets a freshly played one. For n = 6, 17 steps remain and
  // the position must equal positions[17].
  for (std::size_t n = 1; n <= kTwiceCapturedSteps; ++n) {
    CGameRules rules;
    PlayTwiceCaptured(rules);
    ASSERT_TRUE(rules.UndoSteps(n));
    EXPECT_EQ(rules.GetHistory().size(), kTwiceCapturedSteps - n);
    EXPECT_EQ(Snapshot(rules), positions[kTwiceCapturedSteps - n]) << "undoing " << n << " at once";
  }
  CGameRules rules;
  PlayTwiceCaptured(rules);
  for (std::size_t left = kTwiceCapturedSteps; left > 0; --left) {
    ASSERT_TRUE(rules.UndoSteps(1));
    EXPECT_EQ(Snapshot(rules), positions[left - 1]) << "undoing one by one down to " << left - 1;
  }
}

TEST(RivvelRules, UndoTakesAtMostTheHistory) {
  CGameRules rules;
  rules.InitLineTables();
  const std::vector<uint8_t> empty = Snapshot(rules);
  ASSERT_NE(rules.PlacePiece(0, 0, kColorBlack), 0);
  ASSERT_NE(rules.PlacePiece(6, 6, kColorWhite), 0);
  // Only two steps exist, so a request for 50 takes both and still succeeds.
  EXPECT_TRUE(rules.UndoSteps(50));
  EXPECT_TRUE(rules.GetHistory().empty());
  EXPECT_EQ(Snapshot(rules), empty);
  EXPECT_TRUE(rules.UndoSteps(1));
  EXPECT_EQ(rules.GetLastStep(), nullptr);
}

TEST(RivvelRules, UndoRefusesAStepItCannotTakeBack) {
  CGameRules rules;
  rules.InitLineTables();
  ASSERT_NE(rules.PlacePiece(0, 0, kColorBlack), 0);
  // A copy of a valid placing; each case below spoils one field of it. With y = 1 the point
  // becomes (0,1), inside the grid but off the lines.
  tagStepRecord bad = *rules.GetLastStep();
  ASSERT_NE(rules.PlacePiece(6, 6, kColorWhite), 0);
  const std::vector<uint8_t> before = Snapshot(rules);

  struct Case { const char* what; uint8_t tagStepRecord::*field; uint8_t value; };
  const Case cases[] = {
      {"kind", &tagStepRecord::cbKind, 3},
      {"x", &tagStepRecord::cbPointX, 7},
      {"not a point", &tagStepRecord::cbPointY, 1},
      {"colour", &tagStepRecord::cbColor, 0},
  };
  for (const Case& c : cases) {
    tagStepRecord step = bad;
    step.*c.field = c.value;
    // AddStep takes the step without checking it and returns its index, 2 after the two placings;
    // the check comes when it is undone.
    EXPECT_EQ(rules.AddStep(step), 2u);
    // The undo is all or nothing: the two good steps below the bad one must stay too, so the
    // position is unchanged and the history keeps three steps.
    EXPECT_FALSE(rules.UndoSteps(3)) << c.what;
    EXPECT_EQ(Snapshot(rules), before) << c.what;
    EXPECT_EQ(rules.GetHistory().size(), 3u) << c.what;
    // Clear the bad step by hand: it stays in the history until replaced.
    rules.Reset();
    rules.InitLineTables();
    ASSERT_NE(rules.PlacePiece(0, 0, kColorBlack), 0);
    ASSERT_NE(rules.PlacePiece(6, 6, kColorWhite), 0);
  }
}

}  // namespace
}  // namespace rivvel
