// The dialog through the frame on virtual time: server messages and scenes,
// the player's actions, the seat countdowns with automatic play and trustee
// mode, the voices and frame sounds, and the options.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ardlow/app/OptionDialog.h"
#include "ardlow/controls/ControlMessages.h"
#include "ardlow/tests/TableHarness.h"

namespace ardlow {
namespace {

using test::SentRequest;
using test::SharedTable;
using test::Table;

// The tests here share one dialog, one scene (g_TableScene) and one seated table, dropped only
// when the whole program ends. A test feeds records, scenes, timer ticks or window messages to the
// dialog and then reads its fields, the scene's controls and the requests collected by
// TakeRequests. Tests that need a hand in progress start with Playing, others with Fresh. What a
// test leaves behind reaches the next one, which is why many end by seating three users again or
// restoring an option. Time passes only as far as the host is told to run.
class TableEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { test::DropSharedTable(); }
};
// Registered while globals are initialised, so it is in place before the tests run. GoogleTest
// takes ownership of the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TableEnvironment);

// A hand of 17 for the player: a straight 3-7, pairs of eights and tens, singles.
const std::vector<BYTE> kHand = {0x03, 0x04, 0x05, 0x06, 0x07, 0x18, 0x28, 0x1A, 0x2A,
                                 0x1B, 0x1C, 0x1D, 0x2D, 0x11, 0x12, 0x22, 0x4F};

// The cards now raised in the player's hand, as card bytes. The table argument is not used: the
// hand is read from the shared scene at seat 1.
std::vector<BYTE> Shot(Table&) {
  BYTE cards[kMaxHandCards];
  const int n = g_TableScene.Hand(1)->GetShootCards(cards, kMaxHandCards);
  return {cards, cards + n};
}

// Dealt and playing: the player (chair 1) holds kHand, every chair 17 cards,
// play begun with `first` to lead, the deal animation finished.
void Playing(Table& t, WORD first) {
  t.Fresh();
  ASSERT_TRUE(t.Message(SC_GAME_START, test::GameStart(0, kHand)));
  const CMD_S_BankerInfo banker{0, 1, first, {0x13, 0x14, 0x2C}};
  // The banker record also ends the deal at once, so no time has to run before the hand is
  // complete.
  ASSERT_TRUE(t.Message(SC_BANKER_INFO, banker));
  // Drops what the set-up itself sent, so that a test counts only the requests of its own actions.
  t.TakeRequests();
}

// Ready and switch requests are of another kind and do not match, whatever their sub holds.
bool Sent(const std::vector<SentRequest>& sent, WORD sub) {
  return std::any_of(sent.begin(), sent.end(), [sub](const SentRequest& r) { return r.kind == SentRequest::kData && r.sub == sub; });
}

// ---- start-up -----------------------------------------------------------------------------------

TEST(Dialog, CardSpaceOutsideTenToTwentyFiveStartsWithTwenty) {
  Table& t = SharedTable();
  // Both ends of the range count as inside: 10 and 25 are kept, while 9 and 26 turn into 20.
  for (auto [stored, kept] : {std::pair{9, 20}, {26, 20}, {10, 10}, {25, 25}}) {
    kCardSpaceOption.Write(stored);
    // Runs the start-up read of the stored option again on the dialog that already exists.
    t.dlg->InitGameClient();
    EXPECT_EQ(t.dlg->m_fCardSpace, kept) << stored;
    EXPECT_EQ(g_TableScene.Hand(1)->GetSpacingX(), kept) << stored;
  }
  // Later tests use the same dialog, so the stored value and the loaded one both go back to 20.
  kCardSpaceOption.Write(20);
  t.dlg->InitGameClient();
}

TEST(Dialog, SecondCreateGameDialogReturnsTheFirst) {
  Table& t = SharedTable();
  EXPECT_EQ(t.app->CreateGameDialog(), t.dlg);
}

TEST(Dialog, LayoutWiderThanTheScreenLeavesTheEngineWindow) {
  Table& t = SharedTable();
  t.Layout(1194, 900);
  EXPECT_EQ(g_TableScene.Width(), 1194);
  t.dlg->m_GameClientView.LayoutTableView(2000, 900);
  EXPECT_EQ(g_TableScene.Width(), 1194) << "not laid out for a window the screen cannot hold";
}

TEST(Dialog, WindowShowsAfterTheFirstFrame) {
  Table& t = SharedTable();
  t.Frame();
  EXPECT_TRUE(t.dlg->IsWindowVisible());
}

// ---- messages -----------------------------------------------------------------------------------

TEST(Messages, OutCardSizeMustMatchItsCount) {
  Table& t = SharedTable();
  Playing(t, 0);
  auto record = test::OutCard({0x13, 0x23, 0x33}, 2, 0);
  std::vector<std::uint8_t> longer = record;
  // The head takes 5 bytes and three cards 3 more, so 8 is the exact size and one extra card byte
  // must refuse the whole record.
  longer.push_back(0x09);
  EXPECT_FALSE(t.Raw(SC_OUT_CARD, longer)) << "n = 3 in 9 bytes";
  EXPECT_EQ(t.dlg->m_cbCardCount[0], 17);
  EXPECT_TRUE(t.Raw(SC_OUT_CARD, record)) << "n = 3 in 8 bytes";
  EXPECT_EQ(t.dlg->m_cbCardCount[0], 14);
}

TEST(Messages, MoreCardsThanTheChairHoldsAreRefused) {
  Table& t = SharedTable();
  Playing(t, 0);
  // The record itself is well formed; only the count held by chair 0 makes three cards impossible.
  // The refusal has to come before any field is changed.
  t.dlg->m_cbCardCount[0] = 2;
  EXPECT_FALSE(t.Raw(SC_OUT_CARD, test::OutCard({0x13, 0x23, 0x33}, 2, 0)));
  EXPECT_EQ(t.dlg->m_cbCardCount[0], 2);
  EXPECT_EQ(t.dlg->m_cbTurnCount, 0) << "nothing changed";
}

TEST(Messages, UnansweredRocketClearsTheTableAndGivesTheLeadBackAfterThreeSeconds) {
  Table& t = SharedTable();
  Playing(t, 0);
  // An earlier test may have left the animation playing, and the check after the message would
  // then prove nothing.
  g_TableScene.Rocket().Stop();
  // The next chair equals the chair that played, which means nobody answered and the lead comes
  // back to chair 0.
  ASSERT_TRUE(t.Raw(SC_OUT_CARD, test::OutCard({0x4F, 0x4E}, 0, 0)));
  EXPECT_TRUE(g_TableScene.Rocket().IsPlaying());
  EXPECT_EQ(t.dlg->m_wTimes, 2);
  EXPECT_EQ(t.dlg->m_cbTurnCount, 0) << "the table is empty";
  // The chair that played stays recorded during the wait, although the cards on the table are
  // already gone.
  EXPECT_EQ(t.dlg->m_wMostUser, 0);
  EXPECT_EQ(g_TableScene.GetPassFlag(1), 1);
  // 2900 ms and then 200 ms more put the two checks on either side of the three-second mark.
  t.host.RunFor(2900);
  EXPECT_EQ(t.dlg->m_wMostUser, 0) << "still waiting";
  t.host.RunFor(200);
  EXPECT_EQ(t.dlg->m_wMostUser, INVALID_CHAIR);
  EXPECT_EQ(g_TableScene.GetPassFlag(1), 0);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OUT_CARD);
  EXPECT_EQ(t.dlg->GetTimerChair(), 0);
}

