/*
 * Checks the art list parser and the drawing behind it, mostly by drawing small pictures in memory
 * and reading single pixels back. Draw turns a list of one picture into a surface, At reads a
 * pixel as a COLORREF to compare with RGB, and Others counts the pixels of a box that differ from
 * a colour, which tests text without fixing its exact shape. Refused lists are checked without
 * drawing, and the last test loads PNG files that must exist before it runs.
 */
#include <gtest/gtest.h>

#include "tools/artgen/ArtList.h"
#include "win/wingdi.h"

namespace {

// The ASSERT macros need a function that returns void, so failures are recorded with EXPECT and
// the function goes on. A list that gives any other count than one picture is not drawn, and the
// surface comes back as constructed.
gdi::Surface Draw(const std::string& list) {
  std::vector<artgen::Picture> pics;
  std::string err;
  EXPECT_TRUE(artgen::ParseList(list, &pics, &err)) << err;
  gdi::Surface s;
  if (pics.size() == 1) {
    EXPECT_TRUE(artgen::DrawPicture(pics[0], &s, &err)) << err;
  }
  return s;
}

COLORREF At(const gdi::Surface& s, int x, int y) { return gdi::ColorrefFromPixel(s.At(x, y)); }

// Pixels in a box that differ from `c`.
int Others(const gdi::Surface& s, COLORREF c, int l, int t, int r, int b) {
  // The right and bottom edges lie outside the box, so two boxes that share an edge count no pixel
  // twice.
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += At(s, x, y) != c;
  return n;
}

TEST(ArtGen, ShapesLandWhereTheListSays) {
  gdi::Surface s = Draw(
      "picture a.png 100 60\n"
      "fill #102030\n"
      "rect 10 10 5 5 #FF0000\n"
      "frame 30 10 20 20 #00FF00 2\n"
      "gradient 0 40 100 20 #000000 #FFFFFF across\n"
      "key 90 0 10 10\n"
      "ellipse 60 5 20 20 #0000FF\n"
      "line 0 35 50 35 #FFFF00\n");
  ASSERT_EQ(s.width, 100);
  EXPECT_EQ(At(s, 0, 0), RGB(0x10, 0x20, 0x30));
  // The rect at 10 with size 5 covers 10 to 14, so 15 shows the fill again. The frame is 2 wide
  // and covers columns 30 and 31, so its inside at 32 is untouched.
  EXPECT_EQ(At(s, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(At(s, 14, 14), RGB(255, 0, 0));
  EXPECT_EQ(At(s, 15, 14), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(At(s, 31, 11), RGB(0, 255, 0));
  EXPECT_EQ(At(s, 32, 12), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(At(s, 0, 50), RGB(0, 0, 0));
  EXPECT_EQ(At(s, 99, 50), RGB(255, 255, 255));
  EXPECT_EQ(At(s, 95, 5), RGB(255, 0, 255));
  EXPECT_EQ(At(s, 70, 15), RGB(0, 0, 255));
  EXPECT_EQ(At(s, 60, 5), RGB(0x10, 0x20, 0x30));
  // A line leaves out its end point: from 0 to 50 it paints up to 49.
  EXPECT_EQ(At(s, 49, 35), RGB(255, 255, 0));
  EXPECT_EQ(At(s, 50, 35), RGB(0x10, 0x20, 0x30));
}

TEST(ArtGen, CellsTakeTheirOwnChoicesAndStayInside) {
  gdi::Surface s = Draw(
      "picture strip.png 40 20\n"
      "strip 4\n"
      "cells fill #FF0000|#00FF00|#0000FF\n"
      "cells text 0 0 10 20 #FFFFFF \"Arial\" 12 center,middle \"{n}\"\n");
  EXPECT_EQ(At(s, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(At(s, 10, 0), RGB(0, 255, 0));
  EXPECT_EQ(At(s, 20, 0), RGB(0, 0, 255));
  EXPECT_EQ(At(s, 39, 0), RGB(0, 0, 255));  // the last choice repeats
  // Cells are 40 / 4 = 10 pixels wide. Each one is compared with its own corner pixel, which shows
  // that cell's fill, so the pixels that differ are the text.
  for (int c = 0; c < 4; ++c) EXPECT_GT(Others(s, At(s, c * 10, 0), c * 10, 0, c * 10 + 10, 20), 5) << c;

  gdi::Surface d = Draw(
      "picture down.png 10 30\n"
      "strip 3 down\n"
      "cells rect 0 0 10 100 #000000|#FFFFFF\n");  // larger than the cell: clipped
  // 30 rows in 3 cells give 10 each, so rows 9 and 10 lie on either side of the first border.
  EXPECT_EQ(At(d, 5, 9), RGB(0, 0, 0));
  EXPECT_EQ(At(d, 5, 10), RGB(255, 255, 255));
}

TEST(ArtGen, ChineseTextIsDrawn) {
  gdi::Surface s = Draw(
      "picture t.png 120 30\n"
      "fill #000000\n"
      "text 0 0 120 30 #FFFFFF \"黑体\" 16 center,bold \"准备 Ready\"\n");
  // The halves are counted apart, so text missing from one cannot be hidden by the other.
  EXPECT_GT(Others(s, RGB(0, 0, 0), 0, 0, 60, 30), 40);
  EXPECT_GT(Others(s, RGB(0, 0, 0), 60, 0, 120, 30), 20);
  EXPECT_EQ(Others(s, RGB(0, 0, 0), 0, 0, 8, 30), 0);  // centred, margins empty
}

TEST(ArtGen, TextOnAClearPictureKeepsItsColourAtTheEdges) {
  gdi::Surface s = Draw(
      "picture t.png 60 30\n"
      "clear\n"
      "text 0 0 60 30 #FF0000 \"Arial\" 16 center \"Oh\"\n");
  int partial = 0, opaque = 0;
  for (std::uint32_t p : s.pixels) {
    std::uint32_t a = p >> 24;
    if (a == 0) continue;
    // Coverage may change the top byte alone. Were the colour scaled by it, a half-covered pixel
    // would read about 0x80800000 instead of 0x80FF0000.
    EXPECT_EQ(p & 0x00FFFFFFu, 0x00FF0000u);  // pure red at every coverage
    (a == 255 ? opaque : partial)++;
  }
  // Without these counts the loop above would also pass on a picture with no text in it.
  EXPECT_GT(opaque, 0);
  EXPECT_GT(partial, 10);
}

TEST(ArtGen, MalformedListsNameTheLine) {
  struct Case {
    const char* list;
    // A part of the message, not the whole of it; rows that give no line number check only the
    // reason.
    const char* expect;
  } cases[] = {
      {"fill #000000\n", "line 1: \"fill\" before the first picture"},
      {"picture a.png 10\n", "line 1: picture takes NAME WIDTH HEIGHT"},
      {"picture ../a.png 10 10\n", "must stay inside the output folder"},
      {"picture /tmp/a.png 10 10\n", "must stay inside the output folder"},
      {"picture a.png 0 10\n", "picture size must be"},
      {"picture a.png 10 10\npicture a.png 5 5\n", "line 2: picture \"a.png\" is declared twice"},
      {"picture a.png 10 10\n\nblur 3\n", "line 3: unknown step \"blur\""},
      {"picture a.png 10 10\nrect 0 0 5 #FF0000\n", "rect takes 5 arguments"},
      {"picture a.png 10 10\nfill red\n", "must be a colour"},
      {"picture a.png 64 32\ngradient 0 0 64 36666662 #551615 #FFFFFF\n", "from -8192 to 8192"},
      {"picture a.png 10 10\nrect -8193 0 5 5 #FF0000\n", "from -8192 to 8192"},
      {"picture a.png 10 10\nframe 0 0 5 5 #000000 0\n", "a width of 1 to 64"},
      {"picture a.png 10 10\nstrip 3\n", "does not divide"},
      {"picture a.png 10 10\ntext 0 0 5 5 #000000 \"宋体\" 12 centre \"x\"\n", "must be flags from"},
      {"picture a.png 10 10\ntext 0 0 5 5 #000000 \"宋体\" 2 center \"x\"\n", "a size of 4 to 512"},
      {"picture a.png 10 10\ntext 0 0 5 5 #000000 \"Arial\" 12 middle \"x\n", "unterminated quoted text"},
      {"picture a.png 10 10\nstrip 2\ncells fill #000000|oops\n", "not \"oops\""},
      {"picture a.png 10 10\ncells\n", "cells needs a step"},
      {"picture a.png 10 10\nkey 1 2\n", "key takes no arguments or X Y W H"},
  };
  for (const Case& c : cases) {
    std::vector<artgen::Picture> pics;
    std::string err;
    EXPECT_FALSE(artgen::ParseList(c.list, &pics, &err)) << c.list;
    EXPECT_NE(err.find(c.expect), std::string::npos) << c.list << " -> " << err;
    EXPECT_TRUE(pics.empty());
  }
}

#ifdef SAMPLE_ART_DIR
TEST(ArtGen, BuildTimeListIsDrawnIntoPngFiles) {
  gdi::Surface button, cards;
  // A missing file ends the test here, before pixels are read from a surface that was not loaded.
  ASSERT_TRUE(gdi::LoadPng(SAMPLE_ART_DIR "/BT_START.png", &button));
  ASSERT_TRUE(gdi::LoadPng(SAMPLE_ART_DIR "/cards/CARDS.png", &cards));
  EXPECT_EQ(button.width, 240);
  EXPECT_EQ(button.height, 30);
  EXPECT_EQ(At(button, 30, 3), RGB(0x3A, 0x6F, 0xB0));
  EXPECT_EQ(At(button, 90, 3), RGB(0x2A, 0x55, 0x90));
  EXPECT_EQ(At(button, 210, 3), RGB(0x90, 0x90, 0x90));
  EXPECT_EQ(At(button, 0, 0), RGB(255, 255, 255));  // outside the rounded corner
  EXPECT_GT(Others(button, RGB(0x3A, 0x6F, 0xB0), 10, 5, 50, 25), 20);  // the text
  EXPECT_EQ(cards.width, 390);
  EXPECT_EQ(At(cards, 0, 0), RGB(255, 0, 255));  // keyed corner
  EXPECT_EQ(At(cards, 15, 60), RGB(255, 255, 255));
  EXPECT_GT(Others(cards, RGB(255, 255, 255), 362, 3, 388, 22), 5);  // "K"
}
#endif

}  // namespace
