#include "mabrel/controls/ScoreWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "mabrel/tests/Fixture.h"

namespace mabrel::test {
namespace {

class ScoreWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    score = std::make_unique<CScoreWindow>();
    ASSERT_TRUE(score->Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(50, 40, 60, 50), &main, 100));
  }
  void TearDown() override {
    if (score && score->GetSafeHwnd()) score->DestroyWindow();
    score.reset();
    ControlsTest::TearDown();
  }
  static tagScoreInfo Info() {
    tagScoreInfo s;
    s.cbWinTile = 0x25;
    s.wProvideUser = 3;
    s.cbWinChair = 1;
    const char* names[4] = {"东家", "南家", "西家", "北家"};
    const int64_t scores[4] = {-2, 6, -1, 3};
    for (int i = 0; i < 4; ++i) {
      std::strcpy(s.szUserName[i], names[i]);
      s.lGameScore[i] = scores[i];
    }
    std::strcpy(s.szWinText, "平胡");
    return s;
  }
  // The background with `text` written as the window writes its status words.
  std::unique_ptr<Canvas> Expected(const char* text, int y) {
    CSkinImage back;
    back.Attach(static_cast<HBITMAP>(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(180), IMAGE_BITMAP, 0, 0,
                                                 LR_CREATEDIBSECTION)));
    auto c = std::make_unique<Canvas>(back.GetWidth(), back.GetHeight());
    back.BitBlt(c->dc, 0, 0);
    c->dc.SetBkMode(TRANSPARENT);
    c->dc.SetTextColor(RGB(255, 255, 255));
    CFont font;
    font.CreatePointFont(100, "宋体");
    CFont* old = c->dc.SelectObject(&font);
    if (text) c->dc.TextOut(189, y, text);
    c->dc.SelectObject(old);
    return c;
  }
  static int RegionDiff(const Canvas& a, const Canvas& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  }
  // Pixels of the status column of row i (right of the score) that differ.
  static int StatusDiff(const Canvas& a, const Canvas& b, int i) { return RegionDiff(a, b, 204, 195 + 23 * i, 46, 14); }
  std::unique_ptr<CScoreWindow> score;
};

// The window takes its background's size; the winning chair's row says 胡牌
// and has the win text, the discarding chair's says 放炮, the others nothing;
// the winning tile from the hand strip.
TEST_F(ScoreWindowTest, RowsWinnerAndDiscarder) {
  EXPECT_FALSE(score->IsWindowVisible());
  score->SetScoreInfo(Info());
  EXPECT_TRUE(score->IsWindowVisible());
  CRect rc;
  score->GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(330, 300));
  auto shot = Shot(*score);
  const char* words[4] = {nullptr, "胡牌", nullptr, "放炮"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto want = Expected(words[i], 195 + 23 * i);
    EXPECT_EQ(StatusDiff(*shot, *want, i), 0);
    if (words[i]) {
      EXPECT_GT(StatusDiff(*shot, *Expected(nullptr, 0), i), 5);
    }
    // Name and score columns hold ink.
    auto plain = Expected(nullptr, 0);
    EXPECT_GT(RegionDiff(*shot, *plain, 10, 195 + 23 * i, 80, 12), 5);
    EXPECT_GT(RegionDiff(*shot, *plain, 122, 195 + 23 * i, 60, 12), 5);
  }
  auto plain = Expected(nullptr, 0);
  EXPECT_GT(RegionDiff(*shot, *plain, 252, 195 + 23, 60, 12), 5) << "the win text";
  for (int i : {0, 2, 3}) EXPECT_EQ(RegionDiff(*shot, *plain, 252, 195 + 23 * i, 70, 14), 0) << "no win text in row " << i;
  CTileStripImage& strip = g_TileResource.m_HandStrip;
  Canvas tile(strip.m_nCellWidth, strip.m_nCellHeight, RGB(1, 2, 3));
  strip.DrawTile(&tile.dc, 0x25, 0, 0);
  int tileDiff = 0;
  for (int y = 0; y < strip.m_nCellHeight; ++y)
    for (int x = 0; x < strip.m_nCellWidth; ++x)
      if (tile.Pixel(x, y) != RGB(1, 2, 3)) tileDiff += shot->Pixel(221 + x, 54 + y) != tile.Pixel(x, y);
  EXPECT_EQ(tileDiff, 0);
}

// Names and the win text filling their fields without an end are read only
// inside them; the next field's bytes never show.
TEST_F(ScoreWindowTest, FieldsWithoutAnEnd) {
  tagScoreInfo s = Info();
  std::memset(s.szUserName, 'W', sizeof s.szUserName);
  std::memset(s.szWinText, 'T', sizeof s.szWinText);
  score->SetScoreInfo(s);
  auto shot = Shot(*score);
  EXPECT_EQ(std::memcmp(score->ScoreInfo().szWinText, s.szWinText, sizeof s.szWinText), 0);
  auto plain = Expected(nullptr, 0);
  EXPECT_GT(RegionDiff(*shot, *plain, 252, 195 + 23, 60, 12), 5);
  EXPECT_EQ(RegionDiff(*shot, *plain, 312, 195 + 23, 18, 12), 0) << "the win text stays in its box";
}

TEST_F(ScoreWindowTest, DraggedByItsBody) {
  score->SetScoreInfo(Info());
  host->Pump();
  CRect before;
  score->GetWindowRect(&before);
  host->MouseDown(*score, 100, 100);
  host->MouseMove(*score, 130, 120);
  host->MouseUp(*score, 130, 120);
  host->Pump();
  CRect after;
  score->GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(30, 20));
}

}  // namespace
}  // namespace mabrel::test
