/*
 * Drives the game view through simulated time and checks what it shows, plays and posts: chip
 * piles, dealing, comparing and opening hands, the pot's move at the end, and the buttons.
 * Animation length is counted in steps of host->RunFor(100), one step standing for one tick.
 * Sounds are collected by name through a callback, and commands are read back with Posted, so a
 * test can tell that something happened exactly once. The last test answers the option dialog from
 * a handler that runs inside DoModal.
 */
#include "pendry/app/GameClientView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pendry/app/OptionDialog.h"
#include "pendry/tests/Fixture.h"

namespace pendry::test {
namespace {

class ViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    // Has to come first: the host and the main window that the next lines use belong to the base
    // fixture.
    ControlsTest::SetUp();
    main.SetWindowPos(nullptr, 0, 0, 1440, 900, SWP_NOZORDER);
    // Set before Create, so a sound played during creation would be recorded too.
    view.m_PlaySound = [this](const char* sound) { sounds.push_back(sound); };
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1440, 900), &main, 200));
  }
  int Count(const char* sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }
  // Ticks of the animation timer until the view stops animating (at most `limit`).
  int TicksUntilIdle(int limit = 1000) {
    int ticks = 0;
    // The limit keeps a view that never settles from hanging the test; the result is then the
    // limit itself, which fails the exact tick counts below.
    while (view.Animating() && ticks < limit) {
      host->RunFor(100);
      ++ticks;
    }
    return ticks;
  }
  // Declared before the view and so destroyed after it; the view's sound callback writes here.
  std::vector<std::string> sounds;
  CGameClientView view;
};

