/*
 * Checks the drawing side of the GDI layer: shapes, lines, brushes, clipping, saved state, object
 * lifetime and bitmap layouts. A test typically selects pens and brushes into a DC, draws, and
 * then counts or probes pixels on the surface behind it. Rectangles exclude their right and bottom
 * edges, and many expected counts follow from that. Where a pen or brush was selected, a stock
 * object usually replaces it before it is deleted; one test deletes a selected brush on purpose to
 * pin down what happens then.
 */
#include <memory>

#include "GdiFixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kBlack = RGB(0, 0, 0), kGreen = RGB(0, 255, 0);

TEST(GdiDraw, FillRectCoversExactlyTheRectangleAndSysColourBrushes) {
  SurfaceDc s;
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{10, 5, 20, 8};
  FillRect(s.dc, &r, red);
  // 10 columns by 3 rows; the probes below show that column 20 and row 8 are outside.
  EXPECT_EQ(s.Count(kRed), 30);
  EXPECT_EQ(s.At(10, 5), kRed);
  EXPECT_EQ(s.At(19, 7), kRed);
  EXPECT_EQ(s.At(20, 7), kWhite);
  EXPECT_EQ(s.At(19, 8), kWhite);
  DeleteObject(red);
  RECT r2{0, 0, 2, 2};
  // A system colour index plus one can be passed in place of a brush handle; the added one keeps
  // index 0 from looking like a null handle.
  FillRect(s.dc, &r2, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1)));
  EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(GdiDraw, RectangleDrawsPenOutlineAndBrushInterior) {
  SurfaceDc s;
  HPEN pen = CreatePen(PS_SOLID, 2, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(s.dc, pen);
  SelectObject(s.dc, brush);
  Rectangle(s.dc, 10, 10, 20, 20);
  EXPECT_EQ(s.At(10, 10), kBlue);
  EXPECT_EQ(s.At(11, 11), kBlue);
  EXPECT_EQ(s.At(12, 12), kRed);
  EXPECT_EQ(s.At(19, 19), kBlue);
  EXPECT_EQ(s.At(20, 20), kWhite);
  // The 2-pixel outline lies wholly inside the 10 x 10 box, which leaves 6 * 6 = 36 for the brush.
  EXPECT_EQ(s.Count(kRed), 36);
  // The null pen fills one pixel less to the right and bottom, as GDI does.
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  Rectangle(s.dc, 30, 30, 40, 40);
  // The 10 x 10 box shrinks to 9 * 9 = 81.
  EXPECT_EQ(s.Count(kRed, 30, 30, 41, 41), 81);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(GdiDraw, EllipseAndRoundRectStayInsideTheirBoxes) {
  SurfaceDc s;
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  // With the null pen one pixel is lost at the right and bottom, so a box of 41 gives a circle 40
  // pixels across, radius 20.
  Ellipse(s.dc, 0, 0, 41, 41);
  EXPECT_EQ(s.At(20, 20), kBlack);
  EXPECT_EQ(s.At(0, 0), kWhite);   // corner outside
  EXPECT_EQ(s.At(39, 39), kWhite);
  EXPECT_EQ(s.At(0, 20), kBlack);  // touches the edge midpoints
  EXPECT_EQ(s.At(20, 0), kBlack);
  // Area close to pi r^2 (r = 20).
  int area = s.Count(kBlack);
  // The exact area is about 1257; the margin of 40 allows for the stepped edge.
  EXPECT_NEAR(area, 3.14159 * 20 * 20, 40);

  SurfaceDc t;
  SelectObject(t.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(t.dc, GetStockObject(BLACK_PEN));
  RoundRect(t.dc, 10, 10, 50, 40, 10, 10);
  EXPECT_EQ(t.At(10, 10), kWhite);  // rounded corner
  EXPECT_EQ(t.At(30, 10), kBlack);
  EXPECT_EQ(t.At(10, 25), kBlack);
  EXPECT_EQ(t.At(50, 25), kWhite);
}

TEST(GdiDraw, LinesExcludeTheEndPointAndHonourWidthAndDots) {
  SurfaceDc s;
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(s.dc, pen);
  MoveToEx(s.dc, 5, 5, nullptr);
  LineTo(s.dc, 15, 5);
  // Columns 5 to 14 are painted. The current position still moves to 15, as checked below, so a
  // following LineTo would start on the unpainted pixel.
  EXPECT_EQ(s.Count(kRed), 10);
  EXPECT_EQ(s.At(15, 5), kWhite);
  POINT cur{};
  GetCurrentPositionEx(s.dc, &cur);
  EXPECT_EQ(cur.x, 15);

  HPEN thick = CreatePen(PS_SOLID, 3, kBlue);
  SelectObject(s.dc, thick);
  MoveToEx(s.dc, 5, 20, nullptr);
  LineTo(s.dc, 15, 20);
  // A width of 3 is centred on the line, one row either side of row 20.
  for (int y : {19, 20, 21}) EXPECT_EQ(s.At(10, y), kBlue) << y;
  EXPECT_EQ(s.At(10, 18), kWhite);
  EXPECT_EQ(s.At(10, 22), kWhite);

  HPEN dot = CreatePen(PS_DOT, 1, kGreen);
  SelectObject(s.dc, dot);
  MoveToEx(s.dc, 0, 40, nullptr);
  LineTo(s.dc, 20, 40);
  // Dots and gaps take equal shares of the 20 pixels.
  EXPECT_EQ(s.Count(kGreen), 10);
  SelectObject(s.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(thick);
  DeleteObject(dot);
}

TEST(GdiDraw, PolygonFillsTheTriangle) {
  SurfaceDc s;
  SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  POINT tri[] = {{0, 0}, {40, 0}, {0, 40}};
  Polygon(s.dc, tri, 3);
  EXPECT_EQ(s.At(1, 1), kBlack);
  EXPECT_EQ(s.At(30, 30), kWhite);
  // Half of 40 * 40 is 800; the margin covers how pixels on the slanted edge are counted.
  EXPECT_NEAR(s.Count(kBlack), 800, 30);
}

TEST(GdiDraw, PatternBrushTilesFromTheDeviceOrigin) {
  // 2 x 2 checker pattern: red at (0,0) and (1,1), blue elsewhere.
  MemDc pat(2, 2, kBlue);
  SetPixel(pat.dc, 0, 0, kRed);
  SetPixel(pat.dc, 1, 1, kRed);
  HBRUSH brush = CreatePatternBrush(pat.bitmap);
  ASSERT_NE(brush, nullptr);
  SurfaceDc s;
  RECT r{3, 3, 13, 9};
  FillRect(s.dc, &r, brush);
  for (int y = 3; y < 9; ++y)
    for (int x = 3; x < 13; ++x) EXPECT_EQ(s.At(x, y), (x + y) % 2 == 0 ? kRed : kBlue) << x << "," << y;
  // The brush keeps its pixels after the bitmap changes.
  SetPixel(pat.dc, 0, 0, kGreen);
  FillRect(s.dc, &r, brush);
  // (4, 4) falls on pattern pixel (0, 0), the one just turned green, so red here proves that the
  // brush has its own copy.
  EXPECT_EQ(s.At(4, 4), kRed);
  DeleteObject(brush);
}

TEST(GdiDraw, ClipRegionAndViewportHold) {
  SurfaceDc s;
  HRGN clip = CreateEllipticRgn(0, 0, 20, 20);
  SelectClipRgn(s.dc, clip);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 64, 64};
  FillRect(s.dc, &all, red);
  // Compares the whole surface with the region pixel by pixel, so both spill outside the clip and
  // gaps inside it are caught.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(s.At(x, y) == kRed, PtInRegion(clip, x, y) != 0) << x << "," << y;
  RECT box{};
  EXPECT_EQ(GetClipBox(s.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);

  // Clip regions are in device units: a viewport shift moves the drawing, not the clip.
  SelectClipRgn(s.dc, nullptr);
  SurfaceDc t;
  HRGN r2 = CreateRectRgn(10, 10, 20, 20);
  SelectClipRgn(t.dc, r2);
  SetViewportOrgEx(t.dc, 5, 5, nullptr);
  RECT small{0, 0, 10, 10};  // lands on 5..15
  FillRect(t.dc, &small, red);
  // Device 5..15 meets the clip 10..20 in 10..15, which is 5 * 5 = 25 pixels.
  EXPECT_EQ(t.Count(kRed), 25);
  EXPECT_EQ(t.At(10, 10), kRed);
  EXPECT_EQ(t.At(9, 9), kWhite);
  GetClipBox(t.dc, &box);
  // The clip starts at device 10, and the viewport origin is 5, so the logical edge is 10 - 5 = 5.
  EXPECT_EQ(box.left, 5);  // logical units
  // IntersectClipRect takes logical units.
  IntersectClipRect(t.dc, 0, 0, 7, 7);
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(t.dc, &all, blue);
  EXPECT_EQ(t.Count(kBlue), 4);  // device 10..12 x 10..12
  DeleteObject(blue);
  DeleteObject(clip);
  DeleteObject(r2);
  DeleteObject(red);
}

TEST(GdiDraw, SurfaceDcOriginAndBaseClip) {
  gdi::Surface surface(40, 40, gdi::PixelFromColorref(kWhite));
  HRGN win = CreateRectRgn(10, 10, 30, 30);  // the window's area on the surface
  // Logical (0, 0) is surface pixel (10, 10), and drawing is confined to the region passed in.
  HDC dc = gdi::CreateSurfaceDC(&surface, POINT{10, 10}, win);
  DeleteObject(win);  // the DC keeps its own copy
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{-5, -5, 100, 100};
  FillRect(dc, &r, red);
  int n = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) n += gdi::ColorrefFromPixel(surface.At(x, y)) == kRed;
  // The oversized fill is cut to the 20 x 20 window area.
  EXPECT_EQ(n, 400);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  // Logical x = -1 is surface column 9: it exists on the surface but lies outside the clip, so no
  // colour is returned.
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  // A surface resized under a live DC: drawing follows the new size.
  surface.Resize(15, 12, gdi::PixelFromColorref(kWhite));
  EXPECT_TRUE(FillRect(dc, &r, red));
  EXPECT_EQ(gdi::ColorrefFromPixel(surface.At(14, 11)), kRed);
  // The window area still starts at (10, 10) after the resize, so on a 15 x 12 surface only
  // columns 10..14 of rows 10 and 11 are painted.
  EXPECT_EQ(gdi::ColorrefFromPixel(surface.At(9, 9)), kWhite);
  DeleteDC(dc);
  DeleteObject(red);
}

TEST(GdiDraw, SaveAndRestoreBringBackObjectsColoursAndClip) {
  SurfaceDc s;
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ oldPen = SelectObject(s.dc, pen);
  SetTextColor(s.dc, kBlue);
  int level = SaveDC(s.dc);
  EXPECT_EQ(level, 1);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  SetTextColor(s.dc, kGreen);
  IntersectClipRect(s.dc, 0, 0, 1, 1);
  // -1 means the most recent save. Restoring also removes that level, which is why asking for
  // level 1 fails further down.
  EXPECT_TRUE(RestoreDC(s.dc, -1));
  EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), pen);
  EXPECT_EQ(GetTextColor(s.dc), kBlue);
  RECT box{};
  GetClipBox(s.dc, &box);
  // The right edge is back at the surface width of 64, so the 1 x 1 clip was undone with the rest
  // of the state.
  EXPECT_EQ(box.right, 64);
  EXPECT_FALSE(RestoreDC(s.dc, 1));  // nothing saved any more
  SelectObject(s.dc, oldPen);
  DeleteObject(pen);
}

TEST(GdiDraw, ClipSetBeforeTheBitmapIsSelectedAppliesToIt) {
  HDC mem = CreateCompatibleDC(nullptr);
  // The 8 x 8 bitmap is not selected yet. The exclusion has to be kept by itself, not cut to the
  // DC's size at this moment, or (7, 7) would stay unpainted later.
  ExcludeClipRect(mem, 0, 0, 2, 2);
  HBITMAP bm = CreateCompatibleBitmap(mem, 8, 8);
  SelectObject(mem, bm);
  RECT all{0, 0, 8, 8};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetPixel(mem, 7, 7), RGB(255, 255, 255));
  // A new bitmap starts as opaque black, and the excluded corner still shows it.
  EXPECT_EQ(gdi::GetBitmapSurface(bm)->At(1, 1), 0xFF000000u);
  // Deleting the DC first releases the bitmap, which is still selected into it.
  DeleteDC(mem);
  DeleteObject(bm);
}

