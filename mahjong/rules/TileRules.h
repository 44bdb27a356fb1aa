// Tile arithmetic shared by the mahjong clients: tile bytes and kind indices,
// counts per kind, removing tiles, and the exhaustive decomposition of a hand
// into melds and one pair that every client's win analysis is held to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mahjong {

constexpr int MAX_INDEX = 34;       // kinds with honours
constexpr int SUIT_INDEX = 27;      // kinds of the three suits
constexpr int MAX_HAND = 14;        // tiles a concealed hand can hold
constexpr int MAX_MELD = 4;         // melds a player can lay down
constexpr uint8_t INVALID_INDEX = 0xFF;

#pragma pack(push, 1)
// One exposed or concealed meld.
struct tagMeldItem {
  uint8_t cbKind;         // action bit of the meld
  uint8_t cbCenterTile;   // the claimed or named tile
  uint8_t cbPublic;       // 1 exposed, 0 concealed
  uint16_t wProvideUser;  // provider chair
};
static_assert(sizeof(tagMeldItem) == 5);

// One decomposition of a hand: the pair, then the melds laid down, then the
// melds formed from the hand (a run by its lowest tile). Unused places are 0.
struct tagAnalyseItem {
  uint8_t cbPairTile;
  uint8_t cbMeldKind[MAX_MELD];
  uint8_t cbCenterTile[MAX_MELD];
};
static_assert(sizeof(tagAnalyseItem) == 9);
#pragma pack(pop)

using AnalyseItemList = std::vector<tagAnalyseItem>;

// Meld kinds the decomposition forms from the hand.
constexpr uint8_t MELD_RUN = 0x01;
constexpr uint8_t MELD_TRIPLET = 0x08;

constexpr uint8_t TileColor(uint8_t tile) { return tile >> 4; }
constexpr uint8_t TileValue(uint8_t tile) { return tile & 0x0F; }

// A real tile of a table with `kinds` kinds (27: suits only, 34: honours too).
constexpr bool IsValidTile(uint8_t tile, int kinds = MAX_INDEX) {
  const uint8_t color = TileColor(tile), value = TileValue(tile);
  if (color < 3) return value >= 1 && value <= 9;
  return kinds > SUIT_INDEX && color == 3 && value >= 1 && value <= 7;
}

// Which runs a table allows: chiStarts bit k set means k, k+1, k+2 is a run.
constexpr uint64_t SuitRunStarts() {
  uint64_t mask = 0;
  for (int k = 0; k < 25; ++k)
    if (k % 9 < 7) mask |= uint64_t{1} << k;
  return mask;
}
constexpr uint64_t KindMask(int kinds) { return (uint64_t{1} << kinds) - 1; }

// The tile-and-count helpers every client's rules object exposes, over a
// table of Kinds kinds. Counts are the caller's; tiles from outside are
// checked before they index anything.
template <int Kinds>
struct CTileRules {
  static_assert(Kinds == SUIT_INDEX || Kinds == MAX_INDEX);
  using Counts = std::span<const uint8_t, Kinds>;
  using MutableCounts = std::span<uint8_t, Kinds>;

  static constexpr uint8_t IndexToTile(uint8_t index) {
    return static_cast<uint8_t>((index % 9 + 1) | ((index / 9) << 4));
  }
  // The kind index of a tile, INVALID_INDEX for a byte that is no tile here.
  static constexpr uint8_t TileToIndex(uint8_t tile) {
    if (!IsValidTile(tile, Kinds)) return INVALID_INDEX;
    return static_cast<uint8_t>(TileValue(tile) + TileColor(tile) * 9 - 1);
  }

  // Clears the counts and counts every valid tile; returns how many were
  // counted (the count given when every byte is a tile).
  static size_t TilesToHistogram(std::span<const uint8_t> tiles, MutableCounts counts) {
    for (auto& c : counts) c = 0;
    size_t counted = 0;
    for (uint8_t tile : tiles) {
      const uint8_t index = TileToIndex(tile);
      if (index == INVALID_INDEX || counts[index] == 0xFF) continue;
      ++counts[index];
      ++counted;
    }
    return counted;
  }

  // Writes the tiles in kind order; stops when the output is full.
  static size_t HistogramToTiles(Counts counts, std::span<uint8_t> tiles) {
    size_t written = 0;
    for (int k = 0; k < Kinds; ++k)
      for (int i = 0; i < counts[k]; ++i) {
        if (written == tiles.size()) return written;
        tiles[written++] = IndexToTile(static_cast<uint8_t>(k));
      }
    return written;
  }

  static bool RemoveTile(MutableCounts counts, uint8_t tile) {
    const uint8_t index = TileToIndex(tile);
    if (index == INVALID_INDEX || counts[index] == 0) return false;
    --counts[index];
    return true;
  }

