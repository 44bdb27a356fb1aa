// The game controller through the seated dialog on virtual time: the scenes,
// the server's messages, the requests, the countdowns, trustee mode and the
// automatic discard, and a watcher who sends nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pallowe/tests/TableHarness.h"

namespace pallowe {
namespace {

using tctest::Data;
using test::kMe;
using test::SentRequest;
using test::SharedTable;
using test::Table;

// The player is banker and first: the play phase starts with the player's
// discard.
const std::initializer_list<BYTE> kHand = {0x13, 0x03, 0x05, 0x05, 0x05, 0x09, 0x09, 0x09, 0x21, 0x21,
                                           0x21, 0x22, 0x22, 0x22, 0x24, 0x2C, 0x06, 0x08, 0x0A, 0x2B};

// The table, the controller and the scene outlive each test, so whatever a test leaves behind has
// to be reset here. The player sits in chair 2, where the view seat equals the chair number.
class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    t = &SharedTable();
    t->Seat(false);
    t->Layout(CGameClientDlg::kWidth, CGameClientDlg::kHeight);
    g_GameController.OnStart();
    g_GameController.ResetGameState();
    g_TableScene.SetGameSound(true);
    // Drops whatever seating and starting sent, so that a test sees only the requests it caused.
    t->TakeRequests();
  }
  void TearDown() override {
    // A countdown left running would carry over into the next test on the shared table, and so
    // would a watcher's seat.
    t->dlg->KillGameTimer(0);
    if (t->dlg->IsLookonMode()) t->Seat(false);
  }
  // By default the player is banker and first without an offer, which opens the play phase at
  // once. The card list may hold at most DEAL_CARDS entries. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void StartHand(WORD banker = kMe, WORD first = kMe, BYTE offer = 0, std::initializer_list<BYTE> cards = kHand) {
    ASSERT_TRUE(t->Message(SC_GAME_START, test::GameStart(banker, first, offer, cards)));
    t->TakeRequests();
  }
  // The banker (chair 0) discards `card` and the player is offered `offer`.
  void OfferOnDiscard(BYTE offer, BYTE card, BYTE hold = 0) {
    // Another chair must be banker and first, so that the discard to answer is not the player's
    // own.
    StartHand(0, 0, 0);
    ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{0, card}));
    ASSERT_TRUE(t->Message(SC_OFFER, test::Offer(offer, card, hold)));
    t->TakeRequests();
  }
  std::vector<std::string> Chat() const {
    std::vector<std::string> lines;
    for (const auto& run : t->dlg->GetChatLines()) lines.emplace_back(run.text);
    return lines;
  }
  bool ChatHas(const std::string& text) const {
    for (const std::string& line : Chat())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  Table* t = nullptr;
};

// ---- scenes ---------------------------------------------------------------------------------

TEST_F(Controller, FreeSceneAsksForItsByteAndStartsTheStartCountdown) {
  const tagStatusFree free{};
  ASSERT_TRUE(t->dlg->OnGameScene(GS_FREE, false, &free, sizeof free));
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_FREE_SCENE, {0x03})}));
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_EQ(t->dlg->GetTimerLeft(), START_SECONDS);
  EXPECT_EQ(t->dlg->GetTimerChair(), kMe);

  // Stopped first, so that the zero timer below shows that the watcher's scene started none.
  t->dlg->KillGameTimer(0);
  t->Seat(true);
  ASSERT_TRUE(t->dlg->OnGameScene(GS_FREE, true, &free, sizeof free));
  EXPECT_TRUE(t->TakeRequests().empty()) << "a watcher sends nothing";
  EXPECT_EQ(t->dlg->GetTimerID(), 0u) << "and counts nothing down";
}

