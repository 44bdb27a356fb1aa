// Mabrel's dialog through the frame on virtual time: the deal and the wall,
// draws, discards, claims and melds, the sea-bottom tile, the game end, the
// countdowns with trustee, the die, and records the reader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "mabrel/controls/Voices.h"
#include "mabrel/tests/DialogHarness.h"

namespace mabrel::test {
namespace {

using tctest::Data;
using tctest::SentRequest;

constexpr BYTE kHand[14] = {0x01, 0x02, 0x03, 0x05, 0x05, 0x13, 0x14, 0x15, 0x17, 0x17, 0x17, 0x25, 0x29, 0x09};

tagGameStart Deal(WORD banker = kMe, WORD current = kMe, BYTE mask = 0, BYTE a = 3, BYTE b = 5) {
  tagGameStart r{};
  r.cbDieA = a;
  r.cbDieB = b;
  r.wBankerUser = banker;
  r.wCurrentUser = current;
  r.cbActionMask = mask;
  std::memcpy(r.cbTileData, kHand, sizeof kHand);
  return r;
}
tagSendCard Draw(BYTE tile, WORD chair, BYTE mask = 0, BYTE sea = 0, BYTE tail = 0) {
  return tagSendCard{tile, mask, chair, sea, tail};
}
tagOutCard Out(WORD chair, BYTE tile) { return tagOutCard{chair, tile}; }
tagOperateResult Result(WORD chair, WORD provider, BYTE action, BYTE tile) {
  tagOperateResult r{};
  r.wOperateUser = chair;
  r.wProvideUser = provider;
  r.cbOperateCode = action;
  r.cbOperateTile = tile;
  return r;
}
SentRequest OutRequest(BYTE tile) { return Data(CS_OUT_CARD, {tile}); }
SentRequest OperateRequest(BYTE action, BYTE tile) { return Data(CS_OPERATE, {action, tile}); }
SentRequest TrusteeRequest(BYTE on) { return Data(CS_TRUSTEE, {on}); }

class MabrelDialog : public ::testing::Test {
 protected:
  // Dealt as banker, chair 2's discard taken, the turn with chair 3.
  void DealAndDiscard() {
    ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
    t.dlg->OnOutCard(0x09);
    ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(kMe, 0x09)));
    t.Sent();
  }
  int Held(BYTE tile) const { return t.dlg->m_cbTileIndex[CGameRules::TileToIndex(tile)]; }
  int TakenInAll() {
    int n = 0;
    for (const CWallTiles& side : t.View().m_WallTiles) n += side.m_wTakenFront + side.m_wTakenBack;
    return n;
  }
  DialogHarness t;
};

TEST_F(MabrelDialog, DealShowsHandWallAndTurn) {
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
  const CHandTileControl& hand = t.View().m_HandControl;
  EXPECT_EQ(hand.m_wHandCount, 13);
  EXPECT_EQ(hand.m_cbCurrentTile, 0x09) << "the banker's 14th tile is held apart";
  EXPECT_EQ(t.View().m_cbDiscardPrompt, 1);
  EXPECT_EQ(TakenInAll(), 53);
  EXPECT_EQ(t.dlg->m_Wall.Left(), 83);
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_OPERATE);
  for (WORD seat : {0, 1, 3}) EXPECT_EQ(t.View().OpponentOf(seat)->m_wTileCount, 13);
}

