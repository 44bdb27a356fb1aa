#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <vector>

#include "mahjong/tests/Oracle.h"
#include "mahjong/tests/TestTiles.h"
#include "morvane/rules/GameRules.h"

namespace {

using namespace morvane;
const auto CountsOf = testtiles::CountsOf<MAX_INDEX>;

TEST(MorvaneRules, MeldTilesByKind) {
  struct Case {
    uint8_t kind;
    std::vector<uint8_t> tiles;
  } cases[] = {
      {ACT_CHI_LEFT, {0x14, 0x15, 0x13}}, {ACT_CHI_CENTER, {0x12, 0x13, 0x14}}, {ACT_CHI_RIGHT, {0x11, 0x12, 0x13}},
      {ACT_PENG, {0x13, 0x13, 0x13}},     {ACT_FILL, {0x13, 0x13, 0x13, 0x13}}, {ACT_GANG, {0x13, 0x13, 0x13, 0x13}},
      {0, {}},                             {3, {}},                              {0x40, {}},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 4> out{};
    const int n = CGameRules::GetMeldTiles(c.kind, 0x13, out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), c.tiles) << int(c.kind);
  }
}

TEST(MorvaneRules, HonoursAreNoTilesHere) {
  std::array<uint8_t, MAX_INDEX> counts{};
  const std::vector<uint8_t> tiles = {0x31, 0x01, 0x37};
  EXPECT_EQ(CGameRules::TilesToHistogram(tiles, counts), 1u);
  EXPECT_FALSE(CGameRules::RemoveTile(counts, 0x31));
  EXPECT_EQ(CGameRules::AnalyseHu(counts, {}, 0x31), 0);
}

TEST(MorvaneRules, GangFourInHandThenPengUpgrade) {
  const auto counts = CountsOf({0x02, 0x02, 0x02, 0x02, 0x25, 0x11});
  const std::vector<tagMeldItem> melds = {{ACT_PENG, 0x25, 1, 0}, {ACT_GANG, 0x11, 1, 0}};
  tagGangInfo info;
  EXPECT_EQ(CGameRules::AnalyseGangTiles(counts, melds, info), ACT_GANG);
  ASSERT_EQ(info.cbCount, 2);
  EXPECT_EQ(info.cbTiles[0], 0x02);
  EXPECT_EQ(info.cbTiles[1], 0x25);
  EXPECT_EQ(CGameRules::AnalyseGangTiles(CountsOf({0x25}), {}, info), 0);
}

TEST(MorvaneRules, MissingSuitCountsMeldsAndDecidesTheWin) {
  // Two suits in hand: wins.
  const auto twoSuits = CountsOf({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x17, 0x17, 0x17, 0x19});
  EXPECT_EQ(CGameRules::AnalyseHu(twoSuits, {}, 0x19), ACT_HU);
  // The same shape with a run of the third suit never wins.
  const auto threeSuits = CountsOf({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x19});
  EXPECT_EQ(CGameRules::AnalyseHu(threeSuits, {}, 0x19), 0);
  // An exposed peng of the third suit counts for it.
  const std::vector<tagMeldItem> peng = {{ACT_PENG, 0x25, 1, 0}};
  const auto tenTiles = CountsOf({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x19});
  EXPECT_FALSE(CGameRules::HasMissingSuit(tenTiles, peng));
  EXPECT_EQ(CGameRules::AnalyseHu(tenTiles, peng, 0x19), 0);
  EXPECT_EQ(CGameRules::AnalyseHu(tenTiles, std::vector<tagMeldItem>{{ACT_PENG, 0x15, 1, 0}}, 0x19), ACT_HU);
  // No seven pairs in this rule set.
  const auto pairs = CountsOf({0x01, 0x01, 0x03, 0x03, 0x05, 0x05, 0x07, 0x07, 0x12, 0x12, 0x14, 0x14, 0x19});
  EXPECT_EQ(CGameRules::AnalyseHu(pairs, {}, 0x19), 0);
}