TEST_F(Controller, PlaySceneStartsThePlayPhaseWhenTheBankerIsNextWithoutOffer) {
  // cbPlayPhase and cbNextOffer stay 0, so the play phase expected below has to be worked out from
  // the next chair being the banker.
  tagStatusPlay play{};
  play.wBankerUser = 1;
  play.wCurrentUser = INVALID_CHAIR;
  play.wLastDiscardUser = INVALID_CHAIR;
  play.wNextUser = 1;
  play.cbStockCount = 20;
  play.cbMyCardCount = 3;
  play.cbMyCards[0] = 0x13;
  play.cbMyCards[1] = 0x03;
  play.cbMyCards[2] = 0x24;
  play.cbGuangshengCount = 0;
  // A zeroed list would name kind 0, which is number 1, six times; free places need INVALID_KIND.
  std::memset(play.cbGuangshengKind, INVALID_KIND, sizeof play.cbGuangshengKind);
  ASSERT_TRUE(t->dlg->OnGameScene(GS_PLAYING, false, &play, sizeof play));
  EXPECT_TRUE(g_GameController.PlayPhase());
  EXPECT_EQ(g_GameController.CurrentChair(), 1);
  EXPECT_EQ(t->dlg->GetTimerChair(), 1) << "the banker's countdown";
  // 0x13 and 0x03 are both kind 2, so the hand counts two threes, one of them marked in flower
  // slot 1.
  EXPECT_EQ(g_GameController.HandFlower()[1], 1);
  EXPECT_EQ(g_GameController.HandCounts()[2], 2);
  EXPECT_TRUE(g_TableScene.OtherTurn());

  // Another status or size is refused and changes nothing.
  play.wBankerUser = 3;
  // The banker was changed to 3 first, so a refused record that was applied anyway would show in
  // Banker().
  EXPECT_FALSE(t->dlg->OnGameScene(5, false, &play, sizeof play));
  EXPECT_FALSE(t->dlg->OnGameScene(GS_PLAYING, false, &play, sizeof play - 1));
  // 17 is one byte more than the free scene's 16.
  EXPECT_FALSE(t->dlg->OnGameScene(GS_FREE, false, &play, 17));
  EXPECT_EQ(g_GameController.Banker(), 1);
  EXPECT_TRUE(t->TakeRequests().empty());
}

TEST_F(Controller, PlaySceneCountsPastTheirPlacesAreRefused) {
  tagStatusPlay good{};
  good.wBankerUser = 0;
  good.wCurrentUser = 0;
  good.wLastDiscardUser = INVALID_CHAIR;
  good.wNextUser = 0;
  good.cbPlayPhase = 1;
  std::memset(good.cbGuangshengKind, INVALID_KIND, sizeof good.cbGuangshengKind);
  // The unspoiled record must be accepted first; otherwise the refusals below could have some
  // other cause.
  ASSERT_TRUE(t->dlg->OnGameScene(GS_PLAYING, false, &good, sizeof good));
  const struct {
    const char* what;
    void (*spoil)(tagStatusPlay&);
  } cases[] = {
      {"a seventh weave", [](tagStatusPlay& r) { r.cbWeaveCount[1] = MAX_WEAVES + 1; }},
      {"a 35th discard", [](tagStatusPlay& r) { r.cbDiscardCount[2] = MAX_DISCARDS + 1; }},
      {"a 37th own card", [](tagStatusPlay& r) { r.cbMyCardCount = MAX_SCENE_CARDS + 1; }},
      {"a third flower-marked copy", [](tagStatusPlay& r) { r.cbShownFlower[3][0] = FLOWER_COPIES + 1; }},
  };
  for (const auto& c : cases) {
    tagStatusPlay bad = good;
    // Chair 3 is a valid banker, so it cannot cause the refusal itself, but it would give away a
    // record that was partly applied.
    bad.wBankerUser = 3;
    c.spoil(bad);
    EXPECT_FALSE(t->dlg->OnGameScene(GS_PLAYING, false, &bad, sizeof bad)) << c.what;
    EXPECT_EQ(g_GameController.Banker(), 0) << c.what << " changed nothing";
  }
}

// ---- messages -------------------------------------------------------------------------------

