#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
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

// The header and the four seats, with no timeline yet.
void Seated(CGameRecord& r) {
  r.Reset();
  r.Header() = {0, 1001, 1, 5, 3, 1};
  for (int seat = 0; seat < 4; ++seat) {
    tagRecordUser user{};
    user.wChairID = kChairOfSeat[seat];
    std::snprintf(user.szName, sizeof(user.szName), "P%d", seat);
    user.dwLevel = 3;
    r.SetUser(seat, &user);
  }
}

void WholeHand(CGameRecord& r, bool bankerFirst = true, bool withEnd = true) {
  Seated(r);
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
    Start(record);
  }
  void Start(CGameRecord& record) {
    const std::string path = (folder.path() / "hand.xml").string();
    ASSERT_TRUE(record.Save(path));
    ASSERT_TRUE(replay.StartFromCommandLine(("/GameName:Morvane /GameFile:" + path).c_str(), view.get()));
  }
  void Press(UINT id) {
    replay.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    host->Pump();
  }
  int Tiles(int chair) const { return replay.Table().HandCount(chair); }
  // What `draw` puts on an empty table against the window's picture: the
  // pixels it draws and how many of them the window shows the same. A
  // display the player filled but the window never painted, or one the
  // player left empty, shows too few.
  struct Shown {
    int drawn = 0, same = 0;
  };
  static Shown ShownIn(const Canvas& shot, const std::function<void(CDC*)>& draw) {
    constexpr COLORREF kEmpty = RGB(1, 2, 3);
    Canvas alone(shot.surface.width, shot.surface.height, kEmpty);
    draw(&alone.dc);
    const auto empty = gdi::PixelFromColorref(kEmpty);
    const auto& drawn = alone.surface.pixels;
    const auto& shown = shot.surface.pixels;
    Shown s;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] == empty) continue;
      ++s.drawn;
      s.same += drawn[i] == shown[i];
    }
    return s;
  }
  static void ExpectShown(const Canvas& shot, const std::function<void(CDC*)>& draw, const char* what) {
    const Shown s = ShownIn(shot, draw);
    EXPECT_GT(s.drawn, 300) << what << ": nothing to draw";
    EXPECT_GE(s.same * 10, s.drawn * 9) << what << ": " << s.same << " of " << s.drawn << " pixels shown";
  }
  // Pixels of `box` that differ between two pictures of the window.
  static int Changed(const Canvas& a, const Canvas& b, const CRect& box) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) n += a.surface.At(x, y) != b.surface.At(x, y);
    return n;
  }
  CRect Placement(CWnd& wnd) const {
    CRect rc;
    wnd.GetWindowRect(&rc);
    view->ScreenToClient(&rc);
    return rc;
  }
  static constexpr int kW = 1440, kH = 900;
  recordtest::TempFolder folder;
  CReplayWindow replay;
  std::unique_ptr<CGameClientView> view;
};

