// The sample client: its reader's size and range checks, and its dialog
// seated at a three-chair table on the headless host, played through a hand
// as the player (by the button and by the countdown) and as a watcher.
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/ReadExpectations.h"
#include "common/testing/RecordWriter.h"
#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableHarness.h"
#include "sample/app/GameClientDlg.h"
#include "sample/app/Messages.h"

namespace sample {
namespace {

using tctest::Data;
using tctest::kReady;
using tctest::Record;
using tctest::SentRequest;

// The middle of chairs 0 to 2, leaving another player on either side in turn order.
constexpr WORD kMe = 1;

class Table : public tctest::TableHarness<CGameClientApp, CGameClientDlg> {
 public:
  explicit Table(bool watching = false)
      : TableHarness(tctest::Program(), {.meChair = kMe, .watching = watching}) {}
  CGameClientView& View() { return dlg->m_GameClientView; }
};

// Record(n) starts as n zero bytes, and U8 and U16 write a value at an offset. Record(5).U8(2,
// 0x3D).U16(3, INVALID_CHAIR) is therefore chair 0 playing suit 3, rank 13, with no one next.
TEST(SampleReader, SizesAndRanges) {
  tctest::ExpectSizeRules<ServerRecord>(tctest::Reader<ReadServerMessage>{},
                                        {{SC_GAME_START, Record(2)},
                                         {SC_SEND_CARD, Record(1).U8(0, 0x15)},
                                         {SC_PLAY_CARD, Record(5).U8(2, 0x3D).U16(3, INVALID_CHAIR)}});
  tctest::ExpectSizeRules<SceneRecord>(tctest::Reader<ReadScene>{},
                                       {{GS_FREE, Record(5)}, {GS_PLAYING, Record(8).U16(4, 2).U8(6, 0x01)}});
  // Each row breaks a single field. Chair 3 is one past the last, 0x0E has rank 14, and 0x41 has
  // suit 4 with a good rank. A zero card is refused in a deal or a play, though a scene may carry
  // one.
  tctest::ExpectRefused<ServerRecord>(tctest::Reader<ReadServerMessage>{},
                                      {{"first chair", SC_GAME_START, Record(2).U16(0, 3)},
                                       {"no card", SC_SEND_CARD, Record(1)},
                                       {"rank 14", SC_SEND_CARD, Record(1).U8(0, 0x0E)},
                                       {"suit 4", SC_SEND_CARD, Record(1).U8(0, 0x41)},
                                       {"player", SC_PLAY_CARD, Record(5).U16(0, INVALID_CHAIR).U8(2, 0x01)},
                                       {"next", SC_PLAY_CARD, Record(5).U8(2, 0x01).U16(3, 3)}});
  tctest::ExpectRefused<SceneRecord>(tctest::Reader<ReadScene>{},
                                     {{"turn", GS_PLAYING, Record(8).U16(4, 5)},
                                      {"hand card", GS_PLAYING, Record(8).U16(4, 0).U8(6, 0x0F)}});
  ServerRecord out;
  // The code is judged first, so null data of size 0 still gives Unknown.
  EXPECT_EQ(ReadServerMessage(99, nullptr, 0, out), tc::ReadResult::Unknown);
}

TEST(SampleDialog, PlaysAHandByTheButtonAndByTheCountdown) {
  Table t;
  ASSERT_TRUE(t.Scene(tagSceneFree{10, 5}));
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  // Zero seconds left is the expiry itself, so the test need not wait out the scene's 5 seconds.
  t.dlg->OnSeatTimer(kMe, 0, IDI_START_GAME);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{kReady}));
  EXPECT_FALSE(t.View().m_btStart.IsWindowVisible());

  ASSERT_TRUE(t.Send(tagGameStart{0}));
  ASSERT_TRUE(t.Send(tagSendCard{0x15}));
  EXPECT_FALSE(t.View().m_btPlay.IsWindowVisible()) << "not the player's turn";
  // Sent past the hidden button, so it is OnPlayCard's own turn check that holds the request back.
  t.dlg->SendMessage(IDM_PLAY_CARD);
  EXPECT_TRUE(t.TakeRequests().empty());

  // Chair 0 plays and the turn reaches the player, whose 0x15 is already in hand, so SetTurn shows
  // Play.
  ASSERT_TRUE(t.Send(tagPlayCard{0, 0x23, kMe}));
  EXPECT_EQ(t.View().m_cbTableCard, 0x23);
  EXPECT_TRUE(t.View().m_btPlay.IsWindowVisible());
  t.dlg->SendMessage(IDM_PLAY_CARD);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_PLAY_CARD, {0x15})}));
  EXPECT_FALSE(t.View().m_btPlay.IsWindowVisible());
  // The server's echo of the play is what empties the hand; the request alone only hid the button.
  ASSERT_TRUE(t.Send(tagPlayCard{kMe, 0x15, 2}));
  EXPECT_EQ(t.View().m_cbHandCard, 0);

  // The next hand: the turn countdown plays the card when it runs out.
  ASSERT_TRUE(t.Send(tagPlayCard{2, 0x3C, INVALID_CHAIR}));
  EXPECT_TRUE(t.View().m_btStart.IsWindowVisible());
  t.dlg->SendMessage(IDM_START);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{kReady}));
  // The turn arrives before the card here, the order in which the tagSendCard handler has to start
  // offering the play.
  ASSERT_TRUE(t.Send(tagGameStart{kMe}));
  ASSERT_TRUE(t.Send(tagSendCard{0x3D}));
  t.dlg->OnSeatTimer(kMe, 0, IDI_PLAY_CARD);
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{Data(CS_PLAY_CARD, {0x3D})}));

  // One byte, rank 14: the reader refuses it, and the command handler reports that as false.
  EXPECT_FALSE(t.dlg->OnGameCommand(SC_SEND_CARD, "\x0E", 1)) << "a card out of range is refused";
}

TEST(SampleDialog, AWatcherSendsNothing) {
  Table t(true);
  // The turn and the card are those that would show Play to a seated player; only watching makes
  // the difference.
  ASSERT_TRUE(t.Scene(tagScenePlay{10, kMe, 0x15, 0}, true));
  EXPECT_FALSE(t.View().m_btPlay.IsWindowVisible());
  t.dlg->SendMessage(IDM_START);
  t.dlg->SendMessage(IDM_PLAY_CARD);
  // Expiries are fed in directly, since IsMe must stop them even when the chair matches.
  t.dlg->OnSeatTimer(kMe, 0, IDI_START_GAME);
  t.dlg->OnSeatTimer(kMe, 0, IDI_PLAY_CARD);
  EXPECT_TRUE(t.TakeRequests().empty());
  EXPECT_TRUE(t.dlg->GetSafeHwnd()) << "a watcher's client stays";
}

}  // namespace
}  // namespace sample
