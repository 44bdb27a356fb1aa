// Masks 0 and 1 as drawn; the others fill their count of inner cells in an
// order of their own (rings, diamonds, bands), the same mask every time.

#include "lindrel/controls/PracticeMasks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lindrel {

namespace {

constexpr int kCounts[kPracticeMaskCount] = {60, 88, 48, 90,  86, 138, 108, 122, 110,
                                             74, 84, 86, 112, 78, 70,  78,  100, 80};

// Rows 1 to 9, "#" a tile cell.
constexpr const char* kDrawn[2][9] = {
    {".##.....###.....##.", ".#.#...#.#.#...#.#.", "..#.#.#.#.#.#.#.#..", "...#.#.#...#.#.#...", "....#.#.....#.#....",
     "...#.#.#...#.#.#...", "..#.#.#.#.#.#.#.#..", ".#.#...#.#.#...#.#.", ".##.....###.....##."},
    {".####.........####.", ".####....#....####.", ".####...###...####.", ".####..#####..####.", "......###.###......",
     ".####..#####..####.", ".####...###...####.", ".####....#....####.", ".####.........####."},
};

PracticeMask Drawn(int which) {
  PracticeMask mask{};
  for (int row = 1; row <= 9; ++row)
    for (int column = 0; column < kBoardColumns; ++column)
      mask[static_cast<std::size_t>(row * kBoardColumns + column)] = kDrawn[which][row - 1][column] == '#';
  return mask;
}

// The inner cells ranked by a key of the mask's own, the first `count` taken.
PracticeMask Ranked(int index) {
  struct Cell {
    int key, order;
  };
  std::vector<Cell> cells;
  for (int row = 1; row < kBoardRows - 1; ++row)
    for (int column = 1; column < kBoardColumns - 1; ++column) {
      const int dx = std::abs(column - 9), dy = std::abs(row - 5);
      int key = 0;
      switch (index % 4) {
        case 0: key = dx + dy; break;               // a diamond from the centre
        case 1: key = std::max(dx, 2 * dy); break;  // a box
        case 2: key = 3 * dy - dx; break;           // wings to the sides
        default: key = (dx % 3) * 20 + dy;          // columns in threes
      }
      key = index >= 10 ? -key : key;  // the later ones grow from the edges
      cells.push_back({key, row * kBoardColumns + column});
    }
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
  PracticeMask mask{};
  for (int i = 0; i < kCounts[index]; ++i) mask[static_cast<std::size_t>(cells[static_cast<std::size_t>(i)].order)] = 1;
  return mask;
}

std::array<PracticeMask, kPracticeMaskCount> MakeAll() {
  std::array<PracticeMask, kPracticeMaskCount> all{};
  for (int i = 0; i < kPracticeMaskCount; ++i) all[static_cast<std::size_t>(i)] = i < 2 ? Drawn(i) : Ranked(i);
  return all;
}

}  // namespace

const PracticeMask& GetPracticeMask(int index) {
  static const std::array<PracticeMask, kPracticeMaskCount> masks = MakeAll();
  return masks[static_cast<std::size_t>(std::clamp(index, 0, kPracticeMaskCount - 1))];
}

}  // namespace lindrel
