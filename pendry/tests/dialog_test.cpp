// Pendry's dialog driven through the frame on virtual time: records refused
// through the dialog, stakes, the actions offered, comparisons, countdowns,
// a watcher's silence and stake values that would overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "pendry/app/GameClientDlg.h"
#include "pendry/tests/ClientHarness.h"

namespace pendry::apptest {
namespace {

// The values follow the record's field order: highest stake 1000, cell score 10, stake level 1,
// the player's limit, then the two chairs. The sums expected below rest on the 10 and the 1.
tagGameStart Start(WORD banker, WORD current, std::int64_t limit = 20000) {
  return tagGameStart{1000, 10, 1, limit, banker, current};
}

// Fields not named here stay zero, so the record reports the first phase and no added-gold limit
// unless a test sets them.
tagAddScore Add(WORD current, WORD adder, std::int64_t amount, std::int64_t times) {
  tagAddScore r{};
  r.wCurrentUser = current;
  r.wAddScoreUser = adder;
  r.lAddScoreCount = amount;
  r.lCurrentTimes = times;
  return r;
}

// Gives the request's raw bytes, so a comparison with the sent data covers size, field order and
// values together.
std::vector<std::uint8_t> AddScoreBytes(std::int64_t amount, WORD state) {
  tagAddScoreRequest r{amount, state};
  const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
  return {p, p + sizeof(r)};
}

// A hand under way: every chair plays, the deal has ended.
class Playing : public ::testing::Test {
 protected:
  // Ten seconds of virtual time carry the hand past the deal, and the requests sent meanwhile are
  // dropped so that a test counts its own.
  void Begin(WORD banker, WORD current, std::int64_t limit = 20000) {
    ASSERT_TRUE(t.Message(SC_GAME_START, Start(banker, current, limit)));
    t.host.RunFor(10000);  // the deal
    t.TakeRequests();
  }
  ClientHarness t;
};

// Each refusal has its own cause: chair 7 of five, card 0x4E with colour 4 and value 14, three
// bytes for a two-byte record, and three message numbers that are not known.
TEST_F(Playing, BadRecordsAreRefusedWithNothingChanged) {
  Begin(0, 1);
  const BYTE playing[5] = {1, 1, 1, 1, 1};
  tagGiveUp badChair{7};
  tagLookCard badCard{};
  badCard.wLookCardUser = kMe;
  badCard.cbCardData[0] = 0x4E;
  const BYTE small[3] = {};
  EXPECT_FALSE(t.Message(SC_GIVE_UP, badChair));
  EXPECT_FALSE(t.Message(SC_LOOK_CARD, badCard));
  EXPECT_FALSE(t.Message(SC_GIVE_UP, small, 3));
  EXPECT_FALSE(t.Message(103, small, 0));
  EXPECT_FALSE(t.Message(111, small, 0));
  EXPECT_FALSE(t.Message(99, small, 0));
  EXPECT_EQ(std::memcmp(t.dlg->m_cbPlaying, playing, 5), 0);
  EXPECT_EQ(t.dlg->m_cbLooked[kMe], 0);
  // A start whose stake level would overflow.
  tagGameStart huge = Start(0, 1);
  // The level fits its own field, but multiplied by the cell score of 10 it would not. The level 1
  // from Begin must survive the refusal.
  huge.lCurrentTimes = INT64_MAX / 2;
  EXPECT_FALSE(t.Message(SC_GAME_START, huge));
  EXPECT_EQ(t.dlg->m_lCurrentTimes, 1);
}

// With cell score 10 and level 2 the base is 20. Looking doubles it, though not in the second
// phase, and comparing or opening doubles it again, so a looked compare costs 20 x 2 x 2 = 80.
// Under compare all the looked second-phase compare costs the bare 20.
TEST_F(Playing, StakesAreSentWithTheirStateAndAddedAtOnce) {
  struct Case {
    const char* what;
    bool looked;
    WORD secondPhase, compareAll;
    UINT message;
    WPARAM wp;
    std::int64_t amount;
    WORD state;
  } const cases[] = {
      {"follow", false, 0, 0, IDM_ADD_SCORE, 1, 20, ADD_STATE_FOLLOW},
      {"follow looked", true, 0, 0, IDM_ADD_SCORE, 1, 40, ADD_STATE_FOLLOW},
      {"follow looked, second phase", true, 1, 0, IDM_ADD_SCORE, 1, 20, ADD_STATE_FOLLOW},
      {"compare", false, 0, 0, IDM_COMPARE_CARD, 0, 40, ADD_STATE_COMPARE},
      {"compare looked", true, 0, 0, IDM_COMPARE_CARD, 0, 80, ADD_STATE_COMPARE},
      {"compare second phase", true, 1, 0, IDM_COMPARE_CARD, 0, 40, ADD_STATE_COMPARE},
      {"compare all", true, 1, 1, IDM_COMPARE_CARD, 0, 20, ADD_STATE_COMPARE},
      {"open", false, 0, 0, IDM_OPEN_CARD, 0, 40, ADD_STATE_OPEN},
      {"open looked", true, 0, 0, IDM_OPEN_CARD, 0, 80, ADD_STATE_OPEN},
  };
  for (const Case& c : cases) {
    // A harness per case keeps the table score at the 10 paid at the start, which makes 10 +
    // amount the right total each time.
    ClientHarness h;
    ASSERT_TRUE(h.Message(SC_GAME_START, Start(0, 1)));
    h.host.RunFor(10000);
    h.dlg->m_lCurrentTimes = 2;
    h.dlg->m_cbLooked[kMe] = c.looked ? 1 : 0;
    h.dlg->m_wSecondPhase = c.secondPhase;
    h.dlg->m_wCompareAll = c.compareAll;
    // Emptied just before the action, so the single request found afterwards belongs to it.
    h.TakeRequests();
    h.dlg->SendMessage(c.message, c.wp, 0);
    const auto sent = h.Sent(CS_ADD_SCORE);
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].data, AddScoreBytes(c.amount, c.state)) << c.what;
    EXPECT_EQ(h.dlg->m_lTableScore[kMe], 10 + c.amount) << c.what;
    EXPECT_EQ(h.View().SeatBet(kMe), 10 + c.amount) << c.what;
  }
}

