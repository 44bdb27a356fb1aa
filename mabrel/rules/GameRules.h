// Mabrel's rules helpers: the tiles of a meld and the gang choices of a hand,
// over the family's tile rules (34 kinds, no wild tiles). The server decides
// wins and scores; the client analyses nothing else.
#pragma once

#include <cstdint>
#include <span>

#include "mahjong/rules/TileRules.h"

namespace mabrel {

constexpr int MAX_GANG = 6;

#pragma pack(push, 1)
// The gangs a player may declare: a byte that stays 0, the count, the tiles.
struct tagGangInfo {
  uint8_t cbReserved;
  uint8_t cbCount;
  uint8_t cbTiles[MAX_GANG];
};
static_assert(sizeof(tagGangInfo) == 8);
#pragma pack(pop)

class CGameRules : public mahjong::CTileRules<mahjong::MAX_INDEX> {
 public:
  using Counts = std::span<const uint8_t, mahjong::MAX_INDEX>;
  using MeldList = std::span<const mahjong::tagMeldItem>;

  virtual ~CGameRules() = default;

  // Chi left t+1, t+2, t; chi centre t-1, t, t+1; chi right t-2, t-1, t;
  // peng t x3; the four-tile kind and a gang t x4; 0 for any other kind.
  static int GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles);
  // Every kind held four times, then every peng whose fourth tile is held;
  // at most MAX_GANG. ACT_GANG when there is any, else 0.
  static uint8_t AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info);
};

}  // namespace mabrel
