#include "lindrel/rules/GameRules.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace lindrel {

namespace {

struct Direction {
  int dx, dy;
};
constexpr Direction kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

int IndexOf(CellPoint cell) { return cell.y * kBoardColumns + cell.x; }
bool IsEmpty(ConstBoard board, CellPoint cell) { return board[IndexOf(cell)] == kEmptyCell; }
int Sign(int v) { return (v > 0) - (v < 0); }

// Calls visit(cell) for each cell of the straight run from `from`, nearest
// first; stops early and returns true when visit does.
template <typename Visit>
bool WalkRun(ConstBoard board, CellPoint from, Direction dir, Visit&& visit) {
  for (CellPoint cell{from.x + dir.dx, from.y + dir.dy}; IsOnBoard(cell) && IsEmpty(board, cell);
       cell = {cell.x + dir.dx, cell.y + dir.dy}) {
    if (visit(cell)) return true;
  }
  return false;
}

using CellMask = std::array<bool, kBoardCells>;

// Cells of S's straight runs, for the membership tests.
void MarkRuns(ConstBoard board, CellPoint from, CellMask& mask) {
  mask.fill(false);
  for (Direction dir : {kUp, kDown, kLeft, kRight})
    WalkRun(board, from, dir, [&](CellPoint cell) { return mask[IndexOf(cell)] = true, false; });
}

// One L-shaped sub-path from S (included) to E (excluded): first along the
// first leg's axis, then along the other. Every cell but S must be empty.
struct LegWalk {
  std::array<CellPoint, kBoardColumns + kBoardRows> cells;
  int count = 0;

  bool Walk(ConstBoard board, CellPoint s, CellPoint e, bool rowFirst) {
    count = 0;
    cells[count++] = s;
    CellPoint cur = s;
    for (int leg = 0; leg < 2; ++leg) {
      const bool alongRow = (leg == 0) == rowFirst;
      const Direction dir = alongRow ? Direction{Sign(e.x - cur.x), 0} : Direction{0, Sign(e.y - cur.y)};
      while (alongRow ? cur.x != e.x : cur.y != e.y) {
        cur = {cur.x + dir.dx, cur.y + dir.dy};
        if (cur == e) return true;
        if (!IsEmpty(board, cur)) return false;
        cells[count++] = cur;
      }
    }
    return true;
  }
};

// Appends the sub-path from S to E to `path`; the turning cell goes to `turn`
// when given. False (nothing added) when neither shape is open.
bool AddSubPath(ConstBoard board, CellPoint s, CellPoint e, std::vector<CellPoint>& path, CellPoint* turn) {
  LegWalk walk;
  CellPoint corner{e.x, s.y};
  bool open = walk.Walk(board, s, e, true) && IsEmpty(board, corner);
  if (!open) {
    corner = s.x == e.x ? CellPoint{} : CellPoint{s.x, e.y};
    open = walk.Walk(board, s, e, false);
  }
  if (!open) return false;
  path.insert(path.end(), walk.cells.begin(), walk.cells.begin() + walk.count);
  if (turn) *turn = corner;
  return true;
}

}  // namespace

bool CGameRules::IsLinkable(ConstBoard board, CellPoint first, CellPoint second, std::vector<CellPoint>& path,
                            CellPoint* turn1, CellPoint* turn2) const {
  if (!IsOnBoard(first) || !IsOnBoard(second) || first == second) return false;

  const int dx = std::abs(first.x - second.x);
  const int dy = std::abs(first.y - second.y);
  if ((dx == 0 && dy == 1) || (dx == 1 && dy == 0)) {
    if (board[IndexOf(first)] != board[IndexOf(second)]) return false;
    path.push_back(first);
    path.push_back(second);
    return true;
  }

  CellMask reach;
  MarkRuns(board, second, reach);
  CellPoint meet;
  auto meets = [&](CellPoint cell) {
    if (!reach[IndexOf(cell)]) return false;
    meet = cell;
    return true;
  };

  // No turn or one: a cell of the first tile's runs that the second sees.
  bool found = false;
  for (Direction dir : {kUp, kDown, kLeft, kRight})
    if ((found = WalkRun(board, first, dir, meets))) break;
  if (found) {
    AddSubPath(board, first, meet, path, nullptr);
    AddSubPath(board, meet, second, path, nullptr);
    path.push_back(second);
    const bool straight = (first.x == meet.x && meet.x == second.x) || (first.y == meet.y && meet.y == second.y);
    if (!straight && turn1) *turn1 = meet;
    return true;
  }

  // Two turns: cells one turn away from the first tile, vertical runs first.
  auto branches = [&](Direction dir, Direction side1, Direction side2) {
    return WalkRun(board, first, dir, [&](CellPoint cell) {
      return meets(cell) || WalkRun(board, cell, side1, meets) || WalkRun(board, cell, side2, meets);
    });
  };
  found = branches(kUp, kLeft, kRight) || branches(kDown, kLeft, kRight) || branches(kLeft, kUp, kDown) ||
          branches(kRight, kUp, kDown);
  if (!found) return false;
  AddSubPath(board, first, meet, path, turn1);
  AddSubPath(board, meet, second, path, nullptr);
  path.push_back(second);
  if (turn2) *turn2 = meet;
  return true;
}

bool CGameRules::FindLinkablePair(ConstBoard board, CellPoint& first, CellPoint& second) const {
  std::vector<CellPoint> path;
  path.reserve(kBoardColumns + kBoardRows);
  for (int a = 0; a < kBoardCells; ++a) {
    if (board[a] == kEmptyCell) continue;
    for (int b = 0; b < kBoardCells; ++b) {
      if (b == a || board[b] != board[a]) continue;
      const CellPoint cellA{a % kBoardColumns, a / kBoardColumns};
      const CellPoint cellB{b % kBoardColumns, b / kBoardColumns};
      path.clear();
      if (IsLinkable(board, cellA, cellB, path, nullptr, nullptr)) {
        first = cellA;
        second = cellB;
        return true;
      }
    }
  }
  return false;
}

void CGameRules::ShuffleTiles(Board board, std::mt19937& random) const {
  std::vector<int> positions;
  std::vector<uint8_t> codes;
  for (int i = 0; i < kBoardCells; ++i) {
    if (board[i] == kEmptyCell) continue;
    positions.push_back(i);
    codes.push_back(board[i]);
    board[i] = kEmptyCell;
  }
  while (!positions.empty()) {
    const uint32_t r1 = random();
    const uint32_t r2 = random();
    const auto position = positions.begin() + r1 % positions.size();
    const auto code = codes.begin() + r2 % codes.size();
    board[*position] = *code;
    positions.erase(position);
    codes.erase(code);
  }
}

void CGameRules::ShuffleTiles(Board board) const {
  std::mt19937 random(static_cast<uint32_t>(std::time(nullptr)));
  ShuffleTiles(board, random);
}

bool CGameRules::IsBoardNotEmpty(ConstBoard board) const {
  return std::any_of(board.begin(), board.end(), [](uint8_t cell) { return cell != kEmptyCell; });
}

}  // namespace lindrel
