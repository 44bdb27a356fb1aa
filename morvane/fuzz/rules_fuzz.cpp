// Arbitrary tile bytes, counts and melds through the exchange-three analysis.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mahjong/fuzz/HandInput.h"
#include "morvane/rules/GameRules.h"

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mahjong::fuzz::HandInput<tagMeldItem, MAX_INDEX> in;
  if (!mahjong::fuzz::ReadHandInput(data, size, in)) return 0;
  const uint8_t tile = in.tile, meldCount = in.meldCount;
  const std::vector<tagMeldItem>& melds = in.melds;
  const uint8_t* const counts = in.counts;
  data = in.rest, size = in.restSize;
  // The same calls run on two count tables from the input, with the melds unchanged.
  for (const uint8_t* c : {counts, static_cast<const uint8_t*>(in.raw)}) {
    const Counts view(c, MAX_INDEX);
    CGameRules::AnalyseHu(view, melds, tile);
    AnalyseItemList items;
    CGameRules::AnalyseMelds(view, melds, items);
    tagGangInfo gang;
    CGameRules::AnalyseGangTiles(view, melds, gang);
    tagReadyTipInfo tips;
    // The tips filled here are handed on to CountRemainingTiles below, so this call has to come
    // first.
    CGameRules::FindWinningTiles(view, melds, tips);
    uint8_t flags[MAX_INDEX];
    CGameRules::FindReadyDiscards(view, melds, flags);
    tagMeldItem all[GAME_PLAYER][MAX_WEAVE] = {};
    // Spreads the flat meld list over the chairs, MAX_WEAVE to each: meld MAX_WEAVE + 1 lands in
    // row 1, column 1. Melds past the table are left out.
    for (size_t i = 0; i < melds.size() && i < GAME_PLAYER * MAX_WEAVE; ++i) all[i / MAX_WEAVE][i % MAX_WEAVE] = melds[i];
    const uint8_t meldCounts[GAME_PLAYER] = {meldCount, tile, 4, 0};
    uint8_t discards[GAME_PLAYER][MAX_DISCARD] = {};
    // Short input leaves the remaining discards 0.
    std::memcpy(discards, data, size < sizeof discards ? size : sizeof discards);
    // These counts do not follow the table: 255 is more than a row holds, so the call must bound
    // its own reading.
    const uint8_t discardCounts[GAME_PLAYER] = {tile, 55, 56, 255};
    CGameRules::CountRemainingTiles(view, all, meldCounts, tips, discardCounts, discards);
  }
  return 0;
}