// SplitChips returns indices into kChipValues, not amounts, hence the lookup below. 15 gives one
// 10 and five 1s, since no 5 comes up. 1234567 takes two 500000s and a 200000, leaving 34567 for
// the smaller chips. Zero and negative amounts give no chips.
TEST_F(ViewTest, ChipsSplitGreedilyLargestFirst) {
  struct Case {
    std::int64_t amount;
    std::vector<std::int64_t> chips;
  } const cases[] = {
      {15, {10, 1, 1, 1, 1, 1}},
      {1234567, {500000, 500000, 200000, 20000, 10000, 2000, 2000, 500, 50, 10, 1, 1, 1, 1, 1, 1, 1}},
      {1500000, {500000, 500000, 500000}},
      {0, {}},
      {-5, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> values;
    for (int d : CGameClientView::SplitChips(c.amount)) values.push_back(kChipValues[d]);
    EXPECT_EQ(values, c.chips) << c.amount;
  }
}

TEST_F(ViewTest, AddedBetsBecomeBoundedPilesAndClearingRemovesThem) {
  // The second argument is the seat's whole bet, the third the part just added, which is what
  // becomes chips: 15 makes six.
  view.SetSeatBet(1, 15, 15);
  host->Pump();
  EXPECT_EQ(view.Chips(1).size(), 6u);
  for (const auto& chip : view.Chips(1)) {
    // The view's centre is (720, 450), and this seat's pile lies around a point 25 left of it and
    // 70 above. Chips scatter, so only the distance from that point is bounded.
    EXPECT_LE(std::abs(chip.at.x - (720 - 25)), 59);
    EXPECT_LE(std::abs(chip.at.y - (450 - 70)), 59);
  }
  // A huge addition stops at the pile's bound; the bet text keeps the amount.
  view.SetSeatBet(3, INT64_MAX, INT64_MAX);
  host->Pump();
  EXPECT_EQ(view.Chips(3).size(), kMaxChipsPerSeat);
  EXPECT_EQ(view.SeatBet(3), INT64_MAX);
  // Adding to a full pile must not push it past the bound either.
  view.SetSeatBet(3, INT64_MAX, 1000);
  host->Pump();
  EXPECT_EQ(view.Chips(3).size(), kMaxChipsPerSeat);
  // kNoSeat addresses the whole table: it clears the chips and bets of every seat.
  view.SetSeatBet(kNoSeat, 0, 0);
  for (WORD s = 0; s < kViewSeats; ++s) {
    EXPECT_TRUE(view.Chips(s).empty());
    EXPECT_EQ(view.SeatBet(s), 0);
  }
}

TEST_F(ViewTest, ThreeDealRoundsEndInOneTurnReady) {
  for (int round = 0; round < 3; ++round)
    for (WORD seat : {0, 2, 4}) view.StartDeal(seat, round == 0 ? 0x11 : 0);
  // Seats run from 0 to 4, so this deal must be dropped; the counts below allow for nine cards,
  // three rounds of three seats.
  view.StartDeal(7, 1);  // no seat
  int ticks = 0;
  while (view.DealRunning() && ticks < 500) {
    host->RunFor(100);
    ++ticks;
  }
  EXPECT_LT(ticks, 500);
  EXPECT_EQ(Posted(IDM_TURN_READY).size(), 1u);
  for (WORD seat : {0, 2, 4}) EXPECT_EQ(view.m_Cards[seat].GetCardCount(), 3);
  EXPECT_EQ(view.m_Cards[1].GetCardCount(), 0);
  EXPECT_EQ(Count("SEND_CARD"), 9);
  // Runs on after the deal to show that the ready message is not posted a second time.
  host->RunFor(500);
  EXPECT_EQ(Posted(IDM_TURN_READY).size(), 1u);
}

TEST_F(ViewTest, ASeatZeroCardMovesOnlySideways) {
  view.StartDeal(0, 0);
  const CPoint start = view.FlyingCard();
  while (view.DealRunning()) {
    host->RunFor(100);
    // Asked again because the tick just run may have landed the card, after which there is no
    // flight to measure.
    if (view.DealRunning()) {
      EXPECT_EQ(view.FlyingCard().y, start.y);
    }
  }
  EXPECT_EQ(view.m_Cards[0].GetCardCount(), 1);
}

TEST_F(ViewTest, AComparisonLastsTwoNPlusEighteenTicks) {
  const BYTE hidden[3] = {0, 0, 0};
  view.m_Cards[0].SetCardData(hidden, 3);
  view.m_Cards[2].SetCardData(hidden, 3);
  const WORD seats[2] = {0, 2};
  view.StartCompare(seats, 0);
  // The step count n is read from the view, not fixed here; with n = 2 the whole comparison would
  // take 2 * 2 + 18 = 22 ticks.
  const int n = view.CompareSteps();
  EXPECT_GE(n, 2);
  const WORD others[2] = {1, 3};
  view.StartCompare(others, 1);  // ignored while one runs
  EXPECT_EQ(view.m_Cards[1].GetCardCount(), 0);
  EXPECT_EQ(TicksUntilIdle(), 2 * n + 18);
  EXPECT_EQ(Count("COMPARE_CARD"), 6);
  EXPECT_EQ(Count("CENTER_SEND_CARD"), 2);
  // State 2 is the loser's mark; it outlasts the animation, while the other hand ends unmarked.
  EXPECT_EQ(view.m_Cards[0].State(), 2);
  EXPECT_EQ(view.m_Cards[2].State(), CCardControl::kNone);
  EXPECT_EQ(view.m_Cards[0].GetCardCount(), 3);
  EXPECT_EQ(view.m_Cards[2].GetCardCount(), 3);
  EXPECT_EQ(Posted(IDM_FLASH_END).size(), 1u);
}

TEST_F(ViewTest, AnOpenShakesForTwentyTwoTicksThenClears) {
  const BYTE hidden[3] = {0, 0, 0};
  view.m_Cards[1].SetCardData(hidden, 3);
  view.m_Cards[3].SetCardData(hidden, 3);
  const WORD seats[kViewSeats] = {1, 3, kNoSeat, kNoSeat, kNoSeat};
  view.StartOpen(seats);
  host->RunFor(100);
  EXPECT_TRUE(view.Shaking());
  EXPECT_NE(view.m_Cards[1].State(), CCardControl::kNone);
  // The tick already run above is added back: 1 + 21 = 22.
  EXPECT_EQ(TicksUntilIdle() + 1, 22);
  EXPECT_FALSE(view.Shaking());
  EXPECT_EQ(view.m_Cards[1].State(), CCardControl::kNone);
  EXPECT_EQ(view.m_Cards[3].State(), CCardControl::kNone);
  EXPECT_EQ(Posted(IDM_FLASH_END).size(), 1u);
}

TEST_F(ViewTest, TheEndWithoutFlaggedSeatsMovesThePotAtOnce) {
  view.SetSeatBet(4, 100, 100);
  host->Pump();
  const CPoint chip = view.Chips(4)[0].at;
  const BYTE none[kViewSeats] = {};
  view.ShowEndCards(1, none);
  int ticks = 0;
  while (view.EndRunning()) {
    host->RunFor(100);
    ++ticks;
    // Pins the sound to the sixth tick: none after five, one after six. The move itself goes on to
    // the eleventh.
    if (ticks == 5) {
      EXPECT_EQ(Count("ADD_SCORE"), 0);
    }
    if (ticks == 6) {
      EXPECT_EQ(Count("ADD_SCORE"), 1);
    }
  }
  EXPECT_EQ(ticks, 11);
  EXPECT_NE(view.ChipOffset(), CPoint(0, 0));
  EXPECT_NE(view.Chips(4)[0].at, chip);  // drawn toward the gathering point
  host->RunFor(300);
  EXPECT_FALSE(view.Animating());
}

TEST_F(ViewTest, FlaggedSeatsCelebrateSixtyTicksFirst) {
  const BYTE hidden[3] = {0, 0, 0};
  for (auto& cards : view.m_Cards) cards.SetCardData(hidden, 3);
  const BYTE flags[kViewSeats] = {0, 1, 0, 0, 1};
  view.ShowEndCards(1, flags);
  // One tick here and 58 below make 59, the last moment at which the chips must still be at rest.
  // Eleven more ticks then bring the view to idle.
  host->RunFor(100);
  EXPECT_TRUE(view.m_Cards[1].StarOn());
  // Seat 0 is not flagged and shows two tags, with two seats flagged; seat 4 is flagged and shows
  // none.
  EXPECT_EQ(view.m_Cards[0].BonusTags(), 2);
  EXPECT_EQ(view.m_Cards[4].BonusTags(), 0);
  host->RunFor(100 * 58);
  EXPECT_EQ(view.ChipOffset(), CPoint(0, 0));
  EXPECT_EQ(TicksUntilIdle() + 60, 60 + 11);
  // No seat has bet in this test, so the pot's move passes without its sound.
  EXPECT_EQ(Count("ADD_SCORE"), 0);
  // A new end stops the stars.
  view.ShowEndCards(kNoSeat, nullptr);
  EXPECT_FALSE(view.m_Cards[1].StarOn());
}

TEST_F(ViewTest, TheCompareAllMarkTurnsItsFramesWhileShown) {
  view.SetCompareAll(3);
  host->RunFor(100 * 25);
  EXPECT_EQ(view.CompareAllFrame(), 1);
  view.SetCompareAll(kNoSeat);
  host->RunFor(300);
  EXPECT_EQ(view.CompareAllFrame(), 0);
}

TEST_F(ViewTest, MoneyFollowsTheFrozenAndScoreWindowRules) {
  // The bet is set with nothing added. While the score window is hidden the bet is taken off the
  // money, 1000 - 300 = 700; once it shows, the full 1000 appears.
  view.SetSeatBet(2, 300, 0);
  EXPECT_EQ(view.MoneyShown(2, 1000), 700);
  view.m_ScoreWindow.ShowWindow(SW_SHOW);
  EXPECT_EQ(view.MoneyShown(2, 1000), 1000);
}

TEST_F(ViewTest, ButtonsSendTheirMessages) {
  struct Case {
    CSkinButton* button;
    UINT message;
    WPARAM wp;
  } const cases[] = {{&view.m_btFollow, IDM_ADD_SCORE, 1}, {&view.m_btRaiseOk, IDM_ADD_SCORE, 0},
                     {&view.m_btAutoOn, IDM_AUTO_FOLLOW, 1}, {&view.m_btGiveUp, IDM_GIVE_UP, 0},
                     {&view.m_btStart, IDM_START, 0}};
  for (const Case& c : cases) {
    // A hidden or disabled window takes no click, so the button is put into a clickable state
    // first.
    c.button->ShowWindow(SW_SHOW);
    c.button->EnableWindow(TRUE);
    host->Click(*c.button, 10, 10);
    host->Pump();
    const auto sent = Posted(c.message);
    ASSERT_FALSE(sent.empty()) << c.message;
    // Two buttons send IDM_ADD_SCORE and differ only in wParam, 1 for follow and 0 for raise, so
    // the newest message is the one checked.
    EXPECT_EQ(sent.back().wp, c.wp);
    c.button->ShowWindow(SW_HIDE);
  }
}

class OptionDialogTest : public ControlsTest {};

TEST_F(OptionDialogTest, CardSpaceComboAndCancel) {
  COptionDialog dlg;
  dlg.m_nCardSpace = 40;  // out of range: shows 20
  dlg.m_bAllowWatch = true;
  // Must be registered before DoModal, which does not return until the dialog is closed; the
  // handler's result closes it.
  host->AnswerNextModal([&](HWND d) {
    HWND combo = GetDlgItem(d, IDC_CARD_SPACE);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 16);
    const LRESULT sel = SendMessage(combo, CB_GETCURSEL, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, sel, 0), 20);
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_ALLOW_WATCH), BST_CHECKED);
    // Index 15 is the last of the 16 entries and carries the value 25, which OK must store.
    SendMessage(combo, CB_SETCURSEL, 15, 0);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nCardSpace, 25);
  EXPECT_TRUE(dlg.m_bAllowWatch);

  COptionDialog cancelled;
  cancelled.m_nCardSpace = 12;
  cancelled.m_bEnableSound = 0;
  // Both controls are changed before cancelling, so the checks below show that Cancel leaves the
  // members as they were.
  host->AnswerNextModal([&](HWND d) {
    SendMessage(GetDlgItem(d, IDC_CARD_SPACE), CB_SETCURSEL, 0, 0);
    CheckDlgButton(d, IDC_SOUND, BST_CHECKED);
    return IDCANCEL;
  });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.m_nCardSpace, 12);
  EXPECT_EQ(cancelled.m_bEnableSound, 0);
}

}  // namespace
}  // namespace pendry::test
