// Nesbet's program: the dialog seated at a table of four (the player in
// chair 2) for the discard rules, countdowns and records, the score window
// and history, and the demo table played through the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/Canvas.h"
#include "nesbet/tests/AppHarness.h"
#include "platform/frame/testing/TableRun.h"
#include "win/surface.h"

namespace nesbet::test {
namespace {

// 123万 123条 55筒 88筒 56万 九条, and 九筒 drawn: one discard from ready.
const std::vector<BYTE> kHand = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x25, 0x25, 0x28, 0x28, 0x05, 0x06, 0x19, 0x29};

tagGameStart Deal(const std::vector<BYTE>& tiles, WORD banker = kMe, WORD current = kMe) {
  tagGameStart r{};
  r.cbWallFirst = 3;
  r.cbWallSecond = 4;
  r.wBankerUser = banker;
  r.wCurrentUser = current;
  std::copy(tiles.begin(), tiles.end(), r.cbTileData);
  r.lBaseScore = 10;
  return r;
}

tagSendCard Draw(BYTE tile, WORD chair, BYTE mask = 0, BYTE seaBottom = 0, BYTE fromBack = 0) {
  return tagSendCard{tile, mask, chair, seaBottom, fromBack};
}

// Dealt as banker, the drawn 九筒 discarded and 七万 drawn: the turn is mine,
// and only discarding 九条 leaves the hand ready (on 五筒 or 八筒).
void MyTurnWithReadyHand(Harness& t) {
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
  t.dlg->OnOutCard(0x29);
  ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{kMe, 0x29}));
  ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x07, kMe)));
  t.TakeRequests();
}

TEST(NesbetDialog, DiscardRules) {
  // No lock: any held tile goes; a tile not held does not.
  {
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
    t.dlg->OnOutCard(0x09);
    EXPECT_TRUE(t.TakeRequests().empty()) << "not held";
    t.dlg->OnOutCard(0x01);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x01})});
  }
  // A pending declaration: a breaking discard shows the rule line and keeps
  // the turn; a keeping one turns the lock on and the ready button back on.
  {
    Harness t;
    MyTurnWithReadyHand(t);
    t.dlg->OnListen();
    EXPECT_EQ(t.dlg->m_bListenPending, 1);
    t.dlg->OnOutCard(0x01);
    EXPECT_TRUE(t.TakeRequests().empty());
    EXPECT_NE(t.Chat().find("出此牌不符合游戏规则!"), std::string::npos);
    EXPECT_EQ(t.dlg->m_wCurrentUser, kMe) << "the turn stays";
    t.dlg->OnOutCard(0x19);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x19})});
    EXPECT_EQ(t.dlg->m_bListenLock, 1);
    EXPECT_EQ(t.dlg->m_bListenPending, 0);
    // Under the lock only the drawn tile goes.
    ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{kMe, 0x19}));
    ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x16, kMe)));
    t.TakeRequests();
    t.dlg->OnOutCard(0x01);
    EXPECT_TRUE(t.TakeRequests().empty()) << "a held tile other than the drawn one";
    t.dlg->OnOutCard(0x16);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x16})});
  }
  // The sea-bottom phase: only the sea-bottom tile.
  {
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
    t.dlg->OnOutCard(0x29);
    ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x07, kMe, 0, 1)));
    t.TakeRequests();
    t.dlg->OnOutCard(0x01);
    EXPECT_TRUE(t.TakeRequests().empty());
    t.dlg->OnOutCard(0x07);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OUT_CARD, {0x07})});
  }
  // A watcher sends nothing: no discard, no trustee.
  {
    Harness t({.watching = true});
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
    t.dlg->OnOutCard(0x29);
    t.dlg->OnTrustee();
    EXPECT_TRUE(t.TakeRequests().empty());
  }
}

