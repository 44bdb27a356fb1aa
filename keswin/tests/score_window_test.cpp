/*
 * Checks the score window through screenshots. A test opens it as a hidden child of the main
 * window with Keswin's or Lorrum's layout, fills a score or gang record, and passes it to a
 * setter, which shows the window. Most assertions then count the pixels in a box that differ from
 * the bare background, so they prove that something is or isn't written there, not what it says.
 * The rest read rectangles or the stored records. Each test must call Open first, since score is
 * empty until then.
 */
#include "keswin/controls/ScoreWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLine = RGB(200, 200, 150);

class ScoreWindowTest : public ControlsTest {
 protected:
  // The tile table is chosen by the layout's address, so kLorrumScore itself must be passed; a
  // copy of it would get Keswin's tiles. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void Open(const ScoreLayout& layout) {
    score = std::make_unique<CScoreWindow>(layout, &layout == &kLorrumScore ? kLorrumTiles : kKeswinTiles);
    // Only the corner of this rectangle counts, because the window takes its size from the
    // background. Without WS_VISIBLE it stays hidden until a setter shows it.
    ASSERT_TRUE(score->Create(WS_CHILD, CRect(10, 10, 20, 20), &main, 11));
  }
  void TearDown() override {
    // The window is destroyed while its object still exists, and both go before the base class
    // tears down the rest.
    if (score && score->GetSafeHwnd()) score->DestroyWindow();
    score.reset();
    ControlsTest::TearDown();
  }
  // A hand that nobody won: dwHuKind keeps its defaults. Tests make a chair a winner by setting
  // its dwHuKind, and wProvideUser names the chair that gave the tile.
  static tagScoreInfo Info() {
    tagScoreInfo s;
    const char* names[4] = {"东家", "南家", "西家", "北家"};
    for (int i = 0; i < 4; ++i) std::strcpy(s.szUserName[i], names[i]);
    s.lGameScore[0] = -12;
    s.lGameScore[1] = 12;
    return s;
  }
  // Pixels of the box (l, t) - (r, b) that differ from the bare background.
  static int Count(const Canvas& shot, int l, int t, int r, int b, COLORREF = 0) {
    // The canvas has the window's full size, so a pixel has the same coordinates in both pictures.
    auto back = std::make_unique<Canvas>(336, 350);
    CSkinImage image;
    image.SetLoadInfo(180, AfxGetInstanceHandle());
    image.BitBlt(back->dc, 0, 0);
    int n = 0;
    // The right and bottom edges are left out, so neighbouring boxes share no pixel. Any
    // difference counts, whatever its colour.
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += shot.Pixel(x, y) != back->Pixel(x, y);
    return n;
  }
  // Seat rows are 23 pixels high from y = 227, so chair 2 is read from y = 273 to 296. The default
  // columns hold the status word; other columns reach the name, the change or the gang kind.
  static int StatusInk(const Canvas& shot, int chair, int l = 270, int r = 310) {
    return Count(shot, l, 227 + 23 * chair, r, 250 + 23 * chair, kWhite);
  }
  std::unique_ptr<CScoreWindow> score;
  tagScoreMelds melds;
};

TEST_F(ScoreWindowTest, SizedToTheBackgroundWithTheCloseButtonAtTheCorner) {
  Open(kKeswinScore);
  CRect rc;
  score->GetWindowRect(&rc);
  main.ScreenToClient(&rc);
  // 10 + 336 = 346 and 10 + 350 = 360: the background's size replaces the 10 by 10 passed to
  // Create.
  EXPECT_EQ(rc, CRect(10, 10, 346, 360));
  CRect close;
  score->GetDlgItem(CScoreWindow::kCloseButton)->GetWindowRect(&close);
  score->ScreenToClient(&close);
  // The button is 27 pixels square and ends at the right edge: 336 - 27 = 309.
  EXPECT_EQ(close, CRect(309, 0, 336, 27));
  EXPECT_FALSE(score->IsWindowVisible());
}

TEST_F(ScoreWindowTest, DrawnHandShowsNoStatusWordsAndNoWinLines) {
  Open(kKeswinScore);
  score->SetScoreInfo(Info(), melds);
  EXPECT_TRUE(score->IsWindowVisible());
  auto shot = Shot(*score);
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(Count(*shot, 14, 227 + 23 * i, 117, 250 + 23 * i, kWhite), 20) << "name " << i;
    EXPECT_EQ(StatusInk(*shot, i), 0) << i;
  }
  EXPECT_EQ(Count(*shot, 0, 28, 336, 170, kLine), 0);
}