TEST(Offer, AShortLimitOffersOnlyOpenLookAndGiveUp) {
  // 4000 - 10 left is below 5 x 1000; a limit at the bottom of the range
  // leaves less than nothing, not a wrapped-round fortune.
  for (const std::int64_t limit : {std::int64_t{4000}, INT64_MIN}) {
    // Taken with 64-bit wrap-round, INT64_MIN - 10 would come out as INT64_MAX - 9, far above
    // 5000, and the full set of actions would be offered.
    ClientHarness t;
    ASSERT_TRUE(t.Message(SC_GAME_START, Start(0, kMe, limit))) << limit;
    t.host.RunFor(10000);
    CGameClientView& v = t.View();
    // Open takes the place of Compare, which is hidden, while Follow and Raise are just disabled.
    EXPECT_TRUE(v.m_btOpen.IsWindowVisible()) << limit;
    EXPECT_TRUE(v.m_btOpen.IsWindowEnabled()) << limit;
    EXPECT_TRUE(v.m_btLook.IsWindowEnabled()) << limit;
    EXPECT_TRUE(v.m_btGiveUp.IsWindowEnabled()) << limit;
    EXPECT_FALSE(v.m_btCompare.IsWindowVisible()) << limit;
    EXPECT_FALSE(v.m_btFollow.IsWindowEnabled()) << limit;
    EXPECT_FALSE(v.m_btRaise.IsWindowEnabled()) << limit;
  }
}

