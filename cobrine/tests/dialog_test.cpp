// The two-bie-zi dialog through the frame on the headless host and virtual
// time: the build's record sizes, the five-byte answers and the bie-zi slots,
// claim rows answering with their bie-zi count, plays that wait for the
// server, trustee on the server, the countdown that never plays, the move-flag
// walk, the game end and its result window, the two bie-zi kinds in the win
// layouts, the drag without drop cursors and the demo hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cobrine/app/GameClientDlg.h"
#include "common/testing/Canvas.h"
#include "common/ui/OutlinedText.h"
#include "fenrow/tests/ClientHarness.h"
#include "fenrow/tests/FindDrawn.h"
#include "platform/skin/SkinControls.h"
#include "fenrow/tests/Scenes.h"
#include "win/surface.h"

namespace fenrow {
namespace {

using apptest::Data;
using apptest::SentRequest;
using apptest::TableOptions;
using cobrine::CGameClientDlg;
using cobrine::TwoBieZiBuild;
using Harness = apptest::TClientHarness<CGameClientDlg>;
using Scene = TScenePlay<TwoBieZiBuild>;

// The player of these tests sits on chair 1. Per-chair arrays in the records are indexed with it,
// and the trustee answers carry it as their chair.
constexpr WORD kMe = 1;
// Marks a free bie-zi slot or a missing kind. It has to be written explicitly, because a zeroed
// record holds 0, and kinds count from 0 (card 0x03 is kind 2, card 0x05 is kind 4).
constexpr BYTE NONE = 0xFF;

// A play scene of this build: no bie-zi kinds in its layout, the player's
// slots `s0`, `s1`, nobody in trustee.
Scene PlayScene(const std::vector<BYTE>& hand, WORD current, BYTE s0 = NONE, BYTE s1 = NONE) {
  // The shared helper builds the hand and the turn; the fields that only this build has are then
  // overwritten, so a test states just the slots it cares about.
  Scene r = apptest::PlayScene<TwoBieZiBuild>(hand, current);
  r.HuOffer.cbBieZiKinds[0] = r.HuOffer.cbBieZiKinds[1] = NONE;
  r.cbBieZiSlots[0] = s0;
  r.cbBieZiSlots[1] = s1;
  return r;
}

// Gives the raw bytes of a record as the dialog receives them. The whole record is copied first
// and the copy is then cut, or padded with zeros, to `size`; that order keeps memcpy inside the
// record and lets a test send a length the dialog must refuse.
template <class T>
std::vector<BYTE> Bytes(const T& record, std::size_t size = sizeof(T)) {
  // The buffer starts at the full record size even when fewer bytes are wanted, since the memcpy
  // below always writes sizeof(T) bytes.
  std::vector<BYTE> bytes(sizeof(T));
  std::memcpy(bytes.data(), &record, sizeof(T));
  bytes.resize(size);
  return bytes;
}

// Keeps the order of the column, so comparing with a list checks both which cards are there and
// how they are stacked.
std::vector<BYTE> Cards(const CCardColumn& column) {
  std::vector<BYTE> cards;
  for (int i = 0; i < column.GetCardCount(); ++i) cards.push_back(column.GetCard(i));
  return cards;
}

// Counts over the whole hand, so the result does not depend on the column a card was sorted into.
// The tests use it to show that a card left exactly once or not at all.
int CountInColumns(const CGameClientView& view, BYTE card) {
  int n = 0;
  for (const CCardColumn& column : view.m_Columns) {
    const auto cards = Cards(column);
    n += static_cast<int>(std::count(cards.begin(), cards.end(), card));
  }
  return n;
}

// Puts exactly these cards into the columns (the rest empty).
void SetColumns(Harness& t, const std::vector<std::pair<int, std::vector<BYTE>>>& columns) {
  // All columns are emptied first, so cards the scene laid out cannot remain beside the given
  // ones. Only the columns change; the counts in m_cbCardIndex still come from the scene, so the
  // cards passed in should be the same hand.
  for (CCardColumn& column : t.View().m_Columns) column.SetCards(nullptr, 0);
  for (const auto& [i, cards] : columns) t.View().m_Columns[i].SetCards(cards.data(), static_cast<BYTE>(cards.size()));
}

// A game end in which nobody won. The chairs and bie-zi kinds need their own empty values, because
// the 0 left by the zeroed record would name chair 0 and kind 0. Tests fill in a winner and scores
// where they need them.
TGameEnd<TwoBieZiBuild> GameEnd() {
  TGameEnd<TwoBieZiBuild> end{};
  end.wProvideChair = end.wWinChair = INVALID_CHAIR;
  end.WinLayout.cbBieZiKinds[0] = end.WinLayout.cbBieZiKinds[1] = NONE;
  return end;
}

// ---- records --------------------------------------------------------------------------------

TEST(TwoBieZiRecords, ScenesCarrySlotsAndTrusteeAndOnlyTheirSizesAreTaken) {
  Harness t;
  Scene scene = PlayScene({0x03, 0x03, 0x31, 0x31}, 0, 2, NONE);
  scene.cbTrustee[kMe] = 1;
  // Neither length equals the 364 bytes of this build's play scene, so both must be refused before
  // any field is taken; the checks after the loop look for a changed status or trustee flag.
  for (std::size_t size : {357u, 359u}) {
    const auto bytes = Bytes(scene, size);
    EXPECT_FALSE(t.dlg->OnGameScene(GS_PLAYING, false, bytes.data(), static_cast<WORD>(size))) << size;
  }
  EXPECT_EQ(t.dlg->GetGameStatus(), GS_FREE) << "nothing changed";
  EXPECT_EQ(t.dlg->m_cbTrustee, 0);
  const auto bytes = Bytes(scene);
  ASSERT_EQ(bytes.size(), 364u);
  // The size is written as a number on purpose here: together with the size check above it pins
  // the record layout, which sizeof alone would let drift.
  ASSERT_TRUE(t.dlg->OnGameScene(GS_PLAYING, false, bytes.data(), 364));
  EXPECT_EQ(t.dlg->m_BieZi.slots.cbSlot[0], 2);
  EXPECT_EQ(t.dlg->m_BieZi.slots.cbSlot[1], NONE);
  // Slots (2, NONE) count as one filled slot, so the counter is derived from the slots that hold a
  // kind.
  EXPECT_EQ(t.dlg->m_BieZi.slots.cbFilled, 1);
  EXPECT_EQ(t.dlg->m_cbTrustee, 1) << "byte 361 + chair";
  EXPECT_TRUE(t.View().m_btTrusteeOff.IsWindowVisible());
  EXPECT_FALSE(t.View().m_btTrusteeOn.IsWindowVisible());
  // A trustee byte of 0 restores it off; any other value leaves it.
  scene.cbTrustee[kMe] = 7;
  // The first scene left the flag at 1, so reading 0 now shows that the scene cleared it and that
  // a byte of 7 is not taken as on.
  ASSERT_TRUE(t.Scene(scene));
  EXPECT_EQ(t.dlg->m_cbTrustee, 0) << "the play scene starts from off";
  t.dlg->m_cbTrustee = 1;
  scene.cbTrustee[kMe] = 0;
  ASSERT_TRUE(t.Scene(scene));
  EXPECT_EQ(t.dlg->m_cbTrustee, 0);
  EXPECT_TRUE(t.View().m_btTrusteeOn.IsWindowVisible());

  TOperateResult<TwoBieZiBuild> result{};
  result.wOperateChair = 0;
  // The operate result is brought to ten bytes, which is not the size command 104 takes in this
  // build, so the dialog must refuse it.
  const auto ten = Bytes(result, 10);
  EXPECT_FALSE(t.dlg->OnGameCommand(104, ten.data(), 10));
}

// ---- answers --------------------------------------------------------------------------------

TEST(TwoBieZiAnswers, FiveByteAnswersRecordTheSlots) {
  // Each case starts from a hand and two slots, sends the operate message a claim row would send,
  // and checks both the bytes that go to the server and the slots the dialog records for itself.
  const struct Case {
    const char* what;
    std::vector<BYTE> hand;
    BYTE s0, s1;
    WPARAM action;
    LPARAM row;  // (bie-zi count << 16) | card
    // In order: the action, the card, the kind the bie-zi cards stand for or NONE, how many of
    // them are used, and a last byte that is 1 in the case where slots already taken move to a new
    // kind. Row 0x10003 is one bie-zi card with card 0x03, which gives {0x10, 0x03, 2, 1, 0}.
    std::vector<BYTE> sent;
    // The slots expected afterwards. A free slot is filled first: with (4, NONE) and a row
    // claiming two, the answer still says 2, but only the free slot takes kind 2, giving (4, 2).
    // With (2, 2) there is no free slot, so both change to 4.
    BYTE slot0, slot1, filled;
  } cases[] = {
      {"a pass", {0x03, 0x31}, NONE, NONE, 0, 0, {0, 0, NONE, 0, 0}, NONE, NONE, 0},
      {"a four of 三 from a row with one bie-zi card, one held",
       {0x03, 0x03, 0x03, 0x31}, NONE, NONE, 0x10, 0x10003, {0x10, 0x03, 2, 1, 0}, 2, NONE, 1},
      {"both standing for 三, a five of 五 from a row with two: they move",
       {0x05, 0x05, 0x05, 0x31, 0x31}, 2, 2, 0x20, 0x20005, {0x20, 0x05, 4, 2, 1}, 4, 4, 2},
      {"slots (4, free) and a row claiming two: no third slot",
       {0x03, 0x03, 0x31, 0x31}, 4, NONE, 0x10, 0x20003, {0x10, 0x03, 2, 2, 0}, 4, 2, 2},
      {"a four of 二 names nothing", {0x02, 0x02, 0x02, 0x02, 0x31}, NONE, NONE, 0x10, 0x02,
       {0x10, 0x02, NONE, 0, 0}, NONE, NONE, 0},
  };
  for (const Case& c : cases) {
    // A new harness for each case, because the slots recorded by one answer would otherwise carry
    // over into the next.
    Harness t;
    ASSERT_TRUE(t.Scene(PlayScene(c.hand, kMe, c.s0, c.s1))) << c.what;
    // Requests sent while the scene was set up are dropped, so the comparison below sees the
    // answer alone.
    t.TakeRequests();
    t.dlg->SendMessage(IDM_OPERATE, c.action, c.row);
    EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(3, c.sent)}) << c.what;
    const cobrine::BieZiSlots& slots = t.dlg->m_BieZi.slots;
    EXPECT_EQ(slots.cbSlot[0], c.slot0) << c.what;
    EXPECT_EQ(slots.cbSlot[1], c.slot1) << c.what;
    EXPECT_EQ(slots.cbFilled, c.filled) << c.what;
  }
}

