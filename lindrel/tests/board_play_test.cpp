// The board window's play: clicks and selections, links with combos, the
// items, watched links, the countdown on virtual time and practice boards.
#include <gtest/gtest.h>

#include <map>

#include "lindrel/controls/PracticeMasks.h"
#include "lindrel/tests/BoardFixture.h"

namespace {

using lindrel::CellPoint;
using lindrel::kEmptyCell;
using lindreltest::BoardFixture;

class BoardPlay : public BoardFixture {};

TEST_F(BoardPlay, ClicksSelectLinkAndCountCombos) {
  // Three pairs side by side on row 1, a lone 9 at (8, 1) and an unlinkable
  // pair of 7 walled in at the corner.
  Local({{1, 1, 3}, {2, 1, 3}, {4, 1, 4}, {5, 1, 4}, {1, 3, 5}, {2, 3, 5}, {8, 1, 9}, {1, 5, 6}, {2, 5, 6}});
  // A mismatch: the new tile is the first selection, no link.
  ClickCell(1, 1);
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{1, 1}));
  ClickCell(4, 1);
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{4, 1}));
  EXPECT_EQ(board->GetSecondSelection(), CellPoint{});
  // The same tile twice stays selected.
  ClickCell(4, 1);
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{4, 1}));
  // Links: kinds 1, 2, 2 with "连击：1" and "连击：2".
  ClickCell(5, 1);
  EXPECT_EQ(At(4, 1), kEmptyCell);
  EXPECT_EQ(board->GetFirstSelection(), CellPoint{});
  ClickCell(1, 1);
  ClickCell(1, 1);  // twice: the combo stays
  ClickCell(2, 1);
  ClickCell(1, 3);
  ClickCell(2, 3);
  EXPECT_EQ(Linked(), (std::vector<WPARAM>{1, 2, 2}));
  std::vector<std::string> texts;
  // The texts are shown with the frames; count what was made.
  EXPECT_EQ(board->GetFloatingTexts().size(), 2u);
  EXPECT_EQ(board->GetComboCount(), 2);
  EXPECT_EQ(board->GetRemainingText(), "剩余棋子数量：3个");
  // A mismatching click ends the combo: the next link is kind 1 again.
  ClickCell(8, 1);
  ClickCell(1, 5);
  ClickCell(2, 5);
  EXPECT_EQ(Linked(), (std::vector<WPARAM>{1, 2, 2, 1}));
  // Select sounds went to the main window.
  EXPECT_FALSE(Posted(lindrel::IDM_PLAY_SOUND).empty());
  EXPECT_EQ(Posted(lindrel::IDM_PLAY_SOUND).front().wp, lindrel::IDS_SELECT);
  // A new board takes no combo texts with it.
  board->Reset();
  EXPECT_TRUE(board->GetFloatingTexts().empty());
}

TEST_F(BoardPlay, AFailedLinkStartsTheComboOver) {
  // 2 and 2 link; then two 8s walled apart by tiles fail; then 6 and 6.
  Local({{1, 1, 2},
         {2, 1, 2},
         {1, 3, 6},
         {2, 3, 6},
         {5, 5, 8},
         {9, 5, 8},
         {5, 4, 1},
         {5, 6, 1},
         {4, 5, 1},
         {6, 5, 1},
         {9, 4, 0},
         {9, 6, 0},
         {8, 5, 0},
         {10, 5, 0}});
  ClickCell(1, 1);
  ClickCell(2, 1);
  ClickCell(5, 5);
  ClickCell(9, 5);  // matching, but walled in: no link
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{9, 5}));
  EXPECT_FALSE(board->GetComboFlag());
  ClickCell(1, 3);
  ClickCell(2, 3);
  EXPECT_EQ(Linked(), (std::vector<WPARAM>{1, 1}));
}

TEST_F(BoardPlay, ClicksAddressCellsOnlyInsideTheBoard) {
  Local({{0, 0, 1}, {18, 10, 2}});
  host->Click(board->GetSafeHwnd(), 0, 190);
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{0, 0}));
  board->Reset();
  Local({{0, 0, 1}, {18, 10, 2}});
  // The window is 788 wide: the last column's right part lies past it.
  host->Click(board->GetSafeHwnd(), 787, 706);
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{18, 10}));
  board->Reset();
  Local({{0, 0, 1}, {18, 10, 2}});
  for (auto [x, y] : {std::pair{700, 707}, std::pair{10, 189}}) {
    host->Click(board->GetSafeHwnd(), x, y);
    EXPECT_EQ(board->GetFirstSelection(), CellPoint{}) << x << ", " << y;
  }
  // A board that does not run takes no clicks (a watcher never selects).
  board->SetRunning(false);
  host->Click(board->GetSafeHwnd(), 5, 195);
  EXPECT_EQ(board->GetFirstSelection(), CellPoint{});
}