// Discards: only a tile the player holds goes (0 included); 0x35 is sent
// and voiced but not shown; a discard claimed never reaches a pile, one not
// claimed does at the next draw.
TEST_F(MabrelDialog, DiscardsAndWhereTheyGo) {
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
  for (WPARAM bad : {WPARAM{0}, WPARAM{0x11}, WPARAM{0x3A}, WPARAM{0x109}}) t.dlg->OnOutCard(bad);
  EXPECT_TRUE(t.Sent().empty());
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);

  t.dlg->OnOutCard(0x09);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OutRequest(0x09)});
  EXPECT_EQ(t.View().m_cbOutTile, 0x09);
  EXPECT_EQ(Held(0x09), 0);
  t.dlg->OnOutCard(0x01);
  EXPECT_TRUE(t.Sent().empty()) << "not on turn any more";
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(kMe, 0x09)));
  // Chair 3 draws: the discard goes into the player's pile.
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x31, 3)));
  EXPECT_EQ(t.View().m_DiscardTiles[2].m_wTileCount, 1);
  EXPECT_EQ(t.View().m_wMarkUser, 2);
  EXPECT_EQ(t.View().m_cbOutTile, 0);
  // Chair 3's discard is claimed by chair 0: it reaches no pile.
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(3, 0x05)));
  EXPECT_EQ(t.View().m_cbOutTile, 0x05);
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(0, 3, ACT_PENG, 0x05)));
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(0, 0x35)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x11, 1)));
  EXPECT_EQ(t.View().m_DiscardTiles[3].m_wTileCount, 0);
  EXPECT_EQ(t.View().m_DiscardTiles[0].m_wTileCount, 1);
  EXPECT_EQ(t.View().OpponentOf(0)->m_wTileCount, 10);

  // The player's own 0x35.
  DialogHarness u;
  tagGameStart deal = Deal();
  deal.cbTileData[13] = 0x35;
  ASSERT_TRUE(u.Send(SC_GAME_START, deal));
  u.dlg->m_PlayedFiles.clear();
  u.dlg->OnOutCard(0x35);
  EXPECT_EQ(u.Sent(), std::vector<SentRequest>{OutRequest(0x35)});
  EXPECT_EQ(u.View().m_cbOutTile, 0);
  ASSERT_EQ(u.dlg->m_PlayedFiles.size(), 1u);
  EXPECT_EQ(u.dlg->m_PlayedFiles[0].rfind("MJSOUND\\B_F_5_", 0), 0u) << u.dlg->m_PlayedFiles[0];
}

// A draw of tile 0 sets the turn, the offer and the countdown and leaves the
// wall and the hand alone; a draw from the tail end counts at the tail.
TEST_F(MabrelDialog, DrawsOfNothingAndFromTheTail) {
  DealAndDiscard();
  const int taken = TakenInAll();
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0, kMe, ACT_GANG)));
  EXPECT_EQ(TakenInAll(), taken);
  EXPECT_EQ(t.View().m_HandControl.m_cbCurrentTile, 0);
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  EXPECT_EQ(t.dlg->m_cbActionMask, ACT_GANG);
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_OPERATE);
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);

  const WORD tailSide = t.dlg->m_Wall.BackChair();
  const int tail = t.dlg->m_Wall.SideOf(tailSide).back;
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x11, 0, 0, 0, 1)));
  EXPECT_EQ(t.dlg->m_Wall.SideOf(tailSide).back, tail + 1);
  EXPECT_EQ(t.View().m_WallTiles[t.dlg->SwitchViewChairID(tailSide)].m_wTakenBack, tail + 1);
}