TEST(TwoBieZiAnswers, AClaimRowAnswersWithItsBieZiCount) {
  Harness t;
  TSceneOpening<TwoBieZiBuild> r{};
  r.wBankerChair = 0;
  r.wCurrentChair = kMe;
  // Three of 0x03 and two bie-zi cards (0x31) allow a four in two ways, 3 + 1 or 2 + 2, and each
  // way gets its own claim row.
  const BYTE hand[] = {0x03, 0x03, 0x03, 0x31, 0x31, 0x02};
  r.cbHandCardCount = sizeof(hand);
  std::memcpy(r.cbHandCardData, hand, sizeof(hand));
  // The concealed count of the player's chair has to agree with the hand given above.
  r.cbConcealedCount[1] = sizeof(hand);
  // Filled with NONE for every chair, as a zeroed list would read as declared fours and fives of
  // kind 0.
  std::memset(r.cbFourKinds, NONE, sizeof(r.cbFourKinds));
  std::memset(r.cbFiveKinds, NONE, sizeof(r.cbFiveKinds));
  r.wActionChair = kMe;
  r.cbActionMask = ACT_CANG_FOUR;
  r.HuOffer.cbBieZiKinds[0] = r.HuOffer.cbBieZiKinds[1] = NONE;
  r.cbBieZiSlots[0] = r.cbBieZiSlots[1] = NONE;
  ASSERT_TRUE(t.Scene(r));
  CClaimWindow& claim = t.View().m_ClaimWindow;
  ASSERT_TRUE(claim.IsWindowVisible());
  ASSERT_EQ(claim.GetRowCount(), 2) << "三 with one and with two bie-zi cards";
  EXPECT_EQ(claim.RowBieZi(0), 1);
  EXPECT_EQ(claim.RowBieZi(1), 2);
  t.TakeRequests();
  // The y position is 11 for the top of the rows, 56 for one row and 20 into the next, so 87 lands
  // in the second row, the one with two bie-zi cards.
  t.host.MouseMove(claim, 40, 11 + 56 + 20);
  t.host.Click(claim, 40, 11 + 56 + 20);
  t.host.Pump();
  // During the opening the answer goes out as request 2, while the play-scene answers above use
  // request 3; the five bytes have the same layout. The fourth byte is the count of the clicked
  // row.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(2, {0x10, 0x03, 2, 2, 0})});
  EXPECT_EQ(t.dlg->m_BieZi.slots.cbFilled, 2);
}