TEST_F(BoardPlay, TheCompassFramesAPairAndTheNextClickClearsIt) {
  Local({{3, 3, 5}, {3, 4, 5}, {7, 7, 9}});
  board->UseCompass();
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{3, 3}));
  EXPECT_EQ(board->GetSecondSelection(), (CellPoint{3, 4}));
  EXPECT_EQ(Posted(lindrel::IDM_USED_COMPASS).size(), 1u);
  ClickCell(7, 7);
  EXPECT_EQ(board->GetFirstSelection(), (CellPoint{7, 7}));
  EXPECT_EQ(board->GetSecondSelection(), CellPoint{});
  // Without a pair the board is unchanged and the message still goes.
  Local({{7, 7, 9}});
  board->UseCompass();
  EXPECT_EQ(board->GetFirstSelection(), CellPoint{});
  EXPECT_EQ(Posted(lindrel::IDM_USED_COMPASS).size(), 2u);
}

TEST_F(BoardPlay, TheBombLinksAPairAndTheShuffleKeepsTheTiles) {
  Local({{3, 3, 5}, {3, 4, 5}, {7, 7, 9}, {9, 9, 9}});
  board->UseBomb();
  EXPECT_EQ(At(3, 3), kEmptyCell);
  EXPECT_EQ(Linked(), (std::vector<WPARAM>{1}));
  board->UseBomb();
  EXPECT_EQ(At(7, 7), kEmptyCell);
  EXPECT_EQ(Linked(), (std::vector<WPARAM>{1, 2}));
  board->UseBomb();  // nothing left to link
  EXPECT_EQ(Linked().size(), 2u);

  Local({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  board->ShuffleBoard();
  std::multiset<int> codes;
  for (int r = 0; r < lindrel::kBoardRows; ++r)
    for (int c = 0; c < lindrel::kBoardColumns; ++c)
      if (At(c, r) != kEmptyCell) codes.insert(At(c, r));
  EXPECT_EQ(codes, (std::multiset<int>{1, 2, 3, 4}));
  EXPECT_TRUE(board->GetBurst().IsActive());
  EXPECT_EQ(Posted(lindrel::IDM_SHUFFLED).size(), 1u);
}

TEST_F(BoardPlay, AWatchedLinkNeedsTwoCellsWithMatchingTiles) {
  Local({{3, 3, 5}, {3, 4, 5}, {5, 5, 6}});
  board->SetRunning(false);
  const std::uint8_t* before = board->GetBoard(lindrel::kLocalSeat);
  std::vector<std::uint8_t> copy(before, before + lindrel::kBoardCells);
  EXPECT_FALSE(board->LinkWatched({3, 3}, {3, 3}));   // one cell
  EXPECT_FALSE(board->LinkWatched({3, 3}, {5, 5}));   // different codes
  EXPECT_FALSE(board->LinkWatched({0, 0}, {1, 0}));   // empty cells
  EXPECT_FALSE(board->LinkWatched({3, 3}, {30, 4}));  // off the board
  EXPECT_EQ(std::vector<std::uint8_t>(before, before + lindrel::kBoardCells), copy);
  EXPECT_TRUE(board->LinkWatched({3, 3}, {3, 4}));
  EXPECT_EQ(At(3, 3), kEmptyCell);
  EXPECT_TRUE(Linked().empty());  // no messages for a watched link
}

TEST_F(BoardPlay, TheCountdownStepsEveryHalfSecondWhileTheBoardRuns) {
  Local({{1, 1, 3}, {2, 1, 3}, {5, 5, 4}, {7, 5, 4}});
  board->SetStep(0);
  host->RunFor(499);
  EXPECT_EQ(board->GetStep(), 0);
  host->RunFor(11);
  EXPECT_EQ(board->GetStep(), 1);
  host->RunFor(1000);
  EXPECT_EQ(board->GetStep(), 3);
  const auto steps = Posted(lindrel::IDM_COUNTDOWN);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps.back().wp, 3u);
  // Not running: no steps.
  board->SetRunning(false);
  host->RunFor(2000);
  EXPECT_EQ(board->GetStep(), 3);
  // A restarted clock owes only what it is given.
  board->SetRunning(true);
  board->RestartFrameClock(0);
  board->RunFrame();
  EXPECT_EQ(board->GetStep(), 3);
  board->RestartFrameClock(500);
  board->RunFrame();
  EXPECT_EQ(board->GetStep(), 4);
}

TEST_F(BoardPlay, PracticeBoardsRefillWhenEmptiedAndWhenTheCountdownRunsOut) {
  board->MakePracticeBoard();
  EXPECT_TRUE(board->IsPractice());
  EXPECT_TRUE(board->IsRunning());
  EXPECT_EQ(Posted(lindrel::IDM_PLAY_SOUND).back().wp, lindrel::IDS_FLYSTAR);
  // Step 30 makes a new board and starts the count again.
  std::vector<std::uint8_t> first(board->GetBoard(lindrel::kLocalSeat),
                                  board->GetBoard(lindrel::kLocalSeat) + lindrel::kBoardCells);
  host->RunFor(30 * 500 + 20);
  EXPECT_LT(board->GetStep(), 2);
  EXPECT_NE(std::vector<std::uint8_t>(board->GetBoard(lindrel::kLocalSeat),
                                      board->GetBoard(lindrel::kLocalSeat) + lindrel::kBoardCells),
            first);
  // Linking the last pair makes a new board at once.
  lindreltest::Cells last = lindreltest::EmptyBoard();
  last[20] = last[21] = 7;
  board->SetBoard(lindrel::kLocalSeat, last.data());
  ClickCell(1, 1);
  ClickCell(2, 1);
  int tiles = 0;
  for (int i = 0; i < lindrel::kBoardCells; ++i) tiles += board->GetBoard(lindrel::kLocalSeat)[i] != kEmptyCell;
  EXPECT_GE(tiles, 48);
  // No request leaves the window in practice: only the link message to the view.
  EXPECT_EQ(Linked().size(), 1u);
}

TEST(PracticeMasks, EveryMaskHasItsCountAnEmptyRingAndMasksZeroAndOneAreAsDrawn) {
  const int counts[] = {60, 88, 48, 90, 86, 138, 108, 122, 110, 74, 84, 86, 112, 78, 70, 78, 100, 80};
  for (int m = 0; m < lindrel::kPracticeMaskCount; ++m) {
    const auto& mask = lindrel::GetPracticeMask(m);
    int n = 0;
    for (int r = 0; r < lindrel::kBoardRows; ++r)
      for (int c = 0; c < lindrel::kBoardColumns; ++c) {
        const bool tile = mask[static_cast<std::size_t>(r * lindrel::kBoardColumns + c)];
        n += tile;
        if (r == 0 || c == 0 || r == lindrel::kBoardRows - 1 || c == lindrel::kBoardColumns - 1) {
          EXPECT_FALSE(tile) << m;
        }
      }
    EXPECT_EQ(n, counts[m]) << "mask " << m;
  }
  // Rows 1 and 5 of the two drawn masks.
  auto row = [](int m, int r) {
    std::string s;
    for (int c = 0; c < lindrel::kBoardColumns; ++c)
      s += lindrel::GetPracticeMask(m)[static_cast<std::size_t>(r * lindrel::kBoardColumns + c)] ? '#' : '.';
    return s;
  };
  EXPECT_EQ(row(0, 1), ".##.....###.....##.");
  EXPECT_EQ(row(0, 5), "....#.#.....#.#....");
  EXPECT_EQ(row(1, 4), ".####..#####..####.");
  EXPECT_EQ(row(1, 5), "......###.###......");
}

TEST_F(BoardPlay, APracticeBoardFromMaskTwoHas48TilesIn24PairsOfCodes0To24) {
  // Seeds until the board's mask is mask 2 (its tile cells are the mask's).
  const auto& mask = lindrel::GetPracticeMask(2);
  bool found = false;
  for (unsigned seed = 1; seed < 500 && !found; ++seed) {
    board->Random().seed(seed);
    board->MakePracticeBoard();
    const std::uint8_t* b = board->GetBoard(lindrel::kLocalSeat);
    bool same = true;
    for (int i = 0; i < lindrel::kBoardCells; ++i)
      same = same && ((b[i] != kEmptyCell) == (mask[static_cast<std::size_t>(i)] != 0));
    if (!same) continue;
    found = true;
    std::map<int, int> codes;
    for (int i = 0; i < lindrel::kBoardCells; ++i)
      if (b[i] != kEmptyCell) ++codes[b[i]];
    int tiles = 0;
    for (auto [code, n] : codes) {
      EXPECT_LE(code, 24);
      EXPECT_EQ(n % 2, 0) << code;
      tiles += n;
    }
    EXPECT_EQ(tiles, 48);
  }
  EXPECT_TRUE(found);
}

TEST_F(BoardPlay, DestroyingTheWindowStopsItsTickWithoutWaitingOnIt) {
  Local({{1, 1, 3}, {2, 1, 3}});
  host->RunFor(100);
  board->DestroyWindow();
  host->RunFor(100);  // no frame reaches the window that is gone
  EXPECT_FALSE(board->HasDevice());
}

}  // namespace
