// Arbitrary tile bytes, counts and melds through every analysis of the
// wild-tile rules: nothing may read or write outside its arrays.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "keswin/rules/GameRules.h"
#include "keswin/rules/LorrumRules.h"

using namespace keswin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t laizi = data[0], pi = data[1], tile = data[2], meldCount = data[3] % 8;
  data += 4, size -= 4;
  std::vector<tagMeldItem> melds(meldCount);
  for (auto& meld : melds) {
    if (size >= sizeof(tagMeldItem)) {
      std::memcpy(&meld, data, sizeof(tagMeldItem));
      data += sizeof(tagMeldItem), size -= sizeof(tagMeldItem);
    }
  }
  // The rest are tile bytes of a hand (at most 14), counted by kind; the raw
  // bytes also serve as counts of their own.
  uint8_t counts[MAX_INDEX] = {};
  std::vector<uint8_t> tiles(data, data + (size < MAX_HAND ? size : MAX_HAND));
  CGameRules::TilesToHistogram(tiles, counts);
  uint8_t raw[MAX_INDEX] = {};
  for (size_t i = 0; i < size && i < MAX_INDEX; ++i) raw[i] = data[i] % 6;

  CGameRules keswinRules;
  keswinRules.SetLaiziTile(laizi);
  keswinRules.SetPiTile(pi);
  lorrum::CGameRules lorrumRules;
  lorrumRules.SetLaiziTile(laizi);
  lorrumRules.SetPiTile(pi);
  for (const uint8_t* c : {static_cast<const uint8_t*>(counts), static_cast<const uint8_t*>(raw)}) {
    const Counts view(c, MAX_INDEX);
    tagHuResult result;
    keswinRules.AnalyseHu(view, melds, tile, 0, result);
    keswinRules.AnalyseHuNoPi(view, melds, tile, 0, result);
    AnalyseItemList items;
    keswinRules.AnalyseMelds(view, melds, items);
    tagGangInfo gang;
    keswinRules.AnalyseGangTiles(view, melds, gang);
    for (uint32_t type : {1000u, 1001u, 1002u}) {
      lorrumRules.SetGameType(type);
      lorrumRules.AnalyseGangTiles(view, melds, gang);
    }
    lorrumRules.AnalyseHuPlain(view, melds, tile, 0, result);
    lorrumRules.AnalyseHuLaizi(view, melds, tile, 0, result);
    lorrumRules.AnalyseHuOneLaizi(view, melds, tile, 0, result);
    uint8_t out[4];
    keswinRules.GetMeldTiles(tile, laizi, out);
    uint8_t list[MAX_HAND];
    keswinRules.HistogramToTiles(view, list);
  }
  // The ready searches are the slow ones: only on real hands.
  const Counts hand(counts, MAX_INDEX);
  keswinRules.AnalyseListen(hand, melds, 0);
  lorrumRules.AnalyseListenOneLaizi(hand, melds, 0);
  DiscardKeepsReadyWith(keswinRules, &CGameRules::AnalyseHuNoPi, hand, melds, tile);
  return 0;
}
