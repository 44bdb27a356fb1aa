/*
 * Drives the seat panel and its manager on a headless host and checks sizes, seat lookup and
 * painted pixels. The fixture makes a main window, each test creates the control as its child, and
 * At lets pending paints run before it reads the main window's surface. The manager outlives a
 * single test and holds plain pointers, so it is reset both before and after each one.
 */
#include "platform/camstrip/VideoService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "win/host.h"
#include "win/surface.h"

namespace {

// Records the faces it is asked to draw and paints a white square.
class RecordingFaces : public IUserFaceRes {
 public:
  SIZE GetFaceSize() const override { return SIZE{32, 32}; }
  void DrawFace(HDC dc, int x, int y, WORD faceId, bool offline) override {
    drawn.push_back({x, y, faceId});
    CDC* c = CDC::FromHandle(dc);
    c->FillSolidRect(x, y, 32, 32, RGB(255, 255, 255));
  }
  struct Face {
    int x, y;
    WORD id;
  };
  std::vector<Face> drawn;
};

class VideoServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wnd::SetHost(&host);
    host.SetScreen(1024, 768);
    SetProgramFolder(ARTCRATE_DIR);
    app = std::make_unique<CWinApp>("camstrip_test");
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    manager.Reset();
  }
  void TearDown() override {
    manager.Reset();
    if (control.GetSafeHwnd()) control.DestroyWindow();
    main.DestroyWindow();
    host.Pump();
    app.reset();
    wnd::SetHost(nullptr);
  }
  // The control's pixels as the main window shows them.
  COLORREF At(int x, int y) {
    host.Pump();
    const gdi::Surface* s = wnd::PaintedSurface(main.GetSafeHwnd());
    CRect rc;
    control.GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates, but the surface is read from the main window's
    // client corner. With the control at (10, 10), At(75, 56) reads pixel (85, 66).
    main.ScreenToClient(&rc);
    return gdi::ColorrefFromPixel(s->At(rc.left + x, rc.top + y));
  }
  host::HeadlessHost host;
  std::unique_ptr<CWinApp> app;
  CWnd main;
  camstrip::CVideoServiceControl control;
  camstrip::CVideoServiceManager& manager = *camstrip::CVideoServiceManager::GetInstance();
};

TEST_F(VideoServiceTest, OwnSeatPanelIsLarger) {
  ASSERT_TRUE(control.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), &main, 200));
  for (bool local : {true, false}) {
    control.InitVideoService(local, false);
    CRect rc;
    control.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), local ? CSize(172, 128) : CSize(150, 112)) << local;
    EXPECT_EQ(control.IsLocal(), local);
  }
  // Seat 3 is the last one accepted and 4 the first refused; GetControl checks the range itself
  // and answers null.
  EXPECT_TRUE(manager.SetVideoServiceControl(3, &control));
  EXPECT_FALSE(manager.SetVideoServiceControl(4, &control));
  EXPECT_EQ(manager.GetControl(3), &control);
  EXPECT_EQ(manager.GetControl(4), nullptr);
}

// Without skins a plain framed panel; with the skin module's pictures the
// frame pieces; a seated user's face in the middle, none for an empty seat.
TEST_F(VideoServiceTest, FramedFacePanel) {
  ASSERT_TRUE(control.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), &main, 200));
  control.InitVideoService(false, false);
  EXPECT_EQ(At(0, 0), RGB(200, 160, 80));
  EXPECT_EQ(At(75, 56), RGB(24, 24, 32));

  HMODULE skins = ::LoadLibrary(artcrate::kLibrary);
  ASSERT_NE(skins, nullptr);
  artcrate::tagVideoFrameImage frame{};
  for (uint32_t i = 0; i < 8; ++i) frame.uFrame[i] = 2100 + i;
  frame.uPanelBack = 2108;
  manager.SetSkinResource(skins, frame, artcrate::tagPropertyMenuImage{});
  control.Invalidate(FALSE);
  EXPECT_EQ(At(0, 0), RGB(0x5A, 0x4A, 0x30));  // the top-left piece
  EXPECT_NE(At(75, 56), RGB(24, 24, 32));      // the panel's back

  RecordingFaces faces;
  manager.SetUserFaceRes(&faces);
  control.SetUser(7, false);
  // Called only for its Pump: the paint must have run before an empty list proves anything.
  At(0, 0);
  EXPECT_TRUE(faces.drawn.empty());
  control.SetUser(7, true);
  EXPECT_EQ(At(75, 56), RGB(255, 255, 255));
  ASSERT_FALSE(faces.drawn.empty());
  EXPECT_EQ(faces.drawn.back().id, 7);
  // This gives x = 59 and y = 40, so the face covers 59-90 by 40-71 and the pixel sampled at (75,
  // 56) lies inside it.
  EXPECT_EQ(faces.drawn.back().x, (150 - 32) / 2);
  EXPECT_EQ(faces.drawn.back().y, (112 - 32) / 2);
  // The manager still points at `faces`, a local that is gone before TearDown runs, so the pointer
  // is dropped here.
  manager.Reset();
  control.DestroyWindow();
  ::FreeLibrary(skins);
}

}  // namespace
