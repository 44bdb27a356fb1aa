// The match program's dialog through the frame on the headless host: ready at
// once in every room, another table after a hand, the 25-second countdowns
// with trustee acting on their first tick, and the demo hand played whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fenrow/tests/ClientHarness.h"
#include "fenrow/tests/Scenes.h"
#include "ivesk/app/GameClientDlg.h"

namespace fenrow {
namespace {

using apptest::Data;
using apptest::SentRequest;
using apptest::PlayScene;
using apptest::TableOptions;
using ivesk::CGameClientDlg;
using ivesk::MatchBuild;
using Harness = apptest::TClientHarness<CGameClientDlg>;

// Chair the tests treat as the client's own; a draw naming it opens the player's turn.
constexpr WORD kMe = 1;
const char kMatchWait[] = "正在等待比赛开始，请稍候……";

// Compares whole lines with strcmp, so text that merely contains the wanted line does not count.
bool ChatHas(CGameClientDlg* dlg, const char* text) {
  for (const auto& line : dlg->GetChatLines())
    if (std::strcmp(line.text, text) == 0) return true;
  return false;
}

TEST(MatchDialog, FreeTableSendsReadyAndWaitsForTheMatch) {
  Harness t;  // a room of kind 0: the build never asks
  ASSERT_TRUE(t.Scene(tagSceneFree{0, INVALID_CHAIR}));
  // The free scene alone triggers the ready request; no button is pressed, and so neither a start
  // button nor a countdown is expected afterwards.
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{{SentRequest::kReady, 0, {}}}));
  EXPECT_TRUE(ChatHas(t.dlg, kMatchWait));
  EXPECT_FALSE(t.View().m_btStart.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), 0u) << "no start countdown";

  // A watcher gets the same scene but must stay silent: no ready request, no waiting line and no
  // button.
  Harness watcher(TableOptions{.watching = true});
  ASSERT_TRUE(watcher.Scene(tagSceneFree{0, INVALID_CHAIR}, true));
  EXPECT_TRUE(watcher.TakeRequests().empty());
  EXPECT_FALSE(ChatHas(watcher.dlg, kMatchWait));
  EXPECT_FALSE(watcher.View().m_btStart.IsWindowVisible());
}

TEST(MatchDialog, StartAfterAHandSwitchesTables) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene<MatchBuild>({0x06, 0x06, 0x02}, INVALID_CHAIR)));
  int shown = 0;
  for (CCardColumn& column : t.View().m_Columns) shown += column.IsWindowVisible() ? 1 : 0;
  // Proves some columns are visible first; otherwise the hidden check after the start press would
  // pass on a table that was empty throughout.
  ASSERT_GT(shown, 0);
  TGameEnd<MatchBuild> end{};
  // The hand ends naming neither a provider nor a winner.
  end.wProvideChair = end.wWinChair = INVALID_CHAIR;
  ASSERT_TRUE(t.Send(end));
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_EQ(t.dlg->GetTimerLeft(), 25u);
  // Drops the requests queued so far, so the next comparison sees just what the start press sends.
  t.TakeRequests();
  t.dlg->SendMessage(IDM_START, 0, 0);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{{SentRequest::kSwitch, 0, {}}}));
  // No ready comes back to reset the view: the start press clears the table itself.
  for (CCardColumn& column : t.View().m_Columns) EXPECT_FALSE(column.IsWindowVisible());
  EXPECT_EQ(t.View().m_wStackCount, 0);
}

TEST(MatchDialog, ClaimOfferGets25SecondsAndTrusteePassesIt) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene<MatchBuild>({0x06, 0x06, 0x02}, INVALID_CHAIR)));
  TOperateNotify<MatchBuild> offer{};
  offer.cbOffer = ACT_DUI;
  offer.cbCardData = 0x06;
  // With trustee off, the offer opens the claim window and waits out the countdown.
  ASSERT_TRUE(t.Send(offer));
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  EXPECT_EQ(t.dlg->GetTimerLeft(), 25u);
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());

  t.dlg->SendMessage(IDM_TRUSTEE_ON, 0, 0);
  // Discards what switching trustee on has sent, leaving the answer to the second offer alone in
  // the queue.
  t.TakeRequests();
  ASSERT_TRUE(t.Send(offer));
  // The pass is sub-command 3 with two zero bytes, sent while the offer is handled and before host
  // time advances.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(3, {0, 0})}) << "passed at once";
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
}

TEST(MatchDialog, TrusteePlaysOnTheFirstTickOfThe25SecondTurn) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene<MatchBuild>({0x02, 0x03}, 0)));
  t.dlg->SendMessage(IDM_TRUSTEE_ON, 0, 0);
  TSendCard<MatchBuild> draw{};
  draw.cbCardCount = 1;
  draw.cbCardData[0] = 0x04;
  draw.wCurrentChair = kMe;
  ASSERT_TRUE(t.Send(draw));
  EXPECT_EQ(t.dlg->GetTimerLeft(), 25u);
  t.TakeRequests();
  // 1100 ms is just over one second, enough for a single tick of the countdown, so a play found
  // now came with about 24 seconds left.
  t.host.RunFor(1100);
  const auto sent = t.TakeRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sub, CS_OUT_CARD::kSubCmd);
}

TEST(MatchDemo, ReadyAtSittingDownAndSwitchAfterTheResult) {
  apptest::TTableRun<CGameClientDlg> run("ivesk");
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  // The script lists the requests in the order they must arrive, from the ready at sitting down to
  // the table switch after the result.
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 2 1005", "expect 3 0106", "expect 1 02",
                                                      "expect 3 8000", "expect switch"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(ChatHas(dlg, kMatchWait));
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(dlg->m_cbPlayPhase, 0) << "start cleared the hand";
  // The result outlives the cleared hand: the score window still names chair 1 as winner.
  EXPECT_EQ(dlg->m_GameClientView.m_ScoreWindow.GetResult().cbWinner, kMe);
}

}  // namespace
}  // namespace fenrow