TEST_F(Controller, MessagesOfAWrongSizeOrUnknownAreRefusedUnchanged) {
  StartHand();
  // Eighty bytes cover the largest size passed below, so no call claims more than the buffer
  // holds.
  const std::uint8_t bytes[80] = {};
  for (WORD sub : {SC_IGNORED_FIRST, SC_IGNORED_SECOND})
    for (WORD size : {0, 1, 80}) EXPECT_TRUE(t->dlg->OnGameCommand(sub, bytes, size)) << sub << " of " << size;
  // The sizes are written out instead of using sizeof, so a changed record layout fails here and
  // does not move the expectation along with it.
  const struct {
    WORD sub, size;
  } sizes[] = {{SC_GAME_START, 49}, {SC_DISCARD, 3}, {SC_DRAW, 21}, {SC_OFFER, 21}, {SC_ACTION_RESULT, 11},
               {SC_WINNING_HAND, 68}, {SC_HAND_END, 60}, {SC_HAND_END_NO_WINNER, 60}};
  for (auto [sub, size] : sizes) {
    // One byte short and one byte long are both tried, because the size must match exactly and is
    // not a minimum.
    EXPECT_FALSE(t->dlg->OnGameCommand(sub, bytes, static_cast<WORD>(size - 1))) << sub;
    EXPECT_FALSE(t->dlg->OnGameCommand(sub, bytes, static_cast<WORD>(size + 1))) << sub;
  }
  EXPECT_FALSE(t->dlg->OnGameCommand(110, bytes, 3));
  EXPECT_EQ(g_GameController.CurrentChair(), kMe) << "nothing changed";
  EXPECT_EQ(g_GameController.StockCount(), STOCK_CARDS);
  EXPECT_TRUE(t->TakeRequests().empty());
}

TEST_F(Controller, OwnDiscardOnlyKeepsTheBooks) {
  StartHand();
  ASSERT_TRUE(g_GameController.OutCard(0x2C));
  // OutCard has already shown and voiced the discard, so its traces are wiped here; whatever
  // appears after the message would come from the message.
  g_TableScene.GetSound(22).Stop();
  g_TableScene.SetLastDiscard(0xFFFF, 0);
  ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{kMe, 0x2C}));
  EXPECT_EQ(g_GameController.LastDiscardCard(), 0x2C);
  // The card is counted off once, 20 to 19, although both the request and the server's message
  // concern it.
  EXPECT_EQ(g_GameController.CardCount(kMe), DEAL_CARDS - 1);
  EXPECT_EQ(g_TableScene.LastDiscardCard(), 0) << "no display change";
  EXPECT_FALSE(g_TableScene.GetSound(22).IsPlaying()) << "no voice";

  // Another chair's discard is the contrast: it does reach the display and the sound.
  ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{3, 0x21}));
  EXPECT_EQ(g_TableScene.LastDiscardView(), 3);
  // The 10 added is the kind index of 0x21, and chair 3 is seated with gender 2.
  EXPECT_TRUE(g_TableScene.GetSound(23 + 10).IsPlaying()) << "the girl's 孔";
}

TEST_F(Controller, OpeningDrawStartsThePlayersOwnCountdownWhoeverDrew) {
  // Chair 1 is first and has an offer, so the hand stays in its opening phase and does not go
  // straight to the banker's discard.
  StartHand(0, 1, ACTION_GUANGSHENG);
  ASSERT_FALSE(g_GameController.PlayPhase());
  ASSERT_TRUE(t->Message(SC_DRAW, test::Draw(1, 0)));
  EXPECT_EQ(t->dlg->GetTimerChair(), kMe);
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_TURN);
  // Chair 1 is not the banker, so it goes from 19 cards to 20.
  EXPECT_EQ(g_GameController.CardCount(1), DEAL_CARDS);
  EXPECT_EQ(g_GameController.StockCount(), STOCK_CARDS - 1);
}

