// The flower dialog through the frame on the headless host: window sizing,
// scenes, server messages, requests, countdowns, voices and options.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fenrow/app/OptionDialog.h"
#include "fenrow/tests/ClientHarness.h"
#include "fenrow/tests/Scenes.h"
#include "win/surface.h"

namespace fenrow {
namespace {

using apptest::ClientHarness;
using apptest::Data;
using apptest::SentRequest;
using apptest::TableOptions;

// The player's chair. With it, the view's seat numbers match the chair numbers in these tests, so
// the same index serves the dialog's arrays and the view's arrays.
constexpr WORD kMe = 1;

// Keeps the row order, so comparing the result checks where the cards lie as well as which cards
// are held.
std::vector<BYTE> ColumnCards(const CCardColumn& column) {
  std::vector<BYTE> cards;
  for (int row = 0; row < column.GetCardCount(); ++row) cards.push_back(column.GetCard(row));
  return cards;
}

// Reads what the view holds in its columns, which is separate from the dialog's own counts in
// `m_cbCardIndex`. The tests look at one or the other, and sometimes at both, because a message
// has to update the two together.
std::vector<std::vector<BYTE>> Columns(ClientHarness& t) {
  std::vector<std::vector<BYTE>> out;
  for (const CCardColumn& column : t.View().m_Columns) out.push_back(ColumnCards(column));
  return out;
}

using apptest::PlayScene;

// `jing` is how many of the cards leaving the hand are jing cards. Fields not set here stay zero.
SC_OPERATE_RESULT OperateResult(WORD chair, BYTE action, BYTE card, BYTE jing = 0) {
  SC_OPERATE_RESULT r{};
  r.wOperateChair = chair;
  r.cbAction = action;
  r.cbCardData = card;
  r.cbJingCount = jing;
  return r;
}

// ---- set-up and scenes ------------------------------------------------------------------

TEST(DialogSetUp, WindowSizeByScreen) {
  {
    // At 1440 by 900 the table fills the work area, which is 860 high here because 40 rows of the
    // screen are reserved.
    ClientHarness t(TableOptions{.screenWidth = 1440, .screenHeight = 900});
    CRect rc;
    t.dlg->GetWindowRect(&rc);
    EXPECT_TRUE(t.dlg->IsMaxSize());
    EXPECT_EQ(rc, CRect(0, 0, 1440, 860)) << "maximised over the work area";
  }
  {
    ClientHarness t(TableOptions{.screenWidth = 1920, .screenHeight = 1080});
    CRect rc;
    t.dlg->GetWindowRect(&rc);
    EXPECT_FALSE(t.dlg->IsMaxSize());
    // Centred in the work area, not the screen: (1920 - 1440) / 2 = 240, and (1040 - 900) / 2 =
    // 70.
    EXPECT_EQ(rc, CRect(240, 70, 240 + 1440, 70 + 900));
  }
}

TEST(DialogSetUp, FirstStartUsesTarnholmVoicesAndNoMusic) {
  ClientHarness t;
  EXPECT_EQ(t.dlg->m_nNativeVoice, 1);
  EXPECT_EQ(t.dlg->m_nBackMusic, 0);
  EXPECT_FALSE(t.dlg->IsMusicPlaying());
  // Any of the three tunes may be picked at start, and one is chosen even though the music is off.
  EXPECT_TRUE(t.dlg->m_nTune == 1007 || t.dlg->m_nTune == 1009 || t.dlg->m_nTune == 1010);
  CString title;
  t.dlg->GetWindowText(title);
  EXPECT_STREQ(title, "Fenrow");
}

TEST(DialogScenes, FreeSceneByRoomAndSeat) {
  const tagSceneFree free{3, INVALID_CHAIR};
  {
    ClientHarness t;
    ASSERT_TRUE(t.Scene(free));
    EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
    EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
    EXPECT_EQ(t.View().m_lMultiple, 3);
    // A seated player has to press start, so showing the scene must not send the ready request by
    // itself.
    EXPECT_TRUE(t.requests.empty());
  }
  {
    ClientHarness t(TableOptions{.watching = true});
    // A watcher has nothing to start: no button is shown and no countdown is given to a chair.
    ASSERT_TRUE(t.Scene(free, true));
    EXPECT_FALSE(t.View().m_btStart.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerChair(), INVALID_CHAIR);
  }
  {
    ClientHarness t(TableOptions{.tableKind = 4});
    ASSERT_TRUE(t.Scene(free));
    // At this table kind the client reports ready as soon as the scene arrives, which is why
    // neither the button nor a countdown appears afterwards.
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{SentRequest{SentRequest::kReady, 0, {}}}));
    EXPECT_FALSE(t.View().m_btStart.IsWindowVisible());
    EXPECT_EQ(t.dlg->GetTimerChair(), INVALID_CHAIR);
  }
}

