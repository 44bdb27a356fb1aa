// Arbitrary tile bytes, counts and melds through the 2-5-8 analysis.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/fuzz/HandInput.h"
#include "nesbet/rules/GameRules.h"

using namespace nesbet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mahjong::fuzz::HandInput<tagMeldItem, MAX_INDEX> in;
  if (!mahjong::fuzz::ReadHandInput(data, size, in)) return 0;
  const uint8_t tile = in.tile;
  const std::vector<tagMeldItem>& melds = in.melds;
  const uint8_t* const counts = in.counts;
  // From here data and size describe what is left after the hand; its first byte, if there is one,
  // becomes the meld kind for GetMeldTiles.
  data = in.rest, size = in.restSize;
  for (const uint8_t* c : {counts, static_cast<const uint8_t*>(in.raw)}) {
    const Counts view(c, MAX_INDEX);
    tagHuResult result;
    // The tile may have no index; AnalyseHu then answers ACT_NULL before touching the counts.
    CGameRules::AnalyseHu(view, melds, tile, 0, result);
    AnalyseItemList items;
    CGameRules::AnalyseMelds(view, melds, items);
    tagGangInfo gang;
    CGameRules::AnalyseGangTiles(view, melds, gang);
    // The same gang record can be passed again because each search clears it first.
    CGameRules::AnalyseFillTiles(view, melds, gang);
    uint8_t out[4];
    // Kind 0 stands in when no byte is left and yields no tiles; a gang or fill needs all four
    // places of out.
    CGameRules::GetMeldTiles(tile, size ? data[0] : 0, out);
  }
  CGameRules::AnalyseListen(Counts(counts, MAX_INDEX), melds, 0);
  CGameRules::DiscardKeepsReady(Counts(counts, MAX_INDEX), melds, tile);
  return 0;
}
