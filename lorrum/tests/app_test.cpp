// Lorrum's program: the suite every wild-tile program passes, then what only
// Lorrum does (the flip at the deal, the laizi gang of type 1002 and the laizi
// it lays aside) and its demo table played through the program.
#include <gtest/gtest.h>

#include "keswin/tests/AppTests.h"

namespace keswin::test {

template <>
std::string ProgramDir<LorrumBuild>() {
  return TC_PROGRAM_DIR;
}

INSTANTIATE_TYPED_TEST_SUITE_P(Lorrum, AppTest, LorrumBuild);

namespace {

using Harness = TAppHarness<LorrumBuild>;

tagGameStart LaiziDeal(std::vector<BYTE> hand, DWORD type) {
  tagGameStart r = Deal(std::move(hand), kMe, kMe, 0, type);
  r.cbFlipTile = 0x21;
  return r;
}

// Types 1001 and 1002 flip at the deal: the pi tile, the laizi after it,
// the mark in the hand and the tile face up in the wall; 1000 flips nothing.
TEST(LorrumDialog, FlipAtTheDeal) {
  for (const DWORD type : {lorrum::GAME_TYPE_PLAIN, lorrum::GAME_TYPE_LAIZI, lorrum::GAME_TYPE_ONE_LAIZI}) {
    Harness t;
    ASSERT_TRUE(t.Send(SC_GAME_START, LaiziDeal(kReadyHand, type)));
    const bool flips = type != lorrum::GAME_TYPE_PLAIN;
    EXPECT_EQ(t.dlg->m_cbLaiziTile, flips ? 0x22 : 0) << type;
    EXPECT_EQ(t.View().m_HandControl.m_cbLaiziTile, flips ? 0x22 : 0xFF) << "type 1000 leaves it as it was";
    int faceUp = 0;
    for (const CWallTiles& wall : t.View().m_WallTiles) faceUp += wall.m_wFaceUpTile == 0x21;
    EXPECT_EQ(faceUp, flips ? 1 : 0) << type;
    EXPECT_EQ(t.View().m_cbTypeChosen, 1);
  }
}

// In type 1002 a gang of the laizi takes one tile and makes no meld; the
// claim window shows it with one tile.
TEST(LorrumDialog, LaiziGangMakesNoMeld) {
  Harness t;
  std::vector<BYTE> hand = kReadyHand;
  hand[0] = 0x22;  // a laizi in the hand
  ASSERT_TRUE(t.Send(SC_GAME_START, LaiziDeal(hand, lorrum::GAME_TYPE_ONE_LAIZI)));
  t.dlg->OnOutCard(0x11);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Discard(kMe, 0x11)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, kMe, ACT_GANG)));
  EXPECT_EQ(t.View().m_ClaimWindow.GetRowCount(), 1);
  const int tiles = t.View().m_HandControl.m_wHandCount + 1;
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(kMe, kMe, ACT_GANG, 0x22)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 0);
  EXPECT_EQ(t.dlg->m_cbTileIndex[CGameRules::TileToIndex(0x22)], 0);
  EXPECT_EQ(t.View().m_HandControl.m_wHandCount, tiles - 1);
  // Another seat's laizi gang: its concealed hand shrinks by one.
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(1, 1, ACT_GANG, 0x22)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[1], 0);
  EXPECT_EQ(t.View().OpponentOf(t.dlg->SwitchViewChairID(1))->m_wTileCount, 13);
}

// In type 1002 the laizi gangs of every chair lay laizi aside. A declared
// ready hand whose only winning tile is the laizi (four 五万 held, the fifth
// is none) holds while a laizi is still to be had, and no discard keeps it
// once all four are laid aside.
TEST(LorrumDialog, LaiziLaidAsideAreNoWinningTile) {
  const std::vector<BYTE> hand = {0x05, 0x05, 0x05, 0x05, 0x11, 0x11, 0x11, 0x13, 0x13, 0x13, 0x17, 0x17, 0x17, 0x29};
  for (const int gangs : {3, 4}) {
    SCOPED_TRACE(gangs);
    Harness t;
    ASSERT_TRUE(t.Send(SC_GAME_START, LaiziDeal(hand, lorrum::GAME_TYPE_ONE_LAIZI)));
    ASSERT_EQ(t.dlg->m_cbLaiziTile, 0x22);
    const WORD others[] = {0, 1, 3, 1};
    for (int i = 0; i < gangs; ++i)
      ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Claimed(others[i], others[i], ACT_GANG, 0x22)));
    ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0, kMe)));
    t.TakeRequests();
    t.dlg->m_bListenDeclared = 1;
    t.dlg->SendMessage(t.View().Build().outCardMessage, 0x29, 0x29);
    if (gangs == 3) {
      EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x29})});
    } else {
      EXPECT_TRUE(t.TakeRequests().empty());
      EXPECT_NE(t.Chat().find("出此牌不符合游戏规则!"), std::string::npos);
    }
  }
}

// ---- tables played through the program ---------------------------------------------------

using TableRun = TTableRun<LorrumBuild>;

TEST(LorrumTables, DemoTablePlaysThrough) {
  TableRun run;
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  const std::vector<std::string> expected = {"expect 5 ea030000", "expect ready",   "expect 1 09",
                                             "expect 3 0805",     "expect 1 26",    "expect 3 1022",
                                             "expect 2",          "expect 1 11",    "expect 3 4000"};
  EXPECT_EQ(run.Requests(), expected);
  auto* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& v = dlg->m_GameClientView;
  EXPECT_EQ(v.m_ScoreWindow.ScoreInfo().lBonus[kMe], 5);
  EXPECT_EQ(dlg->m_cbMeldCount[kMe], 1) << "the peng; the laizi gang made none";
  EXPECT_EQ(dlg->m_dwGameType, lorrum::GAME_TYPE_ONE_LAIZI);
  EXPECT_NE(dlg->GetChatLines().size(), 0u);
}

// An auto-ready room: start pressed by itself, the switch button shown.
TEST(LorrumTables, AutoReadyRoomStartsByItself) {
  TableRun run;
  const std::string script =
      "table kind=0 chairs=4 autoready=1\nseat 0 name=\"东家\"\nseat 1 name=\"南家\"\n"
      "seat 2 name=\"玩家\" status=playing\nseat 3 name=\"北家\"\nme 2\n"
      "scene 0 0a00000000000000 0000 00000000\nexpect ready within 1000\nwait 200\n";
  ASSERT_EQ(run.PlayText(script), 0) << run.Failure();
  const gdi::Surface shot = run.Shot();
  CGameClientView& v = run.Dlg()->m_GameClientView;
  const int W = 2 * (v.m_WallTiles[0].m_nXPos + 193), H = shot.height;
  const CRect switchButton((W - 80) / 2, (H - 30) / 2 + 270, (W + 80) / 2, (H + 30) / 2 + 270);
  EXPECT_GT(CountNear(shot, switchButton, RGB(0x3A, 0x9A, 0x58)), 500) << "the switch button";
}

}  // namespace
}  // namespace keswin::test
