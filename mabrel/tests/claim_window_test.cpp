#include <gtest/gtest.h>

#include "mabrel/controls/ClaimOffer.h"
#include "mabrel/controls/ControlMessages.h"
#include "mabrel/protocol/Protocol.h"
#include "mabrel/tests/Fixture.h"

namespace mabrel::test {
namespace {

class ClaimWindowTest : public ControlsTest {
 protected:
  static constexpr UINT kWinButton = 100, kPassButton = 101;
  static constexpr COLORREF kBand = RGB(0x1E, 0x2A, 0x38);

  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(claim.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &main, 10));
    claim.SetBenchmarkPos(700, 600);
  }
  void TearDown() override {
    if (claim.GetSafeHwnd()) claim.DestroyWindow();
    ControlsTest::TearDown();
  }
  CRect Placement() const {
    CRect rc;
    claim.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  void ClickAt(int x, int y) {
    host->MouseMove(claim, x, y);
    host->Click(claim, x, y);
    host->Pump();
  }
  void ClickRow(int row) { ClickAt(40, 7 + 46 * row + 20); }
  CRect ButtonRect(UINT id) {
    CRect rc;
    claim.GetDlgItem(id)->GetWindowRect(&rc);
    claim.ScreenToClient(&rc);
    return rc;
  }
  // Pixels of row `row`'s tile `i` that differ from `tile` drawn alone.
  int TileDiff(const Canvas& shot, int row, int i, BYTE tile) {
    CTileStripImage& strip = g_TileResource.m_OwnStrip;
    Canvas alone(strip.m_nCellWidth, strip.m_nCellHeight, kBand);
    strip.DrawTile(&alone.dc, tile, 0, 0);
    return shot.DiffAt(9 + 29 * i, 5 + 46 * row + 2, alone);
  }
  CClaimWindow claim{kMabrelTiles};
};

// A win alone: no rows, 41 pixels, win enabled; win and pass side by side,
// 10 pixels apart, the pass button ending at x = 143, 9 above the bottom.
TEST_F(ClaimWindowTest, WinOnlyOffer) {
  SetClaimOffer(claim, 0x05, ACT_HU, tagGangInfo{});
  EXPECT_TRUE(claim.IsWindowVisible());
  EXPECT_EQ(claim.GetRowCount(), 0);
  EXPECT_EQ(Placement(), CRect(700 - 173, 600 - 41, 700, 600));
  EXPECT_TRUE(claim.GetDlgItem(kWinButton)->IsWindowEnabled());
  EXPECT_EQ(claim.GetDlgItem(102), nullptr);
  const int bw = 51, bh = 21;
  EXPECT_EQ(ButtonRect(kWinButton), CRect(133 - 2 * bw, 41 - bh - 9, 133 - bw, 41 - 9));
  EXPECT_EQ(ButtonRect(kPassButton), CRect(143 - bw, 41 - bh - 9, 143, 41 - 9));

  SetClaimOffer(claim, 0x05, ACT_PENG, tagGangInfo{});
  EXPECT_FALSE(claim.GetDlgItem(kWinButton)->IsWindowEnabled());
  EXPECT_EQ(Placement().Height(), 41 + 46 + 5);
}

// A kind held four times and an own peng with its fourth tile: two gang rows
// after the chi and peng rows, the four first; each row posts its choice, the
// buttons theirs.
TEST_F(ClaimWindowTest, RowsAndButtonsPostTheirChoices) {
  const auto counts = [] {
    std::array<uint8_t, mahjong::MAX_INDEX> c{};
    c[CGameRules::TileToIndex(0x31)] = 4;
    c[CGameRules::TileToIndex(0x05)] = 1;
    return c;
  }();
  const mahjong::tagMeldItem melds[] = {{ACT_PENG, 0x05, 1, 2}};
  tagGangInfo gangs{};
  ASSERT_EQ(CGameRules::AnalyseGangTiles(counts, melds, gangs), ACT_GANG);
  SetClaimOffer(claim, 0x13, ACT_CHI_LEFT | ACT_PENG | ACT_GANG, gangs);
  ASSERT_EQ(claim.GetRowCount(), 4);
  EXPECT_EQ(Placement().Height(), 41 + 46 * 4 + 5);

  auto shot = Shot(claim);
  const BYTE chi[3] = {0x13, 0x14, 0x15};  // the run in order, as the window shows it
  for (int i = 0; i < 3; ++i) EXPECT_LT(TileDiff(*shot, 0, i, chi[i]), 40) << i;
  for (int i = 0; i < 4; ++i) EXPECT_LT(TileDiff(*shot, 2, i, 0x31), 40) << i;
  for (int i = 0; i < 4; ++i) EXPECT_LT(TileDiff(*shot, 3, i, 0x05), 40) << i;

  for (int row : {0, 1, 2, 3}) ClickRow(row);
  EXPECT_EQ(host->CursorShape(), 148u);
  // A disabled win button posts nothing; enabled, it posts the win.
  CRect win = ButtonRect(kWinButton);
  ClickAt(win.CenterPoint().x, win.CenterPoint().y);
  SetClaimOffer(claim, 0x13, ACT_HU | ACT_GANG, gangs);
  for (UINT id : {kWinButton, kPassButton}) {
    CRect rc = ButtonRect(id);
    ClickAt(rc.CenterPoint().x, rc.CenterPoint().y);
  }
  const auto posted = Posted(IDM_OPERATE);
  const std::pair<WPARAM, LPARAM> want[] = {
      {ACT_CHI_LEFT, 0x13}, {ACT_PENG, 0x13}, {ACT_GANG, 0x31}, {ACT_GANG, 0x05}, {ACT_HU, 0}, {0, 0}};
  ASSERT_EQ(posted.size(), std::size(want));
  for (std::size_t i = 0; i < posted.size(); ++i) {
    EXPECT_EQ(posted[i].wp, want[i].first) << i;
    EXPECT_EQ(posted[i].lp, want[i].second) << i;
  }
}

// Hovered rows by (y - 7) div 46 inside the band; a count above six stops at
// six rows.
TEST_F(ClaimWindowTest, HoverBandAndSixGangRows) {
  tagGangInfo many{0, 200, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}};
  SetClaimOffer(claim, 0, ACT_GANG, many);
  EXPECT_EQ(claim.GetRowCount(), 6);
  EXPECT_EQ(Placement().Height(), 41 + 46 * 6 + 5);
  const struct {
    int y;
    BYTE row;
  } hovers[] = {{4, CClaimWindow::kNoRow}, {5, 0}, {52, 0}, {53, 1}, {7 + 46 * 5, 5}, {46 * 6 + 5, CClaimWindow::kNoRow}};
  for (const auto& h : hovers) {
    host->MouseMove(claim, 60, h.y);
    host->Pump();
    EXPECT_EQ(claim.GetHoverRow(), h.row) << h.y;
  }
  ClickRow(5);
  const auto posted = Posted(IDM_OPERATE);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].wp, ACT_GANG);
  EXPECT_EQ(posted[0].lp, 0x06);
}

}  // namespace
}  // namespace mabrel::test
