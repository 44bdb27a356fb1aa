// The game controller through the dialog's hooks: scenes, server messages,
// the player's requests, countdowns, trustee and automatic play.

#include <gtest/gtest.h>

#include <cstring>

#include "tessik/tests/TableHarness.h"

namespace tessik {
namespace {

using tctest::Data;
using tctest::kReady;
using test::SentRequest;
using test::SharedTable;
using test::Table;

// Drives the controller the way the server, the clock and the player do, then reads back what the
// scene shows and which requests went out. Server messages and scenes enter through the dialog,
// player choices and countdown ticks through direct calls or window messages. Requests are
// collected until a test takes them, so a test that cares only about a later step first takes and
// drops the earlier ones. Chair and view seat agree at this table: chair 0 is drawn by side hand 0
// and chair 2 by side hand 1.
constexpr WORD ME = 1;  // the player's chair; view seat 1


// The table, g_GameController and g_TableScene are shared by the tests and outlive each of them.
// Whatever a test leaves behind (a watcher's seat, trustee mode, a countdown, queued requests)
// must therefore be undone here, or the next test starts from it.
class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    t = &SharedTable();
    t->Seat(3);
    t->Layout(1440, 900);
    g_GameController.OnStart();
    g_GameController.ResetGameState();
    if (g_GameController.IsTrustee()) g_TableScene.StopTrustee();
    t->dlg->KillGameTimer(0);
    // Comes last because the steps above, such as leaving trustee mode, can queue requests of
    // their own, which would spoil the exact comparisons in the tests.
    t->TakeRequests();
  }
  void TearDown() override {
    t->dlg->KillGameTimer(0);
    // Trustee mode ends before the reseating, which also turns a watching player back into a
    // playing one.
    if (g_GameController.IsTrustee()) g_TableScene.StopTrustee();
    t->Seat(3);
  }
  // Starts a hand with chair 0 the banker moving first and these cards for
  // the player, made up to twenty with big cards held three and four times
  // (never played automatically, and no twin of the small cards offered).
  void StartHand(std::vector<std::uint8_t> cards) {
    // The padding must be a sum of threes and fours, so 1, 2 or 5 missing cards cannot be made up
    // and trip the size check below. The cards passed in should not be of a kind used as padding,
    // since a hand with five of a kind is refused.
    int missing = 20 - static_cast<int>(cards.size());
    std::vector<int> groups;
    // Picks the number of threes that leaves a multiple of four. With 5 cards given, 15 are
    // missing: 15 % 4 is 3, so one three, and the other 12 become three fours. With 3 given, 17
    // are missing: three threes and two fours. An empty list gives five fours.
    for (int threes = (4 - missing % 4) % 4; threes > 0; --threes) groups.push_back(3);
    for (int left = missing - 3 * static_cast<int>(groups.size()); left > 0; left -= 4) groups.push_back(4);
    const std::uint8_t pads[] = {0x16, 0x17, 0x19, 0x1A, 0x18, 0x15};
    // An empty list needs five groups and so do 17 to 19 missing cards, so the six pad kinds
    // suffice for up to 20 missing cards.
    for (std::size_t g = 0; g < groups.size(); ++g) cards.insert(cards.end(), groups[g], pads[g]);
    // A failing ASSERT returns only from this helper. The calling test is marked as failed but
    // runs on, without a new hand.
    ASSERT_EQ(cards.size(), 20u);
    CMD_S_GameStart start{};
    start.lBaseScore = 100;
    start.wBankerUser = 0;
    start.wCurrentUser = 0;
    for (std::size_t i = 0; i < cards.size() && i < 20; ++i) start.cbCardData[i] = cards[i];
    start.dwRoundCount = 1;
    ASSERT_TRUE(t->Message(SC_GAME_START, start));
  }
  // play 1 lets the chair play a card; play 0 asks it to turn one from the stock, which the
  // player's client answers by itself with CS_TURN_CARD. The message holds the play byte before
  // the chair, the reverse of the parameters here.
  void TurnNotify(WORD chair, BYTE play) { ASSERT_TRUE(t->Message(SC_TURN_NOTIFY, CMD_S_TurnNotify{play, chair})); }
  // Makes the offer in two messages: the provider's card is turned face up, then the player is
  // told which actions it allows. Turning the card also takes one from the stock count and leaves
  // no current chair.
  void Offer(BYTE card, BYTE flags, WORD provider = 0) {
    ASSERT_TRUE(t->Message(SC_TURN_CARD, CMD_S_TurnCard{card, provider, 0}));
    ASSERT_TRUE(t->Message(SC_OPERATE_NOTIFY, CMD_S_OperateNotify{provider, ME, card, flags}));
  }
  // Counts what the hand control displays, not the controller's own kind counts, so a test can
  // tell whether the picture followed the state.
  int HandCards() const {
    int n = 0;
    for (int i = 0; i < CHandCardControl::MAX_COLUMNS; ++i) n += g_TableScene.m_HandCard.GetColumn(i).cbCount;
    return n;
  }
  // Points at the shared table, which the fixture does not own.
  Table* t = nullptr;
};

