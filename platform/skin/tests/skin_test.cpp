// The skin library on the headless host: keyed and blended drawing, PNG
// alpha, button strips and states, shaped buttons, window placement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/skin/Skin.h"
#include "win/surface.h"
#include "win/winbase.h"

namespace {

// Exercises the skin classes against in-memory surfaces and a headless host, then reads back
// pixels, regions and rectangles. Image tests draw through a Canvas, whose DC writes straight into
// a surface; window tests share SkinWindowTest, which installs the host before it creates the
// parent window and removes it after the parent is gone. Tests that need named pictures write PNG
// files to a temporary folder, point the resource root there, and set the root back to the
// program's folder before deleting theirs, because the root outlives the test.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Colours fill the pixels row by row from the top left. The list may be shorter than w x h, even
// empty, which leaves the rest at the surface's initial value, but it must not be longer.
HBITMAP Bitmap(int w, int h, std::initializer_list<COLORREF> colours) {
  gdi::Surface s(w, h);
  std::size_t i = 0;
  for (COLORREF c : colours) s.pixels[i++] = gdi::PixelFromColorref(c);
  return gdi::CreateBitmapFromSurface(std::move(s));
}

// A surface DC over a blue canvas.
struct Canvas {
  explicit Canvas(int w, int h) : surface(w, h, gdi::PixelFromColorref(RGB(0, 0, 255))) {
    dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  }
  // Detach takes the handle out of `dc` first, so the CDC destructor that runs afterwards has no
  // handle left to delete.
  ~Canvas() { DeleteDC(dc.Detach()); }
  COLORREF At(int x, int y) const { return gdi::ColorrefFromPixel(surface.At(x, y)); }
  gdi::Surface surface;
  CDC dc;
};

TEST(SkinImage, KeyColourIsLeftOutWholeAndInPart) {
  CSkinImage image;
  image.Attach(Bitmap(3, 1, {RGB(255, 0, 0), kMagenta, RGB(0, 255, 0)}));
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 1);
  Canvas c(4, 2);
  ASSERT_TRUE(image.AlphaDrawImage(&c.dc, 0, 0, kMagenta));
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.At(1, 0), RGB(0, 0, 255)) << "the key pixel leaves the canvas";
  EXPECT_EQ(c.At(2, 0), RGB(0, 255, 0));
  // Draws source pixels 1 and 2 at the start of row 1: the key pixel lands on (0, 1) and leaves it
  // blue, and the green one lands on (1, 1).
  ASSERT_TRUE(image.AlphaDrawImage(&c.dc, 0, 1, 2, 1, 1, 0, kMagenta));
  EXPECT_EQ(c.At(0, 1), RGB(0, 0, 255));
  EXPECT_EQ(c.At(1, 1), RGB(0, 255, 0));
}

TEST(SkinImage, BlendDrawsAtTheOpacityAndKeepsTheKeyOut) {
  CSkinImage image;
  image.Attach(Bitmap(2, 1, {RGB(255, 255, 255), kMagenta}));
  Canvas c(2, 1);
  // Over black, the blended white shows the opacity itself: 255 * 120 / 255 = 120. The tolerance
  // of 2 below allows for rounding in the premultiply and blend steps.
  c.dc.FillSolidRect(0, 0, 2, 1, RGB(0, 0, 0));
  ASSERT_TRUE(image.BlendDrawImage(&c.dc, 0, 0, 2, 1, 0, 0, kMagenta, 120));
  EXPECT_NEAR(GetRValue(c.At(0, 0)), 120, 2);
  EXPECT_EQ(c.At(1, 0), RGB(0, 0, 0));
}

