/*
 * Checks Lorrum's win, ready and gang analysis on fixed hands. The win and ready functions each
 * name their game type (plain 1000, laizi 1001, one laizi 1002), while the gang analysis follows
 * SetGameType. CountsOf turns a tile list into the counts the analysers take, and a win call gets
 * the 13 held tiles with the winning tile as a separate argument.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mahjong/tests/TestTiles.h"
#include "keswin/rules/LorrumRules.h"

namespace {

using namespace keswin;

using testtiles::CountsOf;

TEST(LorrumWin, OneLaiziGameTypeAcceptsOneAndBarsTwo) {
  lorrum::CGameRules rules;
  rules.SetLaiziTile(0x16);
  tagHuResult result;
  // One laizi standing in for 0x03.
  const auto one = CountsOf({0x01, 0x02, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09});
  // With the winning 0x09 the hand splits into 01 02 laizi, 11 12 13, 21 22 23, 05 05 05 and the
  // pair 09 09. The 7 passed in comes back in dwRight.
  EXPECT_EQ(rules.AnalyseHuOneLaizi(one, {}, 0x09, 7, result), ACT_HU);
  EXPECT_EQ(result.dwGrade, GRADE_SOFT);
  EXPECT_EQ(result.dwRight, 7u);
  // A second laizi bars the win even though the shape is complete.
  const auto two = CountsOf({0x01, 0x02, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x16});
  EXPECT_EQ(rules.AnalyseHuOneLaizi(two, {}, 0x09, 0, result), 0);
  EXPECT_EQ(rules.AnalyseHuLaizi(two, {}, 0x09, 0, result), ACT_HU);
  EXPECT_EQ(result.dwGrade, GRADE_SOFT);
  // Four laizi win outright in 1001.
  const auto four = CountsOf({0x16, 0x16, 0x16, 0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x29});
  // The fourth laizi is the winning tile itself, so it has to be counted with the hand; the other
  // ten tiles hold no set or pair.
  EXPECT_EQ(rules.AnalyseHuLaizi(four, {}, 0x16, 0, result), ACT_HU);
  EXPECT_EQ(result.dwGrade, GRADE_HARD);
  EXPECT_EQ(rules.AnalyseHuOneLaizi(four, {}, 0x16, 0, result), 0);
}

TEST(LorrumWin, PlainGameTypeTakesTheLaiziTileAsItself) {
  lorrum::CGameRules rules;
  rules.SetLaiziTile(0x16);  // even if set, 1000 treats it as an ordinary tile
  tagHuResult result;
  const auto gap = CountsOf({0x01, 0x02, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09});
  // As an ordinary tile 0x16 cannot close 01 02; in the next hand it ends the run 14 15 16, and
  // the win is hard.
  EXPECT_EQ(rules.AnalyseHuPlain(gap, {}, 0x09, 0, result), 0);
  const auto own = CountsOf({0x14, 0x15, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x09});
  EXPECT_EQ(rules.AnalyseHuPlain(own, {}, 0x09, 0, result), ACT_HU);
  EXPECT_EQ(result.dwGrade, GRADE_HARD);
  // No seven pairs and no 2-5-8 hands in Lorrum.
  const auto pairs = CountsOf({0x01, 0x01, 0x03, 0x03, 0x12, 0x12, 0x14, 0x14, 0x25, 0x25, 0x27, 0x27, 0x29});
  EXPECT_EQ(rules.AnalyseHuPlain(pairs, {}, 0x29, 0, result), 0);
  EXPECT_EQ(rules.AnalyseListenPlain(CountsOf({0x01, 0x01, 0x03, 0x03, 0x12, 0x12, 0x14, 0x14, 0x25, 0x25, 0x27, 0x27, 0x29, 0x29}), {}, 0), 0);
}

TEST(LorrumReady, ByGameType) {
  lorrum::CGameRules rules;
  rules.SetLaiziTile(0x16);
  // Two laizi: ready in 1001, and in 1002 only by discarding one of them.
  const auto hand = CountsOf({0x01, 0x02, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x16, 0x31});
  EXPECT_EQ(rules.AnalyseListenLaizi(hand, {}, 0), ACT_LISTEN);
  EXPECT_EQ(rules.AnalyseListenOneLaizi(hand, {}, 0), 0);
  // Differs from the hand above only in its last tile. Dropping one laizi leaves 01 02 laizi,
  // three full sets and a single 09, which another 09 pairs.
  const auto ready = CountsOf({0x01, 0x02, 0x16, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x05, 0x05, 0x05, 0x16, 0x09});
  EXPECT_EQ(rules.AnalyseListenOneLaizi(ready, {}, 0), ACT_LISTEN);
}

TEST(LorrumGang, ThreeVariants) {
  lorrum::CGameRules rules;
  rules.SetLaiziTile(0x06);
  rules.SetPiTile(0x05);
  const auto counts = CountsOf({0x06, 0x05, 0x05, 0x05, 0x02, 0x02, 0x02, 0x02, 0x17, 0x09});
  const std::vector<tagMeldItem> melds = {{ACT_PENG, 0x17, 1, 0}, {ACT_PENG, 0x06, 1, 0}, {ACT_PENG, 0x09, 1, 0}};
  // Expected tiles are compared in order. Plain offers the four 0x02, then the held tile that
  // extends each peng; 1001 leaves out the laizi 0x06; 1002 puts the single laizi and the three pi
  // tiles first and reports both values.
  struct Case {
    uint32_t type;
    std::vector<uint8_t> tiles;
    uint8_t laizi, pi;
  } cases[] = {
      {lorrum::GAME_TYPE_PLAIN, {0x02, 0x17, 0x06, 0x09}, 0, 0},
      {lorrum::GAME_TYPE_LAIZI, {0x02, 0x17, 0x09}, 0, 0},
      {lorrum::GAME_TYPE_ONE_LAIZI, {0x06, 0x05, 0x02, 0x17, 0x09}, 0x06, 0x05},
  };
  for (const auto& c : cases) {
    rules.SetGameType(c.type);
    tagGangInfo info;
    EXPECT_EQ(rules.AnalyseGangTiles(counts, melds, info), ACT_GANG);
    EXPECT_EQ(std::vector<uint8_t>(info.cbTiles, info.cbTiles + info.cbCount), c.tiles) << c.type;
    EXPECT_EQ(info.cbLaiziTile, c.laizi);
    EXPECT_EQ(info.cbPiTile, c.pi);
  }
  // 1002: four laizi are a laizi gang, not also a concealed gang.
  rules.SetGameType(lorrum::GAME_TYPE_ONE_LAIZI);
  tagGangInfo info;
  EXPECT_EQ(rules.AnalyseGangTiles(CountsOf({0x06, 0x06, 0x06, 0x06, 0x01}), {}, info), ACT_GANG);
  EXPECT_EQ(std::vector<uint8_t>(info.cbTiles, info.cbTiles + info.cbCount), std::vector<uint8_t>{0x06});
}

}  // namespace
