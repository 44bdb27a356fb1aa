/*
 * Checks the tile rules on small hands whose answers can be worked out by hand: turning tiles into
 * kind indices and back, counting and removing tiles, the ready search after a discard, and the
 * split of a hand into melds and a pair. Hands are written as tile bytes, the colour in the high
 * four bits and the value in the low four, and CountsOf turns them into counts per kind. The split
 * tests go through Decompose, which fixes the run rule, and then read the items by position, so
 * they pin down the order of the results as well as their content.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "mahjong/rules/TileRules.h"
#include "mahjong/tests/TestTiles.h"

namespace {

using namespace mahjong;
using Rules = CTileRules<MAX_INDEX>;
using Counts = Rules::Counts;

// Meld kinds of laid-down melds: the decomposition copies them as they are.
constexpr uint8_t kChiLeft = 0x01, kPeng = 0x08, kGang = 0x10;

// The decomposition of a table of suits and honours with runs in the suits.
bool Decompose(Counts counts, std::span<const tagMeldItem> melds, AnalyseItemList& items) {
  // The counts arrive by value, so a test can use its own array again after the call.
  return AnalyseMeldsExhaustive(counts, SuitRunStarts(), melds, items);
}

using testtiles::CountsOf;

TEST(TileRules, IndexAndTileRoundTripAndRejectNonTiles) {
  for (int k = 0; k < MAX_INDEX; ++k) EXPECT_EQ(Rules::TileToIndex(Rules::IndexToTile(k)), k);
  EXPECT_EQ(Rules::IndexToTile(0), 0x01);
  // Index 26 is 2 x 9 + 8, which is colour 2 and value 9, or 0x29; index 33 is 3 x 9 + 6, or 0x37.
  EXPECT_EQ(Rules::IndexToTile(26), 0x29);
  EXPECT_EQ(Rules::IndexToTile(33), 0x37);
  // The list covers value 0, value 10, honours past the seventh (0x38, 0x3F) and colours past 3
  // (0x41, 0xFF).
  for (uint8_t bad : {0x00, 0x0A, 0x10, 0x38, 0x41, 0xFF, 0x3F})
    EXPECT_EQ(Rules::TileToIndex(bad), INVALID_INDEX) << int(bad);
  // Honours are no tiles on a 27-kind table.
  EXPECT_EQ(CTileRules<SUIT_INDEX>::TileToIndex(0x31), INVALID_INDEX);
}

TEST(TileRules, HistogramSkipsNonTilesAndBoundsOutput) {
  std::array<uint8_t, MAX_INDEX> counts;
  // The array starts full of nines to show that old counts are replaced, not added to: two 0x01
  // must give 2, not 11.
  counts.fill(9);
  const std::vector<uint8_t> tiles = {0x01, 0x00, 0x01, 0x4F, 0x37, 0x0A};
  EXPECT_EQ(Rules::TilesToHistogram(tiles, counts), 3u);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[33], 1);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 0), MAX_INDEX - 2);

  // Three tiles are counted but the output has two places, so writing stops there and the result
  // is the number written; 0x37 is left off.
  std::array<uint8_t, 2> out{};
  EXPECT_EQ(Rules::HistogramToTiles(counts, out), 2u);
  EXPECT_EQ(out[1], 0x01);
  std::array<uint8_t, 14> all{};
  EXPECT_EQ(Rules::HistogramToTiles(counts, all), 3u);
  EXPECT_EQ(all[2], 0x37);
}

TEST(TileRules, RemoveTilesIsAllOrNothing) {
  auto counts = CountsOf({0x01, 0x02, 0x02, 0x03});
  const auto before = counts;
  // The tile that is not held comes third, after two that are, so removing tiles one by one
  // without checking first would leave the counts changed.
  const std::vector<uint8_t> failing = {0x01, 0x02, 0x05, 0x03};
  EXPECT_FALSE(Rules::RemoveTiles(counts, failing));
  EXPECT_EQ(counts, before);
  const std::vector<uint8_t> bad = {0x02, 0x3A};
  EXPECT_FALSE(Rules::RemoveTiles(counts, bad));
  EXPECT_EQ(counts, before);
  EXPECT_TRUE(Rules::RemoveTiles(counts, {}));
  const std::vector<uint8_t> ok = {0x02, 0x02};
  EXPECT_TRUE(Rules::RemoveTiles(counts, ok));
  EXPECT_EQ(counts[1], 0);
  EXPECT_FALSE(Rules::RemoveTile(counts, 0x02));
  EXPECT_FALSE(Rules::RemoveTile(counts, 0x00));
}

TEST(TileRules, RemoveTilesFromListCompactsOrLeavesListAlone) {
  // The first 0x05 and the 0x07 go, and the other three tiles move up in order to places 0 to 2.
  // The vector keeps its size of 5, so a caller has to work out the new length itself.
  std::vector<uint8_t> list = {0x05, 0x01, 0x05, 0x07, 0x09};
  const std::vector<uint8_t> remove = {0x05, 0x07};
  ASSERT_TRUE(Rules::RemoveTilesFromList(list, remove));
  EXPECT_EQ(list, (std::vector<uint8_t>{0x01, 0x05, 0x09, 0x07, 0x09}));  // tail left as it was

  std::vector<uint8_t> second = {0x05, 0x01, 0x05};
  const std::vector<uint8_t> twice = {0x01, 0x01};
  EXPECT_FALSE(Rules::RemoveTilesFromList(second, twice));
  EXPECT_EQ(second, (std::vector<uint8_t>{0x05, 0x01, 0x05}));

  // Fifteen tiles are one more than a full hand of 14, and the call refuses them even though the
  // tile is held.
  std::vector<uint8_t> fifteen(15, 0x01);
  const std::vector<uint8_t> one = {0x01};
  EXPECT_FALSE(Rules::RemoveTilesFromList(fifteen, one));
  EXPECT_EQ(fifteen, std::vector<uint8_t>(15, 0x01));
}

TEST(TileRules, ReadyAfterDiscardSkipsKindsHeldFourTimes) {
  // Only 0x01 wins here, so the search answers whether 0x01 is still to be had.
  const auto onlyOne = [](Counts, uint8_t tile) { return tile == 0x01; };
  // The search needs the tiles of the laid-down melds too, since they use up copies of a kind just
  // as the hand does.
  const auto meldTiles = [](uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) {
    return MeldTilesInClaimOrder(kind, centre, tiles, 0x10, 0x80);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> hand;
    std::vector<tagMeldItem> melds;
    uint8_t discard;
    bool ready;
  };
  const Case cases[] = {
      {"three in hand: the fourth is left", {0x01, 0x01, 0x01, 0x05, 0x09}, {}, 0x09, true},
      {"four in hand, one of them discarded", {0x01, 0x01, 0x01, 0x01, 0x09}, {}, 0x01, false},
      {"one in hand, a peng laid down", {0x01, 0x05, 0x09}, {{0x08, 0x01, 1, 0}}, 0x09, false},
      {"a gang laid down", {0x05, 0x09}, {{0x10, 0x01, 1, 0}}, 0x09, false},
      {"two in hand, one in a run", {0x01, 0x01, 0x09}, {{0x02, 0x02, 1, 0}}, 0x09, true},
      {"three in hand, one in a run", {0x01, 0x01, 0x01, 0x09}, {{0x04, 0x03, 1, 0}}, 0x09, false},
      {"the discard is not held", {0x01, 0x05}, {}, 0x09, false},
  };
  for (const Case& c : cases) {
    const auto counts = CountsOf(c.hand);
    // The count is taken with the discard still included, which is why four 0x01 with one
    // discarded is not ready. Two in hand and one in a run make 3, so one is left; three in hand
    // and one in a run make 4, and none is.
    EXPECT_EQ(IsReadyAfterDiscard<MAX_INDEX>(Counts(counts), c.melds, meldTiles, Rules::TileToIndex(c.discard),
                                             MAX_INDEX, onlyOne),
              c.ready)
        << c.what;
  }
}

TEST(Decomposition, DuplicateRunsGiveExactlyTwoItems) {
  // These eight tiles split in two ways: 123 123 with a pair of 4, and 234 234 with a pair of 1.
  // Equal runs must not multiply the items.
  const auto counts = CountsOf({0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04});
  AnalyseItemList items;
  ASSERT_TRUE(Decompose(counts, {}, items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].cbPairTile, 0x04);
  EXPECT_EQ(items[0].cbMeldKind[0], MELD_RUN);
  EXPECT_EQ(items[0].cbCenterTile[0], 0x01);
  EXPECT_EQ(items[0].cbCenterTile[1], 0x01);
  EXPECT_EQ(items[1].cbPairTile, 0x01);
  EXPECT_EQ(items[1].cbCenterTile[0], 0x02);
  EXPECT_EQ(items[1].cbCenterTile[1], 0x02);
  EXPECT_EQ(items[1].cbMeldKind[2], 0);
}

TEST(Decomposition, NineGatesWinsOnEveryTileAndKnittedHandNever) {
  for (uint8_t extra = 0x01; extra <= 0x09; ++extra) {
    auto counts = CountsOf({0x01, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x09, 0x09});
    // The extra tile goes straight into its count. With a second 5, for example, the hand splits
    // into 111 234 55 678 999.
    ++counts[extra - 1];
    AnalyseItemList items;
    EXPECT_TRUE(Decompose(counts, {}, items)) << int(extra);
  }
  AnalyseItemList items;
  // No kind occurs twice, so there is no pair, and no colour has three values in a row.
  EXPECT_FALSE(Decompose(
      CountsOf({0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x02, 0x05, 0x08, 0x12, 0x15}), {}, items));
  EXPECT_TRUE(items.empty());
}

TEST(Decomposition, PairAloneDecidesWithFourMeldsLaidDown) {
  const std::vector<tagMeldItem> melds = {{kPeng, 0x01, 1, 0}, {kGang, 0x02, 1, 1}, {kChiLeft, 0x13, 1, 2}, {kPeng, 0x25, 0, 3}};
  AnalyseItemList items;
  // Four melds are on the table, so the two tiles in hand form no meld and only have to be equal.
  ASSERT_TRUE(Decompose(CountsOf({0x17, 0x17}), melds, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].cbPairTile, 0x17);
  EXPECT_EQ(items[0].cbMeldKind[1], kGang);
  EXPECT_EQ(items[0].cbCenterTile[3], 0x25);
  items.clear();
  EXPECT_FALSE(Decompose(CountsOf({0x17, 0x18}), melds, items));
}

TEST(Decomposition, LaidMeldsComeFirstAndItemsKeepFourPlaces) {
  const std::vector<tagMeldItem> laid = {{kPeng, 0x21, 1, 0}};
  AnalyseItemList items;
  // Eleven tiles make three melds and a pair: 123, 555 and 789 with 0x11 as the pair. They fill
  // places 1 to 3 behind the laid peng.
  ASSERT_TRUE(Decompose(CountsOf({0x01, 0x02, 0x03, 0x05, 0x05, 0x05, 0x07, 0x08, 0x09, 0x11, 0x11}), laid, items));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].cbMeldKind[0], kPeng);
  EXPECT_EQ(items[0].cbCenterTile[0], 0x21);
  // Formed melds follow in candidate order (kind order).
  EXPECT_EQ(items[0].cbMeldKind[1], MELD_RUN);
  EXPECT_EQ(items[0].cbCenterTile[1], 0x01);
  EXPECT_EQ(items[0].cbMeldKind[2], MELD_TRIPLET);
  EXPECT_EQ(items[0].cbCenterTile[2], 0x05);
  EXPECT_EQ(items[0].cbCenterTile[3], 0x07);
  // More melds than places: the item holds the first four, nothing spills.
  const std::vector<tagMeldItem> four(4, tagMeldItem{kPeng, 0x21, 1, 0});
  items.clear();
  EXPECT_TRUE(Decompose(CountsOf({0x01, 0x02, 0x03, 0x11, 0x11}), four, items));
  EXPECT_EQ(items[0].cbCenterTile[3], 0x21);
}

}  // namespace
