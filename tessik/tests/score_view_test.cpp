// The end-of-hand score view, drawn with the pack's sprites: marks, colours,
// groups and digits on the rendered surface, and dragging.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "tessik/controls/HgeScoreView.h"
#include "tessik/tests/Fixture.h"

namespace tessik {
namespace {

// Puts a shown view on the canvas with its corner at (100, 50). A test hands it a tagScoreInfo,
// draws inside Render, then counts colours or compares pixels in boxes given as that corner plus
// an offset. After editing their own info the tests hand it over again before drawing.
class ScoreView : public test::PackCanvas {
 protected:
  void SetUp() override {
    // The base goes first because the next line already uses its manager_ and gui_.
    PackCanvas::SetUp();
    view_.LoadSprites(manager_.get(), gui_.get());
    view_.SetPosition(100, 50);
    view_.Show(true);
  }
  static tagScoreInfo Info() {
    // Zero-filled, so the short names copied below without their terminator still end in a zero,
    // and kinds, groups and points start out empty.
    tagScoreInfo info{};
    info.wWinUser = 1;
    info.wProvideUser = 2;
    const char* names[3] = {"east", "south", "west"};
    for (int i = 0; i < 3; ++i) std::memcpy(info.szUserName[i], names[i], std::strlen(names[i]));
    std::memset(info.szUserName[2], 'w', 32);  // a full field, no zero
    info.lGameScore[1] = 30;
    return info;
  }
  // Pixels of a colour inside a box.
  int Count(std::uint32_t colour, int x, int y, int w, int h) const {
    // Compares the whole 32-bit value, so the colour must be written as Pixel returns it, with a
    // zero top byte.
    return CountIf([&](int, int, int, std::uint32_t p) { return p == colour; }, x, y, w, h);
  }
  // Text pixels (anti-aliased over the dark background) in the names' yellow or the winner's red.
  int Yellow(int x, int y, int w, int h) const {
    // The bounds are loose so that blended edge pixels count too. Green above 0x80 here and below
    // 0x30 in Red keeps a pixel from counting as both.
    return CountIf([](int r, int g, int b, std::uint32_t) { return r > 0x90 && g > 0x80 && b < 0x70; }, x, y, w, h);
  }
  int Red(int x, int y, int w, int h) const {
    // The mark's 0xC0281E passes this test as well (C0 > 90, 28 < 30, 1E < 30). The name boxes
    // therefore start at Y + 343, below the mark boxes, which end at Y + 341.
    return CountIf([](int r, int g, int b, std::uint32_t) { return r > 0x90 && g < 0x30 && b < 0x30; }, x, y, w, h);
  }
  template <typename F>
  int CountIf(F f, int x, int y, int w, int h) const {
    int n = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        const std::uint32_t p = Pixel(i, j);
        // The predicate's bool adds 0 or 1. The shifts split 0xC0281E into 0xC0, 0x28 and 0x1E;
        // the unsplit value goes along for exact matches.
        n += f(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF), p);
      }
    return n;
  }
  // True when something other than the background is in the box.
  bool Drawn(int x, int y, int w, int h, const std::function<void()>& without, const std::function<void()>& with) {
    // The first frame's box is copied out before the second Render, since Pixel reads the surface
    // as it stands at the call.
    Render(without);
    std::vector<std::uint32_t> before;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) before.push_back(Pixel(i, j));
    Render(with);
    // Walks the saved pixels in the row order they were pushed in: in a box 24 wide, the pixel at
    // (x + 1, y + 2) is entry 49. Both loops must keep the same order.
    std::size_t k = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Pixel(i, j) != before[k++]) return true;
    return false;
  }
  CHgeScoreView view_;
};

