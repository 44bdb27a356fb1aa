/*
 * Checks what the hand result window and the win offer window paint and how they respond, mostly
 * by comparing pixels. A test fills a result or layout structure, hands it over with ShowResult or
 * ShowHuOffer, lets the window paint, and compares the picture with an expected one.
 * ExpectedResult draws its texts with DrawOutlinedText, so the first test checks that routine on
 * its own against plain glyph coverage. The win offer tests use a real child window and also check
 * its size, region, buttons and drag.
 */
#include "fenrow/controls/ResultWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/ui/OutlinedText.h"
#include "fenrow/controls/ControlMessages.h"
#include "fenrow/tests/Fixture.h"

namespace fenrow::test {
namespace {

using common::DrawOutlinedText;
using ResultWindowTest = ControlsTest;

// How strongly the text covers each pixel (0-255), drawn white on black.
std::vector<int> Coverage(CFont& font, const char* text, int x, int y, int w, int h) {
  // White text on black needs no scaling: a channel reads 0 on bare ground and 255 under full ink,
  // so green alone gives the coverage.
  Canvas c(w, h, RGB(0, 0, 0));
  c.dc.SelectObject(&font);
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.SetTextColor(RGB(255, 255, 255));
  c.dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
  std::vector<int> cover(static_cast<std::size_t>(w * h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) cover[static_cast<std::size_t>(j * w + i)] = GetGValue(c.Pixel(i, j));
  return cover;
}

TEST_F(ResultWindowTest, OutlinedTextIsRingedByTheOutlineAndDrawnLastInItsColour) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(200, "宋体"));
  const int w = 80, h = 50;
  const std::vector<int> glyph = Coverage(font, "田十", 10, 10, w, h);
  std::vector<int> ring(glyph.size());
  const int around[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
  // The expected outline is the same text shifted one pixel in eight directions. Taking the
  // strongest coverage per pixel gives a lower bound, since drawing the copies over each other can
  // only add ink.
  for (const auto& d : around) {
    const std::vector<int> shifted = Coverage(font, "田十", 10 + d[0], 10 + d[1], w, h);
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = std::max(ring[i], shifted[i]);
  }
  // Ground, outline and text each use a channel of their own (green, red, blue), so a pixel tells
  // which of them reached it.
  const COLORREF green = RGB(0, 128, 0);
  Canvas c(w, h, green);
  c.dc.SelectObject(&font);
  c.dc.SetBkMode(TRANSPARENT);
  EXPECT_TRUE(DrawOutlinedText(&c.dc, "田十", RGB(0, 0, 255), RGB(255, 0, 0), 10, 10));
  int text = 0, outline = 0;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const std::size_t k = static_cast<std::size_t>(j * w + i);
      const COLORREF p = c.Pixel(i, j);
      if (glyph[k] >= 200) {  // the text itself, drawn last, covers its outline
        // Only the text carries blue, so blue must match its coverage. A value of 3 allows for
        // rounding in the blend.
        EXPECT_NEAR(GetBValue(p), glyph[k], 3) << i << "," << j;
        // The text dims the red beneath it in proportion: at coverage 255 at most 3 may remain, at
        // 200 at most 58. An outline drawn after the text would break this.
        EXPECT_LE(GetRValue(p), 255 - glyph[k] + 3) << i << "," << j;
        ++text;
      } else if (glyph[k] == 0 && ring[k] >= 200) {  // around it: the outline
        EXPECT_GE(GetRValue(p), ring[k] - 3) << i << "," << j;
        EXPECT_EQ(GetBValue(p), 0) << i << "," << j;
        ++outline;
      } else if (glyph[k] == 0 && ring[k] == 0) {
        // Where neither text nor outline has ink the ground must be untouched. Pixels with glyph
        // coverage from 1 to 199 are left unchecked, as they mix both colours.
        EXPECT_EQ(p, green) << i << "," << j;
      }
    }
  }
  // Without these counts the loop would also pass when the font produced no ink.
  EXPECT_GT(text, 20);
  EXPECT_GT(outline, 20);
  EXPECT_FALSE(DrawOutlinedText(nullptr, "x", 0, 0, 0, 0));
}

// What a result window shows: texts at their points, and cards.
struct Line {
  const char* text;
  int x, y;
};
struct Shown {
  int strip;
  BYTE card;
  int x, y;
};

