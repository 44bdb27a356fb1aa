// The demo table played through the program in-process, on the same shared
// host as the dialog tests: every request in order, the table at the end
// and the picture it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "orrick/controls/CardImages.h"
#include "orrick/tests/ClientHarness.h"
#include "platform/frame/testing/TableRun.h"

namespace orrick::apptest {
namespace {

constexpr WORD kMe = 1;

class TableRun : public tctest::TableRun<CGameClientApp, CGameClientDlg> {
 public:
  TableRun() : tctest::TableRun<CGameClientApp, CGameClientDlg>(tctest::Program()) {}
  int PlayDemo() { return Play(TC_PROGRAM_DEMO_TABLE); }
};

TEST(DemoTable, PlaysTheWholeHand) {
  TableRun run;
  ASSERT_EQ(run.PlayDemo(), 0) << run.Failure();
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect 5 e9030000", "expect ready", "expect 2 0102",
                                                      "expect 1 18", "expect 3 0826", "expect 1 27",
                                                      "expect 3 4000"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& view = dlg->m_GameClientView;

  // The result: the player won 20 on chair 0's 化 with the layout offered.
  const tagScoreInfo& result = view.m_ScoreWindow.GetResult();
  // The record is packed: its wider fields are read by value.
  EXPECT_EQ(std::int64_t{result.lScore[0]}, -10);
  EXPECT_EQ(std::int64_t{result.lScore[1]}, 20);
  EXPECT_EQ(std::int64_t{result.lScore[2]}, -10);
  EXPECT_EQ(WORD{result.wWinner}, kMe);
  EXPECT_EQ(WORD{result.wProvideUser}, 0);
  EXPECT_EQ(WORD{result.wHuCount}, 30);
  EXPECT_EQ(result.cbScore, 5);
  ASSERT_EQ(result.cbWeaveCount, MAX_WEAVE);
  EXPECT_EQ(result.WeaveItems[0].cbWeaveKind, ACT_MAO);
  // The hand: 20 dealt, four 上 declared, 九 and 土 played, 禄 寿 given to the 吃.
  int held = 0, inColumns = 0;
  for (BYTE n : dlg->m_cbCardIndex) held += n;
  for (CCardColumn& column : view.m_Columns) inColumns += column.GetCardCount();
  EXPECT_EQ(held, 12);
  EXPECT_EQ(inColumns, 12);
  EXPECT_EQ(dlg->m_cbCardCount[kMe], 12);
  EXPECT_EQ(dlg->m_cbHuCount[kMe], 25) << "毛 of 上 and 吃 of 福";
  EXPECT_EQ(view.m_cbHuCount[1], 25);
  EXPECT_EQ(view.m_WeaveCards[1][0].m_wCardCount, 4);
  EXPECT_EQ(view.m_WeaveCards[1][1].m_wCardCount, 3);
  // The others' hands lie face up.
  const COpponentHand* left = view.OpponentHand(dlg->SwitchViewChairID(0));
  const COpponentHand* right = view.OpponentHand(dlg->SwitchViewChairID(2));
  ASSERT_TRUE(left != nullptr && right != nullptr);
  EXPECT_EQ(left->m_cbCardCount, 19);
  EXPECT_EQ(right->m_cbCardCount, 18);
  EXPECT_NE(left->m_cbCards[0], 0);
  EXPECT_NE(right->m_cbCards[17], 0);
  // The win in the player's voice, the scores in the chat.
  EXPECT_NE(std::find(dlg->m_PlayedFiles.begin(), dlg->m_PlayedFiles.end(), "Sound\\Orrick\\girl\\胡.mp3"),
            dlg->m_PlayedFiles.end());
  std::string chat;
  for (const auto& line : dlg->GetChatLines()) chat += line.text;
  EXPECT_NE(chat.find("本局结束，成绩统计："), std::string::npos);
  EXPECT_NE(chat.find(" 玩家 ：20"), std::string::npos);

  // The picture: the view fills the table window from its left edge.
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.height, 900);
  const int w = 2 * (view.m_WeaveCards[1][0].m_nX + 148), h = shot.height;
  // The bottom card of a column lies at its place; another card would not.
  for (int i : {1, 3, 7}) {
    const CCardColumn& column = view.m_Columns[i];
    ASSERT_GT(column.GetCardCount(), 0) << i;
    const BYTE card = column.GetCard(static_cast<BYTE>(column.GetCardCount() - 1));
    const int x = view.m_nColumnMargin + view.m_nColumnPitch * i;
    const int y = view.m_nColumnTop + column.GetStep() * (column.GetCardCount() - 1);
    EXPECT_EQ(Overdraw(shot, x, y, [&](CDC* dc) { column.DrawCard(dc, card, 0, 0); }), 0) << i;
    EXPECT_GT(Overdraw(shot, x, y, [&](CDC* dc) { column.DrawCard(dc, 0x12, 0, 0); }), 300) << i;
  }
  EXPECT_GT(Overdraw(shot, view.m_nColumnMargin, view.m_nColumnTop,
                     [&](CDC* dc) { view.m_Columns[0].DrawCard(dc, 0x01, 0, 0); }),
            300)
      << "column 0 is empty";
  // The player's two weaves under the columns.
  for (int k : {0, 1})
    EXPECT_EQ(Overdraw(shot, 0, 0, [&](CDC* dc) { view.m_WeaveCards[1][k].Draw(dc); }), 0) << k;
  CWeaveCards other = view.m_WeaveCards[1][1];
  other.SetWeave(tagWeaveItem{ACT_DUI, 0x03, 1, 0, 0, {0x03, 0x03, 0x03}});
  EXPECT_GT(Overdraw(shot, 0, 0, [&](CDC* dc) { other.Draw(dc); }), 100);
  // The result window in the middle: the last card of each weave of the
  // layout and the pair.
  const int rx = (w - 352) / 2, ry = h / 2 - 255;
  const auto small = [](CDC* dc, BYTE card, int x, int y) {
    g_CardResource.Strip(STRIP_TABLE_BOTTOM).DrawCard(dc, card, x, y);
  };
  EXPECT_EQ(Overdraw(shot, rx, ry,
                     [&](CDC* dc) {
                       for (int i = 0; i < MAX_WEAVE; ++i) {
                         const tagWeaveItem& weave = result.WeaveItems[i];
                         if (weave.cbCardCount > 0)
                           small(dc, weave.cbCardData[weave.cbCardCount - 1], 42 * i + 40, 82 + 18 * (weave.cbCardCount - 1));
                       }
                       small(dc, result.cbPairCards[1], 42 * MAX_WEAVE + 40, 118);
                     }),
            0);
  EXPECT_GT(Overdraw(shot, rx, ry, [&](CDC* dc) { small(dc, 0x28, 40, 82 + 18 * 3); }), 50);
}

// A dialog that closed itself (its start countdown ran out) leaves nothing
// behind: the next table of the test program plays through.
TEST(DemoTable, PlaysAfterADialogClosedItself) {
  {
    ClientHarness t;
    ASSERT_TRUE(t.Scene(GS_FREE, tagSceneFree{1, 0, {}}));
    t.dlg->OnSeatTimer(kMe, 0, IDI_START_GAME);
    t.host.Pump();
    ASSERT_EQ(t.dlg->GetSafeHwnd(), nullptr);
  }
  TableRun run;
  EXPECT_EQ(run.PlayDemo(), 0) << run.Failure();
  EXPECT_EQ(run.Requests().size(), 7u);
}

}  // namespace
}  // namespace orrick::apptest
