// Painting: children over parents, clipped to their rectangles and regions,
// hidden windows left out, the drag image as an overlay, pictures to PNG.

#include <filesystem>

#include "Fixture.h"
#include "win/afxcmn.h"

namespace {

// Checks painting by giving each window one flat colour and reading single pixels from the host's
// picture of the top window. The Painting fixture nests three Fillers, blue, red and green from
// the outside in, and pumps once so that every test starts from a painted state. A test then
// changes a window, pumps or paints, and fetches the picture again. The paints counters show
// whether a window was really redrawn, which the colours alone cannot tell.
class Filler : public CWnd {
 public:
  COLORREF colour = RGB(0, 0, 255);
  int paints = 0;
  void OnPaint() override {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, colour);
    ++paints;
  }
  // Claims the background as done, so the pixels come from OnPaint alone.
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

// Converts the stored pixel to a COLORREF, so that it can be compared with RGB().
COLORREF At(const gdi::Surface* s, int x, int y) { return gdi::ColorrefFromPixel(s->At(x, y)); }

class Painting : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    CreateTopLevel(top, 200, 100);
    top.colour = RGB(0, 0, 255);
    child.colour = RGB(255, 0, 0);
    ASSERT_TRUE(child.Create(nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &top, 1));
    // The grandchild starts at (50, 50) in the top window, 10 + 40 each way, and would reach 90,
    // but the child ends at 60. Only 50 to 59 may show green.
    ASSERT_TRUE(grandchild.Create(nullptr, "g", WS_CHILD | WS_VISIBLE, CRect(40, 40, 80, 80), &child, 2));
    grandchild.colour = RGB(0, 255, 0);
    host->Pump();
  }
  Filler top, child, grandchild;
};

TEST_F(Painting, ChildrenPaintOverParentsWithinTheirAncestors) {
  const gdi::Surface* s = host->Picture(top);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(At(s, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(At(s, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(At(s, 55, 55), RGB(0, 255, 0));   // the grandchild, inside the child
  EXPECT_EQ(At(s, 65, 65), RGB(0, 0, 255));   // its part outside the child is cut away

  // The region is in the child's own coordinates and belongs to the window after the call, so it
  // is not deleted here. (11, 11) in the top window is (1, 1) in the child, outside a circle of
  // radius 25 around (25, 25).
  child.SetWindowRgn(CreateEllipticRgn(0, 0, 50, 50), TRUE);
  host->Pump();
  s = host->Picture(top);
  EXPECT_EQ(At(s, 11, 11), RGB(0, 0, 255));   // outside the ellipse
  EXPECT_EQ(At(s, 35, 35), RGB(255, 0, 0));

  child.ShowWindow(SW_HIDE);
  host->Pump();
  s = host->Picture(top);
  EXPECT_EQ(At(s, 35, 35), RGB(0, 0, 255));
  EXPECT_EQ(At(s, 55, 55), RGB(0, 0, 255));  // hidden with its parent
}

TEST_F(Painting, OnlyInvalidatedWindowsRepaint) {
  int before = top.paints;
  host->Pump();
  EXPECT_EQ(top.paints, before);
  grandchild.colour = RGB(255, 255, 0);
  grandchild.Invalidate();
  host->Pump();
  EXPECT_EQ(At(host->Picture(top), 55, 55), RGB(255, 255, 0));
  // Drawing through a client DC outside WM_PAINT shows up too.
  {
    CClientDC dc(&top);
    dc.FillSolidRect(0, 0, 5, 5, RGB(1, 2, 3));
  }
  host->Pump();
  EXPECT_EQ(At(host->Picture(top), 2, 2), RGB(1, 2, 3));
}

TEST_F(Painting, PaintOnReadHoldsTheDrawingUntilThePictureIsRead) {
  host->SetPaintOnRead(true);
  const int before = child.paints;
  child.colour = RGB(255, 255, 0);
  child.Invalidate();
  host->Pump();
  // UpdateWindow normally paints at once; in this mode it must hold back just as Pump does.
  child.UpdateWindow();
  EXPECT_EQ(child.paints, before);
  EXPECT_EQ(At(host->Picture(top), 20, 20), RGB(255, 0, 0));  // the last picture shown
  host->PaintNow(top);
  EXPECT_EQ(child.paints, before + 1);
  EXPECT_EQ(At(host->Picture(top), 20, 20), RGB(255, 255, 0));
  host->SetPaintOnRead(false);
  child.Invalidate();
  host->Pump();
  // Exactly one more paint: PaintNow had left nothing pending for the child.
  EXPECT_EQ(child.paints, before + 2);
}

TEST_F(Painting, DragImageIsAnOverlayNotPartOfTheWindow) {
  CBitmap bmp;
  {
    // An 8 by 8 picture in the mask colour, with a grey square at 2 to 5 in both directions.
    gdi::Surface pic(8, 8, gdi::PixelFromColorref(RGB(255, 0, 255)));
    for (int y = 2; y < 6; ++y)
      for (int x = 2; x < 6; ++x) pic.Row(y)[x] = gdi::PixelFromColorref(RGB(9, 9, 9));
    bmp.Attach(gdi::CreateBitmapFromSurface(std::move(pic)));
  }
  CImageList list;
  ASSERT_TRUE(list.Create(8, 8, ILC_COLOR24 | ILC_MASK, 0, 1));
  ASSERT_EQ(list.Add(&bmp, RGB(255, 0, 255)), 0);
  // The hot spot (4, 4) sits under the pointer. With the pointer at (50, 50) in the window the
  // image starts at (46, 46), so (47, 47) falls on its masked pixel (1, 1).
  ASSERT_TRUE(ImageList_BeginDrag(list, 0, 4, 4));
  CPoint screen(150, 150);  // (50, 50) in the top window at (100, 100)
  ASSERT_TRUE(ImageList_DragEnter(nullptr, screen.x, screen.y));
  host->Pump();
  const gdi::Surface* shown = host->Picture(top);
  EXPECT_EQ(At(shown, 50, 50), RGB(9, 9, 9));
  EXPECT_EQ(At(shown, 47, 47), RGB(255, 0, 0));  // the mask colour lets the window through
  // The window's own surface still holds the grandchild's green under the image.
  EXPECT_EQ(At(wnd::PaintedSurface(top), 50, 50), RGB(0, 255, 0));
  // Screen (180, 120) is (80, 20) in the top window.
  ImageList_DragMove(180, 120);
  host->Pump();
  EXPECT_EQ(At(host->Picture(top), 50, 50), RGB(0, 255, 0));
  EXPECT_EQ(At(host->Picture(top), 80, 20), RGB(9, 9, 9));
  ImageList_EndDrag();
  host->Pump();
  EXPECT_EQ(At(host->Picture(top), 80, 20), RGB(0, 0, 255));
}

TEST_F(Painting, AnyWindowIsWrittenToPng) {
  std::string path = (folder / "child.png").string();
  ASSERT_TRUE(host->WritePng(child, path));
  gdi::Surface read;
  ASSERT_TRUE(gdi::LoadPng(path.c_str(), &read));
  EXPECT_EQ(read.width, 50);
  EXPECT_EQ(read.height, 50);
  // The picture has the child's own coordinates: (5, 5) is its red, and (45, 45) lies in the
  // grandchild, which starts at 40.
  EXPECT_EQ(gdi::ColorrefFromPixel(read.At(5, 5)), RGB(255, 0, 0));
  EXPECT_EQ(gdi::ColorrefFromPixel(read.At(45, 45)), RGB(0, 255, 0));
  EXPECT_FALSE(host->WritePng(nullptr, path));
}

}  // namespace