// A hand of 20 cards: twos to sixes small and big, pairs where it matters.
const std::vector<std::uint8_t> kHand = {0x01, 0x02, 0x03, 0x03, 0x04, 0x05, 0x07, 0x07, 0x07, 0x08,
                                         0x09, 0x0A, 0x11, 0x12, 0x13, 0x14, 0x16, 0x16, 0x18, 0x19};

// ---- scenes -------------------------------------------------------------------------------------

TEST_F(Controller, FreeSceneStartsTheStartCountdownUnlessWatching) {
  tagStatusFree free{};
  free.lBaseScore = 50;
  free.wBankerUser = 2;
  ASSERT_TRUE(t->dlg->OnGameScene(GS_FREE, false, &free, sizeof free));
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_EQ(t->dlg->GetTimerChair(), ME);
  EXPECT_TRUE(g_TableScene.GetButton(CTableScene::BTN_START).IsEnabled());
  // The countdown and the button are reset by hand, so the checks after the watcher's scene see
  // what that scene did and not what the first one left.
  t->dlg->KillGameTimer(0);
  g_TableScene.GetButton(CTableScene::BTN_START).Enable(false);
  ASSERT_TRUE(t->dlg->OnGameScene(GS_FREE, true, &free, sizeof free));
  EXPECT_EQ(t->dlg->GetTimerID(), 0u) << "a watcher runs no start countdown";
  EXPECT_FALSE(g_TableScene.GetButton(CTableScene::BTN_START).IsEnabled());
  // The size must match exactly: one byte too few is refused here, one too many in the playing
  // scene's test.
  EXPECT_FALSE(t->dlg->OnGameScene(GS_FREE, false, &free, sizeof free - 1));
  EXPECT_FALSE(t->dlg->OnGameScene(100, false, &free, sizeof free));
}

TEST_F(Controller, PlayingSceneRestoresTheTable) {
  tagStatusPlay play{};
  play.wBankerUser = 0;
  play.wCurrentUser = ME;
  play.cbMayPlay = 0;
  play.wShownCardUser = 0;
  play.cbShownCard = 0x05;
  play.cbStockCount = 12;
  // The array is indexed by kind: two small ones (index 0) and one small five (index 4) make the
  // three hand cards expected below.
  play.cbCardIndex[0] = 2;
  play.cbCardIndex[4] = 1;
  play.cbCardCount[0] = 18;
  play.cbCardCount[2] = 17;
  play.cbHideOffer = 1;
  play.cbActionMask = 0x0A;
  ASSERT_TRUE(t->dlg->OnGameScene(GS_PLAYING, false, &play, sizeof play));
  EXPECT_FALSE(g_TableScene.m_OperatePanel.IsShown()) << "byte 190 hides the offer";
  EXPECT_NE(t->dlg->GetTimerID(), IDI_OPERATE);
  // The exact match also shows that entering trustee mode on this path sends no CS_TRUSTEE
  // request.
  EXPECT_EQ(t->TakeRequests(), std::vector<SentRequest>{Data(CS_TURN_CARD, {})}) << "the player turns a card at once";
  EXPECT_EQ(g_GameController.IsTrustee(), 1) << "a re-entered player goes on in trustee mode";
  EXPECT_TRUE(g_TableScene.GetButton(CTableScene::BTN_STOP_TRUSTEE).IsEnabled());
  EXPECT_EQ(HandCards(), 3);
  EXPECT_EQ(g_TableScene.m_SideHand[0].GetCardCount(), 18);
  EXPECT_EQ(g_TableScene.GetStockCount(), 12);
  EXPECT_FALSE(t->dlg->OnGameScene(GS_PLAYING, false, &play, sizeof play + 1));
}

// Up to ten characters are shown whole. From eleven on, the first eleven are followed by three
// dots, so an eleven-character name gets the dots although nothing of it is lost.
TEST_F(Controller, NamesAreCutForDisplay) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {{"abcdefghi", "abcdefghi"},
                        {"abcdefghij", "abcdefghij"},
                        {"abcdefghijk", "abcdefghijk..."},
                        {"abcdefghijklmno", "abcdefghijk..."}};
  for (const Case& c : cases) {
    // The record is copied before the user leaves, then changed and sent in again as a new
    // arrival. The cleared buffer supplies the terminating zero, which memcpy does not copy.
    tagUserData user = *t->dlg->GetUserData(2);
    std::memset(user.szName, 0, sizeof user.szName);
    std::memcpy(user.szName, c.name, std::strlen(c.name));
    t->dlg->OnLinkUserLeave(2);
    t->dlg->OnLinkUserEnter(user);
    StartHand(kHand);
    EXPECT_STREQ(g_GameController.GetName(2), c.shown) << c.name;
  }
}

// ---- server messages ----------------------------------------------------------------------------

