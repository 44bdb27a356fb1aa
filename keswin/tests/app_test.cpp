// Keswin's program: the suite every wild-tile program passes, then what only
// Keswin does (the flip message, the doubling check, the counters, the match
// room) and its demo table played through the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "keswin/tests/AppTests.h"

namespace keswin::test {

template <>
std::string ProgramDir<KeswinBuild>() {
  return TC_PROGRAM_DIR;
}

INSTANTIATE_TYPED_TEST_SUITE_P(Keswin, AppTest, KeswinBuild);

namespace {

using Harness = TAppHarness<KeswinBuild>;

// The flipped tile makes the laizi (the next tile) and lies face up where the
// deal left the wall: dice 3 and 4 with banker 2 enter chair 1's side past 4
// tiles, so n = 2 stacks remain there and the tile lies at stack 6 - 2 of
// chair 0's side.
TEST(KeswinDialog, FlipTileSetsLaiziAndShowsInTheWall) {
  Harness t;
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal(kReadyHand)));
  EXPECT_EQ(t.dlg->m_cbLaiziTile, TILE_UNKNOWN);
  EXPECT_EQ(t.View().m_HandControl.m_cbLaiziTile, TILE_UNKNOWN);
  for (const CWallTiles& wall : t.View().m_WallTiles) EXPECT_EQ(wall.m_wFaceUpTile, 0);
  ASSERT_TRUE(t.Send(SC_FLIP_TILE, tagFlipTile{0x29}));
  EXPECT_EQ(t.dlg->m_cbPiTile, 0x29);
  EXPECT_EQ(t.dlg->m_cbLaiziTile, 0x21) << "after a 9 comes the 1 of its suit";
  EXPECT_EQ(t.View().m_HandControl.m_cbLaiziTile, 0x21);
  const CWallTiles& wall = t.View().m_WallTiles[t.dlg->SwitchViewChairID(0)];
  EXPECT_EQ(wall.m_wFaceUpTile, 0x29);
  EXPECT_EQ(wall.m_wFaceUpPos, 4);
  EXPECT_FALSE(t.Send(SC_FLIP_TILE, tagFlipTile{0x3A})) << "no tile";
}

// In type 1001 the ready analysis of a draw runs only when the doubling
// check passes: my multiple at least 2, or every other's.
TEST(KeswinDialog, DoublingCheckGatesTheReadyAnalysis) {
  for (const bool doubled : {false, true}) {
    Harness t;
    ASSERT_TRUE(t.Send(SC_GAME_START, Deal(kReadyHand, kMe, kMe, 0, GAME_TYPE_ALL_XING)));
    t.dlg->OnOutCard(0x11);
    ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x11)));
    tagFanTwos twos{};
    twos.dwCount[kMe] = doubled ? 1 : 0;
    ASSERT_TRUE(t.Send(SC_FAN_TWOS, twos));
    ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, kMe)));
    EXPECT_EQ((t.dlg->m_cbActionMask & ACT_LISTEN) != 0, doubled) << doubled;
    EXPECT_EQ(t.View().m_ClaimWindow.IsWindowVisible() != FALSE, doubled);
  }
}

TEST(KeswinDialog, CountersGoToTheirArraysAndClearAtTheEnd) {
  Harness t;
  const WORD seat = t.dlg->SwitchViewChairID(1);
  tagFanPairs pairs{};
  pairs.dwFirst[1] = 3;
  pairs.dwSecond[1] = 4;
  ASSERT_TRUE(t.Send(SC_FAN_PAIRS, pairs));
  tagFanBytes bytes{};
  bytes.cbCount[1] = 5;
  ASSERT_TRUE(t.Send(SC_FAN_BYTES, bytes));
  EXPECT_EQ(t.View().m_lCounter[kSingle2][seat], 3);
  EXPECT_EQ(t.View().m_lCounter[kDouble2][seat], 4);
  EXPECT_EQ(t.View().m_lCounter[kSingle3][seat], 5);
  ASSERT_TRUE(t.Send(SC_GAME_END, tagGameEnd{}));
  for (const auto& counter : t.View().m_lCounter) EXPECT_EQ(counter[seat], 0);
}

