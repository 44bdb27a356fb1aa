/*
 * Checks text output by drawing onto surfaces and measuring the pixels. Ink gives the box of
 * everything that differs from the background and DarkPixels a count of strokes; many expected
 * places come from GetTextExtentPoint32 and GetTextMetrics in the same device context, so few font
 * widths are written down. A font must be selected before measuring or drawing, and taken out of
 * the context again before it is deleted.
 */
#include <cstdio>
#include <string>
#include <thread>

#include "GdiFixture.h"
#include "win/afxgdi.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Bounding box of pixels differing from the background.
RECT Ink(const gdi::Surface& s, std::uint32_t background) {
  // Starts inside out, so the first differing pixel sets all four sides. A blank 200 x 60 surface
  // returns {200, 60, 0, 0}. Right and bottom are one past the last pixel; alpha is ignored.
  RECT r{s.width, s.height, 0, 0};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if ((s.At(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

int DarkPixels(const gdi::Surface& s) {
  int n = 0;
  // Only red is looked at, which is enough for black on white: faint smoothed edges do not count,
  // but pure blue would.
  for (std::uint32_t p : s.pixels) n += ((p >> 16) & 0xFF) < 96;
  return n;
}

// A negative height asks for the character height, a positive one for the whole cell. The caller
// deletes the font.
HFONT Font(const char* face, int height, int weight = FW_NORMAL) {
  return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

TEST(GdiText, ChineseAndLatinTextIsVisibleInTheWrittenPng) {
  struct Case {
    const char* face;
    const char* text;
  } cases[] = {
      {"宋体", "牌局开始"}, {"黑体", "胡牌 Win"}, {"楷体_GB2312", "庄家"}, {"新宋体", "明杠数：3"},
      {"MS Shell Dlg", "Ready"},   {"Arial", "Score 120"}, {"Tahoma", "Hand"},      {"Verdana", "Pass"},
      {"System", "OK"},            {"Arial", "中文"},      // CJK through the fallback font
  };
  for (const Case& c : cases) {
    SurfaceDc s(160, 40);
    HFONT f = Font(c.face, -16);
    HGDIOBJ old = SelectObject(s.dc, f);
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, RGB(0, 0, 0));
    EXPECT_TRUE(TextOut(s.dc, 10, 10, c.text, static_cast<int>(std::strlen(c.text))));
    SIZE ext{};
    GetTextExtentPoint32(s.dc, c.text, -1, &ext);
    std::string path = testing::TempDir() + "gdi_text.png";
    // The checks read the picture back from the file, so they cover saving and loading as well as
    // drawing.
    ASSERT_TRUE(gdi::SavePng(s.surface, path.c_str()));
    gdi::Surface back;
    ASSERT_TRUE(gdi::LoadPng(path.c_str(), &back));
    std::remove(path.c_str());
    // Solid dark strokes, all inside the text's cell.
    EXPECT_GT(DarkPixels(back), 20) << c.face << " " << c.text;
    RECT ink = Ink(back, 0xFFFFFF);
    // Glyphs may overhang their cell a little sideways, by one pixel on the left and two on the
    // right here, but not up or down.
    EXPECT_GE(ink.left, 9) << c.face;
    EXPECT_LE(ink.right, 10 + ext.cx + 2) << c.face;
    EXPECT_GE(ink.top, 10) << c.face;
    EXPECT_LE(ink.bottom, 10 + ext.cy) << c.face;
    EXPECT_GT(ink.right - ink.left, ext.cx / 2) << c.face;
    SelectObject(s.dc, old);
    DeleteObject(f);
  }
}

TEST(GdiText, FontHeightsWeightAndMetrics) {
  SurfaceDc s;
  TEXTMETRIC tm{};
  HFONT charH = Font("宋体", -12);
  SelectObject(s.dc, charH);
  ASSERT_TRUE(GetTextMetrics(s.dc, &tm));
  EXPECT_GE(tm.tmHeight, 12);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GT(tm.tmAveCharWidth, 3);
  SIZE two{};
  GetTextExtentPoint32(s.dc, "中文", -1, &two);
  // Two full-width characters of 12 pixels each.
  EXPECT_NEAR(two.cx, 24, 2);
  EXPECT_EQ(two.cy, tm.tmHeight);

  // Positive heights are cell heights.
  HFONT cell = Font("Arial", 20);
  SelectObject(s.dc, cell);
  GetTextMetrics(s.dc, &tm);
  EXPECT_NEAR(tm.tmHeight, 20, 1);

  // Bold draws heavier strokes.
  auto ink = [](HFONT f) {
    SurfaceDc t(100, 30);
    SelectObject(t.dc, f);
    SetBkMode(t.dc, TRANSPARENT);
    TextOut(t.dc, 2, 2, "Bold", 4);
    int n = DarkPixels(t.surface);
    // Lets go of the font so that the caller may delete it.
    SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
    return n;
  };
  HFONT normal = Font("Arial", -16), bold = Font("Arial", -16, FW_BOLD);
  // Asks for over a tenth more dark pixels: with 100 for normal, bold needs at least 111.
  EXPECT_GT(ink(bold), ink(normal) * 11 / 10);
  // Also takes cell out of the context, ahead of its deletion below.
  SelectObject(s.dc, GetStockObject(DEFAULT_GUI_FONT));
  char face[LF_FACESIZE];
  EXPECT_GT(GetTextFace(s.dc, sizeof face, face), 0);
  for (HFONT f : {charH, cell, normal, bold}) DeleteObject(f);
}

TEST(GdiText, TextAlignAndOpaqueBackground) {
  SurfaceDc s(200, 60);
  SetTextAlign(s.dc, TA_CENTER);
  SetBkMode(s.dc, TRANSPARENT);
  TextOut(s.dc, 100, 10, "Center", 6);
  RECT ink = Ink(s.surface, 0xFFFFFF);
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 3);

  SurfaceDc r(200, 60);
  SetTextAlign(r.dc, TA_RIGHT | TA_BOTTOM);
  SetBkMode(r.dc, OPAQUE);
  // The opaque background fills the text cell, so Ink returns the cell here and not the glyphs'
  // own box.
  SetBkColor(r.dc, RGB(0, 0, 255));
  TextOut(r.dc, 150, 50, "Right", 5);
  SIZE ext{};
  GetTextExtentPoint32(r.dc, "Right", 5, &ext);
  RECT box = Ink(r.surface, 0xFFFFFF);
  EXPECT_NEAR(box.right, 150, 1);  // a glyph may overhang its cell by a pixel
  EXPECT_EQ(box.bottom, 50);
  EXPECT_EQ(box.left, 150 - ext.cx);
  EXPECT_EQ(box.top, 50 - ext.cy);

  // TA_BASELINE puts the baseline on y: the cell starts one ascent above.
  SurfaceDc b(200, 60);
  TEXTMETRIC tm{};
  GetTextMetrics(b.dc, &tm);
  SetTextAlign(b.dc, TA_LEFT | TA_BASELINE);
  SetBkColor(b.dc, RGB(0, 0, 255));
  TextOut(b.dc, 10, 40, "Base", 4);
  EXPECT_EQ(Ink(b.surface, 0xFFFFFF).top, 40 - tm.tmAscent);
  EXPECT_EQ(Ink(b.surface, 0xFFFFFF).bottom, 40 + tm.tmDescent);
}

// 0x8025 is DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER, and 0x8024 the same without
// DT_CENTER. The text fits the rectangle, so no ellipsis appears and its full extent is the
// expected width.
TEST(GdiText, DrawTextAlignmentTable) {
  const RECT rc{20, 10, 180, 50};
  struct Case {
    UINT format;
    int expectX;  // -1 left edge, 0 centre, 1 right edge
    int expectY;
  } cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, -1, -1},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0},
      {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 1, 1},
      {0x8025, 0, 0},  // centred, single line, end ellipsis
      {0x8024, -1, 0},
      {DT_CENTER | DT_VCENTER, 0, -1},  // vertical centring needs DT_SINGLELINE
  };
  for (const Case& c : cases) {
    SurfaceDc s(200, 60);
    SetBkMode(s.dc, OPAQUE);  // the opaque box shows the text cell exactly
    SetBkColor(s.dc, RGB(0, 0, 0));
    RECT r = rc;
    DrawText(s.dc, "Hello 你好", -1, &r, c.format);
    RECT ink = Ink(s.surface, 0xFFFFFF);
    SIZE ext{};
    GetTextExtentPoint32(s.dc, "Hello 你好", -1, &ext);
    // The rectangle is 160 x 40. Text 60 wide, say, is centred at 20 + (160 - 60) / 2 = 70 and
    // right-aligned at 180 - 60 = 120.
    int x = c.expectX < 0 ? rc.left : c.expectX > 0 ? rc.right - ext.cx : rc.left + (160 - ext.cx) / 2;
    int y = c.expectY < 0 ? rc.top : c.expectY > 0 ? rc.bottom - ext.cy : rc.top + (40 - ext.cy) / 2;
    EXPECT_EQ(ink.left, x) << c.format;
    EXPECT_EQ(ink.top, y) << c.format;
    EXPECT_EQ(ink.right - ink.left, ext.cx) << c.format;
  }
}