// Builds the picture DrawResult must match exactly. Cards go first and texts over them, and the
// order within each list matters where items overlap. Anything the window draws beyond the two
// lists shows up as a difference.
std::unique_ptr<Canvas> ExpectedResult(const std::vector<Line>& lines, const std::vector<Shown>& cards) {
  auto c = std::make_unique<Canvas>(352, 368);
  for (const Shown& s : cards) g_CardResource.Strip(s.strip).DrawCard(&c->dc, s.card, s.x, s.y);
  CFont font;
  // Tenths of a point: 110 asks for 11 points.
  font.CreatePointFont(110, "宋体");
  c->dc.SelectObject(&font);
  c->dc.SetBkMode(TRANSPARENT);
  for (const Line& l : lines) DrawOutlinedText(&c->dc, l.text, RGB(0, 0, 0), 0x646464, l.x, l.y);
  return c;
}

// A hand won by chair 0 on a card from chair 1, with chair 2 as banker. Tests change single fields
// of it, so the expected lists below depend on these values.
tagHandResult SampleResult(std::int64_t s0, std::int64_t s1, std::int64_t s2) {
  tagHandResult r{};
  r.cbFirstCard = 0x15;
  r.cbMainJing = 0x03;
  r.wBankerUser = 2;
  r.wProvideUser = 1;
  r.cbWinner = 0;
  r.lScore[0] = s0;
  r.lScore[1] = s1;
  r.lScore[2] = s2;
  std::strcpy(r.szName[0], "Ann");
  std::strcpy(r.szName[1], "Bo");
  // No terminating null remains in the field, so a reader must stop at its 32 bytes.
  std::memcpy(r.szName[2], "Cyrillaaaaaaaaaaaaaaaaaaaaaaaaaaa", 32);  // fills its field
  r.HuLayout.cbWeaveCount[0] = 3;
  r.HuLayout.cbWeaveCards[0][0] = 0x11;
  r.HuLayout.cbWeaveCards[0][1] = 0x01;
  r.HuLayout.cbWeaveCards[0][2] = 0x01;
  // Weave 1 stays empty, which shows that a weave keeps its own place: weaves are 28 pixels apart,
  // so weave 2 starts at 50 + 2 * 28 = 106 and not at 78.
  r.HuLayout.cbWeaveCount[2] = 2;
  r.HuLayout.cbWeaveCards[2][0] = 0x24;
  r.HuLayout.cbWeaveCards[2][1] = 0x24;
  r.HuLayout.cbEyeCards[0] = 0x2B;
  r.HuLayout.cbEyeCards[1] = 0x2B;
  r.lPoints = 12;
  return r;
}

