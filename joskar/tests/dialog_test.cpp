// Joskar's dialog through the frame on virtual time: the rounds of a hand,
// countdowns and automatic play, records refused with nothing changed, a
// watcher's silence, the options and the sound through the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "joskar/app/OptionDialog.h"
#include "joskar/tests/ClientHarness.h"

namespace joskar::apptest {
namespace {

// Fills the row of chair 1 alone, so the other two hands stay zero, which the client takes as
// hidden cards. The wild card 0x05 already travels in this record, although the client must hold
// it back until the banker is known.
CMD_S_GameStart Deal(WORD firstCaller, std::initializer_list<BYTE> own) {
  CMD_S_GameStart r{};
  r.wFirstCaller = firstCaller;
  std::copy(own.begin(), own.end(), r.cbCardData[kMe]);
  r.cbWildCard = 0x05;
  r.wTimes = 1;
  r.lBaseValue[0] = 10;
  return r;
}

// Seventeen cards in the order the server sends them. 0x05 and 0x15 are both fives, so the hand
// holds two wild cards once the wild is announced.
const std::initializer_list<BYTE> kDealt = {0x33, 0x14, 0x24, 0x05, 0x15, 0x06, 0x16, 0x18, 0x28,
                                            0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x11, 0x02, 0x12};

// Returns the loudest sample in the next `frames` stereo frames, two samples to a frame. Rendering
// moves the shared mixer forward, so a call has an effect even when its result is dropped. Samples
// are widened to int before abs, so -32768 gives 32768 instead of overflowing.
int Peak(std::size_t frames = 4096) {
  std::vector<std::int16_t> out(frames * 2);
  audio::Mixer::Shared().Render(out.data(), frames);
  int peak = 0;
  for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// ---- the deal, the call and the banker ----------------------------------------------------

TEST(Rounds, TheDealShowsOneCardEachTickAndTheWildComesAfterTwentyFrames) {
  ClientHarness t;
  ASSERT_TRUE(t.Message(SC_GAME_START, Deal(kMe, kDealt)));
  for (int tick = 1; tick <= 17; ++tick) {
    // The count must match after every step, so neither a skipped tick nor two cards in one tick
    // would pass. The seventeenth step ends at 3740 ms with the whole hand shown, and the call
    // buttons checked below depend on that.
    t.Run(220);
    EXPECT_EQ(t.OwnHand().GetCardCount(), tick) << tick;
  }
  EXPECT_TRUE(t.OwnHand().Selectable());
  EXPECT_TRUE(t.View().m_btCallThree.IsWindowVisible());
  EXPECT_TRUE(t.View().m_btCallNone.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_CALL_SCORE);
  // Sends the message of the call button directly, with the call in its first parameter. The
  // request is expected to hold that one byte and nothing else.
  t.dlg->SendMessage(IDM_CALL_SCORE, 3, 0);
  ASSERT_EQ(t.Sent(CS_CALL_SCORE).size(), 1u);
  EXPECT_EQ(t.Sent(CS_CALL_SCORE)[0].data, std::vector<std::uint8_t>{3});

  // The banker: the backs join the player's hand, then the wild spins for 20 frames.
  CMD_S_BankerInfo banker{};
  // The doubling fields are left at zero, so the turn goes straight to play once the wild is
  // shown.
  banker.wBankerChair = kMe;
  banker.cbBankerCall = 3;
  banker.wFirstChair = kMe;
  banker.cbBackCard[0] = 0x25;
  banker.cbBackCard[1] = 0x26;
  banker.cbBackCard[2] = 0x2D;
  banker.wTimes = 1;
  banker.cbNoVoice = 1;
  ASSERT_TRUE(t.Message(SC_BANKER_INFO, banker));
  // The count rises from 17 to 20 as soon as the record is handled, before the wild animation has
  // run.
  EXPECT_EQ(t.dlg->m_cbHandCount, 20);
  EXPECT_EQ(t.View().BankerSeat(), kMeSeat);
  // Stops 100 ms short of the twentieth frame. The rules must still report wild 0 and the play
  // buttons must stay hidden, since a play judged before the wild is set would be judged by the
  // wrong rules.
  t.Run(1900);
  EXPECT_EQ(t.dlg->m_GameRules.GetWildCard(), 0);
  EXPECT_FALSE(t.View().m_btOutPrompt.IsWindowVisible());
  t.Run(100);
  EXPECT_EQ(t.View().WildPanelCard(), 0x05);
  // The rules keep the whole card byte 0x05, while the hand control is given the bare value 5,
  // because it marks all four suits of that value.
  EXPECT_EQ(t.dlg->m_GameRules.GetWildCard(), 0x05);
  EXPECT_EQ(t.OwnHand().WildValue(), 5);
  EXPECT_EQ(t.View().WildTitle(), "赖子扑克：5");
  // No doubling round: the banker leads.
  EXPECT_TRUE(t.View().m_btOutPrompt.IsWindowEnabled());
  EXPECT_FALSE(t.View().m_btOutCard.IsWindowEnabled());
  EXPECT_TRUE(t.View().m_btShowAtPlay.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OUT_CARD);
}

// The server does not wait for the client's animation, so a call can overtake the deal. The dialog
// must then show the full hand at once and go on with the call.
TEST(Rounds, ACallArrivingMidDealFinishesIt) {
  ClientHarness t;
  ASSERT_TRUE(t.Message(SC_GAME_START, Deal(0, kDealt)));
  // Two ticks of 220 ms, so two of the seventeen cards are out when the call arrives.
  t.Run(440);
  const CMD_S_CallScore call{0, kMe, 0, 0};
  ASSERT_TRUE(t.Message(SC_CALL_SCORE, call));
  EXPECT_EQ(t.OwnHand().GetCardCount(), 17);
  // The call is stored by seat, not by chair, so chair 0 has to be turned into its seat before the
  // state is looked up.
  EXPECT_EQ(t.View().CallState(t.dlg->SwitchViewChairID(0)), 1);
  EXPECT_TRUE(t.View().m_btCallThree.IsWindowEnabled());
  t.Run(2000);  // the deal's timer is gone
  EXPECT_EQ(t.OwnHand().GetCardCount(), 17);
}

// The call scene holds the round one byte into the record, so its base
// values lie at an odd address: they are read as values, not through a
// pointer to aligned ints.
TEST(Rounds, ACallOrRobSceneRestoresTheRound) {
  // Both scenes carry the same round block, so one set of values is sent in each layout. A fresh
  // harness for each status keeps the first restore from hiding a failure in the second.
  for (BYTE status : {GS_CALL, GS_ROB}) {
    ClientHarness t;
    tagCallRound round{};
    round.lBaseValue[0] = 30;
    round.lBaseValue[1] = 60;
    round.wCurrentChair = kMe;
    // Given to chair 0 and read back through the seat switch, so a restore that mixes up chairs
    // and seats would show.
    round.cbCallState[0] = 2;
    round.wTimes = 4;
    bool restored = false;
    if (status == GS_CALL) {
      tagStatusCall scene{};
      scene.Round = round;
      restored = t.SceneOf(status, scene);
    } else {
      tagStatusRob scene{};
      scene.Round = round;
      restored = t.SceneOf(status, scene);
    }
    ASSERT_TRUE(restored) << int(status);
    EXPECT_EQ(t.View().Times(), 4) << int(status);
    EXPECT_EQ(t.View().CallState(t.dlg->SwitchViewChairID(0)), 2) << int(status);
  }
}

// ---- play ---------------------------------------------------------------------------------

TEST(Play, ThePlayRequestCarriesTheCardsAsHeldAndWhatTheyStandFor) {
  ClientHarness t;
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x05, 0x33, 0x2D}, kMe, {0x04, 0x14}, 0)));
  // A pair of sevens made of a seven and a wild five beats the fours.
  const BYTE pick[2] = {0x17, 0x05};
  // Raising cards through the control sends no message. The dialog judges the selection when it
  // gets the hit message, so the next line sends the one a click would have posted; without it the
  // play button would keep its old state.
  t.OwnHand().SetShootCards(pick, 2);
  t.dlg->SendMessage(IDM_LEFT_HIT_CARD, 0, 0);
  ASSERT_TRUE(t.View().m_btOutCard.IsWindowEnabled());
  t.dlg->SendMessage(IDM_OUT_CARD, 0, 0);
  const auto sent = t.Sent(CS_OUT_CARD);
  ASSERT_EQ(sent.size(), 1u);
  // One count byte and twenty card slots, with unused slots zero. The concrete cards follow
  // without padding, so two cards make 21 + 2 = 23 bytes.
  std::vector<std::uint8_t> expected(21, 0);
  expected[0] = 2;
  expected[1] = 0x05;  // the wild sorts first
  expected[2] = 0x17;
  expected.push_back(0x17);  // the pair of sevens they stand for
  expected.push_back(0x07);
  EXPECT_EQ(sent[0].data, expected);
  // The hand drops from 5 to 3 when the request goes out, without waiting for the server. That is
  // why the server's echo of the same play must not subtract the cards a second time.
  EXPECT_EQ(t.dlg->m_cbHandCount, 3);
  EXPECT_EQ(t.dlg->m_cbCardCount[kMe], 3);
  EXPECT_EQ(t.View().m_PlayedCards[kMeSeat].GetCardCount(), 2);
  // The echo does not lower the player's count again.
  ASSERT_TRUE(t.Message(SC_OUT_CARD, OutCard(kMe, 2, {0x05, 0x17}, {0x07, 0x17})));
  EXPECT_EQ(t.dlg->m_cbCardCount[kMe], 3);
}