TEST_F(ScoreView, NoWinnerMeansNoMarkAndEveryNameYellow) {
  tagScoreInfo info = Info();
  info.wWinUser = 0xFFFF;
  info.wProvideUser = 0xFFFF;
  view_.SetScoreInfo(info);
  Render([&] { view_.Render(); });
  const int X = 100, Y = 50;
  // One box across all three name boxes, which lie between X + 90 and X + 380.
  EXPECT_EQ(Red(X + 80, Y + 343, 300, 42), 0) << "no red name";
  EXPECT_GT(Yellow(X + 90, Y + 343, 60, 42), 0) << "east in yellow";
  EXPECT_GT(Yellow(X + 190, Y + 343, 60, 42), 0);
  EXPECT_GT(Yellow(X + 280, Y + 343, 100, 42), 0) << "a 32-byte name without a zero";
  // Checked for being there but not drawn here; the mark itself is looked for by its colour.
  hge::CHgeSprite* hupai = manager_->GetSprite("sprhupai");
  ASSERT_TRUE(hupai);
  auto markAt = [&](int x) {
    return Count(0xC0281E, x, Y + 305, 40, 36);  // the winner mark's red
  };
  // Counts can't be negative, so a sum of zero means zero at all three seats.
  EXPECT_EQ(markAt(X + 90) + markAt(X + 190) + markAt(X + 280), 0);

  // The same view gets a winner after a frame without one, so the mark and the red name must come
  // from the new info. The yellow count of 0 shows the name changes colour instead of being drawn
  // twice.
  info.wWinUser = 1;
  view_.SetScoreInfo(info);
  Render([&] { view_.Render(); });
  EXPECT_GT(markAt(X + 190), 0) << "the winner's mark";
  EXPECT_GT(Red(X + 190, Y + 343, 60, 42), 0) << "the winner in red";
  EXPECT_EQ(Yellow(X + 190, Y + 343, 60, 42), 0);
}

TEST_F(ScoreView, GroupsPointsAndTotals) {
  tagScoreInfo info = Info();
  // A reference into info, so the later change to cbHuPoints lands in the info that is handed over
  // again.
  tagHuAnalysis& layout = info.HuAnalysis;
  // The count says 2 while the groups sit in slots 0 and 2. A loop that stopped at the count would
  // miss slot 2 and fail the checks below.
  layout.cbWeaveCount = 2;
  layout.WeaveArray[0] = tagCardWeave{WEAVE_FOUR, 4, 0x13, {0x13, 0x13, 0x13, 0x13}};  // 12 points
  layout.WeaveArray[2] = tagCardWeave{WEAVE_CHI, 3, 0x02, {0x02, 0x07, 0x0A, 0}};      // 3 points
  layout.cbHuPoints = 9;
  view_.SetScoreInfo(info);
  EXPECT_EQ(view_.GetGroupPoints(0), 12);
  EXPECT_EQ(view_.GetGroupPoints(1), 0);
  EXPECT_EQ(view_.GetGroupPoints(2), 3);
  const int X = 100, Y = 50;
  auto draw = [&] { view_.Render(); };
  hge::CHgeSprite* bg = manager_->GetSprite("sprscoreview");
  // Drawn at the view's own position, so a difference in a box comes from what the view puts on
  // top. Columns are 40 px apart from X + 40, which puts group 2 at X + 120.
  auto background = [&] { bg->Render(100, 50); };
  EXPECT_TRUE(Drawn(X + 40, Y + 10, 24, 87, background, draw)) << "group 0's cards";
  EXPECT_FALSE(Drawn(X + 80, Y + 10, 24, 200, background, draw)) << "an empty group leaves its column empty";
  EXPECT_TRUE(Drawn(X + 120, Y + 190, 16, 30, background, draw)) << "group 2's points";
  EXPECT_FALSE(Drawn(X + 320, Y + 110, 38, 27, background, draw)) << "a total of 9 shows no digits";
  layout.cbHuPoints = 10;
  view_.SetScoreInfo(info);
  EXPECT_TRUE(Drawn(X + 320, Y + 110, 38, 27, background, draw)) << "10 shows 1 and 0";
}

// The Part's steps put two-digit figures 10 pixels apart and the kinds'
// badges on the multiplier's row: each figure still stands clear.
TEST_F(ScoreView, DigitsAndBadgesStayApart) {
  const int X = 100, Y = 50;
  // The box where two frames differ inside (x, y, w, h): right edge, or -1.
  auto rightOfChange = [&](const std::function<void()>& a, const std::function<void()>& b, int x, int y, int w, int h) {
    Render(a);
    std::vector<std::uint32_t> before;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) before.push_back(Pixel(i, j));
    Render(b);
    // Stays -1 when the frames agree. Otherwise it is one past the last changed column: a last
    // change at 161 gives 162, which still meets a limit of X + 62.
    int right = -1;
    std::size_t k = 0;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Pixel(i, j) != before[k++]) right = std::max(right, i + 1);
    return right;
  };
  tagScoreInfo info = Info();
  auto with = [&](int total, int multi, bool kinds) {
    // The figures are captured by copy because the returned lambda runs after this call has ended;
    // info outlives it and can stay a reference.
    return [&, total, multi, kinds] {
      // A fresh copy per frame keeps one frame's kinds and figures out of the next.
      tagScoreInfo i = info;
      i.HuAnalysis.cbHuPoints = static_cast<std::uint8_t>(total);
      i.cbShowMulti = static_cast<std::uint8_t>(multi);
      if (kinds) {
        i.wHuKind[0] = 0x20;
        i.wHuKind[1] = 4 | 8;
        i.wHuKind[2] = 1;
        i.wHuKind[3] = 0x10;
        i.wHuKind[4] = 0x40;
      }
      view_.SetScoreInfo(i);
      view_.Render();
    };
  };
  // The tens digit alone changes: it ends before the units digit begins.
  EXPECT_LE(rightOfChange(with(18, 10, false), with(88, 10, false), X + 40, Y + 270, 60, 30), X + 62) << "total";
  EXPECT_LE(rightOfChange(with(10, 18, false), with(10, 88, false), X + 300, Y + 270, 60, 30), X + 320) << "multiple";
  // Every kind at once leaves the multiplier's digits as they were.
  EXPECT_EQ(rightOfChange(with(10, 88, false), with(10, 88, true), X + 305, Y + 272, 40, 24), -1);
}