// ---- playing ---------------------------------------------------------------------------------

TEST(TwoBieZiPlay, ARightClickAsksAndTheCardLeavesOnConfirmation) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x02, 0x04, 0x06}, kMe)));
  // Card 0x02 is put into columns 3 and 7, so the test can tell which of the two copies is taken
  // away later.
  SetColumns(t, {{3, {0x02}}, {7, {0x02, 0x04}}, {8, {0x06}}});
  // Opens the play flags of the columns; without them the click would not ask for a play.
  t.dlg->EnableOutCard();
  t.TakeRequests();
  CCardColumn& column = t.View().m_Columns[7];
  t.host.MouseMove(column, 10, 5);
  t.host.Click(column, 10, 5, 1);
  // Lets the posted messages run, so the request has been sent before it is read.
  t.host.Pump();
  // The click only asks. The columns and the hand counts stay as they are until the server
  // confirms the play.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(1, {0x02})});
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x02, 0x04})) << "the card stays";
  EXPECT_EQ(t.dlg->m_cbCardIndex[1], 2);
  for (const CCardColumn& c : t.View().m_Columns) EXPECT_EQ(c.IsPlayAllowed(), 0);
  // Sent straight to the dialog, so this checks that the dialog itself refuses a second play and
  // does not rely on the columns' cleared flags.
  t.dlg->SendMessage(IDM_OUT_CARD, 0x04, 0x04);
  EXPECT_TRUE(t.TakeRequests().empty()) << "once a turn";

  // The server's message is what removes the card. The copy in column 7 goes and the one in column
  // 3 stays, and the count for 0x02 drops from 2 to 1.
  ASSERT_TRUE(t.Send(TOutCard<TwoBieZiBuild>{kMe, 0x02}));
  EXPECT_EQ(Cards(column), (std::vector<BYTE>{0x04})) << "from the right-most column holding it";
  EXPECT_EQ(Cards(t.View().m_Columns[3]), (std::vector<BYTE>{0x02}));
  EXPECT_EQ(t.dlg->m_cbCardIndex[1], 1);
  EXPECT_EQ(t.dlg->m_cbOutCardData, 0x02);
}

TEST(TwoBieZiPlay, OffTurnClicksSendNothing) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x04}, 0)));
  t.TakeRequests();
  CCardColumn& column = t.View().m_Columns[0];
  ASSERT_GT(column.GetCardCount(), 0);
  t.host.MouseMove(column, 10, 5);
  t.host.Click(column, 10, 5, 1);
  t.host.Pump();
  // The same play is also tried past the column, so both ways in are checked while chair 0 has the
  // turn.
  t.dlg->SendMessage(IDM_OUT_CARD, 0x02, 0x02);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_EQ(CountInColumns(t.View(), 0x02), 1);
}

TEST(TwoBieZiPlay, AJingCardWithNoJingLeftChangesNothing) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x11, 0x02}, kMe)));
  // Makes the dialog's jing count disagree with the hand on purpose, so that the play below cannot
  // be carried out.
  t.dlg->m_cbJingCount[0] = 0;
  const BYTE concealed = t.dlg->m_cbConcealedCount[kMe];
  // The message is refused as a whole: the turn, the last played card, the concealed count and the
  // columns must all keep their values, so the test must hold before any of them is written.
  EXPECT_FALSE(t.Send(TOutCard<TwoBieZiBuild>{kMe, 0x11}));
  EXPECT_EQ(t.dlg->m_wCurrentUser, kMe);
  EXPECT_EQ(t.dlg->m_cbOutCardData, 0);
  EXPECT_EQ(t.dlg->m_cbConcealedCount[kMe], concealed);
  EXPECT_EQ(CountInColumns(t.View(), 0x11), 1);
}

TEST(TwoBieZiPlay, AWatcherSeesTheCardLeaveOnce) {
  Harness t(TableOptions{.watching = true});
  ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x02, 0x04}, kMe), true));
  ASSERT_EQ(CountInColumns(t.View(), 0x02), 2);
  // A watcher sent no request beforehand, so the removal rests on the server's message alone. One
  // of the two copies goes, and nothing is sent back.
  ASSERT_TRUE(t.Send(TOutCard<TwoBieZiBuild>{kMe, 0x02}));
  EXPECT_EQ(CountInColumns(t.View(), 0x02), 1);
  EXPECT_TRUE(t.TakeRequests().empty());
}

// ---- trustee and the countdown ----------------------------------------------------------------

TEST(TwoBieZiTrustee, OnTheServerOffersAreIgnored) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x06, 0x06, 0x02}, 0)));
  t.TakeRequests();
  t.dlg->SendMessage(IDM_TRUSTEE_ON, 0, 0);
  // The chair travels as two bytes, low byte first, followed by the flag: 01 00 is chair 1 and the
  // last 01 turns trustee on.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(4, {0x01, 0x00, 0x01})});
  TOperateNotify<TwoBieZiBuild> offer{};
  // The hand holds a pair of 0x06, so outside trustee this offer would be one the player could
  // take.
  offer.cbOffer = ACT_DUI;
  offer.cbCardData = 0x06;
  ASSERT_TRUE(t.Send(offer));
  EXPECT_FALSE(t.View().m_ClaimWindow.IsWindowVisible());
  // Longer than the 20-second countdown, so an answer sent when the time runs out would show up
  // here as well.
  t.host.RunFor(25000);
  EXPECT_TRUE(t.TakeRequests().empty()) << "the server answers";
}