// Two eights and the wild five lie on the table and can count as three eights. A client that joins
// here has to work out the same mask of possible hand types as one that saw the play happen.
TEST(Play, APlaySceneRestoresTheTableMask) {
  ClientHarness t;
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, kMe, {0x08, 0x18, 0x05}, 0)));
  EXPECT_EQ(t.dlg->m_cbTableCount, 3);
  EXPECT_EQ(t.dlg->m_dwTableMask, t.dlg->TypeMaskOf(t.dlg->m_cbTableCards, 3));
  // The line above compares the mask with the dialog's own calculation, so an error in both would
  // go unseen. This checks the bit for three of a kind on its own.
  EXPECT_NE(t.dlg->m_dwTableMask & (1u << HAND_THREE), 0u);
  EXPECT_EQ(t.View().m_PlayedCards[t.dlg->SwitchViewChairID(0)].GetCardCount(), 3);
  EXPECT_TRUE(t.View().m_btPassCard.IsWindowEnabled());
  EXPECT_FALSE(t.View().m_btOutCard.IsWindowEnabled());
}

// Times go up by one for each of these plays, not by doubling: 1 to 2 for the bomb, then 2 to 3
// for the rocket.
TEST(Play, BombsAndRocketsRaiseTheTimesAndAnUnbeatenRocketLeadsAgainAfterThreeSeconds) {
  ClientHarness t;
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, 0)));
  // A soft bomb: three sixes and a wild five.
  ASSERT_TRUE(t.Message(SC_OUT_CARD, OutCard(0, 2, {0x06, 0x16, 0x26, 0x35}, {0x06, 0x16, 0x26, 0x36})));
  EXPECT_EQ(t.dlg->m_wTimes, 2);
  EXPECT_EQ(t.View().Times(), 2);
  EXPECT_TRUE(t.View().BombOn());
  // Four cards leave chair 0's 17. The wild five counts as one of them, whatever it stands for.
  EXPECT_EQ(t.dlg->m_cbCardCount[0], 13);
  // Chair 2 answers with the rocket, and nobody can beat it.
  ASSERT_TRUE(t.Message(SC_OUT_CARD, OutCard(2, 2, {0x4F, 0x4E}, {0x4F, 0x4E})));
  EXPECT_EQ(t.dlg->m_wTimes, 3);
  // The table is cleared for the rules at once, while the cards stay on screen for three seconds.
  // The record names chair 2 as both player and next, which is how the dialog learns that nobody
  // answers; it keeps that chair as pending leader until the wait is over.
  EXPECT_EQ(t.dlg->m_cbTableCount, 0);
  EXPECT_EQ(t.dlg->m_wPendingLeader, 2);
  // No pass record came from chair 0. The dialog sets the mark itself, because an unbeatable play
  // means that the others have passed.
  EXPECT_TRUE(t.View().PassMark(t.dlg->SwitchViewChairID(0)));
  // The two runs stop at 2900 ms and 3100 ms, one on each side of the three-second mark, so the
  // wait is pinned from both ends.
  t.Run(2900);
  EXPECT_EQ(t.View().m_PlayedCards[t.dlg->SwitchViewChairID(2)].GetCardCount(), 2);
  t.Run(200);
  EXPECT_EQ(t.View().m_PlayedCards[t.dlg->SwitchViewChairID(2)].GetCardCount(), 0);
  EXPECT_FALSE(t.View().PassMark(t.dlg->SwitchViewChairID(0)));
  EXPECT_EQ(t.dlg->m_wCurrentUser, 2);
  EXPECT_EQ(t.dlg->GetTimerChair(), 2);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OUT_CARD);
}

