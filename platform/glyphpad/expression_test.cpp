#include "platform/glyphpad/Expression.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/HeadlessHost.h"

namespace {

// Records what the picker posts to it.
class COwner : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
    if (message == glyphpad::WM_EXPRESSION_PICKED) picked.push_back(static_cast<int>(wp));
    return CWnd::WindowProc(message, wp, lp);
  }
  std::vector<int> picked;
};

TEST(Glyphpad, ItemsCarryTheirCodes) {
  const struct {
    int index;
    const char* code;
  } cases[] = {{0, "/:001"}, {9, "/:010"}, {60, "/:061"}, {120, "/:121"}};
  for (const auto& c : cases) {
    glyphpad::tagExpressionItem item;
    ASSERT_TRUE(glyphpad::CExpression::GetExpressItem(c.index, item));
    EXPECT_STREQ(item.szCode, c.code);
    EXPECT_EQ(item.nIndex, c.index);
  }
  for (int outside : {-1, 121, 1000}) {
    glyphpad::tagExpressionItem item;
    EXPECT_FALSE(glyphpad::CExpression::GetExpressItem(outside, item)) << outside;
    EXPECT_EQ(item.nIndex, -1);
  }
}

// A click on a face posts its index to the owner and hides the picker; the
// border and the space past the grid pick nothing.
TEST(Glyphpad, PickPostsTheIndex) {
  host::HeadlessHost host;
  wnd::SetHost(&host);
  {
    CWinApp app("glyphpad_test");
    COwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
    glyphpad::CExpression picker;
    ASSERT_TRUE(picker.CreateExpression(&owner));
    CRect rc;
    picker.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), picker.GetFixSize());
    EXPECT_EQ(picker.GetFixSize(), CSize(11 * 26 + 2, 11 * 26 + 2));
    const struct {
      CPoint at;
      int index;
    } hits[] = {{{0, 5}, -1}, {{1, 1}, 0}, {{26, 26}, 0}, {{27, 27}, 12}, {{286, 286}, 120}, {{287, 10}, -1}};
    for (const auto& h : hits) EXPECT_EQ(glyphpad::CExpression::HitItem(h.at), h.index) << h.at.x << "," << h.at.y;

    picker.ShowWindow(SW_SHOW);
    host.Click(picker, 27 + 26 * 2, 27 + 5);  // row 1, column 3
    host.Pump();
    EXPECT_FALSE(picker.IsWindowVisible());
    ASSERT_EQ(owner.picked.size(), 1u);
    EXPECT_EQ(owner.picked[0], 14);
    picker.DestroyWindow();
    owner.DestroyWindow();
    host.Pump();
  }
  wnd::SetHost(nullptr);
}

}  // namespace