// A sea-bottom draw starts no countdown and stops the one that ran; the
// player is held to that tile; the sea-bottom countdown's time-out answers
// only for the player offered the tile.
TEST_F(MabrelDialog, SeaBottom) {
  DealAndDiscard();
  ASSERT_TRUE(t.Send(SC_SEA_BOTTOM, tagSeaBottom{3, 0}));
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_SEA_BOTTOM);
  EXPECT_FALSE(t.View().TakeButton().IsWindowVisible());
  t.Tick(3, 0, IDT_SEA_BOTTOM);
  EXPECT_TRUE(t.Sent().empty()) << "another seat's offer is not the player's to decline";
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x12, 3, 0, 1)));
  EXPECT_EQ(t.dlg->GetTimerID(), 0u) << "no countdown runs on";

  ASSERT_TRUE(t.Send(SC_SEA_BOTTOM, tagSeaBottom{kMe, 0}));
  EXPECT_TRUE(t.View().TakeButton().IsWindowVisible());
  EXPECT_EQ(t.View().m_cbSeaBottomPrompt, 1);
  t.Tick(kMe, 0, IDT_SEA_BOTTOM);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{Data(CS_SEA_BOTTOM, {0, kMe, 0})});
  EXPECT_FALSE(t.View().DeclineButton().IsWindowVisible());

  ASSERT_TRUE(t.Send(SC_SEA_BOTTOM, tagSeaBottom{kMe, 0}));
  t.dlg->OnSeaBottom(0);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{Data(CS_SEA_BOTTOM, {1, kMe, 0})});
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x27, kMe, 0, 1)));
  EXPECT_EQ(t.dlg->GetTimerID(), 0u);
  EXPECT_EQ(t.View().m_cbDiscardPrompt, 0);
  t.dlg->OnOutCard(0x01);
  EXPECT_TRUE(t.Sent().empty()) << "only the sea-bottom tile may go";
  t.dlg->OnOutCard(0x27);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OutRequest(0x27)});
}

// Claims: the window's answer goes out; a peng takes two tiles and leaves
// the hand with a tile apart; a gang on the exposed peng changes it in
// place; a concealed gang is face up at view seat 2 only; a fifth meld is
// refused.
TEST_F(MabrelDialog, ClaimsAndMelds) {
  DealAndDiscard();
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(3, 0x05)));
  ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, tagOperateNotify{0, ACT_PENG, 0x05}));
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
  t.dlg->SendMessage(IDM_OPERATE, ACT_PENG, 0x05);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OperateRequest(ACT_PENG, 0x05)});
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_EQ(t.View().m_cbWaitPrompt, 1);

  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(kMe, 3, ACT_PENG, 0x05)));
  EXPECT_EQ(Held(0x05), 0);
  EXPECT_EQ(t.View().m_HandControl.m_wHandCount + 1, 11);
  EXPECT_NE(t.View().m_HandControl.m_cbCurrentTile, 0);
  EXPECT_EQ(t.View().m_MeldTiles[2][0].m_wTileCount, 3);
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  EXPECT_EQ(t.View().m_cbDiscardPrompt, 1);
  t.dlg->OnOutCard(0x25);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(kMe, 0x25)));

  // Chair 1 pengs, then adds the fourth tile: the meld changes in place.
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(1, kMe, ACT_PENG, 0x25)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(1, 1, ACT_GANG, 0x25)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[1], 1);
  EXPECT_EQ(t.dlg->m_MeldItems[1][0].cbKind, ACT_GANG);
  EXPECT_EQ(t.View().m_MeldTiles[1][0].m_wTileCount, 4);
  EXPECT_EQ(t.dlg->m_wCurrentUser, INVALID_CHAIR);

  // Concealed gangs: chair 0's backs up, the player's face up.
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(0, 0, ACT_GANG, 0x33)));
  EXPECT_EQ(t.View().m_MeldTiles[0][0].m_cbFaces, 0);
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x17, kMe, ACT_GANG)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(kMe, kMe, ACT_GANG, 0x17)));
  EXPECT_EQ(t.View().m_MeldTiles[2][1].m_cbFaces, 1);
  EXPECT_EQ(Held(0x17), 0);

  // A win reported as a claim result makes no meld.
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(kMe, 3, ACT_HU, 0x11)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[kMe], 2);

  for (BYTE tile : {0x31, 0x32, 0x34}) ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(0, 1, ACT_PENG, tile)));
  const auto melds = t.dlg->m_cbMeldCount[0];
  EXPECT_FALSE(t.Send(SC_OPERATE_RESULT, Result(0, 1, ACT_PENG, 0x36))) << "a fifth meld";
  EXPECT_FALSE(t.Send(SC_OPERATE_RESULT, Result(0, 0, ACT_GANG, 0x36)));
  EXPECT_EQ(t.dlg->m_cbMeldCount[0], melds);
}