TEST(Play, APassAndANewRound) {
  ClientHarness t;
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, 0)));
  ASSERT_TRUE(t.Message(SC_OUT_CARD, OutCard(0, kMe, {0x4F}, {0x4F})));
  // Nothing beats the big joker but the wild bomb or rocket: the tip shows.
  EXPECT_TRUE(t.View().NoBiggerTip());
  EXPECT_TRUE(t.View().m_btPassCard.IsWindowEnabled());
  // The pass mark shows and the tip goes away as soon as the request is sent, before any answer
  // from the server.
  t.dlg->SendMessage(IDM_PASS_CARD, 0, 0);
  EXPECT_EQ(t.Sent(CS_PASS_CARD).size(), 1u);
  EXPECT_TRUE(t.View().PassMark(kMeSeat));
  EXPECT_FALSE(t.View().NoBiggerTip());
  // The first field starts a new round: chair 2's pass closes the trick and chair 0 leads. Table
  // count and type mask must be cleared together, or the next lead would be judged against the old
  // play.
  ASSERT_TRUE(t.Message(SC_PASS_CARD, Pass(1, 2, 0)));
  EXPECT_EQ(t.dlg->m_cbTableCount, 0);
  EXPECT_EQ(t.dlg->m_dwTableMask, 0u);
}