TEST(TwoBieZiTrustee, TheEchoShowsTheButtonOfItsFlag) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x02}, 0)));
  CGameClientView& view = t.View();
  // The record names the chair and then the flag. A flag for chair 0 must not touch the player's
  // own state.
  ASSERT_TRUE(t.Send(cobrine::SC_TRUSTEE{{0, 1}}));
  EXPECT_EQ(t.dlg->m_cbTrustee, 0) << "another chair";
  ASSERT_TRUE(t.Send(cobrine::SC_TRUSTEE{{kMe, 1}}));
  EXPECT_EQ(t.dlg->m_cbTrustee, 1);
  EXPECT_TRUE(view.m_btTrusteeOff.IsWindowVisible());
  EXPECT_FALSE(view.m_btTrusteeOn.IsWindowVisible());
  t.TakeRequests();
  t.host.Click(view.m_btTrusteeOff, 5, 5);
  t.host.Pump();
  // The off button sends flag 0 and clears the local flag at once; the test does not wait for the
  // server's echo before checking it.
  EXPECT_EQ(t.TakeRequests(), std::vector<SentRequest>{Data(4, {0x01, 0x00, 0x00})});
  EXPECT_EQ(t.dlg->m_cbTrustee, 0);
  // Switched on and off again by the server alone, to show that the echo by itself is enough to
  // swap the two buttons.
  ASSERT_TRUE(t.Send(cobrine::SC_TRUSTEE{{kMe, 1}}));
  ASSERT_TRUE(t.Send(cobrine::SC_TRUSTEE{{kMe, 0}}));
  EXPECT_EQ(t.dlg->m_cbTrustee, 0);
  EXPECT_TRUE(view.m_btTrusteeOn.IsWindowVisible()) << "off shows the on button";
  EXPECT_FALSE(view.m_btTrusteeOff.IsWindowVisible());
}

TEST(TwoBieZiTrustee, TheCountdownWarnsAndNeverPlays) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x04}, kMe)));
  t.dlg->EnableOutCard();
  t.TakeRequests();
  t.host.RunFor(16000);  // 4 seconds left
  ASSERT_FALSE(t.dlg->m_PlayedFiles.empty());
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\GAME_WARN.mp3");
  // Brings the run to 26 seconds in all, well past the end of the countdown, which was at 4 after
  // 16 seconds.
  t.host.RunFor(10000);
  EXPECT_TRUE(t.TakeRequests().empty()) << "no card played at 0";
  EXPECT_EQ(CountInColumns(t.View(), 0x02), 1);
  EXPECT_EQ(t.View().m_Columns[0].IsPlayAllowed(), 1) << "the countdown leaves the play flags";

  // In trustee the first tick closes the offer windows and sends nothing.
  Harness u;
  ASSERT_TRUE(u.Scene(PlayScene({0x02}, kMe)));
  // Set directly and not through the message, so that no trustee request is sent and the window is
  // not closed by the switch itself.
  u.dlg->m_cbTrustee = 1;
  // No offer has come in, so the window is opened by hand; whatever closes it within the next 1.5
  // seconds is the countdown tick.
  u.View().m_ClaimWindow.ShowWindow(SW_SHOW);
  u.TakeRequests();
  u.host.RunFor(1500);
  EXPECT_FALSE(u.View().m_ClaimWindow.IsWindowVisible());
  EXPECT_TRUE(u.TakeRequests().empty());
}

// ---- declarations ------------------------------------------------------------------------------

TEST(TwoBieZiDeclarations, AFiveWithTheMoveFlagTakesOverTheDeclaringChairsFour) {
  Harness t;
  // Slot 6 stands for card 0x07, of which the player holds four. This gives the player a four that
  // a walk over the wrong list would remove.
  ASSERT_TRUE(t.Scene(PlayScene({0x07, 0x07, 0x07, 0x07, 0x31}, 0, 6, NONE)));
  t.dlg->m_FourKinds.Append(6);  // the player's four of 七
  CGameClientView& view = t.View();
  // Sends one declaration as the server would. The move flag decides whether a five replaces an
  // earlier four of the same chair or counts as new.
  auto declare = [&](WORD chair, BYTE action, BYTE card, BYTE move) {
    TOperateResult<TwoBieZiBuild> r{};
    r.wOperateChair = chair;
    r.cbAction = action;
    r.cbCardData = card;
    r.cbMoveFlag = move;
    return t.Send(r);
  };
  // The counters are kept by view position, while the records name chairs, so the chair is
  // converted once here.
  const WORD right = t.dlg->SwitchViewChairID(0);
  ASSERT_TRUE(declare(0, ACT_CANG_FOUR, 0x03, 0));
  EXPECT_EQ(view.m_cbDeclareCount[right], 1);
  // Chair 0's five of 七 without the flag: not its four (the player's 七 is not its own).
  ASSERT_TRUE(declare(0, ACT_CANG_FIVE, 0x07, 0));
  // A four counts 1 and a new five counts 2, so the total goes from 1 to 3.
  EXPECT_EQ(view.m_cbDeclareCount[right], 3);
  EXPECT_TRUE(t.dlg->m_FourKinds.Contains(6)) << "the player's list is not walked";
  // With the flag the first entry of chair 0's own list goes.
  ASSERT_TRUE(declare(0, ACT_CANG_FIVE, 0x05, 1));
  // A five that takes over a four adds only the difference of 1, from 3 to 4, and the four leaves
  // the chair's list. The cards differ (0x03 and 0x05): the flag takes the first entry and does
  // not look for a matching kind.
  EXPECT_EQ(view.m_cbDeclareCount[right], 4);
  EXPECT_EQ(t.dlg->m_SeatFourKinds[0].cbCount, 0);
  EXPECT_TRUE(t.dlg->m_FourKinds.Contains(6));
  // The player's five of 五 with the flag takes over his four of 七.
  const WORD me = t.dlg->SwitchViewChairID(kMe);
  // The value before the message is kept, so the check is on the step of 1 and not on a total that
  // the scene may have influenced.
  const BYTE before = view.m_cbDeclareCount[me];
  ASSERT_TRUE(declare(kMe, ACT_CANG_FIVE, 0x05, 1));
  EXPECT_EQ(view.m_cbDeclareCount[me], before + 1);
  EXPECT_EQ(t.dlg->m_FourKinds.cbCount, 0);

  // The opening declaration (124) walks the same way.
  TOpeningResult<TwoBieZiBuild> opening{};
  // Chair 2 has declared nothing so far, so its counter and its list start empty.
  opening.wOperateChair = 2;
  opening.wNextChair = 0;
  opening.cbNextOffer = ACT_CANG_FOUR;
  opening.cbAction = ACT_CANG_FOUR;
  opening.cbCardData = 0x03;
  ASSERT_TRUE(t.Send(opening));
  opening.cbAction = ACT_CANG_FIVE;
  opening.cbCardData = 0x05;
  opening.cbMoveFlag = 1;
  ASSERT_TRUE(t.Send(opening));
  const WORD left = t.dlg->SwitchViewChairID(2);
  // The opening four counts 1 and the five that takes it over adds 1. Counted as a new five the
  // total would be 3.
  EXPECT_EQ(view.m_cbDeclareCount[left], 2);
  EXPECT_EQ(t.dlg->m_SeatFourKinds[2].cbCount, 0);
}