TEST_F(Controller, ClaimsBuildTheirWeaveAndMoveTheFlowerMarkedCards) {
  struct Case {
    BYTE action, used;
    std::vector<BYTE> weave;
    // The hand starts with four fives and the discard supplies one card of the weave: peng takes
    // two from the hand and leaves 2, zhao takes three and leaves 1, hua takes all four.
    int handFives;  // left in the hand
  };
  const Case cases[] = {
      {ACTION_PENG, 1, {0x15, 0x05, 0x05}, 2},
      {ACTION_ZHAO, 1, {0x15, 0x05, 0x05, 0x05}, 1},
      {ACTION_HUA, 2, {0x15, 0x15, 0x05, 0x05, 0x05}, 0},
  };
  for (const Case& c : cases) {
    // Each case needs an untouched hand, so the fixture's reset is run again; without it the
    // weaves would add up and the count of 1 below would fail.
    SetUp();
    StartHand(0, 0, 0, {0x15, 0x15, 0x05, 0x05, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                        0x2A, 0x2B, 0x2C, 0x01, 0x02, 0x03});
    // The discard is a plain five, so the marked cards in the weave can only come from the hand.
    ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{0, 0x05}));
    ASSERT_TRUE(t->Message(SC_ACTION_RESULT, test::Result(kMe, 0, c.action, 0x05, c.used)));
    ASSERT_EQ(g_GameController.WeaveCount(kMe), 1);
    const CWeaveSlot& slot = g_TableScene.Weave(2, 0);
    EXPECT_EQ(std::vector<BYTE>(slot.Cards(), slot.Cards() + slot.Count()), c.weave) << int{c.action};
    EXPECT_EQ(g_GameController.HandCounts()[4], c.handFives) << int{c.action};
    EXPECT_EQ(g_GameController.ShownFlower()[2], c.used);
    // The marks move from hand to shown, and the two counts together stay at 2.
    EXPECT_EQ(g_GameController.HandFlower()[2], 2 - c.used);
    // The result names no next chair, so the turn falls to the claimer, who now has to discard.
    EXPECT_EQ(g_GameController.CurrentChair(), kMe);
    EXPECT_TRUE(g_TableScene.OwnTurn());
    EXPECT_EQ(g_TableScene.ActionMark(2), c.action);
  }
}

TEST_F(Controller, ZhaoUpgradedToHuaShowsFiveCards) {
  StartHand(0, 0, 0, {0x15, 0x05, 0x05, 0x05, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A,
                      0x2B, 0x2C, 0x01, 0x02, 0x03});
  ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{0, 0x05}));
  ASSERT_TRUE(t->Message(SC_ACTION_RESULT, test::Result(kMe, 0, ACTION_ZHAO, 0x05, 1)));
  // The upgrade reports no flower-marked card used, and the zhao had only one, yet the slot must
  // show two because a five holds both marks or none.
  ASSERT_TRUE(t->Message(SC_ACTION_RESULT, test::Result(kMe, kMe, ACTION_HUA, 0x15, 0, 1)));
  EXPECT_EQ(g_GameController.WeaveCount(kMe), 1) << "the same weave";
  EXPECT_EQ(g_GameController.Weave(kMe, 0).cbAction, ACTION_HUA);
  const CWeaveSlot& slot = g_TableScene.Weave(2, 0);
  EXPECT_EQ(std::vector<BYTE>(slot.Cards(), slot.Cards() + slot.Count()),
            (std::vector<BYTE>{0x15, 0x15, 0x05, 0x05, 0x05}));
}

TEST_F(Controller, ASeventhWeaveIsRefusedBeforeAnythingChanges) {
  StartHand(0, 0, 0);
  // Six pengs of different kinds, 0x21 to 0x26, fill chair 1's places.
  for (int i = 0; i < MAX_WEAVES; ++i)
    ASSERT_TRUE(t->Message(SC_ACTION_RESULT, test::Result(1, 0, ACTION_PENG, static_cast<BYTE>(0x21 + i))));
  ASSERT_EQ(g_GameController.WeaveCount(1), MAX_WEAVES);
  // Taken before the refused message, to show that the weave limit is tested before any cards are
  // counted off.
  const BYTE cards = g_GameController.CardCount(1);
  EXPECT_FALSE(t->Message(SC_ACTION_RESULT, test::Result(1, 0, ACTION_PENG, 0x2A)));
  EXPECT_EQ(g_GameController.WeaveCount(1), MAX_WEAVES);
  EXPECT_EQ(g_GameController.CardCount(1), cards);
}

TEST_F(Controller, HandEndWithTheDrawFlagShowsTheMarkAndTheLinesOnly) {
  StartHand();
  // Hidden beforehand, so that a panel left over from an earlier hand cannot decide the check
  // below.
  g_TableScene.m_Result.Show(false);
  ASSERT_TRUE(t->Message(SC_HAND_END, test::HandEnd({0, 0, 0, 0}, {1, 2, -3, 0}, 1)));
  EXPECT_TRUE(g_TableScene.DrawGame());
  EXPECT_FALSE(g_TableScene.m_Result.IsShown());
  EXPECT_TRUE(ChatHas("本局结束，成绩统计："));
  // The third score belongs to chair 2, which is seated under this name.
  EXPECT_TRUE(ChatHas("玩家 ：-3"));
  EXPECT_EQ(g_GameController.StockCount(), 0);
}