TEST_F(Playing, FollowWaitsForMoreThanTheCellScoreCompareForTheBanker) {
  Begin(kMe, kMe);  // the previous chair (1) has only the cell score in
  CGameClientView& v = t.View();
  EXPECT_FALSE(v.m_btFollow.IsWindowEnabled());
  EXPECT_TRUE(v.m_btRaise.IsWindowEnabled());
  EXPECT_TRUE(v.m_btCompare.IsWindowEnabled());  // the banker
  // Chair 1 now has 10 + 20 = 30 in, more than the cell score, so Follow opens up.
  ASSERT_TRUE(t.Message(SC_ADD_SCORE, Add(kMe, 1, 20, 2)));
  EXPECT_TRUE(v.m_btFollow.IsWindowEnabled());
}

TEST_F(Playing, SecondPhaseOfferingFollowsLookAndMaxAddGold) {
  Begin(0, 1);
  // Level 2 with cell score 10 gives L = 20, which is where the bound of 10 for the second-phase
  // raise comes from.
  tagAddScore r = Add(kMe, 1, 20, 2);
  r.wSecondPhase = 1;
  r.lMaxAddGold = 5;  // below L / 2 = 10
  ASSERT_TRUE(t.Message(SC_ADD_SCORE, r));
  CGameClientView& v = t.View();
  EXPECT_TRUE(v.m_btRaiseSecond.IsWindowVisible());
  EXPECT_FALSE(v.m_btRaise.IsWindowVisible());
  EXPECT_TRUE(v.m_btLook.IsWindowEnabled());
  EXPECT_FALSE(v.m_btCompare.IsWindowEnabled());
  // Setting the field does not touch the buttons; OfferActions works them out again. Looking frees
  // Compare, but the raise still fails on 5 < 10.
  t.dlg->m_cbLooked[kMe] = 1;
  t.dlg->OfferActions();
  EXPECT_TRUE(v.m_btCompare.IsWindowEnabled());
  EXPECT_FALSE(v.m_btRaiseSecond.IsWindowEnabled());
  // Exactly L / 2 is enough, so the bound is inclusive. Follow stays off even though chair 1 has
  // 30 in.
  t.dlg->m_lMaxAddGold = 10;
  t.dlg->OfferActions();
  EXPECT_TRUE(v.m_btRaiseSecond.IsWindowEnabled());
  EXPECT_FALSE(v.m_btFollow.IsWindowEnabled());
  // The flag stays set by later messages until the next start.
  r.wSecondPhase = 0;
  ASSERT_TRUE(t.Message(SC_ADD_SCORE, r));
  EXPECT_EQ(t.dlg->m_wSecondPhase, 1);
  ASSERT_TRUE(t.Message(SC_GAME_START, Start(0, 1)));
  EXPECT_EQ(t.dlg->m_wSecondPhase, 0);
}

// With more than two in play, comparing first announces the choice with CS_WAIT_COMPARE and starts
// the choosing countdown; the comparison itself goes out when a chair is picked. The chair travels
// as two bytes, low byte first, so 4 becomes {4, 0}.
TEST_F(Playing, CompareChoosesAmongThreeAndGoesStraightWithTwo) {
  Begin(0, kMe);
  t.dlg->SendMessage(IDM_COMPARE_CARD);
  EXPECT_EQ(t.Sent(CS_WAIT_COMPARE).size(), 1u);
  EXPECT_TRUE(t.Sent(CS_COMPARE_CARD).empty());
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_CHOOSE_COMPARE);
  EXPECT_TRUE(t.View().m_Cards[4].Clickable());
  EXPECT_FALSE(t.View().m_Cards[kMe].Clickable());
  t.dlg->SendMessage(IDM_COMPARE_CHAIR, 4, 4);
  auto sent = t.Sent(CS_COMPARE_CARD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, (std::vector<std::uint8_t>{4, 0}));

  // Once 0, 3 and 4 give up, chair 1 is the sole opponent. There is nothing to choose, and even an
  // open is sent as a comparison with that chair.
  ClientHarness two;
  ASSERT_TRUE(two.Message(SC_GAME_START, Start(0, kMe)));
  two.host.RunFor(10000);
  for (WORD c : {0, 3, 4}) ASSERT_TRUE(two.Message(SC_GIVE_UP, tagGiveUp{c}));
  two.TakeRequests();
  two.dlg->SendMessage(IDM_OPEN_CARD);
  sent = two.Sent(CS_COMPARE_CARD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_TRUE(two.Sent(CS_OPEN_CARD).empty());
}