TEST_F(ScoreWindowTest, TwoWinnersOfOneDiscard) {
  Open(kKeswinScore);
  tagScoreInfo s = Info();
  // Chair 2 discards and chairs 0 and 3 win on it, so three rows carry a word and chair 1's stays
  // empty.
  s.wProvideUser = 2;
  s.dwHuKind[0] = 1;
  s.cbSoftHard[0] = 2;
  s.dwHuKind[3] = 1;
  s.cbSoftHard[3] = 1;
  score->SetScoreInfo(s, melds);
  auto shot = Shot(*score);
  EXPECT_GT(StatusInk(*shot, 0), 20);
  EXPECT_EQ(StatusInk(*shot, 1), 0);
  EXPECT_GT(StatusInk(*shot, 2), 20);  // 放炮
  EXPECT_GT(StatusInk(*shot, 3), 20);
  // Two win lines, at y = 27 and y = 39.
  EXPECT_GT(Count(*shot, 14, 27, 330, 39, kLine), 20);
  EXPECT_GT(Count(*shot, 14, 39, 330, 51, kLine), 20);
  EXPECT_EQ(Count(*shot, 14, 57, 330, 170, kLine), 0);  // lines are 12 pixels apart, glyphs a little taller
}

TEST_F(ScoreWindowTest, SelfDrawnWinShowsOneLineAtY39) {
  Open(kKeswinScore);
  tagScoreInfo s = Info();
  // The provider is also the winner, which is what makes this a self-drawn win.
  s.wProvideUser = 1;
  s.dwHuKind[1] = 0x20000;
  s.dwBigHuKind = 0x20000;
  s.cbWinManner = 2;
  score->SetScoreInfo(s, melds);
  auto shot = Shot(*score);
  EXPECT_GT(StatusInk(*shot, 1), 20);  // 自摸
  for (int i : {0, 2, 3}) EXPECT_EQ(StatusInk(*shot, i), 0) << i;
  // The first of the two line slots must stay empty, as a single win goes into the second one.
  EXPECT_EQ(Count(*shot, 14, 28, 330, 38, kLine), 0);
  EXPECT_GT(Count(*shot, 14, 39, 330, 51, kLine), 20);
}

TEST_F(ScoreWindowTest, NamesWithoutTerminatorStopAtTheirField) {
  Open(kKeswinScore);
  tagScoreInfo s = Info();
  // Every byte of the field is filled, so there is no terminating zero and a reader that relies on
  // one would run on into the next data.
  std::memset(s.szUserName[3], 'W', sizeof(s.szUserName[3]));
  s.wProvideUser = 3;
  s.dwHuKind[3] = 1;
  score->SetScoreInfo(s, melds);
  auto shot = Shot(*score);
  EXPECT_GT(Count(*shot, 14, 27 + 12, 330, 51, kLine), 20);
}

TEST_F(ScoreWindowTest, EachSetterShowsOnlyItsOwnView) {
  Open(kLorrumScore);
  tagScoreInfo s = Info();
  s.dwGameType = 1002;
  s.wProvideUser = 0;
  s.dwHuKind[0] = 1;
  tagScoreMelds m;
  m.cbMeldCount = 2;
  m.cbTileCount[0] = 3;
  m.cbTileCount[1] = 9;  // refused by its display
  score->SetScoreInfo(s, m);
  // The refused meld still counts as one of the two; only its display stays empty.
  EXPECT_EQ(score->GetMeldCount(), 2);
  EXPECT_EQ(score->Meld(0).m_wTileCount, 3);
  EXPECT_EQ(score->Meld(1).m_wTileCount, 0);

  // Close, then a gang settlement: the score record is gone.
  CRect close;
  score->GetDlgItem(CScoreWindow::kCloseButton)->GetWindowRect(&close);
  score->ScreenToClient(&close);
  // 13 pixels in from the corner is the middle of the 27-pixel button.
  host->Click(*score, close.left + 13, close.top + 13);
  host->Pump();
  EXPECT_FALSE(score->IsWindowVisible());
  EXPECT_EQ(score->GetMeldCount(), 0);
  EXPECT_EQ(score->ScoreInfo().dwHuKind[0], 0u);

  tagGangScoreInfo g;
  g.cbGangView = 1;
  g.cbTileCount = 4;
  std::memset(g.cbTiles, 0x15, 4);
  g.cbGangKind = 2;
  std::strcpy(g.szUserName[0], "东家");
  g.lScoreChange[0] = 6;
  g.lScoreChange[1] = 0;
  score->SetGangScore(g);
  EXPECT_TRUE(score->IsWindowVisible());
  EXPECT_EQ(score->GetMeldCount(), 1);
  auto shot = Shot(*score);
  // The four tiles at y = 60 from x = 118, 30 apart.
  auto tile = TileAlone(g_TileResource.m_OwnStrip, 0x15, RGB(0, 0, 0));
  // Only the inner 20 by 30 pixels of each tile are compared, starting 5 pixels in, so the edges
  // and what lies behind them don't matter.
  Canvas face(20, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 20; ++x) face.surface.Row(y)[x] = tile->surface.At(x + 5, y + 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shot->DiffAt(118 + 30 * i + 5, 65, face), 0) << i;
  // Chair 1 lost nothing: "被癞子杠" is wider than "癞子杠".
  EXPECT_GT(StatusInk(*shot, 1, 260, 380), StatusInk(*shot, 0, 260, 380));
  EXPECT_EQ(StatusInk(*shot, 2, 160, 220) > 0, true);  // its change "0"

  // Then the end of the hand: the gang record is gone.
  score->SetScoreInfo(Info(), melds);
  EXPECT_EQ(score->GangScore().cbGangView, 0);
}