TEST_F(ResultWindowTest, ResultLinesByHowTheHandEnded) {
  const char* cyril = "Cyrillaaaaaaaaaaaaaaaaaaaaaaaaaa";  // the 32 bytes of the field, no more
  // Card 0x03 comes from the jing strip here although it lacks the 0x10 bit that 0x15 has.
  const std::vector<Shown> ends = {{STRIP_TABLE_BOTTOM_JING, 0x15, 50, 307}, {STRIP_TABLE_BOTTOM_JING, 0x03, 140, 307}};
  std::vector<Shown> withLayout = ends;
  // Cards in a weave are 13 pixels apart downwards. The eye cards stand after eight weave places,
  // at 50 + 8 * 28 = 274, however many weaves are filled.
  for (const Shown& s : std::vector<Shown>{{STRIP_TABLE_BOTTOM_JING, 0x11, 50, 193},
                                           {STRIP_TABLE_BOTTOM, 0x01, 50, 206},
                                           {STRIP_TABLE_BOTTOM, 0x01, 50, 219},
                                           {STRIP_TABLE_BOTTOM, 0x24, 106, 193},
                                           {STRIP_TABLE_BOTTOM, 0x24, 106, 206},
                                           {STRIP_TABLE_BOTTOM, 0x2B, 274, 193},
                                           {STRIP_TABLE_BOTTOM, 0x2B, 274, 206}})
    withLayout.push_back(s);
  // Header lines, then per chair: name, score, how it ended, banker mark.
  const struct {
    // The first two cases differ only in their scores. With 0, 0, 3 the header names chair 2 as
    // having left and the weaves are not drawn, while the rows still mark chair 0 as winner and
    // chair 1 as provider.
    const char* name;
    tagHandResult result;
    std::vector<Line> lines;
    std::vector<Shown> cards;
  } cases[] = {
      {"won from another chair",
       SampleResult(5, -5, 0),
       {{"Ann", 20, 50}, {"胡牌", 124, 50}, {"点数:12", 212, 50},
        {"Ann", 20, 95}, {"5", 124, 95}, {"胡牌", 212, 95},
        {"Bo", 20, 115}, {"-5", 124, 115}, {"放冲", 212, 115},
        {cyril, 20, 135}, {"0", 124, 135}, {"庄", 270, 135}},
       withLayout},
      {"a chair left",
       SampleResult(0, 0, 3),
       {{cyril, 20, 50}, {"退出", 124, 50}, {"点数:12", 212, 50},
        {"Ann", 20, 95}, {"0", 124, 95}, {"胡牌", 212, 95},
        {"Bo", 20, 115}, {"0", 124, 115}, {"放冲", 212, 115},
        {cyril, 20, 135}, {"3", 124, 135}, {"庄", 270, 135}},
       ends},
      {"self-drawn",
       [] {
         tagHandResult r = SampleResult(10, -5, -5);
         // Provider equal to winner is what makes a hand self-drawn: header and winner row change
         // their wording, and no row is marked as having supplied the card.
         r.wProvideUser = 0;
         return r;
       }(),
       {{"Ann", 20, 50}, {"自摸", 124, 50}, {"点数:12", 212, 50},
        {"Ann", 20, 95}, {"10", 124, 95}, {"自摸", 212, 95},
        {"Bo", 20, 115}, {"-5", 124, 115},
        {cyril, 20, 135}, {"-5", 124, 135}, {"庄", 270, 135}},
       withLayout},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is never created here; ShowResult keeps the result and DrawResult paints it onto
    // the given DC.
    CScoreWindow window;
    window.ShowResult(c.result);
    Canvas drawn(352, 368);
    window.DrawResult(&drawn.dc);
    EXPECT_EQ(drawn.Diff(*ExpectedResult(c.lines, c.cards)), 0);
  }
  // A drawn hand shows its one line, whatever the rest holds.
  tagHandResult drawnHand = SampleResult(5, -5, 0);
  drawnHand.cbDrawn = 1;
  CScoreWindow window;
  window.ShowResult(drawnHand);
  Canvas drawn(352, 368);
  window.DrawResult(&drawn.dc);
  EXPECT_EQ(drawn.Diff(*ExpectedResult({{"运气都不好,本局黄牌了!", 80, 50}}, {})), 0);
  // A winner chair out of range names nobody and crowns nobody.
  tagHandResult stray = SampleResult(5, -5, 0);
  stray.cbWinner = 7;
  // Different from the winner, so the header does not turn into the self-drawn wording.
  stray.wProvideUser = 9;
  stray.wBankerUser = 0xFFFF;
  // The same window still held the drawn hand, so this also shows that a new result replaces the
  // earlier one.
  window.ShowResult(stray);
  Canvas strayShot(352, 368);
  window.DrawResult(&strayShot.dc);
  std::vector<Line> strayLines = {{"胡牌", 124, 50}, {"点数:12", 212, 50}, {"Ann", 20, 95}, {"5", 124, 95},
                                  {"Bo", 20, 115},   {"-5", 124, 115},    {cyril, 20, 135}, {"0", 124, 135}};
  // Names, scores and cards remain; only the parts that depend on the winner, provider or banker
  // chair drop out.
  EXPECT_EQ(strayShot.Diff(*ExpectedResult(strayLines, withLayout)), 0);
}

TEST_F(ResultWindowTest, ScoreWindowTakesTheBackgroundSizeAndShowsOnResult) {
  CScoreWindow window;
  ASSERT_TRUE(window.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &main, 100));
  CRect rc;
  window.GetWindowRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(352, 368));
  EXPECT_FALSE(window.IsWindowVisible());
  window.ShowResult(SampleResult(5, -5, 0));
  EXPECT_TRUE(window.IsWindowVisible());
  // The braces make a temporary, so the test macro binds its reference to that copy and not to the
  // field.
  EXPECT_EQ(std::int32_t{window.GetResult().lPoints}, 12);
  window.DestroyWindow();
}

// Records the caption drag a window asks for.
template <class Base>
class CDragProbe : public Base {
 public:
  // Records the hit test code, then passes the call on so that the base class still handles it.
  void OnNcLButtonDown(UINT hitTest, CPoint point) override {
    hits.push_back(hitTest);
    Base::OnNcLButtonDown(hitTest, point);
  }
  std::vector<UINT> hits;
};

