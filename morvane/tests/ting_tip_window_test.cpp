#include "morvane/controls/TingTipWindow.h"

#include <gtest/gtest.h>

#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

class TingTipTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    tip = std::make_unique<CTingTipWindow>();
    ASSERT_TRUE(tip->Create(WS_CHILD | WS_VISIBLE, CRect(), &main, 20));
    tip->SetBenchmarkPos(900, 700);
  }
  void TearDown() override {
    if (tip && tip->GetSafeHwnd()) tip->DestroyWindow();
    tip.reset();
    ControlsTest::TearDown();
  }
  CRect Placement() const {
    CRect rc;
    tip->GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  // Dark pixels of the column of the k-th shown kind's count text.
  static int Ink(const Canvas& shot, int k) {
    int n = 0;
    for (int y = 30; y < 50; ++y)
      for (int x = 124 + 56 * k; x < 124 + 56 * k + 26; ++x) {
        const COLORREF p = shot.Pixel(x, y);
        n += GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100;
      }
    return n;
  }
  std::unique_ptr<CTingTipWindow> tip;
};

TEST_F(TingTipTest, WidthGrowsByColumnFromTheFrameAlone) {
  const struct {
    int kinds, width;
  } cases[] = {{0, 120}, {1, 181}, {2, 237}, {9, 629}};
  for (const auto& c : cases) EXPECT_EQ(CTingTipWindow::WidthFor(c.kinds), c.width) << c.kinds;
  tip->SetTingInfo(tagReadyTipInfo{});
  EXPECT_EQ(Placement(), CRect(900 - 120, 700 - 90, 900, 700));
  EXPECT_EQ(tip->GetKindCount(), 0);
  auto shot = Shot(*tip);
  EXPECT_EQ(Ink(*shot, 0), 0);  // no text, only the frame
}

// Counts of kinds flagged 1 and at least 1 make the total; a flagged kind
// with none left is shown with 0 and adds nothing; a flag of 2 is shown too.
TEST_F(TingTipTest, KindsCountsAndTotal) {
  tagReadyTipInfo info{};
  info.cbFlags[0] = 1, info.lRemaining[0] = 3;
  info.cbFlags[13] = 1, info.lRemaining[13] = 0;
  info.cbFlags[26] = 2, info.lRemaining[26] = 4;
  tip->SetTingInfo(info);
  EXPECT_EQ(tip->GetKindCount(), 3);
  EXPECT_EQ(tip->GetTotalRemaining(), 3);
  EXPECT_EQ(Placement(), CRect(900 - 293, 700 - 90, 900, 700));
  auto shot = Shot(*tip);
  // "0张" stands in the second column like "3张" in the first.
  for (int k = 0; k < 3; ++k) EXPECT_GT(Ink(*shot, k), 8) << k;
  // A new tip replaces the old one whole.
  tip->SetTingInfo(tagReadyTipInfo{});
  EXPECT_EQ(tip->GetTotalRemaining(), 0);
  EXPECT_EQ(Placement().Width(), 120);
}

}  // namespace
}  // namespace morvane::test
