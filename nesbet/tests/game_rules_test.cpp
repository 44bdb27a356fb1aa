/*
 * Checks the nesbet mahjong rules against hand-written cases and then against a reference run on
 * random hands. A tile byte holds its suit in the high half and its rank in the low half, while
 * hands are count arrays indexed by kind, so kind k has suit k / 9 and rank k % 9 + 1. Laid melds
 * and the winning tile travel apart from the counts, and a full hand therefore has 13 tiles less
 * three per meld before the winning tile is added. The ready-hand tests build on the win analysis:
 * a hand is ready when some discard leaves a wait that can still be filled.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "mahjong/tests/Oracle.h"
#include "mahjong/tests/TestTiles.h"
#include "nesbet/rules/GameRules.h"

namespace {

using namespace nesbet;
using testtiles::CountsOf;

TEST(NesbetRules, MeldTilesByKind) {
  struct Case {
    uint8_t kind;
    std::vector<uint8_t> tiles;
  } cases[] = {
      {ACT_CHI_LEFT, {0x14, 0x15, 0x13}}, {ACT_CHI_CENTER, {0x12, 0x13, 0x14}}, {ACT_CHI_RIGHT, {0x11, 0x12, 0x13}},
      {ACT_PENG, {0x13, 0x13, 0x13}},     {ACT_GANG, {0x13, 0x13, 0x13, 0x13}}, {ACT_FILL, {0x13, 0x13, 0x13, 0x13}},
      {0x20, {}},                          {0x40, {}},                           {0, {}},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 4> out{};
    const int n = CGameRules::GetMeldTiles(c.kind, 0x13, out);
    // The comparison is order-sensitive, so a left chi of 0x13 must give 0x14, 0x15 and then 0x13
    // itself. Unknown kinds must return 0, which makes the left side an empty vector.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), c.tiles) << int(c.kind);
  }
}

TEST(NesbetRules, GangAndFillFindTheSameTilesWithTheirOwnBit) {
  // Two kinds qualify: 0x02 is held four times, and the single 0x25 can join its peng. The peng of
  // 0x13 adds nothing because the hand has no 0x13.
  const auto counts = CountsOf({0x02, 0x02, 0x02, 0x02, 0x25, 0x11});
  const std::vector<tagMeldItem> melds = {{ACT_PENG, 0x25, 1, 0}, {ACT_PENG, 0x13, 1, 0}};
  tagGangInfo gang, fill;
  EXPECT_EQ(CGameRules::AnalyseGangTiles(counts, melds, gang), ACT_GANG);
  EXPECT_EQ(CGameRules::AnalyseFillTiles(counts, melds, fill), ACT_FILL);
  // Comparing whole structs takes in the unused tile slots too, so both calls must leave identical
  // bytes there.
  EXPECT_EQ(0, std::memcmp(&gang, &fill, sizeof gang));
  ASSERT_EQ(gang.cbCount, 2);
  EXPECT_EQ(gang.cbTiles[0], 0x02);
  EXPECT_EQ(gang.cbTiles[1], 0x25);
  std::array<uint8_t, MAX_INDEX> full;
  full.fill(4);
  EXPECT_EQ(CGameRules::AnalyseGangTiles(full, melds, gang), ACT_GANG);
  EXPECT_EQ(gang.cbCount, MAX_GANG);
  EXPECT_EQ(CGameRules::AnalyseFillTiles(CountsOf({0x01}), {}, fill), 0);
}

TEST(NesbetRules, OneSuitAndAll258) {
  EXPECT_TRUE(CGameRules::IsOneSuit(CountsOf({0x11, 0x19}), std::vector<tagMeldItem>{{ACT_PENG, 0x15, 1, 0}}));
  EXPECT_FALSE(CGameRules::IsOneSuit(CountsOf({0x11, 0x19, 0x01}), {}));
  EXPECT_FALSE(CGameRules::IsOneSuit(CountsOf({0x11}), std::vector<tagMeldItem>{{ACT_PENG, 0x25, 1, 0}}));
  // With no tile in hand there is no suit to match, so a meld alone does not make one suit.
  EXPECT_FALSE(CGameRules::IsOneSuit(CountsOf({}), std::vector<tagMeldItem>{{ACT_PENG, 0x25, 1, 0}}));
  // A meld is judged by its centre tile alone: the left chi of 0x12 also covers 0x13 and 0x14, yet
  // still counts as 2-5-8.
  EXPECT_TRUE(CGameRules::IsAll258(CountsOf({0x02, 0x15, 0x28}), std::vector<tagMeldItem>{{ACT_CHI_LEFT, 0x12, 1, 0}}));
  EXPECT_FALSE(CGameRules::IsAll258(CountsOf({0x02, 0x15, 0x27}), {}));
}

// The hand excludes the winning tile, which is passed separately; a case that is no win expects
// mask, kind and rights all zero.
struct HuCase {
  const char* name;
  std::vector<uint8_t> hand;
  std::vector<tagMeldItem> melds;
  uint8_t tile;
  uint8_t mask;
  uint16_t kind, rights;
};

TEST(NesbetWin, Cases) {
  // In the case of another split, the drawn 0x27 completes a triplet, 0x02 0x03 0x04 forms a run,
  // and the two remaining 0x02 become the eye. The 2-5-8 hands win without forming runs or
  // triplets.
  const HuCase cases[] = {
      {"eye of 5", {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x07, 0x08, 0x09, 0x15}, {}, 0x15, ACT_HU, HU_PLAIN, RIGHT_PLAIN},
      {"eye of 3 is no win", {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x07, 0x08, 0x09, 0x13}, {}, 0x13, 0, 0, 0},
      {"the 2-5-8 eye may come from another split", {0x02, 0x02, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x27}, {}, 0x27, ACT_HU, HU_PLAIN, RIGHT_PLAIN},
      {"one suit wins with any eye", {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x13, 0x13, 0x11, 0x11}, {}, 0x11, ACT_HU, HU_DOUBLE, RIGHT_ONE_SUIT},
      {"one tile of another suit breaks one suit", {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x01, 0x01, 0x13, 0x13}, {}, 0x13, 0, 0, 0},
      {"seven pairs of mixed suits", {0x01, 0x01, 0x03, 0x03, 0x12, 0x12, 0x14, 0x14, 0x26, 0x26, 0x27, 0x27, 0x29}, {}, 0x29, ACT_HU, HU_DOUBLE, RIGHT_SEVEN_PAIRS},
      {"seven pairs with a four of one suit", {0x01, 0x01, 0x01, 0x01, 0x03, 0x03, 0x04, 0x04, 0x06, 0x06, 0x07, 0x07, 0x09}, {}, 0x09, ACT_HU, HU_TRIPLE, RIGHT_ONE_SUIT | RIGHT_SEVEN_PAIRS},
      {"pairs with a meld laid down are no seven pairs", {0x01, 0x01, 0x03, 0x03, 0x14, 0x14, 0x16, 0x16, 0x27, 0x27}, {{ACT_PENG, 0x19, 1, 0}}, 0x29, 0, 0, 0},
      {"all 2-5-8 without melds", {0x02, 0x05, 0x08, 0x12, 0x15, 0x18, 0x22, 0x25, 0x28, 0x02, 0x12, 0x22, 0x05}, {}, 0x08, ACT_HU, HU_TRIPLE, RIGHT_ALL_258},
      {"a laid meld of 2-5-8 any kind", {0x02, 0x05, 0x08, 0x12, 0x15, 0x18, 0x22, 0x25, 0x28, 0x02}, {{ACT_CHI_CENTER, 0x15, 1, 0}}, 0x08, ACT_HU, HU_TRIPLE, RIGHT_ALL_258},
      {"tile byte that is no tile", {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x07, 0x08, 0x09, 0x15}, {}, 0x1A, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The nines make sure the analysis overwrites every field, also when there is no win.
    tagHuResult result{9, 9, 9};
    EXPECT_EQ(CGameRules::AnalyseHu(CountsOf(c.hand), c.melds, c.tile, 0, result), c.mask) << c.name;
    EXPECT_EQ(result.wKind, c.kind) << c.name;
    EXPECT_EQ(result.wRight, c.rights) << c.name;
    EXPECT_EQ(result.wReserved, 0) << c.name;
  }
}

TEST(NesbetReady, WinningHandIsReadyAndKnittedIsNot) {
  const auto winning = CountsOf({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x07, 0x08, 0x09, 0x15, 0x15});
  EXPECT_EQ(CGameRules::AnalyseListen(winning, {}, 0), ACT_LISTEN);
  const auto knitted = CountsOf({0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x03, 0x06, 0x09, 0x13, 0x16});
  EXPECT_EQ(CGameRules::AnalyseListen(knitted, {}, 0), 0);
}

// The reference: the win analysis in its literal form over the
// exhaustive item list.
tagHuResult RefHu(std::vector<int> c, const std::vector<tagMeldItem>& melds, int tileKind) {
  // The counts are a by-value copy, so adding the tile leaves the caller's hand alone; -1 means no
  // tile is added.
  if (tileKind >= 0) ++c[tileKind];
  auto is258 = [](int v) { return v == 2 || v == 5 || v == 8; };
  uint16_t rights = 0, kind = 0;
  int color = -1;
  bool one = true;
  for (int k = 0; k < 34; ++k)
    if (c[k]) {
      if (color < 0) color = k / 9;
      else if (k / 9 != color) one = false;
    }
  // An empty hand leaves color at -1, so any meld then clears the one-suit flag.
  for (const auto& m : melds)
    if ((m.cbCenterTile >> 4) != color) one = false;
  if (one) rights |= 2;
  bool pairs = melds.empty();
  // A count of four passes as two pairs, while one or three breaks the hand.
  for (int v : c) pairs &= v == 0 || v == 2 || v == 4;
  if (pairs) {
    rights |= 4;
    // This reads the one-suit bit, so that bit must be settled first: seven pairs give 0x300, or
    // 0x500 in one suit.
    kind = (rights & 2) ? 0x500 : 0x300;
  }
  bool all = true;
  for (int k = 0; k < 34; ++k)
    if (c[k] && !is258(k % 9 + 1)) all = false;
  for (const auto& m : melds)
    if (!is258(m.cbCenterTile & 15)) all = false;
  // All 2-5-8 raises a 0x300 from seven pairs to 0x500 and keeps the rights already gathered.
  if (all) kind = 0x500, rights |= 8;
  if (kind >= 0x300) return {kind, rights, 0};
  // The predicate accepts ranks 1 to 7 of each suit and also kinds 27 to 31, as 27 % 9 is 0; the
  // bound of 32 keeps k + 2 within the 34 kinds.
  const auto items = oracle::Items(c, [](int k) { return k < 32 && k % 9 < 7; }, melds);
  // One suit wins on the first split found; otherwise the search goes on until a split has an eye
  // of rank 2, 5 or 8.
  for (const auto& item : items) {
    if (rights & 2) return {0x300, rights, 0};
    if (is258(item.cbPairTile & 15)) return {0x100, static_cast<uint16_t>(rights | 1), 0};
  }
  // Rights found earlier are dropped here, so a one-suit hand without a split returns all zeros.
  return {};
}

TEST(NesbetReady, KindsHeldFourTimesAreNoWinningTile) {
  // Every discard-and-wait pair of these hands needs a fifth copy of a kind
  // held four times in hand and melds: no ready hand, and the ready-hand lock
  // lets no discard through.
  struct Case {
    const char* what;
    std::vector<uint8_t> tiles;
    std::vector<tagMeldItem> melds;
  };
  // In the first hand, discarding 0x01 leaves 111, 345, 567, 999 and a lone 0x09 that waits for a
  // fifth 0x09.
  const Case cases[] = {
      {"one suit", {0x01, 0x01, 0x01, 0x01, 0x03, 0x04, 0x05, 0x05, 0x06, 0x07, 0x09, 0x09, 0x09, 0x09}, {}},
      {"pengs of both waits", {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x05, 0x28},
       {{ACT_PENG, 0x05, 1, 0}, {ACT_PENG, 0x28, 1, 0}}},
  };
  for (const Case& c : cases) {
    const auto counts = CountsOf(c.tiles);
    std::array<int, MAX_INDEX> own{};
    for (int k = 0; k < MAX_INDEX; ++k) own[k] = counts[k];
    // Adding three per meld holds because the melds in these cases are pengs.
    for (const tagMeldItem& meld : c.melds) own[CGameRules::TileToIndex(meld.cbCenterTile)] += 3;
    EXPECT_EQ(CGameRules::AnalyseListen(counts, c.melds, 0), 0) << c.what;
    // Records that the win analysis does accept some fifth copy; without it the inner check could
    // pass by never running.
    bool waits = false;
    for (int k = 0; k < MAX_INDEX; ++k) {
      if (counts[k] == 0) continue;
      const uint8_t discard = CGameRules::IndexToTile(static_cast<uint8_t>(k));
      EXPECT_FALSE(CGameRules::DiscardKeepsReady(counts, c.melds, discard)) << c.what << ", discarding " << +discard;
      auto rest = counts;
      --rest[k];
      for (int t = 0; t < MAX_INDEX; ++t) {
        tagHuResult result;
        if (CGameRules::AnalyseHu(rest, c.melds, CGameRules::IndexToTile(static_cast<uint8_t>(t)), 0, result) == 0)
          continue;
        waits = true;
        EXPECT_EQ(own[t], 4) << c.what << ", discarding " << +discard << " waits on kind " << t;
      }
    }
    EXPECT_TRUE(waits) << c.what;
  }

  // With the 0x05 still to be had, discarding the 0x28 keeps the hand ready.
  const auto ready = CountsOf({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x05, 0x28});
  // Here 0x28 is used up, one in hand and three in the peng, but only one 0x05 is held. Keeping
  // 0x05 can win, keeping 0x28 cannot.
  const std::vector<tagMeldItem> melds = {{ACT_PENG, 0x28, 1, 0}, {ACT_PENG, 0x17, 1, 0}};
  EXPECT_TRUE(CGameRules::DiscardKeepsReady(ready, melds, 0x28));
  EXPECT_FALSE(CGameRules::DiscardKeepsReady(ready, melds, 0x05));
  EXPECT_EQ(CGameRules::AnalyseListen(ready, melds, 0), ACT_LISTEN);
}

TEST(NesbetDifferential, WinAndReadyMatchTheReference) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> meldCount(0, 4), tileKind(-1, 33), kind(0, 26), pick(0, 4);
  const uint8_t meldKinds[] = {0x01, 0x02, 0x08, 0x10, 0x80};
  for (int round = 0; round < 3000; ++round) {
    const int m = meldCount(rng);
    std::vector<tagMeldItem> melds;
    for (int i = 0; i < m; ++i) melds.push_back({meldKinds[pick(rng)], oracle::Tile(kind(rng)), 1, 0});
    const auto c = oracle::NearHand(rng, 34, 13 - 3 * m, round % 4 == 0 ? 1 : 3);
    const int t = tileKind(rng);
    std::array<uint8_t, 34> counts{};
    std::copy(c.begin(), c.end(), counts.begin());
    tagHuResult got;
    // A tile of 0 stands for no winning tile, matching the -1 given to the reference.
    const uint8_t mask = CGameRules::AnalyseHu(counts, melds, t < 0 ? 0 : oracle::Tile(t), 0, got);
    const tagHuResult want = RefHu(c, melds, t);
    // Only whether the mask is set is compared here, not which bits it holds.
    EXPECT_EQ(mask != 0, want.wKind != 0);
    EXPECT_EQ(got.wKind, want.wKind) << round;
    EXPECT_EQ(got.wRight, want.wRight) << round;

    AnalyseItemList items;
    // The split is taken without the drawn tile, so the oracle gets the same unchanged hand; only
    // the number of splits is compared.
    CGameRules::AnalyseMelds(counts, melds, items);
    EXPECT_EQ(items.size(), oracle::Items(c, [](int k) { return k < 32 && k % 9 < 7; }, melds).size());
  }
  for (int round = 0; round < 100; ++round) {
    const auto c = oracle::NearHand(rng, 34, 14, round % 3 == 0 ? 1 : 3);
    bool want = false;
    for (int i = 0; i < 34 && !want; ++i) {
      if (!c[i]) continue;
      auto h = c;
      --h[i];
      // Tries every kind after each discard, including the one just discarded, so an already
      // complete hand counts as ready.
      for (int j = 0; j < 34 && !want; ++j) want = RefHu(h, {}, j).wKind != 0;
    }
    std::array<uint8_t, 34> counts{};
    std::copy(c.begin(), c.end(), counts.begin());
    EXPECT_EQ(CGameRules::AnalyseListen(counts, {}, 0), want ? ACT_LISTEN : 0) << round;
  }
}

}  // namespace