TEST_F(ResultWindowTest, WinOfferIsSizedByItsCardsCentredAndAnswers) {
  CDragProbe<CHuWindow> offer;
  ASSERT_TRUE(offer.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(), &main, 11));
  // ShowHuOffer must override this position: the window is expected in the centre, not at 5, 5.
  offer.SetPosition(5, 5);
  tagHuLayout layout{};
  const BYTE counts[8] = {5, 5, 4, 3, 3, 3, 3, 2};  // 28 cards
  for (int w = 0; w < 8; ++w) {
    layout.cbWeaveCount[w] = counts[w];
    for (int k = 0; k < counts[w]; ++k) layout.cbWeaveCards[w][k] = static_cast<BYTE>(0x21 + w);
  }
  layout.cbWeaveCards[0][0] = 0x13;
  layout.cbEyeCards[0] = layout.cbEyeCards[1] = 0x0A;
  offer.ShowHuOffer(layout, 6, 24, 0x05);
  EXPECT_TRUE(offer.IsWindowVisible());
  CRect rc;
  offer.GetWindowRect(&rc);
  main.ScreenToClient(&rc);
  // The width is (28 + 14) * 15 = 630; the two eye cards do not add to it. The centre lies at 185
  // + 315 = 500 across and 306 + 74 = 380 down.
  EXPECT_EQ(rc, CRect(185, 306, 185 + 630, 306 + 148));
  CWnd* win = offer.GetDlgItem(CHuWindow::kWinButton);
  CWnd* pass = offer.GetDlgItem(CHuWindow::kPassButton);
  ASSERT_TRUE(win && pass);
  EXPECT_TRUE(win->IsWindowEnabled());
  CRect rw, rp;
  win->GetWindowRect(&rw);
  pass->GetWindowRect(&rp);
  offer.ScreenToClient(&rw);
  offer.ScreenToClient(&rp);
  // Buttons are placed from the right edge, so they move with the width: here win is at x 479 and
  // pass at 378.
  EXPECT_EQ(rw.TopLeft(), CPoint(630 - 51 - 100, 128 - 21));
  EXPECT_EQ(rp.TopLeft(), CPoint(630 - 102 - 150, 128 - 21));
  // The first weave's first card, a jing card, at (10, 12).
  auto shot = Shot(offer);
  Canvas expected(15, 53);
  Card(expected, STRIP_TABLE_BOTTOM_JING, 0x13, 0, 0);
  int differ = 0;
  for (int y = 0; y < 53; ++y)
    for (int x = 0; x < 15; ++x) differ += shot->Pixel(10 + x, 12 + y) != expected.Pixel(x, y);
  // Up to 29 of the 15 * 53 = 795 pixels may differ.
  EXPECT_LT(differ, 30);

  host->Click(*win, 5, 5);
  host->Click(*pass, 5, 5);
  host->Pump();
  // One message per button, in click order: 0x80 for win and 0x800000 for pass.
  ASSERT_EQ(main.posted.size(), 2u);
  EXPECT_EQ(main.posted[0].message, IDM_OPERATE);
  EXPECT_EQ(main.posted[0].wp, 0x80u);
  EXPECT_EQ(main.posted[1].wp, 0x800000u);
  EXPECT_EQ(main.posted[1].lp, 0);
  // A press on the body asks for a caption drag.
  host->MouseDown(offer, 300, 40);
  host->MouseUp(offer, 300, 40);
  host->Pump();
  ASSERT_EQ(offer.hits.size(), 1u);
  EXPECT_EQ(offer.hits[0], static_cast<UINT>(HTCAPTION));
  offer.DestroyWindow();
}

TEST_F(ResultWindowTest, OversizedWeaveCountsAreCutToFiveCards) {
  CHuWindow offer;
  ASSERT_TRUE(offer.Create(WS_CHILD, CRect(), &main, 11));
  tagHuLayout layout{};
  std::memset(layout.cbWeaveCount, 200, sizeof(layout.cbWeaveCount));
  offer.ShowHuOffer(layout, 0, 0, 0);
  // Eight weaves cut to five cards give 40, so the width is 810. Taking the count of 200 as it
  // stands would give 24210.
  EXPECT_EQ(offer.LayoutWidth(), (40 + 14) * 15);
  Shot(offer);  // paints without reading past the weaves
  offer.DestroyWindow();
}

TEST_F(ResultWindowTest, WinOfferRegionIsRecutWhenItsWidthChanges) {
  CHuWindow offer;
  ASSERT_TRUE(offer.Create(WS_CHILD, CRect(), &main, 11));
  auto regionBox = [&] {
    CRgn rgn;
    // GetWindowRgn copies into an existing region, so one has to be created first.
    rgn.CreateRectRgn(0, 0, 0, 0);
    offer.GetWindowRgn(rgn);
    CRect box;
    ::GetRgnBox(rgn, &box);
    return box;
  };
  tagHuLayout narrow{}, wide{};
  std::memset(wide.cbWeaveCount, 5, sizeof(wide.cbWeaveCount));
  // Grows, repeats and shrinks: 210, 810, 810, 210. A region left at 210 would clip the wide
  // window, and one left at 810 would fail on the way back.
  for (const tagHuLayout* layout : {&narrow, &wide, &wide, &narrow}) {
    offer.ShowHuOffer(*layout, 0, 0, 0);
    const CRect box = regionBox();
    EXPECT_EQ(box.right, offer.LayoutWidth());
    EXPECT_EQ(box.bottom, 148);
  }
  offer.DestroyWindow();
}

}  // namespace
}  // namespace fenrow::test