// ---- the game end --------------------------------------------------------------------------------

TEST(TwoBieZiEnd, CountersStayAndTheForcedQuitChairIsOnlyALeaver) {
  // All three cases use the same scores, 10, -4 and -6, so a chair with a losing score is not
  // enough to be shown as having left; the win card and the end mark decide it.
  const struct Case {
    const char* what;
    BYTE winCard;
    WORD endMark;
    WORD forced;
  } cases[] = {
      {"a plain win: the loser did not leave", 0x02, 0, INVALID_CHAIR},
      {"nobody won, a chair left", 0, 1, 2},
      {"the cards ran out", 0, 0, INVALID_CHAIR},
  };
  for (const Case& c : cases) {
    Harness t;
    // Both slots are filled at the start, so finding them empty after the end means that the game
    // end released them.
    ASSERT_TRUE(t.Scene(PlayScene({0x02}, 0, 2, 4)));
    // Written directly into the view so there is something to keep. The counters must outlive the
    // end, as they belong to the hand still on show, and go only when the player asks for the next
    // one.
    t.View().m_cbDeclareCount[0] = 2;
    t.View().m_cbHuTotal[2] = 9;
    auto end = GameEnd();
    end.cbWinCard = c.winCard;
    end.wEndMark = c.endMark;
    if (c.winCard) end.wWinChair = end.wProvideChair = 0;
    end.lGameScore[0] = 10;
    end.lGameScore[1] = -4;
    end.lGameScore[2] = -6;
    ASSERT_TRUE(t.Send(end)) << c.what;
    EXPECT_EQ(t.View().m_ScoreWindow.GetForcedQuitChair(), c.forced) << c.what;
    EXPECT_EQ(t.dlg->m_BieZi.slots.cbFilled, 0) << c.what;
    EXPECT_EQ(t.dlg->m_BieZi.slots.cbSlot[1], NONE) << c.what;
    EXPECT_EQ(t.View().m_cbDeclareCount[0], 2) << c.what;
    EXPECT_EQ(t.View().m_cbHuTotal[2], 9) << c.what;
    t.dlg->SendMessage(IDM_START, 0, 0);
    EXPECT_EQ(t.View().m_cbDeclareCount[0], 0) << "the start request clears them";
    EXPECT_EQ(t.View().m_cbHuTotal[2], 0);
  }
}

TEST(TwoBieZiEnd, AnOpeningEndShowsItsResultWithOneSetOfChatLines) {
  Harness t;
  TSceneOpening<TwoBieZiBuild> r{};
  r.wBankerChair = 0;
  r.wCurrentChair = 0;
  r.wActionChair = INVALID_CHAIR;
  std::memset(r.cbFourKinds, NONE, sizeof(r.cbFourKinds));
  std::memset(r.cbFiveKinds, NONE, sizeof(r.cbFiveKinds));
  r.HuOffer.cbBieZiKinds[0] = r.HuOffer.cbBieZiKinds[1] = NONE;
  r.cbBieZiSlots[0] = r.cbBieZiSlots[1] = NONE;
  ASSERT_TRUE(t.Scene(r));
  auto end = GameEnd();
  end.cbWinCard = 0x02;
  end.wWinChair = end.wProvideChair = 0;
  end.lGameScore[0] = 12;
  end.lGameScore[1] = end.lGameScore[2] = -6;
  // A four of kind 4 (card 0x05) with bie-zi kind 4, so the last card of that weave must show as
  // 0x31 in the result window.
  end.WinLayout.cbWeaveTypes[0] = WEAVE_CANG_FOUR;
  end.WinLayout.cbWeaveKinds[0] = 4;
  end.WinLayout.cbBieZiKinds[0] = 4;
  ASSERT_TRUE(t.Send(end));
  // Counts the chat lines with the heading of a finished hand; a result reported twice would give
  // 2.
  int headers = 0;
  for (const auto& line : t.dlg->GetChatLines())
    if (std::string(static_cast<const char*>(line.text)).find("本局结束") != std::string::npos) ++headers;
  EXPECT_EQ(headers, 1);
  const tagHuLayout& layout = t.View().m_ScoreWindow.GetResult().HuLayout;
  EXPECT_EQ(layout.cbWeaveCards[0][3], 0x31) << "the layout with its bie-zi kinds";

  // A short result ends with the end tune whatever the score.
  Harness u;
  ASSERT_TRUE(u.Scene(PlayScene({0x02}, 0)));
  auto shortEnd = GameEnd();
  shortEnd.cbShortResult = 1;
  // A winning score for the player, which must not change the tune.
  shortEnd.lGameScore[kMe] = 5;
  ASSERT_TRUE(u.Send(shortEnd));
  ASSERT_FALSE(u.dlg->m_PlayedFiles.empty());
  EXPECT_EQ(u.dlg->m_PlayedFiles.back(), "Sound\\GAME_END.mp3");
}

// ---- win layouts ---------------------------------------------------------------------------------

std::vector<BYTE> Weave(const tagHuLayout& l, int w) {
  return std::vector<BYTE>(l.cbWeaveCards[w], l.cbWeaveCards[w] + l.cbWeaveCount[w]);
}

