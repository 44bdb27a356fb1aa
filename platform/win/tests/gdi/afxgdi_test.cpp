/*
 * Drives the MFC-style wrapper classes over the GDI layer and checks both the wrapper results and
 * the pixels underneath. A CDC is attached to a surface DC or made as a memory DC, objects are
 * selected into it, and the handles or colours are read back. Previous objects come back as
 * wrapper pointers that can be selected again.
 */
#include "GdiFixture.h"
#include "win/afxgdi.h"

namespace {

TEST(AfxGdi, SelectObjectReturnsThePreviousObjectOfTheSameClass) {
  gdi::Surface surface(20, 20, 0xFFFFFFFFu);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetSafeHandle(), GetStockObject(BLACK_PEN));
  CPen* back = dc.SelectObject(old);
  EXPECT_EQ(back->GetSafeHandle(), red.GetSafeHandle());
  EXPECT_EQ(CPen::FromHandle(red), CPen::FromHandle(red));  // one wrapper per handle

  CBrush blue(RGB(0, 0, 255));
  CBrush* oldBrush = dc.SelectObject(&blue);
  // Without a pen, the pixel probed below can only come from the brush.
  dc.SelectStockObject(NULL_PEN);
  dc.Rectangle(0, 0, 5, 5);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 255));
  dc.SelectObject(oldBrush);
  EXPECT_EQ(dc.GetCurrentBrush()->GetSafeHandle(), oldBrush->GetSafeHandle());
}

TEST(AfxGdi, FillSolidRectDraw3dRectAndTextExtent) {
  gdi::Surface surface(20, 20, 0xFFFFFFFFu);
  CDC dc;
  dc.Attach(gdi::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr));
  dc.FillSolidRect(2, 2, 4, 4, RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(6, 6), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(1, 2, 3));  // as MFC, the background colour stays set
  // The second colour owns the whole right column and bottom row, including the corners (15, 10)
  // and (10, 15); the first keeps 10..14 of the top row.
  dc.Draw3dRect(10, 10, 6, 6, RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(14, 10), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(15, 10), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(10, 15), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(12, 12), RGB(255, 255, 255));
  CSize ext = dc.GetTextExtent(CString("abc"));
  EXPECT_GT(ext.cx, 10);
}

TEST(AfxGdi, MemoryDcFontsAndRegions) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  CBitmap bm;
  ASSERT_TRUE(bm.CreateCompatibleBitmap(&mem, 8, 6));
  EXPECT_EQ(bm.GetBitmapDimension(), CSize(8, 6));
  CBitmap* old = mem.SelectObject(&bm);
  mem.FillSolidRect(0, 0, 8, 6, RGB(9, 9, 9));
  EXPECT_EQ(gdi::GetBitmapSurface(bm)->At(7, 5), 0xFF090909u);
  // bm is destroyed before mem, as locals go in reverse order, so it is deselected first.
  mem.SelectObject(old);

  CFont f;
  ASSERT_TRUE(f.CreatePointFont(90, "宋体"));
  LOGFONT lf{};
  f.GetLogFont(&lf);
  // The size is in tenths of a point: 90 is 9 pt, and 9 * 96 / 72 = 12. The minus sign marks a
  // character height. Below, 20 pt gives 26.67, rounded to 27.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, "宋体");
  CFont big;
  big.CreatePointFont(200, "Arial");
  big.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -27);

  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateEllipticRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so c needs a handle first, even an empty one.
  c.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(c.PtInRegion(12, 10));
  c.OffsetRgn(CPoint(100, 0));
  CRect box;
  c.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(100, 0, 115, 15));

  // LoadBitmap goes through the resource side's loader.
  EXPECT_FALSE(CBitmap().LoadBitmap(7u));
  gdi::SetBitmapLoader([](UINT id, const char*) {
    return id == 7 ? gdi::CreateBitmapFromSurface(gdi::Surface(3, 3)) : nullptr;
  });
  CBitmap res;
  EXPECT_TRUE(res.LoadBitmap(7u));
  EXPECT_EQ(res.GetBitmapDimension(), CSize(3, 3));
  // The loader is not tied to one bitmap and would otherwise stay in force after this test.
  gdi::SetBitmapLoader(nullptr);
}

}  // namespace
