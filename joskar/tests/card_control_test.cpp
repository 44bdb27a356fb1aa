#include "joskar/controls/CardControl.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "joskar/controls/ControlMessages.h"
#include "joskar/tests/Fixture.h"

namespace joskar::test {
namespace {

class CardControlTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(cards.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &main, 20));
    cards.SetAnchor(100, 100, 0, 0);
  }
  CRect Rect() {
    CRect rc;
    cards.GetWindowRect(&rc);
    main.ScreenToClient(&rc);
    return rc;
  }
  void Deal(std::initializer_list<BYTE> hand) { cards.SetCards(hand.begin(), static_cast<int>(hand.size())); }
  // A press, a move and a release at points of the main window.
  void Drag(CPoint from, CPoint to) {
    host->MouseDown(main.GetSafeHwnd(), from.x, from.y);
    host->MouseMove(main.GetSafeHwnd(), to.x, to.y);
    host->MouseUp(main.GetSafeHwnd(), to.x, to.y);
    host->Pump();
  }
  // A point on card i's lower part (inside whether it is raised or not).
  CPoint OnCard(int i) const { return CPoint(100 + i * 20 + 5, 100 + 20 + 60); }
  CCardControl cards;
};

TEST_F(CardControlTest, SizeFollowsCountGapsAndAlignment) {
  const int w = CCardControl::CardWidth(), h = CCardControl::CardHeight();
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 105);
  Deal({});
  EXPECT_EQ(cards.Extent(), CSize(0, 0));
  EXPECT_EQ(Rect().Width(), 0);
  EXPECT_EQ(Rect().Height(), 0);
  Deal({0x01, 0x12, 0x23});
  EXPECT_EQ(Rect(), CRect(100, 100, 100 + w + 40, 100 + h + 20));
  cards.SetAnchor(400, 300, 1, 2);
  EXPECT_EQ(Rect().TopLeft(), CPoint(400 - (w + 40) / 2, 300 - (h + 20)));
  cards.SetHorizontal(false);
  cards.SetSpacing(0, 15, 0);
  cards.SetAnchor(100, 100, 2, 1);
  EXPECT_EQ(Rect(), CRect(100 - w, 100 - (h + 30) / 2, 100, 100 - (h + 30) / 2 + h + 30));
  EXPECT_EQ(cards.SetCards(nullptr, -1), -1);
  EXPECT_EQ(cards.GetCardCount(), 3);
}

TEST_F(CardControlTest, SheetCellsOfCards) {
  struct Case {
    BYTE card;
    CPoint cell;
  } const cases[] = {{0x01, {0, 0}}, {0x1D, {12, 1}}, {0x33, {2, 3}}, {0x4E, {0, 4}},
                     {0x4F, {1, 4}}, {0x00, {2, 4}}, {0x3E, {2, 4}}, {0x51, {2, 4}}};
  for (const Case& c : cases) EXPECT_EQ(CCardControl::CellOf(c.card), c.cell) << int(c.card);
}

TEST_F(CardControlTest, ShootCardsAndTheCallersLimit) {
  Deal({0x01, 0x11, 0x01, 0x22, 0x33});
  const BYTE wanted[] = {0x01, 0x01, 0x33, 0x0D};
  cards.SetShootCards(wanted, 4);
  EXPECT_TRUE(cards.Shot(0));
  EXPECT_FALSE(cards.Shot(1));
  EXPECT_TRUE(cards.Shot(2));
  EXPECT_TRUE(cards.Shot(4));
  BYTE out[2] = {0xEE, 0xEE};
  BYTE guard = 0xEE;
  // A buffer of two takes two of the three raised cards, and nothing past it.
  EXPECT_EQ(cards.GetShootCards(out, 2), 2);
  EXPECT_EQ(out[0], 0x01);
  EXPECT_EQ(out[1], 0x01);
  EXPECT_EQ(guard, 0xEE);
  cards.SetShootAll(false);
  EXPECT_EQ(cards.GetShootCount(), 0);
  cards.SetShootAll(true);
  EXPECT_EQ(cards.GetShootCount(), 5);
}