// The two countdowns end differently: an idle turn gives up, whereas an unfinished choice still
// compares, with a chair picked for the player.
TEST_F(Playing, CountdownsGiveUpAndCompareWhenTheyRunOut) {
  Begin(0, kMe);
  t.host.RunFor(31000);
  EXPECT_EQ(t.Sent(CS_GIVE_UP).size(), 1u);

  // The first hand ended for this player with the give-up, so the choice needs a fresh one.
  ClientHarness h;
  ASSERT_TRUE(h.Message(SC_GAME_START, Start(0, kMe)));
  h.host.RunFor(10000);
  h.dlg->SendMessage(IDM_COMPARE_CARD);
  h.TakeRequests();
  h.host.RunFor(31000);
  const auto sent = h.Sent(CS_COMPARE_CARD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, (std::vector<std::uint8_t>{1, 0}));  // the previous playing chair
}

// Doubling must stop at the ends of the 64-bit range. INT64_MAX / 2 + 1 doubled is one past the
// top, and the last value would wrap round to a positive 6917555028668448772, turning a negative
// level into a huge stake.
TEST(Look, MyLookInTheSecondPhaseDoublesTheStakeLevelHeldAtTheRangesEnds) {
  struct Case {
    std::int64_t before, after;
  } const cases[] = {
      {3, 6},
      {INT64_MAX / 2 + 1, INT64_MAX},
      {INT64_MIN / 2 - 1, INT64_MIN},
      {-5764594522520551422, INT64_MIN},
  };
  for (const Case& c : cases) {
    ClientHarness h;
    ASSERT_TRUE(h.Message(SC_GAME_START, Start(0, 1)));
    h.host.RunFor(10000);
    h.dlg->m_lCurrentTimes = c.before;
    tagLookCard r{};
    r.wLookCardUser = kMe;
    // The doubling hangs on this flag together with the looker being the player.
    r.wSecondPhase = 1;
    const BYTE cards[] = {0x01, 0x12, 0x23};
    std::memcpy(r.cbCardData, cards, sizeof(cards));
    EXPECT_TRUE(h.Message(SC_LOOK_CARD, r)) << c.before;
    EXPECT_EQ(h.dlg->m_lCurrentTimes, c.after) << c.before;
  }
}

TEST_F(Playing, ALookWithNoCurrentUserIsRecorded) {
  Begin(0, 1);
  // INVALID_CHAIR is 0xFFFF, far outside the five chairs, so it must not be used as an index while
  // the look of chair 3 is stored and counted.
  t.dlg->m_wCurrentUser = INVALID_CHAIR;
  tagLookCard r{};
  r.wLookCardUser = 3;
  EXPECT_TRUE(t.Message(SC_LOOK_CARD, r));
  EXPECT_EQ(t.dlg->m_cbLooked[3], 1);
  EXPECT_EQ(t.dlg->m_wLookCount, 1);
}

// A comparison between `a` and `loser`, which `loser` lost.
tagCompareCard Compare(WORD current, WORD a, WORD loser) {
  tagCompareCard r{};
  r.wCurrentUser = current;
  r.wCompareUser[0] = a;
  r.wCompareUser[1] = loser;
  r.wLostUser = loser;
  return r;
}

// Counts over the whole list of sounds played so far, so a test that wants the later ones must
// subtract or compare with an earlier count.
int Warnings(ClientHarness& h) {
  const auto& played = h.dlg->GetPlayedSounds();
  return static_cast<int>(std::count(played.begin(), played.end(), "GAME_WARN"));
}