TEST(Messages, NextPlayerWithTwoCardsGetsTwentySecondsAfterAPairAndThreeAfterAThree) {
  Table& t = SharedTable();
  for (auto [cards, seconds] : {std::pair{std::vector<BYTE>{0x13, 0x23}, 20u}, {{0x13, 0x23, 0x33}, 3u}}) {
    Playing(t, 0);
    // Set after the hand is dealt and before the record, because the length of the countdown is
    // chosen while the record is handled. A chair with two cards can follow a pair but has too few
    // to follow a three.
    t.dlg->m_cbCardCount[2] = 2;
    ASSERT_TRUE(t.Raw(SC_OUT_CARD, test::OutCard(cards, 2, 0)));
    EXPECT_EQ(t.dlg->GetTimerChair(), 2);
    EXPECT_EQ(t.dlg->GetTimerLeft(), seconds) << cards.size() << " cards";
  }
}

TEST(Messages, DoubleSceneShowsEachChairsHiddenCardsAtItsOwnSeat) {
  Table& t = SharedTable();
  // The player sits in each chair in turn, so the step from chair to seat on screen is tried for
  // every seating.
  for (WORD me = 0; me < 3; ++me) {
    t.Seat(3, false, me);
    t.Fresh();
    tagStatusDouble r{};
    r.wBankerChair = 0;
    r.cbBankerScore = 2;
    r.cbBackCard[0] = 0x13;
    r.cbBackCard[1] = 0x14;
    r.cbBackCard[2] = 0x2C;
    // Three different counts, so hands shown at each other's seats cannot pass the checks below.
    r.cbCardCount[0] = 20;
    r.cbCardCount[1] = 17;
    r.cbCardCount[2] = 15;
    for (WORD c = 0; c < 3; ++c)
      for (int i = 0; i < r.cbCardCount[c]; ++i) r.cbCardData[c][i] = static_cast<BYTE>(0x01 + i % 13);
    ASSERT_TRUE(t.dlg->OnGameScene(GS_DOUBLE, false, &r, sizeof r));
    for (WORD chair = 0; chair < 3; ++chair) {
      const WORD seat = t.dlg->SwitchViewChairID(chair);
      EXPECT_EQ(g_TableScene.Hand(seat)->GetCardCount(), r.cbCardCount[chair]) << "me " << me << " chair " << chair;
      EXPECT_EQ(g_TableScene.GetCardCount(seat), r.cbCardCount[chair]);
    }
  }
  // Puts the player back in chair 1, where the other tests expect to find the hand.
  t.Seat(3);
}

