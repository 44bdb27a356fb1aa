// Rules object of the 2-5-8 mahjong client: 108 suit tiles, no wild tiles;
// a plain win needs an eye of value 2, 5 or 8 unless the hand is of one
// suit, seven pairs or all 2-5-8.
#pragma once

#include <cstdint>
#include <span>

#include "mahjong/rules/TileRules.h"

namespace nesbet {

using mahjong::AnalyseItemList;
using mahjong::MAX_INDEX;
using mahjong::tagAnalyseItem;
using mahjong::tagMeldItem;

constexpr uint8_t ACT_NULL = 0x00;
constexpr uint8_t ACT_CHI_LEFT = 0x01;
constexpr uint8_t ACT_CHI_CENTER = 0x02;
constexpr uint8_t ACT_CHI_RIGHT = 0x04;
constexpr uint8_t ACT_PENG = 0x08;
constexpr uint8_t ACT_GANG = 0x10;
constexpr uint8_t ACT_LISTEN = 0x20;
constexpr uint8_t ACT_HU = 0x40;
constexpr uint8_t ACT_FILL = 0x80;  // the fourth tile added to a peng

// Win kinds and rights of tagHuResult.
constexpr uint16_t HU_PLAIN = 0x100;  // ordinary win with a 2, 5 or 8 eye
constexpr uint16_t HU_DOUBLE = 0x300;  // one suit, or seven pairs of mixed suits
constexpr uint16_t HU_TRIPLE = 0x500;  // seven pairs of one suit, or all 2-5-8
constexpr uint16_t RIGHT_PLAIN = 1;
constexpr uint16_t RIGHT_ONE_SUIT = 2;
constexpr uint16_t RIGHT_SEVEN_PAIRS = 4;
constexpr uint16_t RIGHT_ALL_258 = 8;

constexpr int MAX_GANG = 4;

#pragma pack(push, 1)
struct tagGangInfo {
  uint8_t cbCount;
  uint8_t cbTiles[MAX_GANG];
};
static_assert(sizeof(tagGangInfo) == 5);

struct tagHuResult {
  uint16_t wKind;
  uint16_t wRight;
  uint16_t wReserved;  // always 0 in this client
};
static_assert(sizeof(tagHuResult) == 6);
#pragma pack(pop)

using Counts = std::span<const uint8_t, MAX_INDEX>;
using MeldList = std::span<const tagMeldItem>;

class CGameRules : public mahjong::CTileRules<MAX_INDEX> {
 public:
  virtual ~CGameRules() = default;

  // 1 -> t+1, t+2, t; 2 -> t-1, t, t+1; 4 -> t-2, t-1, t; 8 -> t x3;
  // 0x10 and 0x80 -> t x4; any other kind 0.
  static int GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles);

  // Kinds held four times, then pengs whose fourth tile is held; the two
  // differ only in the bit they report.
  static uint8_t AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info);
  static uint8_t AnalyseFillTiles(Counts counts, MeldList melds, tagGangInfo& info);

  static bool IsOneSuit(Counts counts, MeldList melds);
  static bool IsAll258(Counts counts, MeldList melds);
  static bool AnalyseMelds(Counts counts, MeldList melds, AnalyseItemList& items);

  static uint8_t AnalyseHu(Counts counts, MeldList melds, uint8_t tile, uint16_t rights, tagHuResult& result);
  // Ready search: some held kind can go so that a tile still to be had (not
  // of a kind held four times, in hand and melds) completes the hand.
  static uint8_t AnalyseListen(Counts counts, MeldList melds, uint16_t rights);
  // The ready-hand lock: whether discarding `tile` keeps the hand ready.
  static bool DiscardKeepsReady(Counts counts, MeldList melds, uint8_t tile);
};

}  // namespace nesbet