TEST(DialogScenes, RefusedRecordsChangeNothing) {
  ClientHarness t;
  tagScenePlay play = PlayScene({0x01, 0x02}, kMe);
  // One byte short of the record. A scene has to match its size exactly before a field of it is
  // read.
  std::vector<BYTE> shortScene(sizeof(play) - 1);
  std::memcpy(shortScene.data(), &play, shortScene.size());
  EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, shortScene.data(), static_cast<WORD>(shortScene.size())));
  EXPECT_FALSE(t.dlg->OnGameScene(7, false, nullptr, 0));
  play.cbWeaveCount[2] = 9;  // more weaves than a seat holds
  EXPECT_FALSE(t.Scene(play));
  // The weave count is checked before the scene is stored, so the two cards of the refused hand
  // have not reached the counts and the status is still free.
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(t.dlg->m_cbCardIndex[0], 0);

  const SC_OPERATE_RESULT op = OperateResult(0, ACT_DUI, 0x03);
  // The same rule from the other side: one byte too many is refused as well, so a record cannot be
  // accepted by its leading part alone.
  BYTE longer[sizeof(op) + 1] = {};
  std::memcpy(longer, &op, sizeof(op));
  EXPECT_FALSE(t.dlg->OnGameCommand(104, longer, sizeof(longer)));
  EXPECT_FALSE(t.Send(SC_OUT_CARD{3, 0x01})) << "chair 3 at a table of three";
  EXPECT_FALSE(t.Send(SC_OUT_CARD{0, 0x0B})) << "no such card";
  EXPECT_FALSE(t.Send(OperateResult(5, ACT_DUI, 0x03)));
  // The refused plays and claims carried chairs or cards outside the table's range. Chair numbers
  // index per-seat arrays, so they must be turned down before anything is written.
  EXPECT_EQ(t.dlg->m_wOutCardUser, INVALID_CHAIR);
  EXPECT_EQ(t.dlg->m_cbWeaveCount[0], 0);
  // Unlisted sub-commands are accepted and ignored.
  EXPECT_TRUE(t.dlg->OnGameCommand(105, nullptr, 0));
  EXPECT_TRUE(t.dlg->OnGameCommand(200, longer, 3));
}

// The win offer's band has rounded ends: the table shows at its corners.
TEST(DialogScenes, WinOfferCornersShowTheTable) {
  ClientHarness t;
  tagScenePlay r = PlayScene({0x01, 0x01, 0x03}, INVALID_CHAIR);
  r.cbOffer = ACT_MAN;
  r.cbOfferCard = 0x11;
  ASSERT_TRUE(t.Scene(r));
  CWnd& offer = t.View().m_HuWindow;
  ASSERT_TRUE(offer.IsWindowVisible());
  t.host.Pump();
  CRect rc, top;
  offer.GetWindowRect(&rc);
  t.dlg->GetWindowRect(&top);
  // Moves the band's rectangle from screen coordinates to the dialog picture's own, so its corners
  // can be used as pixel positions.
  rc.OffsetRect(-top.left, -top.top);
  // A copy of the picture with the band showing. It has to be taken after the messages are pumped,
  // so the band is painted, and before the band is hidden below.
  const gdi::Surface shown = *t.host.Picture(t.dlg->GetSafeHwnd());
  offer.ShowWindow(SW_HIDE);
  t.host.Pump();
  const gdi::Surface table = *t.host.Picture(t.dlg->GetSafeHwnd());
  // A rectangle's right and bottom edges lie outside it, hence the - 1 for the last pixel inside.
  for (const CPoint p : {rc.TopLeft(), CPoint(rc.right - 1, rc.top), CPoint(rc.left, rc.bottom - 1),
                         CPoint(rc.right - 1, rc.bottom - 1)})
    EXPECT_EQ(shown.At(p.x, p.y), table.At(p.x, p.y)) << p.x << "," << p.y;
  // Without this check a band that painted nothing would pass, since its corners would also match
  // the table.
  const CPoint mid = rc.CenterPoint();
  EXPECT_NE(shown.At(mid.x, mid.y), table.At(mid.x, mid.y)) << "the band itself";
}

TEST(DialogScenes, PlaySceneWinOfferOnPlayedJingCardKeepsTheClaim) {
  ClientHarness t;
  tagScenePlay r = PlayScene({0x01, 0x01, 0x03}, INVALID_CHAIR);
  // Both a win and a claim are on offer. The win is asked first, and the claim waits in
  // `m_cbPendingOffer` until the win is declined.
  r.cbOffer = ACT_MAN | ACT_DUI;
  r.cbOfferCard = 0x11;  // a jing 一
  r.HuOffer.cbEyeKinds[0] = r.HuOffer.cbEyeKinds[1] = 0;
  ASSERT_TRUE(t.Scene(r));
  EXPECT_TRUE(t.View().m_HuWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->m_cbPendingOffer, ACT_DUI);
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  // The layout's budget had one jing 一 more than the hand: an eye shows it.
  tagHuLayout layout{};
  // Slot 0 counts jing 一. The hand has none, so the single one comes from the played 0x11, and the
  // first eye of kind 0 uses it up.
  BYTE budget[JING_SLOTS] = {1, 0, 0, 0, 0};
  t.dlg->BuildHuOfferLayout(r.HuOffer.cbWeaveKinds, r.HuOffer.cbWeaveTypes, r.HuOffer.cbEyeKinds,
                            r.HuOffer.cbWeaveJing, budget, layout);
  EXPECT_EQ(layout.cbEyeCards[0], 0x11);

  // Declining the win re-offers the claim and sends nothing.
  t.dlg->SendMessage(IDM_OPERATE, 0x800000, 0);
  // The waiting claim has moved into its window and the pending offer is cleared. Nothing goes to
  // the server yet, because the player still has a choice to answer.
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_FALSE(t.View().m_HuWindow.IsWindowVisible());
  EXPECT_TRUE(t.requests.empty());
  EXPECT_EQ(t.dlg->m_cbPendingOffer, 0);
}