TEST_F(Playing, AutoFollowFollowsAtOnceWhenThePreviousChairRaised) {
  Begin(0, 1);
  t.dlg->SendMessage(IDM_AUTO_FOLLOW, 1);
  EXPECT_TRUE(t.View().m_btAutoOff.IsWindowVisible());
  // No virtual time passes between this record and the check, so the follow has to be sent while
  // the record is handled. Its amount is 10 x 2 = 20.
  ASSERT_TRUE(t.Message(SC_ADD_SCORE, Add(kMe, 1, 20, 2)));
  const auto sent = t.Sent(CS_ADD_SCORE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, AddScoreBytes(20, ADD_STATE_FOLLOW));
  // Off again: the next turn waits for a click.
  t.dlg->SendMessage(IDM_AUTO_FOLLOW, 0);
  t.TakeRequests();
  ASSERT_TRUE(t.Message(SC_ADD_SCORE, Add(kMe, 1, 20, 2)));
  EXPECT_TRUE(t.Sent(CS_ADD_SCORE).empty());
}

TEST_F(Playing, WaitCompareMarksTheChooserAndItsCountdownEndsQuietly) {
  Begin(0, 3);
  // The record is all zeroes, yet the mark goes to chair 3: the chooser is taken from the current
  // user set by the start.
  ASSERT_TRUE(t.Message(SC_WAIT_COMPARE, tagWaitCompare{}));
  CGameClientView& v = t.View();
  EXPECT_TRUE(v.m_Cards[3].ChoosingMark());
  EXPECT_EQ(v.Prompt(), 1);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_WAIT_COMPARE);
  EXPECT_EQ(t.dlg->GetTimerChair(), 3);
  const int warned = Warnings(t);
  t.host.RunFor(31000);
  EXPECT_EQ(Warnings(t), warned);  // no warning on another's choice
  EXPECT_EQ(t.dlg->GetTimerID(), 0u);
  EXPECT_TRUE(t.TakeRequests().empty());
  // The comparison clears the mark and the prompt.
  ASSERT_TRUE(t.Message(SC_COMPARE_CARD, Compare(4, 3, 1)));
  EXPECT_FALSE(v.m_Cards[3].ChoosingMark());
  EXPECT_EQ(v.Prompt(), kNoSeat);
}

// Rejoining while a choice is open must restore the side the client is on. The chooser announces
// the choice again, gets the choosing countdown and may click the other chairs; the other two
// cases get the waiting countdown, the mark on the current chair and prompt 1.
TEST(Scene, APlayingSceneWithTheChoosingFlagReopensTheChoice) {
  struct Case {
    const char* what;
    bool watching;
    WORD current;
  } const cases[] = {{"the player chooses", false, kMe}, {"another chooses", false, 4}, {"watched", true, kMe}};
  for (const Case& c : cases) {
    ClientHarness t(c.watching);
    tagScenePlay scene{};
    scene.lMaxCellScore = 1000;
    scene.lCellScore = 10;
    scene.lCurrentTimes = 1;
    scene.lUserMaxScore = 20000;
    scene.wBankerUser = 0;
    scene.wCurrentUser = c.current;
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
      scene.cbPlayStatus[chair] = 1;
      scene.lTableScore[chair] = 30;
    }
    scene.cbChoosing = 1;
    ASSERT_TRUE(t.dlg->OnGameScene(GS_PLAYING, c.watching, &scene, sizeof(scene))) << c.what;
    CGameClientView& v = t.View();
    // A watcher sits at kMe too, so the chair alone is not enough to tell whose choice it is.
    const bool mine = !c.watching && c.current == kMe;
    EXPECT_EQ(t.Sent(CS_WAIT_COMPARE).size(), mine ? 1u : 0u) << c.what;
    EXPECT_EQ(t.dlg->GetTimerID(), mine ? IDI_CHOOSE_COMPARE : IDI_WAIT_COMPARE) << c.what;
    EXPECT_EQ(t.dlg->GetTimerChair(), c.current) << c.what;
    EXPECT_EQ(v.m_Cards[c.current].ChoosingMark(), !mine) << c.what;
    EXPECT_EQ(v.Prompt(), mine ? 0 : 1) << c.what;
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair)
      EXPECT_EQ(v.m_Cards[chair].Clickable(), mine && chair != kMe) << c.what << " chair " << chair;
    if (mine) {
      // Picking a chair shows that the restored choice really works. Chair 0 also checks that zero
      // is not mistaken for no chair.
      t.dlg->SendMessage(IDM_COMPARE_CHAIR, 0, 0);
      const auto sent = t.Sent(CS_COMPARE_CARD);
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].data, (std::vector<std::uint8_t>{0, 0}));
    }
  }
}