// Runs the same input through the layout of the win offer and that of the final result. Places
// left out of the lists are 0, and a type of 0 means no weave. The two layouts differ in just one
// case, the run with jing for its first card.
TEST(TwoBieZiLayout, EachKindMarksOneCard) {
  constexpr BYTE J = JING_MASK;
  const struct Case {
    const char* what;
    BYTE kinds[8], types[8], eyes[2], budget[5], bieZi[2];
    // The index of the weave to look at in the output, which is not always its place in the input:
    // a run (type 0x40) given first comes out as weave 7.
    int weave;
    std::vector<BYTE> offered, final;
    // The eyes show what the weaves left over. With a budget of 3 jing for 0x03, the weave shows
    // one, as its other two cards are bie-zi, and the two eyes take the remaining two.
    BYTE eyesOffered[2], eyesFinal[2];
  } cases[] = {
      {"a hand four of 五 with {4, none} ends in the bie zi; a second five of 五 keeps its cards",
       {4, 4}, {0x10, 0x20}, {8, 8}, {}, {4, NONE}, 0,
       {0x05, 0x05, 0x05, 0x31}, {0x05, 0x05, 0x05, 0x31}, {0x09, 0x09}, {0x09, 0x09}},
      {"the second five of 五", {4, 4}, {0x10, 0x20}, {8, 8}, {}, {4, NONE}, 1,
       {0x05, 0x05, 0x05, 0x05, 0x05}, {0x05, 0x05, 0x05, 0x05, 0x05}, {0x09, 0x09}, {0x09, 0x09}},
      {"two kinds of 三: the last two cards of one three", {2}, {0x01}, {8, 8}, {}, {2, 2}, 0,
       {0x03, 0x31, 0x31}, {0x03, 0x31, 0x31}, {0x09, 0x09}, {0x09, 0x09}},
      {"a kept weave spends only the jing it shows: the eyes of 三 take the rest", {2}, {0x01}, {2, 2},
       {0, 3, 0, 0, 0}, {2, 2}, 0, {0x03 | J, 0x31, 0x31}, {0x03 | J, 0x31, 0x31}, {0x03 | J, 0x03 | J},
       {0x03 | J, 0x03 | J}},
      {"三四五 with jing for 三: the offer puts the bie zi first, the final win the jing mark", {2}, {0x40},
       {8, 8}, {0, 1, 0, 0, 0}, {2, NONE}, 7, {0x31, 0x04, 0x05}, {0x03 | J, 0x04, 0x05}, {0x09, 0x09},
       {0x09, 0x09}},
      {"七十土 with no jing of 七: both layouts take the bie zi", {15}, {0x40}, {8, 8}, {}, {6, NONE}, 7,
       {0x31, 0x0A, 0x26}, {0x31, 0x0A, 0x26}, {0x09, 0x09}, {0x09, 0x09}},
      {"三四五 with kinds 2 and 4: both places", {2}, {0x40}, {8, 8}, {}, {4, 2}, 7, {0x31, 0x04, 0x31},
       {0x31, 0x04, 0x31}, {0x09, 0x09}, {0x09, 0x09}},
      {"the eyes take what is left", {}, {}, {4, 4}, {}, {4, 4}, 0, {}, {}, {0x31, 0x31}, {0x31, 0x31}},
  };
  Harness t;
  for (const Case& c : cases) {
    // The harness is shared by all cases, so the player's count of weaves on the table is set to 0
    // each time and the layouts are built from the case alone.
    t.dlg->m_cbWeaveCount[kMe] = 0;
    BYTE weaveJing[8] = {};
    tagHuLayout offered{}, final{};
    t.dlg->BuildHuOfferLayout(c.kinds, c.types, c.eyes, weaveJing, c.budget, c.bieZi, offered);
    t.dlg->BuildHuDisplay(c.kinds, c.types, c.eyes, weaveJing, c.budget, 0, c.bieZi, final);
    // The weave looked at, then both eyes.
    auto shown = [&](const tagHuLayout& l) {
      std::vector<BYTE> v = Weave(l, c.weave);
      v.insert(v.end(), l.cbEyeCards, l.cbEyeCards + 2);
      return v;
    };
    auto expected = [](std::vector<BYTE> weave, const BYTE (&eyes)[2]) {
      weave.insert(weave.end(), eyes, eyes + 2);
      return weave;
    };
    EXPECT_EQ(shown(offered), expected(c.offered, c.eyesOffered)) << c.what;
    EXPECT_EQ(shown(final), expected(c.final, c.eyesFinal)) << c.what;
  }
}

// ---- view, windows and drag ----------------------------------------------------------------------

TEST(TwoBieZiView, NoticeFromTheStartAndNoDropCursors) {
  Harness t;
  EXPECT_EQ(t.View().m_cbNoticeShown, 1);
  EXPECT_EQ(t.dlg->m_cbReceiveNotice, 1);
  // Switched off first, so that the 1 below can come only from the reset.
  t.dlg->m_cbReceiveNotice = 0;
  t.dlg->ResetGameClient();
  EXPECT_EQ(t.dlg->m_cbReceiveNotice, 1);
  EXPECT_FALSE(t.View().HasDropCursors());

  ASSERT_TRUE(t.Scene(PlayScene({0x02, 0x04}, 0)));
  CCardColumn& source = t.View().m_Columns[0];
  ASSERT_GT(source.GetCardCount(), 0);
  t.host.MouseMove(source, 10, 5);
  t.host.MouseDown(source, 10, 5);
  // A drag starts only after the mouse has moved with the button down; 35 pixels are enough, as
  // the check on the state shows.
  t.host.MouseMove(source, 10, 40);
  ASSERT_EQ(t.View().GetDragState(), common::CDragDropManager::kDragging);
  t.host.MouseMove(t.View(), 600, 300);  // over the table, off every column
  EXPECT_NE(t.host.CursorShape(), 32648u) << "no no-drop cursor";
  // Released outside every column, so there is nowhere to drop the card; the drag must still end
  // and return to idle.
  t.host.MouseUp(t.View(), 600, 300);
  t.host.Pump();
  EXPECT_EQ(t.View().GetDragState(), common::CDragDropManager::kIdle);
}

TEST(TwoBieZiView, TheNoticeScrollsOnlyWhileShown) {
  Harness t;
  CGameClientView& view = t.View();
  EXPECT_EQ(view.BitsPerPixel(), 24);
  ASSERT_GT(view.m_nNoticeLength, 0) << "the welcome notice";
  // Only the difference is checked, as the notice may already have scrolled by some amount. One
  // call moves it by 2.
  const int at = view.m_nScrollPos;
  view.ScrollNotice();
  EXPECT_EQ(view.m_nScrollPos, at + 2);
  view.SetReceiveNotice(0);
  view.ScrollNotice();
  EXPECT_EQ(view.m_nScrollPos, at + 2) << "a hidden notice stands still";
}

