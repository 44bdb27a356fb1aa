#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "galdric/protocol/Protocol.h"
#include "galdric/rules/Build.h"

namespace {

using galdric::CGameRules;
using fenrow::tagWeaveItem;

struct HuCase {
  std::uint8_t weaveKind;
  std::uint8_t card;
  std::uint8_t jing;
  std::uint8_t fiveJing;   // this build
  std::uint8_t threeJing;  // the base build, for contrast
};

TEST(FiveJingHu, OddKindsCountFullyOtherKindsAsInTheBaseBuild) {
  const HuCase cases[] = {
      {1, 0x01, 0, 3, 0},  {1, 0x11, 2, 5, 2},  {1, 0x09, 1, 4, 1},  {1, 0x01, 3, 0, 0},
      {2, 0x19, 1, 12, 3}, {2, 0x19, 2, 14, 4}, {2, 0x01, 0, 0, 0},  {4, 0x01, 0, 28, 6},
      {4, 0x19, 2, 28, 6}, {1, 0x15, 1, 4, 4},  {1, 0x23, 0, 1, 1},  {2, 0x02, 0, 2, 2},
      {1, 0x02, 0, 0, 0},  {2, 0x24, 0, 4, 4},  {4, 0x2A, 0, 8, 8},  {4, 0x22, 0, 4, 4},
      {0x40, 0x01, 0, 0, 0}, {0x10, 0x01, 0, 0, 0}, {0x20, 0x09, 2, 0, 0}, {0, 0x01, 0, 0, 0},
      {1, 0x31, 0, 0, 0},  {2, 0x40, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const tagWeaveItem weave{c.weaveKind, c.card, 1, 0, c.jing};
    EXPECT_EQ(CGameRules::GetWeaveHuCount(weave), c.fiveJing)
        << "kind " << int(c.weaveKind) << " card " << std::hex << int(c.card) << " jing " << int(c.jing);
    EXPECT_EQ(fenrow::CGameRules::GetWeaveHuCount(weave), c.threeJing);
  }
}

TEST(FiveJingHu, SeatTotalAddsItsWeaves) {
  const std::vector<tagWeaveItem> weaves = {{1, 0x19, 1, 0, 2}, {2, 0x24, 1, 0, 0}};
  int total = 0;
  for (const auto& w : weaves) total += CGameRules::GetWeaveHuCount(w);
  EXPECT_EQ(total, 9);
}

TEST(FiveJingProtocol, RecordsAreTheBaseBuildsByteForByte) {
  static_assert(sizeof(fenrow::TGameEnd<galdric::FiveJingBuild>) == 190);
  static_assert(sizeof(fenrow::TScenePlay<galdric::FiveJingBuild>) == 357);
  static_assert(CGameRules::Deck() == fenrow::CGameRules::Deck());
  const std::vector<std::uint8_t> outCard = {1, 0, 0x05};
  const auto ok = galdric::ReadGameMessage(101, outCard.data(), outCard.size());
  ASSERT_TRUE(ok.Ok());
  EXPECT_EQ(ok.Get<fenrow::TOutCard<galdric::FiveJingBuild>>()->cbOutCardData, 0x05);
  EXPECT_EQ(galdric::ReadGameMessage(101, outCard.data(), 2).status, fenrow::ReadStatus::WrongSize);
  EXPECT_EQ(galdric::ReadGameMessage(150, outCard.data(), 3).status, fenrow::ReadStatus::Unlisted);
  const std::vector<std::uint8_t> free(10, 0);
  EXPECT_TRUE(galdric::ReadGameScene(0, free.data(), free.size()).Ok());
  EXPECT_FALSE(galdric::ReadGameScene(0, free.data(), 9).Ok());
}

}  // namespace