TEST(Scene, TheStartCountdownWarnsThenClosesThePlayersClientOnly) {
  for (bool watching : {false, true}) {
    ClientHarness t(watching);
    const tagSceneFree scene{};
    ASSERT_TRUE(t.dlg->OnGameScene(GS_FREE, watching, &scene, sizeof(scene)));
    EXPECT_EQ(t.View().m_btStart.IsWindowVisible(), !watching);
    // A watcher is given no start button, and 40 seconds, well past the countdown, must leave the
    // window open.
    if (watching) {
      t.host.RunFor(40000);
      EXPECT_TRUE(t.dlg->GetSafeHwnd());
      continue;
    }
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
    t.host.RunFor(26000);  // 4 seconds left
    EXPECT_EQ(Warnings(t), 2);
    EXPECT_TRUE(t.dlg->GetSafeHwnd());
    // 26 + 5 = 31 seconds passes the end of the 30-second countdown.
    t.host.RunFor(5000);
    // Messages still queued are handled before the window handle is checked.
    tctest::PumpWithoutQuit(t.host);
    EXPECT_FALSE(t.dlg->GetSafeHwnd());
  }
}

TEST_F(Playing, MoneyShownIsFrozenSeatBySeat) {
  Begin(0, kMe);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) t.dlg->OnLinkUserScore(chair, 1000);
  CGameClientView& v = t.View();
  // A frozen seat shows its 1000 less the 10 it has on the table, whatever the second argument;
  // the 1 passed here makes an unfrozen seat come out different.
  auto frozen = [&](WORD chair) { return v.MoneyShown(chair, 1) == 1000 - 10; };
  t.dlg->SendMessage(IDM_GIVE_UP);
  EXPECT_TRUE(frozen(kMe));
  EXPECT_FALSE(frozen(1));
  // The loser, chair 1, freezes; the winner and the chair now to act stay live.
  ASSERT_TRUE(t.Message(SC_COMPARE_CARD, Compare(4, 3, 1)));
  EXPECT_TRUE(frozen(1));
  EXPECT_FALSE(frozen(3));
  EXPECT_FALSE(frozen(4));
  // The last comparison (no current user left) freezes every seat.
  t.host.RunFor(10000);
  ASSERT_TRUE(t.Message(SC_COMPARE_CARD, Compare(INVALID_CHAIR, 4, 3)));
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) EXPECT_TRUE(frozen(chair)) << chair;
  // A new hand starts unfrozen.
  t.dlg->SendMessage(IDM_START);
  for (WORD chair = 0; chair < GAME_PLAYER; ++chair) EXPECT_FALSE(frozen(chair)) << chair;
}

// The records name the watched chair as current user, compared chair and winner, which are the
// moments when a player's client would act. The action messages then go straight to the dialog, so
// hidden buttons cannot be what keeps it silent.
TEST(Watcher, AWatcherSendsNothingThroughAHand) {
  ClientHarness t(true);
  ASSERT_TRUE(t.Message(SC_GAME_START, Start(0, kMe)));
  t.host.RunFor(10000);
  ASSERT_TRUE(t.Message(SC_COMPARE_CARD, Compare(3, kMe, 1)));
  t.host.RunFor(10000);
  ASSERT_TRUE(t.Message(SC_OPEN_CARD, tagOpenCard{kMe}));
  t.host.RunFor(10000);
  for (UINT m : {IDM_ADD_SCORE, IDM_COMPARE_CARD, IDM_GIVE_UP, IDM_LOOK_CARD, IDM_OPEN_CARD}) t.dlg->SendMessage(m, 1, 0);
  t.host.RunFor(40000);
  // Requests of other kinds are allowed; what must not appear is game data.
  for (const SentRequest& r : t.TakeRequests()) EXPECT_NE(r.kind, SentRequest::kData) << r.sub;
  EXPECT_TRUE(t.dlg->GetSafeHwnd());
}

}  // namespace
}  // namespace pendry::apptest