TEST(DialogScenes, PlaySceneRestoresWeavesAndPlayedCards) {
  ClientHarness t;
  tagScenePlay r = PlayScene({0x04, 0x04}, 0);
  r.cbWeaveCount[1] = 1;
  // 二 has no jing twin, so the count must be ignored and four plain 0x02 shown. The 三 weave below
  // has one, so its count of 1 turns the first card into 0x13.
  r.WeaveItemArray[1][0] = tagWeaveItem{WEAVE_KAIZHAO, 0x02, 1, 0, 1};  // jing count on an even kind
  r.cbWeaveCount[0] = 1;
  r.WeaveItemArray[0][0] = tagWeaveItem{WEAVE_DUI, 0x03, 1, 0, 1};
  r.cbDiscardCount[2] = 2;
  r.cbDiscardCardData[2][0] = 0x21;
  r.cbDiscardCardData[2][1] = 0x07;
  r.wOutCardChair = 2;
  r.cbOutCardData = 0x07;
  ASSERT_TRUE(t.Scene(r));
  const CWeaveCards& mine = t.View().m_WeaveCards[1][0];
  EXPECT_EQ(std::vector<BYTE>(mine.m_cbCards, mine.m_cbCards + mine.m_wCardCount),
            (std::vector<BYTE>{0x02, 0x02, 0x02, 0x02}));
  const CWeaveCards& right = t.View().m_WeaveCards[0][0];
  EXPECT_EQ(std::vector<BYTE>(right.m_cbCards, right.m_cbCards + right.m_wCardCount),
            (std::vector<BYTE>{0x13, 0x03, 0x03}));
  // The played 0x07 is already the last entry of chair 2's row. Restoring it as the card on the
  // table must not add it to the row a second time.
  EXPECT_EQ(t.View().m_DiscardCards[2].m_wCardCount, 2);
  EXPECT_EQ(t.View().m_nOutCardSeat, 2);
  // Chair 0 is on turn, so the player sees the waiting notice while the countdown runs for the
  // other chair.
  EXPECT_TRUE(t.View().m_cbPleaseWait);
  EXPECT_EQ(t.dlg->GetTimerChair(), 0);
  EXPECT_TRUE(t.View().m_btTrusteeOn.IsWindowVisible());
}

// ---- game flow ---------------------------------------------------------------------------

class GameFlow : public ::testing::Test {
 protected:
  // Gives the turn to chair 0 by default, so another seat can play or draw before the player acts.
  void Play(std::vector<BYTE> hand, WORD current = 0) { ASSERT_TRUE(t.Scene(PlayScene(std::move(hand), current))); }
  ClientHarness t;
};

TEST_F(GameFlow, DrawsOfAnotherSeatAndTheWaitingPlayedCard) {
  Play({0x01});
  ASSERT_TRUE(t.Send(SC_OUT_CARD{0, 0x07}));
  EXPECT_EQ(t.dlg->m_wOutCardUser, 0);
  SC_SEND_CARD draw{};
  draw.cbCardCount = 2;
  draw.cbCardData[0] = draw.cbCardData[1] = 0x02;
  draw.wCurrentChair = 2;
  // A draw of two puts one card into the seat's counted hand and shows the other as its extra
  // card, so the count rises by one and not by two.
  const std::uint16_t before = t.View().m_OpponentHand[2].m_wCardCount;
  ASSERT_TRUE(t.Send(draw));
  EXPECT_EQ(t.View().m_OpponentHand[2].m_wCardCount, before + 1);
  EXPECT_EQ(t.View().m_OpponentHand[2].m_cbExtraCard, 1);
  EXPECT_EQ(t.View().m_DiscardCards[0].m_wCardCount, 1) << "the unclaimed card went to its owner's row";
  EXPECT_EQ(t.dlg->m_wOutCardUser, INVALID_CHAIR);
  draw.cbCardCount = 1;
  draw.wCurrentChair = 0;
  // With a single card drawn, that card is the extra one and the counted hand stays as it was.
  const std::uint16_t right = t.View().m_OpponentHand[0].m_wCardCount;
  ASSERT_TRUE(t.Send(draw));
  EXPECT_EQ(t.View().m_OpponentHand[0].m_wCardCount, right);
  EXPECT_EQ(t.View().m_OpponentHand[0].m_cbExtraCard, 1);
  EXPECT_EQ(t.dlg->m_cbLeftCardCount, 17);
}

TEST_F(GameFlow, FiveDeclarationsCountAgainstTheDeclaringSeat) {
  Play({0x09});
  // Chair 0 holds a claimed four of 二: its five upgrades the weave in place.
  ASSERT_TRUE(t.Send(OperateResult(0, ACT_KAIZHAO, 0x02)));
  ASSERT_TRUE(t.Send(OperateResult(0, ACT_CANG_FIVE, 0x02)));
  // The five replaces the claimed four in its slot, so there is still one weave. It now shows five
  // cards and adds one declaration.
  EXPECT_EQ(t.dlg->m_cbWeaveCount[0], 1);
  EXPECT_EQ(t.dlg->m_WeaveItems[0][0].cbWeaveKind, WEAVE_TUANYUAN);
  EXPECT_EQ(t.View().m_WeaveCards[0][0].m_wCardCount, 5);
  EXPECT_EQ(t.View().m_cbDeclareCount[0], 1);
  // Without such a weave a five counts two, or one when the seat declared the four itself.
  ASSERT_TRUE(t.Send(OperateResult(2, ACT_CANG_FIVE, 0x08)));
  // With no four of this kind to build on, the five stands for two declarations.
  EXPECT_EQ(t.View().m_cbDeclareCount[2], 2);
  t.dlg->m_FourKinds.Append(6);  // the player's own four of 七 ...
  ASSERT_TRUE(t.Send(OperateResult(2, ACT_CANG_FOUR, 0x26)));
  ASSERT_TRUE(t.Send(OperateResult(2, ACT_CANG_FIVE, 0x26)));
  // The 0x08 five gave 2. The 0x26 four adds 1, and the five built on it adds 1 more, making 4.
  EXPECT_EQ(t.View().m_cbDeclareCount[2], 2 + 1 + 1);
  ASSERT_TRUE(t.Send(OperateResult(2, ACT_CANG_FIVE, 0x07)));
  // `m_FourKinds` uses kinds counted from zero, so 6 is 七, and it holds the player's own fours.
  // Chair 2 has declared no four of 七, so its five adds the full 2 and the total is 6.
  EXPECT_EQ(t.View().m_cbDeclareCount[2], 4 + 2) << "... does not count for another seat";
  // Another seat's declaration must also leave the player's own record in place, or a later five
  // by the player would be counted as 2 instead of 1.
  EXPECT_TRUE(t.dlg->m_FourKinds.Contains(6));
}