TEST(Messages, DealShowsOneCardEachTickAfterItsAnimation) {
  Table& t = SharedTable();
  t.Fresh();
  ASSERT_TRUE(t.Message(SC_GAME_START, test::GameStart(1, kHand)));
  t.host.RunFor(500);
  EXPECT_EQ(g_TableScene.Hand(1)->GetCardCount(), 0) << "the deal animation still plays";
  // The cards start to appear only once the animation is over; stopping it here makes the ticks
  // that follow countable.
  g_TableScene.DealAnimation().Stop();
  t.host.RunFor(100);
  EXPECT_EQ(g_TableScene.Hand(1)->GetCardCount(), 1);
  EXPECT_EQ(g_TableScene.Hand(0)->GetCardCount(), 1);
  // One card came in the first 100 ms; the other sixteen at 100 ms each need these 1600.
  t.host.RunFor(1600);
  EXPECT_EQ(g_TableScene.Hand(1)->GetCardCount(), 17);
  EXPECT_EQ(t.dlg->m_cbDealLeft, 0);
  // The player is the first caller, but the call buttons, the selection and the countdown of 20
  // seconds wait until the last card is dealt.
  EXPECT_TRUE(g_TableScene.IsButtonEnabled(BTN_CALL1)) << "the player calls first";
  EXPECT_TRUE(g_TableScene.Hand(1)->IsAllowSelect());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_CALL_SCORE);
  EXPECT_EQ(t.dlg->GetTimerLeft(), 20u);
}

TEST(Messages, CallBankerInfoOrEndDuringTheDealFinishesItFirst) {
  Table& t = SharedTable();
  const CMD_S_CallScore call{0, 1, 1, 1};
  const CMD_S_BankerInfo banker{0, 1, 0, {0x13, 0x14, 0x2C}};
  const CMD_S_GameEnd end{};
  // Each record is kept as raw bytes, from its address to one past its end, so that one loop can
  // send records of three different types.
  const std::vector<std::pair<WORD, std::vector<std::uint8_t>>> messages = {
      {SC_CALL_SCORE, {reinterpret_cast<const std::uint8_t*>(&call), reinterpret_cast<const std::uint8_t*>(&call + 1)}},
      {SC_BANKER_INFO,
       {reinterpret_cast<const std::uint8_t*>(&banker), reinterpret_cast<const std::uint8_t*>(&banker + 1)}},
      {SC_GAME_END, {reinterpret_cast<const std::uint8_t*>(&end), reinterpret_cast<const std::uint8_t*>(&end + 1)}}};
  for (const auto& [sub, record] : messages) {
    t.Fresh();
    ASSERT_TRUE(t.Message(SC_GAME_START, test::GameStart(0, kHand)));
    // Shows that the deal is really still open before the message arrives; otherwise the 0 below
    // would mean little.
    EXPECT_EQ(t.dlg->m_cbDealLeft, 17);
    ASSERT_TRUE(t.Raw(sub, record)) << sub;
    EXPECT_EQ(t.dlg->m_cbDealLeft, 0) << sub;
    EXPECT_FALSE(g_TableScene.DealAnimation().IsPlaying()) << sub;
    // Time for about three deal ticks. A timer still running would have counted cards into
    // m_cbDealShown.
    t.host.RunFor(300);
    EXPECT_EQ(t.dlg->m_cbDealShown, 0) << sub << ": the deal timer is gone";
  }
  t.Fresh();
  ASSERT_TRUE(t.Message(SC_GAME_START, test::GameStart(0, kHand)));
  // Chair 0 calls 1 and chair 1 is next, so the player gets the buttons, with only the calls above
  // 1 enabled.
  ASSERT_TRUE(t.Message(SC_CALL_SCORE, call));
  EXPECT_EQ(g_TableScene.Hand(1)->GetCardCount(), 17);
  EXPECT_EQ(g_TableScene.Hand(0)->GetCardCount(), 17);
  EXPECT_TRUE(g_TableScene.IsButtonVisible(BTN_CALL3));
  EXPECT_FALSE(g_TableScene.IsButtonEnabled(BTN_CALL1)) << "a 1 was called";
  EXPECT_TRUE(g_TableScene.IsButtonEnabled(BTN_CALL2));
}