  // All or nothing: at the first tile that is missing the counts are given back.
  static bool RemoveTiles(MutableCounts counts, std::span<const uint8_t> tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
      if (!RemoveTile(counts, tiles[i])) {
        for (size_t j = 0; j < i; ++j) ++counts[TileToIndex(tiles[j])];
        return false;
      }
    }
    return true;
  }

  // Takes each tile to remove from the first equal entry of the list; on
  // success the rest moves to the front (the caller's count becomes
  // list.size() - remove.size()); on failure the list is unchanged.
  static bool RemoveTilesFromList(std::span<uint8_t> list, std::span<const uint8_t> remove) {
    const size_t count = list.size();
    if (count > MAX_HAND || remove.size() > count) return false;
    uint8_t copy[MAX_HAND];
    bool cleared[MAX_HAND] = {};
    for (size_t i = 0; i < count; ++i) copy[i] = list[i];
    for (uint8_t tile : remove) {
      size_t i = 0;
      while (i < count && (cleared[i] || copy[i] != tile)) ++i;
      if (i == count) return false;
      cleared[i] = true;
    }
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
      if (!cleared[i]) list[kept++] = copy[i];
    return true;
  }
};

// Meld tiles in the order the 2-5-8 and exchange-three clients use: a run
// claimed at its left t+1, t+2, t; at its centre t-1, t, t+1; at its right
// t-2, t-1, t; a peng t x3; the two four-tile kinds t x4; 0 for other kinds.
int MeldTilesInClaimOrder(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles, uint8_t fourKindA,
                          uint8_t fourKindB);

// The gang choices of a hand: every kind held four times (in kind order),
// then every peng (meld kind 0x08) whose fourth tile is held, each passed to
// add(tile). skip(index) leaves a kind out of both.
template <int Kinds, typename Add, typename Skip>
void ForEachGangTile(std::span<const uint8_t, Kinds> counts, std::span<const tagMeldItem> melds, Add&& add,
                     Skip&& skip) {
  for (int k = 0; k < Kinds; ++k)
    if (counts[k] == 4 && !skip(k)) add(CTileRules<Kinds>::IndexToTile(static_cast<uint8_t>(k)));
  for (const tagMeldItem& meld : melds) {
    if (meld.cbKind != MELD_TRIPLET) continue;
    const uint8_t index = CTileRules<Kinds>::TileToIndex(meld.cbCenterTile);
    if (index != INVALID_INDEX && counts[index] == 1 && !skip(index)) add(meld.cbCenterTile);
  }
}

// The ready search for one discard, shared by the ready analysis and the
// ready-hand lock: whether taking one tile of kind `discard` out of `counts`
// leaves a hand that a tile of one of the first `tried` kinds completes, as
// `wins(rest, tile)` judges. A kind the player already holds all four copies
// of, in hand and in his own melds (`meldTiles(kind, centre, tiles)` gives a
// meld's tiles), is no winning tile: no copy is left to draw or claim; nor
// is one whose copies `aside` (by kind index) counts as out of play besides.
template <int Kinds, typename MeldTiles, typename Wins>
bool IsReadyAfterDiscard(std::span<const uint8_t, Kinds> counts, std::span<const tagMeldItem> melds,
                         MeldTiles&& meldTiles, uint8_t discard, int tried, Wins&& wins,
                         std::span<const uint8_t> aside = {}) {
  if (discard >= Kinds || counts[discard] == 0) return false;
  int own[Kinds];
  for (int k = 0; k < Kinds; ++k) own[k] = counts[k] + (k < static_cast<int>(aside.size()) ? aside[k] : 0);
  for (const tagMeldItem& meld : melds) {
    uint8_t tiles[4] = {};
    const int n = meldTiles(meld.cbKind, meld.cbCenterTile, std::span<uint8_t, 4>(tiles));
    for (int i = 0; i < n; ++i) {
      const uint8_t index = CTileRules<Kinds>::TileToIndex(tiles[i]);
      if (index != INVALID_INDEX) ++own[index];
    }
  }
  uint8_t rest[Kinds];
  for (int k = 0; k < Kinds; ++k) rest[k] = counts[k];
  --rest[discard];
  for (int k = 0; k < tried && k < Kinds; ++k) {
    if (own[k] >= 4) continue;
    const uint8_t tile = CTileRules<Kinds>::IndexToTile(static_cast<uint8_t>(k));
    if (wins(std::span<const uint8_t, Kinds>(rest), tile)) return true;
  }
  return false;
}

// Exhaustive decomposition: every choice of (sum - 2) / 3 candidate melds, in
// lexicographic order of candidate positions, whose removal leaves one pair
// appends an item. Returns whether `items` holds any item.
bool AnalyseMeldsExhaustive(std::span<const uint8_t> counts, uint64_t runStarts,
                            std::span<const tagMeldItem> melds, AnalyseItemList& items);

// Whether the counts plus `wilds` wild tiles split into melds and one pair,
// the answer the exhaustive decomposition gives (wild tiles tried as every
// kind of wildKinds). The pair must lie on a kind of pairKinds.
struct MeldShape {
  int kinds;
  uint64_t runStarts;
  uint64_t wildKinds;
  uint64_t pairKinds;
};
bool CanFormMelds(std::span<const uint8_t> counts, const MeldShape& shape, int wilds);

// Whether an item of the decomposition holds at least one meld: a laid-down
// or formed meld among its four places.
bool ItemHasMeld(std::span<const tagMeldItem> melds, int formed);

}  // namespace mahjong