// ---- countdowns, trustee and automatic play -------------------------------------------------

TEST(Countdowns, TheThirdPlayCountdownInARowThatRunsOutSwitchesTrusteeOn) {
  // One client lives through all three rounds, since the run of missed countdowns is counted in
  // the dialog and must survive a new scene.
  ClientHarness t;
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, 0)));
    // Chair 0 acts first in the scene, so the player's own countdown starts with this play.
    ASSERT_TRUE(t.Message(SC_OUT_CARD, OutCard(0, kMe, {0x04}, {0x04})));
    // Cleared in each round so that the counts below cover that round alone. It also means that
    // the trustee request checked after the loop is the one from round three.
    t.requests.clear();
    t.Run(31000);
    // Automatic play beats the four with the lowest single it holds.
    ASSERT_EQ(t.Sent(CS_OUT_CARD).size(), 1u) << round;
    EXPECT_EQ(t.dlg->m_bTrustee, round == 3) << round;
    EXPECT_EQ(t.Sent(CS_TRUSTEE).size(), round == 3 ? 1u : 0u) << round;
  }
  // The chair comes first as two bytes, low byte first, then a 1 for switched on.
  EXPECT_EQ(t.Sent(CS_TRUSTEE)[0].data, (std::vector<std::uint8_t>{kMe, 0, 1}));
  EXPECT_TRUE(t.View().m_btTrusteeOff.IsWindowVisible());
  EXPECT_FALSE(t.View().m_btTrusteeOn.IsWindowVisible());
}

