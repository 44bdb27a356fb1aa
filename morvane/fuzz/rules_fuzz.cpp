// Arbitrary tile bytes, counts and melds through the exchange-three analysis.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "morvane/rules/GameRules.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t tile = data[0], meldCount = data[1] % 8;
  data += 2, size -= 2;
  std::vector<tagMeldItem> melds(meldCount);
  for (auto& meld : melds)
    if (size >= sizeof(tagMeldItem)) {
      std::memcpy(&meld, data, sizeof(tagMeldItem));
      data += sizeof(tagMeldItem), size -= sizeof(tagMeldItem);
    }
  uint8_t counts[MAX_INDEX] = {};
  std::vector<uint8_t> tiles(data, data + (size < 14 ? size : 14));
  CGameRules::TilesToHistogram(tiles, counts);
  uint8_t raw[MAX_INDEX] = {};
  for (size_t i = 0; i < size && i < MAX_INDEX; ++i) raw[i] = data[i] % 6;
  for (const uint8_t* c : {static_cast<const uint8_t*>(counts), static_cast<const uint8_t*>(raw)}) {
    const Counts view(c, MAX_INDEX);
    CGameRules::AnalyseHu(view, melds, tile);
    AnalyseItemList items;
    CGameRules::AnalyseMelds(view, melds, items);
    tagGangInfo gang;
    CGameRules::AnalyseGangTiles(view, melds, gang);
    tagReadyTipInfo tips;
    CGameRules::FindWinningTiles(view, melds, tips);
    uint8_t flags[MAX_INDEX];
    CGameRules::FindReadyDiscards(view, melds, flags);
    tagMeldItem all[GAME_PLAYER][MAX_WEAVE] = {};
    for (size_t i = 0; i < melds.size() && i < GAME_PLAYER * MAX_WEAVE; ++i) all[i / MAX_WEAVE][i % MAX_WEAVE] = melds[i];
    const uint8_t meldCounts[GAME_PLAYER] = {meldCount, tile, 4, 0};
    uint8_t discards[GAME_PLAYER][MAX_DISCARD] = {};
    std::memcpy(discards, data, size < sizeof discards ? size : sizeof discards);
    const uint8_t discardCounts[GAME_PLAYER] = {tile, 55, 56, 255};
    CGameRules::CountRemainingTiles(view, all, meldCounts, tips, discardCounts, discards);
  }
  return 0;
}
