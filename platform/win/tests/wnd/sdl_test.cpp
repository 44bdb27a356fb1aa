// The same toolkit in a real SDL window: a click pushed through SDL's event
// queue reaches the window under it. Skipped when no display can be had.

#include <SDL.h>

#include <cstdlib>

#include "Fixture.h"
#include "platform/host/SdlHost.h"

namespace {

class Clicked : public CWnd {
 public:
  int presses = 0;
  CPoint at;
  void OnLButtonDown(UINT, CPoint p) override {
    ++presses;
    at = p;
  }
};

TEST(Sdl, ClickThroughSdlReachesTheWindow) {
  auto sdl = host::SdlHost::Open();
  if (!sdl) GTEST_SKIP() << "no display";
  wnd::SetHost(sdl.get());
  {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "sdl", WS_POPUP | WS_VISIBLE, CRect(20, 20, 220, 120), nullptr, 0));
    Clicked child;
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(100, 50, 200, 100), &top, 1));
    wnd::PumpReady();
    std::uint32_t id = sdl->SdlWindowId(top);
    ASSERT_NE(id, 0u);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = 130;
    e.button.y = 70;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    wnd::PumpReady();
    EXPECT_EQ(child.presses, 1);
    EXPECT_EQ(child.at, CPoint(30, 20));
    top.DestroyWindow();
  }
  wnd::SetHost(nullptr);
}

}  // namespace
