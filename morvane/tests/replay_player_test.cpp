#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "morvane/app/GameClientView.h"
#include "morvane/tests/Fixture.h"
#include "morvane/tests/RecordTestSupport.h"

namespace morvane::test {
namespace {

// A whole hand: chair 0 the banker at the own seat; the exchange, a draw, a
// peng, a win while play goes on, a draw from the wall's back and the end.
constexpr BYTE kDealt[4][14] = {
    {0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x29},
    {0x05, 0x05, 0x07, 0x08, 0x09, 0x14, 0x15, 0x16, 0x24, 0x25, 0x26, 0x27, 0x28},
    {0x11, 0x11, 0x12, 0x14, 0x17, 0x18, 0x19, 0x21, 0x21, 0x07, 0x08, 0x09, 0x03},
    {0x15, 0x16, 0x17, 0x26, 0x27, 0x28, 0x29, 0x02, 0x03, 0x04, 0x06, 0x06, 0x12}};
constexpr BYTE kGiven[4][3] = {{0x21, 0x22, 0x23}, {0x24, 0x25, 0x26}, {0x07, 0x08, 0x09}, {0x02, 0x03, 0x04}};
constexpr WORD kChairOfSeat[4] = {2, 3, 0, 1};

void WholeHand(CGameRecord& r, bool bankerFirst = true, bool withEnd = true) {
  r.Reset();
  r.Header() = {0, 1001, 1, 5, 3, 1};
  for (int seat = 0; seat < 4; ++seat) {
    tagRecordUser user{};
    user.wChairID = kChairOfSeat[seat];
    std::snprintf(user.szName, sizeof(user.szName), "P%d", seat);
    user.dwLevel = 3;
    r.SetUser(seat, &user);
  }
  r.AddOutCard(bankerFirst ? 0 : 1, bankerFirst ? 0x29 : 0x05);
  r.AddSendCard(0, 0, 0x11, 1);
  r.AddOutCard(1, 0x11);
  r.AddOperate(0x08, 0x11, 2, 1);
  r.AddOutCard(2, 0x14);
  tagHuRecord hu{};
  hu.cbHuTile = 0x14;
  hu.cbWinner[3] = 1;
  hu.lScoreChange[2] = -2;
  hu.lScoreChange[3] = 2;
  hu.wProvideUser = 2;
  hu.wShowUser = 2;
  hu.wHuCode[3] = 0x100;
  r.AddHu(recordtest::Bytes(&hu, sizeof hu));
  r.AddSendCard(1, 0, 0x19, 0);
  r.AddOutCard(0, 0x19);
  if (withEnd) {
    std::vector<uint8_t> end(GAME_END_MESSAGE_SIZE, 0);
    tagGameEndRecord e{};
    e.wStatus[1] = 2;
    e.lScore[0] = -3;
    e.lScore[3] = 5;
    for (int c = 0; c < 4; ++c) {
      e.cbHandCount[c] = 13;
      std::memcpy(e.cbHand[c], kDealt[c], 13);
      std::memcpy(e.cbDealt[c], kDealt[c], 14);
      std::memcpy(e.cbExchanged[c], kGiven[c], 3);
    }
    e.cbHeaderKind = 0;
    std::memcpy(end.data(), &e, sizeof e);
    r.SetGameEnd(end);
  }
}

class ReplayPlayerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    main.MoveWindow(0, 0, 1600, 1000, FALSE);
    view = std::make_unique<CGameClientView>(replay);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1440, 900), &main, 1));
    view->LayoutTableView(1440, 900);
  }
  void TearDown() override {
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    ControlsTest::TearDown();
  }
  void Start(bool bankerFirst = true, bool withEnd = true, uint16_t code = 1) {
    CGameRecord record;
    WholeHand(record, bankerFirst, withEnd);
    record.Header().wExchangeCode = code;
    const std::string path = (folder.path() / "hand.xml").string();
    ASSERT_TRUE(record.Save(path));
    ASSERT_TRUE(replay.StartFromCommandLine(("/GameName:Morvane /GameFile:" + path).c_str(), view.get()));
  }
  void Press(UINT id) {
    replay.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    host->Pump();
  }
  int Tiles(int chair) const { return replay.Table().HandCount(chair); }
  recordtest::TempFolder folder;
  CReplayWindow replay;
  std::unique_ptr<CGameClientView> view;
};