// Gang choices: a discard offered for a gang is that tile alone; on the own
// turn every kind held four times and every own peng with its fourth tile.
TEST_F(MabrelDialog, GangChoices) {
  tagGameStart deal = Deal();
  deal.cbTileData[13] = 0x17;  // four 七条
  ASSERT_TRUE(t.Send(SC_GAME_START, deal));
  EXPECT_EQ(t.View().m_ClaimWindow.GetRowCount(), 0);
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0, kMe, ACT_GANG)));
  EXPECT_EQ(t.View().m_ClaimWindow.GetRowCount(), 1);
  // Passing the own turn's offer only hides the window.
  t.dlg->SendMessage(IDM_OPERATE, 0, 0);
  EXPECT_TRUE(t.Sent().empty());
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
}

// A playing scene: the last of the player's tiles is held apart, none shown
// twice; the wall shows tails of 6 and 8 and 136 - left taken in all; the
// offer is shown with its countdown.
TEST_F(MabrelDialog, PlayingScene) {
  tagScenePlay s{};
  s.cbDieA = 2;
  s.cbDieB = 4;
  s.wBankerUser = 0;
  s.wCurrentUser = kMe;
  s.cbLeftTileCount = 83;
  s.wOutTileUser = INVALID_CHAIR;
  s.cbTileCount = 14;
  std::memcpy(s.cbTileData, kHand, sizeof kHand);
  s.cbMeldCount[1] = 1;
  s.MeldItem[1][0] = tagMeldItem{ACT_GANG, 0x21, 0, 1};
  s.cbTrustee[kMe] = 1;
  ASSERT_TRUE(t.Scene(GS_PLAYING, s));
  const CHandTileControl& hand = t.View().m_HandControl;
  EXPECT_EQ(hand.m_cbCurrentTile, 0x09);
  EXPECT_EQ(hand.m_wHandCount, 13);
  EXPECT_EQ(std::count_if(hand.m_Slots, hand.m_Slots + 13, [](const auto& slot) { return slot.tile == 0x09; }), 0);
  EXPECT_EQ(TakenInAll(), 53);
  // The walk enters chair 3's side (0 - 4 + 7); the others keep their dead ends.
  const int tails[3] = {6, 8, 6};
  for (WORD chair = 0; chair < 3; ++chair)
    EXPECT_EQ(t.View().m_WallTiles[t.dlg->SwitchViewChairID(chair)].m_wTakenBack, tails[chair]) << chair;
  EXPECT_EQ(t.View().m_MeldTiles[1][0].m_cbFaces, 0) << "another chair's concealed gang";
  EXPECT_EQ(t.View().OpponentOf(1)->m_wTileCount, 10);
  EXPECT_EQ(t.dlg->m_bTrustee, 1);
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_OPERATE);
}

// The first own time-out writes its line once and discards; the next tick
// switches trustee on; trustee then wins a self-drawn offer, discards the
// drawn tile and gives up a claim.
TEST_F(MabrelDialog, TimeOutsAndTrustee) {
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
  t.Tick(kMe, 0, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OutRequest(0x09)});
  const std::string line = kTimeOutLine;
  EXPECT_NE(t.Chat().find(line), std::string::npos);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(kMe, 0x09)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x31, 3)));
  t.Tick(3, 10, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{TrusteeRequest(1)});
  EXPECT_EQ(t.dlg->m_bTrustee, 1);
  const std::string chat = t.Chat();
  EXPECT_EQ(chat.find(line), chat.rfind(line)) << "the time-out line once";
  EXPECT_NE(chat.find(kTrusteeOnLine), std::string::npos);

  // A claim without a win is given up at the first tick.
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(3, 0x05)));
  ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, tagOperateNotify{0, ACT_PENG, 0x05}));
  t.Tick(kMe, 20, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OperateRequest(0, 0)});
  // A self-drawn win is taken; a plain draw is discarded.
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x29, kMe, ACT_HU)));
  t.Tick(kMe, 20, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OperateRequest(ACT_HU, 0x29)});
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x11, kMe)));
  t.Tick(kMe, 20, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OutRequest(0x11)});
  // Another chair's countdown sends nothing.
  t.Tick(1, 0, IDT_OPERATE);
  EXPECT_TRUE(t.Sent().empty());
}