TEST_F(Controller, HandEndsStartTheStartCountdown) {
  StartHand();
  g_GameController.TrusteeOn();
  t->TakeRequests();
  // End kind 5 at chair 2 is a win by own draw, hence the hu mark there, and its score of 3 goes
  // into the record panel's total.
  ASSERT_TRUE(t->Message(SC_HAND_END, test::HandEnd({0, 0, 5, 3}, {-1, -1, 3, -1})));
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_EQ(t->dlg->GetTimerLeft(), START_SECONDS) << "25 s even in trustee";
  EXPECT_FALSE(g_GameController.IsTrustee());
  EXPECT_TRUE(g_TableScene.m_Result.IsShown());
  EXPECT_EQ(g_TableScene.ActionMark(2), ACTION_HU);
  EXPECT_EQ(g_TableScene.m_RecordPanel.Total(2), 3);

  StartHand();
  // Trustee went off with the first hand's end, so it is switched on again to reach the shorter
  // countdown.
  g_GameController.TrusteeOn();
  t->TakeRequests();
  // The sound may still be playing from before, which would make the check below pass without a
  // new start.
  g_TableScene.GetSound(58).Stop();
  CMD_S_HandEndNoWinner none{};
  ASSERT_TRUE(t->Message(SC_HAND_END_NO_WINNER, none));
  EXPECT_EQ(t->dlg->GetTimerLeft(), TRUSTEE_SECONDS) << "2 s after trustee";
  EXPECT_TRUE(g_TableScene.GetSound(58).IsPlaying()) << "the end sound";
  EXPECT_STREQ(g_TableScene.m_Result.Title(), "退出");
}

TEST_F(Controller, AWatcherNeitherAsksNorClosesAtTheHandsEnd) {
  t->Seat(true);
  StartHand(0, 0, 0);
  ASSERT_TRUE(t->Message(SC_HAND_END, test::HandEnd({0, 0, 0, 0}, {0, 0, 0, 0})));
  EXPECT_NE(t->dlg->GetTimerID(), IDI_START_GAME) << "no start countdown";
  // For a seated player the same call returns false and closes the client.
  EXPECT_TRUE(g_GameController.OnTimer(kMe, IDI_START_GAME, 0)) << "and no close at 0";
  // Start, discard and answer are tried in turn, and the one check after them covers all three.
  g_GameController.OnStart();
  g_GameController.OutCard(0x05);
  g_GameController.OnOperate(0, 0);
  EXPECT_TRUE(t->TakeRequests().empty());
}

TEST_F(Controller, PlayersChiLocksItsKindUntilTheNextDraw) {
  StartHand(0, 0, 0);
  // The marked five is used on purpose: kHand has no marked five, so the flower count of 1 below
  // can only come from this discard.
  ASSERT_TRUE(t->Message(SC_DISCARD, CMD_S_Discard{0, 0x15}));
  ASSERT_TRUE(t->Message(SC_ACTION_RESULT, test::Result(kMe, 0, ACTION_CHI, 0x15)));
  EXPECT_EQ(g_GameController.CurrentChair(), kMe);
  // The chi puts the card into the hand and not into a weave, and notes it as locked. kHand
  // already holds three fives, and the lock on the kind covers them too.
  EXPECT_EQ(g_GameController.LockedCounts()[4], 1);
  EXPECT_EQ(g_GameController.HandFlower()[2], 1) << "the flower-marked five joined the hand";
  for (const CHandColumn& c : g_TableScene.m_Columns) EXPECT_EQ(c.LockedKind(), 4);
  EXPECT_EQ(g_TableScene.ActionMark(2), ACTION_CHI);
  // The automatic discard never takes the locked kind.
  ASSERT_TRUE(g_GameController.AutoOutCard());
  const auto sent = t->TakeRequests();
  ASSERT_EQ(sent.size(), 1u);
  // The request's first byte is the card, and 4 is the kind of both 0x05 and 0x15.
  EXPECT_NE(CGameRules::CardToIndex(sent[0].data[0]), 4);
  // Chair 1 draws here, so the lock ends with another chair's draw as well as the player's own.
  ASSERT_TRUE(t->Message(SC_DRAW, test::Draw(1, 0)));
  for (const CHandColumn& c : g_TableScene.m_Columns) EXPECT_EQ(c.LockedKind(), INVALID_KIND) << "a draw unlocks";
}