TEST_F(GameFlow, ClaimTakesOnlyTheJingCardsThatLeftTheHand) {
  // Four 三 are held, two of them jing. The claim joins the played 0x03 to three from the hand, and
  // its count of 1 means one jing and two plain cards leave.
  Play({0x13, 0x13, 0x03, 0x03, 0x01}, 0);
  ASSERT_TRUE(t.Send(SC_OUT_CARD{0, 0x03}));
  ASSERT_TRUE(t.Send(OperateResult(kMe, ACT_KAIZHAO, 0x03, 1)));
  // `m_cbCardIndex` counts jing and plain cards of a kind together, so it goes from 4 to 1.
  // `m_cbJingCount` is the jing part of that number and goes from 2 to 1.
  EXPECT_EQ(t.dlg->m_cbCardIndex[2], 1) << "three 三 left the hand, one stays";
  EXPECT_EQ(t.dlg->m_cbJingCount[1], 1) << "one jing 三 left, one stays";
  EXPECT_EQ(t.dlg->m_cbWeaveCount[kMe], 1);
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  int held = 0;
  for (const auto& column : Columns(t)) held += static_cast<int>(column.size());
  // One jing 三 and the 一 remain. The columns have to lose the same three cards as the counts did.
  EXPECT_EQ(held, 2);
  // A claim passes the turn to the claiming chair, which must now play a card.
  EXPECT_TRUE(t.View().m_cbChooseCard);
  EXPECT_EQ(t.View().m_cbUserAction[1], ACT_KAIZHAO);
}

TEST_F(GameFlow, OpeningEndsWhenTheTurnReturnsToTheBankerWithNoOffer) {
  SC_GAME_START deal{};
  deal.wFirstChair = 0;
  deal.wBankerChair = 0;
  // The banker is dealt 26 cards and the other seats 25, so the player's counts must leave out the
  // last entry.
  for (int i = 0; i < 26; ++i) deal.cbCardData[i] = static_cast<BYTE>(0x01 + i % 10);
  ASSERT_TRUE(t.Send(deal));
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_OPENING);
  EXPECT_EQ(t.dlg->m_cbConcealedCount[0], 26);
  int dealt = 0;
  for (BYTE n : t.dlg->m_cbCardIndex) dealt += n;
  EXPECT_EQ(dealt, 25) << "the player is not the banker";
  SC_OPENING_RESULT r{};
  r.wOperateChair = 2;
  r.cbAction = ACT_CANG_FOUR;
  r.cbCardData = 0x21;
  r.wNextChair = 0;
  // The turn goes back to the banker, but with an offer still open, so the opening continues. Both
  // conditions are needed before play starts.
  r.cbNextOffer = ACT_CANG_FOUR;
  ASSERT_TRUE(t.Send(r));
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_OPENING);
  EXPECT_EQ(t.View().m_cbDeclareCount[2], 1);
  // The same record without the offer is the one that ends the opening and starts the banker's
  // countdown.
  r.cbNextOffer = 0;
  ASSERT_TRUE(t.Send(r));
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_PLAYING);
  EXPECT_EQ(t.dlg->m_cbPlayPhase, 1);
  EXPECT_EQ(t.dlg->m_wCurrentUser, 0);
  EXPECT_EQ(t.dlg->GetTimerChair(), 0);
}

TEST_F(GameFlow, GameEndWithoutAWinner) {
  Play({0x01});
  SC_GAME_END end{};
  end.wProvideChair = INVALID_CHAIR;
  // No winning chair marks the hand as drawn. The result window still opens, and the table returns
  // to the free state with the start countdown running.
  end.wWinChair = INVALID_CHAIR;
  ASSERT_TRUE(t.Send(end));
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(t.View().m_wStackCount, 0);
  EXPECT_EQ(t.View().m_ScoreWindow.GetResult().cbDrawn, 1);
  EXPECT_TRUE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\GAME_END.mp3");
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
}

TEST_F(GameFlow, WinnerResultGoesToTheChatAndTheResultWindow) {
  Play({0x01});
  SC_GAME_END end{};
  end.cbWinCard = 0x09;
  end.wProvideChair = 0;
  end.wWinChair = kMe;
  end.lGameScore[0] = -5;
  end.lGameScore[1] = 10;
  end.lGameScore[2] = -5;
  end.lPoints = 12;
  // Eye kinds count from zero, so 8 is 九. Jing slot 4 is also 九, and its budget of 2 covers both
  // eyes, which therefore show 0x19.
  end.WinLayout.cbEyeKinds[0] = end.WinLayout.cbEyeKinds[1] = 8;
  end.cbJingBudget[4] = 2;
  ASSERT_TRUE(t.Send(end));
  const tagHandResult& result = t.View().m_ScoreWindow.GetResult();
  EXPECT_EQ(result.cbWinner, kMe);
  EXPECT_EQ(std::int32_t{result.lPoints}, 12);  // packed fields are read by value
  EXPECT_EQ(result.HuLayout.cbEyeCards[0], 0x19);
  EXPECT_EQ(result.HuLayout.cbEyeCards[1], 0x19);
  EXPECT_EQ(t.View().m_cbUserAction[1], ACT_MAN);
  const auto& chat = t.dlg->GetChatLines();
  // The result is a heading followed by one line per chair, so at a table of three the heading is
  // the fourth line from the end.
  ASSERT_GE(chat.size(), 4u);
  EXPECT_STREQ(chat[chat.size() - 4].text, " 本局结束，成绩统计：");
  EXPECT_STREQ(chat.back().text, " 西家 ：-5");
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Tarnholm方言\\girl\\满.mp3");
}