TEST(MorvaneRules, TwelveCandidateHandAnalysedWithoutLoss) {
  // Values 5 to 9 held 2, 3, 3, 3, 3 times: exactly twelve candidates.
  const auto counts = CountsOf({0x15, 0x15, 0x16, 0x16, 0x16, 0x17, 0x17, 0x17, 0x18, 0x18, 0x18, 0x19, 0x19, 0x19});
  AnalyseItemList items;
  ASSERT_TRUE(CGameRules::AnalyseMelds(counts, {}, items));
  std::vector<int> c(MAX_INDEX);
  std::copy(counts.begin(), counts.end(), c.begin());
  EXPECT_EQ(items.size(), oracle::Items(c, oracle::SuitRun, {}).size());
  EXPECT_EQ(CGameRules::AnalyseHu(counts, {}, 0), ACT_HU);
}

TEST(MorvaneReadyTips, WinningTilesAndRemainingCounts) {
  // Waits on 0x13 and 0x16; holds one 0x13 already, another chair pengs it.
  const auto hand = CountsOf({0x11, 0x12, 0x13, 0x14, 0x15, 0x01, 0x01, 0x01, 0x05, 0x06, 0x07, 0x09, 0x09});
  tagReadyTipInfo tips{};
  ASSERT_TRUE(CGameRules::FindWinningTiles(hand, {}, tips));
  std::vector<uint8_t> winning;
  for (int k = 0; k < MAX_INDEX; ++k)
    if (tips.cbFlags[k]) winning.push_back(CGameRules::IndexToTile(k));
  EXPECT_EQ(winning, (std::vector<uint8_t>{0x13, 0x16}));

  tagMeldItem melds[GAME_PLAYER][MAX_WEAVE] = {};
  melds[1][0] = {ACT_PENG, 0x13, 1, 0};
  melds[3][2] = {ACT_GANG, 0x16, 1, 0};
  const uint8_t meldCounts[GAME_PLAYER] = {0, 1, 0, 200};  // a count past the array is taken as full
  uint8_t discards[GAME_PLAYER][MAX_DISCARD] = {};
  discards[0][0] = 0x09;
  discards[2][1] = 0x09;
  discards[2][5] = 0x09;   // beyond chair 2's count: not seen
  discards[3][54] = 0x09;  // the last place of a list whose count is past the array
  const uint8_t discardCounts[GAME_PLAYER] = {1, 2, 2, 255};
  tips.cbFlags[CGameRules::TileToIndex(0x09)] = 1;
  tips.cbFlags[0] = 2;  // only flags of exactly 1 are counted
  tips.lRemaining[0] = 77;
  CGameRules::CountRemainingTiles(hand, melds, meldCounts, tips, discardCounts, discards);
  // The record is packed: read its counts by value.
  const auto remaining = [&tips](uint8_t tile) -> int32_t { return tips.lRemaining[CGameRules::TileToIndex(tile)]; };
  EXPECT_EQ(remaining(0x13), 0);   // 4 - 3 - 1 - 0
  EXPECT_EQ(remaining(0x16), 0);   // 4 - 4 - 0 - 0
  EXPECT_EQ(remaining(0x09), -1);  // 4 - 0 - 2 held - 3 seen
  EXPECT_EQ(remaining(0x01), 77);
}

// A kind held four times, in the hand or with a gang, gets no tip, and no
// ready discard leans on it as the winning tile.
TEST(MorvaneReadyTips, NoFifthCopy) {
  const tagMeldItem gang[] = {{ACT_GANG, 0x03, 0, 2}};
  const tagMeldItem peng[] = {{ACT_PENG, 0x03, 1, 0}};
  struct Case {
    const char* name;
    std::vector<uint8_t> hand;
    std::span<const tagMeldItem> melds;
    uint8_t barred;
  } cases[] = {
      // 1111 in hand, 234 567 99: 1 would be the fifth copy; 8 still wins.
      {"four in hand", {0x01, 0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x09, 0x09, 0x08}, {}, 0x01},
      // A gang or a peng of 三万 and 123456789条 三万, and 五万 drawn: the
      // single wait on 三万 would be its fifth copy.
      {"gang meld", {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x03, 0x05}, gang, 0x03},
      {"peng and one", {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x03, 0x05}, peng, 0x03},
  };
  for (const Case& c : cases) {
    const auto counts = CountsOf(std::vector<uint8_t>(c.hand.begin(), c.hand.end() - 1));
    tagReadyTipInfo tips{};
    CGameRules::FindWinningTiles(counts, c.melds, tips);
    EXPECT_EQ(tips.cbFlags[CGameRules::TileToIndex(c.barred)], 0) << c.name;
    std::array<uint8_t, MAX_INDEX> flags{};
    const auto full = CountsOf(c.hand);
    CGameRules::FindReadyDiscards(full, c.melds, flags);
    // Discarding the drawn tile would leave the barred kind as the only wait.
    if (!c.melds.empty()) {
      EXPECT_EQ(flags[CGameRules::TileToIndex(c.hand.back())], 0) << c.name;
    }
  }
}