TEST(Messages, FreeSceneReadiesAtOnceAtAMatchOrAutoReadyTableElseShowsStart) {
  Table& t = SharedTable();
  struct Case {
    WORD kind;
    BYTE autoReady;
    bool ready;
  };
  // The first case is ready because of its table kind, the second because of the auto-ready flag;
  // with neither, the start button and a countdown of 30 seconds appear instead.
  for (const Case& c : {Case{4, 0, true}, Case{0, 1, true}, Case{0, 0, false}}) {
    t.Seat(3, false, 1, c.kind, c.autoReady);
    // Also drops the requests left from seating, so the first request read below comes from the
    // scene.
    t.Fresh();
    const tagStatusFree free{};
    ASSERT_TRUE(t.dlg->OnGameScene(GS_FREE, false, &free, sizeof free));
    const auto sent = t.TakeRequests();
    EXPECT_EQ(!sent.empty() && sent[0].kind == SentRequest::kReady, c.ready) << c.kind << "/" << int(c.autoReady);
    EXPECT_EQ(g_TableScene.IsButtonVisible(BTN_START), !c.ready);
    if (!c.ready) {
      EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
      EXPECT_EQ(t.dlg->GetTimerLeft(), 30u);
    }
  }
  t.Seat(3);
}

TEST(Messages, WatcherSendsNothingAndNeverClosesOnACountdown) {
  Table& t = SharedTable();
  t.Seat(3, true);
  t.Fresh();
  const tagStatusFree free{};
  ASSERT_TRUE(t.dlg->OnGameScene(GS_FREE, true, &free, sizeof free));
  // The leading 0 says the chair cannot double, which a player's dialog answers at once with a
  // request. A watcher's dialog must keep quiet.
  const CMD_S_DoubleStart start{0, {0x13, 0x14, 0x2C}, 0, 2};
  ASSERT_TRUE(t.Message(SC_DOUBLE_START, start));
  // Runs the countdowns at 0 seconds left, the moment at which a player's dialog would play, call,
  // switch tables or close.
  for (UINT id = IDI_OUT_CARD; id <= IDI_AFTER_END; ++id) t.dlg->OnSeatTimer(1, 0, id);
  t.dlg->SendMessage(IDM_START);
  t.dlg->SendMessage(IDM_SWITCH_TABLE);
  // Lets posted messages run, so that a close request waiting in the queue would take effect
  // before the window is checked.
  t.host.Pump();
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_TRUE(t.dlg->IsWindow());
  t.Seat(3);
}

TEST(Messages, WatcherSeesThePlayersFacesOnlyWhileAllowed) {
  Table& t = SharedTable();
  t.Seat(3, true);
  // For a watcher the faces follow the permission in both directions, without a new scene or deal.
  t.dlg->OnLinkLookon(false);
  EXPECT_FALSE(g_TableScene.Hand(1)->IsShowFaces());
  t.dlg->OnLinkLookon(true);
  EXPECT_TRUE(g_TableScene.Hand(1)->IsShowFaces());
  t.Seat(3);
  t.dlg->OnWatchModeChanged();
  EXPECT_TRUE(g_TableScene.Hand(1)->IsShowFaces()) << "the player's own hand";
}

TEST(Messages, GameEndShowsThePanelTheChatAndTheHandsLeft) {
  Table& t = SharedTable();
  Playing(t, 1);
  CMD_S_GameEnd end{};
  end.lGameScore[0] = 24;
  end.lGameScore[1] = -48;
  end.lGameScore[2] = 24;
  // The list holds the runs back to back: chair 0 takes the first two cards, chair 1 the third,
  // and chair 2 has none. 0x4F must therefore turn up in the player's hand.
  end.cbCardCount[0] = 2;
  end.cbCardCount[1] = 1;
  end.cbCardData[0] = 0x23;
  end.cbCardData[1] = 0x33;
  end.cbCardData[2] = 0x4F;
  // The chat of the shared dialog keeps growing, so only the four lines added by this message are
  // counted.
  const std::size_t lines = t.dlg->GetChatLines().size();
  ASSERT_TRUE(t.Message(SC_GAME_END, end));
  CGameEndPanel* panel = g_TableScene.GameEnd();
  EXPECT_TRUE(panel->bVisible);
  EXPECT_EQ(panel->Score(1), -48);
  EXPECT_EQ(t.dlg->GetChatLines().size(), lines + 4);
  EXPECT_EQ(g_TableScene.Hand(0)->GetCardCount(), 2);
  EXPECT_FALSE(g_TableScene.Hand(0)->IsHorizontal());
  EXPECT_EQ(g_TableScene.Hand(1)->Items()[0].cbCardData, 0x4F);
  EXPECT_TRUE(g_TableScene.IsButtonVisible(BTN_START));
  EXPECT_EQ(t.dlg->m_HistoryScore.GetHistoryScore(1)->lCollectScore, -48);
  EXPECT_EQ(g_TableScene.Tips()->TotalScore(1), -48);
  const auto& sounds = t.dlg->GetPlayedSounds();
  ASSERT_FALSE(sounds.empty());
  // The player's score is negative, which picks the losing sound.
  EXPECT_EQ(sounds.back(), "GAME_LOST");
}

// ---- actions ------------------------------------------------------------------------------------