TEST_F(GameFlow, NoticeRestartsTheScrollWithItsPeriod) {
  tagNoticeInfo notice{};
  notice.cbKind = 1;
  // The record was zeroed first, so the byte after the hundredth letter ends the text and the
  // length comes out as 100.
  std::memset(notice.szText, 'a', 100);
  std::strcpy(notice.szFaceName, "Arial");
  notice.dwScrollPeriod = 5000;
  ASSERT_TRUE(t.Send(notice));
  EXPECT_EQ(t.dlg->m_cbReceiveNotice, 1);
  EXPECT_EQ(t.View().m_nNoticeLength, 100);
  // One millisecond before the period ends nothing has moved, and the first step of 2 comes
  // exactly at 5000.
  t.host.RunFor(4999);
  EXPECT_EQ(t.View().m_nScrollPos, 0);
  t.host.RunFor(1);
  EXPECT_EQ(t.View().m_nScrollPos, 2);
  notice.cbKind = 2;
  notice.dwScrollPeriod = 10;
  ASSERT_TRUE(t.Send(notice));
  // At a period of 10 this wait would give several steps, while the first notice's 5000 is not yet
  // due again. An unchanged position shows that the second period was not taken over.
  t.host.RunFor(100);
  EXPECT_EQ(t.View().m_nScrollPos, 2) << "a notice of another kind changes nothing";
}

// A watcher's copy of the watched hand can drift from the server's: a plain
// card the copy no longer holds is still shown and no count goes below zero;
// a jing card with no jing of its kind left is refused with nothing changed.
TEST(WatcherTable, PlaysOfTheWatchedSeat) {
  const std::string table =
      "table kind=0 chairs=3\n"
      "seat 0 name=\"东家\"\nseat 1 name=\"玩家\"\nseat 2 name=\"西家\"\n"
      "me 1 watching=1 lookon=1\n"
      // Chair 1, the banker, is dealt straight into play: one 二, one 三, 五 五 五 and a jing 五.
      "message 99 0200000000000000 0100 00 0100 "
      "05050515232425292a2b21012227032808092c070a2606060204\n";
  struct Case {
    std::vector<BYTE> plays;
    std::string failure;  // empty: the table runs through
  };
  const Case cases[] = {
      {{0x02, 0x02}, ""},
      {{0x15, 0x15}, "line 8: the client refused message 101 (3 bytes)"},
      {{0x13}, "line 7: the client refused message 101 (3 bytes)"},
  };
  for (const Case& c : cases) {
    std::string plays;
    for (BYTE card : c.plays) {
      char line[32];
      std::snprintf(line, sizeof(line), "message 101 0100 %02x\n", card);
      plays += line;
    }
    SCOPED_TRACE(plays);
    apptest::TableRun run;
    // The script stops at the first message the client refuses. The status is then 1 and the
    // failure text names the line, but the dialog stays available for checking.
    const int status = run.PlayText(table + plays);
    CGameClientDlg* dlg = run.Dlg();
    ASSERT_NE(dlg, nullptr);
    if (c.failure.empty()) {
      EXPECT_EQ(status, 0) << run.Failure();
      EXPECT_EQ(dlg->m_cbCardIndex[1], 0) << "no 二 left, and not below zero";
      EXPECT_EQ(dlg->m_wOutCardUser, 1);
      EXPECT_EQ(dlg->m_cbOutCardData, 0x02);
      EXPECT_EQ(dlg->m_GameClientView.m_cbOutCard, 0x02) << "the play is shown";
      // Both plays come off the concealed count, 26 - 2 = 24, even though the copy of the hand had
      // a single 二 to give.
      EXPECT_EQ(dlg->m_cbConcealedCount[1], 24);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(run.Failure(), c.failure);
      EXPECT_EQ(dlg->m_cbJingCount[2], c.plays.size() == 2 ? 0 : 1) << "the jing 五 went with the first play";
      EXPECT_EQ(dlg->m_cbCardIndex[2], 1) << "the 三 is still held";
      // The refused play is the last one and takes nothing away: two plays leave 26 - 1 = 25, and
      // a single refused play leaves 26.
      EXPECT_EQ(dlg->m_cbConcealedCount[1], 26 - (c.plays.size() - 1));
    }
  }
}

// ---- hand arrangement and layouts ------------------------------------------------------------

TEST(HandArrangement, ThreesThenGroupsThenFives) {
  ClientHarness t;
  // 二 x3, 上 大 人, then 一 三 四 五 六 七 in kind order.
  ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x02, 0x02, 0x23, 0x24, 0x25, 0x01, 0x03, 0x04, 0x05, 0x06, 0x07}, 0)));
  // The three 二 and the group 上 大 人 are taken out first. The six cards left go in kind order into
  // columns of five, so 七 starts a new one.
  const auto columns = Columns(t);
  EXPECT_EQ(columns[0], (std::vector<BYTE>{0x02, 0x02, 0x02}));
  EXPECT_EQ(columns[1], (std::vector<BYTE>{0x23, 0x24, 0x25}));
  EXPECT_EQ(columns[2], (std::vector<BYTE>{0x01, 0x03, 0x04, 0x05, 0x06}));
  EXPECT_EQ(columns[3], (std::vector<BYTE>{0x07}));
  EXPECT_TRUE(columns[4].empty());
}

