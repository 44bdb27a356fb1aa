/*
 * Binds the family's shared tile walks to this game's kind codes and its fixed-size gang list.
 */
#include "mabrel/rules/GameRules.h"

#include "mabrel/protocol/Protocol.h"

namespace mabrel {

int CGameRules::GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) {
  return mahjong::MeldTilesInClaimOrder(kind, centre, tiles, MELD_FOUR, ACT_GANG);
}

uint8_t CGameRules::AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) {
  info = {};
  mahjong::ForEachGangTile<mahjong::MAX_INDEX>(
      counts, melds,
      [&info](uint8_t tile) {
        // Tiles found once the list is full are dropped, so a seventh never writes past cbTiles.
        if (info.cbCount < MAX_GANG) info.cbTiles[info.cbCount++] = tile;
      },
      [](int) { return false; });
  return info.cbCount > 0 ? ACT_GANG : ACT_NULL;
}

}  // namespace mabrel