TEST(Countdowns, ATrusteePlayerActsOneSecondIntoAPlayAndThreeIntoACallRobOrDouble) {
  struct Case {
    UINT countdown;
    UINT actAfterMs;
    WORD sub;
  } const cases[] = {{IDI_OUT_CARD, 1000, CS_OUT_CARD},
                     {IDI_CALL_SCORE, 3000, CS_CALL_SCORE},
                     {IDI_ROB_BANKER, 3000, CS_ROB_BANKER},
                     {IDI_DOUBLE, 3000, CS_DOUBLE}};
  for (const Case& c : cases) {
    ClientHarness t;
    ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, kMe)));
    t.dlg->SendMessage(IDM_TRUSTEE, 1, 0);
    ASSERT_TRUE(t.dlg->m_bTrustee);
    // Replaces the countdown the scene started. The kind of countdown decides what the trustee
    // does, so call, rob and double can be tried from the same play scene.
    t.dlg->SetGameTimer(kMe, c.countdown, 30);
    t.requests.clear();
    // Stops 100 ms before the action is due and then goes on to 100 ms after it. For a play that
    // is 900 ms with nothing sent and 1100 ms with one request.
    t.Run(c.actAfterMs - 100);
    EXPECT_TRUE(t.Sent(c.sub).empty()) << c.countdown;
    t.Run(200);
    EXPECT_EQ(t.Sent(c.sub).size(), 1u) << c.countdown;
  }
}

TEST(Countdowns, TheStartCountdownClosesTheClientButNeverAWatchers) {
  for (bool watching : {false, true}) {
    ClientHarness t(watching);
    tagStatusFree free{};
    ASSERT_TRUE(t.SceneOf(GS_FREE, free, watching));
    t.dlg->SetGameTimer(kMe, IDI_START_GAME, 30);  // a watcher gets none of its own
    t.Run(31000);
    // Handles the messages still waiting after the countdown, so that the closing is complete
    // before the window handle is read.
    t.host.Pump();
    EXPECT_EQ(t.dlg->GetSafeHwnd() == nullptr, !watching) << watching;
    if (watching) {
      EXPECT_TRUE(t.requests.empty());
    }
  }
}

// ---- refused records --------------------------------------------------------------------------

TEST(Records, WrongRecordsAreRefusedWithNothingChanged) {
  // Sends a series of bad records to one client in mid-game and compares its state at the end, so
  // a record that was refused but partly applied would show in the counts, the table or the score
  // panel.
  ClientHarness t;
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, 0)));
  const BYTE counts[3] = {t.dlg->m_cbCardCount[0], t.dlg->m_cbCardCount[1], t.dlg->m_cbCardCount[2]};
  const BYTE junk[200] = {};
  // More cards than chair 2 holds after it played most of its hand.
  ASSERT_TRUE(t.Message(SC_OUT_CARD, OutCard(0, 2, {0x04}, {0x04})));
  // Set by hand in place of fifteen played cards. The three eights below are well formed as a
  // record and can be refused just because chair 2 holds two cards.
  t.dlg->m_cbCardCount[2] = 2;
  EXPECT_FALSE(t.Message(SC_OUT_CARD, OutCard(2, 0, {0x08, 0x18, 0x28}, {0x08, 0x18, 0x28})));
  EXPECT_EQ(t.dlg->m_cbCardCount[2], 2);
  EXPECT_EQ(t.dlg->m_cbTableCards[0], 0x04);
  // A count above 20, a head without its concrete cards, unknown and short records.
  std::vector<std::uint8_t> many = OutCard(2, 0, {0x08}, {0x08});
  many[0] = 21;
  EXPECT_FALSE(t.Message(SC_OUT_CARD, many));
  EXPECT_FALSE(t.Message(SC_OUT_CARD, junk, 25));
  EXPECT_FALSE(t.Message(SC_PASS_CARD, junk, 4));
  EXPECT_FALSE(t.Message(99, junk, 0));
  const CMD_S_PassCard badChair{0, 3, 0};
  EXPECT_FALSE(t.Message(SC_PASS_CARD, badChair));
  // A game end whose runs of cards do not fit their 54 bytes.
  CMD_S_GameEnd end{};
  end.cbCardCount[0] = 20;
  end.cbCardCount[1] = 20;
  end.cbCardCount[2] = 15;
  EXPECT_FALSE(t.Message(SC_GAME_END, end));
  end.cbCardCount[2] = 0;
  end.cbCardCount[0] = 21;
  EXPECT_FALSE(t.Message(SC_GAME_END, end));
  EXPECT_FALSE(t.View().m_ScoreView.IsWindowVisible());
  // Chair 0 is one lower for the valid play at the start; none of the refused records may have
  // taken more.
  EXPECT_EQ(t.dlg->m_cbCardCount[0], counts[0] - 1);
  EXPECT_EQ(t.dlg->m_cbCardCount[kMe], counts[kMe]);
  // One byte short of the 162 a play scene needs. The status on the next line is unknown, so its
  // size does not help it.
  EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, junk, 161));
  EXPECT_FALSE(t.dlg->OnGameScene(7, false, junk, 56));
}

