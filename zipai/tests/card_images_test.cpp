/*
 * Checks the card strip images: how a card byte picks a cell, how a list of strips loads into the
 * global g_CardResource, and what DrawCard paints. The drawing tests render into small canvases
 * and compare pixels, taking either a direct copy from the strip image or an untouched canvas as
 * reference. Because g_CardResource is shared, the tests that unload it or load another list
 * finish by loading kCardStrips again.
 */
#include "zipai/controls/CardImages.h"

#include <gtest/gtest.h>

#include "zipai/rules/CardRules.h"
#include "zipai/tests/Fixture.h"

namespace zipai::test {
namespace {

// The high nibble counts groups of eight and the low nibble runs from 1 to 8, so 0x26 gives 2 * 8
// + 6 = 22. Zero maps to cell 0, the back, and bytes outside these ranges give -1.
TEST(CardStripImage, CellOfEveryKindOfByte) {
  const struct {
    BYTE card;
    int cell;
  } cases[] = {{0x00, 0},  {0x01, 1},  {0x08, 8},   {0x11, 9},   {0x18, 16},  {0x26, 22},
               {0x28, 24}, {0x09, -1}, {0x10, -1}, {0x30, -1}, {0x31, -1}, {0xFF, -1}};
  for (const auto& c : cases) EXPECT_EQ(CCardStripImage::CellIndex(c.card), c.cell) << std::hex << int(c.card);
}

using CardResourceTest = ControlsTest;

// Cell sizes and nominal sizes are separate values and may differ, as with 40 against 41 for the
// first strip.
TEST_F(CardResourceTest, StripsLoadWithTheirCellAndNominalSizes) {
  const struct {
    int cellW, cellH, nominalW, nominalH;
  } sizes[STRIP_COUNT] = {{40, 148, 41, 158}, {157, 41, 41, 158}, {157, 41, 41, 158}, {40, 148, 41, 158},
                          {15, 53, 15, 53},   {53, 15, 53, 15},   {53, 15, 53, 15},   {15, 53, 15, 53}};
  for (int i = 0; i < STRIP_COUNT; ++i) {
    const CCardStripImage& s = g_CardResource.Strip(i);
    EXPECT_EQ(s.m_nCellWidth, sizes[i].cellW) << i;
    EXPECT_EQ(s.m_nCellHeight, sizes[i].cellH) << i;
    EXPECT_EQ(s.m_nWidth, sizes[i].nominalW) << i;
    EXPECT_EQ(s.m_nHeight, sizes[i].nominalH) << i;
  }
  g_CardResource.Unload();
  Canvas canvas(40, 148), blank(40, 148);
  g_CardResource.Strip(STRIP_BOTTOM).DrawCard(&canvas.dc, 0x21, 0, 0);
  EXPECT_EQ(canvas.Diff(blank), 0);  // an empty strip draws nothing
  // A root without art makes the load report failure; the real root must be set again before the
  // reload below can succeed.
  SetResourceRoot("/nonexistent");
  EXPECT_FALSE(g_CardResource.LoadCardFaces(kCardStrips));
  SetResourceRoot(ZIPAI_TEST_ART_DIR);
  EXPECT_TRUE(g_CardResource.LoadCardFaces(kCardStrips));
}

TEST_F(CardResourceTest, AnotherListLoadsInItsOrderAndLeavesTheRestEmpty) {
  // The nominal size comes from the list entry while the cell size does not: CARD_BOTTOM is given
  // 30 by 106 here, yet its cells stay 148 high.
  const CardStripInfo two[] = {{"CARD_TABLE_LEFT", 46, 13}, {"CARD_BOTTOM", 30, 106}};
  ASSERT_TRUE(g_CardResource.LoadCardFaces(two));
  EXPECT_EQ(g_CardResource.Strip(0).m_nCellWidth, 53);
  EXPECT_EQ(g_CardResource.Strip(0).m_nHeight, 13);
  EXPECT_EQ(g_CardResource.Strip(1).m_nCellHeight, 148);
  EXPECT_EQ(g_CardResource.Strip(1).m_nWidth, 30);
  EXPECT_EQ(g_CardResource.Strip(2).m_nCellWidth, 0);
  // Indexes outside the range, on either side, yield an empty strip.
  EXPECT_EQ(g_CardResource.Strip(CCardResource::kMaxStrips).m_nCellWidth, 0);
  EXPECT_EQ(g_CardResource.Strip(-1).m_nCellWidth, 0);
  const CardStripInfo ten[10] = {};
  EXPECT_FALSE(g_CardResource.LoadCardFaces(ten));
  const CardStripInfo missing[] = {{"CARD_BOTTOM", 41, 158}, {"NO_SUCH_STRIP", 1, 1}};
  EXPECT_FALSE(g_CardResource.LoadCardFaces(missing));
  // The failed load still replaced strip 0: its cell width went from 53 to 40, since CARD_BOTTOM
  // precedes the missing name.
  EXPECT_EQ(g_CardResource.Strip(0).m_nCellWidth, 40);
  EXPECT_TRUE(g_CardResource.LoadCardFaces(kCardStrips));
}

TEST_F(CardResourceTest, DrawCardDrawsTheCardsCellAndNothingForOtherBytes) {
  CCardStripImage& strip = g_CardResource.Strip(STRIP_BOTTOM);
  Canvas drawn(40, 148), cell22(40, 148), back(40, 148), blank(40, 148);
  EXPECT_TRUE(strip.DrawCard(&drawn.dc, 0x26, 0, 0));
  // Cells lie side by side, so cell 22 starts at x = 880.
  strip.m_Image.DrawImage(&cell22.dc, 0, 0, 40, 148, 22 * 40, 0);
  EXPECT_EQ(drawn.Diff(cell22), 0);
  strip.m_Image.DrawImage(&back.dc, 0, 0, 40, 148, 0, 0);
  EXPECT_GT(drawn.Diff(back), 500);  // faces and back differ
  Canvas zero(40, 148);
  strip.DrawCard(&zero.dc, 0, 0, 0);
  EXPECT_EQ(zero.Diff(back), 0);
  Canvas bad(40, 148);
  // An invalid byte still returns true, though nothing is painted.
  EXPECT_TRUE(strip.DrawCard(&bad.dc, 0x29, 0, 0));
  EXPECT_EQ(bad.Diff(blank), 0);
  // Every face differs from its neighbours: each card shows its own character.
  for (BYTE index = 1; index < MAX_INDEX; ++index) {
    Canvas a(40, 148), b(40, 148);
    strip.DrawCard(&a.dc, CCardHelpers::IndexToCard(index - 1), 0, 0);
    strip.DrawCard(&b.dc, CCardHelpers::IndexToCard(index), 0, 0);
    EXPECT_GT(a.Diff(b), 40) << int(index);
  }
}

// The 15-pixel cards of the table and the claim window: each character
// keeps inside the card's border, its two side columns untouched by ink.
TEST_F(CardResourceTest, NarrowCardsKeepTheirCharactersInsideTheBorder) {
  const COLORREF border = RGB(0x4A, 0x3A, 0x28);
  for (int strip : {STRIP_TABLE_TOP, STRIP_TABLE_BOTTOM}) {
    const CCardStripImage& s = g_CardResource.Strip(strip);
    const int w = s.m_nCellWidth, h = s.m_nCellHeight;
    for (BYTE index = 0; index < MAX_INDEX; ++index) {
      // The magenta fill differs from the border colour, so a side pixel left unpainted also
      // counts as inked.
      Canvas card(w, h, RGB(255, 0, 255));
      g_CardResource.Strip(strip).DrawCard(&card.dc, CCardHelpers::IndexToCard(index), 0, 0);
      int inked = 0;
      // The top and bottom four rows are skipped; only columns 0 and w - 1 are examined.
      for (int y = 4; y < h - 4; ++y)
        for (int x : {0, w - 1}) inked += card.Pixel(x, y) != border;
      EXPECT_EQ(inked, 0) << strip << " card " << int(index);
    }
  }
}

}  // namespace
}  // namespace zipai::test
