#include "rivvel/controls/BoardControl.h"

#include <gtest/gtest.h>

#include "rivvel/rules/GameRules.h"
#include "rivvel/tests/Fixture.h"

namespace rivvel::test {
namespace {

class BoardControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(board.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &main, 11));
    board.SetInputEnabled(true);
  }
  // A click at the middle of point (x, y).
  void ClickPoint(int x, int y) { host->Click(board, 55 + 62 * x, 58 + 62 * y); }
  std::vector<Point> Sent() const { return Clicks(IDM_BOARD_CLICK); }
  CBoardControl board;
};

TEST_F(BoardControlTest, TakesTheBoardPicturesSize) {
  CRect rc;
  board.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(500, 502));
}

TEST_F(BoardControlTest, PositionsToGridPoints) {
  struct Case {
    int px, py;
    bool inside;
    int x, y;
  } const cases[] = {
      {33, 35, true, 0, 0},     {93, 95, true, 0, 0},    {94, 96, true, 1, 1},   {465, 467, true, 6, 6},
      {32, 100, false, 0, 0},   {100, 34, false, 0, 0},  {466, 100, false, 0, 0}, {100, 468, false, 0, 0},
      {241, 244, true, 3, 3},   {0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    BYTE x = 0xFF, y = 0xFF;
    EXPECT_EQ(CBoardControl::PointAt(c.px, c.py, &x, &y), c.inside) << c.px << "," << c.py;
    if (c.inside) {
      EXPECT_EQ(Point(x, y), Point(c.x, c.y)) << c.px << "," << c.py;
    }
  }
}

TEST_F(BoardControlTest, OnlyTheTwentyFourPointsAnswerAClick) {
  ClickPoint(0, 0);
  ClickPoint(3, 3);  // the centre is no point
  ClickPoint(0, 1);  // nor is a cell off the lines
  ClickPoint(3, 5);
  host->Click(board, 10, 10);  // outside the grid
  host->Click(board, 480, 480);
  host->Pump();
  EXPECT_EQ(Sent(), (std::vector<Point>{{0, 0}, {3, 5}}));
  board.SetInputEnabled(false);
  ClickPoint(6, 6);
  host->Pump();
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(BoardControlTest, DoubleClickOptionHoldsPlacingButNotMoving) {
  board.SetDoubleClick(true);
  ClickPoint(0, 0);  // placing: one click sends nothing
  host->Pump();
  EXPECT_TRUE(Sent().empty());
  host->DoubleClick(board, 55, 58);
  host->Pump();
  EXPECT_EQ(Sent(), (std::vector<Point>{{0, 0}}));
  board.SetPhase(1, 0);  // moving: a click goes at once
  ClickPoint(6, 0);
  host->Pump();
  EXPECT_EQ(Sent(), (std::vector<Point>{{0, 0}, {6, 0}}));
  board.SetPhase(1, 1);  // a capture after a mill waits for the double click again
  ClickPoint(6, 6);
  host->Pump();
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(BoardControlTest, HoverFollowsPointsAndDisablingRestoresTheArrow) {
  host->MouseMove(board, 55 + 62 * 3, 58);
  host->Pump();
  EXPECT_EQ(board.Hover().x, 3);
  EXPECT_EQ(board.Hover().y, 0);
  EXPECT_EQ(host->CursorShape(), IDC_CURSOR_POINT);
  host->MouseMove(board, 55 + 62 * 1, 58);  // (1, 0) is no point: the frame stays
  host->Pump();
  EXPECT_EQ(board.Hover().x, 3);
  EXPECT_EQ(host->CursorShape(), IDC_CURSOR_AWAY);
  board.SetInputEnabled(false);
  EXPECT_EQ(board.Hover().x, CBoardControl::kNone);
  EXPECT_EQ(host->CursorShape(), reinterpret_cast<std::uintptr_t>(IDC_ARROW));
}

// Pixels of the shot's piece cell at (x, y) that are `colour`.
int CountIn(const Canvas& shot, int x, int y, COLORREF colour) {
  const CPoint at = CBoardControl::PiecePos(x, y);
  return CBoardControl::kPieceWidth * CBoardControl::kPieceHeight -
         shot.Painted(at.x, at.y, CBoardControl::kPieceWidth, CBoardControl::kPieceHeight, colour);
}

TEST_F(BoardControlTest, PaintsPiecesNumbersLastMoveAndCaptureMarks) {
  board.SetInputEnabled(false);
  board.SetPiece(0, 0, kColorBlack, 1);
  board.SetPiece(6, 0, kColorWhite, 2);
  board.SetPiece(0, 6, kColorBlack, 3);
  auto plain = Shot(board);
  const CPoint black = CBoardControl::PiecePos(0, 0);
  EXPECT_EQ(plain->Pixel(black.x + 23, black.y + 24), RGB(0x1A, 0x1A, 0x1A));
  // Numbers: white ink on black pieces, black ink on white ones.
  board.SetShowNumbers(true);
  auto numbered = Shot(board);
  EXPECT_GT(CountIn(*numbered, 0, 0, RGB(255, 255, 255)), CountIn(*plain, 0, 0, RGB(255, 255, 255)) + 5);
  EXPECT_GT(CountIn(*numbered, 6, 0, RGB(0, 0, 0)), CountIn(*plain, 6, 0, RGB(0, 0, 0)) + 5);
  // The last move wears the red ring.
  board.SetShowNumbers(false);
  board.SetLastMove(0, 6);
  auto last = Shot(board);
  const CPoint ring = CBoardControl::PiecePos(0, 6);
  EXPECT_EQ(last->Pixel(ring.x + 23, ring.y + 2), RGB(0xFF, 0x28, 0x18));
  EXPECT_NE(last->Pixel(black.x + 23, black.y + 2), RGB(0xFF, 0x28, 0x18));
  // A capture mark shows while placing only.
  BYTE marks[kCellCount] = {};
  marks[3 * 7 + 0] = kCaptureMark;
  board.SetCaptureMarks(marks);
  EXPECT_GT(CountIn(*Shot(board), 3, 0, RGB(0xD0, 0x10, 0x10)), 40);
  board.SetPhase(1, 0);
  EXPECT_EQ(CountIn(*Shot(board), 3, 0, RGB(0xD0, 0x10, 0x10)), 0);
}

}  // namespace
}  // namespace rivvel::test
