// Pallowe's card controls, panels and result display on an engine canvas
// with the program's pack: where cards lie, what a panel offers and where
// its rows and icons are, probed on the rendered surface.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <numbers>

#include "hge/testing/HgeCanvas.h"
#include "pallowe/controls/CardControls.h"
#include "pallowe/controls/Panels.h"
#include "pallowe/controls/ResultDisplay.h"

#ifndef PALLOWE_PACK
#error "PALLOWE_PACK names the built resource pack"
#endif

namespace pallowe {
namespace {

// Face colours as Pixel returns them: plain card and flower-marked card. An untouched spot reads
// 0, so the drawing tests can tell plain, marked and empty apart from a single probe.
constexpr std::uint32_t kPlainFace = 0xF6EED6, kFlowerFace = 0xFFD8E0;
constexpr float kPi = std::numbers::pi_v<float>;

// Fixture for tests that draw. The two card strips are reached through functions rather than
// members, so what is set on them is shared by all controls and must be set before a card is drawn
// and taken back after each test.
class Canvas : public hgetest::PackCanvas {
 protected:
  Canvas() : hgetest::PackCanvas(PALLOWE_PACK, "script1.res") {}
  void SetUp() override {
    // The base goes first, because the sprites below are fetched from its resource manager.
    hgetest::PackCanvas::SetUp();
    PlainStrip().SetSprite(manager_->GetSprite("sprHandCard"));
    FlowerStrip().SetSprite(manager_->GetSprite("sprHuaHandCard"));
  }
  void TearDown() override {
    // The strips let go of their sprites before the base tears down, so they keep no pointer to a
    // sprite of this test's manager.
    PlainStrip().SetSprite(nullptr);
    FlowerStrip().SetSprite(nullptr);
    hgetest::PackCanvas::TearDown();
  }
};

// Every name the scene, the controls and the panels fetch is in the pack.
TEST_F(Canvas, PackHoldsEveryNameTheTableAsksFor) {
  for (const char* name :
       {"sprBackGround", "sprInfoLevel", "sprInfoStand", "sprFace", "sprReady", "sprTimeBack", "sprTime",
        "sprOutCardFlag", "sprWaitFlag", "sprBankerFlag", "sprAction", "sprOutCardBK", "sprHuangZhuang",
        "sprHandCard", "sprHuaHandCard", "sprHuLeft", "sprHuMid", "sprControlTop", "sprControlMid", "sprControlBut",
        "sprActivePic", "sprChengJiBK", "sprScoreBack", "sprScoreBackEX"})
    EXPECT_NE(manager_->GetSprite(name), nullptr) << name;
  // Button ids run on from 1001 in the order of this list: btnStart is 1001, btnChi 1003,
  // btnUnTuoGuan 1007. Reordering the names or inserting one in the middle breaks the id checks.
  int id = 1001;
  for (const char* name : {"btnStart", "btnGiveUp", "btnChi", "btnHu", "btnHuGiveUp", "btnTuoGuan", "btnUnTuoGuan"}) {
    const hge::tagHgeButtonDesc* button = manager_->GetButton(name);
    // Stops the test on a missing button, since its id is read next. The sprite loop above only
    // compares pointers, so it can go on and report several missing names in one run.
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->id, id++) << name;
  }
  EXPECT_NE(manager_->GetAnimation("aniActionBack"), nullptr);
  EXPECT_NE(manager_->GetCnfont("cnfnt_heiti_14"), nullptr);
  EXPECT_NE(manager_->GetCnfont("cnfnt_songti_14"), nullptr);
  for (const char* name : {"snd_game_start", "snd_game_end", "snd_game_call", "snd_game_lost", "snd_game_warn",
                           "snd_back_ground"})
    EXPECT_NE(manager_->GetEffect(name, 0), 0u) << name;
#ifndef PALLOWE_PACK_WITHOUT_VOICES
  for (const char* voice : {"snd_boy_1", "snd_girl_zai", "snd_boy_guangsheng", "snd_girl_hu"})
    EXPECT_NE(manager_->GetEffect(voice, 0), 0u) << voice;
#endif
  // The strips' cells: 23 of 37 x 144.
  float x = 0, y = 0, w = 0, h = 0;
  manager_->GetSprite("sprHandCard")->GetTextureRect(&x, &y, &w, &h);
  // The width comes from the texture, 23 x 37 = 851 pixels, while the height comes from the
  // sprite's own rectangle.
  EXPECT_EQ(hge_->Texture_GetWidth(manager_->GetSprite("sprHandCard")->GetTexture()), 23 * 37);
  EXPECT_EQ(h, 144);
}

// Each card beyond the first takes 2 pixels off the step: 28 for one card, 28 - 2 x 4 = 20 for
// five, 28 - 2 x 8 = 12 for nine. No canvas is needed, as nothing is drawn.
TEST(HandColumn, StepShrinksWithTheCount) {
  const std::uint8_t cards[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (auto [count, step] : {std::pair{1, 28}, {5, 20}, {9, 12}}) {
    CHandColumn column;
    ASSERT_TRUE(column.SetCards(cards, count));
    EXPECT_EQ(column.Step(), step) << count << " cards";
  }
}

TEST(HandColumn, TenCardsAndAFullColumnAreRefused) {
  const std::uint8_t cards[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  CHandColumn column;
  ASSERT_TRUE(column.SetCards(cards, 3));
  // A refused set must leave the earlier cards in place, which is why three are stored first. Nine
  // is the limit for SetCards and AddCard alike.
  EXPECT_FALSE(column.SetCards(cards, 10));
  EXPECT_EQ(column.Count(), 3) << "unchanged";
  ASSERT_TRUE(column.SetCards(cards, 9));
  EXPECT_FALSE(column.AddCard(0x21));
  EXPECT_EQ(column.Count(), 9);
}

TEST(HandColumn, KeepsKindOrderAndPlaysOutsideTheLockedKind) {
  // 0x03 and 0x13 differ as bytes but share index 2, so the column sorts them side by side ahead
  // of 0x21 and 0x24. The test leaves open which of the two comes first.
  const std::uint8_t cards[4] = {0x24, 0x03, 0x21, 0x13};
  CHandColumn column;
  ASSERT_TRUE(column.SetCards(cards, 4));
  EXPECT_EQ(CGameRules::CardToIndex(column.Card(0)), 2);
  EXPECT_EQ(CGameRules::CardToIndex(column.Card(1)), 2);
  EXPECT_EQ(column.Card(2), 0x21);
  EXPECT_EQ(column.Card(3), 0x24);
  int index = -1;
  // The choice falls on the last card that may be played: position 3 here, then position 2 once
  // the kind of 0x24 is locked.
  EXPECT_EQ(column.FindPlayable(&index), 0x24);
  EXPECT_EQ(index, 3);
  column.SetLockedKind(CGameRules::CardToIndex(0x24));
  EXPECT_EQ(column.FindPlayable(&index), 0x21) << "the locked kind is skipped";
  EXPECT_EQ(index, 2);

  const std::uint8_t locked[2] = {0x24, 0x24};
  // The lock outlives a new SetCards, so two cards of the locked kind leave no choice: the card
  // returned is 0 and the index 9, one past the last possible position.
  ASSERT_TRUE(column.SetCards(locked, 2));
  EXPECT_EQ(column.FindPlayable(&index), 0);
  EXPECT_EQ(index, 9) << "nothing to play";
  // The lock does not stop removal. One call takes out a single copy, so one of the two remains.
  EXPECT_TRUE(column.RemoveCard(0x24));
  EXPECT_FALSE(column.RemoveCard(0x13)) << "not held";
  EXPECT_EQ(column.Count(), 1);
}

TEST_F(Canvas, ColumnDrawsEachCardAtItsStepAndNothingOnceEmpty) {
  CHandColumn column;
  column.SetPosition(100.7f, 100.2f);
  const std::uint8_t cards[2] = {0x05, 0x13};
  ASSERT_TRUE(column.SetCards(cards, 2));
  // The three sorts before the five, so it lies at y 100 and the five at 126. With cells 144 high,
  // row 206 falls inside both cards, and the plain colour there shows that the later card covers
  // the earlier one.
  Render([&] { column.Draw(); });
  EXPECT_EQ(Pixel(135, 110), kFlowerFace) << "the flower-marked three first, at the column's whole pixels";
  EXPECT_EQ(Pixel(135, 100 + 26 + 80), kPlainFace) << "the five one step (26) below";
  // Position 0 is removed twice because the remaining card moves up into it. The third call finds
  // nothing and returns false.
  ASSERT_TRUE(column.RemoveAt(0));
  ASSERT_TRUE(column.RemoveAt(0));
  EXPECT_FALSE(column.RemoveAt(0));
  EXPECT_EQ(column.Count(), 0);
  Render([&] { column.Draw(); });
  EXPECT_EQ(Pixel(135, 110), 0u) << "an empty column draws nothing";
}

TEST_F(Canvas, DiscardsLieInTheirSeatsRowAndShiftWhenWide) {
  CDiscardArea area;
  // Each discard moves 17 further left, from 496 for the first to 513 - 17 x 17 = 224 for the
  // seventeenth. The eighteenth has seat 0xFFFF; it is still recorded, but marked as not placed.
  for (int i = 0; i < 17; ++i) area.AddDiscard(0x01, 0, 0);
  area.AddDiscard(0x02, 3, 0xFFFF);
  ASSERT_EQ(area.Records().size(), 18u);
  EXPECT_EQ(area.Records()[16].x, 224) << "513 - 17 x 17";
  EXPECT_EQ(area.Records()[16].y, 199);
  EXPECT_FALSE(area.Records()[17].bPlaced) << "a chair without a seat";
  area.Clear();
  area.AddDiscard(0x05, 2, 2);
  EXPECT_EQ(area.Records()[0].x, 309);
  // Turned by pi the top seat's card lies up and left of its place.
  CDiscardArea top;
  top.AddDiscard(0x01, 0, 0);  // x 496, y 199
  Render([&] { top.Draw(); });
  EXPECT_EQ(Pixel(496 - 6, 199 - 25), kPlainFace);
  // The shift is applied when drawing: the card added earlier moves without being added again. The
  // probe at the old place guards against it being drawn in both.
  top.SetWide(true);
  Render([&] { top.Draw(); });
  EXPECT_NE(Pixel(496 - 6, 199 - 25), kPlainFace);
  EXPECT_EQ(Pixel(496 + 122 - 6, 199 - 25), kPlainFace) << "122 to the right on a wide table";
}

TEST(WeaveSlot, FourthAndFifthCardsLieCrosswise) {
  // Expected places for a slot at (100, 200). Card 0 lies on the slot's position and the next
  // follow 17 apart, so card 2 is 34 further on: downwards for directions 0 and 2, to the right
  // for 1 and 3. The fourth and fifth are a quarter turn off the first three and also 17 apart.
  struct Case {
    int direction;
    float first[3], third[3], fourth[3], fifth[3];  // x, y, rotation
  };
  const Case cases[] = {
      {0, {100, 200, 3 * kPi / 2}, {100, 234, 3 * kPi / 2}, {113, 178, 0}, {130, 178, 0}},
      {1, {100, 200, 0}, {134, 200, 0}, {156, 213, kPi / 2}, {156, 230, kPi / 2}},
      {2, {100, 200, kPi / 2}, {100, 234, kPi / 2}, {55, 194, 0}, {72, 194, 0}},
      {3, {100, 200, kPi}, {134, 200, kPi}, {78, 184, 3 * kPi / 2}, {78, 201, 3 * kPi / 2}},
  };
  for (const Case& c : cases) {
    CWeaveSlot slot;
    slot.SetDirection(c.direction);
    slot.SetPosition(100, 200);
    const std::uint8_t cards[5] = {0x13, 0x13, 0x03, 0x03, 0x03};
    ASSERT_TRUE(slot.SetWeave(cards, 5));
    const std::pair<int, const float*> places[] = {{0, c.first}, {2, c.third}, {3, c.fourth}, {4, c.fifth}};
    for (auto [index, want] : places) {
      float x = 0, y = 0, r = 0;
      slot.CardPlace(index, &x, &y, &r);
      EXPECT_FLOAT_EQ(x, want[0]) << "direction " << c.direction << " card " << index;
      EXPECT_FLOAT_EQ(y, want[1]) << "direction " << c.direction << " card " << index;
      EXPECT_FLOAT_EQ(r, want[2]) << "direction " << c.direction << " card " << index;
    }
  }
  CWeaveSlot slot;
  const std::uint8_t six[6] = {1, 1, 1, 1, 1, 1};
  // Six cards are refused, but zero is a valid count: the call returns true and empties a slot
  // that held three.
  EXPECT_FALSE(slot.SetWeave(six, 6));
  ASSERT_TRUE(slot.SetWeave(six, 3));
  ASSERT_TRUE(slot.SetWeave(six, 0));
  EXPECT_EQ(slot.Count(), 0) << "a weave of no cards clears the slot";
}

TEST_F(Canvas, WeaveOfNoCardsDrawsNothing) {
  CWeaveSlot slot;
  slot.SetDirection(1);
  slot.SetPosition(200, 200);
  slot.SetVisible(true);
  const std::uint8_t cards[3] = {0x05, 0x05, 0x05};
  ASSERT_TRUE(slot.SetWeave(cards, 3));
  Render([&] { slot.Draw(); });
  // At 0.43 a card is about 16 x 62 pixels, so the probe lies just inside the right edge of card 0
  // and short of card 1, which starts at x 217.
  EXPECT_EQ(Pixel(200 + 14, 200 + 40), kPlainFace) << "a card at 0.43 of its size";
  slot.SetWeave(cards, 0);
  Render([&] { slot.Draw(); });
  EXPECT_EQ(Pixel(200 + 14, 200 + 40), 0u);
}

// The operate panel on a 1024 x 734 client: rows from the bottom at
// 734/2 + 215 - 1.5 x 40 = 522, 72 pixels each.
class Panels : public Canvas {
 protected:
  // The panels load from the manager and the GUI, so the canvas has to be set up before them.
  void SetUp() override {
    Canvas::SetUp();
    panel_.Load(manager_.get(), gui_.get());
    hu_.Load(manager_.get(), gui_.get());
  }
  static constexpr float kW = 1024, kH = 734;
  COperatePanel panel_;
  CHuPanel hu_;
  FlowerCounts none_ = {};
};

TEST_F(Panels, ClaimRowsStackUpwardsPengLowestEachWithItsIcon) {
  panel_.ShowClaims(0x05, ACTION_PENG | ACTION_ZHAO, none_, none_, false, false, false);
  ASSERT_EQ(panel_.Rows().size(), 2u);
  EXPECT_EQ(panel_.Rows()[0].action, ACTION_PENG);
  EXPECT_EQ(panel_.Rows()[1].action, ACTION_ZHAO);

  // A new ShowClaims replaces the rows of the previous one: three rows result, not five.
  panel_.ShowClaims(0x05, ACTION_PENG | ACTION_ZHAO | ACTION_HUA, none_, none_, false, false, false);
  ASSERT_EQ(panel_.Rows().size(), 3u);
  const std::uint8_t order[3] = {ACTION_PENG, ACTION_ZHAO, ACTION_HUA};
  for (int r = 0; r < 3; ++r) {
    // Probes 10 pixels above each row's bottom edge: y 512, 440 and 368. HitTest also stores the
    // row it finds, which Picked then returns; a miss resets that to 0xFF.
    const COperatePanel::Row* row = panel_.HitTest(700, 522 - 72.0f * static_cast<float>(r) - 10, kW, kH);
    ASSERT_NE(row, nullptr) << r;
    EXPECT_EQ(row->action, order[r]);
    EXPECT_EQ(panel_.Picked(), r);
  }
  EXPECT_EQ(panel_.HitTest(700, 530, kW, kH), nullptr) << "below the rows";
  EXPECT_EQ(panel_.Picked(), 0xFF);
  EXPECT_EQ(panel_.HitTest(600, 500, kW, kH), nullptr) << "left of the rows";
  Render([&] { panel_.Draw(kW, kH); });
  const std::uint32_t icons[3] = {0xC02010, 0xA05010, 0xA02080};  // peng, zhao, hua
  // Icons are 78 apart while the rows are 72 apart, so the probes at y 501, 423 and 345 sit a
  // little higher in each row going up. They can't be worked out from the row height alone.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(Pixel(792 + 6, 477 - 78 * r + 24), icons[r]) << "row " << r;
}

TEST_F(Panels, ChiAloneShowsTheTwoButtonsAndNoRow) {
  // Chi is offered through buttons and adds no row, so the panel is shown with an empty row list,
  // and a click where the lowest row would be finds nothing.
  panel_.AddChi(ACTION_CHI, 0x05, true, false, false);
  EXPECT_TRUE(panel_.IsShown());
  EXPECT_TRUE(panel_.Rows().empty());
  EXPECT_TRUE(panel_.ChiButton().IsEnabled());
  EXPECT_TRUE(panel_.GiveUpButton().IsEnabled());
  EXPECT_EQ(panel_.HitTest(700, 512, kW, kH), nullptr);
}

TEST_F(Panels, HuaRowWithTheHoldFlagShowsTwoFlowerMarkedCards) {
  FlowerCounts hand = {0, 0, 1, 0, 0};  // one flower-marked five
  // The hold flag alone gives two marked cards, even with all flower counts at zero. Without it,
  // the calls below show the one marked five counted in the hand.
  panel_.ShowClaims(0x05, ACTION_HUA, none_, none_, false, true, false);
  ASSERT_EQ(panel_.Rows().size(), 1u);
  EXPECT_EQ(panel_.Rows()[0].flower, 2);
  panel_.ShowClaims(0x05, ACTION_HUA | ACTION_PENG, hand, none_, false, false, false);
  EXPECT_EQ(panel_.Rows()[0].flower, 1) << "peng: the hand's marked copies";
  EXPECT_EQ(panel_.Rows()[1].flower, 1);
  panel_.ShowClaims(0x06, ACTION_HUA, hand, none_, false, true, false);
  EXPECT_EQ(panel_.Rows()[0].flower, 0) << "an even number has none";

  // Shown again because the last call left a row for the six. With a flower count of 2, the first
  // two cards must be marked and the third plain.
  panel_.ShowClaims(0x05, ACTION_HUA, none_, none_, false, true, false);
  Render([&] { panel_.Draw(kW, kH); });
  // Cards at 0.43 from x 674, 24 apart, at y 352 + 105.
  EXPECT_EQ(Pixel(674 + 14, 457 + 40), kFlowerFace);
  EXPECT_EQ(Pixel(698 + 14, 457 + 40), kFlowerFace);
  EXPECT_EQ(Pixel(722 + 14, 457 + 40), kPlainFace);
}

TEST_F(Panels, TrusteeDisablesTheButtons) {
  panel_.ShowClaims(0x05, ACTION_PENG, none_, none_, true, false, false);
  EXPECT_FALSE(panel_.GiveUpButton().IsEnabled());
  // Ending trustee mode enables the buttons again without showing the claims anew, but only those
  // on offer: the claim was peng, so chi stays disabled.
  panel_.SetTrustee(false);
  EXPECT_TRUE(panel_.GiveUpButton().IsEnabled());
  EXPECT_FALSE(panel_.ChiButton().IsEnabled()) << "no chi on offer";

  // The last argument is the trustee state. The panel still appears under it, with both buttons
  // disabled.
  hu_.ShowDisplay(tagHuDisplay{}, 10, 0, true);
  EXPECT_TRUE(hu_.IsShown());
  EXPECT_FALSE(hu_.HuButton().IsEnabled());
  EXPECT_FALSE(hu_.GiveUpButton().IsEnabled());
  hu_.SetTrustee(false);
  EXPECT_TRUE(hu_.HuButton().IsEnabled());
}

TEST(ResultDisplay, KeepsFourWinningHandsAndTellsALeaverWithout) {
  CResultDisplay display;
  tagResultRecord result{};
  // End kind 2 in seats 1 and 3 makes their players the leavers, named in seat order while no
  // winning hand is stored.
  result.dwEndKind[1] = 2;
  result.dwEndKind[3] = 2;
  std::strcpy(result.szName[1], "b");
  std::strcpy(result.szName[3], "d");
  display.SetEndResult(result);
  EXPECT_STREQ(display.Title(), "退出");
  EXPECT_EQ(display.Headline(), (std::vector<std::string>{"b", "d"}));
  tagWinningHandRecord hand{};
  std::strcpy(hand.szWinner, "w");
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(display.AddWinningHand(hand));
  EXPECT_FALSE(display.AddWinningHand(hand)) << "a fifth is not stored";
  EXPECT_EQ(display.HandCount(), 4u);
  // A stored winning hand takes over title and headline, though the end result with its leavers is
  // still set. Four hands of the same winner give the name once.
  EXPECT_STREQ(display.Title(), "胡牌");
  EXPECT_EQ(display.Headline(), (std::vector<std::string>{"w"}));
}

TEST(RecordPanel, TotalsHoldAtTheEndsOfTheirRangeForHugeScores) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  CRecordPanel panel;
  // The plain sum would pass the maximum by 5, and signed overflow is undefined in C++, so the
  // total has to stop at the limit. Last still gives the score as added, 10, not the part that
  // fitted.
  panel.AddResult(0, kMax - 5);
  panel.AddResult(0, 10);
  EXPECT_EQ(panel.Total(0), kMax);
  EXPECT_EQ(panel.Last(0), 10);
  // The same at the lower end: the sum would fall 5 below the minimum. Seat 2 shows ordinary
  // adding, 30 - 12 = 18.
  panel.AddResult(1, kMin + 5);
  panel.AddResult(1, -10);
  EXPECT_EQ(panel.Total(1), kMin);
  panel.AddResult(2, 30);
  panel.AddResult(2, -12);
  EXPECT_EQ(panel.Total(2), 18);
  panel.AddResult(4, 1);  // no such seat: nothing changes
  EXPECT_EQ(panel.Total(0), kMax);
}

}  // namespace
}  // namespace pallowe