// A win offered on a discard that another chair claims first is over: the
// player's next turn in trustee discards instead of claiming a win.
TEST_F(MabrelDialog, AnOfferEndsWithTheClaimResult) {
  DealAndDiscard();
  t.dlg->OnTrustee();
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(3, 0x05)));
  ASSERT_TRUE(t.Send(SC_OPERATE_NOTIFY, tagOperateNotify{0, ACT_HU, 0x05}));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(0, 3, ACT_PENG, 0x05)));
  EXPECT_EQ(t.dlg->m_cbActionMask, 0);
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(0, 0x31)));
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0x11, kMe)));
  t.Sent();
  t.Tick(kMe, 20, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OutRequest(0x11)});
}

// Without a drawn tile the time-out discards the rightmost hand tile.
TEST_F(MabrelDialog, TimeOutWithoutADrawnTile) {
  DealAndDiscard();
  ASSERT_TRUE(t.Send(SC_OUT_CARD, Out(3, 0x05)));
  ASSERT_TRUE(t.Send(SC_OPERATE_RESULT, Result(kMe, 3, ACT_PENG, 0x05)));
  t.dlg->OnOutCard(0x25);
  t.Sent();
  ASSERT_TRUE(t.Send(SC_SEND_CARD, Draw(0, kMe)));
  t.Tick(kMe, 0, IDT_OPERATE);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{OutRequest(0x29)});
}

TEST_F(MabrelDialog, StartCountdownMakesThePlayerReady) {
  ASSERT_TRUE(t.Scene(GS_FREE, tagSceneFree{{0, 0}, 0, {}}));
  EXPECT_TRUE(t.View().StartButton().IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_START);
  t.Tick(kMe, 0, IDT_START);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{tctest::kReady});
  EXPECT_FALSE(t.View().StartButton().IsWindowVisible());
  EXPECT_TRUE(t.dlg->IsWindowVisible());
}

// The die rolls for five ticks of 100 ms, and 500 ms later the client says
// it is done, once; a watcher says nothing.
TEST_F(MabrelDialog, DieEndsInItsRequest) {
  ASSERT_TRUE(t.Send(SC_DICE, tagDice{1, 4}));
  EXPECT_EQ(t.View().m_cbDiceFace[1], 4);
  t.host.RunFor(500);
  EXPECT_TRUE(t.Sent().empty());
  t.host.RunFor(500);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{Data(CS_DICE_DONE, {})});
  t.host.RunFor(2000);
  EXPECT_TRUE(t.Sent().empty());
  EXPECT_FALSE(t.Send(SC_DICE, tagDice{2, 4}));
  EXPECT_FALSE(t.Send(SC_DICE, tagDice{1, 7}));
}

// A watcher's countdowns, die and buttons send nothing, and no countdown
// closes the window.
TEST(MabrelWatcher, SendsNothing) {
  DialogHarness t(1920, true);
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
  ASSERT_TRUE(t.Send(SC_DICE, tagDice{1, 3}));
  t.host.RunFor(2000);
  for (UINT id : {IDT_START, IDT_OPERATE, IDT_SEA_BOTTOM})
    for (WORD chair : {WORD{0}, kMe}) t.Tick(chair, 0, id);
  t.dlg->OnOutCard(0x09);
  t.dlg->OnStart();
  t.dlg->OnTrustee();
  t.dlg->OnSeaBottom(1);
  t.dlg->SendMessage(IDM_OPERATE, ACT_PENG, 0x05);
  EXPECT_TRUE(t.Sent().empty());
  EXPECT_TRUE(t.dlg->IsWindowVisible());
}