TEST(NesbetDialog, Countdowns) {
  // Three own time-outs: each writes its line, trustee comes at the next tick.
  {
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand, 0, 0)));
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{0, ACT_PENG, 0x25}));
      t.dlg->OnSeatTimer(kMe, 0, IDT_OPERATE);
    }
    EXPECT_EQ(t.dlg->m_wTimeOutCount, 3);
    EXPECT_NE(t.Chat().find("由于您多次超时，切换为“系统托管”模式."), std::string::npos);
    const auto passes = t.TakeRequests();
    EXPECT_EQ(passes, std::vector<SentRequest>(3, Data(CS_OPERATE, {0, 0})));
    EXPECT_EQ(t.dlg->m_bTrustee, 0);
    ASSERT_TRUE(t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{0, ACT_PENG, 0x25}));
    t.dlg->OnSeatTimer(kMe, 3, IDT_OPERATE);
    EXPECT_EQ(t.dlg->m_bTrustee, 1);
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_TRUSTEE, {1}), Data(CS_OPERATE, {0, 0})}))
        << "with trustee on the pass goes at 3 s";
  }
  // Declining my own offer sends nothing.
  {
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
    t.dlg->OnOperate(0, 0);
    EXPECT_TRUE(t.TakeRequests().empty());
  }
  // Sea bottom: my countdown at 0 declines with my chair; another chair's
  // offer starts no countdown I answer.
  {
    Harness t;
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand, 0, 0)));
    ASSERT_TRUE(t.Msg(SC_SEA_BOTTOM, tagSeaBottom{1, 0}));
    EXPECT_FALSE(t.View().m_btSeaTake.IsWindowVisible());
    t.dlg->OnSeatTimer(1, 0, IDT_SEA_BOTTOM);
    EXPECT_TRUE(t.TakeRequests().empty());
    ASSERT_TRUE(t.Msg(SC_SEA_BOTTOM, tagSeaBottom{kMe, 0}));
    EXPECT_TRUE(t.View().m_btSeaTake.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
    t.dlg->OnSeatTimer(kMe, 0, IDT_SEA_BOTTOM);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_SEA_BOTTOM, {0, kMe, 0})});
    EXPECT_FALSE(t.View().m_btSeaTake.IsWindowVisible());
  }
}

TEST(NesbetDialog, Records) {
  Harness t;
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
  const int left = t.dlg->m_Wall.Left();
  // A draw without a tile leaves the wall and the hand alone.
  t.dlg->OnOutCard(0x29);
  ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0, 1)));
  EXPECT_EQ(t.dlg->m_Wall.Left(), left);
  EXPECT_EQ(t.dlg->m_wCurrentUser, 1);
  // From the back: the back side's count rises.
  const WORD back = t.dlg->m_Wall.BackChair();
  const int backTaken = t.dlg->m_Wall.SideOf(back).back;
  ASSERT_TRUE(t.Msg(SC_SEND_CARD, Draw(0x09, 1, 0, 0, 1)));
  EXPECT_EQ(t.dlg->m_Wall.SideOf(back).back, backTaken + 1);
  EXPECT_EQ(t.dlg->m_Wall.Left(), left - 1);
  // A gang on an exposed peng upgrades it in place.
  ASSERT_TRUE(t.Msg(SC_OUT_CARD, tagOutCard{1, 0x25}));
  ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{{kMe, 1, ACT_PENG, 0x25}, {}}));
  ASSERT_EQ(t.dlg->m_cbMeldCount[kMe], 1);
  ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{{kMe, kMe, ACT_FILL, 0x25}, {}}));
  EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 1);
  EXPECT_EQ(t.dlg->m_MeldItems[kMe][0].cbKind, ACT_FILL);
  EXPECT_EQ(t.View().m_MeldTiles[2][0].m_wTileCount, 4);
  // A fifth meld is refused, not written past the four.
  for (BYTE tile : {0x01, 0x02, 0x03, 0x04}) {
    ASSERT_TRUE(t.Msg(SC_OPERATE_RESULT, tagOperateResult{{1, 0, ACT_PENG, tile}, {}}));
  }
  EXPECT_EQ(t.dlg->m_cbMeldCount[1], 4);
  // A record of the wrong size is refused and changes nothing.
  const tagListen listen{3};
  EXPECT_FALSE(t.dlg->OnGameCommand(SC_LISTEN, &listen, 1));
  EXPECT_EQ(t.View().m_cbListen[3], 0);
  EXPECT_TRUE(t.Msg(SC_LISTEN, listen));
  // A win offered under the lock goes at once, without the window.
  t.dlg->m_bListenLock = 1;
  t.TakeRequests();
  ASSERT_TRUE(t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{0, ACT_HU, 0x05}));
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OPERATE, {ACT_HU, 0})});
  // A trustee change of mine writes no line; another's does.
  ASSERT_TRUE(t.Msg(SC_TRUSTEE, tagTrustee{{0, 0, 1, 0}, kMe}));
  EXPECT_EQ(t.Chat().find("选择了托管功能"), std::string::npos);
  ASSERT_TRUE(t.Msg(SC_TRUSTEE, tagTrustee{{0, 1, 1, 0}, 1}));
  EXPECT_NE(t.Chat().find("玩家[南家]选择了托管功能."), std::string::npos);
}

