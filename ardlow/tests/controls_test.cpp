// The card controls, score panels and animation helpers on an engine canvas
// with Ardlow's pack attached: what they draw (probed on the rendered
// surface), selection by clicks and drags, and the helpers' timing.

#include <gtest/gtest.h>

#include <vector>

#include "ardlow/controls/Animations.h"
#include "ardlow/controls/CardControl.h"
#include "ardlow/controls/ControlMessages.h"
#include "ardlow/controls/ScorePanels.h"
#include "hge/testing/HgeCanvas.h"

#ifndef ARDLOW_PACK
#error "ARDLOW_PACK names the built resource pack"
#endif

namespace ardlow {
namespace {

// Tests that need graphics run on this fixture, which opens Ardlow's pack; the CardCell and
// DisplayName tests call plain functions and do without it. A control is created with new, handed
// to gui_ and not deleted here. Drawing is checked by rendering in a lambda and then reading
// single pixels, so the probe points rest on the card and panel sizes. Mouse input goes straight
// to a control through Press, Drag and Release, in that order. Panels and animations move only by
// the seconds a test passes to Update.
class PackCanvas : public hgetest::PackCanvas {
 protected:
  PackCanvas() : hgetest::PackCanvas(ARDLOW_PACK, "script.res") {}

  // A hand control of `n` cards (values 1, 2, ...), left and top at (100, 300).
  CHgeCardControl* Hand(int n) {
    auto* hand = new CHgeCardControl(1002, manager_.get(), "ImageCard2", "BackCard", 100, 300);
    gui_->AddControl(hand);
    std::vector<BYTE> cards;
    // The low nibble runs 1 to 13 and the high nibble goes up by one after thirteen cards: i = 12
    // gives 0x0D, i = 13 gives 0x11, i = 20 gives 0x18.
    for (int i = 0; i < n; ++i) cards.push_back(static_cast<BYTE>(0x01 + i % 13 + (i / 13) * 0x10));
    hand->SetCards(cards.data(), n);
    hand->SetPosition(100, 300, ALIGN_NEAR, ALIGN_NEAR);
    hand->SetShowFaces(true);
    return hand;
  }
  // Left button at a point of the table, as the GUI feeds it.
  void Press(CHgeCardControl* c, float x, float y) {
    // OnLButton takes no coordinates, so the move has to come first to tell the control where the
    // press lands. Both helpers take table coordinates and subtract the control's corner.
    c->OnMouseMove(x - c->rect.x1, y - c->rect.y1);
    c->OnLButton(true);
  }
  void Drag(CHgeCardControl* c, float x, float y) { c->OnMouseMove(x - c->rect.x1, y - c->rect.y1); }
  void Release(CHgeCardControl* c, float x, float y) {
    c->OnMouseMove(x - c->rect.x1, y - c->rect.y1);
    c->OnLButton(false);
  }
  // Returns positions in the row, not card values: with 0x02 raised in a hand from Hand(), the
  // result is {1}.
  static std::vector<int> Selected(const CHgeCardControl* c) {
    std::vector<int> out;
    for (std::size_t i = 0; i < c->Items().size(); ++i)
      if (c->Items()[i].cbSelected) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST(CardCell, GridPlaces) {
  struct Case {
    BYTE card;
    int column, row;
  };
  // The column is the low nibble less one and the row is the high nibble, so 0x2A lands at 9, 2.
  // Row 4 holds 0x4E and 0x4F; a byte that is no card (0x00, 0x0E, 0x4D, 0x50) falls to the cell
  // after them.
  for (const Case& c : {Case{0x01, 0, 0}, Case{0x3D, 12, 3}, Case{0x2A, 9, 2}, Case{0x4E, 0, 4}, Case{0x4F, 1, 4},
                        Case{0x00, 2, 4}, Case{0x0E, 2, 4}, Case{0x4D, 2, 4}, Case{0x50, 2, 4}}) {
    // Starting at -1, which is no valid cell, makes an output that CardCell leaves unwritten fail
    // the check.
    int column = -1, row = -1;
    CardCell(c.card, &column, &row);
    EXPECT_EQ(column, c.column) << std::hex << int(c.card);
    EXPECT_EQ(row, c.row) << std::hex << int(c.card);
  }
}

TEST_F(PackCanvas, TwentyOneCardsDrawTwenty) {
  CHgeCardControl* hand = Hand(21);
  hand->SetSpacing(20, 0, 20);
  Render([&] { hand->Render(); });
  // With cards 90 wide and 20 apart this is 100 + 380 + 90 = 570. A twenty-first card would reach
  // 590, so the empty probe at 580 would hit it.
  const int cellRight = 100 + 19 * 20 + 90;  // the twentieth card's right edge
  EXPECT_EQ(Pixel(cellRight - 5, 400), 0xFFFFFFu) << "the twentieth card";
  EXPECT_EQ(Pixel(cellRight + 10, 400), 0u) << "no twenty-first";
}

TEST_F(PackCanvas, FitSpacing) {
  CHgeCardControl* hand = Hand(17);
  struct Case {
    float width;
    int count;
    float spacing;
  };
  // Only 17 cards in a width of 120 are squeezed, to 2. Two cards have ample room in 400, and the
  // counts 1 and 18 also end with the 25 set before.
  for (const Case& c : {Case{120, 17, 2}, Case{400, 2, 25}, Case{120, 1, 25}, Case{120, 18, 25}}) {
    // FitSpacing overwrites the spacing, so it is set again for each case; otherwise the 2 of the
    // first case would carry over.
    hand->SetSpacing(25, 19, 20);
    hand->FitSpacing(c.width, c.count);
    EXPECT_EQ(hand->GetSpacingX(), c.spacing) << c.width << "/" << c.count;
  }
}

TEST_F(PackCanvas, DragSelectsTheSweptCardsAndDraggingBackDeselectsThem) {
  CHgeCardControl* hand = Hand(10);
  hand->SetSpacing(20, 0, 20);
  hand->SetAllowSelect(true);
  const float y = hand->rect.y1 + 60;
  // Five pixels into a card's left strip. Cards overlap, and only the first 20 pixels of a covered
  // card belong to it.
  auto at = [&](int card) { return hand->rect.x1 + 20 * static_cast<float>(card) + 5; };
  Press(hand, at(2), y);
  Drag(hand, at(4), y);
  Release(hand, at(4), y);
  EXPECT_EQ(Selected(hand), (std::vector<int>{2, 3, 4}));
  // The second sweep starts on a selected card and runs right to left over the same three, which
  // clears them.
  Press(hand, at(4), y);
  Drag(hand, at(2), y);
  Release(hand, at(2), y);
  EXPECT_TRUE(Selected(hand).empty());
  // A click toggles the card under the pointer.
  Press(hand, at(6), y);
  Release(hand, at(6), y);
  EXPECT_EQ(Selected(hand), std::vector<int>{6});
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, IDM_CARD_SELECTED, IDM_CARD_SELECTED, PM_REMOVE) == FALSE)
      << "no owner, nothing posted";
}

TEST_F(PackCanvas, RaisedCardsHitWhereTheyAreDrawn) {
  CHgeCardControl* hand = Hand(5);
  hand->SetSpacing(20, 0, 20);
  const BYTE second[] = {0x02};
  hand->SetShootCards(second, 1);
  // Just below the top of the row: only the raised second card is there.
  EXPECT_EQ(hand->HitTest(hand->rect.x1 + 45, hand->rect.y1 + 5), 1);
  EXPECT_EQ(hand->HitTest(hand->rect.x1 + 45, hand->rect.y1 + 60), 2);
}

TEST_F(PackCanvas, ShootCardsSkipsCardsNotHeldAndCopiesAtMostTheRoom) {
  CHgeCardControl* hand = Hand(5);
  // The hand holds 0x01 to 0x05, so 0x3D matches nothing and is passed over, while 0x02 and 0x04
  // raise positions 1 and 3.
  const BYTE wanted[] = {0x02, 0x3D, 0x04};
  hand->SetShootCards(wanted, 3);
  EXPECT_EQ(Selected(hand), (std::vector<int>{1, 3}));
  BYTE out[1] = {};
  // Two cards are raised but the buffer has room for one; the result is the number copied, not the
  // number raised.
  EXPECT_EQ(hand->GetShootCards(out, 1), 1);
  EXPECT_EQ(out[0], 0x02);
  hand->ShootAll(true);
  EXPECT_EQ(Selected(hand).size(), 5u);
}

TEST_F(PackCanvas, RightButtonUpPostsCardOut) {
  CHgeCardControl* hand = Hand(3);
  hand->SetOwner(parent_);
  hand->OnRButton(true);
  MSG msg;
  // Pressing the button must post nothing; the message comes with the release.
  EXPECT_FALSE(PeekMessage(&msg, parent_, IDM_CARD_OUT, IDM_CARD_OUT, PM_REMOVE));
  hand->OnRButton(false);
  EXPECT_TRUE(PeekMessage(&msg, parent_, IDM_CARD_OUT, IDM_CARD_OUT, PM_REMOVE));
}

TEST_F(PackCanvas, BackCardsLeaveOutTheOneTurning) {
  auto* back = new CHgeBackCardControl(1007, manager_.get(), "SmallCard0", false);
  gui_->AddControl(back);
  const BYTE cards[] = {0x01, 0x02, 0x03};
  back->SetCards(cards, 3);
  back->SetSpacing(96, 0, 0);
  back->SetShowFaces(true);
  back->SetPosition(100, 100, ALIGN_NEAR, ALIGN_NEAR);
  // Steps 0 to 2 leave out the card of that index, and kRevealDone matches no index, so all three
  // are drawn. The probes sit at x 160, 256 and 352.
  for (std::uint32_t step : {0u, 1u, 2u, CHgeBackCardControl::kRevealDone}) {
    back->SetRevealStep(step);
    Render([&] { back->Render(); });
    for (std::uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(Pixel(100 + 96 * static_cast<int>(k) + 60, 200), k == step ? 0u : 0xFFFFFFu) << step << "/" << k;
  }
}

TEST_F(PackCanvas, HandShowsItsCountInDigits) {
  CHgeCardControl* hand = Hand(17);
  Render([&] { hand->DrawCardCount(50, 50); });
  bool tens = false, units = false;
  // The two digits stand in cells 16 wide and 24 high, side by side. One loop scans both, the
  // units through x + 16.
  for (int x = 50; x < 66; ++x)
    for (int y = 50; y < 74; ++y) tens |= Pixel(x, y) != 0, units |= Pixel(x + 16, y) != 0;
  EXPECT_TRUE(tens && units);
}

// ---- panels and helpers -------------------------------------------------------------------------

TEST(DisplayName, FifteenCharactersWholeSixteenCut) {
  const std::string fifteen(15, 'a'), sixteen(16, 'b');
  EXPECT_EQ(DisplayName(fifteen.c_str()), fifteen);
  EXPECT_EQ(DisplayName(sixteen.c_str()), std::string(15, 'b') + "\xA1\xAD");
  // Wide characters count once each and are never split.
  std::string wide;
  // Each character takes two bytes, so sixteen make 32 bytes. The cut after fifteen characters
  // falls at byte 30; counting bytes instead would split the eighth character.
  for (int i = 0; i < 16; ++i) wide += "\xCD\xE6";
  EXPECT_EQ(DisplayName(wide.c_str()), wide.substr(0, 30) + "\xA1\xAD");
}

TEST_F(PackCanvas, GameEndRowsMarkWinsAndLossesButNotZero) {
  auto* panel = new CGameEndPanel(1011, manager_.get());
  gui_->AddControl(panel);
  panel->SetPosition(100, 50);
  panel->SetSeat(0, "a", 10);
  panel->SetSeat(1, "b", 0);
  panel->SetSeat(2, "c", -10);
  EXPECT_FALSE(panel->bVisible);
  panel->SetVisible(true);
  Render([&] { panel->Render(); });
  // Background of the middle row, taken left of where its mark would be, to compare with the
  // mark's place below. Rows are 40 apart.
  const std::uint32_t panelColour = Pixel(100 + 250 + 2, 50 + 150 + 40 + 14);
  EXPECT_EQ(panel->Mark(0), 1);
  EXPECT_EQ(panel->Mark(1), 0);
  EXPECT_EQ(panel->Mark(2), -1);
  EXPECT_EQ(Pixel(100 + 270, 50 + 150 + 14), 0xD03020u) << "the win mark";
  EXPECT_EQ(Pixel(100 + 270, 50 + 150 + 80 + 14), 0x506070u) << "the loss mark";
  EXPECT_EQ(Pixel(100 + 270, 50 + 150 + 40 + 14), panelColour) << "no mark for 0";
}

TEST_F(PackCanvas, TipsPanelSlidesOutAndHoverWhileSlidingDoesNotReverseIt) {
  auto* tips = new CUserTipsPanel(1012, manager_.get());
  gui_->AddControl(tips);
  tips->SetPosition(1000, 500, 2);
  EXPECT_EQ(tips->Left(), 1000 - CUserTipsPanel::kPeek);
  tips->MouseMove(1000 - 10, 520);
  EXPECT_TRUE(tips->IsMoving());
  tips->Update(0.031f);
  EXPECT_EQ(tips->Left(), 1000 - CUserTipsPanel::kPeek - 4);
  // The pointer is off the panel here, yet the slide under way must go on to its end.
  tips->MouseMove(10, 10);  // away while sliding out
  EXPECT_TRUE(tips->IsShown()) << "keeps sliding out";
  // The limit of 100 updates ends the test if the panel does not come to rest; at 4 pixels an
  // update the way to 210 needs far fewer.
  for (int i = 0; i < 100 && tips->IsMoving(); ++i) tips->Update(0.031f);
  EXPECT_EQ(tips->Left(), 1000 - 210) << "whole panel inside";
  tips->MouseMove(10, 10);
  EXPECT_FALSE(tips->IsShown());
  for (int i = 0; i < 100 && tips->IsMoving(); ++i) tips->Update(0.031f);
  EXPECT_EQ(tips->Left(), 1000 - CUserTipsPanel::kPeek);
}

TEST_F(PackCanvas, StoppedAnimationPlayerDrawsNothing) {
  CAnimationPlayer player;
  player.Attach(manager_->GetAnimation("ani_bomb"), hge::HGEANIM_FWD | hge::HGEANIM_LOOP);
  player.Play();
  Render([&] { player.Render(100, 100); });
  bool drawn = false;
  // One drawn pixel anywhere along the row is enough, so the check does not hang on a single point
  // of the picture.
  for (int x = 100; x < 310; x += 5) drawn |= Pixel(x, 180) != 0;
  EXPECT_TRUE(drawn);
  player.Stop();
  EXPECT_FALSE(player.IsVisible());
  Render([&] { player.Render(100, 100); });
  for (int x = 100; x < 310; x += 5) EXPECT_EQ(Pixel(x, 180), 0u);
}

TEST_F(PackCanvas, PlaneCrossesInTwentyStepsAndStopsAtItsStart) {
  CMovingSprite plane;
  plane.Attach(manager_->GetAnimation("ani_fj"), hge::HGEANIM_FWD | hge::HGEANIM_LOOP);
  // From 800 to 100 in 20 steps makes 35 pixels a step.
  plane.SetPath(800, 300, 100, 300, 20, 0);
  plane.Play();
  plane.Update(0.04f);
  EXPECT_EQ(plane.X(), 800) << "no move before 0.05 s";
  int moves = 0;
  float last = plane.X();
  while (plane.IsPlaying() && moves < 40) {
    // Longer than the 0.05 s between steps, and each update must give exactly one step, even the
    // first, which follows 0.04 s already passed.
    plane.Update(0.06f);
    ++moves;
    // The twentieth update ends the flight and puts the plane back at its start, so the step of 35
    // is checked only while it still plays.
    if (plane.IsPlaying()) {
      EXPECT_EQ(plane.X(), last - 35);
      last = plane.X();
    }
  }
  EXPECT_EQ(moves, 20);
  EXPECT_FALSE(plane.IsPlaying());
  EXPECT_EQ(plane.X(), 800);
  EXPECT_EQ(plane.Y(), 300);
}

}  // namespace
}  // namespace ardlow
