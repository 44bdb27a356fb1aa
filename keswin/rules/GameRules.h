// Rules object of the wild-tile clients: the laizi (wild) and pi (flipped)
// tiles of the hand in play, meld tiles, the gang search, and the win and
// ready-hand analysis. Keswin's rules live here; Lorrum's, built on the same
// helpers, are in LorrumRules.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "mahjong/rules/TileRules.h"

namespace keswin {

// The wild-tile clients build on the family's tile rules.
using namespace mahjong;

// Action codes: bits of an action mask and kinds of a meld.
constexpr uint8_t ACT_NULL = 0x00;
constexpr uint8_t ACT_CHI_LEFT = 0x01;    // t, t+1, t+2
constexpr uint8_t ACT_CHI_CENTER = 0x02;  // t-1, t, t+1
constexpr uint8_t ACT_CHI_RIGHT = 0x04;   // t-2, t-1, t
constexpr uint8_t ACT_PENG = 0x08;
constexpr uint8_t ACT_GANG = 0x10;
constexpr uint8_t ACT_LISTEN = 0x20;
constexpr uint8_t ACT_HU = 0x40;

// Win kinds and grades of tagHuResult.
constexpr uint32_t HU_PLAIN = 0x1;
constexpr uint32_t HU_ONE_SUIT = 0x10000;
constexpr uint32_t HU_SEVEN_PAIRS = 0x20000;
constexpr uint32_t HU_ALL_258 = 0x40000;
constexpr uint32_t RIGHT_ONE_SUIT = 0x10000;
constexpr uint32_t GRADE_HARD = 2;
constexpr uint32_t GRADE_SOFT = 1;

constexpr int MAX_GANG = 5;

#pragma pack(push, 1)
struct tagGangInfo {
  uint8_t cbCount;
  uint8_t cbTiles[MAX_GANG];
  uint8_t cbLaiziTile;  // the laizi when a laizi gang is offered, else 0
  uint8_t cbPiTile;     // the pi tile when a pi gang is offered, else 0
};
static_assert(sizeof(tagGangInfo) == 8);
#pragma pack(pop)

struct tagHuResult {
  uint32_t dwKind = 0;
  uint32_t dwRight = 0;
  uint32_t dwGrade = 0;
};

using Counts = std::span<const uint8_t, MAX_INDEX>;
using MeldList = std::span<const tagMeldItem>;

// What Keswin and Lorrum share: the special tiles and the helpers over them.
class CWildTileRules : public CTileRules<MAX_INDEX> {
 public:
  explicit CWildTileRules(uint8_t none) : m_cbLaiziTile(none), m_cbPiTile(none) {}
  virtual ~CWildTileRules() = default;

  void SetLaiziTile(uint8_t tile) { m_cbLaiziTile = tile; }
  void SetPiTile(uint8_t tile) { m_cbPiTile = tile; }
  uint8_t GetLaiziTile() const { return m_cbLaiziTile; }
  uint8_t GetPiTile() const { return m_cbPiTile; }

  // A special tile counts only between 1 and 254; one that is no tile
  // matches no kind.
  static bool IsSet(uint8_t tile) { return tile >= 1 && tile <= 254; }
  uint8_t LaiziIndex() const { return IsSet(m_cbLaiziTile) ? TileToIndex(m_cbLaiziTile) : INVALID_INDEX; }
  uint8_t PiIndex() const { return IsSet(m_cbPiTile) ? TileToIndex(m_cbPiTile) : INVALID_INDEX; }

  // Same colour, value + 1; value 9 of a suit wraps to 1.
  static uint8_t NextTile(uint8_t tile);

  // Chi left t, t+1, t+2; centre t, t-1, t+1; right t, t-1, t-2; peng t x3;
  // gang: 1 tile for the laizi, 3 for the pi tile, else 4. 0 for other kinds.
  int GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) const;

  int GetLaiziCount(Counts counts) const;

  // Every decomposition appended to `items`; true when `items` holds any.
  bool AnalyseMelds(Counts counts, MeldList melds, AnalyseItemList& items) const;
  // Whether the laizi, each standing for any suit tile, let the hand decompose
  // (one to four laizi).
  bool AnalyseMeldsWithLaizi(Counts counts) const;