TEST_F(Controller, BankersOpeningWinShowsTheHuPanelButNotToAWatcher) {
  CMD_S_GameStart start = test::GameStart(kMe, kMe, ACTION_HU, kHand);
  // Flags of 0 leave HU_FLAG_SHOW_HAND clear, so the panel builds its groups from the kinds and
  // actions and stays out of hand mode.
  start.HuOffer = tagHuOffer{{4, 8, 10, 11, 20, 21}, {1, 1, 1, 1, 0x40, 0x40}, {0, 0}, 9, 0};
  ASSERT_TRUE(t->Message(SC_GAME_START, start));
  EXPECT_TRUE(g_TableScene.m_HuPanel.IsShown());
  EXPECT_FALSE(g_TableScene.m_HuPanel.HandMode());
  EXPECT_EQ(g_TableScene.m_HuPanel.Display().cbGroupSize[0], 3);
  // Kind 4 with action 1 is three fives, and the hand has no marked five, so the first card is
  // plain.
  EXPECT_EQ(g_TableScene.m_HuPanel.Display().cbCards[0][0], 0x05);
  EXPECT_EQ(t->dlg->GetTimerChair(), kMe);
  // A panel left open here would fail the watcher's check that follows.
  g_TableScene.m_HuPanel.Show(false);

  t->Seat(true);
  ASSERT_TRUE(t->Message(SC_GAME_START, start));
  EXPECT_FALSE(g_TableScene.m_HuPanel.IsShown()) << "a watcher's hu panel stays hidden";
  ASSERT_TRUE(t->Message(SC_OFFER, test::Offer(ACTION_PENG, 0x05)));
  EXPECT_FALSE(g_TableScene.m_OperatePanel.IsShown()) << "nor the operate panel";
  EXPECT_EQ(g_TableScene.m_OperatePanel.Rows().size(), 1u) << "prepared all the same";
  EXPECT_TRUE(t->TakeRequests().empty());
}

// ---- requests and time ----------------------------------------------------------------------

TEST_F(Controller, DiscardTimeOutsWarnTwiceAndTheThirdSwitchesTrusteeOn) {
  // The count has to survive the start of a new hand, since each of the three time-outs happens in
  // a hand of its own.
  for (std::uint32_t n = 1; n <= 3; ++n) {
    StartHand();
    ASSERT_TRUE(g_GameController.OnTimer(kMe, IDI_TURN, 0));
    const auto sent = t->TakeRequests();
    // The third time-out still discards exactly once, although it also switches trustee on.
    ASSERT_EQ(sent.size(), 1u) << n;
    EXPECT_EQ(sent[0].sub, CS_OUT_CARD);
    EXPECT_EQ(g_GameController.TimeoutCount(), n);
  }
  EXPECT_TRUE(ChatHas(CGameController::TimeoutWarning(1)));
  EXPECT_TRUE(ChatHas(CGameController::TimeoutWarning(2)));
  EXPECT_TRUE(ChatHas(CGameController::TrusteeNotice(3)));
  EXPECT_TRUE(g_GameController.IsTrustee());
  EXPECT_EQ(CGameController::TimeoutWarning(2), "请注意，您已超时2次，超时3次将自动强制托管!");
}

TEST_F(Controller, ATimeOutOnAnAnswerPassesAndNeverCounts) {
  OfferOnDiscard(ACTION_PENG, 0x05);
  ASSERT_TRUE(g_GameController.OnTimer(kMe, IDI_TURN, 0));
  // The pair (0, 0) is a pass. The count stays at 0, so slow answers alone do not lead to trustee.
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {0, 0})}));
  EXPECT_EQ(g_GameController.TimeoutCount(), 0u);
}