TEST_F(Controller, OwnPlayIsAppliedWhenSentAndTheEchoOnlyMovesTheShownCard) {
  StartHand(kHand);
  TurnNotify(ME, 1);
  EXPECT_EQ(g_GameController.MayPlay(), 1);
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_OUT_CARD);
  // The card leaves the hand here, before any answer from the server: 20 cards become 19. The play
  // also sends CS_BARRED_CARD with 0xFF, which is why two requests are expected.
  g_GameController.OnOutCard(0x01);
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_OUT_CARD, {0x01, 0x01, 0x00}),
                                                         Data(CS_BARRED_CARD, {0xFF})}));
  const int hand = HandCards();
  EXPECT_EQ(hand, 19);
  ASSERT_TRUE(t->Message(SC_OUT_CARD, CMD_S_OutCard{ME, 0x01}));
  EXPECT_EQ(HandCards(), hand) << "the echo takes nothing more from the hand";
  EXPECT_EQ(g_GameController.GetShownCard(), 0x01);
  EXPECT_EQ(g_TableScene.m_OutCards[1].GetCount(), 0);
  // A shown card stays out of its player's row until the next card is turned, so the row is
  // checked as empty before this message and as holding one card after it.
  ASSERT_TRUE(t->Message(SC_TURN_CARD, CMD_S_TurnCard{0x15, 2, 0}));
  EXPECT_EQ(g_TableScene.m_OutCards[1].GetCount(), 1) << "the shown card goes to its row";
  EXPECT_EQ(g_TableScene.GetCurrentView(), 2);
}

TEST_F(Controller, TurnCardWithNothingShownPushesNothing) {
  StartHand(kHand);
  const BYTE stock = g_TableScene.GetStockCount();
  ASSERT_TRUE(t->Message(SC_TURN_CARD, CMD_S_TurnCard{0x15, 0, 0}));
  for (const COutCardQueue& row : g_TableScene.m_OutCards) EXPECT_EQ(row.GetCount(), 0);
  EXPECT_EQ(g_TableScene.GetStockCount(), stock - 1);
  EXPECT_EQ(g_TableScene.GetCurrentCard(), 0x15);
}

// Two combinations hold six cards, but one of them is the offered small three, so five leave the
// hand: two small threes, the big three, the small four and the small five. More than one
// combination is marked as ACTION_BAI.
TEST_F(Controller, ChiOfTwoCombinationsTakesFiveCardsAndShowsBai) {
  StartHand(kHand);
  CMD_S_Chi chi{};
  chi.wChairID = ME;
  chi.cbCardData = 0x03;
  chi.cbResultCount = 2;
  const BYTE first[3] = {0x03, 0x03, 0x13}, second[3] = {0x03, 0x04, 0x05};
  std::memcpy(chi.cbResultCard[0], first, 3);
  std::memcpy(chi.cbResultCard[1], second, 3);
  ASSERT_TRUE(t->Message(SC_CHI, chi));
  EXPECT_EQ(HandCards(), 20 - 5);
  EXPECT_EQ(g_TableScene.GetUserAction(1), ACTION_BAI);
  EXPECT_EQ(g_GameController.GetWeaveCount(ME), 2);
  // Index 2 is the small three by the kind formula: 0 * 10 + 3 - 1.
  EXPECT_EQ(g_GameController.GetMyCounts()[2], 0) << "both small threes are gone";
  // Seven groups belong to each seat, so 7 is the first group of view seat 1.
  EXPECT_EQ(g_TableScene.m_Weaves[7].GetCardCount(), 3);
}

// The last byte of the message is the silent one. It suppresses only the mark and the voice: the
// group, the points and the three cards taken from the side hand are still applied.
TEST_F(Controller, KaiWithItsSilentByteLaysTheGroupQuietly) {
  StartHand(kHand);
  ASSERT_TRUE(t->Message(SC_KAI, CMD_S_Kai{2, 0x0A, 3, 1}));
  EXPECT_EQ(g_GameController.GetWeaveCount(2), 1);
  EXPECT_EQ(g_GameController.GetHuPoints(2), 6);
  EXPECT_EQ(g_TableScene.GetHuPoints(2), 6);
  EXPECT_EQ(g_TableScene.GetUserAction(2), 0) << "no mark";
  EXPECT_FALSE(g_TableScene.GetSound(45).IsPlaying()) << "no voice";
  EXPECT_EQ(g_TableScene.m_SideHand[1].GetCardCount(), 20 - 3);
}

// A turn to draw is acted on only for the player's own chair. The same message for chair 2 starts
// no timer and sends nothing.
TEST_F(Controller, TurnNotifyToTurnForAnotherChairStartsNoCountdown) {
  StartHand(kHand);
  TurnNotify(2, 0);
  EXPECT_EQ(t->dlg->GetTimerID(), 0u);
  EXPECT_TRUE(t->TakeRequests().empty());
  TurnNotify(ME, 0);
  EXPECT_EQ(t->TakeRequests(), std::vector<SentRequest>{Data(CS_TURN_CARD, {})});
}