// The end: lines with every score, the score window with names and the win
// text read from GBK, the end sound by the player's score, the start
// countdown, trustee switched off; with no winner the mark instead of the
// window; an empty seat gives an empty name.
TEST_F(MabrelDialog, GameEnd) {
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
  t.dlg->OnTrustee();
  t.Sent();
  tagGameEnd end{};
  end.cbHuTile = 0x35;
  end.wProvideUser = 1;
  end.lGameScore[0] = 30;
  end.lGameScore[1] = -30;
  end.wResultA = 1;
  end.wWinUser = 0;
  end.cbTileCount[0] = 14;
  std::memcpy(end.cbTileData[0], kHand, sizeof kHand);
  std::memcpy(end.szHuText, "\xc6\xbd\xba\xfa", 4);  // 平胡 in GBK
  t.dlg->OnLinkUserLeave(3);
  ASSERT_TRUE(t.Send(SC_GAME_END, end));
  const tagScoreInfo& info = t.View().m_ScoreWindow.ScoreInfo();
  EXPECT_TRUE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_STREQ(info.szWinText, "平胡");
  EXPECT_STREQ(info.szUserName[0], "东家");
  EXPECT_STREQ(info.szUserName[3], "");
  EXPECT_EQ(info.cbWinChair, 0);
  EXPECT_NE(t.Chat().find("东家 ： 30"), std::string::npos);
  EXPECT_NE(t.Chat().find("南家 ： -30"), std::string::npos);
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), kSoundGameEnd) << "the player's score is 0";
  EXPECT_EQ(t.View().m_TableTiles[0].m_wTileCount, 14);
  EXPECT_EQ(t.dlg->GetTimerID(), IDT_START);
  EXPECT_EQ(t.Sent(), std::vector<SentRequest>{TrusteeRequest(0)});
  EXPECT_EQ(t.dlg->m_bTrustee, 0);

  DialogHarness u;
  ASSERT_TRUE(u.Send(SC_GAME_START, Deal()));
  tagGameEnd none{};
  none.lGameScore[kMe] = -5;
  ASSERT_TRUE(u.Send(SC_GAME_END, none));
  EXPECT_FALSE(u.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(u.View().m_cbNoWinner, 1);
  EXPECT_EQ(u.dlg->m_PlayedFiles.back(), kSoundGameLost);
}

// Records the reader refuses change nothing.
TEST_F(MabrelDialog, RefusedRecordsChangeNothing) {
  ASSERT_TRUE(t.Send(SC_GAME_START, Deal()));
  const int taken = TakenInAll();
  tagGameStart badDice = Deal();
  badDice.cbDieA = 7;
  EXPECT_FALSE(t.Send(SC_GAME_START, badDice));
  tagGameEnd badText{};
  std::memset(badText.szHuText, 'a', sizeof badText.szHuText);
  EXPECT_FALSE(t.Send(SC_GAME_END, badText));
  const BYTE shortRecord[2] = {};
  EXPECT_FALSE(t.dlg->OnGameCommand(SC_SEND_CARD, shortRecord, 2));
  tagScenePlay tooMany{};
  tooMany.cbLeftTileCount = 109;
  EXPECT_FALSE(t.Scene(GS_PLAYING, tooMany));
  EXPECT_TRUE(t.dlg->OnGameCommand(150, shortRecord, 2)) << "unknown sub-commands pass";
  EXPECT_EQ(TakenInAll(), taken);
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  EXPECT_EQ(t.View().m_HandControl.m_cbCurrentTile, 0x09);
  EXPECT_FALSE(t.View().m_ScoreWindow.IsWindowVisible());
}

}  // namespace
}  // namespace mabrel::test
