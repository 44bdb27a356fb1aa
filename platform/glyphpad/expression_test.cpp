#include "platform/glyphpad/Expression.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "win/host.h"
#include "win/surface.h"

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

// Given a sheet, each cell shows its picture from the sheet, the
// transparent colour left out.
TEST(Glyphpad, FacesComeFromTheOwnersSheet) {
  constexpr std::uint32_t kBackground = 0xF8F8F0;
  host::HeadlessHost host;
  wnd::SetHost(&host);
  {
    CWinApp app("glyphpad_test");
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
    // A grey sheet with picture 13 (row 1, column 2) red but its corner.
    HDC screen = GetDC(nullptr);
    HBITMAP sheet = CreateCompatibleBitmap(screen, 286, 286);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, sheet);
    RECT all{0, 0, 286, 286}, picture{55, 29, 76, 50};
    HBRUSH grey = CreateSolidBrush(RGB(0xC8, 0xC8, 0xC8)), red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, grey);
    FillRect(dc, &picture, red);
    SetPixel(dc, 55, 29, RGB(0xC8, 0xC8, 0xC8));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    glyphpad::CExpression picker;
    ASSERT_TRUE(picker.CreateExpression(&owner));
    picker.SetPictures(sheet, RGB(0xC8, 0xC8, 0xC8));
    picker.ShowWindow(SW_SHOW);
    host.Pump();
    const gdi::Surface* shot = wnd::PaintedSurface(picker.GetSafeHwnd());
    ASSERT_NE(shot, nullptr);
    // Cell 13 starts at (53, 27) inside the border; its picture 2 pixels in.
    EXPECT_EQ(shot->At(55 + 10, 29 + 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot->At(55, 29) & 0xFFFFFF, kBackground);
    EXPECT_EQ(shot->At(55 + 26 + 10, 29 + 10) & 0xFFFFFF, kBackground);  // cell 14: all grey
    picker.DestroyWindow();
    owner.DestroyWindow();
    DeleteObject(sheet);
    DeleteObject(grey);
    DeleteObject(red);
    host.Pump();
  }
  wnd::SetHost(nullptr);
}

}  // namespace