// A seat holds at most seven groups, and a message that would pass the limit is refused before
// anything is laid. Six groups and a chi of two would make eight, so the count stays at six and is
// not filled up to seven.
TEST_F(Controller, GroupsPastSevenAreRefusedWhole) {
  StartHand(kHand);
  for (BYTE card = 1; card <= 6; ++card) ASSERT_TRUE(t->Message(SC_DUI, CMD_S_Dui{2, card, 0}));
  CMD_S_Chi chi{};
  chi.wChairID = 2;
  chi.cbCardData = 0x07;
  chi.cbResultCount = 2;
  const BYTE a[3] = {0x07, 0x08, 0x09}, b[3] = {0x07, 0x17, 0x17};
  std::memcpy(chi.cbResultCard[0], a, 3);
  std::memcpy(chi.cbResultCard[1], b, 3);
  EXPECT_FALSE(t->Message(SC_CHI, chi)) << "six groups and two more";
  EXPECT_EQ(g_GameController.GetWeaveCount(2), 6);
  // The refused chi left the seventh place free, so this single group still fits; after it, one
  // more group of another kind is refused too.
  ASSERT_TRUE(t->Message(SC_KAI, CMD_S_Kai{2, 0x0A, 3, 0}));
  EXPECT_FALSE(t->Message(SC_DUI, CMD_S_Dui{2, 0x19, 0}));
  CMD_S_BlockLevel block{};
  block.wChairID = 2;
  block.wBlockCode = ACTION_BLOCKS_8;
  block.cbCardData[0] = 0x12;
  block.cbWeaveKind[0] = WEAVE_FOUR;
  EXPECT_FALSE(t->Message(SC_BLOCK_LEVEL, block));
  EXPECT_EQ(g_GameController.GetWeaveCount(2), 7);
}

// A hand ends without a winner when wWinUser is INVALID_CHAIR. The score view then stays closed,
// but the start countdown runs as after a won hand would need it to for play to go on.
TEST_F(Controller, VoidEndShowsTheMarkAndStillCountsDownToTheNextHand) {
  StartHand(kHand);
  CMD_S_GameEnd end{};
  end.wWinUser = INVALID_CHAIR;
  end.wProvideUser = INVALID_CHAIR;
  ASSERT_TRUE(t->Message(SC_GAME_END, end));
  EXPECT_EQ(g_TableScene.GetDrawGame(), 1);
  EXPECT_FALSE(g_TableScene.m_ScoreView.IsShown());
  EXPECT_TRUE(g_TableScene.GetSound(62).IsPlaying()) << "the end sound";
  // The scene is shared, so a sound left playing would still be heard as playing by a later test.
  g_TableScene.GetSound(62).Stop();
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_START_GAME);
}

TEST_F(Controller, EndWithAWinnerShowsTheScoreViewAndTheLeftovers) {
  StartHand(kHand);
  CMD_S_GameEnd end{};
  end.cbHuCard = 0x02;
  end.wWinUser = 0;
  end.wProvideUser = 2;
  end.lGameScore[0] = 30;
  end.lGameScore[1] = -15;
  end.cbCardCount[0] = 2;
  end.cbCardData[0][0] = 0x02;
  end.cbCardData[0][1] = 0x02;
  ASSERT_TRUE(t->Message(SC_GAME_END, end));
  // With every stock byte zero the count becomes 0xFF, not 0; the second message below, with two
  // stock cards, gives 2.
  EXPECT_EQ(g_TableScene.GetStockCount(), 0xFF) << "no leftover cards";
  EXPECT_TRUE(g_TableScene.m_ScoreView.IsShown());
  // WORD{} hands EXPECT_EQ a temporary copy. The macro takes its arguments by reference, which a
  // member of a packed struct may not allow.
  EXPECT_EQ(WORD{g_TableScene.m_ScoreView.GetScoreInfo().wWinUser}, 0);
  EXPECT_EQ(g_TableScene.GetUserAction(0), ACTION_HU);
  EXPECT_TRUE(g_TableScene.m_SideHand[0].IsShowingFaces());
  // After 1.5 seconds only the win mark is gone; the score view stays open.
  t->host.RunFor(1500);
  EXPECT_EQ(g_TableScene.GetUserAction(0), 0) << "the win banner leaves the start clock in view";
  EXPECT_TRUE(g_TableScene.m_ScoreView.IsShown());
  end.cbStockCard[0] = 0x04;
  end.cbStockCard[1] = 0x14;
  ASSERT_TRUE(t->Message(SC_GAME_END, end));
  EXPECT_EQ(g_TableScene.GetStockCount(), 2);
}

TEST_F(Controller, RefusedMessagesChangeNothing) {
  StartHand(kHand);
  const int hand = HandCards();
  const std::uint8_t bytes[64] = {};
  // These four calls bypass the typed Message helper, so command number and length can disagree
  // with any known message.
  EXPECT_FALSE(t->dlg->OnGameCommand(105, bytes, 0));
  EXPECT_FALSE(t->dlg->OnGameCommand(114, bytes, 3));
  EXPECT_FALSE(t->dlg->OnGameCommand(SC_OUT_CARD, bytes, 4));
  EXPECT_FALSE(t->dlg->OnGameCommand(SC_GAME_END, bytes, 137));
  CMD_S_Chi chi{};
  chi.wChairID = ME;
  chi.cbCardData = 0x03;
  // A chi carries one to three combinations, so both neighbours of that range, 4 and 0, are tried.
  chi.cbResultCount = 4;
  EXPECT_FALSE(t->Message(SC_CHI, chi)) << "more than three combinations";
  chi.cbResultCount = 0;
  EXPECT_FALSE(t->Message(SC_CHI, chi));
  EXPECT_EQ(HandCards(), hand);
  EXPECT_EQ(g_GameController.GetWeaveCount(ME), 0);

  CMD_S_GameStart five{};
  five.wBankerUser = 0;
  // Five small fours, then fifteen big cards: i from 5 to 19 gives big six to ten twice and big
  // one to five once. All bytes are cards and the total is twenty, so the five of a kind is the
  // only reason to refuse the hand.
  for (int i = 0; i < 20; ++i) five.cbCardData[i] = static_cast<BYTE>(i < 5 ? 0x04 : 0x11 + i % 10);
  EXPECT_FALSE(t->Message(SC_GAME_START, five)) << "five of a kind is no hand of this deck";
  EXPECT_EQ(HandCards(), hand);
}

