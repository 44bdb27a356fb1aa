#include "mabrel/rules/Wall.h"

#include <gtest/gtest.h>

namespace mabrel::test {
namespace {

using mahjong::CWallModel;

int TakenInAll(const CWallModel& wall) {
  int n = 0;
  for (std::uint16_t c = 0; c < 4; ++c) n += wall.SideOf(c).front + wall.SideOf(c).back;
  return n;
}

// The deal over a clear wall: the first side entered 2a - 2 tiles in and
// counted from its tail, the next sides from their heads, 53 in all.
TEST(MabrelWall, Deal) {
  const struct {
    std::uint16_t banker;
    std::uint8_t a, b;
    std::uint8_t head[4], tail[4];
    std::uint16_t headChair, tailChair;
  } cases[] = {
      // a = 1 skips nothing: side 0 gives all 34 from its tail, side 1 19 from its head.
      {0, 1, 3, {0, 19, 0, 0}, {34, 0, 0, 0}, 1, 0},
      // a = 6 skips 10: side 3 gives 24, side 0 29 from its head.
      {1, 6, 1, {29, 0, 0, 0}, {0, 0, 0, 24}, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.a));
    CWallModel wall;
    DealWall(wall, c.banker, c.a, c.b);
    for (std::uint16_t chair = 0; chair < 4; ++chair) {
      EXPECT_EQ(wall.SideOf(chair).front, c.head[chair]) << chair;
      EXPECT_EQ(wall.SideOf(chair).back, c.tail[chair]) << chair;
    }
    EXPECT_EQ(wall.FrontChair(), c.headChair);
    EXPECT_EQ(wall.BackChair(), c.tailChair);
    EXPECT_EQ(wall.Left(), 83);
    EXPECT_EQ(TakenInAll(wall), 53);
  }
}

// A head draw on a used-up side moves on to the next chair; a tail draw on a
// used-up side moves back to the previous one.
TEST(MabrelWall, DrawsMoveOnAndBack) {
  CWallModel wall;
  DealWall(wall, 0, 1, 3);  // side 0's tail used up, side 1 head 19
  ASSERT_TRUE(wall.Take(false));
  EXPECT_EQ(wall.BackChair(), 3);
  EXPECT_EQ(wall.SideOf(3).back, 1);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(wall.Take(true));
  EXPECT_EQ(wall.SideOf(1).front, 34);
  ASSERT_TRUE(wall.Take(true));
  EXPECT_EQ(wall.FrontChair(), 2);
  EXPECT_EQ(wall.SideOf(2).front, 1);
  EXPECT_EQ(wall.Left(), 83 - 17);
}

// A playing scene with 83 left: tails of 6 and 8 under the walk, 53 taken in
// all, as at the deal.
TEST(MabrelWall, PlayingSceneRestored) {
  CWallModel wall;
  RestoreWall(wall, 2, 3, 4, 83);
  // Side 1 (8 dead) is entered 4 in: 22 more at its tail; side 2 three at its head.
  const std::uint8_t tail[4] = {6, 8 + 22, 6, 8};
  const std::uint8_t head[4] = {0, 0, 3, 0};
  for (std::uint16_t chair = 0; chair < 4; ++chair) {
    EXPECT_EQ(wall.SideOf(chair).back, tail[chair]) << chair;
    EXPECT_EQ(wall.SideOf(chair).front, head[chair]) << chair;
  }
  EXPECT_EQ(TakenInAll(wall), 53);
  EXPECT_EQ(wall.Left(), 83);
  EXPECT_EQ(wall.FrontChair(), 2);
  EXPECT_EQ(wall.BackChair(), 1);
  // The last tile of the wall, then nothing.
  RestoreWall(wall, 0, 2, 2, 1);
  EXPECT_TRUE(wall.Take(true));
  EXPECT_FALSE(wall.Take(true));
  EXPECT_EQ(wall.Left(), 0);
  EXPECT_EQ(TakenInAll(wall), 136);
}

}  // namespace
}  // namespace mabrel::test