TEST(HandArrangement, GroupFormsFromWhatIsLeftAndJingComesFirst) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x23, 0x23, 0x24, 0x11, 0x01, 0x01}, 0)));
  const auto columns = Columns(t);
  // The jing 一 counts towards the three of its kind and is placed ahead of the plain copies.
  EXPECT_EQ(columns[0], (std::vector<BYTE>{0x11, 0x01, 0x01}));
  // With no 人 in the hand the group is incomplete, yet its cards still share a column, and the
  // second 上 stays with them.
  EXPECT_EQ(columns[1], (std::vector<BYTE>{0x23, 0x23, 0x24}));
}

TEST(HandArrangement, DrawnCardsGoRightFirst) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x01}, 0)));
  SC_SEND_CARD draw{};
  draw.cbCardCount = 1;
  draw.cbCardData[0] = 0x0A;
  draw.wCurrentChair = kMe;
  ASSERT_TRUE(t.Send(draw));
  // The drawn card goes to column 8 even though the columns next to the hand are empty, so a draw
  // does not disturb the arranged cards.
  EXPECT_EQ(Columns(t)[8], std::vector<BYTE>{0x0A});
  EXPECT_EQ(t.dlg->GetTimerChair(), kMe);
  EXPECT_TRUE(t.View().m_cbChooseCard);
}

TEST(HandArrangement, GatherMovesTheJingTwinOrNothing) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x01}, 0)));
  CCardColumn* col = t.View().m_Columns;
  const BYTE three[] = {0x05, 0x05, 0x05};
  // The scene put its one card here. Clearing the column leaves the 五 cards of columns 2 and 6 as
  // the whole hand.
  col[0].SetCards(nullptr, 0);
  col[2].SetCards(three, 3);
  const BYTE jing[] = {0x15};
  col[6].SetCards(jing, 1);
  t.dlg->GatherKindInColumn(ACT_CANG_FOUR, 0x05);
  // The fourth copy is a jing card although the plain 0x05 was asked for. Gathering matches by
  // kind, so the two forms count as the same card.
  EXPECT_EQ(ColumnCards(col[2]), (std::vector<BYTE>{0x05, 0x05, 0x05, 0x15}));
  EXPECT_TRUE(ColumnCards(col[6]).empty());

  // Nine cards with no 五 among them, so the kind is again held in columns 2 and 6 and the full
  // column is what changes the outcome.
  const BYTE nine[] = {1, 2, 3, 4, 6, 7, 8, 9, 10};
  col[0].SetCards(nine, 9);
  col[2].SetCards(three, 3);
  col[6].SetCards(jing, 1);
  t.dlg->GatherKindInColumn(ACT_CANG_FOUR, 0x05);
  EXPECT_EQ(ColumnCards(col[6]), std::vector<BYTE>{0x15}) << "column 0 is full: nothing moves";
}

TEST(WinLayout, SentenceMarksAndEyes) {
  ClientHarness t;
  // Kinds count from zero, so 0 begins at 一 and 10 at 0x21. The six entries not given are empty
  // weaves.
  const BYTE kinds[8] = {0, 10};
  const BYTE types[8] = {WEAVE_SENTENCE, WEAVE_SENTENCE};
  const BYTE eyes[2] = {8, 8};
  const BYTE weaveJing[8] = {};
  const BYTE budget[JING_SLOTS] = {1, 0, 0, 0, 2};
  tagHuLayout out{};
  t.dlg->BuildHuDisplay(kinds, types, eyes, weaveJing, budget, 0, out);
  // The six empty entries come first, the sentences after them.
  EXPECT_EQ(out.cbWeaveCount[0], 0);
  // The single jing 一 in the budget goes to the first sentence that needs a 一.
  EXPECT_EQ(std::vector<BYTE>(out.cbWeaveCards[6], out.cbWeaveCards[6] + 3), (std::vector<BYTE>{0x11, 0x02, 0x03}));
  // This sentence contains a 一 too, but the budget for it is already used up, so the plain 0x01 is
  // shown.
  EXPECT_EQ(std::vector<BYTE>(out.cbWeaveCards[7], out.cbWeaveCards[7] + 3), (std::vector<BYTE>{0x21, 0x01, 0x22}));
  EXPECT_EQ(out.cbEyeCards[0], 0x19);
  EXPECT_EQ(out.cbEyeCards[1], 0x19);
  EXPECT_EQ(budget[0], 1) << "the caller's budget is not spent";
}

// ---- requests, countdowns, trustee -------------------------------------------------------------

TEST(Requests, TrusteeAndTurnCountdownPlayTheBottomCardOfTheRightMostColumn) {
  for (bool trustee : {true, false}) {
    ClientHarness t;
    // The three 二 form the first column and the rest becomes 四 then 八, so the card to be played is
    // 0x08.
    ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x02, 0x02, 0x08, 0x04}, kMe)));
    if (trustee) t.dlg->SendMessage(IDM_TRUSTEE_ON, 0, 0);
    EXPECT_EQ(t.View().m_btTrusteeOff.IsWindowVisible(), trustee);
    t.host.RunFor(trustee ? 1000 : 20000);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(1, {0x08})}) << "trustee " << trustee;
    // The client gives up the turn and shows the card as soon as it sends the request, without
    // waiting for the server's answer.
    EXPECT_EQ(t.dlg->m_wCurrentUser, INVALID_CHAIR);
    EXPECT_EQ(t.View().m_nOutCardSeat, 1);
  }
}

