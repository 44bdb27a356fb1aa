/*
 * Checks the balloon's shape and its life on screen against a tool registered on a button. The
 * expected sizes derive from the text measured in the balloon's font, so they hold whatever that
 * font's metrics are. Showing is delayed and hiding is polled, so the test runs the host's clock
 * for each period before looking.
 */
#include "fenrow/controls/BalloonTip.h"

#include <gtest/gtest.h>

#include "fenrow/tests/Fixture.h"

namespace fenrow::test {
namespace {

class BalloonTipTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(button.Create("b", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), &main, 102));
    ASSERT_TRUE(tip.Create(&main));
    tip.AddTool(&button, "使用普通牌显示", 0);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, so the tip may have no window yet.
    if (tip.GetSafeHwnd()) tip.DestroyWindow();
    ControlsTest::TearDown();
  }
  // The text's extent in the balloon's font.
  static CSize TextExtent(const char* text) {
    // DT_CALCRECT measures without drawing, so the canvas size does not matter.
    Canvas c(10, 10);
    c.dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    CRect r(0, 0, 0, 0);
    c.dc.DrawText(text, &r, DT_CALCRECT);
    return r.Size();
  }
  CButton button;
  CBalloonTip tip;
};

TEST_F(BalloonTipTest, RegionIsTheTextWithMarginsAndAPointerBelow) {
  ASSERT_TRUE(tip.ShowTool(&button, POINT{600, 400}));
  const CSize text = TextExtent("使用普通牌显示");
  ASSERT_GT(text.cx, 0);
  Canvas c(10, 10);
  CRgn region;
  CSize size;
  ASSERT_TRUE(tip.CreateBalloonRegion(&c.dc, &region, &size));
  const int w = text.cx + 24, h = text.cy + 20;
  EXPECT_EQ(size, CSize(w, h + 25));
  CRect box;
  region.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(0, 0, w, h + 25 - 10));  // the pointer's tip ends 15 below the body
  EXPECT_TRUE(region.PtInRegion(w / 2, h / 2));
  EXPECT_TRUE(region.PtInRegion(w - 14, h + 5));  // inside the pointer
  EXPECT_FALSE(region.PtInRegion(5, h + 5));      // beside it
  EXPECT_FALSE(region.PtInRegion(0, 0));          // a rounded corner
  EXPECT_TRUE(tip.CreateBalloonRegion(&c.dc, &region, nullptr));
}

TEST_F(BalloonTipTest, ShowsWithThePointerOnTheAnchorAndHidesWhenTheCursorLeaves) {
  EXPECT_FALSE(tip.ShowTool(&main, POINT{0, 0}));  // no tool for it
  ::SetCursorPos(600, 400);
  ASSERT_TRUE(tip.ShowTool(&button, POINT{600, 400}));
  EXPECT_EQ(tip.GetText(), CString("使用普通牌显示"));
  host->RunFor(CBalloonTip::kShowDelay);
  ASSERT_TRUE(tip.IsWindowVisible());
  const CSize text = TextExtent("使用普通牌显示");
  const int w = text.cx + 24, h = text.cy + 20;
  CRect rc;
  tip.GetWindowRect(&rc);
  // The anchor lies 12 left of the window's right edge and 10 above its bottom. The region also
  // stops 10 above the bottom, so the pointer's tip sits at y 400.
  EXPECT_EQ(rc, CRect(600 - w + 12, 400 - (h + 25) + 10, 600 + 12, 400 + 10));
  host->RunFor(CBalloonTip::kWatchPeriod);
  EXPECT_TRUE(tip.IsWindowVisible());  // the cursor is still on the anchor
  ::SetCursorPos(640, 420);
  host->RunFor(CBalloonTip::kWatchPeriod);
  EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace
}  // namespace fenrow::test