TEST_F(ScoreWindowTest, LorrumGangCountsShowOnlyForItsGameTypes) {
  Open(kLorrumScore);
  tagScoreInfo s = Info();
  s.wProvideUser = 2;
  s.dwHuKind[2] = 1;
  s.cbSoftHard[2] = 2;
  s.cbExposedGang[1] = 1;
  // One window takes all three records in turn, so the last case also proves that the gang line
  // drawn for 1002 is cleared again for 1003.
  const struct {
    DWORD type;
    bool block;
  } cases[] = {{1000, true}, {1002, true}, {1003, false}};
  for (const auto& c : cases) {
    s.dwGameType = c.type;
    score->SetScoreInfo(s, melds);
    auto shot = Shot(*score);
    // Chair 1's gang line in (14, 95 + 35 - 21) to (317, 95 + 35 + 14).
    EXPECT_EQ(Count(*shot, 14, 109, 300, 144, kLine) > 0, c.block) << c.type;
    EXPECT_GT(StatusInk(*shot, 2, 260, 300), 20) << "自摸 in " << c.type;
  }
}

// Keswin's gang settlement shows what Lorrum's shows: the tiles and each
// seat's change with its kind.
TEST_F(ScoreWindowTest, KeswinGangViewShowsTheSettlement) {
  Open(kKeswinScore);
  tagGangScoreInfo g;
  g.cbGangView = 1;
  g.cbTileCount = 4;
  std::memset(g.cbTiles, 0x15, 4);
  std::strcpy(g.szUserName[0], "东家");
  g.lScoreChange[0] = 6;
  g.lScoreChange[1] = -6;
  score->SetGangScore(g);
  auto shot = Shot(*score);
  // Four tiles 30 apart and 44 high fill the box: 118 + 4 * 30 = 238 and 60 + 44 = 104.
  EXPECT_GT(Count(*shot, 118, 60, 238, 104), 200) << "the gang's tiles";
  EXPECT_GT(StatusInk(*shot, 0, 14, 117), 20) << "a name";
  EXPECT_GT(StatusInk(*shot, 1, 160, 220), 20) << "a change";
  EXPECT_GT(StatusInk(*shot, 1, 260, 380), StatusInk(*shot, 0, 260, 380)) << "被普通杠 beside 普通杠";
  EXPECT_EQ(Count(*shot, 0, 28, 336, 55, kLine), 0) << "no win lines";
}

// A manner outside 0 to 2 writes no line, not the line of the winner before.
TEST_F(ScoreWindowTest, KeswinMannerOutsideTheThreeDrawsNoLine) {
  Open(kKeswinScore);
  tagScoreInfo s = Info();
  s.wProvideUser = 2;
  // Two winners, so that both line slots would be used if the manner were a known one.
  s.dwHuKind[0] = s.dwHuKind[3] = 1;
  s.cbSoftHard[0] = s.cbSoftHard[3] = 2;
  s.cbWinManner = 3;
  score->SetScoreInfo(s, melds);
  auto shot = Shot(*score);
  EXPECT_EQ(Count(*shot, 0, 28, 336, 60, kLine), 0);
  EXPECT_GT(StatusInk(*shot, 0), 20) << "the rows stay";
}

TEST_F(ScoreWindowTest, DraggingTheBodyMovesIt) {
  Open(kKeswinScore);
  score->SetScoreInfo(Info(), melds);
  host->Pump();
  CRect before;
  score->GetWindowRect(&before);
  // The pointer travels from (100, 100) to (130, 120), so the window's corner has to move by (30,
  // 20).
  host->MouseDown(*score, 100, 100);
  host->MouseMove(*score, 130, 120);
  host->MouseUp(*score, 130, 120);
  host->Pump();
  CRect after;
  score->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(30, 20));
  EXPECT_EQ(after.Size(), before.Size());
}

}  // namespace
}  // namespace keswin::test