// ---- requests and time --------------------------------------------------------------------------

TEST_F(Controller, AutomaticPlayKeepsThreesAndFoursAndSkipsTheBarredCard) {
  // Only cards held three and four times: eight blocks and no barred card.
  StartHand({});
  TurnNotify(ME, 1);
  // A remaining time of 0 is the expiry of the countdown. With five fours in hand there is no
  // single or pair to give up, so the turn is spent on adding eight blocks and all 20 cards stay.
  EXPECT_FALSE(g_GameController.OnTimer(ME, IDI_OUT_CARD, 0));
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_ADD_EIGHT_BLOCKS, {}), Data(CS_BARRED_CARD, {0xFF})}));
  EXPECT_EQ(HandCards(), 20);

  // A barred single is skipped for the first pair: small 3 taken with 4 and 5 bars small 6.
  StartHand({0x04, 0x05, 0x06, 0x09, 0x09});
  Offer(0x03, ACTION_CHI);
  g_GameController.OnOperate(ACTION_CHI);
  g_GameController.OnChiChoice(0, COMB_RUN_LOW);
  // The small three is the low end of 3-4-5, so the small six at the open end is barred.
  ASSERT_EQ(g_GameController.GetBarredCard(), 0x06);
  CMD_S_Chi chi{};
  chi.wChairID = ME;
  chi.cbCardData = 0x03;
  chi.cbResultCount = 1;
  const BYTE run[3] = {0x03, 0x04, 0x05};
  std::memcpy(chi.cbResultCard[0], run, 3);
  // The server's chi takes the small four and five from the hand. That leaves the barred six as
  // the only single, beside the pair of nines and the padding held in threes and fours, so the
  // play must come from the pair.
  ASSERT_TRUE(t->Message(SC_CHI, chi));
  // Drops the requests made by the choice, so the list compared below holds only those of the
  // automatic play.
  t->TakeRequests();
  TurnNotify(ME, 1);
  EXPECT_FALSE(g_GameController.OnTimer(ME, IDI_OUT_CARD, 0));
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_OUT_CARD, {0x09, 0x01, 0x00}), Data(CS_BARRED_CARD, {0xFF})}));
}

// A card taken as the low end of a run bars the value three above it, as the high end the value
// three below: 3 with 4-5 bars 6, and 5 with 3-4 bars 2. For 8 with 9-10 the value would be 11,
// which is no card, so nothing is barred.
TEST_F(Controller, BarredCardsByTheRunTaken) {
  struct Case {
    std::vector<std::uint8_t> hand;
    BYTE offered;
    BYTE code;
    BYTE barred;
  };
  const Case cases[] = {
      {{0x04, 0x05, 0x11}, 0x03, COMB_RUN_LOW, 0x06},
      {{0x09, 0x0A, 0x11}, 0x08, COMB_RUN_LOW, BARRED_NONE},
      {{0x03, 0x04, 0x11}, 0x05, COMB_RUN_HIGH, 0x02},
  };
  for (const Case& c : cases) {
    StartHand(c.hand);
    Offer(c.offered, ACTION_CHI);
    g_GameController.OnOperate(ACTION_CHI);
    EXPECT_TRUE(g_TableScene.m_ChoicePanel[0].IsVisible());
    g_GameController.OnChiChoice(0, c.code);
    EXPECT_EQ(g_GameController.GetBarredCard(), c.barred) << int(c.offered);
    std::vector<SentRequest> expected;
    // The barred card is announced before the choice itself. When the run bars nothing, this path
    // sends no barred-card request at all.
    if (c.barred != BARRED_NONE) expected.push_back(Data(CS_BARRED_CARD, {c.barred}));
    // The four bytes are the first combination's code, the action, and the codes of the second and
    // third combinations, 0 where there is none.
    expected.push_back(Data(CS_OPERATE, {c.code, ACTION_CHI, 0, 0}));
    EXPECT_EQ(t->TakeRequests(), expected) << int(c.offered);
  }
}