TEST(TwoBieZiView, ColumnsTellTheViewOnlyOverACard) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene({0x02}, 0)));
  // The one card of the hand lies in column 0, so column 8 serves as the empty one.
  CCardColumn& column = t.View().m_Columns[0];
  CCardColumn& empty = t.View().m_Columns[8];
  ASSERT_EQ(column.GetCardCount(), 1);
  ASSERT_EQ(empty.GetCardCount(), 0);
  t.host.MouseMove(column, 10, 5);
  EXPECT_TRUE(column.IsSelectable()) << "over the card the view highlights the column";
  t.host.MouseMove(empty, 10, 10);  // a column without a card under the mouse
  EXPECT_TRUE(column.IsSelectable()) << "the view was not told";
  EXPECT_FALSE(empty.IsSelectable());
}

// Whether the result window's header row, from x to right, shows `text`
// drawn at x and nothing else.
bool ResultShows(const tagHandResult& result, WORD forced, const char* text, int x, int right) {
  CScoreWindow window;
  window.SetGunCounts(true);
  window.ShowResult(result, forced);
  tctest::Canvas drawn(352, 368, RGB(255, 255, 255)), expected(352, 368, RGB(255, 255, 255));
  window.DrawResult(&drawn.dc);
  CFont font;
  // Font, background mode, colours and position must match what the window uses, or equal texts
  // would still differ in their pixels. The size is in tenths of a point, so 110 is 11 points.
  font.CreatePointFont(110, "宋体");
  expected.dc.SelectObject(&font);
  expected.dc.SetBkMode(TRANSPARENT);
  common::DrawOutlinedText(&expected.dc, text, RGB(0, 0, 0), 0x646464, x, 50);
  for (int y = 40; y < 80; ++y)
    for (int px = x - 7; px < right; ++px)
      if (drawn.Pixel(px, y) != expected.Pixel(px, y)) return false;
  return true;
}

TEST(TwoBieZiView, TheResultShowsHuAndGunCounts) {
  Harness t;  // the toolkit and the program's pictures
  const struct {
    std::int32_t hu;
    // There are no guns up to 12 hu and at least one from 13 on. Above that the cases follow one
    // gun for each full five over 12: 21 gives (21 - 12) / 5 = 1 and 22 gives (22 - 12) / 5 = 2.
    int guns;
  } cases[] = {{0, 0}, {12, 0}, {13, 1}, {16, 1}, {17, 1}, {21, 1}, {22, 2}, {26, 2}};
  for (const auto& c : cases) {
    tagHandResult result{};
    result.cbWinner = 0;
    result.lScore[0] = 4;
    result.lPoints = c.hu;
    const std::string text = "胡数：" + std::to_string(c.hu) + "  枪数：" + std::to_string(c.guns);
    EXPECT_TRUE(ResultShows(result, INVALID_CHAIR, text.c_str(), 212, 352)) << c.hu;
    // A count one too high has to fail, which shows that the pixel comparison can tell two digits
    // apart.
    const std::string wrong = "胡数：" + std::to_string(c.hu) + "  枪数：" + std::to_string(c.guns + 1);
    EXPECT_FALSE(ResultShows(result, INVALID_CHAIR, wrong.c_str(), 212, 352)) << c.hu;
  }
}

TEST(TwoBieZiView, TheResultNamesAForcedQuitChair) {
  Harness t;
  const struct Case {
    const char* what;
    // The label follows from who pays. With -2, 4, -2 both others pay, a self-drawn win; with 0,
    // 4, -4 one chair pays, a win on its card. A forced chair comes before both and puts its own
    // name in the header in place of the winner's.
    std::int64_t scores[3];
    WORD forced;
    const char* header;
    const char* label;
  } cases[] = {
      {"a chair that left", {3, 3, -6}, 2, "C", "强退"},
      {"a self-drawn win", {-2, 4, -2}, INVALID_CHAIR, "B", "自摸"},
      {"a win on a played card", {0, 4, -4}, INVALID_CHAIR, "B", "胡牌"},
      {"every score 0", {0, 0, 0}, INVALID_CHAIR, "", "强退"},
  };
  for (const Case& c : cases) {
    tagHandResult result{};
    result.cbWinner = 1;
    for (int i = 0; i < 3; ++i) {
      result.lScore[i] = c.scores[i];
      // One letter per chair, A to C, makes it visible whose name is drawn. The zeroed result
      // supplies the terminator.
      result.szName[i][0] = static_cast<char>('A' + i);
    }
    EXPECT_TRUE(ResultShows(result, c.forced, c.header, 20, 120)) << c.what;
    EXPECT_TRUE(ResultShows(result, c.forced, c.label, 124, 205)) << c.what;
  }
}

// ---- the demo hand --------------------------------------------------------------------------------

// Whether the line `text` shows anywhere in `shot`, in the result window's
// font or (`skinFont`) in the win-offer window's.
bool ShotShows(const gdi::Surface& shot, const char* text, int width, bool skinFont = false) {
  const CPoint at = apptest::FindDrawn(shot, CRect(0, 0, shot.width, shot.height), width, 22, [&](CDC* dc) {
    CFont own;
    CFont* font = skinFont ? CSkinResourceManager::GetDefaultFont() : nullptr;
    // Without a usable skin font the same 11-point font is used as for the result window, so a
    // valid font is selected in either case.
    if (font == nullptr || font->GetSafeHandle() == nullptr) {
      own.CreatePointFont(110, "宋体");
      font = &own;
    }
    CFont* old = dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);
    common::DrawOutlinedText(dc, text, RGB(0, 0, 0), 0x646464, 0, 0);
    // The old font goes back before `own` is destroyed at the end of the callback; a GDI font
    // should not be deleted while a device context still has it selected.
    dc->SelectObject(old);
  });
  return at != CPoint(-1, -1);
}