TEST_F(ScoreView, TheWinningCardCoversNoMarkDigitOrBadge) {
  const int X = 100, Y = 50;
  tagScoreInfo info = Info();
  info.wHuKind[0] = 0x20;
  info.wHuKind[1] = 4 | 8;
  info.wHuKind[2] = 1;
  info.wHuKind[3] = 0x10;
  info.wHuKind[4] = 0x40;
  info.HuAnalysis.WeaveArray[4] = tagCardWeave{WEAVE_FOUR, 4, 0x13, {0x13, 0x13, 0x13, 0x13}};
  info.HuAnalysis.cbHuPoints = 12;
  auto render = [&](std::uint8_t card) {
    return [&, card] {
      tagScoreInfo i = info;
      i.cbHuCard = card;
      view_.SetScoreInfo(i);
      view_.Render();
    };
  };
  // Card 0 gives the frame to compare with; everything else in the info stays the same, so the
  // pixels that differ belong to the winning card.
  Render(render(0));
  std::vector<std::uint32_t> without;
  for (int j = Y; j < Y + 400; ++j)
    for (int i = X; i < X + 394; ++i) without.push_back(Pixel(i, j));
  Render(render(0x02));
  // Starts inside out, so the first differing pixel sets all four edges. With no difference right
  // stays -1, and the assertion below stops the test before it measures a meaningless box.
  int left = 9999, top = 9999, right = -1, bottom = -1;
  std::size_t k = 0;
  for (int j = Y; j < Y + 400; ++j)
    for (int i = X; i < X + 394; ++i)
      if (Pixel(i, j) != without[k++]) {
        left = std::min(left, i), top = std::min(top, j);
        right = std::max(right, i + 1), bottom = std::max(bottom, j + 1);
      }
  ASSERT_GE(right, 0) << "the card is drawn";
  // The group cards are probed as 24 wide and 87 high, so a width of 87 means the card lies on its
  // side.
  EXPECT_NEAR(right - left, 87, 1) << "turned";
  EXPECT_GE(top, Y + 220) << "below the groups' points";
  EXPECT_LE(bottom, Y + 251) << "above the kinds' upper row, the digits and the marks";
}

TEST_F(ScoreView, DraggingMovesByWholePixels) {
  view_.SetScoreInfo(Info());
  EXPECT_TRUE(view_.IsShown());
  hge::CHgeRect rect;
  // Starts true so that the check proves GetRect wrote it.
  bool notComputed = true;
  view_.GetRect(&rect, &notComputed);
  EXPECT_FALSE(notComputed);
  EXPECT_EQ(rect.x1, 100);
  EXPECT_EQ(rect.x2, 100 + 394);
  view_.OnMouseMove(300, 300);
  EXPECT_EQ(view_.GetX(), 100) << "no drag without the button";
  // The press is 10.25 right of and 10.5 below the corner at (100, 50); the drag keeps that
  // distance.
  view_.OnLButton(true, 110.25f, 60.5f);
  view_.OnMouseMove(150.6f, 80.2f);
  EXPECT_EQ(view_.GetX(), 140);  // 150.6 - 10.25 = 140.35
  // This axis shows rounding to the nearest pixel: cutting 69.7 off would give 69, while 140.35
  // gives 140 either way.
  EXPECT_EQ(view_.GetY(), 70);   // 80.2 - 10.5 = 69.7
  view_.OnLButton(false, 150.6f, 80.2f);
  // The button is up again, so this far move must leave the view where it was.
  view_.OnMouseMove(400, 400);
  EXPECT_EQ(view_.GetX(), 140);
}

}  // namespace
}  // namespace tessik