// Each phase checked in the model and in the window's picture: the die, the
// dealt hands and walls, each seat's three exchanged tiles, the direction
// sign, the exchanged hand, the meld and the marked winning discard, the
// final open hands and the score window.
TEST_F(ReplayPlayerTest, WholeHandThroughEveryPhase) {
  Start();
  EXPECT_EQ(replay.Phase(), 0);
  EXPECT_EQ(view->m_wBankerUser, 2);
  const auto paused = Shot(*view);
  Press(IDC_REPLAY_PLAY);
  EXPECT_EQ(view->m_cbDiceShown, 1);
  host->RunFor(100);
  const auto dice = Shot(*view);
  const CRect dieBox(kW / 2 - 60, kH / 2 - 130, kW / 2 + 60, kH / 2);
  EXPECT_GT(Changed(*paused, *dice, dieBox), 200) << "the die";
  host->RunFor(1900);  // the deal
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
  const auto dealt = Shot(*view);
  EXPECT_EQ(Changed(*paused, *dealt, dieBox), 0) << "the die gone";
  ExpectShown(*dealt, [&](CDC* dc) { view->m_HandControl.Draw(dc); }, "own hand");
  for (int s : {0, 1, 3}) ExpectShown(*dealt, [&](CDC* dc) { view->m_TableTiles[s].Draw(dc); }, "open hand");
  ExpectShown(*dealt, [&](CDC* dc) { for (auto& wall : view->m_WallTiles) wall.Draw(dc); }, "walls");
  // Four exchange steps, chair by chair: its three tiles at its seat.
  for (int chair = 0; chair < 4; ++chair) {
    host->RunFor(1000);
    const int seat = static_cast<int>(std::find(kChairOfSeat, kChairOfSeat + 4, chair) - kChairOfSeat);
    const CPoint at = view->m_ptFlightStart[seat];
    const auto shot = Shot(*view);
    ExpectShown(*shot, [&](CDC* dc) { view->m_SeatExchange[seat].DrawAt(dc, at.x, at.y); }, "exchanged tiles");
    if (seat == CReplayWindow::kOwnSeat) ExpectShown(*shot, [&](CDC* dc) { view->m_HandControl.Draw(dc); }, "hand less three");
  }
  EXPECT_EQ(Tiles(0), 11);
  EXPECT_EQ(Tiles(3), 10);
  EXPECT_EQ(view->m_SeatExchange[1].m_cbTiles[0], 0x02);  // seat 1 holds chair 3
  const auto chosen = Shot(*view);
  host->RunFor(1000);  // the direction: code 1
  EXPECT_EQ(replay.Phase(), 2);
  EXPECT_EQ(view->m_dwExchangeDirection, 2u);
  const auto direction = Shot(*view);
  EXPECT_GT(Changed(*chosen, *direction, CRect(kW - 45, 34, kW, 80)), 50) << "the direction sign";
  host->RunFor(2000);  // applied
  EXPECT_EQ(replay.Phase(), 3);
  EXPECT_EQ(Tiles(0), 14);
  EXPECT_EQ(t.counts[0][CGameRules::TileToIndex(0x24)], 1);
  const auto exchanged = Shot(*view);
  ExpectShown(*exchanged, [&](CDC* dc) { view->m_HandControl.Draw(dc); }, "exchanged hand");
  const CHandTileControl& hand = view->m_HandControl;
  const CRect handBox(hand.m_nLeft, hand.m_nTop, hand.m_nLeft + hand.m_nWidth, hand.m_nTop + hand.m_nHeight);
  EXPECT_GT(Changed(*dealt, *exchanged, handBox), 1000) << "the hand after the exchange";
  // The timeline: discard, draw, discard, peng, discard, win, draw, discard, end.
  host->RunFor(4 * 1000);
  EXPECT_EQ(t.meldCount[2], 1);
  EXPECT_EQ(view->m_MeldTiles[0][0].m_wTileCount, 3);  // chair 2 sits at seat 0
  ExpectShown(*Shot(*view), [&](CDC* dc) { view->m_MeldTiles[0][0].Draw(dc); }, "peng");
  host->RunFor(2 * 1000);
  EXPECT_EQ(view->m_cbUserAction[1], 0x40);  // chair 3 won at seat 1
  EXPECT_EQ(view->m_DiscardTiles[0].m_cbTiles[0], 0x14);
  EXPECT_EQ(view->m_DiscardTiles[0].m_cbMarks[0], 1);
  ExpectShown(*Shot(*view), [&](CDC* dc) { view->m_DiscardTiles[0].Draw(dc); }, "marked winning discard");
  const auto playing = Shot(*view);
  host->RunFor(3 * 1000);
  EXPECT_EQ(replay.Phase(), 4);
  EXPECT_TRUE(view->m_ScoreWindow.IsWindowVisible());
  EXPECT_FALSE(view->m_ScoreWindow.GetDlgItem(IDC_SCORE_SAVE)->IsWindowVisible());
  EXPECT_EQ(view->m_TableTiles[1].m_wTileCount, 13);
  EXPECT_EQ(std::memcmp(view->m_TableTiles[1].m_cbTiles, kDealt[3], 13), 0);
  const auto ended = Shot(*view);
  for (int s : {0, 1, 3}) ExpectShown(*ended, [&](CDC* dc) { view->m_TableTiles[s].Draw(dc); }, "final open hand");
  const CRect score = Placement(view->m_ScoreWindow);
  EXPECT_GT(Changed(*playing, *ended, score), score.Width() * score.Height() / 2) << "the score window";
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

// A pace change restarts the running phase's timer at the new pace: an
// exchange step, then a timeline step.
TEST_F(ReplayPlayerTest, PaceChangeRestartsTheStepTimer) {
  Start();
  Press(IDC_REPLAY_PLAY);
  host->RunFor(2000 + 1000);  // the deal and the first exchange step
  ASSERT_EQ(replay.Phase(), 1);
  ASSERT_EQ(Tiles(0), 11);
  host->RunFor(300);
  Press(IDC_REPLAY_FASTER);  // the next exchange step 600 ms from now, not 700
  host->RunFor(500);
  EXPECT_EQ(Tiles(1), 13) << "no exchange step yet";
  host->RunFor(100);
  EXPECT_EQ(Tiles(1), 10) << "chair 1's three tiles out";
  Press(IDC_REPLAY_SLOWER);
  host->RunFor(3 * 1000 + 2000);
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

// A record whose step does not fit the table is a data error, never a
// write past a list: a die no face shows at the roll, the rest at their step.
TEST_F(ReplayPlayerTest, StepsThatDoNotFitTheTableAreDataErrors) {
  const struct {
    const char* what;
    std::function<void(CGameRecord&)> timeline;
    size_t failingStep;  // 0: the roll fails
  } cases[] = {
      {"a die of 7", [](CGameRecord& r) { r.Header().cbDieA = 7; }, 0},
      {"a die of 0", [](CGameRecord& r) { r.Header().cbDieB = 0; }, 0},
      {"a discard the hand does not hold", [](CGameRecord& r) { r.AddOutCard(0, 0x19); }, 1},
      {"a fifth meld",
       [](CGameRecord& r) {
         r.AddOutCard(0, 0x29);
         for (BYTE tile : {0x01, 0x02, 0x03, 0x04, 0x05}) r.AddOperate(ACT_GANG, tile, 0, 0);
       },
       6},
      {"a 56th discard",
       [](CGameRecord& r) {
         r.AddOutCard(0, 0x29);
         for (int i = 0; i < MAX_DISCARD + 1; ++i) {
           r.AddSendCard(0, 0, 0x11, 0);
           r.AddOutCard(0, 0x11);
         }
       },
       2 + 2 * MAX_DISCARD},
  };
  for (const auto& c : cases) {
    CGameRecord record;
    Seated(record);
    c.timeline(record);
    std::vector<uint8_t> end(GAME_END_MESSAGE_SIZE, 0);
    tagGameEndRecord e{};
    for (int chair = 0; chair < 4; ++chair) {
      std::memcpy(e.cbDealt[chair], kDealt[chair], 14);
      std::memcpy(e.cbExchanged[chair], kGiven[chair], 3);
    }
    std::memcpy(end.data(), &e, sizeof e);
    record.SetGameEnd(end);
    Start(record);
    const std::size_t boxes = host->MessageBoxes().size();
    host->AnswerNextMessageBox(IDOK);
    Press(IDC_REPLAY_PLAY);
    if (c.failingStep == 0) {
      ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.what;
      EXPECT_EQ(host->MessageBoxes().back().text, "数据异常，程序即将关闭！") << c.what;
      EXPECT_EQ(replay.Phase(), 0) << c.what;
      MSG m;  // the quit the data error posts
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      }
      continue;
    }
    host->RunFor(2000 + 5000 + 2000);
    ASSERT_EQ(replay.Phase(), 3) << c.what;
    Press(IDC_REPLAY_STOP);
    for (size_t step = 1; step < c.failingStep; ++step) ASSERT_TRUE(replay.StepTimeline()) << c.what << " " << step;
    EXPECT_FALSE(replay.StepTimeline()) << c.what;
    EXPECT_LE(replay.Table().discardCount[0], MAX_DISCARD) << c.what;
    EXPECT_LE(replay.Table().meldCount[0], MAX_WEAVE) << c.what;
  }
}

// A chair no seat holds (seat 1 names chair 2 again, so chair 3 has none)
// is played in the model and shown nowhere; the hand still ends.
TEST_F(ReplayPlayerTest, AChairNoSeatHoldsChangesOnlyTheModel) {
  CGameRecord record;
  WholeHand(record);
  tagRecordUser twice = *record.GetUser(0);
  record.SetUser(1, &twice);
  Start(record);
  Press(IDC_REPLAY_PLAY);
  host->RunFor(2000);
  EXPECT_EQ(Tiles(3), 13);
  EXPECT_EQ(view->m_TableTiles[1].m_wTileCount, 0);
  host->RunFor(5000 + 2000);
  ASSERT_EQ(replay.Phase(), 3);
  EXPECT_EQ(Tiles(3), 13);
  EXPECT_EQ(view->m_SeatExchange[1].m_cbTiles[0], 0);
  host->RunFor(9 * 1000);
  EXPECT_EQ(replay.Phase(), 4);
  EXPECT_EQ(view->m_TableTiles[1].m_wTileCount, 0);
  EXPECT_EQ(view->m_DiscardTiles[1].m_wTileCount, 0);
}

// Stop while the die rolls: the phase stays 0, and play rolls again.
TEST_F(ReplayPlayerTest, StopDuringTheDiceThenPlayRollsAgain) {
  Start();
  Press(IDC_REPLAY_PLAY);
  host->RunFor(500);
  Press(IDC_REPLAY_STOP);
  host->RunFor(3000);
  EXPECT_EQ(replay.Phase(), 0);
  Press(IDC_REPLAY_PLAY);
  EXPECT_EQ(view->m_cbDiceShown, 1);
  host->RunFor(2000);
  EXPECT_EQ(replay.Phase(), 1);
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
  const std::string first = replay.FilePath();
  const int held = Tiles(0);
  const std::string bad = (folder.path() / "bad.xml").string();
  std::FILE* f = std::fopen(bad.c_str(), "w");
  std::fputs("<not a record", f);
  std::fclose(f);
  host->AnswerNextFileDialog(bad);
  host->AnswerNextMessageBox(IDOK);
  Press(IDC_REPLAY_OPEN);
  EXPECT_EQ(replay.FilePath(), first);
  EXPECT_EQ(replay.Phase(), 3);
  EXPECT_EQ(Tiles(0), held);
  EXPECT_EQ(replay.Recorder().Record().GetTimelineCount(), 9u);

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