TEST(NesbetDialog, SceneWithMyReadyFlagLocks) {
  Harness t;
  tagScenePlay s{};
  s.lBaseScore = 10;
  s.cbWallFirst = 3;
  s.cbWallSecond = 4;
  s.wBankerUser = kMe;
  s.wCurrentUser = kMe;
  s.cbLeftTileCount = 40;
  s.cbListen[kMe] = 1;
  s.wOutTileUser = INVALID_CHAIR;
  s.cbTileCount = 14;
  std::copy(kHand.begin(), kHand.end(), s.cbTileData);
  ASSERT_TRUE(t.dlg->OnGameScene(GS_PLAYING, false, &s, sizeof(s)));
  EXPECT_EQ(t.dlg->m_bListenLock, 1);
  EXPECT_EQ(t.dlg->m_Wall.Left(), 40);
  const BYTE drawn = t.View().m_HandControl.m_cbCurrentTile;
  ASSERT_NE(drawn, 0);
  t.dlg->OnOutCard(0x01 == drawn ? 0x02 : 0x01);
  EXPECT_TRUE(t.TakeRequests().empty()) << "only the drawn tile under the lock";
}

tagGameEnd End(WORD provide, WORD kind, std::vector<WORD> wins) {
  tagGameEnd r{};
  r.wProvideUser = provide;
  r.wEndKind = kind;
  for (int i = 0; i < 4; ++i) r.wWinFlag[i] = wins[i];
  r.lGameScore[0] = 12;
  r.lGameScore[1] = -12;
  r.lGameTax = 3;
  return r;
}

TEST(NesbetDialog, GameEndOutcomesAndHistory) {
  struct Case {
    WORD provide, kind;
    std::vector<WORD> wins;
    std::vector<std::string> words;
  } cases[] = {
      {1, END_NORMAL, {1, 0, 0, 0}, {"胡牌", "放炮", "", ""}},
      {0xFFFF, END_NORMAL, {0, 0, 0, 0}, {"荒庄", "荒庄", "荒庄", "荒庄"}},
      {3, END_RUN_AWAY, {0, 0, 0, 0}, {"", "", "", "逃跑"}},
  };
  for (const Case& c : cases) {
    Harness t({.tableKind = 2});
    ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
    ASSERT_TRUE(t.Msg(SC_GAME_END, End(c.provide, c.kind, c.wins)));
    const CScoreWindow& w = t.View().m_ScoreWindow;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Outcome(i), c.words[i]) << c.provide << " row " << i;
    EXPECT_EQ(w.Record().wBankerUser, kMe) << "庄 on the banker's row";
    EXPECT_EQ(w.GetTax(), 3);
    EXPECT_NE(t.Chat().find("扣税：3"), std::string::npos) << "a room of kind 2";
  }
  // History: the second score is the last, the sum the total; entering and
  // leaving clear a chair.
  Harness t;
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
  ASSERT_TRUE(t.Msg(SC_GAME_END, End(1, END_NORMAL, {1, 0, 0, 0})));
  EXPECT_EQ(t.Chat().find("扣税"), std::string::npos) << "no tax line outside a room of kind 2";
  ASSERT_TRUE(t.Msg(SC_GAME_START, Deal(kHand)));
  tagGameEnd second = End(1, END_NORMAL, {1, 0, 0, 0});
  second.lGameScore[0] = 5;
  ASSERT_TRUE(t.Msg(SC_GAME_END, second));
  const tagHistoryScore* h = t.dlg->m_HistoryScore.GetHistoryScore(0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->lLastScore, 5);
  EXPECT_EQ(h->lTotalScore, 17);
  EXPECT_EQ(t.dlg->m_HistoryScore.GetHistoryScore(4), nullptr);
  t.dlg->m_HistoryScore.ClearChair(4);
  t.dlg->OnEventUserLeave(t.dlg->GetUserData(0), 0, true);
  EXPECT_EQ(t.dlg->m_HistoryScore.GetHistoryScore(0)->lTotalScore, 17) << "an onlooker leaving";
  t.dlg->OnEventUserLeave(t.dlg->GetUserData(0), 0, false);
  EXPECT_EQ(t.dlg->m_HistoryScore.GetHistoryScore(0)->lTotalScore, 0);
  // A total past either end of the range stays at that end.
  CHistoryScore& history = t.dlg->m_HistoryScore;
  history.SetHistoryScore(1, 0, INT64_MAX - 1);
  history.AddScore(1, 5);
  EXPECT_EQ(history.GetHistoryScore(1)->lTotalScore, INT64_MAX);
  EXPECT_EQ(history.GetHistoryScore(1)->lLastScore, 5);
  history.SetHistoryScore(1, 0, INT64_MIN + 1);
  history.AddScore(1, -5);
  EXPECT_EQ(history.GetHistoryScore(1)->lTotalScore, INT64_MIN);
}