TEST(Records, AWatcherSendsNoGameRequest) {
  ClientHarness t(true);
  // The watched chair is the one to act, so a player in this seat could play at once. Silence here
  // is due to watching and not to a turn that belongs to someone else.
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, kMe), true));
  const BYTE pick[1] = {0x33};
  t.OwnHand().SetShootCards(pick, 1);
  for (UINT message : {IDM_START, IDM_OUT_CARD, IDM_PASS_CARD, IDM_CALL_SCORE, IDM_TRUSTEE, IDM_START_SHOWN,
                       IDM_SHOW_NOW, IDM_ROB_BANKER, IDM_SHOW_AT_PLAY, IDM_DOUBLE, IDM_SWITCH_TABLE})
    t.dlg->SendMessage(message, 1, 0);
  // Each countdown is one second long and gets two seconds to run out, so the automatic action of
  // each kind has its chance to send something.
  for (UINT id : {IDI_OUT_CARD, IDI_CALL_SCORE, IDI_ROB_BANKER, IDI_DOUBLE, IDI_MATCH_END}) {
    t.dlg->SetGameTimer(kMe, id, 1);
    t.Run(2000);
  }
  EXPECT_TRUE(t.requests.empty());
  EXPECT_NE(t.dlg->GetSafeHwnd(), nullptr);
}

TEST(Records, TheGameEndShowsThePanelAndTheCardsLeft) {
  ClientHarness t;
  ASSERT_TRUE(t.SceneOf(GS_PLAYING, PlayScene({0x07, 0x17, 0x33}, 0)));
  CMD_S_GameEnd end{};
  end.lGameScore[0] = 20;
  end.lGameScore[1] = -40;
  end.lGameScore[2] = 20;
  end.cbCardCount[0] = 2;
  end.cbCardCount[1] = 3;
  // The hands left over lie end to end without gaps: the first two bytes belong to chair 0 and the
  // next three to chair 1. Chair 2 has count 0 and takes up no bytes.
  const BYTE left[5] = {0x21, 0x31, 0x07, 0x17, 0x33};
  std::copy(std::begin(left), std::end(left), end.cbCardData);
  end.wOwnValue[kMe] = 12;
  end.lOwnValue[kMe] = -40;
  ASSERT_TRUE(t.Message(SC_GAME_END, end));
  EXPECT_TRUE(t.View().m_ScoreView.IsWindowVisible());
  EXPECT_EQ(t.View().m_ScoreView.Score(1), -40);
  EXPECT_STREQ(t.View().m_ScoreView.Name(1), "玩家");
  CCardControl& right = t.View().m_HandCards[t.dlg->SwitchViewChairID(0)];
  // Chair 0 was drawn with 17 hidden cards. The end record replaces them with the two it really
  // holds and turns them face up.
  EXPECT_EQ(right.GetCardCount(), 2);
  EXPECT_TRUE(right.FaceUp());
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  // The end record also goes into the running history, which starts from zero in a new client, so
  // the total equals this one score.
  EXPECT_EQ(t.dlg->m_HistoryScore.GetHistoryScore(1)->lCollectScore, -40);
  const auto& sounds = t.dlg->GetPlayedSounds();
  // Chosen by the sign of the player's own score, -40 here.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "GAME_LOST"), sounds.end());
}