// A multiple of 1 draws nothing beside the seat, 4 draws 4倍; DrawNumber
// draws any positive 64-bit value, digit by digit.
TEST(KeswinView, MultiplesAndNumbers) {
  Harness t;
  CGameClientView& v = t.View();
  CRect rc;
  v.GetClientRect(&rc);
  auto draw = [&] {
    auto c = std::make_unique<Canvas>(rc.Width(), rc.Height());
    v.DrawTableView(&c->dc, rc.Width(), rc.Height());
    return c;
  };
  v.SetBankerUser(2);
  v.m_dwGameType = GAME_TYPE_ALL_XING;
  auto one = draw();
  v.m_lCounter[kSingle3][1] = 2;  // 2 to the 2nd; this counter is not shown
  auto four = draw();
  const CPoint m = v.m_ptMultiple[1];
  const CRect around(m.x - 40, m.y - 20, m.x + 40, m.y + 20);
  EXPECT_GT(DiffIn(*four, *one, around), 100) << "4倍";
  EXPECT_EQ(four->Diff(*one), DiffIn(*four, *one, around));
  v.m_dwGameType = GAME_TYPE_THREE_XING;
  EXPECT_EQ(draw()->Diff(*one), 0) << "type 1000: 1, nothing drawn";

  // 4 with the 倍 cell: the digit one cell left of the centred place.
  const int cw = 20, ch = 28;
  Canvas a(400, 100), b(400, 100);
  v.DrawNumber(&a.dc, 4, 200, 50, true);
  Canvas empty(400, 100);
  EXPECT_GT(DiffIn(a, empty, CRect(200 - cw / 2 - cw / 2, 50 - ch / 2, 200 + cw / 2, 50 + ch / 2)), 100);
  v.DrawNumber(&b.dc, 0, 200, 50, true);
  v.DrawNumber(&b.dc, -5, 200, 50, true);
  EXPECT_EQ(b.Diff(empty), 0) << "0 and below draw nothing";
  // 19 digits centred on x = 400: from 400 - 190 to 400 + 190.
  Canvas wide(800, 100), blank(800, 100);
  v.DrawNumber(&wide.dc, INT64_MAX, 400, 50, false);
  EXPECT_GT(DiffIn(wide, blank, CRect(210, 36, 230, 64)), 50) << "the leading 9";
  EXPECT_GT(DiffIn(wide, blank, CRect(570, 36, 590, 64)), 50) << "the last 7";
  EXPECT_EQ(DiffIn(wide, blank, CRect(0, 0, 210, 100)) + DiffIn(wide, blank, CRect(590, 0, 800, 100)), 0);
}

// ---- tables played through the program ---------------------------------------------------

using TableRun = TTableRun<KeswinBuild>;

std::string DemoTable() { return TC_PROGRAM_DEMO_TABLE; }

// The demo table's lines up to (not with) the first line that starts with `marker`.
std::string DemoUpTo(const std::string& marker) {
  std::ifstream in(DemoTable());
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(marker, 0) == 0) break;
    out += line + "\n";
  }
  return out;
}

constexpr COLORREF kTileFace = RGB(0xFB, 0xF5, 0xE6);
constexpr COLORREF kLaiziMark = RGB(0xF2, 0xC2, 0x5A);
constexpr COLORREF kScorePanel = RGB(0x2A, 0x20, 0x14);

TEST(KeswinTables, DemoTablePlaysThrough) {
  TableRun run;
  ASSERT_EQ(run.Play(DemoTable()), 0) << run.Failure();
  const std::vector<std::string> expected = {"expect 5 e8030000", "expect ready",   "expect 1 09",
                                             "expect 3 0805",     "expect 1 25",    "expect 3 1017",
                                             "expect 2",          "expect 1 24",    "expect 3 4000"};
  EXPECT_EQ(run.Requests(), expected);
  auto* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& v = dlg->m_GameClientView;
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(v.m_ScoreWindow.ScoreInfo().dwHuKind[kMe], 1u);
  EXPECT_EQ(v.m_ScoreWindow.GetMeldCount(), 2) << "the peng and the gang";
  EXPECT_EQ(dlg->m_cbMeldCount[kMe], 2);
  EXPECT_EQ(v.m_MeldTiles[2][1].m_wTileCount, 4);
  EXPECT_EQ(v.m_TableTiles[2].m_wTileCount, 8);
  EXPECT_NE(dlg->m_PlayedFiles.size(), 0u) << "tiles and claims were spoken";

  // The picture: the score window's panel in the middle, my two melds and
  // my laid-open hand at the bottom.
  const gdi::Surface shot = run.Shot();
  ASSERT_GT(shot.width, 0);
  CRect score;
  v.m_ScoreWindow.GetWindowRect(&score);
  const int W = 2 * v.m_WallTiles[0].m_nXPos + 2 * 193;  // the wall's anchor gives CX
  const CRect panel((W - 336) / 2 + 20, 2 * (shot.height - 350) / 5 + 40, (W + 336) / 2 - 20,
                    2 * (shot.height - 350) / 5 + 140);
  EXPECT_GT(CountNear(shot, panel, kScorePanel, 8), panel.Width() * panel.Height() / 2) << "the score window";
  const CMeldTiles& gang = v.m_MeldTiles[2][1];
  EXPECT_GT(CountNear(shot, CRect(gang.m_nXPos - 90, gang.m_nYPos, gang.m_nXPos, gang.m_nYPos + 70), kTileFace), 500);
  const CTableTiles& open = v.m_TableTiles[2];
  EXPECT_GT(CountNear(shot, CRect(open.m_nXPos - 26 * 8, open.m_nYPos - 36, open.m_nXPos, open.m_nYPos + 8), kTileFace),
            1000);
}