// ---- the demo table through the program -----------------------------------------------

using TableRun = tctest::TableRun<CGameClientApp, CGameClientDlg>;

TEST(NesbetTables, DemoTablePlaysThrough) {
  TableRun run(Folders());
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  const std::vector<std::string> expected = {"expect ready", "expect 1 29",     "expect 2 0825", "expect 1 19",
                                             "expect 1 15",  "expect 3 010200", "expect 2 4000"};
  EXPECT_EQ(run.Requests(), expected);
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CGameClientView& v = dlg->m_GameClientView;
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(dlg->m_cbMeldCount[kMe], 1) << "the peng";
  EXPECT_EQ(v.m_MeldTiles[2][0].m_wTileCount, 3);
  EXPECT_EQ(v.m_TableTiles[2].m_wTileCount, 14) << "the laid-open hand";
  EXPECT_STREQ(v.m_ScoreWindow.Outcome(kMe), "胡牌");
  EXPECT_EQ(dlg->m_HistoryScore.GetHistoryScore(kMe)->lTotalScore, 30);

  // The picture: the score window's panel over the middle, my laid-open hand.
  const gdi::Surface shot = run.Shot();
  ASSERT_GT(shot.width, 0);
  constexpr COLORREF kPanel = RGB(0x2A, 0x20, 0x14), kFace = RGB(0xFB, 0xF5, 0xE6);
  auto near = [&](const CRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        if (!shot.Contains(x, y)) continue;
        const COLORREF p = gdi::ColorrefFromPixel(shot.At(x, y));
        n += std::abs(GetRValue(p) - GetRValue(c)) <= 8 && std::abs(GetGValue(p) - GetGValue(c)) <= 8 &&
             std::abs(GetBValue(p) - GetBValue(c)) <= 8;
      }
    return n;
  };
  const int W = 2 * (v.m_WallTiles[0].m_nXPos + 193);  // the top wall's anchor gives the middle
  const int top = (shot.height - 340) / 2 - 30;
  const CRect rows((W - 320) / 2 + 10, top + 176, (W + 320) / 2 - 10, top + 326);
  EXPECT_GT(near(rows, kPanel), rows.Width() * rows.Height() / 2) << "the score window's rows";
  const mahjong::CTableTiles& open = v.m_TableTiles[2];
  EXPECT_GT(near(CRect(open.m_nXPos - 26 * 14, open.m_nYPos - 36, open.m_nXPos, open.m_nYPos + 8), kFace), 2000);
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

bool Checked(HWND d, int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED; }