TEST_F(Controller, PassingAHuThatAllowedAClaimShowsTheClaimFirst) {
  OfferOnDiscard(ACTION_HU | ACTION_PENG, 0x05);
  EXPECT_TRUE(g_TableScene.m_HuPanel.IsShown());
  // This first pass only turns down the win. The peng is still open, so the server must not hear
  // of a pass until that is turned down too.
  g_GameController.OnOperate(0, 0);
  EXPECT_TRUE(t->TakeRequests().empty()) << "nothing sent";
  EXPECT_FALSE(g_TableScene.m_HuPanel.IsShown());
  ASSERT_TRUE(g_TableScene.m_OperatePanel.IsShown());
  EXPECT_EQ(g_TableScene.m_OperatePanel.Rows().size(), 1u);
  g_GameController.OnOperate(0, 0);
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {0, 0})}));

  // In trustee the pass comes when the 2-s countdown runs out; the claim
  // then waits for the player with no countdown.
  g_GameController.TrusteeOn();
  OfferOnDiscard(ACTION_HU | ACTION_PENG, 0x05);
  EXPECT_EQ(t->dlg->GetTimerLeft(), TRUSTEE_SECONDS);
  // Five seconds of virtual time is more than two trustee countdowns in a row, so a second one
  // started for the claim would have run out and sent a pass by then.
  t->host.RunFor(5000);
  EXPECT_TRUE(t->TakeRequests().empty());
  EXPECT_TRUE(g_TableScene.m_OperatePanel.IsShown()) << "the panel stays";
  EXPECT_EQ(t->dlg->GetTimerLeft(), 0u) << "no countdown";
  // Trustee is switched off again so that it does not stay on in the shared controller.
  g_GameController.TrusteeOff();
}

TEST_F(Controller, AnOfferOfChiAloneGetsEightSeconds) {
  OfferOnDiscard(ACTION_CHI, 0x05);
  EXPECT_EQ(t->dlg->GetTimerLeft(), CHI_SECONDS);
  EXPECT_TRUE(g_TableScene.m_OperatePanel.IsShown());
  // A fresh hand with peng beside the chi gets the ordinary turn time; the shorter one applies
  // only when chi is the whole offer.
  OfferOnDiscard(ACTION_CHI | ACTION_PENG, 0x05);
  EXPECT_EQ(t->dlg->GetTimerLeft(), TURN_SECONDS);
}