// ---- options and sound --------------------------------------------------------------------------

class Sound : public ::testing::Test {
 protected:
  // Output is captured, so the tests pull the samples themselves through Peak and need no sound
  // card.
  void SetUp() override { audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture); }
  void TearDown() override {
    // Mixer and device switch are shared by the whole process. Both are put back here so that one
    // test's sounds or refused devices do not carry over into the next.
    irrklang::testing::RefuseDevices(false);
    audio::Mixer::Shared().StopAll();
  }
};

TEST_F(Sound, VoicesFollowTheDialectOrMandarinAndTheGender) {
  ClientHarness t;
  ASSERT_NE(t.dlg->SoundEngine(), nullptr);
  const BYTE three[1] = {0x03};
  // The dialect wins when both switches are on, and no voice plays when both are off. Chairs 0 and
  // 1 have genders 1 and 2 in the harness, which pick the boy and girl folders.
  struct Case {
    bool dialect, mandarin;
    WORD chair;
    const char* path;  // empty: no voice
  } const cases[] = {
      {true, false, 0, "Sound\\Joskar\\方言\\boy\\dan3.mp3"},
      {false, true, 0, "Sound\\Joskar\\普通话\\boy\\dan3.mp3"},
      {true, true, kMe, "Sound\\Joskar\\方言\\girl\\dan3.mp3"},
      {false, false, 0, ""},
  };
  for (const Case& c : cases) {
    t.dlg->m_bDialect = c.dialect;
    t.dlg->m_bMandarin = c.mandarin;
    t.dlg->m_PlayedVoices.clear();
    const std::size_t sounds = t.dlg->GetPlayedSounds().size();
    // The result is dropped; the call moves the mixer on before the next voice starts.
    Peak();
    t.dlg->m_cbCardCount[c.chair] = 10;
    t.dlg->PlayOutCardSounds(c.chair, three, 1);
    // The frame's card sound does not depend on the voice switches, so it is expected in the
    // silent case too.
    EXPECT_EQ(t.dlg->GetPlayedSounds().size(), sounds + 1) << c.path;  // the frame's OUT_CARD
    if (*c.path) {
      ASSERT_EQ(t.dlg->m_PlayedVoices.size(), 1u) << c.path;
      EXPECT_EQ(t.dlg->m_PlayedVoices[0], c.path);
      EXPECT_TRUE(t.dlg->SoundEngine()->isCurrentlyPlaying(c.path)) << c.path;  // the file is there and plays
    } else {
      EXPECT_TRUE(t.dlg->m_PlayedVoices.empty());
    }
  }
}

