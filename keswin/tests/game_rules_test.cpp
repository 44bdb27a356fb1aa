/*
 * Checks the wild-tile rules of Keswin and Lorrum on hands written out by tile, each with its
 * known answer. A test sets the laizi and pi on a rules object first, since the analyses read them
 * from there, then turns a tile list into counts and compares the returned action mask and the
 * filled record. The later tests turn to ready hands whose winning tiles are all used up. They
 * share one template that takes a ready analysis and its win analysis as member pointers, so both
 * programs' rules pass through the same check.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mahjong/tests/TestTiles.h"
#include "keswin/rules/GameRules.h"
#include "keswin/rules/LorrumRules.h"

namespace {

using namespace keswin;

using testtiles::CountsOf;

// The high half of a tile byte is the suit and the low half the rank, so 0x29 goes back to 0x21
// and not on to 0x2A.
TEST(WildTileRules, NextTileWrapsSuitsAtNine) {
  EXPECT_EQ(CGameRules::NextTile(0x09), 0x01);
  EXPECT_EQ(CGameRules::NextTile(0x29), 0x21);
  EXPECT_EQ(CGameRules::NextTile(0x15), 0x16);
  EXPECT_EQ(CGameRules::NextTile(0x33), 0x34);
}

TEST(WildTileRules, MeldTilesByKindAndSpecialGangs) {
  CGameRules rules;
  rules.SetLaiziTile(0x16);
  rules.SetPiTile(0x15);
  // The expected tiles are in output order, with the centre tile first: a middle chi on 0x03 gives
  // 03 02 04, not 02 03 04.
  struct Case {
    uint8_t kind, centre;
    std::vector<uint8_t> tiles;
  } cases[] = {
      {ACT_CHI_LEFT, 0x03, {0x03, 0x04, 0x05}},   {ACT_CHI_CENTER, 0x03, {0x03, 0x02, 0x04}},
      {ACT_CHI_RIGHT, 0x03, {0x03, 0x02, 0x01}},  {ACT_PENG, 0x27, {0x27, 0x27, 0x27}},
      {ACT_GANG, 0x16, {0x16}},                   {ACT_GANG, 0x15, {0x15, 0x15, 0x15}},
      {ACT_GANG, 0x27, {0x27, 0x27, 0x27, 0x27}}, {0, 0x27, {}},
      {0x20, 0x27, {}},                           {0x03, 0x27, {}},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 4> out{};
    const int n = rules.GetMeldTiles(c.kind, c.centre, out);
    // Only the first n places are compared. Kinds that name no single meld, such as 0x03 with two
    // chi bits set, must give n = 0.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), c.tiles) << int(c.kind) << " " << int(c.centre);
  }
  // With no laizi or pi set every gang is four tiles.
  CGameRules plain;
  std::array<uint8_t, 4> out{};
  EXPECT_EQ(plain.GetMeldTiles(ACT_GANG, 0x16, out), 4);
}

TEST(WildTileRules, SpecialTilesOutsideTheTableCountAsNone) {
  CGameRules rules;
  auto counts = CountsOf({0x37, 0x37});
  // None of these is a tile: 0x38 is one past the last honour and 0x0A has rank ten. The hand
  // holds two 0x37, the last kind, so a byte wrongly mapped to the end of the table would show as
  // a count of 2.
  for (uint8_t laizi : {0x00, 0xFF, 0x38, 0x0A, 0x4C}) {
    rules.SetLaiziTile(laizi);
    EXPECT_EQ(rules.GetLaiziCount(counts), 0) << int(laizi);
    EXPECT_FALSE(rules.AnalyseMeldsWithLaizi(counts));
  }
  // A drawn byte that is no tile is no win, and nothing is indexed by it.
  tagHuResult result{9, 9, 9};
  EXPECT_EQ(rules.AnalyseHu(CountsOf({0x01}), {}, 0x3A, 0, result), 0);
  // The record started as nines, so this shows that a refused tile still clears it.
  EXPECT_EQ(result.dwKind, 0u);
}

TEST(KeswinGang, ConcealedFoursThenPengUpgradesSkippingLaiziAndPi) {
  CGameRules rules;
  rules.SetLaiziTile(0x06);
  rules.SetPiTile(0x05);
  // Four 0x02 and four 0x06 (one and then three more) with single 0x05 and 0x17. The singles
  // matter because a peng becomes a gang only with the fourth tile in hand.
  const auto counts = CountsOf({0x02, 0x02, 0x02, 0x02, 0x06, 0x05, 0x17, 0x06, 0x06, 0x06});
  const std::vector<tagMeldItem> melds = {{ACT_PENG, 0x17, 1, 0}, {ACT_PENG, 0x05, 1, 1}, {ACT_PENG, 0x06, 1, 2}};
  tagGangInfo info;
  EXPECT_EQ(rules.AnalyseGangTiles(counts, melds, info), ACT_GANG);
  // Three of five candidates remain: the concealed fours 0x02 and 0x06 in tile order, then the
  // peng of 0x17. The pengs of 0x05 and 0x06 are passed over as pi and laizi.
  ASSERT_EQ(info.cbCount, 3);
  EXPECT_EQ(info.cbTiles[0], 0x02);
  EXPECT_EQ(info.cbTiles[1], 0x06);  // four laizi in hand are still a concealed gang
  EXPECT_EQ(info.cbTiles[2], 0x17);
  EXPECT_EQ(info.cbLaiziTile, 0);
  EXPECT_EQ(rules.AnalyseGangTiles(CountsOf({0x01}), {}, info), 0);
  // The same record is used again, so the count has to be reset even when nothing is found.
  EXPECT_EQ(info.cbCount, 0);
}

TEST(KeswinGang, RecordNeverOverflows) {
  CGameRules rules;
  std::array<uint8_t, MAX_INDEX> counts;
  // Four of every kind offers far more gangs than the record has places for, so the analysis must
  // stop at MAX_GANG.
  counts.fill(4);
  tagGangInfo info;
  EXPECT_EQ(rules.AnalyseGangTiles(counts, {}, info), ACT_GANG);
  EXPECT_EQ(info.cbCount, MAX_GANG);
}

// One hand and its expected outcome. `tile` is the winning tile and is not part of `hand`, so the
// hand has 13 tiles less three for each laid meld. On a loss the mask, kind, right and grade are
// all 0.
struct HuCase {
  const char* name;
  std::vector<uint8_t> hand;
  std::vector<tagMeldItem> melds;
  uint8_t tile;
  uint8_t mask;
  uint32_t kind, right, grade;
};

TEST(KeswinWin, Cases) {
  // Laid melds count for the 2-5-8 hand when they are pengs or gangs of a 2, 5 or 8; the row with
  // a laid chi shows the opposite.
  const std::vector<tagMeldItem> pengs258 = {{ACT_PENG, 0x05, 1, 0}, {ACT_GANG, 0x28, 1, 0}};
  // The laizi is 0x16 in every row. In the four-laizi rows three are held and the fourth is the
  // winning tile. In the first seven-pairs row six pairs, the laizi and 0x29 are left, and the
  // laizi pairs the 0x29, hence the soft grade. A one-suit hand of seven pairs keeps that kind and
  // only gains the bit in `right`. The one-suit win reads 33, 123, 456, 777, 999.
  const HuCase cases[] = {
      {"four laizi win whatever else", {0x16, 0x16, 0x16, 0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x29}, {}, 0x16, ACT_HU, HU_PLAIN, 0, GRADE_SOFT},
      {"four laizi that also decompose", {0x16, 0x16, 0x16, 0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x29}, {}, 0x16, ACT_HU, HU_PLAIN, 0, GRADE_HARD},
      {"seven pairs with one laizi", {0x01, 0x01, 0x03, 0x03, 0x12, 0x12, 0x14, 0x14, 0x25, 0x25, 0x27, 0x27, 0x16}, {}, 0x29, ACT_HU, HU_SEVEN_PAIRS, 0, GRADE_SOFT},
      {"natural seven pairs, a four counts twice", {0x01, 0x01, 0x01, 0x01, 0x12, 0x12, 0x14, 0x14, 0x25, 0x25, 0x27, 0x27, 0x29}, {}, 0x29, ACT_HU, HU_SEVEN_PAIRS, 0, GRADE_HARD},
      {"one-suit seven pairs", {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04, 0x07, 0x07, 0x08, 0x08, 0x09}, {}, 0x09, ACT_HU, HU_SEVEN_PAIRS, RIGHT_ONE_SUIT, GRADE_HARD},
      {"all 2-5-8 without melds", {0x02, 0x05, 0x08, 0x12, 0x15, 0x18, 0x22, 0x25, 0x28, 0x02, 0x12, 0x22, 0x05}, {}, 0x08, ACT_HU, HU_ALL_258, 0, GRADE_HARD},
      {"all 2-5-8 with laizi and laid pengs", {0x02, 0x08, 0x12, 0x16, 0x22, 0x25, 0x28}, pengs258, 0x18, ACT_HU, HU_ALL_258, 0, GRADE_SOFT},
      {"2-5-8 broken by a laid run", {0x02, 0x05, 0x08, 0x12, 0x15, 0x18, 0x22}, {{ACT_CHI_LEFT, 0x12, 1, 0}, {ACT_PENG, 0x05, 1, 0}}, 0x28, 0, 0, 0, 0},
      {"plain hard win", {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09}, {}, 0x09, ACT_HU, HU_PLAIN, 0, GRADE_HARD},
      {"one-suit hard win", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x07, 0x07, 0x09, 0x09, 0x03, 0x03}, {}, 0x09, ACT_HU, HU_ONE_SUIT, RIGHT_ONE_SUIT, GRADE_HARD},
      {"laizi stands in for a missing tile", {0x01, 0x02, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09}, {}, 0x09, ACT_HU, HU_PLAIN, 0, GRADE_SOFT},
      {"laizi as itself makes a hard win", {0x14, 0x15, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09}, {}, 0x09, ACT_HU, HU_PLAIN, 0, GRADE_HARD},
      {"two laizi cannot fill three gaps", {0x01, 0x16, 0x16, 0x11, 0x14, 0x17, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09}, {}, 0x09, 0, 0, 0, 0},
      {"laizi never stand for honours", {0x16, 0x31, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09, 0x09}, {}, 0x32, 0, 0, 0, 0},
      {"the pi tile does not bar AnalyseHu", {0x15, 0x15, 0x15, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09}, {}, 0x09, ACT_HU, HU_PLAIN, 0, GRADE_HARD},
      {"knitted hand", {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x02, 0x05, 0x09, 0x12}, {}, 0x15, 0, 0, 0, 0},
  };
  CGameRules rules;
  rules.SetLaiziTile(0x16);
  rules.SetPiTile(0x15);
  for (const auto& c : cases) {
    // A fresh record for each row, so one case's result can't pass for the next one's.
    tagHuResult result;
    EXPECT_EQ(rules.AnalyseHu(CountsOf(c.hand), c.melds, c.tile, 0, result), c.mask) << c.name;
    EXPECT_EQ(result.dwKind, c.kind) << c.name;
    EXPECT_EQ(result.dwRight, c.right) << c.name;
    EXPECT_EQ(result.dwGrade, c.grade) << c.name;
  }
}

TEST(KeswinWin, PiTileBarsOnlyTheNoPiAnalysis) {
  CGameRules rules;
  rules.SetLaiziTile(0x16);
  rules.SetPiTile(0x15);
  const auto counts = CountsOf({0x15, 0x15, 0x15, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09});
  tagHuResult result;
  EXPECT_EQ(rules.AnalyseHu(counts, {}, 0x09, 0, result), ACT_HU);
  // The same winning hand as above, refused because its triplet is made of pi tiles.
  EXPECT_EQ(rules.AnalyseHuNoPi(counts, {}, 0x09, 0, result), 0);
  // The pi tile arriving as the winning tile is not in the counts given.
  const auto waiting = CountsOf({0x15, 0x15, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09, 0x09});
  // The two 0x15 already held are what bars this hand; the third would complete their triplet, as
  // the next check shows.
  EXPECT_EQ(rules.AnalyseHuNoPi(waiting, {}, 0x15, 0, result), 0);
  EXPECT_EQ(rules.AnalyseHu(waiting, {}, 0x15, 0, result), ACT_HU);
}

TEST(KeswinReady, FindsADiscardThatLeavesAReadyHand) {
  CGameRules rules;
  rules.SetLaiziTile(0x16);
  rules.SetPiTile(0x15);
  // Discard the 0x29 and 0x08 completes the second run.
  auto hand = CountsOf({0x01, 0x02, 0x03, 0x06, 0x07, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x09, 0x09, 0x29});
  EXPECT_EQ(rules.AnalyseListen(hand, {}, 0), ACT_LISTEN);
  // The pi-barred search counts a hand ready only when a discard leaves it
  // without pi tiles.
  auto withPi = CountsOf({0x01, 0x02, 0x03, 0x06, 0x07, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x09, 0x09, 0x15});
  // Throwing the 0x15 leaves the same 13 tiles as the first hand without its 0x29, now free of pi.
  EXPECT_EQ(rules.AnalyseListenNoPi(withPi, {}, 0), ACT_LISTEN);
  auto twoPi = CountsOf({0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x15, 0x15, 0x09, 0x09, 0x06});
  // Throwing the 0x06 leaves three runs and the pairs 15 15 and 09 09, which wait on either.
  EXPECT_EQ(rules.AnalyseListen(twoPi, {}, 0), ACT_LISTEN);
  // One discard can't remove both pi tiles, so each hand it leaves still holds at least one.
  EXPECT_EQ(rules.AnalyseListenNoPi(twoPi, {}, 0), 0);
}

TEST(KeswinReady, HonoursAreNeverTheWinningTile) {
  CGameRules rules;
  // Waits only on the honour 0x31: no suit tile completes it.
  const auto hand = CountsOf({0x31, 0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x32});
  // Throwing either honour leaves the other as a lone tile to pair, and the ready analysis tries
  // no honour as the winning tile.
  EXPECT_EQ(rules.AnalyseListen(hand, {}, 0), 0);
  tagHuResult result;
  auto waiting = hand;
  // Index 28 is 0x32, so the 0x31 is left alone to wait for its pair.
  --waiting[28];
  // The win analysis does accept the honour; the limit belongs to the ready analysis alone.
  EXPECT_EQ(rules.AnalyseHu(waiting, {}, 0x31, 0, result), ACT_HU);
}


// Copies of each kind out of the player's reach: in his hand and melds (a
// gang meld of the laizi holds four), and `laiziAside` laizi gone elsewhere.
template <typename Rules>
std::array<int, MAX_INDEX> OwnCopies(const Rules& rules, Counts counts, MeldList melds, int laiziAside) {
  std::array<int, MAX_INDEX> own{};
  for (int k = 0; k < MAX_INDEX; ++k) own[k] = counts[k];
  const uint8_t laizi = rules.LaiziIndex();
  for (const tagMeldItem& meld : melds) {
    std::array<uint8_t, 4> tiles{};
    const int n = rules.GetMeldTiles(meld.cbKind, meld.cbCenterTile, tiles);
    for (int i = 0; i < n; ++i) ++own[CGameRules::TileToIndex(tiles[i])];
    // The meld lists a laizi gang as one tile although four are gone: 1 + 3 = 4.
    if (meld.cbKind == ACT_GANG && CGameRules::TileToIndex(meld.cbCenterTile) == laizi) own[laizi] += 3;
  }
  // With no laizi set the index is INVALID_INDEX, which must not be used on the array.
  if (laizi != INVALID_INDEX) own[laizi] += laiziAside;
  return own;
}

// The shape shared by the ready analyses of both programs. The last argument is the number of
// laizi laid aside.
template <typename Rules>
using ListenAnalysis = uint8_t (Rules::*)(Counts, MeldList, uint32_t, int) const;

// The hand waits, but every discard-and-wait pair needs a fifth copy of a
// kind: the ready analysis finds no ready hand, and the ready-hand lock
// (every kind tried, the win analysis `hu`) lets no discard through.
template <typename Rules>
void ExpectOnlyWaitsOnKindsHeldFourTimes(const Rules& rules, ListenAnalysis<Rules> listen, HuAnalysis<Rules> hu,
                                         const std::vector<uint8_t>& tiles, const std::vector<tagMeldItem>& melds,
                                         int laiziAside = 0) {
  const auto counts = CountsOf(tiles);
  const auto own = OwnCopies(rules, counts, melds, laiziAside);
  // The analysis has to refuse the hand by itself; the loops below then show that its waits were
  // there but used up.
  EXPECT_EQ((rules.*listen)(counts, melds, 0, laiziAside), 0);
  bool waits = false;
  for (int k = 0; k < MAX_INDEX; ++k) {
    if (counts[k] == 0) continue;
    const uint8_t discard = CGameRules::IndexToTile(static_cast<uint8_t>(k));
    EXPECT_FALSE(DiscardKeepsReadyWith(rules, hu, counts, melds, discard, laiziAside)) << "discarding " << int(discard);
    auto rest = counts;
    --rest[k];
    // Goes through honours as well, since the win analysis accepts them.
    for (int t = 0; t < MAX_INDEX; ++t) {
      tagHuResult result;
      const uint8_t tile = CGameRules::IndexToTile(static_cast<uint8_t>(t));
      if ((rules.*hu)(rest, melds, tile, 0, result) == ACT_NULL) continue;
      waits = true;
      // `own` was counted before the discard, so a tile just thrown still counts as used: throw
      // one of four 0x01, and a wait on 0x01 still finds 4.
      EXPECT_EQ(own[t], 4) << "discarding " << int(discard) << " waits on " << int(tile);
    }
  }
  // Keeps the check from passing on a hand that waits on nothing, for which the loops would have
  // compared no copies.
  EXPECT_TRUE(waits);
}

TEST(WildTileReady, KindsHeldFourTimesAreNoWinningTile) {
  const tagMeldItem peng25{ACT_PENG, 0x25, 1, 0}, peng12{ACT_PENG, 0x12, 1, 0}, peng19{ACT_PENG, 0x19, 1, 0};
  struct Case {
    const char* what;
    uint8_t laizi;
    std::vector<uint8_t> tiles;
    std::vector<tagMeldItem> melds;
  };
  // Throw a 0x01, and 111, 345, 567 and 999 leave a lone 0x09 that needs a fifth. Throw a 0x09,
  // and the lone 0x01 does.
  const std::vector<uint8_t> fifthOneOrNine = {0x01, 0x01, 0x01, 0x01, 0x03, 0x04, 0x05,
                                               0x05, 0x06, 0x07, 0x09, 0x09, 0x09, 0x09};
  // The laizi's kind is held four times with a peng of it laid down.
  const std::vector<uint8_t> laiziPeng = {0x01, 0x01, 0x01, 0x01, 0x08, 0x08, 0x08, 0x08, 0x24, 0x25, 0x26};
  // With the two pengs laid, 0x12 and 0x19 also reach four copies, one in hand and three on the
  // table, beside the four 0x03 in hand.
  const std::vector<uint8_t> twoPengs = {0x03, 0x03, 0x03, 0x03, 0x11, 0x12, 0x13, 0x19};

  // 0xFF is no tile and so stands for no laizi.
  const Case keswinCases[] = {
      {"no laizi", 0xFF, fifthOneOrNine, {}},
      {"laizi 0x25", 0x25, laiziPeng, {peng25}},
      {"laizi 0x12", 0x12, twoPengs, {peng19, peng12}},
  };
  for (const Case& c : keswinCases) {
    SCOPED_TRACE(c.what);
    CGameRules rules;
    rules.SetLaiziTile(c.laizi);
    // Each ready analysis is checked with the win analysis that has the same pi rule, because the
    // template expects the two to agree.
    ExpectOnlyWaitsOnKindsHeldFourTimes(rules, &CGameRules::AnalyseListen, &CGameRules::AnalyseHu, c.tiles, c.melds);
    ExpectOnlyWaitsOnKindsHeldFourTimes(rules, &CGameRules::AnalyseListenNoPi, &CGameRules::AnalyseHuNoPi, c.tiles,
                                        c.melds);
  }

  using lorrum::CGameRules;
  // From the using-declaration on, CGameRules in this function means Lorrum's class and hides
  // Keswin's.
  struct LorrumCase {
    uint32_t type;
    ListenAnalysis<CGameRules> listen;
    HuAnalysis<CGameRules> hu;
    Case hand;
  };
  // Each row names a game type together with that type's own ready and win analyses; mixing them
  // would compare two different rules.
  const LorrumCase lorrumCases[] = {
      {lorrum::GAME_TYPE_PLAIN, &CGameRules::AnalyseListenPlain, &CGameRules::AnalyseHuPlain,
       {"plain", 0, fifthOneOrNine, {}}},
      {lorrum::GAME_TYPE_PLAIN, &CGameRules::AnalyseListenPlain, &CGameRules::AnalyseHuPlain,
       {"plain, three kinds", 0, {0x03, 0x03, 0x03, 0x06, 0x06, 0x06, 0x06, 0x11, 0x12, 0x13, 0x21, 0x21, 0x21, 0x21},
        {}}},
      {lorrum::GAME_TYPE_LAIZI, &CGameRules::AnalyseListenLaizi, &CGameRules::AnalyseHuLaizi,
       {"laizi 0x25", 0x25, laiziPeng, {peng25}}},
      {lorrum::GAME_TYPE_LAIZI, &CGameRules::AnalyseListenLaizi, &CGameRules::AnalyseHuLaizi,
       {"laizi 0x12", 0x12, twoPengs, {peng19, peng12}}},
      {lorrum::GAME_TYPE_ONE_LAIZI, &CGameRules::AnalyseListenOneLaizi, &CGameRules::AnalyseHuOneLaizi,
       {"one laizi 0x05 held", 0x05,
        {0x04, 0x05, 0x06, 0x09, 0x09, 0x09, 0x09, 0x14, 0x14, 0x14, 0x18, 0x18, 0x18, 0x18}, {}}},
  };
  for (const LorrumCase& c : lorrumCases) {
    SCOPED_TRACE(c.hand.what);
    CGameRules rules;
    rules.SetGameType(c.type);
    rules.SetLaiziTile(c.hand.laizi);
    ExpectOnlyWaitsOnKindsHeldFourTimes(rules, c.listen, c.hu, c.hand.tiles, c.hand.melds);
  }
}

// Hands whose only winning tile is the laizi, every copy of it out of play:
// laid aside by laizi gangs that make no meld (Lorrum 1002), or in a
// concealed gang of four laizi that the meld shows as one tile.
TEST(WildTileReady, LaiziOutOfPlayAreNoWinningTile) {
  const tagMeldItem peng01{ACT_PENG, 0x01, 1, 0}, peng19{ACT_PENG, 0x19, 1, 0}, peng13{ACT_PENG, 0x13, 1, 0},
      peng22{ACT_PENG, 0x22, 1, 0}, laiziGang{ACT_GANG, 0x26, 0, 0};
  // Each tile's peng is laid down, so each has four copies in use. Throw the 0x01, and the 0x19
  // could be paired only by a fifth 0x19 or by a laizi.
  const std::vector<uint8_t> hand = {0x01, 0x19};
  {
    SCOPED_TRACE("1002, four laizi laid aside");
    lorrum::CGameRules rules;
    rules.SetGameType(lorrum::GAME_TYPE_ONE_LAIZI);
    rules.SetLaiziTile(0x26);
    rules.SetPiTile(0x25);
    const std::vector<tagMeldItem> melds = {peng01, peng19, peng13, peng22};
    // The 4 laid aside reach the analysis and OwnCopies only through this argument, because these
    // gangs appear in no meld.
    ExpectOnlyWaitsOnKindsHeldFourTimes<lorrum::CGameRules>(rules, &lorrum::CGameRules::AnalyseListenOneLaizi,
                                                            &lorrum::CGameRules::AnalyseHuOneLaizi, hand, melds, 4);
    // With one laizi still to be had the hand is ready.
    EXPECT_EQ(rules.AnalyseListenOneLaizi(CountsOf(hand), melds, 0, 3), ACT_LISTEN);
    // With three aside one laizi can still come and pair the 0x19, so the lock must let the 0x01
    // go, in step with the ready analysis.
    EXPECT_TRUE(DiscardKeepsReadyWith(rules, &lorrum::CGameRules::AnalyseHuOneLaizi, CountsOf(hand), melds, 0x01, 3));
  }
  // Here the laizi gang is a meld in place of the fourth peng, so nothing is laid aside; OwnCopies
  // gets its four copies from the meld.
  const std::vector<tagMeldItem> melds = {laiziGang, peng01, peng19, peng13};
  {
    SCOPED_TRACE("Keswin, a concealed gang of the laizi");
    CGameRules rules;
    rules.SetLaiziTile(0x26);
    ExpectOnlyWaitsOnKindsHeldFourTimes(rules, &CGameRules::AnalyseListen, &CGameRules::AnalyseHu, hand, melds);
    ExpectOnlyWaitsOnKindsHeldFourTimes(rules, &CGameRules::AnalyseListenNoPi, &CGameRules::AnalyseHuNoPi, hand,
                                        melds);
  }
  {
    SCOPED_TRACE("1001, a concealed gang of the laizi");
    lorrum::CGameRules rules;
    rules.SetGameType(lorrum::GAME_TYPE_LAIZI);
    rules.SetLaiziTile(0x26);
    ExpectOnlyWaitsOnKindsHeldFourTimes<lorrum::CGameRules>(rules, &lorrum::CGameRules::AnalyseListenLaizi,
                                                            &lorrum::CGameRules::AnalyseHuLaizi, hand, melds);
  }
}
}  // namespace