TEST(MorvaneReadyTips, ThreeSuitsFlagNothing) {
  const auto hand = CountsOf({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09});
  tagReadyTipInfo tips;
  EXPECT_FALSE(CGameRules::FindWinningTiles(hand, {}, tips));
  for (uint8_t flag : tips.cbFlags) EXPECT_EQ(flag, 0);
}

TEST(MorvaneDifferential, WinAndReadySearchesMatchTheReference) {
  std::mt19937 rng(23);
  std::uniform_int_distribution<int> meldCount(0, 4), kind(0, 26), suits(1, 3), pick(0, 1);
  auto refHu = [](std::vector<int> c, const std::vector<tagMeldItem>& melds, int t) {
    if (t >= 0) {
      // No fifth copy: the kind held four times in hand and own melds wins nothing.
      int own = c[t];
      for (const auto& m : melds)
        if (CGameRules::TileToIndex(m.cbCenterTile) == t) own += m.cbKind == ACT_PENG ? 3 : 4;
      if (own >= 4) return false;
      ++c[t];
    }
    bool held[3] = {};
    for (int k = 0; k < 27; ++k) held[k / 9] |= c[k] > 0;
    for (const auto& m : melds) held[m.cbCenterTile < 10 ? 0 : (m.cbCenterTile >= 17 && m.cbCenterTile <= 25) ? 1 : 2] = true;
    if (held[0] && held[1] && held[2]) return false;
    return !oracle::Items(c, oracle::SuitRun, melds, true).empty();
  };
  for (int round = 0; round < 400; ++round) {
    const int m = meldCount(rng);
    std::vector<tagMeldItem> melds;
    for (int i = 0; i < m; ++i) melds.push_back({pick(rng) ? ACT_PENG : ACT_GANG, oracle::Tile(kind(rng)), 1, 0});
    const auto c = oracle::NearHand(rng, 27, 14 - 3 * m, suits(rng));
    std::array<uint8_t, MAX_INDEX> counts{};
    std::copy(c.begin(), c.end(), counts.begin());

    std::array<uint8_t, MAX_INDEX> flags{};
    const bool any = CGameRules::FindReadyDiscards(counts, melds, flags);
    bool wantAny = false;
    for (int k = 0; k < 27; ++k) {
      bool want = false;
      if (c[k]) {
        auto h = c;
        --h[k];
        for (int t = 0; t < 27 && !want; ++t) want = refHu(h, melds, t);
        // The waiting hand's tips agree with the same search.
        std::array<uint8_t, MAX_INDEX> waiting{};
        std::copy(h.begin(), h.end(), waiting.begin());
        tagReadyTipInfo tips;
        EXPECT_EQ(CGameRules::FindWinningTiles(waiting, melds, tips), want);
        for (int t = 0; t < 27; ++t) EXPECT_EQ(tips.cbFlags[t] != 0, refHu(h, melds, t)) << round << " " << t;
      }
      EXPECT_EQ(flags[k] != 0, want) << round << " " << k;
      wantAny |= want;
    }
    EXPECT_EQ(any, wantAny);
    EXPECT_EQ(CGameRules::AnalyseHu(counts, melds, 0) != 0, refHu(c, melds, -1));
  }
}

}  // namespace