TEST(SkinImage, NamedBitmapLoadsFromTheResourceFolder) {
  char pattern[] = "/tmp/skin_test_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // Numbered bitmaps are looked up as bitmap/<id>.png under the root and named PNG resources as
  // png/<name>.png, so both folders are needed.
  ASSERT_EQ(std::system(("mkdir -p " + dir + "/res/bitmap " + dir + "/res/png").c_str()), 0);
  gdi::Surface strip(10, 4, gdi::PixelFromColorref(RGB(1, 2, 3)));
  ASSERT_TRUE(gdi::SavePng(strip, (dir + "/res/bitmap/150.png").c_str()));
  gdi::Surface png(2, 1, 0xFF00FF00u);
  png.pixels[1] = 0x00FFFFFFu;  // clear
  ASSERT_TRUE(gdi::SavePng(png, (dir + "/res/png/MARK.png").c_str()));
  SetResourceRoot(dir + "/res");

  CSkinImage image;
  image.SetLoadInfo(150, AfxGetInstanceHandle());
  {
    // SetLoadInfo only records the name; the handle's constructor calls LoadImage, so this is
    // where the file is read.
    CImageHandle handle(&image);
    EXPECT_TRUE(handle.IsResourceValid());
    EXPECT_EQ(image.GetWidth(), 10);
  }
  CSkinImage missing;
  missing.SetLoadInfo(151, AfxGetInstanceHandle());
  // No 151.png was written. The failure shows up when the handle tries to load, not when the id is
  // set.
  EXPECT_FALSE(CImageHandle(&missing).IsResourceValid());

  CPngImage mark;
  ASSERT_TRUE(mark.LoadImage(AfxGetInstanceHandle(), "MARK"));
  EXPECT_EQ(mark.GetWidth(), 2);
  Canvas c(4, 2);
  ASSERT_TRUE(mark.DrawImage(&c.dc, 0, 0));
  EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(1, 0), RGB(0, 0, 255)) << "a clear pixel leaves the canvas";
  // Two source pixels spread over four columns, so (1, 1) falls in the green half. The blue canvas
  // has no green of its own, and the limit of 150 instead of 255 leaves room for smoothing towards
  // the clear neighbour.
  ASSERT_TRUE(mark.DrawImage(&c.dc, 0, 1, 4, 1, 0, 0, 2, 1));
  EXPECT_GT(GetGValue(c.At(1, 1)), 150) << "stretched to twice the width";
  EXPECT_FALSE(CPngImage().LoadImage(AfxGetInstanceHandle(), "NONE"));
  SetResourceRoot(ProgramFolder() + "/res");
  ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

// The region of a surface's solid pixels built one run at a time: the plain
// reading that the banded, pairwise build must match.
HRGN RegionRunByRun(const gdi::Surface& s, int x0, int y0, int w, int h, COLORREF key) {
  // CombineRgn needs an existing region as its destination, so the result starts as an empty one.
  // The caller must delete what is returned.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // Only the 24 colour bits are compared; the alpha byte is masked off on both sides.
  const std::uint32_t keyPixel = gdi::PixelFromColorref(key) & 0xFFFFFFu;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Positions outside the surface count as not solid, so a box reaching past the edge adds
      // nothing there. The region's coordinates are relative to the box, not to the surface.
      if (!s.Contains(x0 + x, y0 + y) || (s.At(x0 + x, y0 + y) & 0xFFFFFFu) == keyPixel) continue;
      HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
      CombineRgn(region, region, pixel, RGN_OR);
      DeleteObject(pixel);
    }
  return region;
}

TEST(SkinRegion, SurfaceRegionHoldsExactlyTheSolidPixels) {
  // Each shape: rows of '#' (solid) and '.' (key colour).
  const std::vector<std::vector<std::string>> shapes = {
      {},
      {"...", "..."},
      {"###", "###"},
      {"#.#.#", ".#.#.", "#.#.#"},
      {"..##..", ".####.", "######", ".####.", "..##.."},
      {"##..##", "##..##", "######", "##..##", "##..##"},
      {"#....", ".#...", "..#..", "...#.", "....#", "....#"},
      {"######", "#....#", "#.##.#", "#....#", "######"},
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const auto& rows = shapes[i];
    const int h = static_cast<int>(rows.size());
    // The first shape has no rows, so rows[0] may not be read for it. Its surface is still made 1
    // x 1, filled with the key colour.
    const int w = h ? static_cast<int>(rows[0].size()) : 0;
    gdi::Surface s(std::max(w, 1), std::max(h, 1), gdi::PixelFromColorref(kMagenta));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rows[y][x] == '#') s.Row(y)[x] = gdi::PixelFromColorref(RGB(10, 20, 30));
    // The whole surface, a part inside it, and a box reaching past it.
    const RECT boxes[] = {{0, 0, w, h}, {1, 1, w - 1, h - 1}, {-1, -2, w + 2, h + 1}};
    // For the 5 x 3 shape the boxes are 5 x 3 at (0, 0), 3 x 1 at (1, 1) and 8 x 6 at (-1, -2).
    // The empty shape's inner box comes out as -2 x -2, for which the reference gives an empty
    // region.
    for (const RECT& b : boxes) {
      HRGN made = skin::RegionFromSurface(s, b.left, b.top, b.right - b.left, b.bottom - b.top, kMagenta);
      HRGN want = RegionRunByRun(s, b.left, b.top, b.right - b.left, b.bottom - b.top, kMagenta);
      // EqualRgn compares the areas covered, so the two builds may cut the shape into rectangles
      // differently and still match.
      EXPECT_TRUE(EqualRgn(made, want)) << "shape " << i << " box " << b.left << "," << b.top;
      DeleteObject(made);
      DeleteObject(want);
    }
  }
}

class SkinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host has to be in place before a window is created, and TearDown destroys the parent
    // while the host is still set.
    wnd::SetHost(&m_host);
    ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override {
    m_parent.DestroyWindow();
    wnd::SetHost(nullptr);
  }
  COLORREF Pixel(int x, int y) {
    // The parent sits at (0, 0), so x and y count from its top-left corner. Without a painted
    // surface the result is 0, which reads as black.
    const gdi::Surface* s = wnd::PaintedSurface(m_parent.m_hWnd);
    return s ? gdi::ColorrefFromPixel(s->At(x, y)) : 0;
  }
  // Declared before m_parent so that it is destroyed after it.
  host::HeadlessHost m_host;
  CWnd m_parent;
};

TEST_F(SkinWindowTest, ButtonTakesACellOfItsStripAndPaintsItsState) {
  struct Case {
    int width;
    int states;
  };
  // Both strips have cells 21 wide: 105 / 21 = 5 states and 84 / 21 = 4. The button is told no
  // count, so it has to work it out from the picture.
  for (Case c : {Case{105, 5}, Case{84, 4}}) {
    CSkinButton button;
    // Cells 21 x 10: normal red, pressed green, hover blue, disabled grey (, default white).
    const COLORREF cells[5] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90), RGB(255, 255, 255)};
    gdi::Surface strip(c.width, 10);
    for (int x = 0; x < c.width; ++x)
      for (int y = 0; y < 10; ++y) strip.Row(y)[x] = gdi::PixelFromColorref(cells[x / 21]);
    char pattern[] = "/tmp/skin_btn_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    ASSERT_EQ(std::system(("mkdir -p " + dir + "/bitmap").c_str()), 0);
    ASSERT_TRUE(gdi::SavePng(strip, (dir + "/bitmap/300.png").c_str()));
    // The strip lies in bitmap/ directly under the temporary folder, so that folder itself is the
    // root here.
    SetResourceRoot(dir);
    ASSERT_TRUE(button.SetButtonImage(300, AfxGetInstanceHandle(), false));
    EXPECT_EQ(button.GetStateCount(), c.states);
    // The rectangle asks for 190 x 180, but the button must take the size of one cell, 21 x 10.
    ASSERT_TRUE(button.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 200), &m_parent, 77));
    CRect r;
    button.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(21, 10));
    // Parent point (15, 15) is (5, 5) inside the button, well within its cell. The same point is
    // read in each state, so only the chosen cell can change the colour.
    EXPECT_EQ(Pixel(15, 15), cells[0]);
    m_host.MouseMove(m_parent.m_hWnd, 15, 15);
    EXPECT_EQ(Pixel(15, 15), cells[2]) << "hover";
    m_host.MouseDown(m_parent.m_hWnd, 15, 15);
    EXPECT_EQ(Pixel(15, 15), cells[1]) << "pressed";
    // The press is ended before the button is disabled, so the last check sees the disabled state
    // alone.
    m_host.MouseUp(m_parent.m_hWnd, 15, 15);
    button.EnableWindow(FALSE);
    EXPECT_EQ(Pixel(15, 15), cells[3]) << "disabled";
    button.DestroyWindow();
    SetResourceRoot(ProgramFolder() + "/res");
    ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
  }
}

// Counts BN_CLICKED from child 78.
class Parent : public CWnd {
 public:
  int clicks = 0;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    // WM_COMMAND carries the child's id in the low word of wp and the notification code in the
    // high word.
    if (LOWORD(wp) == 78 && HIWORD(wp) == BN_CLICKED) ++clicks;
    return TRUE;
  }
};

TEST_F(SkinWindowTest, ShapedButtonIsHitOnlyInsideItsPicture) {
  Parent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CRgnButton button;
  ASSERT_TRUE(button.LoadDefaultRgnImage(kMagenta));
  // The rectangle gives only a position; the 80 x 28 size has to come from the default picture,
  // which is why it is loaded before Create.
  ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE, CRect(10, 10, 0, 0), &parent, 78));
  CRect r;
  button.GetWindowRect(&r);
  EXPECT_EQ(r.Size(), CSize(80, 28));
  m_host.Click(parent.m_hWnd, 10, 10);  // the rounded corner: outside the shape
  EXPECT_EQ(parent.clicks, 0);
  // The button's centre: 10 + 80 / 2 = 50 and 10 + 28 / 2 = 24.
  m_host.Click(parent.m_hWnd, 50, 24);
  EXPECT_EQ(parent.clicks, 1);
  button.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(SkinWindowTest, WindowObjectMaximisesToTheWorkAreaAndRestores) {
  m_host.SetScreen(1440, 900);
  // The work area is 40 pixels shorter than the screen, so maximising to the whole screen would
  // give a different rectangle and fail the check.
  m_host.SetWorkArea(RECT{0, 0, 1440, 860});
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "t", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr, 0));
  CSkinWndObject skin(&top);
  skin.MaxSizeWindow();
  CRect r;
  top.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 1440, 860));
  EXPECT_TRUE(skin.IsMaxSize());
  skin.RestoreWindow();
  top.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(100, 100, 500, 400));
  top.DestroyWindow();
}

