/*
 * Drives a card-hand window through its setters and reads back its rectangle, sheet cells,
 * pictures and posted messages. The fixture makes the window a child of main, and the tests deal a
 * hand, change settings and compare. Input and time come from the host, so Pump runs before posted
 * messages are read and RunFor before star frames are.
 */
#include "pendry/controls/CardControl.h"

#include <gtest/gtest.h>

#include "pendry/controls/ControlMessages.h"
#include "pendry/tests/Fixture.h"

namespace pendry::test {
namespace {

class CardControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(cards.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &main, 20));
  }
  CRect Rect() {
    CRect rc;
    cards.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  void Deal(std::initializer_list<BYTE> hand) { cards.SetCardData(hand.begin(), static_cast<int>(hand.size())); }
  CCardControl cards;
};

// The first card counts in full and later ones add the spacing: 70 + 2 x 20 = 110, then 70 + 2 x
// 10 = 90 once the spacing is 10.
TEST_F(CardControlTest, WidthFollowsCountAndSpacing) {
  EXPECT_EQ(CCardControl::CardWidth(), 70);
  EXPECT_EQ(CCardControl::CardHeight(), 95);
  cards.SetPosition(200, 300, 0, 0);
  Deal({0x01, 0x12, 0x23});
  EXPECT_EQ(Rect(), CRect(200, 300, 310, 395));
  cards.SetSpacing(10);
  EXPECT_EQ(Rect().Width(), 90);
  // Centre and bottom alignment measure from the anchor.
  cards.SetPosition(200, 300, 1, 2);
  // 200 - 90 / 2 = 155 and 300 - 95 = 205.
  EXPECT_EQ(Rect().TopLeft(), CPoint(155, 205));
  EXPECT_EQ(cards.GetOrigin(), CPoint(155, 205));
  BYTE back[5] = {};
  EXPECT_EQ(cards.GetCardData(back, 2), 2);
  EXPECT_EQ(back[1], 0x12);
}

// Seat, message and clickable flag are all set, so the empty hand is the one reason left for
// silence.
TEST_F(CardControlTest, AnEmptyHandShowsNothingAndTakesNoClick) {
  cards.SetSeat(3, IDM_COMPARE_CHAIR);
  cards.SetClickable(true);
  cards.SetPosition(100, 100, 0, 0);
  Deal({});
  EXPECT_EQ(Rect().Width(), 0);
  host->Click(cards, 5, 5);
  host->Pump();
  EXPECT_TRUE(Posted(IDM_COMPARE_CHAIR).empty());
}

TEST_F(CardControlTest, AnAnchorNearTheEdgeClampsToTheCorner) {
  Deal({0x01, 0x02, 0x03});
  cards.SetPosition(30, 200, 1, 1);  // left would be -25
  // Left is 30 - 110 / 2 = -25 and top 200 - 47 = 153. One negative coordinate sends the window to
  // (0, 0), dropping the valid 153 too, while GetOrigin keeps the unclamped point.
  EXPECT_EQ(Rect().TopLeft(), CPoint(0, 0));
  EXPECT_EQ(cards.GetOrigin(), CPoint(-25, 153));
}

// A card byte holds the colour in its high half and the value in its low half, so 0x2C is column
// 12 - 1 = 11, row 2. Precedence runs state, face, choosing mark, looked back, plain back; state
// 0xFFFF stands for none.
TEST_F(CardControlTest, CellByFaceMarksAndState) {
  struct Case {
    BYTE card;
    bool face, looked, choosing;
    std::uint16_t state;
    CPoint cell;
  } const cases[] = {
      {0x2C, true, false, false, 0xFFFF, {11, 2}},  // queen of colour 2
      {0x01, true, true, true, 0xFFFF, {0, 0}},     // a face wins over the marks
      {0x00, true, false, false, 0xFFFF, {2, 4}},   // a hidden card is a back with face on
      {0x3E, true, false, false, 0xFFFF, {2, 4}},   // value 14 is no card
      {0x4 << 4 | 1, true, false, false, 0xFFFF, {2, 4}},  // colour 4 is no card
      {0x0D, false, true, false, 0xFFFF, {6, 4}},   // looked back
      {0x0D, false, true, true, 0xFFFF, {5, 4}},    // the choosing mark over the looked back
      {0x0D, true, true, true, 1, {3, 4}},          // a state over face and marks
      {0x0D, false, false, false, 0, {2, 4}},
      {0x0D, false, false, false, 2, {4, 4}},
      {0x0D, false, false, false, 3, {5, 4}},
      {0x0D, false, false, false, 4, {0, 4}},
      {0x0D, false, false, false, 5, {1, 4}},
  };
  for (const Case& c : cases) {
    const BYTE one[1] = {c.card};
    cards.SetCardData(one, 1);
    cards.ShowFace(c.face);
    cards.SetLookedBack(c.looked);
    cards.SetChoosingMark(c.choosing);
    cards.SetState(c.state);
    EXPECT_EQ(cards.CellOf(0), c.cell) << std::hex << int(c.card) << " state " << c.state;
  }
}

TEST_F(CardControlTest, FaceAndBackDrawDifferently) {
  Deal({0x01, 0x01, 0x01});
  auto backs = Shot(cards);
  cards.ShowFace(true);
  auto faces = Shot(cards);
  EXPECT_GT(faces->Diff(*backs), 2000);
}

TEST_F(CardControlTest, AClickSendsTheSeatOnlyWhenClickableWithASeat) {
  cards.SetPosition(0, 0, 0, 0);
  Deal({0, 0, 0});
  host->Click(cards, 30, 40);  // neither clickable nor seated
  cards.SetClickable(true);
  host->Click(cards, 30, 40);  // no seat
  cards.SetSeat(4, IDM_COMPARE_CHAIR);
  cards.SetClickable(false);
  host->Click(cards, 30, 40);
  host->Pump();
  EXPECT_TRUE(Posted(IDM_COMPARE_CHAIR).empty());
  cards.SetClickable(true);
  host->MouseMove(cards, 30, 40);
  EXPECT_EQ(host->CursorShape(), IDC_CURSOR_HAND);
  host->Click(cards, 30, 40);
  host->Pump();
  const auto sent = Posted(IDM_COMPARE_CHAIR);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wp, 4u);
  EXPECT_EQ(sent[0].lp, 4);
}

TEST_F(CardControlTest, TheStarCyclesEightFramesAndStops) {
  Deal({0, 0, 0});
  cards.SetAnimation(true);
  auto before = Shot(cards);
  // Nine steps of 100 ms prove the wrap (9 % 8 = 1) and end on a frame other than 0, so the
  // picture must differ from the one taken at the start.
  for (int i = 1; i <= 9; ++i) {
    host->RunFor(100);
    EXPECT_EQ(cards.StarFrame(), i % 8);
  }
  EXPECT_GT(Shot(cards)->Diff(*before), 0);
  cards.SetAnimation(false);
  host->RunFor(300);
  EXPECT_EQ(cards.StarFrame(), 0);
  cards.AddBonusTag(true);
  cards.AddBonusTag(true);
  EXPECT_EQ(cards.BonusTags(), 2);
  // False clears the whole count, here from 2 to 0, rather than taking one tag off.
  cards.AddBonusTag(false);
  EXPECT_EQ(cards.BonusTags(), 0);
}

}  // namespace
}  // namespace pendry::test
