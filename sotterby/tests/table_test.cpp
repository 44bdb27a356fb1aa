// The demo table played through the program in-process, on the same shared
// host as the dialog tests: the client sends what the table expects (shot
// results the ball model worked out) and nothing more; mid-game the picture
// shows every ball where the dialog's table has it; at the end the scores,
// the score window and the Start button.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/frame/testing/TableRun.h"
#include "sotterby/tests/ClientHarness.h"

namespace sotterby::apptest {
namespace {

class TableRun : public tctest::TableRun<CGameClientApp, CGameClientDlg> {
 public:
  TableRun() : tctest::TableRun<CGameClientApp, CGameClientDlg>(tctest::Program()) {}
};

std::string DemoText() {
  std::ifstream in(TC_PROGRAM_DEMO_TABLE);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The demo's `expect` lines as the request log writes them.
std::vector<std::string> Expected(const std::string& table) {
  std::vector<std::string> lines;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("expect ", 0) == 0) lines.push_back(line.substr(0, line.find(" within ")));
  return lines;
}

COLORREF Pixel(const gdi::Surface& shot, CPoint p) { return gdi::ColorrefFromPixel(shot.At(p.x, p.y)); }

// The ball pictures' colours by ball value, cue ball first.
constexpr COLORREF kBallColours[] = {RGB(0xF4, 0xF4, 0xEC), RGB(0xC8, 0x18, 0x18), RGB(0xF0, 0xD0, 0x20),
                                     RGB(0x18, 0xA0, 0x40), RGB(0x7A, 0x4A, 0x1E), RGB(0x20, 0x50, 0xD0),
                                     RGB(0xF0, 0x90, 0xB0), RGB(0x14, 0x14, 0x14)};

// Every ball on the dialog's table outside `covered` has its colour just
// below and right of its centre (the highlight is above and left).
void ExpectBallsDrawn(const gdi::Surface& shot, const CGameClientDlg& dlg, const CRect& covered = CRect()) {
  for (const tagBall& ball : dlg.m_BallTable.m_Balls) {
    if (!ball.bOnTable) continue;
    const CPoint at = dlg.m_GameClientView.TableToView(ball.dPosX, ball.dPosY) + CPoint(2, 3);
    if (covered.PtInRect(at)) continue;
    EXPECT_EQ(Pixel(shot, at), kBallColours[ball.cbBallValue])
        << "ball " << int{ball.cbBallIndex} << " at " << ball.dPosX << ", " << ball.dPosY;
  }
}

TEST(SotterbyDemoTable, PlaysTheWholeGame) {
  TableRun run;
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  std::vector<std::string> sent;
  for (const std::string& line : run.Requests())
    if (line.rfind("expect 50 ", 0) != 0) sent.push_back(line);
  const std::vector<std::string> expected = Expected(DemoText());
  ASSERT_EQ(expected.size(), 8u);  // ready, 3 shots, 3 results, the re-spot, the refused draw
  EXPECT_EQ(sent, expected) << "a request the table does not expect";

  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& view = dlg->m_GameClientView;
  EXPECT_EQ(dlg->m_cbGameState, kStateIdle);
  EXPECT_TRUE(dlg->m_bPractice);
  EXPECT_EQ(view.m_CueControl.SeatScore(dlg->SwitchViewChairID(0)), 6);
  EXPECT_EQ(view.m_CueControl.SeatScore(dlg->SwitchViewChairID(1)), 5);
  EXPECT_EQ(view.m_ScoreWnd.Score(0), 6);
  EXPECT_EQ(view.m_ScoreWnd.Score(1), 5);
  const CSnookerTable fresh;
  for (int k = 0; k < kTableBalls; ++k) EXPECT_EQ(dlg->m_BallTable.m_Balls[k], fresh.m_Balls[k]) << k;

  // The picture: the balls back on their spots, the score window over the
  // table's middle, the cue control along the top and the Start button.
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.width, 1440);
  ASSERT_EQ(shot.height, 900);
  const CRect score(720 - 137, 450 - 116, 720 + 138, 450 + 56);
  ExpectBallsDrawn(shot, *dlg, score);
  EXPECT_EQ(Pixel(shot, CPoint(score.left + 20, score.bottom - 20)), RGB(0x3A, 0x24, 0x12)) << "the score window";
  int spinBall = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 1100; x < 1440; ++x) spinBall += Pixel(shot, CPoint(x, y)) == RGB(0xF4, 0xF4, 0xEC);
  EXPECT_GT(spinBall, 800) << "the cue control's spin ball";
  EXPECT_NE(Pixel(shot, CPoint(1440 - 320 + 10, 900 - 80 + 17)), Pixel(shot, CPoint(1440 - 320 - 10, 900 - 80 + 17)))
      << "the Start button";
}

TEST(SotterbyDemoTable, MidGameEveryBallIsDrawnWhereTheTableHasIt) {
  // The demo up to the opponent's turn after the last shot.
  const std::string demo = DemoText();
  const std::size_t end = demo.find("\nmessage 57 ");
  ASSERT_NE(end, std::string::npos);
  TableRun run;
  ASSERT_EQ(run.PlayText(demo.substr(0, end + 1) + "wait 3000\n"), 0) << run.Failure();
  const CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->m_cbGameState, kStateOtherTurn);
  int moved = 0;
  const CSnookerTable fresh;
  for (int k = 0; k < kTableBalls; ++k) {
    EXPECT_TRUE(dlg->m_BallTable.m_Balls[k].bOnTable) << k << " (the brown came back)";
    moved += dlg->m_BallTable.m_Balls[k].dPosX != fresh.m_Balls[k].dPosX;
  }
  EXPECT_GT(moved, 10);
  ExpectBallsDrawn(run.Shot(), *dlg);
}

}  // namespace
}  // namespace sotterby::apptest
