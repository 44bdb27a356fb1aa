// Rules of the exchange-three client: 27 suit kinds, no honours and no wild
// tiles. A win needs a suit missing from the whole hand (melds included) and
// a decomposition into melds and one pair; the ready tips list the winning
// tiles with the count of each still unseen, or the discards that leave the
// hand ready.
#pragma once

#include <cstdint>
#include <span>

#include "mahjong/rules/TileRules.h"

namespace morvane {

using mahjong::AnalyseItemList;
using mahjong::tagAnalyseItem;
using mahjong::tagMeldItem;

constexpr int MAX_INDEX = mahjong::SUIT_INDEX;
constexpr int GAME_PLAYER = 4;
constexpr int MAX_WEAVE = 4;
constexpr int MAX_DISCARD = 55;

constexpr uint8_t ACT_NULL = 0x00;
constexpr uint8_t ACT_CHI_LEFT = 0x01;  // chi codes only name voices in this game
constexpr uint8_t ACT_CHI_CENTER = 0x02;
constexpr uint8_t ACT_CHI_RIGHT = 0x04;
constexpr uint8_t ACT_PENG = 0x08;
constexpr uint8_t ACT_FILL = 0x10;
constexpr uint8_t ACT_GANG = 0x20;
constexpr uint8_t ACT_HU = 0x40;

constexpr int MAX_GANG = 4;

#pragma pack(push, 1)
struct tagGangInfo {
  uint8_t cbCount;
  uint8_t cbTiles[MAX_GANG];
};
static_assert(sizeof(tagGangInfo) == 5);

// Ready tips: a flag per kind, then the unseen count of each flagged kind.
struct tagReadyTipInfo {
  uint8_t cbFlags[MAX_INDEX];
  int32_t lRemaining[MAX_INDEX];
};
static_assert(sizeof(tagReadyTipInfo) == 135);
#pragma pack(pop)

using Counts = std::span<const uint8_t, MAX_INDEX>;
using MeldList = std::span<const tagMeldItem>;

class CGameRules : public mahjong::CTileRules<MAX_INDEX> {
 public:
  virtual ~CGameRules() = default;

  // Chi left t+1, t+2, t; chi centre t-1, t, t+1; chi right t-2, t-1, t;
  // peng t x3; fill or gang t x4; any other kind 0.
  static int GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles);

  // Whether one of the three suits is absent from the counts and the melds.
  static bool HasMissingSuit(Counts counts, MeldList melds);

  static uint8_t AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info);
  static bool AnalyseMelds(Counts counts, MeldList melds, AnalyseItemList& items);
  static uint8_t AnalyseHu(Counts counts, MeldList melds, uint8_t tile);

  // Waiting hand (3n+1 tiles): the flag of every kind that wins; remaining
  // counts cleared.
  static bool FindWinningTiles(Counts counts, MeldList melds, tagReadyTipInfo& tips);
  // Hand about to discard (3n+2 tiles): the flag of every kind whose discard
  // leaves a ready hand.
  static bool FindReadyDiscards(Counts counts, MeldList melds, std::span<uint8_t, MAX_INDEX> flags);
  // For every kind flagged exactly 1: 4 less the tiles exposed in pengs and
  // gangs, held, and discarded. Counts above their arrays are taken as full.
  static void CountRemainingTiles(Counts counts, const tagMeldItem (&melds)[GAME_PLAYER][MAX_WEAVE],
                                  const uint8_t (&meldCounts)[GAME_PLAYER], tagReadyTipInfo& tips,
                                  const uint8_t (&discardCounts)[GAME_PLAYER],
                                  const uint8_t (&discards)[GAME_PLAYER][MAX_DISCARD]);
};

}  // namespace morvane