 protected:
  // Whether the counts decompose with the laizi as themselves, and whether
  // a decomposition's item holds a meld.
  static bool DecomposesWithMeld(Counts counts, MeldList melds);
  // Counts plus the tile; false for a tile byte that is no tile.
  static bool AddTile(Counts counts, uint8_t tile, uint8_t (&out)[MAX_INDEX]);
  // Appends the concealed gangs (kinds held four times; the laizi's and the pi's
  // kinds left out when skipSpecialFours) and then the pengs the fourth tile
  // in hand upgrades (pengs of the laizi or the pi tile left out when
  // excludeSpecialPengs). The record keeps at most MAX_GANG tiles.
  void AppendGangs(Counts counts, MeldList melds, bool excludeSpecialPengs, bool skipSpecialFours,
                   tagGangInfo& info) const;
  static void AppendGang(tagGangInfo& info, uint8_t tile) {
    if (info.cbCount < MAX_GANG) info.cbTiles[info.cbCount++] = tile;
  }

  uint8_t m_cbLaiziTile;
  uint8_t m_cbPiTile;
};

// The ready search of every analysis over the rules' win analysis: whether
// one tile of kind `discard` can go so that a tile of one of the first
// `tried` kinds still to be had completes the hand (IsReadyAfterDiscard).
// The laizi out of play count too: a gang meld of the laizi holds four
// (its display shows one), and `laiziAside` more are gone elsewhere (laid
// aside by gangs that make no meld, or in other players' melds).
template <typename Rules>
using HuAnalysis = uint8_t (Rules::*)(Counts, MeldList, uint8_t, uint32_t, tagHuResult&) const;

template <typename Rules>
bool IsReadyAfterDiscardWith(const Rules& rules, HuAnalysis<Rules> analyse, Counts counts, MeldList melds,
                             uint8_t discard, int tried, uint32_t right, int laiziAside) {
  uint8_t aside[MAX_INDEX] = {};
  if (const uint8_t laizi = rules.LaiziIndex(); laizi != INVALID_INDEX) {
    int gone = laiziAside;
    for (const tagMeldItem& meld : melds)
      if (meld.cbKind == ACT_GANG && meld.cbCenterTile == rules.GetLaiziTile()) gone += 3;
    aside[laizi] = static_cast<uint8_t>(std::clamp(gone, 0, 4));
  }
  return IsReadyAfterDiscard<MAX_INDEX>(
      counts, melds,
      [&rules](uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) {
        return rules.GetMeldTiles(kind, centre, tiles);
      },
      discard, tried,
      [&](Counts rest, uint8_t tile) {
        tagHuResult result;
        return (rules.*analyse)(rest, melds, tile, right, result) != ACT_NULL;
      },
      aside);
}

// The ready analysis: some held kind can go, and a suit tile (honours are
// never tried) then completes the hand.
template <typename Rules>
uint8_t AnalyseListenWith(const Rules& rules, HuAnalysis<Rules> analyse, Counts counts, MeldList melds,
                          uint32_t right, int laiziAside = 0) {
  for (int k = 0; k < MAX_INDEX; ++k)
    if (IsReadyAfterDiscardWith(rules, analyse, counts, melds, static_cast<uint8_t>(k), SUIT_INDEX, right,
                                laiziAside))
      return ACT_LISTEN;
  return ACT_NULL;
}

// The ready-hand lock: whether discarding `tile` keeps the hand ready, every
// kind tried as the winning tile (Keswin with AnalyseHuNoPi, Lorrum with the
// analysis of its game type).
template <typename Rules>
bool DiscardKeepsReadyWith(const Rules& rules, HuAnalysis<Rules> analyse, Counts counts, MeldList melds,
                           uint8_t tile, int laiziAside = 0) {
  return IsReadyAfterDiscardWith(rules, analyse, counts, melds, CWildTileRules::TileToIndex(tile), MAX_INDEX, 0,
                                 laiziAside);
}

class CGameRules : public CWildTileRules {
 public:
  CGameRules() : CWildTileRules(0xFF) {}

  uint8_t AnalyseHu(Counts counts, MeldList melds, uint8_t tile, uint32_t right, tagHuResult& result) const;
  // As AnalyseHu, but no win while the counts given hold the pi tile.
  uint8_t AnalyseHuNoPi(Counts counts, MeldList melds, uint8_t tile, uint32_t right, tagHuResult& result) const;
  // `laiziAside`: laizi out of play beyond the hand and the melds (AnalyseListenWith).
  uint8_t AnalyseListen(Counts counts, MeldList melds, uint32_t right, int laiziAside = 0) const;
  uint8_t AnalyseListenNoPi(Counts counts, MeldList melds, uint32_t right, int laiziAside = 0) const;

  uint8_t AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) const;

  bool IsOneSuit(Counts counts, MeldList melds) const;
  bool IsAll258(Counts counts, MeldList melds) const;
  bool IsSevenPairs(Counts counts, MeldList melds) const;
  bool IsSevenPairsWithLaizi(Counts counts, uint8_t laizi) const;
  uint32_t SevenPairsGrade(Counts counts, uint8_t laizi) const;
};

}  // namespace keswin
