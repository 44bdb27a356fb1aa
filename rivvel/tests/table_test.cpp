// The demo table played through the program in-process: every request in
// order, the table at the end and the picture it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame/testing/TableRun.h"
#include "rivvel/tests/ClientHarness.h"

namespace rivvel::apptest {
namespace {

class TableRun : public tctest::TableRun<CGameClientApp, CGameClientDlg> {
 public:
  TableRun() : tctest::TableRun<CGameClientApp, CGameClientDlg>(tctest::Program()) {}
  int PlayDemo() { return Play(TC_PROGRAM_DEMO_TABLE); }
};

COLORREF Pixel(const gdi::Surface& shot, CPoint p) { return gdi::ColorrefFromPixel(shot.At(p.x, p.y)); }

TEST(RivvelDemoTable, PlaysTheWholeGame) {
  TableRun run;
  ASSERT_EQ(run.PlayDemo(), 0) << run.Failure();
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 1 0000", "expect 1 0300", "expect 1 0600",
                                                      "expect 8 0101", "expect 2", "expect 8 0103",
                                                      "expect 1 0006"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& view = dlg->m_GameClientView;
  // The regret took back the first capture: white's (1,1) stands, (1,3) was taken.
  const CGameRules& rules = dlg->m_GameRules;
  EXPECT_EQ(rules.GetCellColor(1, 1), kColorWhite);
  EXPECT_EQ(rules.GetCellColor(1, 3), 0);
  EXPECT_EQ(rules.GetCaptureMark(1, 3), kCaptureMark);
  EXPECT_EQ(rules.GetHistory().size(), 8u);
  EXPECT_EQ(dlg->m_wCurrentChair, INVALID_CHAIR);
  EXPECT_EQ(view.m_ScoreWindow.Entry(0).lScore, 20);
  EXPECT_EQ(view.m_ScoreWindow.Entry(1).lScore, -20);

  // The picture (the window is gone: its places are the demo's own): pieces
  // where the rules put them, the score window over the board's middle.
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.width, 1440);
  const auto centre = [](int x, int y) { return CPoint(512 + 62 * x, 262 + 62 * y); };
  EXPECT_EQ(Pixel(shot, centre(0, 0)), RGB(0x1A, 0x1A, 0x1A));
  EXPECT_EQ(Pixel(shot, centre(5, 5)), RGB(0xF4, 0xF4, 0xEE));
  EXPECT_EQ(Pixel(shot, centre(0, 6) + CPoint(0, -22)), RGB(0xFF, 0x28, 0x18)) << "the last move's ring";
  EXPECT_EQ(Pixel(shot, centre(1, 1)), RGB(0xF4, 0xF4, 0xEE)) << "the regret gave (1,1) back";
  EXPECT_EQ(Pixel(shot, centre(3, 2) + CPoint(0, -1)), RGB(0x8A, 0x2A, 0x1A)) << "the score window's title bar";
  // Clock digits (bright green) in both seats' halves of the panel.
  const CRect panel = view.PanelRect();
  for (WORD seat = 0; seat < kViewSeats; ++seat) {
    const CPoint at = view.SeatPoint(seat);
    int green = 0;
    for (int y = at.y + 60; y < at.y + 90; ++y)
      for (int x = panel.left + 60; x < panel.right; ++x) green += Pixel(shot, CPoint(x, y)) == RGB(0x40, 0xF0, 0x60);
    EXPECT_GT(green, 50) << seat;
  }
}

}  // namespace
}  // namespace rivvel::apptest
