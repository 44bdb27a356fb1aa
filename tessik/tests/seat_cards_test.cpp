// Side hands, out-card rows, laid groups and the stock pile, probed on the
// rendered surface: every card's cell lands where the table expects it.

#include <gtest/gtest.h>

#include "tessik/controls/SeatCardControls.h"
#include "tessik/tests/Fixture.h"

namespace tessik {
namespace {

using test::HgeCanvas;

// A card of every frame 1-20, then the small 1 again.
std::vector<std::uint8_t> TwentyOneCards() {
  std::vector<std::uint8_t> cards;
  for (int i = 1; i <= 10; ++i) cards.push_back(static_cast<std::uint8_t>(i));
  // The low four bits hold 1 to 10 and 0x10 adds ten to the frame: 0x1A is frame 20. Entry i thus
  // shows frame i + 1, up to the last, which is 1 again.
  for (int i = 1; i <= 10; ++i) cards.push_back(static_cast<std::uint8_t>(0x10 | i));
  cards.push_back(0x01);
  return cards;
}

// Adds nothing to the canvas. In the probes below CellAt gives a card's frame number, 0 for a back
// and -1 where no card was drawn.
class SeatCards : public HgeCanvas {};

TEST_F(SeatCards, RightHandFacesMakeRowsOfFourEndingAtX) {
  CSideHandControl hand;
  hand.SetCardSprite(Strip(127, 35, 21, true));
  hand.SetPosition(900, 100);
  hand.SetMode(CSideHandControl::RIGHT_SEAT);
  std::vector<std::uint8_t> cards = TwentyOneCards();
  ASSERT_TRUE(hand.SetCardData(cards.data(), 21));
  Render([&] { hand.Draw(); });
  for (int i = 0; i < 21; ++i) {
    // 21 cards make five rows of four and one card over, so row 5 has a single card.
    const int row = i / 4, inRow = row < 5 ? 4 : 1, col = i % 4;
    // The row's last card sits at 900 and the others step 40 to the left: card 0 is at (780, 100),
    // card 20 at (900, 225). Neighbours overlap, so the probe takes the card's left strip, 2 px
    // in.
    const int x = 900 - 40 * (inRow - 1 - col), y = 100 + 25 * row;
    EXPECT_EQ(CellAt(x + 2, y + 2), CardFrameIndex(cards[i])) << "card " << i;
    if (col == inRow - 1) {
      EXPECT_EQ(CellAt(x + 120, y + 2), CardFrameIndex(cards[i])) << "row " << row << " ends at X";
    }
  }
  // Row five starts at 200 and its cards are 35 high, down to 235. Probing at 240 passes below
  // them, where y + 2 would still hit that row.
  EXPECT_EQ(CellAt(900 - 40 + 2, 100 + 125 + 15), -1) << "the sixth row holds one card";
}

TEST_F(SeatCards, SideHandsOfBacksAndTheLeftSeat) {
  CSideHandControl right, left;
  hge::CHgeSprite* lying = Strip(127, 35, 21, true);
  right.SetCardSprite(lying);
  left.SetCardSprite(lying);
  right.SetPosition(800, 100);
  left.SetPosition(100, 400);
  left.SetMode(CSideHandControl::LEFT_SEAT);
  std::vector<std::uint8_t> cards = TwentyOneCards();
  ASSERT_TRUE(right.SetCardData(cards.data(), 21));
  // Faces went in just before, so this call has to replace them with backs, not merely set a
  // number.
  ASSERT_TRUE(right.SetCardCount(21)) << "backs again";
  ASSERT_TRUE(left.SetCardData(cards.data(), 5));
  EXPECT_FALSE(right.SetCardCount(22));
  EXPECT_FALSE(left.SetCardData(cards.data(), 22));
  EXPECT_EQ(right.GetCardCount(), 21) << "a refused count changes nothing";
  EXPECT_EQ(left.GetCardCount(), 5);
  Render([&] {
    right.Draw();
    left.Draw();
  });
  // Backs step 2 px down; the last one shows whole, and every byte is the back.
  EXPECT_EQ(CellAt(810, 100 + 2 * 21 + 34), 0);
  EXPECT_EQ(CellAt(920, 100 + 2 * 21 + 1), 0) << "no face left from the revealed hand";
  // The last of the 21 backs starts at 142, so the first starts 20 steps of 2 higher, at 102, and
  // row 101 is still empty.
  EXPECT_EQ(CellAt(810, 100 + 1), -1);
  // Left seat faces: rows of four from x + 125 leftwards, 110 above y.
  EXPECT_EQ(CellAt(100 + 125 + 100, 400 - 110 + 2), 1) << "the right end of the first card";
  // Three steps of 40 left of the first card. The other cards of the row start further right, so
  // this strip belongs to the fourth alone.
  EXPECT_EQ(CellAt(100 + 125 - 120 + 2, 400 - 110 + 2), 4) << "the fourth card of the row";
  // The first row's cards reach 35 down but the rows are 25 apart, so this also shows the second
  // row lying over the first.
  EXPECT_EQ(CellAt(100 + 125 + 2, 400 - 110 + 25 + 2), 5) << "the second row";
}

TEST_F(SeatCards, OutCardRowsKeepSixteenAndRunBySeat) {
  COutCardQueue rows[3];
  hge::CHgeSprite* upright = Strip(35, 127, 22, false);
  for (auto& r : rows) r.SetCardSprite(upright);
  rows[0].SetGroup(0, 0);
  rows[0].SetPosition(900, 20);
  rows[1].SetGroup(1, 2);
  rows[1].SetPosition(700, 500);
  rows[2].SetGroup(1, 0);
  rows[2].SetPosition(400, 500);
  // One card more than a row holds, with frames 1 to 17 in order, so it can be told which card
  // went.
  for (int i = 1; i <= 17; ++i) rows[0].AddCard(static_cast<std::uint8_t>(i <= 10 ? i : 0x10 | (i - 10)));
  ASSERT_EQ(rows[0].GetCount(), 16);
  EXPECT_EQ(rows[0].GetCards()[0], 2) << "the seventeenth card drops the first";
  EXPECT_EQ(rows[0].GetCards()[15], 0x17);
  // Nine cards break the row of eight in sub-mode 2, while sub-mode 0 keeps them all on one line.
  std::uint8_t nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(rows[1].SetCards(nine, 9));
  ASSERT_TRUE(rows[2].SetCards(nine, 9));
  // Setting too many at once is refused and the nine stay, unlike AddCard, which makes room by
  // dropping the oldest.
  EXPECT_FALSE(rows[2].SetCards(nine, 17));
  EXPECT_EQ(rows[2].GetCount(), 9);
  Render([&] {
    for (auto& r : rows) r.Draw();
  });
  EXPECT_EQ(CellAt(902, 20 + 2), 2) << "seat 0: a column downwards";
  EXPECT_EQ(CellAt(902, 20 + 35 * 15 + 2), 17);
  EXPECT_EQ(CellAt(700 - 35 + 2, 500 - 62 + 2), 1) << "own seat, sub-mode 2: right to left";
  EXPECT_EQ(CellAt(700 - 35 * 8 + 2, 500 - 62 + 2), 8);
  EXPECT_EQ(CellAt(700 - 35 + 2, 500 - 62 + 35 + 2), 9) << "the next row, 35 lower";
  // The row ends at x = 400, so nine cards of 35 start at 85, and the eighth is at 85 + 245 = 330.
  EXPECT_EQ(CellAt(400 - 35 * 9 + 2, 500 - 62 + 2), 1) << "sub-mode 0: left to right";
  EXPECT_EQ(CellAt(400 - 35 * 2 + 2, 500 - 62 + 2), 8);
}

TEST_F(SeatCards, LaidGroupsByKind) {
  CWeaveCardControl weave;
  weave.SetCardSprite(Strip(127, 35, 21, true), true);
  weave.SetGroup(0);
  weave.SetPosition(100, 100);
  // The odd card, 0x15, is in place 2, so the probes can tell the order of the cards.
  const tagCardWeave dui{WEAVE_DUI, 3, 0x05, {0x05, 0x05, 0x15, 0}};
  ASSERT_TRUE(weave.SetWeave(dui));
  Render([&] { weave.Draw(); });
  // Three cards show cards 2, 1, 0 at 35, 70 and 105 px right of x.
  EXPECT_EQ(CellAt(100 + 35 + 2, 102), 15);
  // Card 2 is 127 wide and reaches under this point too; reading 5 shows card 1 lying over it.
  EXPECT_EQ(CellAt(100 + 70 + 2, 102), 5);
  EXPECT_EQ(CellAt(100 + 105 + 2, 102), 5);
  EXPECT_EQ(CellAt(100 + 2, 102), -1) << "no fourth card";

  const tagCardWeave four{WEAVE_FOUR, 4, 0x13, {0x13, 0x13, 0x13, 0x13}};
  ASSERT_TRUE(weave.SetWeave(four));
  EXPECT_EQ(weave.GetCardCount(), 4);
  // Offered while four cards of 0x13 are held, so a partial overwrite would show in the count or
  // in the first card.
  const tagCardWeave held{WEAVE_THREE, 3, 0x02, {0x02, 0x02, 0x02, 0}};
  EXPECT_FALSE(weave.SetWeave(held)) << "three held in hand is no laid group";
  EXPECT_EQ(weave.GetCardCount(), 4);
  EXPECT_EQ(weave.GetCards()[0], 0x13) << "the old content stays";
  Render([&] { weave.Draw(); });
  EXPECT_EQ(CellAt(100 + 2, 102), 13);
  EXPECT_EQ(CellAt(100 + 105 + 2, 102), 13);

  const tagCardWeave chi{WEAVE_CHI, 3, 0x07, {0x02, 0x07, 0x0A, 0}};
  ASSERT_TRUE(weave.SetWeave(chi));
  // The key is the weave's centre card, 0x07, found at place 1 of 0x02, 0x07, 0x0A.
  EXPECT_EQ(weave.GetKeyIndex(), 1);
  // An empty weave is accepted and clears the group; 0xFF then stands for no key card.
  ASSERT_TRUE(weave.SetWeave(tagCardWeave{}));
  EXPECT_EQ(weave.GetCardCount(), 0);
  EXPECT_EQ(weave.GetKeyIndex(), 0xFF);
}

TEST_F(SeatCards, OwnSeatAndLeftSeatGroups) {
  CWeaveCardControl own, left;
  own.SetCardSprite(Strip(35, 127, 22, false), false);
  left.SetCardSprite(Strip(127, 35, 21, true), true);
  own.SetGroup(1);
  own.SetPosition(300, 300);
  left.SetGroup(2);
  left.SetPosition(600, 100);
  // Card 3 alone is big, so its place shows which way each seat lays out the group.
  const tagCardWeave kai{WEAVE_KAI, 4, 0x04, {0x04, 0x04, 0x04, 0x14}};
  ASSERT_TRUE(own.SetWeave(kai));
  ASSERT_TRUE(left.SetWeave(kai));
  Render([&] {
    own.Draw();
    left.Draw();
  });
  EXPECT_EQ(CellAt(302, 300 + 2), 14) << "card 3 on top";
  EXPECT_EQ(CellAt(302, 300 + 105 + 2), 4);
  // Probed 100 px in because a card one step of 35 to the left ends at 832, short of 840. Seat 0
  // runs the other way, with the highest card leftmost.
  EXPECT_EQ(CellAt(600 + 140 + 100, 102), 14) << "left seat: card 3 at x + 140";
  EXPECT_EQ(CellAt(600 + 35 + 2, 102), 4);
}

TEST_F(SeatCards, StockPileBacksAndCentredFaces) {
  CStockPileControl pile;
  pile.SetCardSprite(Strip(35, 127, 22, false));
  pile.SetPosition(400, 50);
  std::uint8_t three[3] = {0x03, 0x13, 0x0A};
  ASSERT_TRUE(pile.SetCardData(three, 3));
  Render([&] { pile.Draw(); });
  // Three cards of 35 centred in 364 px: 259 / 2 is cut to 129, so the first face starts at 400 -
  // 125 + 129 = 404.
  const int offset = (364 - 105) / 2;
  ASSERT_EQ(offset, 129);
  EXPECT_EQ(CellAt(400 - 125 + offset + 2, 50 + 170 + 2), 3);
  EXPECT_EQ(CellAt(400 - 125 + offset + 70 + 2, 50 + 170 + 2), 10);
  EXPECT_EQ(CellAt(400 - 125 + offset - 2, 50 + 170 + 2), -1);

  // Setting a bare count turns the faces shown before back into backs.
  ASSERT_TRUE(pile.SetCardCount(3));
  EXPECT_FALSE(pile.SetCardCount(21));
  EXPECT_FALSE(pile.IsShowingFaces());
  Render([&] { pile.Draw(); });
  EXPECT_EQ(CellAt(402, 52), 0) << "backs, 5 px apart";
  // The third back starts at 410 and is 35 wide, so 444 is its last column and 446 lies beyond the
  // pile.
  EXPECT_EQ(CellAt(400 + 10 + 34, 52), 0);
  EXPECT_EQ(CellAt(400 + 10 + 36, 52), -1);
  // A null pointer with a count of 0 empties the pile, so the loop below starts from nothing and
  // its 21st card meets the limit of 20.
  ASSERT_TRUE(pile.SetCardData(nullptr, 0));
  for (int i = 0; i < 21; ++i) pile.AddCard(static_cast<std::uint8_t>(1 + i % 10));
  EXPECT_EQ(pile.GetCardCount(), 20);
}

}  // namespace
}  // namespace tessik