TEST(TwoBieZiDemo, PlaysTheWholeHand) {
  apptest::TTableRun<CGameClientDlg> run("cobrine");
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  // Each entry is the request number and its bytes in hex. 1003020100 is a four of 0x03 with one
  // bie-zi card of kind 2; 010001 and 010000 turn trustee on and off for chair 1; 8000ff0000 is
  // action 0x80 with no card and no kind.
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 2 1003020100", "expect 4 010001",
                                                      "expect 4 010000", "expect 1 02", "expect 3 8000ff0000"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  EXPECT_EQ(dlg->m_cbTrustee, 0);
  EXPECT_EQ(dlg->m_BieZi.slots.cbFilled, 0) << "the slots go with the hand";
  CGameClientView& view = dlg->m_GameClientView;
  EXPECT_EQ(view.m_cbDeclareCount[dlg->SwitchViewChairID(kMe)], 1) << "stays after the end";
  const tagHandResult& result = view.m_ScoreWindow.GetResult();
  EXPECT_EQ(result.cbWinner, kMe);
  EXPECT_EQ(std::int32_t{result.lPoints}, 27);  // a packed field, read by value
  EXPECT_EQ(Weave(result.HuLayout, 0), (std::vector<BYTE>{0x03, 0x03, 0x03, 0x31})) << "藏 三, kind 2";
  EXPECT_EQ(Weave(result.HuLayout, 6), (std::vector<BYTE>{0x31, 0x0A, 0x26})) << "七十土, kind 6";
  // The card was requested once, and the server's message took it out of the columns, so none may
  // be left.
  EXPECT_EQ(CountInColumns(view, 0x02), 0) << "the played 二 left once";

  gdi::Surface shot;
  ASSERT_TRUE(gdi::LoadPng(run.options.screenshot.c_str(), &shot));
  // 27 hu give (27 - 12) / 5 = 3 guns. The second check, with 2 guns, must not match, or the
  // search would be too loose to prove anything.
  EXPECT_TRUE(ShotShows(shot, "胡数：27  枪数：3", 150));
  EXPECT_FALSE(ShotShows(shot, "胡数：27  枪数：2", 150));
}

TEST(TwoBieZiView, TheWinOfferShowsItsGunCount) {
  Harness t;
  CHuWindow& hu = t.View().m_HuWindow;
  tagHuLayout layout{};
  for (int w = 0; w < 8; ++w) {
    // The layout is plain filler, eight weaves of three equal cards and a pair, because only the
    // text lines of the window are looked at.
    layout.cbWeaveCount[w] = 3;
    std::fill(layout.cbWeaveCards[w], layout.cbWeaveCards[w] + 3, BYTE{0x02});
  }
  layout.cbEyeCards[0] = layout.cbEyeCards[1] = 0x04;
  hu.ShowHuOffer(layout, 8, 22, 0x05);
  // The directory object has to live until the picture has been loaded, as the file lies inside
  // it.
  tctest::TempDir dir("cobrine_hu");
  const std::string path = (dir.path() / "hu.png").string();
  ASSERT_TRUE(t.host.WritePng(hu, path));
  gdi::Surface shot;
  ASSERT_TRUE(gdi::LoadPng(path.c_str(), &shot));
  EXPECT_TRUE(ShotShows(shot, "胡数:22胡", 70, true));
  EXPECT_TRUE(ShotShows(shot, "枪数:2", 50, true));
  // The 8 handed to ShowHuOffer must not appear as a score line; this build shows the hu and gun
  // counts instead.
  EXPECT_FALSE(ShotShows(shot, "分数:8分", 60, true));
}

TEST(TwoBieZiTrustee, AnOpeningDeclarationOfThePlayerInTrusteeClosesItsOffers) {
  for (BYTE trustee : {0, 1}) {
    Harness t;
    TSceneOpening<TwoBieZiBuild> r{};
    r.wBankerChair = 0;
    r.wCurrentChair = kMe;
    // Two fours are in the hand, so after the four of 0x03 has been declared the one of 0x07 is
    // still there for the next offer.
    const BYTE hand[] = {0x03, 0x03, 0x03, 0x03, 0x07, 0x07, 0x07, 0x07};
    r.cbHandCardCount = sizeof(hand);
    std::memcpy(r.cbHandCardData, hand, sizeof(hand));
    std::memset(r.cbFourKinds, NONE, sizeof(r.cbFourKinds));
    std::memset(r.cbFiveKinds, NONE, sizeof(r.cbFiveKinds));
    r.wActionChair = INVALID_CHAIR;
    r.HuOffer.cbBieZiKinds[0] = r.HuOffer.cbBieZiKinds[1] = NONE;
    r.cbBieZiSlots[0] = r.cbBieZiSlots[1] = NONE;
    r.cbTrustee[kMe] = trustee;
    ASSERT_TRUE(t.Scene(r));
    TOpeningResult<TwoBieZiBuild> declared{};
    declared.wOperateChair = kMe;
    declared.cbAction = ACT_CANG_FOUR;
    declared.cbCardData = 0x03;
    // The next offer goes to the same player. Out of trustee the claim window opens for it; in
    // trustee it stays closed and the view shows its waiting notice, which is why both checks
    // compare with the trustee value.
    declared.wNextChair = kMe;
    declared.cbNextOffer = ACT_CANG_FOUR;
    ASSERT_TRUE(t.Send(declared));
    EXPECT_EQ(t.View().m_ClaimWindow.IsWindowVisible(), trustee == 0) << int{trustee};
    EXPECT_EQ(t.View().m_cbPleaseWait, trustee) << int{trustee};
  }
}

TEST(TwoBieZiProgram, TitleAndTheStackAfterADeal) {
  Harness t;
  CString title;
  t.dlg->GetWindowText(title);
  EXPECT_EQ(std::string(static_cast<const char*>(title)), "Cobrine");
  TGameStart<TwoBieZiBuild> start{};
  start.wFirstChair = 0;
  start.wBankerChair = 0;
  // The same card in every place will do, since only the number of cards left in the stack is
  // checked.
  for (int i = 0; i < MAX_DEALT_CARDS; ++i) start.cbCardData[i] = 0x02;
  start.HuOffer.cbBieZiKinds[0] = start.HuOffer.cbBieZiKinds[1] = NONE;
  ASSERT_TRUE(t.Send(start));
  EXPECT_EQ(t.View().m_wStackCount, 36);
}

}  // namespace
}  // namespace fenrow
