/*
 * Checks which tiles CGameRules lists for a meld and which gangs it offers a player. Both run over
 * tables of cases; a hand is written as tile bytes and turned by CountsOf into the counts per kind
 * that the gang analysis takes. Results are compared as whole vectors, so the order of the tiles
 * counts as well as their values.
 */
#include "mabrel/rules/GameRules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mabrel/protocol/Protocol.h"
#include "mahjong/tests/TestTiles.h"

namespace mabrel::test {
namespace {

const auto CountsOf = testtiles::CountsOf<mahjong::MAX_INDEX>;

TEST(MabrelRules, MeldTilesByKind) {
  // With 0x13 as the low end of a run it is listed last, 0x14 0x15 0x13; the other two runs are in
  // rising order. A kind that lays no tiles gives length 0.
  const struct {
    uint8_t kind;
    std::vector<uint8_t> tiles;
  } cases[] = {
      {ACT_CHI_LEFT, {0x14, 0x15, 0x13}},    {ACT_CHI_CENTER, {0x12, 0x13, 0x14}}, {ACT_CHI_RIGHT, {0x11, 0x12, 0x13}},
      {ACT_PENG, {0x13, 0x13, 0x13}},        {MELD_FOUR, {0x13, 0x13, 0x13, 0x13}}, {ACT_GANG, {0x13, 0x13, 0x13, 0x13}},
      {0, {}},                                {3, {}},                               {ACT_HU, {}},
  };
  for (const auto& c : cases) {
    std::array<uint8_t, 4> out{};
    const int n = CGameRules::GetMeldTiles(c.kind, 0x13, out);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), c.tiles) << int(c.kind);
  }
}

mahjong::tagMeldItem Meld(uint8_t kind, uint8_t tile) { return {kind, tile, 1, 0}; }

TEST(MabrelRules, GangChoices) {
  const struct {
    const char* name;
    std::vector<uint8_t> hand;
    std::vector<mahjong::tagMeldItem> melds;
    std::vector<uint8_t> gangs;
  } cases[] = {
      {"nothing", {0x01, 0x02, 0x03, 0x11, 0x11}, {}, {}},
      {"a kind held four times and an own peng with its fourth tile: the four first",
       {0x05, 0x31, 0x31, 0x31, 0x31, 0x22}, {Meld(ACT_PENG, 0x05)}, {0x31, 0x05}},
      {"kinds in kind order", {0x37, 0x37, 0x37, 0x37, 0x02, 0x02, 0x02, 0x02}, {}, {0x02, 0x37}},
      {"a peng's tile held twice, a chi's tile held", {0x05, 0x05, 0x13}, {Meld(ACT_PENG, 0x05), Meld(ACT_CHI_LEFT, 0x13)}, {}},
      {"a gang already laid is no peng", {0x05}, {Meld(ACT_GANG, 0x05), Meld(MELD_FOUR, 0x05)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto counts = CountsOf(c.hand);
    tagGangInfo info;
    // The 0xEE fill makes the test fail if the analysis leaves the count or the reserved byte
    // unset, even when it finds no gang.
    std::fill_n(reinterpret_cast<uint8_t*>(&info), sizeof info, 0xEE);
    const uint8_t result = CGameRules::AnalyseGangTiles(counts, c.melds, info);
    EXPECT_EQ(result, c.gangs.empty() ? ACT_NULL : ACT_GANG);
    EXPECT_EQ(info.cbReserved, 0);
    EXPECT_EQ(std::vector<uint8_t>(info.cbTiles, info.cbTiles + info.cbCount), c.gangs);
  }
}

// Counts from a record that claim more than a hand can hold: the choices stop
// at their six places.
TEST(MabrelRules, GangChoicesStopAtSix) {
  std::array<uint8_t, mahjong::MAX_INDEX> counts;
  counts.fill(4);
  tagGangInfo info{};
  EXPECT_EQ(CGameRules::AnalyseGangTiles(counts, {}, info), ACT_GANG);
  EXPECT_EQ(info.cbCount, MAX_GANG);
  // Kinds are taken in index order from 0x01, so the sixth and last place holds 0x06.
  EXPECT_EQ(info.cbTiles[5], 0x06);
}

}  // namespace
}  // namespace mabrel::test
