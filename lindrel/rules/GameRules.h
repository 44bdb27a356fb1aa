// Rules of the tile-matching board: whether two tiles link with at most two
// turns (and by which path), the first linkable pair for hints, shuffling and
// the empty-board test. Stateless: every call takes the board it works on.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace lindrel {

constexpr int kBoardColumns = 19;
constexpr int kBoardRows = 11;
constexpr int kBoardCells = kBoardColumns * kBoardRows;  // 209
constexpr uint8_t kEmptyCell = 0xFE;
constexpr int kNoTurn = 254;

// A cell as (column, row); (254, 254) stands for "no turning cell".
struct CellPoint {
  int x = kNoTurn;
  int y = kNoTurn;
  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

using Board = std::span<uint8_t, kBoardCells>;
using ConstBoard = std::span<const uint8_t, kBoardCells>;

inline bool IsOnBoard(CellPoint cell) {
  return cell.x >= 0 && cell.x < kBoardColumns && cell.y >= 0 && cell.y < kBoardRows;
}

class CGameRules {
 public:
  // True when the tiles at `first` and `second` join by a path of empty
  // cells with at most two turns. On success the path is appended to `path`
  // and the turning cells are written as far as the path has them; turn
  // outputs may be null. Cells off the board, or one cell twice, never link.
  bool IsLinkable(ConstBoard board, CellPoint first, CellPoint second, std::vector<CellPoint>& path,
                  CellPoint* turn1, CellPoint* turn2) const;
  // The first linkable pair in row order; false (outputs untouched) when none.
  bool FindLinkablePair(ConstBoard board, CellPoint& first, CellPoint& second) const;
  // Deals the board's codes at random over the same occupied cells.
  void ShuffleTiles(Board board, std::mt19937& random) const;
  // As above with a generator seeded from the clock.
  void ShuffleTiles(Board board) const;
  bool IsBoardNotEmpty(ConstBoard board) const;
};

}  // namespace lindrel