// Sound off silences tile and claim voices but not the event sounds; a
// girl's 五筒 in the Mandarin voice; sound off on OK stores both voices 0.
TEST(NesbetOptions, SoundAndVoices) {
  Harness t;
  t.dlg->m_PlayedFiles.clear();
  t.dlg->PlayTileVoice(1, 0x25);
  ASSERT_FALSE(t.dlg->m_PlayedFiles.empty());
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Nesbet\\普通话\\girl\\G_T_5.mp3");
  t.dlg->m_PlayedFiles.clear();
  t.dlg->EnableSound(false);
  t.dlg->PlayTileVoice(1, 0x25);
  t.dlg->PlayActionVoice(1, ACT_PENG);
  EXPECT_TRUE(t.dlg->m_PlayedFiles.empty());
  tagGameStart deal{};
  deal.cbWallFirst = deal.cbWallSecond = 1;
  deal.wBankerUser = 0;
  deal.wCurrentUser = 0;
  for (int i = 0; i < 14; ++i) deal.cbTileData[i] = 0x01 + i % 9;
  ASSERT_TRUE(t.Msg(SC_GAME_START, deal));
  t.dlg->OnOperate(ACT_HU, 0);
  EXPECT_EQ(t.dlg->m_PlayedFiles,
            (std::vector<std::string>{"Sound\\Nesbet\\GAME_START.mp3", "Sound\\Nesbet\\普通话\\boy\\HU.mp3"}));
  t.dlg->EnableSound(true);

  t.host.AnswerNextModal([&](HWND d) {
    EXPECT_TRUE(Checked(d, 1006)) << "Mandarin";
    EXPECT_TRUE(Checked(d, 1001)) << "music";
    t.host.Click(GetDlgItem(d, mahjong::IDC_ENABLE_SOUND), 3, 3);
    t.host.Pump();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1005)));
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(kMandarin.Read(), 0);
  EXPECT_EQ(kLocalism.Read(), 0);
  EXPECT_FALSE(t.dlg->IsEnableSound());
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// Button 103 toggles the score panel; it lists the seats that have a user
// and a history entry, one row each.
TEST(NesbetView, ScorePanelRows) {
  Harness t;
  tagSceneFree s{};
  s.wBankerUser = INVALID_CHAIR;
  for (int i = 0; i < 4; ++i) s.lTotalScore[i] = 100 + i;
  ASSERT_TRUE(t.dlg->OnGameScene(GS_FREE, false, &s, sizeof(s)));
  CGameClientView& v = t.View();
  EXPECT_FALSE(v.m_btScorePanel.IsWindowVisible()) << "nothing shows the button";
  v.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCORE_PANEL, BN_CLICKED), 0);
  ASSERT_EQ(v.m_cbShowScore, 1);
  gdi::Surface surface(1440, 900);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  auto rows = [&] {
    v.LayoutTableView(1440, 900);
    v.DrawTableView(&dc, 1440, 900);
    int n = 0;
    for (int row = 0; row < 4; ++row) {
      bool text = false;
      for (int y = 87 + 19 * row - 18; y < 87 + 19 * row && !text; ++y)
        for (int x = 1440 - 240 + 3; x < 1440 - 43 && !text; ++x) {  // inside the panel's frame
          const COLORREF p = gdi::ColorrefFromPixel(surface.At(x, y));
          text = std::abs(GetRValue(p) - 0xFE) < 40 && std::abs(GetGValue(p) - 0xF7) < 40 && std::abs(GetBValue(p) - 0x89) < 40;
        }
      n += text;
    }
    return n;
  };
  EXPECT_EQ(rows(), 4);
  t.dlg->OnLinkUserLeave(1);
  EXPECT_EQ(rows(), 3) << "a seat without a user";
  v.SetHistoryScore(0, nullptr);
  EXPECT_EQ(rows(), 2) << "a seat without an entry";
  EXPECT_FALSE(v.SetHistoryScore(4, nullptr));
  v.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCORE_PANEL, BN_CLICKED), 0);
  EXPECT_EQ(rows(), 0) << "toggled off";
  ::DeleteDC(dc.Detach());
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// The game end stops the music; the music timer starts a track again.
TEST(NesbetOptions, MusicAfterTheGameEnd) {
  Harness t;
  ASSERT_EQ(t.dlg->m_nBackMusic, 1);
  EXPECT_TRUE(t.dlg->IsMusicPlaying());
  tagGameEnd end{};
  end.wProvideUser = INVALID_CHAIR;
  ASSERT_TRUE(t.Msg(SC_GAME_END, end));
  EXPECT_FALSE(t.dlg->IsMusicPlaying());
  t.dlg->OnTimer(IDT_MUSIC);
  EXPECT_TRUE(t.dlg->IsMusicPlaying());
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// The hand's places are 49 pixels: the n tiles right-aligned in 13 places,
// the gap from 637 to 644, the current tile from 645 to 694, rows 5 to 83.
TEST(NesbetView, HandHits) {
  mahjong::CHandTileControl hand(kNesbetTiles);
  const BYTE tiles[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0x11};
  hand.SetHandTiles(tiles, 10, 0x12);
  hand.SetBenchmarkPos(0, 0, 0, 0);
  const struct {
    int dx, dy;
    WORD slot;
  } cases[] = {
      {-1, 40, 0xFFFF}, {0, 40, 0xFFFF},  {146, 40, 0xFFFF}, {147, 40, 0},      {636, 40, 9},
      {637, 40, 0xFFFF}, {644, 40, 0xFFFF}, {645, 40, 13},   {694, 40, 13},     {695, 40, 0xFFFF},
      {300, 4, 0xFFFF},  {300, 5, 3},       {300, 83, 3},    {300, 84, 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(hand.HitTest(CPoint(c.dx, c.dy)), c.slot) << c.dx << ", " << c.dy;
  hand.SetCurrentTile(0);
  EXPECT_EQ(hand.HitTest(CPoint(660, 40)), 0xFFFF) << "no current tile";
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// A click off the hand drags the window only on a screen wider than 800.
TEST(NesbetView, ClickOffTheHandDragsAbove800) {
  for (const int screen : {800, 1024}) {
    Harness t({.screenWidth = screen, .screenHeight = 768});
    t.View().OnLButtonDown(0, CPoint(20, 300));
    EXPECT_EQ(t.View().m_nDrags, screen > 800 ? 1u : 0u) << screen;
  }
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// The playing scene with my ready flag: the lock is on and the turn is mine.
void LockedAtMyTurn(Harness& t) {
  tagScenePlay s{};
  s.lBaseScore = 10;
  s.cbWallFirst = 3;
  s.cbWallSecond = 4;
  s.wBankerUser = kMe;
  s.wCurrentUser = 1;
  s.cbLeftTileCount = 40;
  s.cbListen[kMe] = 1;
  s.wOutTileUser = INVALID_CHAIR;
  s.cbTileCount = 13;
  std::copy(kHand.begin(), kHand.begin() + 13, s.cbTileData);
  ASSERT_TRUE(t.dlg->OnGameScene(GS_PLAYING, false, &s, sizeof(s)));
  ASSERT_EQ(t.dlg->m_bListenLock, 1);
  t.TakeRequests();
}

// Under the lock a win offered by a draw (102) or on a discard (103) is
// taken at once, without the claim window.
TEST(NesbetDialog, WinOfferedUnderTheLockGoesAtOnce) {
  const struct {
    const char* what;
    std::function<bool(Harness&)> offer;
  } cases[] = {
      {"drawn", [](Harness& t) { return t.Msg(SC_SEND_CARD, Draw(0x04, kMe, ACT_HU)); }},
      {"discarded", [](Harness& t) { return t.Msg(SC_OPERATE_NOTIFY, tagOperateNotify{1, ACT_HU, 0x04}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness t;
    LockedAtMyTurn(t);
    ASSERT_TRUE(c.offer(t));
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(CS_OPERATE, {ACT_HU, 0})});
    EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
  }
}

// The start countdown at 0 closes a player's client; a watcher's stays.
TEST(NesbetDialog, StartCountdownClosesOnlyAPlayer) {
  {
    Harness w(HarnessOptions{.watching = true});
    w.dlg->SetGameTimer(kMe, IDT_START, 1);
    w.host.RunFor(1500);
    w.host.Pump();
    EXPECT_TRUE(w.dlg->GetSafeHwnd() != nullptr);
    EXPECT_TRUE(w.TakeRequests().empty());
  }
  Harness t;
  t.app->m_pMainWnd = nullptr;  // closing must not end the test program's loop
  t.dlg->SetGameTimer(kMe, IDT_START, 1);
  t.host.RunFor(1500);
  t.host.Pump();
  EXPECT_FALSE(t.dlg->GetSafeHwnd()) << "closed at 0";
}

// Music off in the option dialog stops the track; on again starts one.
TEST(NesbetOptions, MusicOffThenOn) {
  Harness t;
  ASSERT_TRUE(t.dlg->IsMusicPlaying());
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    t.host.AnswerNextModal([&](HWND d) {
      EXPECT_NE(Checked(d, 1001), on);
      t.host.Click(GetDlgItem(d, 1001), 3, 3);
      t.host.Pump();
      return IDOK;
    });
    t.dlg->ShowGameOptions();
    EXPECT_EQ(t.dlg->IsMusicPlaying(), on);
    EXPECT_EQ(kBgSound.Read(), on ? 1 : 0);
  }
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// The table at 1440 x 900: the displays at their anchors, every button and
// window inside the view, the start and trustee buttons apart, the
// sea-bottom buttons clear of the hand's tiles.
TEST(NesbetView, LayoutAt1440x900) {
  Harness t;
  CGameClientView& v = t.View();
  v.LayoutTableView(1440, 900);
  const int XF = v.m_nXFace, YF = v.m_nYFace;
  const struct {
    const char* what;
    int x, y, wantX, wantY;
  } anchors[] = {
      {"wall 0", v.m_WallTiles[0].m_nXPos, v.m_WallTiles[0].m_nYPos, 531, 238},
      {"wall 3", v.m_WallTiles[3].m_nXPos, v.m_WallTiles[3].m_nYPos, 464, 146},
      {"discards 1", v.m_DiscardTiles[1].m_nXPos, v.m_DiscardTiles[1].m_nYPos, 885, 547},
      {"discards 2", v.m_DiscardTiles[2].m_nXPos, v.m_DiscardTiles[2].m_nYPos, 549, 536},
      {"laid open 1", v.m_TableTiles[1].m_nXPos, v.m_TableTiles[1].m_nYPos, 1440 - XF - 80, 210},
      {"meld 2 of seat 0", v.m_MeldTiles[0][1].m_nXPos, v.m_MeldTiles[0][1].m_nYPos, 802, YF + 60},
      {"meld 3 of seat 1", v.m_MeldTiles[1][2].m_nXPos, v.m_MeldTiles[1][2].m_nYPos, 1440 - XF - 80, 385},
      {"meld 4 of seat 2", v.m_MeldTiles[2][3].m_nXPos, v.m_MeldTiles[2][3].m_nYPos, 815, 763},
      {"meld 1 of seat 3", v.m_MeldTiles[3][0].m_nXPos, v.m_MeldTiles[3][0].m_nYPos, XF + 50, 240},
      {"hand of seat 1", v.OpponentOf(1)->m_nXPos, v.OpponentOf(1)->m_nYPos, 1440 - XF - 69, 175},
      {"own hand", v.m_HandControl.m_nLeft, v.m_HandControl.m_nTop, 740 - 347, 815 - 83},
  };
  for (const auto& a : anchors) {
    EXPECT_EQ(a.x, a.wantX) << a.what;
    EXPECT_EQ(a.y, a.wantY) << a.what;
  }
  auto rect = [&](CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    v.ScreenToClient(&rc);
    return rc;
  };
  const CRect view(0, 0, 1440, 900);
  for (CWnd* w : std::initializer_list<CWnd*>{&v.m_btStart, &v.m_btSeaTake, &v.m_btSeaDecline, &v.m_btScorePanel,
                                              &v.m_btTrustee, &v.m_ScoreWindow}) {
    const CRect rc = rect(*w);
    EXPECT_FALSE(rc.IsRectEmpty());
    CRect in;
    in.IntersectRect(&rc, &view);
    EXPECT_EQ(in, rc) << "inside the view";
  }
  CRect both;
  const CRect start = rect(v.m_btStart), trustee = rect(v.m_btTrustee);
  EXPECT_FALSE(both.IntersectRect(&start, &trustee)) << "start clear of trustee";
  EXPECT_LE(rect(v.m_btSeaTake).bottom, v.m_HandControl.m_nTop) << "sea-bottom buttons above the hand";
  EXPECT_EQ(rect(v.m_btSeaTake).left + 100, rect(v.m_btSeaDecline).left);
}

// A seat out of range clears every badge and stops the animation; the
// listen flag of a seat sets its ready badge.
TEST(NesbetView, BadgesAndMarks) {
  Harness t;
  CGameClientView& v = t.View();
  v.SetUserAction(1, ACT_PENG);
  v.SetListenFlag(3, 1);
  EXPECT_EQ(v.m_cbActionRunning, 1);
  EXPECT_EQ(v.m_cbUserAction[3], ACT_LISTEN);
  EXPECT_EQ(v.m_cbListen[3], 1);
  v.SetUserAction(4, 0);
  EXPECT_EQ(v.m_cbActionRunning, 0);
  for (const BYTE badge : v.m_cbUserAction) EXPECT_EQ(badge, 0);
  v.SetListenFlag(kNoSeat, 0);
  for (const BYTE mark : v.m_cbListen) EXPECT_EQ(mark, 0);
  EXPECT_FALSE(v.SetHistoryScore(4, nullptr));
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// Pixel probes of the drawn table: without a banker no seat-wind flag and
// no base score; a seat with a badge shows no centre discard.
TEST(NesbetView, FlagsBaseScoreAndCentreDiscard) {
  Harness t;
  CGameClientView& v = t.View();
  v.LayoutTableView(1440, 900);
  auto shot = [&] {
    auto c = std::make_unique<tctest::Canvas>(1440, 900);
    v.DrawTableView(&c->dc, 1440, 900);
    return c;
  };
  auto diffIn = [](const tctest::Canvas& a, const tctest::Canvas& b, CRect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  };
  const auto plain = shot();
  v.SetBaseScore(10);
  EXPECT_EQ(shot()->Diff(*plain), 0) << "no banker: no flags, no base score";
  v.SetBankerUser(2);
  const auto banked = shot();
  for (int seat = 0; seat < kViewSeats; ++seat) {
    const CPoint f = v.m_ptSeatFlag[seat];
    EXPECT_GT(diffIn(*banked, *plain, CRect(f.x, f.y, f.x + 23, f.y + 19)), 0) << "flag of seat " << seat;
  }
  EXPECT_GT(diffIn(*banked, *plain, CRect(700, 16, 800, 36)), 0) << "base score";

  v.SetOutCardInfo(1, 0x25);
  const auto discard = shot();
  EXPECT_GT(discard->Diff(*banked), 0);
  v.SetUserAction(1, ACT_PENG);
  v.m_cbActionRunning = 0;  // the badge's animation over: nothing at the seat
  EXPECT_EQ(shot()->Diff(*banked), 0) << "a badge hides the centre discard";
}

}  // namespace
}  // namespace nesbet::test

namespace nesbet::test {
namespace {

// Nesbet's claim window: a fill bit alone makes no gang row, gang rows stop
// at Nesbet's four, and the ready button follows EnableListen.
TEST(NesbetView, ClaimWindow) {
  Harness t;
  CClaimWindow& claim = t.View().m_ClaimWindow;
  claim.SetControlInfo(0x25, ACT_FILL, nullptr, 0);
  EXPECT_EQ(claim.GetRowCount(), 0);
  const BYTE six[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  claim.SetControlInfo(0x25, ACT_PENG | ACT_GANG, six, 6);
  EXPECT_EQ(claim.GetRowCount(), 1 + kGangRows);
  for (const bool on : {true, false, true}) {
    claim.EnableListen(on);
    EXPECT_EQ(claim.GetDlgItem(101)->IsWindowEnabled() != FALSE, on);
  }
}

}  // namespace
}  // namespace nesbet::test