TEST_F(Controller, ChiThroughThreeLevels) {
  // Three small twos in hand besides the offered one would be locked; two
  // copies in hand need follow-up combinations for each.
  StartHand({0x02, 0x02, 0x12, 0x07, 0x0A, 0x03, 0x04, 0x11});
  Offer(0x02, ACTION_CHI);
  g_GameController.OnOperate(ACTION_CHI);
  ASSERT_TRUE(g_TableScene.m_ChoicePanel[0].IsVisible());
  const CChoicePanel& level0 = g_TableScene.m_ChoicePanel[0];
  ASSERT_GT(level0.GetChoiceCount(), 0);
  // Take the 2-7-10 first: copies of the two are left, so level 1 follows.
  g_GameController.OnChiChoice(0, COMB_2_7_10);
  const auto sent = t->TakeRequests();
  // Each level must use up further copies of the offered card. The 2-7-10 takes only the offered
  // two, and both small twos in hand remain, so a second choice is due. Two small twos with the
  // big two take both at once; a combination that takes only one would need a third level.
  if (g_TableScene.m_ChoicePanel[1].IsVisible()) {
    EXPECT_TRUE(sent.empty());
    const tagChiOption& next = g_TableScene.m_ChoicePanel[1].GetChoice(0);
    g_GameController.OnChiChoice(1, next.cbChiKind);
    auto more = t->TakeRequests();
    // The number of levels depends on the option listed first, so both depths are accepted and
    // only the request is held to match the choices made. No request goes out until the last level
    // is chosen.
    if (g_TableScene.m_ChoicePanel[2].IsVisible()) {
      const BYTE third = g_TableScene.m_ChoicePanel[2].GetChoice(0).cbChiKind;
      g_GameController.OnChiChoice(2, third);
      more = t->TakeRequests();
      ASSERT_EQ(more.size(), 1u);
      EXPECT_EQ(more.back(), Data(CS_OPERATE, {COMB_2_7_10, ACTION_CHI, next.cbChiKind, third}));
    } else {
      ASSERT_FALSE(more.empty());
      EXPECT_EQ(more.back(), Data(CS_OPERATE, {COMB_2_7_10, ACTION_CHI, next.cbChiKind, 0}));
    }
  } else {
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().data[2], 0);
  }
  EXPECT_FALSE(g_TableScene.m_ChoicePanel[0].IsVisible());
}

// The hand holds no small three of its own, so no copy is left after the first combination and no
// second panel opens. The operate request is the last one sent, as the barred small six is
// announced before it.
TEST_F(Controller, AFirstCombinationThatUsesUpTheCardSendsAtOnce) {
  StartHand({0x04, 0x05, 0x11});
  Offer(0x03, ACTION_CHI);
  g_GameController.OnOperate(ACTION_CHI);
  g_GameController.OnChiChoice(0, COMB_RUN_LOW);
  const auto sent = t->TakeRequests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), Data(CS_OPERATE, {COMB_RUN_LOW, ACTION_CHI, 0, 0}));
  EXPECT_FALSE(g_TableScene.m_ChoicePanel[1].IsVisible());
}

// There is no offer to decline on the player's own turn, so unlike a pass on an offer this sends
// no CS_OPERATE, and the right to play a card remains.
TEST_F(Controller, PassOnTheOwnTurnOnlyClosesThePanels) {
  StartHand(kHand);
  TurnNotify(ME, 1);
  g_TableScene.m_OperatePanel.Show(1);
  g_GameController.OnOperate(ACTION_PASS);
  EXPECT_FALSE(g_TableScene.m_OperatePanel.IsShown());
  EXPECT_TRUE(t->TakeRequests().empty());
  EXPECT_EQ(g_GameController.MayPlay(), 1);
}

TEST_F(Controller, TrusteePassesAnOfferWithoutHuOnTheFirstTick) {
  StartHand(kHand);
  g_TableScene.StartTrustee();
  // Drops what starting trustee mode sent, so that the pass is the only request compared.
  t->TakeRequests();
  Offer(0x15, ACTION_DUI);
  EXPECT_FALSE(g_TableScene.m_OperatePanel.IsShown()) << "no panel in trustee mode";
  // One second is still left: trustee mode answers without waiting for the expiry. A pass is a
  // CS_OPERATE of four zero bytes.
  EXPECT_FALSE(g_GameController.OnTimer(ME, IDI_OPERATE, 1));
  EXPECT_EQ(t->TakeRequests(), std::vector<SentRequest>{Data(CS_OPERATE, {0, 0, 0, 0})});
}

// The barring begins with the player's choice and needs no confirmation by the server: no SC_CHI
// is sent in this test. It stops only the small six, and the small eight can still be played.
TEST_F(Controller, TheBarredCardShowsItsTipAndSendsNothing) {
  StartHand({0x04, 0x05, 0x11, 0x06, 0x08});
  Offer(0x03, ACTION_CHI);
  g_GameController.OnOperate(ACTION_CHI);
  g_GameController.OnChiChoice(0, COMB_RUN_LOW);
  t->TakeRequests();
  TurnNotify(ME, 1);
  g_GameController.OnOutCard(0x06);
  EXPECT_TRUE(t->TakeRequests().empty());
  EXPECT_EQ(g_TableScene.GetDownUpTip(), 1);
  t->host.RunFor(1500);
  EXPECT_EQ(g_TableScene.GetDownUpTip(), 0) << "hidden after 1.5 s";
  // 0x2B fails both halves of the card test: case 2 is above 1 and value 11 is above 10.
  g_GameController.OnOutCard(0x2B);
  g_GameController.OnHandCardClicked(0xFF, 0x0001);
  EXPECT_TRUE(t->TakeRequests().empty()) << "a byte that is no card is not played";
  g_GameController.OnOutCard(0x08);
  EXPECT_EQ(t->TakeRequests().front(), Data(CS_OUT_CARD, {0x08, 0x01, 0x00}));
}

