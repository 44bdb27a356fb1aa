/*
 * Tests a chip chooser, where clicking a digit place adds that place's worth to a stake, and a
 * score window that lists named chairs row by row. Both are created as children of main at a small
 * size and must grow to the size of their picture. Clicks are aimed by digit place, and pictures
 * are compared where a mark or highlight has to be seen.
 */
#include "pendry/controls/SmallWindows.h"

#include <gtest/gtest.h>

#include "pendry/controls/ControlMessages.h"
#include "pendry/tests/Fixture.h"

namespace pendry::test {
namespace {

class ChooserTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(chooser.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &main, 8));
    chooser.SetOrigin(100, 100);
  }
  // A click in the middle of digit place k.
  void ClickPlace(int k) { host->Click(chooser, CChipChooser::kStripRight - 14 * k - 7, 16); }
  CChipChooser chooser;
};

TEST_F(ChooserTest, TakesThePlateSizeAndShowsTheMaximumsPlaces) {
  CRect rc;
  chooser.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(189, 58));
  // ClickPlace has the same 14 written in, counting places leftwards from the strip's right edge,
  // so a new digit width means changing both.
  EXPECT_EQ(chooser.DigitWidth(), 14);
  // The places shown are the digits of the maximum, with none for 0. Larger maximums are held at
  // 9999999, so seven places is the limit.
  struct Case {
    std::int64_t maximum, held;
    int places;
  } const cases[] = {{5000, 5000, 4}, {0, 0, 0}, {9, 9, 1}, {10, 10, 2}, {12345678, 9999999, 7}, {INT64_MAX, 9999999, 7}};
  for (const Case& c : cases) {
    chooser.SetMaximum(c.maximum);
    EXPECT_EQ(chooser.Maximum(), c.held) << c.maximum;
    EXPECT_EQ(chooser.Places(), c.places) << c.maximum;
  }
}

TEST_F(ChooserTest, ClicksAddAPlaceWithinTheMaximum) {
  chooser.SetCellScore(1);
  chooser.SetMaximum(5000);
  chooser.SetMinimum(4500);
  chooser.SetValue(4500);
  // 4500 + 1000 goes past 5000, and the click is dropped whole instead of stopping at 5000.
  ClickPlace(3);  // 5500 would pass the maximum
  EXPECT_EQ(chooser.GetValue(), 4500);
  ClickPlace(2);
  EXPECT_EQ(chooser.GetValue(), 4600);
  ClickPlace(0);
  EXPECT_EQ(chooser.GetValue(), 4601);
  ClickPlace(4);  // beyond the four places shown
  host->Click(chooser, 120, 40);  // below the strip
  EXPECT_EQ(chooser.GetValue(), 4601);
}

TEST_F(ChooserTest, TheCellScoreSetsTheSmallestStep) {
  struct Case {
    std::int64_t cell, step;
  } const cases[] = {{1, 1}, {100, 100}, {1000, 1000}, {0, 10}, {-5, 10}};
  for (const Case& c : cases) {
    // Zero puts the step back to 10, so no case starts from the step of the one before.
    chooser.SetCellScore(0);
    chooser.SetCellScore(c.cell);
    EXPECT_EQ(chooser.SmallestStep(), c.step) << c.cell;
  }
  chooser.SetCellScore(0);
  chooser.SetCellScore(100);
  chooser.SetMaximum(9000);
  chooser.SetValue(100);
  // Places 0 and 1 would add 1 and 10, both under the step of 100, so nothing changes; place 2
  // then adds 100.
  ClickPlace(0);
  ClickPlace(1);
  EXPECT_EQ(chooser.GetValue(), 100);
  ClickPlace(2);
  EXPECT_EQ(chooser.GetValue(), 200);
}

// The value wins over the maximum, so a maximum meant to hold must not be followed by a larger
// SetValue.
TEST_F(ChooserTest, SetValueAboveTheMaximumRaisesIt) {
  chooser.SetMaximum(100);
  chooser.SetValue(250);
  EXPECT_EQ(chooser.Maximum(), 250);
  EXPECT_EQ(chooser.GetValue(), 250);
}

TEST_F(ChooserTest, HoverMarksThePlaceWithTheHandCursor) {
  chooser.SetMaximum(5000);
  auto plain = Shot(chooser);
  host->MouseMove(chooser, CChipChooser::kStripRight - 14 - 7, 16);
  EXPECT_EQ(chooser.HoverPlace(), 1);
  EXPECT_EQ(host->CursorShape(), IDC_CURSOR_HAND);
  EXPECT_GT(Shot(chooser)->Diff(*plain), 20);
  host->MouseMove(chooser, 170, 40);
  EXPECT_EQ(chooser.HoverPlace(), CChipChooser::kNoPlace);
}

class ScoreWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(score.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 20, 20), &main, 10));
  }
  CScoreWindow score;
};

TEST_F(ScoreWindowTest, RowsCloseUpOverNamelessChairs) {
  CRect rc;
  score.GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(437, 245));
  score.SetLine(1, "甲", 100, 5);
  score.SetLine(3, "乙", 0, 0);
  // Chair 7 lies outside the table and must be ignored, leaving row 2 empty.
  score.SetLine(7, "out of range", 1, 1);
  EXPECT_EQ(score.ChairOfRow(0), 1);
  EXPECT_EQ(score.ChairOfRow(1), 3);
  EXPECT_EQ(score.ChairOfRow(2), -1);
  // Row 0 shows the win mark (red), row 1 the loss mark (grey).
  auto shot = Shot(score);
  // Painted is taken to count pixels unlike the colour, so subtracting from 26 x 26 = 676 leaves
  // those that match. Rows are 29 apart. A score of 0, as for chair 3, gets the loss mark.
  auto marked = [&](int row, COLORREF colour) { return 26 * 26 - shot->Painted(275, 80 + 29 * row, 26, 26, colour); };
  EXPECT_GT(marked(0, RGB(0xD0, 0x30, 0x20)), 150);
  EXPECT_GT(marked(1, RGB(0x50, 0x50, 0x50)), 150);
  EXPECT_EQ(marked(0, RGB(0x50, 0x50, 0x50)), 0);
  score.Clear();
  EXPECT_EQ(score.ChairOfRow(0), -1);
  EXPECT_EQ(score.Bonus(1), 5);  // bonuses stay until overwritten
}

TEST_F(ScoreWindowTest, LongNamesAreCutAtACharacter) {
  const std::string name(40, 'a');
  score.SetLine(0, name.c_str(), 1, 0);
  // A name keeps at most 31 bytes.
  EXPECT_EQ(std::string(score.Name(0)), std::string(31, 'a'));
  std::string wide;
  for (int i = 0; i < 12; ++i) wide += "中";  // 36 bytes
  score.SetLine(2, wide.c_str(), 1, 0);
  // These characters take 3 bytes each, so a cut at 31 would split the eleventh; ten whole ones
  // make 30.
  EXPECT_EQ(std::string(score.Name(2)).size(), 30u);
}

}  // namespace
}  // namespace pendry::test