TEST_F(SkinWindowTest, ComboShowsItsClosedFieldAndRaisesItsFrameWhileTheMouseIsOver) {
  CSkinComboBox combo;
  // The height given is the dropped list's: the box shows its closed field,
  // and a click below it reaches what lies there.
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 190), &m_parent, 78));
  CRect r;
  combo.GetWindowRect(&r);
  EXPECT_EQ(r.Height(), 20);
  // Moving the box passes a list height again, and it must be cut to the closed field in the same
  // way as on creation.
  combo.MoveWindow(10, 10, 100, 150);
  combo.GetWindowRect(&r);
  EXPECT_EQ(r.Height(), 20);
  // (50, 100) is inside the 100 x 150 rectangle just asked for but below the closed field, which
  // ends at y = 30, so the parent is found.
  EXPECT_EQ(::ChildWindowFromPoint(m_parent.m_hWnd, POINT{50, 100}), m_parent.m_hWnd);

  const COLORREF normal = RGB(0xE7, 0x7B, 0x51), raisedOut = RGB(200, 0, 0), raisedIn = RGB(0, 0, 200);
  combo.SetNormalOutCol(normal);
  combo.SetRaisedOutCol(raisedOut);
  combo.SetRaisedInCol(raisedIn);
  // The raised state follows this timer, not the mouse move itself, so each move below is followed
  // by 300 ms of host time to let a tick arrive.
  combo.SetTimer(CSkinComboBox::kHoverTimer, 300, nullptr);
  m_host.MouseMove(m_parent.m_hWnd, 200, 150);
  combo.Invalidate();
  m_host.RunFor(300);
  EXPECT_FALSE(combo.IsRaised());
  EXPECT_EQ(Pixel(10, 10), normal);
  m_host.MouseMove(m_parent.m_hWnd, 40, 20);
  m_host.RunFor(300);
  EXPECT_TRUE(combo.IsRaised());
  EXPECT_EQ(Pixel(10, 10), raisedOut);
  // The raised frame has two rings: the outer one passes through the corner (10, 10) and the inner
  // one lies a pixel further in.
  EXPECT_EQ(Pixel(11, 11), raisedIn);
  m_host.MouseMove(m_parent.m_hWnd, 200, 150);
  m_host.RunFor(300);
  EXPECT_FALSE(combo.IsRaised());
  EXPECT_EQ(Pixel(10, 10), normal);
  combo.DestroyWindow();
}

TEST(SkinAide, BordersComeFromTheEdgePictures) {
  tagEncircleImage images;
  CSkinImage* all[] = {&images.ImageTL, &images.ImageTM, &images.ImageTR, &images.ImageML,
                       &images.ImageMR, &images.ImageBL, &images.ImageBM, &images.ImageBR};
  for (CSkinImage* i : all) i->Attach(Bitmap(4, 4, {}));
  // Makes the top and right edges differ from the 4 x 4 rest, showing that the top border is the
  // picture's height (7) and the right border its width (5).
  images.ImageTM.Attach(Bitmap(3, 7, {}));
  images.ImageMR.Attach(Bitmap(5, 2, {}));
  tagEncircleInfo info;
  ASSERT_TRUE(CSkinAide::GetEncircleInfo(info, images));
  EXPECT_EQ(info.nTBorder, 7);
  EXPECT_EQ(info.nBBorder, 4);
  EXPECT_EQ(info.nLBorder, 4);
  EXPECT_EQ(info.nRBorder, 5);
  Canvas c(40, 30);
  EXPECT_TRUE(CSkinAide::DrawEncircleFrame(&c.dc, CRect(0, 0, 40, 30), images));
  // The top picture is 3 pixels wide, so x = 20 is reached only if it is repeated. The canvas is
  // blue, so black there must come from the edge.
  EXPECT_EQ(c.At(20, 2), RGB(0, 0, 0)) << "the top edge repeated across";
}

}  // namespace