TEST(Requests, CountdownPassDuringAClaimClearsWhatIsPending) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x03, 0x03}, 0)));
  ASSERT_TRUE(t.Send(SC_OUT_CARD{0, 0x03}));
  SC_OPERATE_NOTIFY offer{};
  // The win is asked first and the claim is kept back, so two answers are outstanding when the
  // countdown ends.
  offer.cbOffer = ACT_MAN | ACT_DUI;
  offer.cbCardData = 0x03;
  ASSERT_TRUE(t.Send(offer));
  EXPECT_EQ(t.dlg->m_cbPendingOffer, ACT_DUI);
  t.host.RunFor(20000);
  // Running out of time passes both at once with a single request. Moving on to the claim, as
  // declining by hand does, would open a window that no countdown closes.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(3, {0, 0})});
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible()) << "no claim window left open without a countdown";
  EXPECT_EQ(t.dlg->m_cbPendingOffer, 0);
  EXPECT_EQ(t.dlg->GetTimerChair(), INVALID_CHAIR);
}

TEST(Requests, TrusteePassesOffersAtOnce) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x03, 0x03}, 0)));
  t.dlg->SendMessage(IDM_TRUSTEE_ON, 0, 0);
  SC_OPERATE_NOTIFY offer{};
  offer.cbOffer = ACT_DUI;
  offer.cbCardData = 0x03;
  ASSERT_TRUE(t.Send(offer));
  // No time is run before this check: the pass must go out while the offer is being handled.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(3, {0, 0})});
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
}

TEST(Requests, DecliningAWinOnTheOwnDrawFallsBackToTheDeclaration) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x04, 0x04, 0x04, 0x04, 0x01}, 0)));
  SC_SEND_CARD draw{};
  draw.cbCardCount = 1;
  draw.cbCardData[0] = 0x09;
  draw.cbOffer = ACT_MAN | ACT_CANG_FOUR;
  draw.wCurrentChair = kMe;
  ASSERT_TRUE(t.Send(draw));
  EXPECT_TRUE(t.View().m_HuWindow.IsWindowVisible());
  // Declining the win brings up the declaration and sends nothing. The same message sent again
  // below then answers the declaration, and that is what sends the pass.
  t.dlg->SendMessage(IDM_OPERATE, 0x800000, 0);
  EXPECT_TRUE(t.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_TRUE(t.requests.empty());
  t.dlg->SendMessage(IDM_OPERATE, 0x800000, 0);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(3, {0, 0})});
}

TEST(Requests, JingCardWithoutBudgetStaysInTheHandWithTheTurn) {
  ClientHarness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x01, 0x01, 0x11}, kMe)));
  // The column still shows a jing 一 while the count says there is none, which makes the dialog
  // refuse the play.
  t.dlg->m_cbJingCount[0] = 0;  // the budget is spent
  CCardColumn& column = t.View().m_Columns[0];
  ASSERT_EQ(column.GetCard(0), 0x11);
  // The card is already out of its column when the play message arrives, so a refusal has to put
  // it back. Otherwise it would be missing from the hand while the turn is still the player's.
  column.RemoveCardAt(0);
  t.dlg->SendMessage(IDM_OUT_CARD, 0x11, 0x11);
  EXPECT_TRUE(t.requests.empty());
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  int jing = 0;
  for (const auto& cards : Columns(t)) jing += static_cast<int>(std::count(cards.begin(), cards.end(), 0x11));
  EXPECT_EQ(jing, 1) << "the card is back in the hand";
  // A plain card plays.
  column.RemoveCardAt(0);
  t.dlg->SendMessage(IDM_OUT_CARD, 0x01, 0x01);
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(1, {0x01})});
}

TEST(Requests, StartCountdownRunningOut) {
  {
    ClientHarness t(TableOptions{.watching = true});
    // Gives the start countdown to the player's chair at a watcher's table. When it runs out the
    // window must stay open, as a watcher has no seat to lose.
    t.dlg->SetGameTimer(kMe, IDI_START_GAME, 1);
    t.host.RunFor(1500);
    EXPECT_TRUE(t.dlg->GetSafeHwnd() != nullptr);
  }
  {
    ClientHarness t;
    t.app->m_pMainWnd = nullptr;  // closing must not end the test program's loop
    ASSERT_TRUE(t.Scene(tagSceneFree{0, INVALID_CHAIR}));
    // The countdown is 20 seconds long, and the warning sounds when 5 of them are left.
    t.host.RunFor(15000);
    EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\GAME_WARN.mp3");
    t.host.RunFor(5000);
    // The closing is carried out through messages, so they are pumped before the window handle is
    // checked.
    t.host.Pump();
    EXPECT_FALSE(t.dlg->GetSafeHwnd()) << "the client closed itself";
  }
}

TEST(Requests, StartSendsReadyOrSwitchesTable) {
  for (WORD kind : {0, 4}) {
    ClientHarness t(TableOptions{.tableKind = kind});
    ASSERT_TRUE(t.Scene(PlayScene({0x01}, 0)));
    t.dlg->SendMessage(IDM_START, 0, 0);
    const SentRequest expected{kind == 4 ? SentRequest::kSwitch : SentRequest::kReady, 0, {}};
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{expected});
    // Starting again clears the old hand at once, before the server has answered the request.
    EXPECT_EQ(t.dlg->m_wBankerUser, INVALID_CHAIR);
    EXPECT_EQ(t.dlg->m_cbCardIndex[0], 0);
  }
}

