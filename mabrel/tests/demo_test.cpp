// Mabrel's demo table played through the program: the requests in order,
// the table's state at the end, and the picture (score window, chat bar log
// with the score lines, the wall, the player's melds).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mabrel/tests/DialogHarness.h"
#include "platform/frame/testing/TableRun.h"
#include "win/surface.h"

namespace mabrel::test {
namespace {

// Pixels of `r` within `tolerance` of `colour` in each channel.
int CountNear(const gdi::Surface& s, const CRect& r, COLORREF colour, int tolerance) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      if (!s.Contains(x, y)) continue;
      const COLORREF p = gdi::ColorrefFromPixel(s.At(x, y));
      n += std::abs(GetRValue(p) - GetRValue(colour)) <= tolerance &&
           std::abs(GetGValue(p) - GetGValue(colour)) <= tolerance &&
           std::abs(GetBValue(p) - GetBValue(colour)) <= tolerance;
    }
  return n;
}

TEST(MabrelTables, DemoTablePlaysThrough) {
  tctest::TableRun<CGameClientApp, CGameClientDlg> run(tctest::Program());
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  const std::vector<std::string> expected = {
      "expect ready", "expect 107",  "expect 1 09", "expect 2 0805", "expect 1 25", "expect 2 2017",
      "expect chat text=\"搞个鬼，人跑哒！\"", "expect 1 06", "expect 3 000200"};
  EXPECT_EQ(run.Requests(), expected);

  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& v = dlg->m_GameClientView;
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(dlg->m_cbMeldCount[kMe], 2) << "the peng and the concealed gang";
  EXPECT_EQ(dlg->m_MeldItems[kMe][1].wProvideUser, kMe);
  const tagScoreInfo& score = v.m_ScoreWindow.ScoreInfo();
  EXPECT_EQ(score.cbWinTile, 0x35);
  EXPECT_EQ(score.cbWinChair, 0);
  EXPECT_STREQ(score.szWinText, "自摸 平胡");
  EXPECT_EQ(v.m_TableTiles[0].m_wTileCount, 14);
  EXPECT_EQ(v.m_TableTiles[2].m_wTileCount, 8);

  // The picture, a 1024 x 734 window: the score window centred 30 pixels
  // above the middle, the chat bar's log at the bottom right with the red
  // score lines, the wall at the player's side and the melds at the left.
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.width, 1024);
  const CRect panel(367, 230, 657, 340);
  EXPECT_GT(CountNear(shot, panel, RGB(25, 36, 52), 16), panel.Width() * panel.Height() / 2) << "the score window";
  const CRect log(832, 556, 1018, 676);
  EXPECT_GT(CountNear(shot, log, RGB(255, 255, 255), 0), log.Width() * log.Height() / 2) << "the chat log";
  EXPECT_GT(CountNear(shot, log, RGB(255, 0, 0), 60), 50) << "the score lines";
  EXPECT_GT(CountNear(shot, CRect(280, 545, 780, 580), RGB(62, 148, 96), 20), 5000) << "the wall";
  EXPECT_GT(CountNear(shot, CRect(185, 640, 370, 688), RGB(251, 245, 230), 24), 800) << "the melds";
}

}  // namespace
}  // namespace mabrel::test