TEST(GdiDraw, DeletedHandlesFailSafelyAndSelectedObjectsOutliveDeleteObject) {
  SurfaceDc s;
  HBRUSH b = CreateSolidBrush(kRed);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b));
  RECT r{0, 0, 4, 4};
  EXPECT_EQ(s.Count(kRed), 0);
  EXPECT_EQ(GetObjectType(b), 0u);

  // A brush deleted while selected still paints until it is deselected.
  HBRUSH sel = CreateSolidBrush(kBlue);
  HGDIOBJ old = SelectObject(s.dc, sel);
  EXPECT_TRUE(DeleteObject(sel));
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  Rectangle(s.dc, 0, 0, 5, 5);
  // With the null pen, a 5 x 5 box paints 4 * 4 = 16 pixels.
  EXPECT_EQ(s.Count(kBlue), 16);
  SelectObject(s.dc, old);
  EXPECT_EQ(GetObjectType(sel), 0u);
  // Once deselected, the deleted brush is gone for good, and selecting its handle fails with null.
  EXPECT_EQ(SelectObject(s.dc, sel), nullptr);
  EXPECT_FALSE(FillRect(nullptr, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  // Stock objects survive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
}

TEST(GdiDraw, OversizedShapesAreRefusedNotAllocated) {
  SurfaceDc s;
  // A box 2^30 pixels on a side must be turned down before memory is reserved for it.
  EXPECT_FALSE(Ellipse(s.dc, 0, 0, 1 << 30, 1 << 30));
  EXPECT_EQ(s.Count(kWhite), 64 * 64);
  HRGN r = CreateEllipticRgn(0, 0, 1 << 30, 1 << 30);
  RECT box{};
  // The region call still returns a handle, but to an empty region, so it is deleted as usual.
  EXPECT_EQ(GetRgnBox(r, &box), NULLREGION);
  DeleteObject(r);
}

TEST(GdiDraw, BitmapsAndDibSections) {
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateCompatibleBitmap(mem, 7, 5);
  BITMAP info{};
  ASSERT_EQ(GetObject(bm, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 5);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(GetObjectType(mem), OBJ_MEMDC);

  BITMAPINFO bi{};
  // The negative height makes the rows run from top to bottom, so with four pixels to a row, row
  // 2, column 3 is element 4 * 2 + 3 = 11.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  static_cast<std::uint32_t*>(bits)[4 * 2 + 3] = 0x00123456;  // row 2, column 3
  SelectObject(mem, dib);
  EXPECT_EQ(GetPixel(mem, 3, 2), RGB(0x12, 0x34, 0x56));
  // Unsupported layouts fail instead of giving rows in the wrong order.
  bi.bmiHeader.biHeight = 3;
  EXPECT_EQ(CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // A failed call also clears the output pointer, so the address from the earlier section does not
  // linger in it.
  EXPECT_EQ(bits, nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(mem, 1 << 20, 1 << 20), nullptr);

  // 1 bit per pixel rows padded to 16 bits; set bits are white.
  const BYTE mono[] = {0x80, 0x00, 0x40, 0x00};
  // The highest bit is the leftmost pixel: 0x80 sets the first pixel of row 0, and 0x40 sets the
  // second pixel of row 1.
  HBITMAP m = CreateBitmap(2, 2, 1, 1, mono);
  SelectObject(mem, m);
  EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 255, 255));
  // The DC goes first because m is still selected into it.
  DeleteDC(mem);
  DeleteObject(bm);
  DeleteObject(dib);
  DeleteObject(m);
}

}  // namespace