TEST_F(ReplayPlayerTest, WholeHandThroughEveryPhase) {
  Start();
  EXPECT_EQ(replay.Phase(), 0);
  EXPECT_EQ(view->m_wBankerUser, 2);
  Press(IDC_REPLAY_PLAY);
  EXPECT_EQ(view->m_cbDiceShown, 1);
  host->RunFor(2000);  // the deal
  EXPECT_EQ(replay.Phase(), 1);
  EXPECT_EQ(Tiles(0), 14);
  EXPECT_EQ(Tiles(1), 13);
  const auto& t = replay.Table();
  // Die A = 5 starts the deal opposite the banker; 53 tiles taken.
  EXPECT_EQ(t.tailSide, 2);
  int taken = 0;
  for (int c = 0; c < 4; ++c) taken += t.wallFront[c] + t.wallBack[c];
  EXPECT_EQ(taken, 4 * 34 - 108 + 53);
  EXPECT_EQ(view->m_HandControl.m_wHandCount, 13);
  EXPECT_NE(view->m_HandControl.m_cbCurrentTile, 0);
  host->RunFor(4 * 1000);  // four exchange steps
  EXPECT_EQ(Tiles(0), 11);
  EXPECT_EQ(Tiles(3), 10);
  EXPECT_EQ(view->m_SeatExchange[1].m_cbTiles[0], 0x02);  // seat 1 holds chair 3
  host->RunFor(1000);  // the direction: code 1
  EXPECT_EQ(replay.Phase(), 2);
  EXPECT_EQ(view->m_dwExchangeDirection, 2u);
  host->RunFor(2000);  // applied
  EXPECT_EQ(replay.Phase(), 3);
  EXPECT_EQ(Tiles(0), 14);
  EXPECT_EQ(t.counts[0][CGameRules::TileToIndex(0x24)], 1);
  // The timeline: discard, draw, discard, peng, discard, win, draw, discard, end.
  host->RunFor(4 * 1000);
  EXPECT_EQ(t.meldCount[2], 1);
  EXPECT_EQ(view->m_MeldTiles[0][0].m_wTileCount, 3);  // chair 2 sits at seat 0
  host->RunFor(2 * 1000);
  EXPECT_EQ(view->m_cbUserAction[1], 0x40);  // chair 3 won at seat 1
  EXPECT_EQ(view->m_DiscardTiles[0].m_cbTiles[0], 0x14);
  EXPECT_EQ(view->m_DiscardTiles[0].m_cbMarks[0], 1);
  host->RunFor(3 * 1000);
  EXPECT_EQ(replay.Phase(), 4);
  EXPECT_TRUE(view->m_ScoreWindow.IsWindowVisible());
  EXPECT_FALSE(view->m_ScoreWindow.GetDlgItem(IDC_SCORE_SAVE)->IsWindowVisible());
  EXPECT_EQ(view->m_TableTiles[1].m_wTileCount, 13);
  EXPECT_EQ(std::memcmp(view->m_TableTiles[1].m_cbTiles, kDealt[3], 13), 0);
  EXPECT_FALSE(replay.Button(IDC_REPLAY_STEP).IsWindowEnabled());
  // Play in phase 4 reloads and rolls the dice again.
  Press(IDC_REPLAY_PLAY);
  EXPECT_EQ(replay.Phase(), 0);
  EXPECT_EQ(view->m_cbDiceShown, 1);
}

// The direction by the exchange code, and the tiles received by it: chair
// 0 takes chair 1's, 2's or 3's; a code outside 1 to 6 shows no direction.
TEST_F(ReplayPlayerTest, ExchangeCodes) {
  const struct {
    uint16_t code;
    DWORD direction;
    int from;
  } cases[] = {{2, 2, 1}, {3, 1, 2}, {4, 1, 2}, {5, 0, 3}, {6, 0, 3}, {0, 3, 3}, {9, 3, 3}};
  for (const auto& c : cases) {
    Start(true, true, c.code);
    view->SetExchangeDirection(3);
    Press(IDC_REPLAY_PLAY);
    host->RunFor(2000 + 5 * 1000);
    ASSERT_EQ(replay.Phase(), 2) << c.code;
    EXPECT_EQ(view->m_dwExchangeDirection, c.direction) << c.code;
    host->RunFor(2000);
    ASSERT_EQ(replay.Phase(), 3) << c.code;
    // Chair 0 holds one more of the first tile its giver gave away.
    const BYTE given = kGiven[c.from][0];
    int want = 0;
    for (BYTE tile : kDealt[0]) want += tile == given;
    for (BYTE tile : kGiven[0]) want -= tile == given;
    for (BYTE tile : kGiven[c.from]) want += tile == given;
    EXPECT_EQ(replay.Table().counts[0][CGameRules::TileToIndex(given)], want) << c.code;
    Press(IDC_REPLAY_STOP);
  }
}