TEST_F(Sound, VoiceFilesByKindAndHand) {
  ClientHarness t;
  // Needed before the table is read: {0x0B, 0x05} is a pair of jacks only because the five is
  // wild, and {0x03, 0x13, 0x23, 0x35} is a bomb for the same reason.
  t.dlg->m_GameRules.SetWildCard(0x05);
  // Kind 6 is the one that looks at the cards: an empty list gives the pass voice, and otherwise
  // the file follows the hand type, with the value added for singles and pairs. Soft and natural
  // bombs share one file.
  struct Case {
    BYTE kind;
    std::vector<BYTE> cards;
    const char* file;
  } const cases[] = {
      {0, {}, "score0.mp3"},           {4, {}, "baojing2.mp3"},         {5, {}, "baojing1.mp3"},
      {7, {}, "ti.mp3"},               {8, {}, "buti.mp3"},             {9, {}, "bujiao.wav"},
      {10, {}, "buqiang.wav"},         {11, {}, "qiangdizhu.wav"},      {12, {}, "jiaodizhu.wav"},
      {13, {}, "mingpai.wav"},         {6, {}, "buyao.mp3"},            {6, {0x4E}, "dan14.mp3"},
      {6, {0x0B, 0x05}, "dui11.mp3"},  {6, {0x03, 0x13, 0x23}, "sanzhang.mp3"},
      {6, {0x03, 0x14, 0x25, 0x06, 0x17}, "danshun.mp3"},
      {6, {0x03, 0x13, 0x23, 0x35}, "zhadan.mp3"},
      {6, {0x03, 0x13, 0x23, 0x33}, "zhadan.mp3"},
      {6, {0x4E, 0x4F}, "shuangwang.mp3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(t.dlg->VoiceFile(c.cards.data(), static_cast<BYTE>(c.cards.size()), c.kind), c.file) << c.file;
}

TEST_F(Sound, WithoutADeviceEverythingIsSilentAndNothingFails) {
  // Must come before the harness, because the dialog opens its engine while it is being built.
  irrklang::testing::RefuseDevices(true);
  ClientHarness t;
  EXPECT_EQ(t.dlg->SoundEngine(), nullptr);
  EXPECT_EQ(t.dlg->Music(), nullptr);
  const BYTE three[1] = {0x03};
  t.dlg->m_cbCardCount[0] = 10;
  t.dlg->PlayOutCardSounds(0, three, 1);
  // The list records which voice was chosen, not whether it was heard, so it still grows without
  // an engine.
  EXPECT_EQ(t.dlg->m_PlayedVoices.size(), 1u);
  EXPECT_FALSE(t.dlg->GetPlayedSounds().empty());  // the frame's sounds still play
}

TEST_F(Sound, MusicOffAndOnKeepsItsOneHandlePausedThenResumed) {
  ClientHarness t;
  irrklang::ISound* music = t.dlg->Music();
  ASSERT_NE(music, nullptr);
  // Waits until the music is loaded, so that silence below cannot come from a file that is not
  // ready.
  irrklang::testing::FinishLoading(t.dlg->SoundEngine());
  EXPECT_GT(Peak(), 100);
  const auto runOptions = [&](bool music) {
    // The answer has to be registered before the options are opened, since that call does not
    // return until the dialog is closed. The lambda's `music` is the wanted state and hides the
    // sound handle of the same name.
    t.host.AnswerNextModal([music](HWND d) {
      if ((IsDlgButtonChecked(d, IDC_BACK_MUSIC) == BST_CHECKED) != music)
        CheckDlgButton(d, IDC_BACK_MUSIC, music ? BST_CHECKED : BST_UNCHECKED);
      return IDOK;
    });
    t.dlg->ShowGameOptions();
  };
  runOptions(false);
  // The same handle must come back: switching off pauses the music instead of dropping it, so
  // switching on can resume it.
  EXPECT_EQ(t.dlg->Music(), music);
  EXPECT_TRUE(music->getIsPaused());
  EXPECT_EQ(Peak(), 0);
  // The default passed here is 1, so a setting that was never written would fail the check.
  EXPECT_EQ(AfxGetApp()->GetProfileInt("GameOption", "BgSound", 1), 0);
  runOptions(true);
  EXPECT_EQ(t.dlg->Music(), music);
  EXPECT_FALSE(music->getIsPaused());
  EXPECT_GT(Peak(), 100);
}

// Values just outside the range fall back to 20 and are not moved to the nearest limit: 9 does not
// become 10, and 26 does not become 25.
TEST(Options, AStoredCardSpaceOutsideTenToTwentyFiveReadsAsTwenty) {
  for (int stored : {9, 26, 12}) {
    ClientHarness t;
    AfxGetApp()->WriteProfileInt("GameOption", "CardSpace", stored);
    // The harness has already read its settings once, so they are read again after the new value
    // is stored. The gap must then reach the hand control as well as the dialog's own field.
    t.dlg->InitGameClient();
    const int expected = stored == 12 ? 12 : 20;
    EXPECT_EQ(t.dlg->m_nCardSpace, expected) << stored;
    EXPECT_EQ(t.OwnHand().HorizontalGap(), expected) << stored;
  }
}

}  // namespace
}  // namespace joskar::apptest
