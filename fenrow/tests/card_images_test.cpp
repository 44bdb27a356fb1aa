/*
 * Checks the path from a card byte to a picture: `CellIndex` maps the byte to a cell,
 * `StripForCard` picks the plain or jing strip, and `DrawCard` copies that cell out of the strip
 * image. The strips live in the shared `g_CardResource`, so each load or unload in a test changes
 * what later calls draw. Expected pictures are taken straight from the strip images by cell
 * number, which keeps them independent of the byte-to-cell mapping being tested. Comparisons are
 * pixel counts between two in-memory canvases.
 */
#include "fenrow/controls/CardImages.h"

#include <gtest/gtest.h>

#include <string>

#include "fenrow/tests/Fixture.h"

namespace fenrow::test {
namespace {

// The high digit chooses the range: 0x0A and 0x1A both give cell 10, because a jing card shares
// its plain twin's cell number, while 0x2C gives 10 + 12 = 22. 0x31 falls back to cell 0, but 0x2D
// and 0xFF give -1.
TEST(CardStripImage, CellOfEveryKindOfByte) {
  const struct {
    BYTE card;
    int cell;
  } cases[] = {{0x00, 0},  {0x01, 1},  {0x0A, 10}, {0x11, 1},  {0x1A, 10}, {0x19, 9},
               {0x21, 11}, {0x2C, 22}, {0x31, 0},  {0x2D, -1}, {0x2F, -1}, {0xFF, -1}};
  for (const auto& c : cases) EXPECT_EQ(CCardStripImage::CellIndex(c.card), c.cell) << std::hex << int(c.card);
}

// The strip changes only for a high digit of 1, whichever side of the table is drawn. 0x21 and the
// blank 0x00 keep the plain strip they were given.
TEST(CardStripImage, JingCardsUseTheTwinStrip) {
  const struct {
    int plain;
    BYTE card;
    int strip;
  } cases[] = {{STRIP_HAND, 0x13, STRIP_HAND_JING},          {STRIP_HAND, 0x03, STRIP_HAND},
               {STRIP_TABLE_TOP, 0x15, STRIP_TABLE_TOP_JING}, {STRIP_TABLE_LEFT, 0x17, STRIP_TABLE_LEFT_JING},
               {STRIP_TABLE_RIGHT, 0x19, STRIP_TABLE_RIGHT_JING}, {STRIP_TABLE_BOTTOM, 0x11, STRIP_TABLE_BOTTOM_JING},
               {STRIP_TABLE_BOTTOM, 0x21, STRIP_TABLE_BOTTOM},     {STRIP_TABLE_BOTTOM, 0x00, STRIP_TABLE_BOTTOM}};
  for (const auto& c : cases) EXPECT_EQ(StripForCard(c.plain, c.card), c.strip) << c.plain << " " << int(c.card);
}

using CardResourceTest = ControlsTest;

TEST_F(CardResourceTest, BothSetsLoadAtTheGivenSizesAndUnloadEmptiesTheStrips) {
  // Width then height, indexed by strip number, so the rows must stay in the order of the strip
  // constants.
  const int sizes[STRIP_COUNT][2] = {{30, 106}, {30, 106}, {15, 53}, {53, 15}, {53, 15},
                                     {15, 53},  {15, 53},  {53, 15}, {53, 15}, {15, 53}};
  // The second set is loaded over the first with no `Unload` between them, so a reload has to
  // replace the strips and keep the same sizes.
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    ASSERT_TRUE(g_CardResource.LoadCardFaces(second));
    for (int i = 0; i < STRIP_COUNT; ++i) {
      const CCardStripImage& s = g_CardResource.Strip(i);
      EXPECT_EQ(s.m_nCellWidth, sizes[i][0]) << i;
      EXPECT_EQ(s.m_nCellHeight, sizes[i][1]) << i;
      EXPECT_EQ(s.m_nDrawWidth, sizes[i][0]) << i;
      EXPECT_EQ(s.m_nDrawHeight, sizes[i][1]) << i;
    }
    EXPECT_EQ(g_CardResource.m_BackTop.GetWidth(), 15);
    EXPECT_EQ(g_CardResource.m_BackLeft.GetHeight(), 15);
    EXPECT_EQ(g_CardResource.m_BackRight.GetWidth(), 53);
  }
  g_CardResource.Unload();
  for (int i = 0; i < STRIP_COUNT; ++i) {
    EXPECT_EQ(g_CardResource.Strip(i).m_nCellWidth, 0);
    EXPECT_TRUE(g_CardResource.Strip(i).m_Image.IsNull());
  }
  // An empty strip draws nothing.
  Canvas canvas(30, 106), blank(30, 106);
  // 0x21 has a valid cell, 11, so a blank canvas here comes from the empty strip and not from a
  // refused card.
  g_CardResource.Strip(STRIP_HAND).DrawCard(&canvas.dc, 0x21, 0, 0);
  EXPECT_EQ(canvas.Diff(blank), 0);
}

TEST_F(CardResourceTest, MissingPicturesLeaveTheSetEmpty) {
  SetResourceRoot("/nonexistent-folder");
  // Loading reports success even when no picture is found. A caller learns of the missing pictures
  // from the null images and zero cell sizes, not from the return value.
  EXPECT_TRUE(g_CardResource.LoadCardFaces(false));
  EXPECT_TRUE(g_CardResource.Strip(STRIP_HAND).m_Image.IsNull());
  EXPECT_EQ(g_CardResource.Strip(STRIP_HAND).m_nCellWidth, 0);
  EXPECT_TRUE(g_CardResource.m_BackTop.IsNull());
}

// The picture of cell `cell` of strip `strip` at the origin of a canvas.
std::unique_ptr<Canvas> CellPicture(int strip, int cell) {
  // Copies from the strip image without `DrawCard` or `CellIndex`. Cells lie side by side, so cell
  // 11 of a strip with 30-pixel cells starts at x = 330.
  CCardStripImage& s = g_CardResource.Strip(strip);
  auto c = std::make_unique<Canvas>(s.m_nCellWidth, s.m_nCellHeight);
  s.m_Image.DrawImage(&c->dc, 0, 0, s.m_nCellWidth, s.m_nCellHeight, cell * s.m_nCellWidth, 0);
  return c;
}

TEST_F(CardResourceTest, DrawCardDrawsTheCardsCell) {
  const struct {
    BYTE card;
    int cell;
  } cases[] = {{0x00, 0}, {0x0A, 10}, {0x1A, 10}, {0x21, 11}, {0x2C, 22}, {0x05, 5}};
  for (int strip : {STRIP_HAND, STRIP_TABLE_TOP, STRIP_TABLE_LEFT}) {
    CCardStripImage& s = g_CardResource.Strip(strip);
    for (const auto& c : cases) {
      // Drawing at (2, 2) on a canvas 4 pixels larger leaves a 2-pixel margin on each side, so a
      // shifted or oversized card shows up in the comparison too.
      Canvas drawn(s.m_nCellWidth + 4, s.m_nCellHeight + 4), expected(s.m_nCellWidth + 4, s.m_nCellHeight + 4);
      s.DrawCard(&drawn.dc, c.card, 2, 2);
      s.m_Image.DrawImage(&expected.dc, 2, 2, s.m_nCellWidth, s.m_nCellHeight, c.cell * s.m_nCellWidth, 0);
      EXPECT_EQ(drawn.Diff(expected), 0) << "strip " << strip << " card " << std::hex << int(c.card);
    }
  }
}

// Every cell of every strip is a picture of its own, in both sets; a jing
// strip differs from its plain strip exactly at 一 三 五 七 九.
TEST_F(CardResourceTest, CardPicturesAreDistinctAndJingMarksOnlyTheOddNumbers) {
  const int twins[][2] = {{STRIP_HAND, STRIP_HAND_JING},
                          {STRIP_TABLE_TOP, STRIP_TABLE_TOP_JING},
                          {STRIP_TABLE_LEFT, STRIP_TABLE_LEFT_JING},
                          {STRIP_TABLE_RIGHT, STRIP_TABLE_RIGHT_JING},
                          {STRIP_TABLE_BOTTOM, STRIP_TABLE_BOTTOM_JING}};
  for (bool second : {false, true}) {
    ASSERT_TRUE(g_CardResource.LoadCardFaces(second));
    for (const auto& t : twins) {
      std::vector<std::unique_ptr<Canvas>> plain, jing;
      for (int cell = 0; cell < CCardStripImage::kCellCount; ++cell) {
        plain.push_back(CellPicture(t[0], cell));
        jing.push_back(CellPicture(t[1], cell));
      }
      for (int a = 0; a < CCardStripImage::kCellCount; ++a) {
        for (int b = a + 1; b < CCardStripImage::kCellCount; ++b)
          EXPECT_GT(plain[a]->Diff(*plain[b]), 0) << "set " << second << " strip " << t[0] << " cells " << a << "," << b;
        // Cell 0 and the cells from 11 up carry no jing mark. Comparing with the flag checks both
        // directions: cell 3 must differ from its plain twin, and cell 4 must match it pixel for
        // pixel.
        const bool odd = a >= 1 && a <= 9 && a % 2 == 1;
        EXPECT_EQ(jing[a]->Diff(*plain[a]) > 0, odd) << "set " << second << " strip " << t[1] << " cell " << a;
      }
    }
  }
  // The two sets are two designs.
  ASSERT_TRUE(g_CardResource.LoadCardFaces(false));
  // The canvas keeps its own pixels, so it must be filled before the next load replaces the strips
  // in the shared resource.
  auto first = CellPicture(STRIP_HAND, 11);
  ASSERT_TRUE(g_CardResource.LoadCardFaces(true));
  EXPECT_GT(CellPicture(STRIP_HAND, 11)->Diff(*first), 0);
}

}  // namespace
}  // namespace fenrow::test