// A pace change restarts the running phase's timer at the new pace.
TEST_F(ReplayPlayerTest, PaceChangeRestartsTheStepTimer) {
  Start();
  Press(IDC_REPLAY_PLAY);
  host->RunFor(2000 + 5 * 1000 + 2000);
  ASSERT_EQ(replay.Phase(), 3);
  host->RunFor(600);
  Press(IDC_REPLAY_SLOWER);  // 1400 ms from now, not 400
  host->RunFor(1000);
  EXPECT_EQ(replay.Table().pendingChair, NO_SEAT) << "no step yet";
  host->RunFor(500);
  EXPECT_EQ(replay.Table().pendingChair, 0) << "the banker's first discard";
}

TEST_F(ReplayPlayerTest, BadRecordsStopTheReplay) {
  Start(false);
  Press(IDC_REPLAY_PLAY);
  host->RunFor(2000 + 5000 + 2000);
  ASSERT_EQ(replay.Phase(), 3);
  host->AnswerNextMessageBox(IDOK);
  host->RunFor(1000);  // a first discard by another chair than the banker
  ASSERT_FALSE(host->MessageBoxes().empty());
  EXPECT_EQ(host->MessageBoxes().back().text, "数据异常，程序即将关闭！");
}

TEST_F(ReplayPlayerTest, TimelineWithoutAnEndStopsAtItsEnd) {
  Start(true, false);
  Press(IDC_REPLAY_PLAY);
  host->RunFor(2000 + 5000 + 2000 + 9 * 1000);
  EXPECT_EQ(replay.Phase(), 3);
  host->RunFor(3000);
  EXPECT_EQ(replay.Phase(), 3);
}

// Open: another file loads (phase 0, paused), starting in the program
// folder; a bad one keeps the table and the record.
TEST_F(ReplayPlayerTest, OpenLoadsAnotherFileOrKeepsTheRecord) {
  replay.Init(true, folder.path().string());
  Start();
  Press(IDC_REPLAY_PLAY);
  host->RunFor(2000 + 5000 + 2000 + 2000);
  ASSERT_EQ(replay.Phase(), 3);
  Press(IDC_REPLAY_STOP);
  CGameRecord other;
  WholeHand(other, true, false);
  const std::string path = (folder.path() / "other.xml").string();
  ASSERT_TRUE(other.Save(path));
  host->AnswerNextFileDialog(path);
  Press(IDC_REPLAY_OPEN);
  EXPECT_EQ(replay.Phase(), 0);
  EXPECT_TRUE(replay.IsPaused());
  EXPECT_EQ(replay.FilePath(), path);
  EXPECT_EQ(replay.Recorder().Record().GetTimelineCount(), 8u);
  const auto& log = host->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "file folder: " + folder.path().string() + "/"), log.end());

  const std::string bad = (folder.path() / "bad.xml").string();
  std::FILE* f = std::fopen(bad.c_str(), "w");
  std::fputs("<not a record", f);
  std::fclose(f);
  host->AnswerNextFileDialog(bad);
  host->AnswerNextMessageBox(IDOK);
  Press(IDC_REPLAY_OPEN);
  EXPECT_EQ(replay.FilePath(), path);
  EXPECT_EQ(replay.Recorder().Record().GetTimelineCount(), 8u);
}

// Recording off keeps only what every hand needs; saving then fails.
TEST_F(ReplayPlayerTest, RecordingOffKeepsNoEvents) {
  CReplayWindow& bar = replay;
  bar.Init(false, folder.path().string());
  CHandRecorder& rec = bar.Recorder();
  rec.RecordGameStart(1001, 0);
  rec.RecordExchangeCode(3);
  rec.RecordOutCard(0, 0x11);
  rec.RecordSendCard(0, 0, 0x12, 1);
  rec.RecordOperate(0x08, 0x11, 2, 1);
  EXPECT_EQ(rec.Record().GetTimelineCount(), 0u);
  EXPECT_EQ(rec.Record().Header().wExchangeCode, 3);
  EXPECT_FALSE(rec.SaveRecord("Morvane［ 房间］-1", RecordTime{}));
}

}  // namespace
}  // namespace morvane::test