namespace pendry::apptest {
namespace {

tagGameEnd End(std::int64_t myScore) {
  tagGameEnd r{};
  r.lGameScore[1] = -myScore;
  r.lGameScore[kMe] = myScore;
  r.lServiceFee[kMe] = 5;
  // Zero is a real chair, so unused comparison slots need INVALID_CHAIR or they would read as
  // comparisons with chair 0. The extent of dimension 1 is the number of slots per chair.
  for (std::size_t c = 0; c < GAME_PLAYER; ++c)
    for (std::size_t i = 0; i < std::extent_v<decltype(r.wCompareUser), 1>; ++i) r.wCompareUser[c][i] = INVALID_CHAIR;
  return r;
}

TEST_F(Playing, TheEndFillsTheScoreWindowChatAndVoices) {
  Begin(0, 1);
  // Chair 1 leaves before the end, so its row shows the text for a departed player in place of a
  // name.
  ASSERT_TRUE(t.Message(SC_PLAYER_EXIT, tagPlayerExit{1}));
  t.dlg->m_PlayedFiles.clear();
  ASSERT_TRUE(t.Message(SC_GAME_END, End(-30)));
  CScoreWindow& score = t.View().m_ScoreWindow;
  EXPECT_TRUE(score.IsWindowVisible());
  EXPECT_STREQ(score.Name(1), "已离开");
  EXPECT_STREQ(score.Name(kMe), "玩家");
  EXPECT_EQ(score.Score(kMe), -30);
  EXPECT_EQ(score.Fee(kMe), 5);
  const auto& chat = t.dlg->GetChatLines();
  ASSERT_FALSE(chat.empty());
  // A loss with no cards shown: "ZAI_LAI" in the player's (boy's) voice.
  ASSERT_FALSE(t.dlg->m_PlayedFiles.empty());
  EXPECT_NE(t.dlg->m_PlayedFiles.back().find("boy"), std::string::npos) << t.dlg->m_PlayedFiles.back();
  EXPECT_NE(t.dlg->m_PlayedFiles.back().find("B_ZAI_LAI.mp3"), std::string::npos);
  // Two wins in a row: "GAME_WIN" once, then "NIU" in the others' voices.
  ASSERT_TRUE(t.Message(SC_GAME_START, Start(0, 1)));
  ASSERT_TRUE(t.Message(SC_GAME_END, End(30)));
  // The loss above left no streak behind, so this win counts as the first.
  EXPECT_EQ(t.dlg->m_wWinStreak, 1);
  ASSERT_TRUE(t.Message(SC_GAME_START, Start(0, 1)));
  // Cleared between start and end, so the count below covers the sounds of the second win alone.
  t.dlg->m_PlayedFiles.clear();
  ASSERT_TRUE(t.Message(SC_GAME_END, End(30)));
  EXPECT_EQ(t.dlg->m_wWinStreak, 2);
  EXPECT_EQ(t.dlg->m_PlayedFiles.size(), 4u);
  // The voice switch goes to the profile.
  t.dlg->SendMessage(IDM_VOICE_OFF);
  EXPECT_EQ(kVoiceOption.Read(), 0);
  // Ending with the voice on leaves 1 stored in the profile.
  t.dlg->SendMessage(IDM_VOICE_ON);
  EXPECT_EQ(kVoiceOption.Read(), 1);
}

}  // namespace
}  // namespace pendry::apptest
