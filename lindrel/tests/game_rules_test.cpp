/*
 * Checks CGameRules on boards held as flat arrays of cell codes, which MakeBoard builds from small
 * text pictures. The link tests compare the answer, the cell path and the turning points, first
 * for hand-drawn cases and then for sampled pairs on an otherwise empty board. The later tests
 * cover the search for a first linkable pair, the shuffle and the test for remaining tiles. Output
 * arguments start with marker values, so a test also sees when a call leaves them alone.
 */
#include "lindrel/rules/GameRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace lindrel {
namespace {

using BoardBytes = std::array<uint8_t, kBoardCells>;

// Rows of the picture from row 0 down; '.' is empty, any other character is
// a tile of that code. Rows not drawn are filled with `fill`.
BoardBytes MakeBoard(std::initializer_list<std::string> rows, char fill = '#') {
  // Cells lie row after row, so (x, y) is at y * kBoardColumns + x. The board is filled first,
  // which is why a short or empty row string keeps the fill in its remaining cells.
  BoardBytes board;
  board.fill(fill == '.' ? kEmptyCell : static_cast<uint8_t>(fill));
  int y = 0;
  for (const std::string& row : rows) {
    // Characters past the last column are dropped, but the number of rows isn't limited, so a
    // picture must not have more rows than the board.
    for (int x = 0; x < kBoardColumns && x < static_cast<int>(row.size()); ++x)
      board[y * kBoardColumns + x] = row[x] == '.' ? kEmptyCell : static_cast<uint8_t>(row[x]);
    ++y;
  }
  return board;
}

// Marks a turning point that IsLinkable must not write: a straight path leaves both markers in
// place, a path with one turn only the second.
const CellPoint kUnwritten{-1, -1};

// One call of IsLinkable with its expected results. The path runs from first to second with both
// ends included, and is empty when the cells don't link.
struct LinkCase {
  const char* name;
  BoardBytes board;
  CellPoint first, second;
  bool linkable;
  std::vector<CellPoint> path;
  CellPoint turn1, turn2;
};

TEST(LindrelLink, PathsAndTurns) {
  // Equals a row of the default fill. Cases put it first only to push the drawn rows down: three
  // walls place "##A...A" on row 3, with its tiles at (2,3) and (6,3).
  const std::string wall(kBoardColumns, '#');
  // The "three turns" route exists but is refused: from (2,2) down to (2,4), right to (5,4), down
  // to (5,6) and right to (8,6) bends three times. Off the board, x 19 is one past the last
  // column; as a flat index, (19,0) would be the cell (0,1), so the coordinates themselves have to
  // be checked.
  const LinkCase cases[] = {
      {"neighbours", MakeBoard({}), {5, 5}, {6, 5}, true, {{5, 5}, {6, 5}}, kUnwritten, kUnwritten},
      {"neighbours in a column", MakeBoard({}), {5, 5}, {5, 4}, true, {{5, 5}, {5, 4}}, kUnwritten, kUnwritten},
      {"neighbours of other codes", MakeBoard({wall, "A#"}), {0, 1}, {1, 1}, false, {}, kUnwritten, kUnwritten},
      {"straight row", MakeBoard({wall, wall, wall, "##A...A"}), {2, 3}, {6, 3}, true,
       {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}, kUnwritten, kUnwritten},
      {"straight column", MakeBoard({"#A", "#.", "#.", "#A"}), {1, 3}, {1, 0}, true,
       {{1, 3}, {1, 2}, {1, 1}, {1, 0}}, kUnwritten, kUnwritten},
      {"one turn", MakeBoard({wall, wall, "##A...", "#####.", "#####.", "#####A"}), {2, 2}, {5, 5}, true,
       {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}, {5, 2}, kUnwritten},
      {"two turns around a tile", MakeBoard({wall, wall, "##.....", "##A.#.A"}), {2, 3}, {6, 3}, true,
       {{2, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}}, {2, 2}, {6, 2}},
      {"through the outer ring", MakeBoard({std::string(kBoardColumns, '.'), "###A####A"}), {3, 1}, {8, 1}, true,
       {{3, 1}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {8, 1}}, {3, 0}, {8, 0}},
      {"three turns", MakeBoard({wall, wall, "##A", "##.", "##....", "#####.", "#####...A"}), {2, 2}, {8, 6}, false,
       {}, kUnwritten, kUnwritten},
      {"off the board", MakeBoard({}, '.'), {19, 0}, {0, 0}, false, {}, kUnwritten, kUnwritten},
      {"one cell twice", MakeBoard({}, '.'), {4, 4}, {4, 4}, false, {}, kUnwritten, kUnwritten},
  };
  const CGameRules rules;
  for (const LinkCase& c : cases) {
    std::vector<CellPoint> path{{9, 9}};  // the path is appended to what the list holds
    CellPoint turn1 = kUnwritten, turn2 = kUnwritten;
    EXPECT_EQ(rules.IsLinkable(c.board, c.first, c.second, path, &turn1, &turn2), c.linkable) << c.name;
    // Since the list started with {9,9}, a failed link must leave exactly that one entry, and a
    // successful one must keep it in front.
    std::vector<CellPoint> expected{{9, 9}};
    expected.insert(expected.end(), c.path.begin(), c.path.end());
    EXPECT_EQ(path, expected) << c.name;
    EXPECT_EQ(turn1, c.turn1) << c.name;
    EXPECT_EQ(turn2, c.turn2) << c.name;
  }
}

TEST(LindrelLink, PathIsContinuousOnAnEmptyBoard) {
  // Any two cells of an empty board link; every path is a chain of
  // neighbouring cells with at most two turns, empty between its ends.
  BoardBytes board = MakeBoard({}, '.');
  const CGameRules rules;
  // The steps 7 and 5 sample the board instead of trying all pairs, and neither divides the 19
  // columns, so the cells spread over rows and columns. Index 25, for instance, is cell (6,1).
  for (int a = 0; a < kBoardCells; a += 7) {
    for (int b = 0; b < kBoardCells; b += 5) {
      if (a == b) continue;
      const CellPoint first{a % kBoardColumns, a / kBoardColumns}, second{b % kBoardColumns, b / kBoardColumns};
      board[a] = board[b] = 'T';
      std::vector<CellPoint> path;
      ASSERT_TRUE(rules.IsLinkable(board, first, second, path, nullptr, nullptr));
      ASSERT_EQ(path.front(), first);
      ASSERT_EQ(path.back(), second);
      int turns = 0;
      for (std::size_t i = 1; i < path.size(); ++i) {
        ASSERT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
        // A turn shows as a change of the x step: going right and then down changes it from 1 to
        // 0. It needs two steps to compare, hence i >= 2.
        if (i >= 2 && (path[i].x - path[i - 1].x) != (path[i - 1].x - path[i - 2].x)) ++turns;
      }
      EXPECT_LE(turns, 2);
      // Both tiles are removed again so that the next pair meets no obstacle.
      board[a] = board[b] = kEmptyCell;
    }
  }
}

TEST(LindrelHint, FirstLinkablePairInRowOrder) {
  const CGameRules rules;
  // Z at (0,0) is boxed in by W and X; the X pair is the first that links.
  const BoardBytes board = MakeBoard({"ZX", "W", "Z", "", "", "", "", ".......X"}, '.');
  CellPoint first, second;
  ASSERT_TRUE(rules.FindLinkablePair(board, first, second));
  EXPECT_EQ(first, (CellPoint{1, 0}));
  EXPECT_EQ(second, (CellPoint{7, 7}));

  // Every cell gets its own code, 0 to 208, so no two match. Indices 100 and 104, cells (5,5) and
  // (9,5), then share 250, which makes them the only equal pair, shut in by their neighbours.
  BoardBytes stuck;
  for (int i = 0; i < kBoardCells; ++i) stuck[i] = static_cast<uint8_t>(i);
  stuck[5 * kBoardColumns + 5] = stuck[5 * kBoardColumns + 9] = 250;
  CellPoint untouched1{3, 3}, untouched2{4, 4};
  EXPECT_FALSE(rules.FindLinkablePair(stuck, untouched1, untouched2));
  EXPECT_EQ(untouched1, (CellPoint{3, 3}));
  EXPECT_EQ(untouched2, (CellPoint{4, 4}));
  // Empty cells all hold the same value but must not count as a pair.
  EXPECT_FALSE(rules.FindLinkablePair(MakeBoard({}, '.'), untouched1, untouched2));
}

TEST(LindrelShuffle, KeepsCellsAndCodes) {
  BoardBytes board;
  // Every third cell is empty and the others hold codes 0 to 16. Code 0 is a real tile, so the
  // shuffle must tell it from an empty cell.
  for (int i = 0; i < kBoardCells; ++i) board[i] = i % 3 == 0 ? kEmptyCell : static_cast<uint8_t>(i % 17);
  const BoardBytes original = board;
  const CGameRules rules;
  std::mt19937 random(42);
  rules.ShuffleTiles(board, random);

  EXPECT_NE(board, original);
  for (int i = 0; i < kBoardCells; ++i) EXPECT_EQ(board[i] == kEmptyCell, original[i] == kEmptyCell) << i;
  // Sorted copies are equal only if each code occurs as often as before, wherever the tiles went.
  BoardBytes sortedBefore = original, sortedAfter = board;
  std::sort(sortedBefore.begin(), sortedBefore.end());
  std::sort(sortedAfter.begin(), sortedAfter.end());
  EXPECT_EQ(sortedAfter, sortedBefore);

  BoardBytes again = original;
  // The shuffle draws from the generator passed to it, so repeating a result takes a new generator
  // with the same seed, not the used one.
  std::mt19937 sameSeed(42);
  rules.ShuffleTiles(again, sameSeed);
  EXPECT_EQ(again, board);
}

TEST(LindrelBoard, NotEmptyUntilEveryCellIsEmpty) {
  const CGameRules rules;
  BoardBytes board = MakeBoard({}, '.');
  EXPECT_FALSE(rules.IsBoardNotEmpty(board));
  // A single tile in the last cell, with code 0, is enough: the scan must reach the end and must
  // not take 0 for empty.
  board[kBoardCells - 1] = 0;
  EXPECT_TRUE(rules.IsBoardNotEmpty(board));
}

}  // namespace
}  // namespace lindrel