TEST(Actions, HintPressesCycleThroughTheHints) {
  Table& t = SharedTable();
  Playing(t, 0);
  // Chair 0 leads a king; the player holds the ace, the twos and the big joker.
  ASSERT_TRUE(t.Raw(SC_OUT_CARD, test::OutCard({0x3D}, 1, 0)));
  doudizhu::tagHintList hints{};
  // The test asks the rules for the same list the dialog works from, so it needs no fixed number
  // of hints.
  t.dlg->m_GameRules.SearchHints(t.dlg->m_cbHandCards, t.dlg->m_cbHandCount, t.dlg->m_cbTurnCards,
                                 t.dlg->m_cbTurnCount, hints);
  // With fewer than two hints the first two presses could not differ.
  ASSERT_GE(hints.cbHintCount, 2);
  std::vector<std::vector<BYTE>> seen;
  // One press more than there are hints, to see the choice wrap round to the first.
  for (int press = 0; press < hints.cbHintCount + 1; ++press) {
    t.dlg->SendMessage(IDM_HINT);
    seen.push_back(Shot(t));
  }
  EXPECT_EQ(seen.front(), std::vector<BYTE>{hints.cbCardData[0]});
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_EQ(seen.back(), seen.front()) << "after the last hint the first again";
  EXPECT_TRUE(g_TableScene.IsButtonEnabled(BTN_OUT_CARD));
}

TEST(Actions, QuickPickTwiceSelectsThenClears) {
  Table& t = SharedTable();
  Playing(t, 1);
  // Both straights of the hand: 3 to 8 and 10 to ace.
  t.dlg->SendMessage(IDM_QUICK_PICK, 1);
  // Six cards from 3 to 8 and five from 10 to ace make 11, all raised by one press.
  EXPECT_EQ(Shot(t).size(), 11u);
  t.dlg->SendMessage(IDM_QUICK_PICK, 1);
  EXPECT_TRUE(Shot(t).empty());
  t.dlg->SendMessage(IDM_QUICK_PICK, 9);
  EXPECT_TRUE(Shot(t).empty()) << "an unknown pick does nothing";
}

TEST(Actions, PlayingSendsTheSelectionAndRemovesIt) {
  Table& t = SharedTable();
  Playing(t, 1);
  const BYTE eights[] = {0x28, 0x18};
  g_TableScene.Hand(1)->SetShootCards(eights, 2);
  // SetShootCards raises the cards without telling the dialog. This is the message a click would
  // send, and it makes the dialog judge the selection and enable the play button.
  t.dlg->SendMessage(IDM_CARD_SELECTED);
  EXPECT_TRUE(g_TableScene.IsButtonEnabled(BTN_OUT_CARD));
  t.dlg->SendMessage(IDM_CARD_OUT);
  const auto sent = t.TakeRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sub, CS_OUT_CARD);
  // One byte for the count and one for each of the two cards.
  EXPECT_EQ(sent[0].data.size(), 3u);
  EXPECT_EQ(t.dlg->m_cbHandCount, 15);
  EXPECT_EQ(g_TableScene.Played(1)->GetCardCount(), 2);
  EXPECT_FALSE(g_TableScene.IsButtonVisible(BTN_OUT_CARD));
  // A second play order in the same turn must send nothing, or the server would get two plays.
  t.dlg->SendMessage(IDM_OUT_CARD);
  EXPECT_TRUE(t.TakeRequests().empty()) << "the play button is gone";
}

TEST(Actions, SecondTimeOutSwitchesTrusteeOnOnceAndTrusteeCountsNoMore) {
  Table& t = SharedTable();
  Playing(t, 1);
  // The count outlasts a hand in the shared dialog, so it is cleared to make the next time-out the
  // first.
  t.dlg->m_cbTimeOuts = 0;
  EXPECT_TRUE(t.dlg->OnSeatTimer(1, 0, IDI_OUT_CARD));
  EXPECT_EQ(t.dlg->m_cbTimeOuts, 1);
  EXPECT_EQ(t.dlg->m_cbTrustee, 0);
  // Discards the automatic play of the first time-out, so the count below sees only what the
  // second one sends.
  t.TakeRequests();
  t.dlg->OnSeatTimer(1, 0, IDI_OUT_CARD);
  EXPECT_EQ(t.dlg->m_cbTrustee, 1);
  // Switching trustee mode on starts the count again from 0.
  EXPECT_EQ(t.dlg->m_cbTimeOuts, 0);
  auto sent = t.TakeRequests();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const SentRequest& r) { return r.sub == CS_TRUSTEE; }), 1);
  Playing(t, 1);
  t.dlg->m_cbTrustee = 1;
  // Trustee mode does not wait for 0: it plays at 19 seconds left. The table of countdowns below
  // shows that nothing is sent yet at 20.
  t.dlg->OnSeatTimer(1, 19, IDI_OUT_CARD);
  EXPECT_EQ(t.dlg->m_cbTimeOuts, 0) << "no count in trustee mode";
  sent = t.TakeRequests();
  EXPECT_TRUE(Sent(sent, CS_OUT_CARD)) << "trustee plays at 19 s";
  EXPECT_FALSE(Sent(sent, CS_TRUSTEE));
  t.dlg->m_cbTrustee = 0;
}