TEST_F(Controller, StartCountdownWarnsInItsLastFiveSecondsAndClosesAtZero) {
  g_TableScene.GetSound(61).Stop();
  // Six is the last silent second and five the first with the warning, so these two calls fix the
  // boundary.
  EXPECT_TRUE(g_GameController.OnTimer(kMe, IDI_START_GAME, 6));
  EXPECT_FALSE(g_TableScene.GetSound(61).IsPlaying());
  EXPECT_TRUE(g_GameController.OnTimer(kMe, IDI_START_GAME, 5));
  EXPECT_TRUE(g_TableScene.GetSound(61).IsPlaying()) << "the warn sound";
  EXPECT_FALSE(g_GameController.OnTimer(kMe, IDI_START_GAME, 0)) << "the client closes itself";
  // The close was posted; the shared table is not pumped before the next test.
  MSG msg;
  // The filter takes only WM_CLOSE from the queue and leaves other messages alone. Left there, the
  // close would reach the dialog when a later test pumps messages.
  while (PeekMessage(&msg, t->dlg->GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
  }
}

TEST_F(Controller, AFlowerMarkedDiscardWithoutBudgetChangesNothing) {
  // The same kinds as kHand, but with 0x03 in place of 0x13: the hand holds two threes and no
  // marked one, so discarding 0x13 must fail although its kind is there.
  StartHand(kMe, kMe, 0, {0x03, 0x03, 0x05, 0x05, 0x05, 0x09, 0x09, 0x09, 0x21, 0x21, 0x21, 0x22, 0x22, 0x22,
                          0x24, 0x2C, 0x06, 0x08, 0x0A, 0x2B});
  // Copied out, because a pointer to the controller's own counts would show any change on both
  // sides of the comparison.
  const auto counts = std::vector<BYTE>(g_GameController.HandCounts(), g_GameController.HandCounts() + KIND_COUNT);
  EXPECT_FALSE(g_GameController.OutCard(0x13));
  EXPECT_TRUE(t->TakeRequests().empty());
  EXPECT_EQ(std::vector<BYTE>(g_GameController.HandCounts(), g_GameController.HandCounts() + KIND_COUNT), counts);
  EXPECT_EQ(g_GameController.CurrentChair(), kMe);
  EXPECT_EQ(t->dlg->GetTimerID(), IDI_TURN);
  EXPECT_TRUE(g_TableScene.OwnTurn());
}

TEST_F(Controller, OnlyLockedCardsLeftMeansNoAutomaticDiscard) {
  StartHand();
  HandColumns columns;
  g_TableScene.ReadColumns(columns);
  // Each column that holds cards is cut down to its first card and locked to that card's kind, so
  // no column has anything free to discard.
  for (tagHandColumn& c : columns) {
    c.cbCount = c.cbCount ? 1 : 0;
    std::memset(c.cbCards + 1, 0, COLUMN_CARDS - 1);
    c.cbLockedKind = c.cbCount ? CGameRules::CardToIndex(c.cbCards[0]) : INVALID_KIND;
  }
  g_TableScene.WriteColumns(columns);
  EXPECT_FALSE(g_GameController.AutoOutCard());
  // The time-out is still handled and returns true, but with no card to send it neither ends the
  // turn nor counts against the player.
  ASSERT_TRUE(g_GameController.OnTimer(kMe, IDI_TURN, 0));
  EXPECT_TRUE(t->TakeRequests().empty());
  EXPECT_EQ(g_GameController.CurrentChair(), kMe);
  EXPECT_EQ(g_GameController.TimeoutCount(), 0u) << "nothing changed";
}

TEST_F(Controller, GuangshengDeclaredOnTheOperatePanelRow) {
  StartHand(0, kMe, ACTION_GUANGSHENG, {0x24, 0x24, 0x24, 0x24, 0x05, 0x05, 0x01, 0x02, 0x13, 0x06, 0x17, 0x08,
                                        0x29, 0x2A, 0x27, 0x03, 0x28, 0x0A, 0x2C});
  const COperatePanel& panel = g_TableScene.m_OperatePanel;
  ASSERT_TRUE(panel.IsShown());
  ASSERT_EQ(panel.Rows().size(), 1u);
  EXPECT_EQ(panel.Rows()[0].action, ACTION_GUANGSHENG);
  // The row is hit by position, measured from the centre of the 1024 x 734 window, so moving the
  // panel's layout means changing this point and the one below.
  t->LeftClick(1024 / 2 + 240, 734 / 2 + 215 - 60 - 30);
  EXPECT_EQ(t->TakeRequests(), (std::vector<SentRequest>{Data(CS_OPERATE, {ACTION_GUANGSHENG, 0x24})}));
  // The last two arguments name chair 0 as next with no offer. Chair 0 is the banker, which ends
  // the opening phase.
  ASSERT_TRUE(t->Message(SC_ACTION_RESULT, test::Result(kMe, kMe, ACTION_GUANGSHENG, 0x24, 0, 0, 0, 0)));
  EXPECT_EQ(g_GameController.GuangshengCount(), 1);
  EXPECT_TRUE(g_GameController.PlayPhase()) << "the banker is next with nothing to declare";
  EXPECT_EQ(g_GameController.CurrentChair(), 0);

  // In trustee a click on a row is ignored.
  StartHand(0, kMe, ACTION_GUANGSHENG, {0x24, 0x24, 0x24, 0x24, 0x05, 0x05, 0x01, 0x02, 0x13, 0x06, 0x17, 0x08,
                                        0x29, 0x2A, 0x27, 0x03, 0x28, 0x0A, 0x2C});
  g_GameController.TrusteeOn();
  t->TakeRequests();
  // The panel is put up directly, so that a row lies under the click whatever trustee did to it.
  // The click uses the same point that worked above, so the silence comes from trustee and not
  // from a miss.
  g_TableScene.m_OperatePanel.ShowDeclarations(0, ACTION_GUANGSHENG, tagCardList{1, {0x24}}, tagCardList{}, {}, true);
  t->LeftClick(1024 / 2 + 240, 734 / 2 + 215 - 60 - 30);
  EXPECT_TRUE(t->TakeRequests().empty());
  g_GameController.TrusteeOff();
}

}  // namespace
}  // namespace pallowe
