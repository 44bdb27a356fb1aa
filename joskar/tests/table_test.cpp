// The demo table played through the program in-process: every request in
// order, the table at the end and the picture it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "joskar/tests/ClientHarness.h"
#include "platform/frame/testing/TableRun.h"

namespace joskar::apptest {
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
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 1 03",
                                                      "expect 2 01330000000000000000000000000000000000000033",
                                                      "expect 3", "expect 3"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& view = dlg->m_GameClientView;
  // The banker lost; the soft bomb and the rocket doubled twice over.
  EXPECT_EQ(dlg->m_wTimes, 3);
  EXPECT_EQ(view.m_ScoreView.Score(1), -40);
  EXPECT_EQ(view.m_ScoreView.WinLoseCell(1), 1);
  EXPECT_EQ(dlg->m_HistoryScore.GetHistoryScore(0)->lCollectScore, 20);
  CCardControl& own = view.m_HandCards[kMeSeat];
  EXPECT_EQ(own.GetCardCount(), 19);
  EXPECT_EQ(own.WildValue(), 5);

  // The picture (the view 1194 x 900 at the window's top left): the hand's
  // white faces with three wild marks, the played cards at chair 2 and the panel.
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.height, 900);
  const CRect hand(597 - 230, 900 - 86 - 105, 597 + 230, 900 - 86);
  EXPECT_GT(CountColour(shot, hand, RGB(255, 255, 255)), 10000);
  EXPECT_GT(CountColour(shot, hand, RGB(0xF0, 0xB0, 0x20)), 3 * 100);  // the wild marks
  const CRect played(185, 450 - 40 - 53, 185 + 140, 450 - 40 + 53);
  EXPECT_GT(CountColour(shot, played, RGB(255, 255, 255)), 3000);
  const CRect panel(597 - 240, 450 - 80 - 170, 597 + 240, 450 - 80 + 170);
  EXPECT_GT(CountColour(shot, panel, RGB(0x2E, 0x40, 0x64)), 50000);
}

}  // namespace
}  // namespace joskar::apptest