// The two countdowns are judged differently. The second expired play turns trustee mode on and
// clears the count, while expired offers need a count of three, which is kept.
TEST_F(Controller, TimeOutsTurnTrusteeOn) {
  StartHand(kHand);
  TurnNotify(ME, 1);
  g_GameController.OnTimer(ME, IDI_OUT_CARD, 0);
  EXPECT_EQ(g_GameController.IsTrustee(), 0);
  TurnNotify(ME, 1);
  g_GameController.OnTimer(ME, IDI_OUT_CARD, 0);
  EXPECT_EQ(g_GameController.IsTrustee(), 1) << "the second play time-out";
  EXPECT_EQ(g_GameController.GetTimeOutCount(), 0);
  g_TableScene.StopTrustee();

  StartHand(kHand);
  for (int i = 0; i < 3; ++i) {
    Offer(0x15, ACTION_DUI);
    // Checked before each expiry, so this also proves that two missed offers are not enough.
    EXPECT_EQ(g_GameController.IsTrustee(), 0);
    g_GameController.OnTimer(ME, IDI_OPERATE, 0);
  }
  EXPECT_EQ(g_GameController.IsTrustee(), 1) << "the count reaching three";
  EXPECT_EQ(g_GameController.GetTimeOutCount(), 3);
}

// OnTimer returns true while time remains and false once the expiry has been handled. Expiry
// reports the player ready and must not close the window.
TEST_F(Controller, TheStartCountdownMakesThePlayerReadyAndTheClientStays) {
  tagStatusFree free{};
  free.wBankerUser = 0;
  ASSERT_TRUE(t->dlg->OnGameScene(GS_FREE, false, &free, sizeof free));
  EXPECT_TRUE(g_GameController.OnTimer(ME, IDI_START_GAME, 1));
  EXPECT_FALSE(g_GameController.OnTimer(ME, IDI_START_GAME, 0));
  EXPECT_EQ(t->TakeRequests(), std::vector<SentRequest>{kReady});
  EXPECT_TRUE(t->dlg->GetSafeHwnd() && IsWindow(t->dlg->GetSafeHwnd()));
  EXPECT_FALSE(g_TableScene.GetButton(CTableScene::BTN_START).IsEnabled());
}

TEST_F(Controller, EightBlocksWithNoCurrentChairOnlyHidesTheButton) {
  StartHand(kHand);
  TurnNotify(ME, 1);
  EXPECT_TRUE(g_TableScene.GetButton(CTableScene::BTN_JIABAKUAI).IsEnabled());
  Offer(0x15, ACTION_DUI, 0);  // the offer leaves no current chair
  g_GameController.OnAddEightBlocks();
  EXPECT_FALSE(g_TableScene.GetButton(CTableScene::BTN_JIABAKUAI).IsEnabled());
  EXPECT_TRUE(t->TakeRequests().empty());
  // The flag is checked for each chair, so the ignored request is not recorded for anyone.
  for (WORD chair = 0; chair < 3; ++chair) EXPECT_EQ(g_GameController.HasAddedEightBlocks(chair), 0);
}

// Each call here would make a playing client send something: the turn to draw, the answer to an
// offer, and the change of trustee mode.
TEST_F(Controller, AWatcherSendsNothing) {
  t->Seat(3, true);
  StartHand(kHand);
  TurnNotify(ME, 0);
  g_GameController.OnOperate(ACTION_HU);
  g_GameController.SetTrustee(1);
  EXPECT_TRUE(t->TakeRequests().empty());
  g_GameController.SetTrustee(0);
}

// ---- input: the engine window's mouse, one frame at a time -------------------------------------

class Input : public Controller {
 protected:
  static HWND Engine() { return Table::EngineWindow(); }
  // Only delivers the window message; the tests run a frame before they look at its effect. A
  // press and a release sent between two frames are both handled in that one frame.
  static void Mouse(UINT message, float x, float y) { Table::SendMouse(message, x, y); }
  // Copies the columns from left to right and leaves out the empty ones, so a position in the
  // result need not be the control's column number.
  std::vector<std::vector<std::uint8_t>> Columns() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (int i = 0; i < CHandCardControl::MAX_COLUMNS; ++i) {
      const tagHandColumn& c = g_TableScene.m_HandCard.GetColumn(i);
      if (c.cbCount) out.emplace_back(c.cbCards, c.cbCards + c.cbCount);
    }
    return out;
  }
};

TEST_F(Input, RightButtonArrangesTheHandLocally) {
  StartHand({0x03, 0x13, 0x08});
  t->Frame();
  const CHandCardControl& hand = g_TableScene.m_HandCard;
  const float L = hand.GetLeft(), T = hand.GetTop();
  const auto before = Columns();

  // A press above the hand starts no drag; its release changes nothing.
  Mouse(WM_MOUSEMOVE, L + 10, T - 40);
  Mouse(WM_RBUTTONDOWN, L + 10, T - 40);
  t->Frame();
  // The pointer is over the hand when the button is released, so the unchanged columns show that
  // the place of the press decides whether a drag begins.
  Mouse(WM_MOUSEMOVE, L + 40, T + 200);
  Mouse(WM_RBUTTONUP, L + 40, T + 200);
  t->Frame();
  EXPECT_EQ(Columns(), before);
  EXPECT_FALSE(hand.IsDragging());

  // The small three dropped 25 px left of the first column becomes a column of its own.
  const int col = 0;  // small 3 with big 3 share the first column
  // Columns are 35 px apart, so this is 10 px into the first one, and 200 px below the top the
  // press takes hold of the small three.
  Mouse(WM_MOUSEMOVE, L + 35 * col + 10, T + 200);
  Mouse(WM_RBUTTONDOWN, L + 35 * col + 10, T + 200);
  t->Frame();
  Mouse(WM_MOUSEMOVE, L - 25, T + 150);
  Mouse(WM_RBUTTONUP, L - 25, T + 150);
  t->Frame();
  EXPECT_EQ(Columns().size(), before.size() + 1);
  EXPECT_EQ(Columns().front(), std::vector<std::uint8_t>{0x03});
  EXPECT_TRUE(t->TakeRequests().empty()) << "arranging is local";
}

