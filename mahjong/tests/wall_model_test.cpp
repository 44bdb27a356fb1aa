#include "mahjong/rules/WallModel.h"

#include <gtest/gtest.h>

namespace mahjong {
namespace {

// The sides after a reset and a deal of 53, worked out by hand: the first
// side, (banker - second die + 7) mod 4, is entered 2 x (first die - 1)
// tiles in and gives all it has from its back; the next sides give from
// their fronts until 53 are taken.
TEST(WallModel, DealOverDiceAndBankers) {
  const struct {
    std::uint16_t banker;
    std::uint8_t first, second;
    std::uint8_t front[4], back[4];
    std::uint16_t frontChair, backChair;
  } cases[] = {
      // Side 1 (8 dead): 34 - 8 - 4 = 22 from its back, side 2 (6 dead) 28, side 3 three more.
      {2, 3, 4, {0, 0, 28, 3}, {6, 30, 6, 8}, 3, 1},
      // Side 0 is the banker's (6 dead): 34 - 6 = 28, then 25 of side 1's 26.
      {0, 1, 3, {0, 25, 0, 0}, {34, 8, 6, 8}, 1, 0},
      // Side 3 faces the banker (6 dead), entered 10 tiles in: 18; side 0 (8 dead) 26, side 1 nine.
      {1, 6, 1, {26, 9, 0, 0}, {8, 6, 8, 24}, 1, 3},
  };
  for (const auto& c : cases) {
    CWallModel wall;
    wall.Reset(c.banker);
    EXPECT_EQ(wall.Left(), 108);
    wall.Deal(c.banker, c.first, c.second, 53);
    for (std::uint16_t chair = 0; chair < 4; ++chair) {
      EXPECT_EQ(wall.SideOf(chair).front, c.front[chair]) << c.banker << " chair " << chair;
      EXPECT_EQ(wall.SideOf(chair).back, c.back[chair]) << c.banker << " chair " << chair;
    }
    EXPECT_EQ(wall.FrontChair(), c.frontChair);
    EXPECT_EQ(wall.BackChair(), c.backChair);
    EXPECT_EQ(wall.Left(), 55);
  }
}

TEST(WallModel, TakesFromBothEnds) {
  CWallModel wall;
  wall.Reset(2);
  wall.Deal(2, 3, 4, 53);  // back chair 1 holds 4 tiles at its back end
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(wall.Take(false));
  EXPECT_EQ(wall.SideOf(1).back, 34);
  // A back take after that moves to the previous side.
  ASSERT_TRUE(wall.Take(false));
  EXPECT_EQ(wall.BackChair(), 0);
  EXPECT_EQ(wall.SideOf(0).back, 7);
  // A front take on a used-up side moves to the next one.
  while (wall.SideOf(3).front + wall.SideOf(3).back < 34) ASSERT_TRUE(wall.Take(true));
  ASSERT_TRUE(wall.Take(true));
  EXPECT_EQ(wall.FrontChair(), 0);
  EXPECT_EQ(wall.SideOf(0).front, 1);
}

// A side is used up at 34 or more; an empty wall takes nothing and no count wraps.
TEST(WallModel, EmptyWallTakesNothing) {
  CWallModel wall;
  wall.Reset(0);
  wall.Deal(0, 1, 1, 108);
  EXPECT_EQ(wall.Left(), 0);
  EXPECT_FALSE(wall.Take(true));
  EXPECT_FALSE(wall.Take(false));
  EXPECT_EQ(wall.Left(), 0);
  for (std::uint16_t chair = 0; chair < 4; ++chair)
    EXPECT_EQ(wall.SideOf(chair).front + wall.SideOf(chair).back, 34) << chair;
  // Counts that say tiles are left while every side is used up take nothing.
  wall.SetLeft(5);
  EXPECT_FALSE(wall.Take(true));
  EXPECT_EQ(wall.Left(), 5);
  // Dice outside 1 to 6 take nothing.
  CWallModel other;
  other.Reset(1);
  other.Deal(1, 0, 7, 53);
  EXPECT_EQ(other.Left(), 108);
}

// The flipped tile: at stack 6 of the back chair's side while 6 stacks or
// more remain there, else at stack 6 - n of the side before it.
TEST(WallModel, FlipTilePlace) {
  CWallModel wall;
  wall.Reset(0);  // nothing dealt: 14 stacks remain on the banker's side
  EXPECT_EQ(wall.FlipChair(), 0);
  EXPECT_EQ(wall.FlipPosition(), 6);
  wall.Deal(0, 4, 3, 53);  // side 0 entered 6 tiles in: 3 stacks left
  EXPECT_EQ(wall.BackChair(), 0);
  EXPECT_EQ(wall.FlipChair(), 3);
  EXPECT_EQ(wall.FlipPosition(), 3);
}

}  // namespace
}  // namespace mahjong