TEST(GdiText, DrawTextCalcRectWrapEllipsisAndClip) {
  SurfaceDc s(300, 200);
  TEXTMETRIC tm{};
  GetTextMetrics(s.dc, &tm);
  SIZE ext{};
  GetTextExtentPoint32(s.dc, "Hello", 5, &ext);
  // With DT_CALCRECT the rectangle is an output: it grows from its top left corner to the text's
  // size.
  RECT r{10, 10, 10, 10};
  EXPECT_EQ(DrawText(s.dc, "Hello", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(r.right - r.left, ext.cx);
  EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
  EXPECT_EQ(s.Count(kWhite), 300 * 200);  // nothing drawn

  r = RECT{0, 0, 300, 0};
  // A carriage return with its line feed is one break, so the text has three lines, not four.
  DrawText(s.dc, "one\ntwo\r\nthree", -1, &r, DT_CALCRECT);
  EXPECT_EQ(r.bottom, 3 * tm.tmHeight);

  // Word breaks keep every line inside the width.
  r = RECT{0, 0, 80, 0};
  const char* longText = "the quick brown fox jumps over the lazy dog";
  int h = DrawText(s.dc, longText, -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(h, 3 * tm.tmHeight);
  EXPECT_LE(r.right, 80);
  r = RECT{0, 0, 60, 0};
  // Chinese has no spaces, so the breaks must fall between characters.
  DrawText(s.dc, "这是一段很长的中文文字需要换行", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(r.bottom, 3 * tm.tmHeight);
  EXPECT_LE(r.right, 60);

  // Ellipsis keeps the line inside; without DT_NOCLIP nothing leaves the rectangle.
  r = RECT{10, 10, 70, 30};
  DrawText(s.dc, longText, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(r.right, 70);
  SurfaceDc d(300, 60);
  SetBkMode(d.dc, TRANSPARENT);
  RECT clip{10, 10, 70, 30};
  // The text is longer than the rectangle, and DrawText's own clipping cuts it at 70.
  DrawText(d.dc, longText, -1, &clip, DT_SINGLELINE | DT_LEFT);
  RECT ink = Ink(d.surface, 0xFFFFFF);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 70);
  SurfaceDc n(300, 60);
  SetBkMode(n.dc, TRANSPARENT);
  // clip still holds its first values, as DrawText changes the rectangle only when calculating.
  DrawText(n.dc, longText, -1, &clip, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
  EXPECT_GT(Ink(n.surface, 0xFFFFFF).right, 70);

  // '&' is a mnemonic prefix unless DT_NOPREFIX.
  RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
  DrawText(s.dc, "&File", -1, &a, DT_CALCRECT | DT_SINGLELINE);
  DrawText(s.dc, "File", -1, &b, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(a.right, b.right);
  DrawText(s.dc, "&File", -1, &a, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(a.right, b.right);
}

TEST(GdiText, GlyphImagesTable) {
  SurfaceDc s;
  // Each FIXED is {fraction, whole}, so {0, 1} is 1.0 and the glyph is not transformed.
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  struct Case {
    const char* face;
    UINT ch;
    int minW, maxW, minH, maxH;
  } cases[] = {
      {"宋体", 'A', 5, 9, 7, 10},      {"宋体", 'B', 4, 8, 7, 10},
      {"宋体", 0x4E2D, 8, 12, 9, 13},  // 中
      {"宋体", 0x6587, 8, 12, 9, 13},  // 文
      {"Arial", 'A', 5, 9, 7, 10},     {"Arial", 'B', 4, 8, 7, 10},
  };
  for (const Case& c : cases) {
    HFONT f = Font(c.face, -12);
    SelectObject(s.dc, f);
    for (UINT format : {GGO_GRAY8_BITMAP, GGO_BITMAP}) {
      GLYPHMETRICS gm{};
      // A null buffer asks for the number of bytes; the metrics are filled in as well.
      DWORD size = GetGlyphOutlineW(s.dc, c.ch, format, &gm, 0, nullptr, &identity);
      ASSERT_NE(size, GDI_ERROR);
      EXPECT_GE(static_cast<int>(gm.gmBlackBoxX), c.minW) << c.face << " " << c.ch;
      EXPECT_LE(static_cast<int>(gm.gmBlackBoxX), c.maxW) << c.face << " " << c.ch;
      EXPECT_GE(static_cast<int>(gm.gmBlackBoxY), c.minH) << c.face << " " << c.ch;
      EXPECT_LE(static_cast<int>(gm.gmBlackBoxY), c.maxH) << c.face << " " << c.ch;
      EXPECT_GT(gm.gmptGlyphOrigin.y, 0);
      EXPECT_LE(gm.gmptGlyphOrigin.y, 12);
      // Rows are padded to four bytes. A box 9 wide takes 12 bytes a row with a byte per pixel,
      // and 4 with a bit per pixel.
      DWORD pitch = format == GGO_GRAY8_BITMAP ? (gm.gmBlackBoxX + 3) & ~3u : ((gm.gmBlackBoxX + 31) / 32) * 4;
      EXPECT_EQ(size, pitch * gm.gmBlackBoxY);
      std::vector<BYTE> buf(size);
      EXPECT_EQ(GetGlyphOutlineW(s.dc, c.ch, format, &gm, size, buf.data(), &identity), size);
      int lit = 0, over = 0;
      for (BYTE b : buf) {
        lit += b != 0;
        // Grey levels run from 0 to 64, not to 255.
        over += format == GGO_GRAY8_BITMAP && b > 64;
      }
      EXPECT_GT(lit, 3);
      EXPECT_EQ(over, 0);
      // A buffer one byte short makes the call fail.
      EXPECT_EQ(GetGlyphOutlineW(s.dc, c.ch, format, &gm, size - 1, buf.data(), &identity), GDI_ERROR);
    }
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  // A space has no image: a 1 x 1 box and no bytes.
  GLYPHMETRICS gm{};
  EXPECT_EQ(GetGlyphOutlineW(s.dc, ' ', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity), 0u);
  EXPECT_EQ(gm.gmBlackBoxX, 1u);
  EXPECT_GT(gm.gmCellIncX, 0);
  EXPECT_EQ(GetGlyphOutlineW(s.dc, 'A', GGO_NATIVE, &gm, 0, nullptr, &identity), GDI_ERROR);
}

TEST(GdiText, TwoThreadsDrawingTheSameFontsAgree) {
  // Each run has its own surface, context and fonts, so the threads share just what lies behind
  // the calls. Twenty sizes are drawn over each other, odd ones in one face and even ones in the
  // other, so a wrong glyph at one size can show in the comparison.
  auto draw = [](gdi::Surface* out) {
    out->Resize(200, 40, 0xFFFFFFFFu);
    HDC dc = gdi::CreateSurfaceDC(out, POINT{0, 0}, nullptr);
    for (int size = 10; size < 30; ++size) {
      HFONT f = Font(size % 2 ? "宋体" : "Arial", -size);
      HGDIOBJ old = SelectObject(dc, f);
      SetBkMode(dc, TRANSPARENT);
      TextOut(dc, size, 2, "线程 thread 测试", -1);
      SelectObject(dc, old);
      DeleteObject(f);
    }
    DeleteDC(dc);
  };
  gdi::Surface a, b, ref;
  std::thread t1(draw, &a), t2(draw, &b);
  t1.join();
  t2.join();
  // Drawn after both joins, with neither thread at work, so it is the picture the two must match
  // exactly.
  draw(&ref);
  EXPECT_TRUE(a.pixels == ref.pixels);
  EXPECT_TRUE(b.pixels == ref.pixels);
}

}  // namespace

namespace {

// A font's escapement turns TextOut's text counterclockwise about its
// reference point, in tenths of a degree.
TEST(GdiText, EscapementTurnsTheText) {
  // Measures on a fresh surface each time, with the reference point in the middle so that the text
  // has room to turn.
  auto inkOf = [](int tenths) {
    SurfaceDc s(240, 240);
    HFONT font = CreateFont(20, 0, tenths, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
    TextOut(s.dc, 120, 120, "MMMMMMMM", 8);
    SelectObject(s.dc, old);
    DeleteObject(font);
    return Ink(s.surface, 0xFFFFFF);
  };
  const RECT level = inkOf(0), up = inkOf(900), half = inkOf(5), slope = inkOf(300);
  // Level: to the right of the point, below it.
  EXPECT_GE(level.left, 119);
  EXPECT_GE(level.top, 120);
  EXPECT_GT(level.right - level.left, 3 * (level.bottom - level.top));
  // 90 degrees: upward from the point, to its right.
  EXPECT_GT(up.bottom - up.top, 3 * (up.right - up.left));
  // The reference point is the cell's top left corner. Turned by 90 degrees, the cell's top edge
  // becomes its left side, so the text starts near y = 120 and climbs.
  EXPECT_LE(up.bottom, 122);
  EXPECT_GE(up.left, 119);
  EXPECT_NEAR(up.bottom - up.top, level.right - level.left, 3);
  // 30 degrees rises by half the length; half a degree by a pixel or so.
  EXPECT_NEAR(level.bottom - slope.top, (level.right - level.left) / 2 + (level.bottom - level.top), 6);
  // The sine of 0.5 degrees is about 0.0087, so 110 pixels of text would climb about one.
  EXPECT_EQ(half.left, level.left);
  EXPECT_LE(half.top, level.top);
  EXPECT_GE(half.top, level.top - 2);
}

}  // namespace
