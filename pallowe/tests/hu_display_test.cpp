#include "pallowe/rules/HuDisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace pallowe {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> Groups(const tagHuDisplay& d) {
  std::vector<Bytes> out;
  for (int g = 0; g < HU_GROUPS; ++g) out.emplace_back(d.cbCards[g], d.cbCards[g] + d.cbGroupSize[g]);
  return out;
}

TEST(PalloweHuDisplay, PassesAndFlowerMarkSpending) {
  // One laid zhao of 5s, then: chi 1-2-3, three 3s, chi of character 1,
  // chi 8-9-character 12, an empty entry.
  const std::uint8_t kinds[HU_GROUPS] = {4, 0, 2, 10, 21, 0};
  const std::uint8_t actions[HU_GROUPS] = {ACTION_ZHAO, ACTION_CHI, ACTION_PENG, ACTION_CHI, ACTION_CHI, 0};
  const std::uint8_t pair[2] = {6, 6};
  const FlowerCounts shown = {0, 0, 1, 0, 0};
  const FlowerCounts hand = {2, 1, 0, 1, 1};
  tagHuDisplay out;
  BuildWinnerDisplay(kinds, actions, pair, shown, hand, 1, out);
  EXPECT_EQ(Groups(out), (std::vector<Bytes>{
                             {0x15, 0x05, 0x05, 0x05},  // laid weave: shown marks
                             {0x13, 0x03, 0x03},        // hand three: all of the 3s' marks
                             {},                        // the empty entry keeps the 1s' marks
                             {0x11, 0x02, 0x03},        // 1 marked; the 3s' mark is spent
                             {0x21, 0x11, 0x22},        // the second mark of 1
                             {0x08, 0x19, 0x2C},
                         }));
  EXPECT_EQ(out.cbPairCards[0], 0x17);  // one mark of 7 left for the pair
  EXPECT_EQ(out.cbPairCards[1], 0x07);
  EXPECT_EQ(hand[0], 2);  // the caller's counts are not spent
}

TEST(PalloweHuDisplay, ChiMarksByFirstKind) {
  struct Case {
    std::uint8_t kind;
    FlowerCounts hand;
    Bytes cards;
  };
  const Case cases[] = {
      {2, {0, 1, 1, 0, 0}, {0x13, 0x04, 0x15}},
      {2, {0, 0, 1, 0, 0}, {0x03, 0x04, 0x15}},
      {3, {0, 0, 1, 0, 0}, {0x04, 0x15, 0x06}},
      {6, {0, 0, 0, 1, 1}, {0x17, 0x08, 0x19}},
      {7, {0, 0, 0, 1, 1}, {0x08, 0x19, 0x0A}},
      {15, {0, 0, 0, 1, 0}, {0x17, 0x0A, 0x26}},
      {16, {0, 1, 0, 0, 0}, {0x27, 0x13, 0x28}},
      {12, {1, 1, 1, 1, 1}, {0x23, 0x24, 0x25}},
      {8, {1, 1, 1, 1, 1}, {0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    const std::uint8_t kinds[HU_GROUPS] = {c.kind, 0, 0, 0, 0, 0};
    const std::uint8_t actions[HU_GROUPS] = {ACTION_CHI, 0, 0, 0, 0, 0};
    const std::uint8_t pair[2] = {0xFF, 0xFF};
    tagHuDisplay out;
    BuildWinnerDisplay(kinds, actions, pair, FlowerCounts{}, c.hand, 0, out);
    // Non-chi entries come first: the chi group is the sixth.
    EXPECT_EQ(Groups(out)[5], c.cards) << int(c.kind);
    EXPECT_EQ(out.cbPairCards[0], 0);
  }
}

TEST(PalloweHuDisplay, WeaveCountBeyondSixTakesAllAsWeaves) {
  const std::uint8_t kinds[HU_GROUPS] = {0, 1, 2, 3, 4, 5};
  const std::uint8_t actions[HU_GROUPS] = {ACTION_PENG, ACTION_PENG, ACTION_CHI, ACTION_ZHAO, ACTION_HUA, ACTION_PENG};
  const std::uint8_t pair[2] = {0, 0};
  const FlowerCounts shown = {1, 0, 2, 0, 0};
  const FlowerCounts hand = {1, 0, 0, 0, 0};
  tagHuDisplay out;
  BuildWinnerDisplay(kinds, actions, pair, shown, hand, 200, out);
  EXPECT_EQ(Groups(out), (std::vector<Bytes>{
                             {0x11, 0x01, 0x01},
                             {0x02, 0x02, 0x02},
                             {0x03, 0x04, 0x05},
                             {0x04, 0x04, 0x04, 0x04},
                             {0x15, 0x15, 0x05, 0x05, 0x05},
                             {0x06, 0x06, 0x06},
                         }));
  EXPECT_EQ(out.cbPairCards[0], 0x11);  // the hand's mark was not spent by the weaves
  EXPECT_EQ(out.cbPairCards[1], 0x01);
}

}  // namespace
}  // namespace pallowe
