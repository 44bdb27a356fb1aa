// The demo table played through the program in-process: every request in
// order, the table at the end and the picture it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pendry/tests/ClientHarness.h"
#include "platform/frame/testing/TableRun.h"

namespace pendry::apptest {
namespace {

class TableRun : public tctest::TableRun<CGameClientApp, CGameClientDlg> {
 public:
  TableRun() : tctest::TableRun<CGameClientApp, CGameClientDlg>(tctest::Program()) {}
  int PlayDemo() { return Play(TC_PROGRAM_DEMO_TABLE); }
};

// Pixels of `colour` in a rectangle of the shot.
int CountColour(const gdi::Surface& shot, const CRect& box, COLORREF colour) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (shot.Contains(x, y) && shot.At(x, y) == gdi::PixelFromColorref(colour)) ++n;
  return n;
}

TEST(DemoTable, PlaysTheWholeHand) {
  TableRun run;
  ASSERT_EQ(run.PlayDemo(), 0) << run.Failure();
  EXPECT_EQ(run.Requests(),
            (std::vector<std::string>{"expect ready", "expect 4", "expect 1 28000000000000000000",
                                      "expect 1 78000000000000000100", "expect 6", "expect 3 0300", "expect 7"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& view = dlg->m_GameClientView;
  // The player won; the score window lists the three players.
  EXPECT_EQ(dlg->m_wWinStreak, 1);
  EXPECT_EQ(view.m_ScoreWindow.ChairOfRow(2), 3);
  EXPECT_EQ(view.m_ScoreWindow.Score(kMe), 195);
  // His cards lie face up; the loser's and the one who gave up carry their marks.
  CCardControl& own = view.m_Cards[dlg->SwitchViewChairID(kMe)];
  EXPECT_TRUE(own.FaceShown());
  EXPECT_EQ(own.CellOf(0), CPoint(0, 0));  // the ace of colour 0
  EXPECT_EQ(view.m_Cards[dlg->SwitchViewChairID(3)].State(), 2);
  EXPECT_EQ(view.m_Cards[dlg->SwitchViewChairID(1)].State(), 1);

  // The picture: the own cards' white faces and the score window's plate.
  // The view is 1194 x 900 at the window's top left, its centre (597, 450).
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.height, 900);
  const CPoint c(597, 450);
  const CRect cards(c.x + 10 - 55, c.y + 203 - 95, c.x + 10 + 55, c.y + 203);
  EXPECT_GT(CountColour(shot, cards, RGB(255, 255, 255)), 2000);
  const CRect score(c.x - 218, 0, c.x + 219, c.y - 200);
  EXPECT_GT(CountColour(shot, score, RGB(0x2A, 0x3A, 0x5A)), 40000);
  // The plate leaves the pot, the cap texts and the seats' bets in sight.
  const CRect potAndBets(c.x - 170, c.y - 155, c.x + 170, c.y + 45);
  EXPECT_EQ(CountColour(shot, potAndBets, RGB(0x2A, 0x3A, 0x5A)), 0);
  EXPECT_GT(CountColour(shot, potAndBets, RGB(250, 200, 40)), 40);
  // No score plate away from it: the seats' corners stay table-coloured.
  EXPECT_EQ(CountColour(shot, CRect(0, 0, 300, 200), RGB(0x2A, 0x3A, 0x5A)), 0);
}

}  // namespace
}  // namespace pendry::apptest