TEST_F(CardControlTest, ClicksAndDragsToggleCardsAndTellTheMainWindow) {
  Deal({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
  cards.SetSelectable(true);
  const BYTE raised[] = {0x02, 0x04};
  cards.SetShootCards(raised, 2);
  host->Click(main.GetSafeHwnd(), OnCard(0).x, OnCard(0).y);
  host->Pump();
  EXPECT_TRUE(cards.Shot(0));
  EXPECT_EQ(Posted(IDM_LEFT_HIT_CARD).size(), 1u);
  // A drag over cards 1 to 5: the raised ones go down, the others up.
  Drag(OnCard(1), OnCard(5));
  const bool after[] = {true, false, true, false, true, true, false};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cards.Shot(i), after[i]) << i;
  EXPECT_EQ(Posted(IDM_LEFT_HIT_CARD).size(), 2u);
  EXPECT_EQ(cards.DragStart(), -1);
  EXPECT_EQ(cards.RangeFirst(), -1);
  host->Click(main.GetSafeHwnd(), OnCard(3).x, OnCard(3).y, 1);
  host->Pump();
  EXPECT_EQ(Posted(IDM_RIGHT_HIT_CARD).size(), 1u);
  // A hand that is not selectable takes no selection.
  cards.SetSelectable(false);
  Drag(OnCard(0), OnCard(6));
  EXPECT_TRUE(cards.Shot(0));
  EXPECT_EQ(Posted(IDM_LEFT_HIT_CARD).size(), 2u);
}

TEST_F(CardControlTest, ARaisedCardIsHitAboveItsLoweredNeighbour) {
  Deal({0x01, 0x02, 0x03});
  const BYTE raised[] = {0x01};
  cards.SetShootCards(raised, 1);
  // Over card 1's column but above its top: card 0 (raised) covers the point.
  EXPECT_EQ(cards.HitTest(CPoint(25, 5)), 0);
  EXPECT_EQ(cards.HitTest(CPoint(25, 60)), 1);
  // Past the last card's column the last card answers.
  EXPECT_EQ(cards.HitTest(CPoint(95, 60)), 2);
  cards.SetHorizontal(false);
  EXPECT_EQ(cards.HitTest(CPoint(5, 5)), -1);
}

TEST_F(CardControlTest, APointOutsideTheCardsShapeReachesTheParent) {
  Deal({0x01, 0x02, 0x03});
  const BYTE raised[] = {0x03};
  cards.SetShootCards(raised, 1);
  cards.SetSelectable(true);
  // Under the raised last card, right of card 1: inside the window's box,
  // outside its cards.
  const CPoint gap(100 + 40 + 80 - 10, 100 + 105 + 10);
  ASSERT_TRUE(Rect().PtInRect(gap));
  host->Click(main.GetSafeHwnd(), gap.x, gap.y);
  host->Pump();
  EXPECT_TRUE(Posted(IDM_LEFT_HIT_CARD).empty());
  EXPECT_EQ(main.ChildWindowFromPoint(gap), &main);
}

// The window's shape is the union of the cards' rounded outlines and follows
// every change of their places, also after a change that keeps them.
TEST_F(CardControlTest, WindowShapeFollowsTheCardPlaces) {
  const int w = CCardControl::CardWidth(), h = CCardControl::CardHeight();
  const auto expectShape = [&](bool horizontal, int gap, int shoot, std::initializer_list<bool> raised) {
    CRgn want;
    want.CreateRectRgn(0, 0, 0, 0);
    int i = 0;
    for (const bool up : raised) {
      const int x = horizontal ? i * gap : 0, y = horizontal ? (up ? 0 : shoot) : i * gap;
      CRgn card;
      card.CreateRoundRectRgn(x, y, x + w + 1, y + h + 1, 2, 2);
      want.CombineRgn(&want, &card, RGN_OR);
      ++i;
    }
    CRgn got;
    got.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(cards.GetWindowRgn(got), ERROR);
    EXPECT_TRUE(EqualRgn(got, want));
  };
  Deal({0x01, 0x02, 0x03});
  expectShape(true, 20, 20, {false, false, false});
  const BYTE raised[] = {0x02};
  cards.SetShootCards(raised, 1);
  expectShape(true, 20, 20, {false, true, false});
  Deal({0x05, 0x06, 0x07});
  expectShape(true, 20, 20, {false, false, false});
  cards.SetShootCards(raised, 1);  // no card of that value: places kept
  expectShape(true, 20, 20, {false, false, false});
  Deal({0x05, 0x06, 0x07, 0x08, 0x09});
  cards.SetShootAll(true);
  expectShape(true, 20, 20, {true, true, true, true, true});
  cards.SetSpacing(30, 15, 10);
  expectShape(true, 30, 10, {true, true, true, true, true});
  cards.SetHorizontal(false);
  expectShape(false, 15, 10, {true, true, true, true, true});
}

TEST_F(CardControlTest, WildMarksShowOnFacesOnly) {
  Deal({0x05, 0x15, 0x06});
  cards.SetWildValue(5);
  cards.SetFaceUp(true);
  const auto faceUp = Shot(cards);
  cards.SetWildValue(0);
  const auto plain = Shot(cards);
  // The mark sits 30 px below the top of both fives, and not on the six.
  const CRect marks = faceUp->DiffBox(*plain);
  ASSERT_FALSE(marks.IsRectEmpty());
  EXPECT_GE(marks.top, 20 + CCardControl::kWildMarkTop);
  EXPECT_LE(marks.right, 40);  // the six, drawn from x 40 on, carries none
  cards.SetWildValue(5);
  cards.SetFaceUp(false);
  const auto backs = Shot(cards);
  cards.SetWildValue(0);
  EXPECT_EQ(backs->Diff(*Shot(cards)), 0);
}

}  // namespace
}  // namespace joskar::test
