/*
 * Holds the string, rectangle, text-encoding and integer helpers to fixed literal results taken
 * from Windows behaviour. The tests share no state, so they can run in any order. Inputs sit
 * mostly on limits: values too wide for 32 bits, edges that only touch, buffers filled to the last
 * byte.
 */
#include <gtest/gtest.h>

#include "win/afxgeom.h"
#include "win/afxstr.h"
#include "win/textcodec.h"

TEST(CString, FormatTakesWindowsLengthForms) {
  CString s;
  // 5000000000 needs more than 32 bits and 4000000000 does not fit a signed 32-bit value, so
  // reading an argument at the wrong width or sign changes the text.
  s.Format("%I64d|%I64ld|%ld|%lu|%s|%d%%", static_cast<long long>(5000000000LL), static_cast<long long>(-3000000000LL),
           static_cast<LONG>(-7), static_cast<DWORD>(4000000000u), "ab", 9);
  EXPECT_STREQ(s, "5000000000|-3000000000|-7|4000000000|ab|9%");
}

TEST(CString, SlicesClampAndSearch) {
  CString s("hello world");
  EXPECT_EQ(s.Left(5), "hello");
  EXPECT_EQ(s.Right(99), "hello world");
  EXPECT_EQ(s.Mid(6, 99), "world");
  // A negative start is clamped to 0 while the count stays 2.
  EXPECT_EQ(s.Mid(-3, 2), "he");
  EXPECT_EQ(s.Find('o'), 4);
  EXPECT_EQ(s.Find("o", 5), 7);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.ReverseFind('o'), 7);
  EXPECT_EQ(s.Replace("o", "00"), 2);
  EXPECT_EQ(s, "hell00 w00rld");
  CString t("  x y  ");
  EXPECT_EQ(t.Trim(), "x y");
  char* buffer = t.GetBuffer(16);
  std::strcpy(buffer, "abc");
  t.ReleaseBuffer();
  EXPECT_EQ(t.GetLength(), 3);
}

TEST(CRect, IntersectUnionAndHit) {
  CRect a(0, 0, 10, 10), b(5, 5, 20, 20), r;
  EXPECT_TRUE(r.IntersectRect(&a, &b));
  EXPECT_EQ(r, CRect(5, 5, 10, 10));
  // Right and bottom are exclusive, so rectangles that only share the corner (10, 10) do not
  // intersect, and the result is reset.
  EXPECT_FALSE(r.IntersectRect(&a, CRect(10, 10, 12, 12)));
  EXPECT_TRUE(r.IsRectNull());
  r.UnionRect(&a, &b);
  EXPECT_EQ(r, CRect(0, 0, 20, 20));
  EXPECT_TRUE(a.PtInRect(CPoint(9, 9)));
  EXPECT_FALSE(a.PtInRect(CPoint(10, 9)));
  // The low word holds -5 as 0xFFFB; without sign extension x would be 65531.
  EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-5), 7)), CPoint(-5, 7));
}

TEST(TextCodec, GbkRoundTripAndFieldsCutOnCharacterBoundary) {
  std::string utf8 = "三张牌ab";
  std::string gbk = textcodec::Utf8ToGbk(utf8);
  EXPECT_EQ(gbk.size(), 8u);
  EXPECT_EQ(textcodec::GbkToUtf8(gbk), utf8);
  char field[6];
  textcodec::Utf8ToGbkField(utf8, field, sizeof field);  // 5 bytes fit: two characters, then zero
  EXPECT_EQ(std::string(field), gbk.substr(0, 4));
  char unterminated[4] = {gbk[0], gbk[1], gbk[2], gbk[3]};
  EXPECT_EQ(textcodec::GbkFieldToUtf8(unterminated, sizeof unterminated), "三张");
  // 0x81 opens a two-byte character whose second byte is absent.
  EXPECT_EQ(textcodec::GbkToUtf8(std::string("\x81", 1)), "?");
  wchar_t wide[8];
  int n = MultiByteToWideChar(CP_ACP, 0, gbk.data(), 2, wide, 8);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(wide[0], L'三');
}

TEST(Kernel, MulDivRoundsHalfAwayFromZeroAndVsnprintfReportsTruncation) {
  struct Case { int a, b, c, expected; };
  // 5 / 2 = 2.5 gives 3, and 7 * 3 / -2 = -10.5 gives -11. A zero divisor gives -1. 2000000000 * 3
  // needs a 64-bit intermediate.
  for (const Case& t : {Case{9, 96, 72, 12}, Case{-12, 96, 72, -16}, Case{5, 1, 2, 3}, Case{-5, 1, 2, -3},
                        Case{7, 3, -2, -11}, Case{1, 1, 0, -1}, Case{2000000000, 3, 4, 1500000000}})
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << "*" << t.b << "/" << t.c;
  char buffer[8];
  EXPECT_EQ(_snprintf(buffer, sizeof buffer, "%I64d", static_cast<long long>(1234567)), 7);
  EXPECT_STREQ(buffer, "1234567");
  // Truncated output fills all four bytes with text and leaves no terminator, so the next check
  // passes the length explicitly.
  EXPECT_EQ(_snprintf(buffer, 4, "%s", "toolong"), -1);
  EXPECT_EQ(std::string(buffer, 4), "tool");
}

TEST(Geometry, SameClassComparisonsAreExact) {
  EXPECT_TRUE(CPoint(1, 2) == CPoint(1, 2));
  EXPECT_TRUE(CPoint(1, 2) != CPoint(2, 1));
  EXPECT_TRUE(CSize(3, 4) != CSize(3, 5));
  EXPECT_TRUE(CRect(0, 0, 1, 1) != CRect(0, 0, 1, 2));
  POINT p{1, 2};
  EXPECT_TRUE(CPoint(1, 2) == p);
}
