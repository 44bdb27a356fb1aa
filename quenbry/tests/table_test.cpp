// The demo table played through the program in-process: every request in
// order, the table at the end and, by pixel probes, the result window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/frame/testing/TableRun.h"
#include "quenbry/controls/CardImages.h"
#include "quenbry/tests/ClientHarness.h"

namespace quenbry::apptest {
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
  EXPECT_EQ(run.Requests(),
            (std::vector<std::string>{"expect 7 0000", "expect 7 0100", "expect ready", "expect 4 200003",
                                      "expect 5 27", "expect 3 040005", "expect 1 21", "expect 2 01", "expect 2 00",
                                      "expect 3 100023", "expect 1 02", "expect 3 080000"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& view = dlg->m_GameClientView;

  // The weaves after the merge: the 挎 of 千 and the 半挎 of 上 became one
  // 双龙 beside the 吃 (the end record then rebuilt the winner's list).
  const CHandAnalysis& hand = dlg->m_Hand;
  EXPECT_EQ(view.m_WeaveCards[1][0].m_wCardCount, 3);
  EXPECT_EQ(view.m_WeaveCards[1][1].m_wCardCount, 9);
  EXPECT_EQ(view.m_WeaveCards[1][1].m_cbFaceDown, 0x11);
  EXPECT_EQ(view.m_WeaveCards[1][2].m_wCardCount, 0);
  EXPECT_EQ(std::uint16_t{hand.m_WeaveItem[kMe][0].wWeaveKind}, ACT_DOUBLE_DRAGON_2);
  // 22 dealt; five declared, two given to the 吃, three to the 挎, three played.
  int held = 0, inColumns = 0;
  for (BYTE n : hand.m_cbCardIndex) held += n;
  for (CHandColumn& column : view.m_Columns) inColumns += column.GetCardCount();
  EXPECT_EQ(held, 9);
  EXPECT_EQ(inColumns, 9);
  EXPECT_EQ(dlg->m_bTrustee, 0);
  EXPECT_EQ(dlg->m_wGameType, 1);

  // The result: chair 1 won under 硬枪 with two guns.
  const tagScoreInfo& result = view.m_ScoreWindow.GetResult();
  EXPECT_EQ(WORD{result.wWinner}, kMe);
  EXPECT_EQ(CGameRules::GetGunTotal(result.wGameType, result.cbGunCount), 2);
  std::string chat;
  for (const auto& line : dlg->GetChatLines()) chat += line.text;
  EXPECT_NE(chat.find(" 玩家 ：10"), std::string::npos);

  // The picture (the window is gone: places from the layout): the gun marks
  // over the 挎 and the 绍, none over the others.
  const gdi::Surface shot = run.Shot();
  ASSERT_EQ(shot.height, 900);
  const int w = 2 * (view.m_WeaveCards[1][0].m_nX + 200), h = shot.height;
  const CPoint score((w - 372) / 2, h / 2 - 305);
  const auto inked = [&](int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        // The marks' ink (0x6EDCF8 and its smoothed edge) on the cream window.
        const COLORREF c = gdi::ColorrefFromPixel(shot.At(score.x + i, score.y + j));
        n += GetRValue(c) > 200 && GetGValue(c) > 160 && GetBValue(c) < 170;
      }
    return n;
  };
  EXPECT_GT(inked(14 + 2 * 42, 97, 46, 33), 5);
  EXPECT_GT(inked(14 + 3 * 42, 97, 46, 33), 5);
  EXPECT_EQ(inked(14, 97, 46, 33), 0);
  EXPECT_EQ(inked(14 + 42, 97, 46, 33), 0);
  // The player's 吃 on the table, the 双龙 beside it, and 大 at the foot of column 1.
  const CWeaveCards& chi = view.m_WeaveCards[1][0];
  EXPECT_EQ(CardOverdraw(shot, STRIP_TABLE_BOTTOM, 0x25, chi.m_nX + 24, chi.m_nY + 95), 0);
  EXPECT_EQ(CardOverdraw(shot, STRIP_TABLE_BOTTOM, 0x23, view.m_WeaveCards[1][1].m_nX + 46, chi.m_nY + 95), 0);
  EXPECT_EQ(CardOverdraw(shot, STRIP_BOTTOM, 0x11, view.m_nColumnX, view.m_nColumnY + 22), 0);
  // The task line beside the player's seat: its white outline on the dark table.
  int white = 0;
  for (int j = h - 27; j < h - 7; ++j)
    for (int i = 175; i < 320; ++i) {
      const COLORREF c = gdi::ColorrefFromPixel(shot.At(i, j));
      white += GetRValue(c) > 220 && GetGValue(c) > 220 && GetBValue(c) > 220;
    }
  EXPECT_GT(white, 50);
  // The seats: the player's frame holds the banker's mark.
  EXPECT_EQ(view.m_wBankerSeat, 1);
}

}  // namespace
}  // namespace quenbry::apptest