TEST_F(Input, OutsideTheWindowHoverAndClicksAreIgnored) {
  StartHand(kHand);
  TurnNotify(ME, 1);
  t->Frame();
  const CHandCardControl& hand = g_TableScene.m_HandCard;
  const float L = hand.GetLeft(), T = hand.GetTop();
  Mouse(WM_MOUSEMOVE, L + 10, T + 200);
  t->Frame();
  const WORD hovered = hand.GetHoverPos();
  // Without a hovered card to begin with, the empty request list below would prove nothing.
  ASSERT_NE(hovered, NO_POSITION);
  SendMessage(Engine(), WM_MOUSELEAVE, 0, 0);
  Mouse(WM_LBUTTONDOWN, L + 10, T + 200);
  // A leave message follows the press and the release as well, so the last thing known before the
  // frame is that the pointer is outside.
  SendMessage(Engine(), WM_MOUSELEAVE, 0, 0);
  Mouse(WM_LBUTTONUP, L + 10, T + 200);
  SendMessage(Engine(), WM_MOUSELEAVE, 0, 0);
  t->Frame();
  EXPECT_TRUE(t->TakeRequests().empty()) << "no card played from outside";
  Mouse(WM_MOUSEMOVE, L + 10, T + 200);
  Mouse(WM_LBUTTONDOWN, L + 10, T + 200);
  Mouse(WM_LBUTTONUP, L + 10, T + 200);
  t->Frame();
  const auto sent = t->TakeRequests();
  ASSERT_FALSE(sent.empty()) << "inside, the click plays the hovered card";
  EXPECT_EQ(sent.front().sub, CS_OUT_CARD);
}

// One frame is enough to send the ready request and to both hide and disable the button; nothing
// waits for the server.
TEST_F(Input, TheStartButtonHidesAtOnce) {
  tagStatusFree free{};
  free.wBankerUser = 0;
  ASSERT_TRUE(t->dlg->OnGameScene(GS_FREE, false, &free, sizeof free));
  const hge::CHgeGuiControl* start = g_TableScene.GetButton(CTableScene::BTN_START).GetControl();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(start->bVisible);
  const float x = start->rect.x1 + 10, y = start->rect.y1 + 10;
  Mouse(WM_MOUSEMOVE, x, y);
  Mouse(WM_LBUTTONDOWN, x, y);
  Mouse(WM_LBUTTONUP, x, y);
  t->Frame();
  EXPECT_FALSE(start->bVisible);
  EXPECT_FALSE(start->bEnabled);
  EXPECT_EQ(t->TakeRequests(), std::vector<SentRequest>{kReady});
}

TEST_F(Input, AButtonsReleaseIsItsCommandBeforeTheHandSeesTheClick) {
  StartHand(kHand);
  TurnNotify(ME, 1);
  t->Frame();
  const CHandCardControl& hand = g_TableScene.m_HandCard;
  const float x = hand.GetLeft() + 10, y = hand.GetTop() + 200;
  // The start-trustee button laid over a playable hand card: one click in
  // one frame fires the button (on its release) and plays the card (on its
  // press), and the requests show which of the two ran first.
  hge::CHgeButtonObject& button = g_TableScene.GetButton(CTableScene::BTN_START_TRUSTEE);
  ASSERT_NE(button.GetControl(), nullptr);
  // A copy, not a reference, because Move changes the control's own rectangle and the old place is
  // needed again afterwards.
  const hge::CHgeRect was = button.GetControl()->rect;
  button.Show(true);
  button.Enable(true);
  button.Move(x - 5, y - 5);
  Mouse(WM_MOUSEMOVE, x, y);
  // Hovering gets a frame of its own, so any request found after the next frame comes from the
  // click.
  t->Frame();
  ASSERT_TRUE(t->TakeRequests().empty()) << "hovering sends nothing";
  Mouse(WM_LBUTTONDOWN, x, y);
  Mouse(WM_LBUTTONUP, x, y);
  t->Frame();
  // The button goes back before the first ASSERT that follows, because a failing ASSERT leaves the
  // test at once and the shared scene would keep the button over the hand.
  button.Move(was.x1, was.y1);
  const auto sent = t->TakeRequests();
  // At least two and not exactly two, since only the order of the first two requests matters here.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], Data(CS_TRUSTEE, {1})) << "OnGuiCommand first";
  EXPECT_EQ(sent[1].sub, CS_OUT_CARD) << "then OnInput, in the same frame";
  EXPECT_TRUE(g_GameController.IsTrustee());
}

}  // namespace
}  // namespace tessik