TEST(Requests, CardFaceButtonsSwitchTheSetOnce) {
  ClientHarness t;
  t.dlg->SendMessage(IDM_CARD_FACE_B, 0, 0);
  EXPECT_EQ(t.dlg->m_cbCardFaceSet, 1);
  t.dlg->SendMessage(IDM_CARD_FACE_B, 0, 0);
  EXPECT_EQ(t.dlg->m_cbCardFaceSet, 1);
  t.dlg->SendMessage(IDM_CARD_FACE_A, 0, 0);
  EXPECT_EQ(t.dlg->m_cbCardFaceSet, 0);
}

// ---- voices and options -------------------------------------------------------------------

TEST(Voices, FolderByDialectAndGender) {
  // Genders by chair: 2 speaks from the girl folder and 1 from the boy folder.
  ClientHarness t(TableOptions{.genders = {2, 2, 1}});
  ASSERT_TRUE(t.Scene(PlayScene({0x01}, 0)));
  t.dlg->m_nNativeVoice = 0;
  ASSERT_TRUE(t.Send(SC_OUT_CARD{0, 0x13}));
  // A jing card is spoken by its plain name, so 0x13 uses the same file as 0x03.
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Quillby方言\\girl\\三.mp3");
  t.dlg->PlayActionVoice(ACT_CANG_FIVE);
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Quillby方言\\girl\\藏.mp3");
  t.dlg->PlayActionVoice(0x81);
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Quillby方言\\girl\\") << "several bits speak nothing";
  const std::size_t played = t.dlg->m_PlayedFiles.size();
  // No action means no sound at all, unlike the mixed value above, which still adds an entry with
  // no file name.
  t.dlg->PlayActionVoice(0);
  EXPECT_EQ(t.dlg->m_PlayedFiles.size(), played);
  ASSERT_TRUE(t.Send(SC_OUT_CARD{2, 0x24}));
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Quillby方言\\boy\\大.mp3");
}

// Gives an empty string when the file cannot be opened, so a profile that was not created compares
// equal to "".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Options, CancelWritesNothingAndOkWritesBoth) {
  ClientHarness t;
  // The options dialog is modal and does not return until it is answered, so the answer is queued
  // before it is shown.
  t.host.AnswerNextModal(IDCANCEL);
  t.dlg->ShowGameOptions();
  EXPECT_EQ(ReadFile(t.profile), "");

  // Confirm with music on and the Quillby dialect.
  t.host.AnswerNextModal([&](HWND dialog) {
    CheckDlgButton(dialog, IDC_BACK_MUSIC, BST_CHECKED);
    CheckRadioButton(dialog, IDC_NATIVE_VOICE, IDC_MANDARIN_VOICE, IDC_MANDARIN_VOICE);
    CheckDlgButton(dialog, IDC_RECEIVE_NOTICE, BST_CHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->m_nNativeVoice, 0);
  EXPECT_EQ(t.dlg->m_nBackMusic, 1);
  EXPECT_TRUE(t.dlg->IsMusicPlaying());
  EXPECT_EQ(t.View().m_cbNoticeShown, 1);
  // The default passed here is the opposite of the expected value, so a missing entry would give 1
  // and fail. The music entry below is read with 0 for the same reason.
  EXPECT_EQ(t.app->GetProfileInt("GlobalOption", "PlayNativeSound0", 1), 0u);
  EXPECT_EQ(t.app->GetProfileInt("GameOption", "nBeiJingYinYue", 0), 1u);

  // Music off and on again restarts the tune.
  t.host.AnswerNextModal([&](HWND dialog) {
    CheckDlgButton(dialog, IDC_BACK_MUSIC, BST_UNCHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_FALSE(t.dlg->IsMusicPlaying());
  // Music has to start again after it was stopped by the same dialog, so this is a different case
  // from turning it on for the first time.
  t.host.AnswerNextModal([&](HWND dialog) {
    CheckDlgButton(dialog, IDC_BACK_MUSIC, BST_CHECKED);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_TRUE(t.dlg->IsMusicPlaying());
}

// The dialect choices are radio buttons, drawn round; the sound switches stay
// square check boxes.
TEST(Options, DialectChoicesAreRoundRadioButtons) {
  ClientHarness t;
  const std::string png = t.profile + ".png";
  gdi::Surface radio, check;
  t.host.AnswerNextModal([&](HWND dialog) {
    ::UpdateWindow(dialog);
    EXPECT_TRUE(t.host.WritePng(::GetDlgItem(dialog, IDC_NATIVE_VOICE), png));
    // The same file is used for both pictures, so the first must be loaded before the second is
    // written over it.
    gdi::LoadPng(png.c_str(), &radio);
    EXPECT_TRUE(t.host.WritePng(::GetDlgItem(dialog, IDC_SOUND_EFFECT), png));
    gdi::LoadPng(png.c_str(), &check);
    return IDCANCEL;
  });
  t.dlg->ShowGameOptions();
  // The box is centred with (height - 13) / 2, which has to stay positive for the pixel positions
  // below. At a height of 21 the box starts at row 4 and its centre is row 10.
  ASSERT_GT(radio.height, 13);
  ASSERT_GT(check.height, 13);
  // The 13-pixel box, centred in the height: a round one leaves its corners to
  // the face, a square one frames them.
  const auto corner = [](const gdi::Surface& s) { return s.At(0, (s.height - 13) / 2); };
  // The top right pixel lies outside the box, so it gives the background colour to compare with.
  const auto face = [](const gdi::Surface& s) { return s.At(s.width - 1, 0); };
  EXPECT_EQ(corner(radio), face(radio));
  EXPECT_NE(corner(check), face(check));
  // The chosen dialect carries its dot.
  EXPECT_EQ(gdi::ColorrefFromPixel(radio.At(6, (radio.height - 13) / 2 + 6)), RGB(0, 0, 0));
}

}  // namespace
}  // namespace fenrow
