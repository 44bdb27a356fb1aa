// Arbitrary tile bytes, counts and melds through the 2-5-8 analysis.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "nesbet/rules/GameRules.h"

using namespace nesbet;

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
    tagHuResult result;
    CGameRules::AnalyseHu(view, melds, tile, 0, result);
    AnalyseItemList items;
    CGameRules::AnalyseMelds(view, melds, items);
    tagGangInfo gang;
    CGameRules::AnalyseGangTiles(view, melds, gang);
    CGameRules::AnalyseFillTiles(view, melds, gang);
    uint8_t out[4];
    CGameRules::GetMeldTiles(tile, size ? data[0] : 0, out);
  }
  CGameRules::AnalyseListen(Counts(counts, MAX_INDEX), melds, 0);
  CGameRules::DiscardKeepsReady(Counts(counts, MAX_INDEX), melds, tile);
  return 0;
}