TEST(Actions, AutomaticLeadPlaysTheFirstHint) {
  Table& t = SharedTable();
  Playing(t, 1);
  doudizhu::tagHintList hints{};
  // No cards on the table means the player leads, so the list holds openings rather than answers.
  t.dlg->m_GameRules.SearchHints(t.dlg->m_cbHandCards, t.dlg->m_cbHandCount, nullptr, 0, hints);
  ASSERT_GE(hints.cbHintCount, 1);
  // An earlier time-out still counted would make this one the second, and the trustee request
  // would be a second entry in the list.
  t.dlg->m_cbTimeOuts = 0;
  t.dlg->OnSeatTimer(1, 0, IDI_OUT_CARD);
  const auto sent = t.TakeRequests();
  ASSERT_EQ(sent.size(), 1u);
  // The request carries the count first and then the cards in the order of the hint.
  std::vector<std::uint8_t> expected{hints.cbCardCount[0]};
  expected.insert(expected.end(), hints.cbCardData, hints.cbCardData + hints.cbCardCount[0]);
  EXPECT_EQ(sent[0].data, expected);
}

TEST(Actions, CountdownTable) {
  Table& t = SharedTable();
  struct Case {
    UINT id;
    UINT left;
    bool trustee;
    bool result;
    WORD sent;  // request sent, 0 none, 0xFFFF the switch
  };
  // Ids 199 and 207 belong to no countdown and do nothing. In trustee mode the call goes out at 17
  // seconds left and not yet at 18; without it the cases use 0.
  const Case cases[] = {
      {199, 5, false, false, 0},         {207, 5, false, false, 0},
      {IDI_MOST_CARD, 5, false, false, 0}, {IDI_DEAL, 5, false, false, 0},
      {IDI_CALL_SCORE, 0, false, false, CS_CALL_SCORE}, {IDI_CALL_SCORE, 17, true, false, CS_CALL_SCORE},
      {IDI_CALL_SCORE, 18, true, true, 0}, {IDI_DOUBLE, 0, false, false, CS_DOUBLE},
      {IDI_DOUBLE, 17, true, false, CS_DOUBLE}, {IDI_AFTER_END, 0, false, true, 0xFFFF},
      {IDI_OUT_CARD, 20, true, true, 0},
  };
  for (const Case& c : cases) {
    Playing(t, 1);
    t.dlg->m_cbTrustee = c.trustee ? 1 : 0;
    EXPECT_EQ(t.dlg->OnSeatTimer(1, c.left, c.id), c.result) << c.id << " at " << c.left;
    const auto sent = t.TakeRequests();
    if (c.sent == 0) {
      EXPECT_TRUE(sent.empty()) << c.id;
    } else if (c.sent == 0xFFFF) {
      // Switching tables is a request of its own kind, so 0xFFFF stands in the table where no
      // sub-command fits.
      EXPECT_TRUE(!sent.empty() && sent[0].kind == SentRequest::kSwitch) << c.id;
    } else {
      EXPECT_TRUE(Sent(sent, c.sent)) << c.id;
    }
    if (c.id == IDI_CALL_SCORE && !sent.empty()) {
      // 0xFF is CALL_NONE: a countdown that runs out makes no call for the player.
      EXPECT_EQ(sent[0].data, std::vector<std::uint8_t>{0xFF});
    }
    if (c.id == IDI_DOUBLE && !sent.empty()) {
      EXPECT_EQ(sent[0].data, std::vector<std::uint8_t>{0}) << "declines";
    }
  }
  t.dlg->m_cbTrustee = 0;
  // The start countdown at 0 closes the window: the frame is asked, nothing sent.
  EXPECT_FALSE(t.dlg->OnSeatTimer(1, 0, IDI_START_GAME));
  MSG close;
  // Taking the message out of the queue matters as much as finding it: left there, it would close
  // the dialog the remaining tests share.
  EXPECT_TRUE(PeekMessage(&close, t.dlg->GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

// ---- sound --------------------------------------------------------------------------------------

TEST(Sound, VoiceFollowsTheDialectOptionAndTheGender) {
  Table& t = SharedTable();
  struct Case {
    BYTE dialect, mandarin;
    WORD chair;
    const char* path;
  };
  // Chair 0 gets the boy's voice and chair 1 the girl's; the two flags pick the folder above it.
  // Without cards, 3 as the last argument selects the file for a call of three.
  const Case cases[] = {
      {1, 0, 0, "Ardlow_Sound\\方言\\boy\\score3.mp3"},
      {0, 1, 0, "Ardlow_Sound\\普通话\\boy\\score3.mp3"},
      {1, 0, 1, "Ardlow_Sound\\方言\\girl\\score3.mp3"},
  };
  for (const Case& c : cases) {
    t.dlg->m_cbDialect = c.dialect;
    t.dlg->m_cbMandarin = c.mandarin;
    t.dlg->m_PlayedFiles.clear();
    t.dlg->PlayVoice(c.chair, nullptr, 0, 3);
    ASSERT_EQ(t.dlg->m_PlayedFiles.size(), 1u);
    EXPECT_EQ(t.dlg->m_PlayedFiles[0], c.path);
  }
  // With cards and 6 as the last argument, the file is named after what was played: two eights
  // give dui8.
  const BYTE pair[] = {0x28, 0x18};
  t.dlg->m_PlayedFiles.clear();
  t.dlg->PlayVoice(0, pair, 2, 6);
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Ardlow_Sound\\方言\\boy\\dui8.mp3");
  t.dlg->m_cbDialect = 1;
  t.dlg->m_cbMandarin = 0;
}

TEST(Sound, EveryVoiceAskedForIsBesideTheProgram) {
  Table& t = SharedTable();
  const std::string folder = std::string(TC_PROGRAM_DIR) + "/Ardlow_Sound";
  if (!std::filesystem::exists(folder + "/方言/boy/buyao.mp3")) GTEST_SKIP() << "built without a speech synthesiser";
  t.dlg->m_PlayedFiles.clear();
  // 6 is left out because there the cards decide the file; without cards it is a pass, played on
  // its own below.
  for (BYTE kind : {0, 1, 2, 3, 4, 5, 7, 8}) t.dlg->PlayVoice(0, nullptr, 0, kind);
  t.dlg->PlayVoice(0, nullptr, 0, 6);  // a pass
  // Thirteen ranks, each as a single and as a pair, give 26 files.
  for (BYTE value = 1; value <= 13; ++value) {
    const BYTE single[] = {value}, pair[] = {static_cast<BYTE>(0x10 | value), value};
    t.dlg->PlayVoice(0, single, 1, 6);
    t.dlg->PlayVoice(0, pair, 2, 6);
  }
  // The shapes beyond singles and pairs: both jokers, the rocket, a three, a straight, runs of
  // pairs and threes, threes and fours with cards attached, and a bomb.
  const std::vector<std::vector<BYTE>> hands = {
      {0x4E}, {0x4F}, {0x4F, 0x4E}, {0x33, 0x23, 0x13}, {0x07, 0x06, 0x05, 0x04, 0x03},
      {0x15, 0x05, 0x14, 0x04, 0x13, 0x03}, {0x34, 0x24, 0x14, 0x33, 0x23, 0x13}, {0x33, 0x23, 0x13, 0x05},
      {0x33, 0x23, 0x13, 0x15, 0x05}, {0x33, 0x23, 0x13, 0x03, 0x05, 0x06}, {0x33, 0x23, 0x13, 0x03}};
  for (const auto& hand : hands) t.dlg->PlayVoice(0, hand.data(), static_cast<BYTE>(hand.size()), 6);
  for (std::string path : t.dlg->m_PlayedFiles) {
    // The dialog records its paths with backslashes, which the file check does not take as
    // separators on every platform.
    std::replace(path.begin(), path.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::exists(std::string(TC_PROGRAM_DIR) + "/" + path)) << path;
  }
  // The calls above come to 8 + 1 + 26 + 11 = 46, so an empty or short list cannot slip through
  // the loop unnoticed.
  EXPECT_GE(t.dlg->m_PlayedFiles.size(), 45u);
  EXPECT_TRUE(std::filesystem::exists(folder + "/B_FA_CAI.mp3"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/bg2.mp3"));
}

TEST(Sound, BothVoicesOffSilenceTheVoicesButNotTheFrameSounds) {
  Table& t = SharedTable();
  Playing(t, 0);
  t.dlg->m_cbDialect = t.dlg->m_cbMandarin = 0;
  t.dlg->m_PlayedFiles.clear();
  // The list of sounds only grows, so its length before the play is the index of the first new
  // entry.
  const std::size_t sounds = t.dlg->GetPlayedSounds().size();
  ASSERT_TRUE(t.Raw(SC_OUT_CARD, test::OutCard({0x13, 0x23}, 2, 0)));
  EXPECT_TRUE(t.dlg->m_PlayedFiles.empty());
  ASSERT_GT(t.dlg->GetPlayedSounds().size(), sounds);
  EXPECT_EQ(t.dlg->GetPlayedSounds()[sounds], "OUT_CARD");
  t.dlg->m_cbDialect = 1;
}

TEST(Sound, MusicOffStopsAndOnPlaysOneOfTheThreeTunes) {
  Table& t = SharedTable();
  t.dlg->SetBackgroundMusic(false);
  // 0 stands for no music, so the field tells both whether music plays and which tune.
  EXPECT_EQ(t.dlg->m_nBackMusic, 0);
  t.dlg->SetBackgroundMusic(true);
  EXPECT_EQ(t.dlg->m_nBackMusic, 1);
  EXPECT_EQ(t.dlg->MusicVolume(), kMusicVolume);
}

// ---- options ------------------------------------------------------------------------------------

bool Checked(HWND d, int id) { return IsDlgButtonChecked(d, id) == BST_CHECKED; }
bool Enabled(HWND d, int id) { return IsWindowEnabled(GetDlgItem(d, id)) != FALSE; }

TEST(Options, SoundOffStoresBothVoicesAsZero) {
  Table& t = SharedTable();
  t.dlg->m_cbDialect = 1;
  // The answer is set before the dialog opens, because ShowGameOptions does not return until the
  // modal dialog closes. The handler works the controls and its result closes it.
  t.host.AnswerNextModal([&](HWND d) {
    t.host.Click(GetDlgItem(d, IDC_SOUND), 3, 3);
    EXPECT_FALSE(Enabled(d, IDC_DIALECT));
    // The tick stays although the box is greyed, so the zeros stored below come from the sound
    // switch and not from the tick.
    EXPECT_TRUE(Checked(d, IDC_DIALECT));
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(kDialectOption.Read(), 0);
  EXPECT_EQ(kMandarinOption.Read(), 0);
  EXPECT_FALSE(t.dlg->IsEnableSound());
  // Sound is a frame setting that later tests rely on, so it is switched on again.
  t.dlg->EnableSound(true);
}

TEST(Options, MandarinAfterDialectLeavesMandarinAlone) {
  Table& t = SharedTable();
  t.dlg->m_cbDialect = 1;
  t.dlg->m_cbMandarin = 0;
  t.host.AnswerNextModal([&](HWND d) {
    EXPECT_TRUE(Checked(d, IDC_DIALECT));
    t.host.Click(GetDlgItem(d, IDC_MANDARIN), 3, 3);
    EXPECT_TRUE(Checked(d, IDC_MANDARIN));
    // The two voices exclude each other in the dialog: ticking one takes the tick from the other.
    EXPECT_FALSE(Checked(d, IDC_DIALECT));
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->m_cbMandarin, 1);
  EXPECT_EQ(t.dlg->m_cbDialect, 0);
  t.dlg->m_cbDialect = 1;
  t.dlg->m_cbMandarin = 0;
}

TEST(Options, StoredSpacingOfThirtyOpensWithTwenty) {
  Table& t = SharedTable();
  // Written to the field directly, past the range check at start-up, so the dialog has to cope
  // with a value its list does not offer.
  t.dlg->m_fCardSpace = 30;
  int selected = 0;
  t.host.AnswerNextModal([&](HWND d) {
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(d, IDC_CARD_SPACE)));
    // Each entry carries its spacing as item data, so the check does not depend on the position in
    // the list.
    selected = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(selected, 20);
  t.dlg->m_fCardSpace = 20;
}

TEST(Options, OkWritesTheSixKeysAndAClockwiseChangeLaysTheTableOut) {
  Table& t = SharedTable();
  t.Layout(1194, 900);
  // A known direction to start from, so that one click is sure to change it and the anchors have
  // to move.
  g_TableScene.SetDeasilOrder(false);
  const POINT leftBefore = g_TableScene.GetAnchor(CHgeTableScene::ANCHOR_FRAME, 0);
  t.host.AnswerNextModal([&](HWND d) {
    t.host.Click(GetDlgItem(d, IDC_DEASIL_ORDER), 3, 3);
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(d, IDC_CARD_SPACE)));
    // The list starts at 10 and goes up by one, so entry 5 is 15.
    combo->SetCurSel(5);  // 15
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(kDeasilOrderOption.Read(), 1);
  EXPECT_EQ(kCardSpaceOption.Read(), 15);
  EXPECT_EQ(kMusicOption.Read(), t.dlg->m_nBackMusic);
  EXPECT_EQ(kDialectOption.Read(), 1);
  EXPECT_EQ(kMandarinOption.Read(), 0);
  EXPECT_EQ(kAllowLookonOption.Read(), t.dlg->IsAllowUserLookon() ? 1 : 0);
  // With the direction changed, chair 0 moves to the other side of the table, which only a new
  // layout can show.
  EXPECT_NE(g_TableScene.GetAnchor(CHgeTableScene::ANCHOR_FRAME, 0).x, leftBefore.x) << "laid out again";
  EXPECT_EQ(g_TableScene.Hand(1)->GetSpacingX(), 15);
  // Cancel changes nothing.
  t.host.AnswerNextModal([&](HWND d) {
    // The click changes the box only; closing with cancel must leave both the scene and the stored
    // key as the first round set them.
    t.host.Click(GetDlgItem(d, IDC_DEASIL_ORDER), 3, 3);
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
  EXPECT_TRUE(g_TableScene.GetDeasilOrder());
  EXPECT_EQ(kDeasilOrderOption.Read(), 1);
  // Gives the direction and the spacing of 20 back to the shared scene, the stored option and the
  // dialog.
  g_TableScene.SetDeasilOrder(false);
  kCardSpaceOption.Write(20);
  t.dlg->m_fCardSpace = 20;
}

}  // namespace
}  // namespace ardlow