// Mid-hand: the laizi in the hand carries its mark, the flipped tile lies
// face up in the wall, the peng shows its turned tile.
TEST(KeswinTables, LaiziMarkFlippedTileAndPeng) {
  TableRun run;
  ASSERT_EQ(run.PlayText(DemoUpTo("# The player draws the fourth")), 0) << run.Failure();
  CGameClientView& v = run.Dlg()->m_GameClientView;
  const gdi::Surface shot = run.Shot();
  ASSERT_GT(shot.width, 0);
  // The hand: 01 02 03 13 14 15 17 17 17 22, the laizi 22 in the last slot.
  const CHandTileControl& hand = v.m_HandControl;
  ASSERT_EQ(hand.m_wHandCount, 10);
  ASSERT_EQ(hand.m_Slots[9].tile, 0x22);
  auto mark = [&](int slot) {
    const int x = hand.m_nLeft + 48 * (3 + slot) + 31, y = hand.m_nTop + 5 + 60;
    return CountNear(shot, CRect(x, y, x + 18, y + 18), kLaiziMark, 16);
  };
  EXPECT_GT(mark(9), 60) << "the laizi's mark";
  EXPECT_EQ(mark(8), 0) << "no mark on another tile";
  // The flipped 一筒 lies face up on stack 10 of chair 0's side, the top wall.
  const CWallTiles& top = v.m_WallTiles[0];
  ASSERT_EQ(top.m_wFaceUpTile, 0x21);
  const int x = top.m_nXPos + 29 * 10;
  EXPECT_GT(CountNear(shot, CRect(x, top.m_nYPos, x + 29, top.m_nYPos + 44), kTileFace), 300);
  EXPECT_EQ(CountNear(shot, CRect(x - 29, top.m_nYPos, x, top.m_nYPos + 44), kTileFace), 0) << "its neighbour is a back";
  // The peng from the left-hand seat: its first tile turned, lying.
  EXPECT_EQ(v.m_MeldTiles[2][0].m_cbProvider, 0);
  const CMeldTiles& peng = v.m_MeldTiles[2][0];
  EXPECT_GT(CountNear(shot, CRect(peng.m_nXPos - 98, peng.m_nYPos + 31, peng.m_nXPos - 61, peng.m_nYPos + 67), kTileFace),
            300);
}

// A match room (kind 4): the free scene presses start by itself and the
// game end asks for another table.
TEST(KeswinTables, MatchRoomStartsAndSwitchesByItself) {
  TableRun run;
  const std::string script =
      "table kind=4 chairs=4 autoready=0\nseat 0 name=\"东家\"\nseat 1 name=\"南家\"\n"
      "seat 2 name=\"玩家\" status=playing\nseat 3 name=\"北家\"\nme 2\n"
      "scene 0 0a00000000000000 0000 00000000 000000\nexpect ready within 1000\n"
      "message 106 " + std::string(216 * 2, '0') + "\nexpect switch within 1000\n";
  ASSERT_EQ(run.PlayText(script), 0) << run.Failure();
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect switch"}));
}

// An auto-ready room: start pressed by itself and the switch button shown
// instead of the start button.
TEST(KeswinTables, AutoReadyRoomStartsByItself) {
  TableRun run;
  const std::string script =
      "table kind=0 chairs=4 autoready=1\nseat 0 name=\"东家\"\nseat 1 name=\"南家\"\n"
      "seat 2 name=\"玩家\" status=playing\nseat 3 name=\"北家\"\nme 2\n"
      "scene 0 0a00000000000000 0000 00000000 000000\nexpect ready within 1000\nwait 200\n";
  ASSERT_EQ(run.PlayText(script), 0) << run.Failure();
  const gdi::Surface shot = run.Shot();
  CGameClientView& v = run.Dlg()->m_GameClientView;
  const int W = 2 * (v.m_WallTiles[0].m_nXPos + 193), H = shot.height;
  const CRect switchButton((W - 80) / 2, (H - 30) / 2 + 305, (W + 80) / 2, (H + 30) / 2 + 305);
  EXPECT_GT(CountNear(shot, switchButton, RGB(0x3A, 0x9A, 0x58)), 500) << "the switch button";
  const CRect startButton((W - 96) / 2, H - 8 - 63, (W + 96) / 2, H - 8 - 63 + 36);
  EXPECT_LT(CountNear(shot, startButton, RGB(0xC0, 0x28, 0x1E)), 20) << "no start button";
}

}  // namespace
}  // namespace keswin::test
