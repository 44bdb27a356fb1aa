// The decomposition of a hand into melds and one pair: the exhaustive form
// that produces every item, and a pruned search that answers only whether a
// decomposition exists (with or without wild tiles).
#include <algorithm>
#include <array>

#include "mahjong/rules/TileRules.h"

namespace mahjong {

namespace {

struct Candidate {
  uint8_t kind;   // MELD_TRIPLET or MELD_RUN
  uint8_t index;  // the triplet's kind or the run's lowest kind
};

// Tiles of a hand that can be decomposed: a sum of 2 to 14 with sum - 2 a
// multiple of three; returns the number of melds to form, or -1.
int MeldsNeeded(int sum) {
  if (sum < 2 || sum > MAX_HAND || (sum - 2) % 3 != 0) return -1;
  return (sum - 2) / 3;
}

uint8_t TileOf(int index) { return CTileRules<MAX_INDEX>::IndexToTile(static_cast<uint8_t>(index)); }

tagAnalyseItem StartItem(uint8_t pairTile, std::span<const tagMeldItem> melds) {
  tagAnalyseItem item{};
  item.cbPairTile = pairTile;
  const size_t laid = std::min<size_t>(melds.size(), MAX_MELD);
  for (size_t i = 0; i < laid; ++i) {
    item.cbMeldKind[i] = melds[i].cbKind;
    item.cbCenterTile[i] = melds[i].cbCenterTile;
  }
  return item;
}

}  // namespace

int MeldTilesInClaimOrder(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles, uint8_t fourKindA,
                          uint8_t fourKindB) {
  const auto t = [centre](int delta) { return static_cast<uint8_t>(centre + delta); };
  if (kind == 0) return 0;
  if (kind == fourKindA || kind == fourKindB) {
    tiles[0] = tiles[1] = tiles[2] = tiles[3] = centre;
    return 4;
  }
  switch (kind) {
    case 0x01: tiles[0] = t(1), tiles[1] = t(2), tiles[2] = t(0); return 3;
    case 0x02: tiles[0] = t(-1), tiles[1] = t(0), tiles[2] = t(1); return 3;
    case 0x04: tiles[0] = t(-2), tiles[1] = t(-1), tiles[2] = t(0); return 3;
    case MELD_TRIPLET: tiles[0] = tiles[1] = tiles[2] = centre; return 3;
    default: return 0;
  }
}

bool ItemHasMeld(std::span<const tagMeldItem> melds, int formed) {
  const size_t laid = std::min<size_t>(melds.size(), MAX_MELD);
  if (formed > 0 && laid < MAX_MELD) return true;
  for (size_t i = 0; i < laid; ++i)
    if (melds[i].cbKind & 0x1F) return true;
  return false;
}

bool AnalyseMeldsExhaustive(std::span<const uint8_t> counts, uint64_t runStarts,
                            std::span<const tagMeldItem> melds, AnalyseItemList& items) {
  const int kinds = static_cast<int>(counts.size());
  int sum = 0;
  for (uint8_t c : counts) sum += c;
  const int n = MeldsNeeded(sum);
  if (n < 0) return !items.empty();

  if (n == 0) {
    for (int k = 0; k < kinds; ++k)
      if (counts[k] == 2) {
        items.push_back(StartItem(TileOf(k), melds));
        break;
      }
    return !items.empty();
  }

  // Each run is listed once per copy the counts allow; with at most 14 tiles
  // there are at most 14 runs and 4 triplets.
  std::array<Candidate, MAX_HAND + 4> candidates;
  int candidateCount = 0;
  for (int k = 0; k < kinds; ++k) {
    const int c = counts[k];
    if (c == 0) continue;
    if (c >= 3) candidates[candidateCount++] = {MELD_TRIPLET, static_cast<uint8_t>(k)};
    if ((runStarts >> k & 1) && k + 2 < kinds)
      for (int j = 1; j <= c; ++j)
        if (counts[k + 1] >= j && counts[k + 2] >= j)
          candidates[candidateCount++] = {MELD_RUN, static_cast<uint8_t>(k)};
  }
  if (candidateCount < n) return !items.empty();

  const size_t laid = std::min<size_t>(melds.size(), MAX_MELD);
  std::array<int, MAX_MELD> pick{};
  for (int i = 0; i < n; ++i) pick[i] = i;
  for (;;) {
    std::array<int, MAX_INDEX> left{};
    for (int k = 0; k < kinds; ++k) left[k] = counts[k];
    bool fits = true;
    for (int i = 0; i < n && fits; ++i) {
      const Candidate& cand = candidates[pick[i]];
      const int width = cand.kind == MELD_TRIPLET ? 1 : 3;
      for (int t = 0; t < width; ++t) {
        const int k = cand.index + t;
        left[k] -= cand.kind == MELD_TRIPLET ? 3 : 1;
        if (left[k] < 0) fits = false;
      }
    }
    if (fits) {
      for (int k = 0; k < kinds; ++k) {
        if (left[k] != 2) continue;
        tagAnalyseItem item = StartItem(TileOf(k), melds);
        for (int i = 0; i < n && laid + i < MAX_MELD; ++i) {
          item.cbMeldKind[laid + i] = candidates[pick[i]].kind;
          item.cbCenterTile[laid + i] = TileOf(candidates[pick[i]].index);
        }
        items.push_back(item);
        break;
      }
    }
    // Next combination in lexicographic order.
    int i = n - 1;
    while (i >= 0 && pick[i] == candidateCount - n + i) --i;
    if (i < 0) break;
    ++pick[i];
    for (int j = i + 1; j < n; ++j) pick[j] = pick[j - 1] + 1;
  }
  return !items.empty();
}

namespace {

// Depth-first search over the first kind still holding tiles: each of its
// tiles belongs to the pair, the one triplet of that kind, or a run through
// it. Tiles above it are taken as real tiles where held (a wild in their place
// could swap with the real one), so runs through it start at it, or lower
// only where a run cannot start at it.
class MeldSearch {
 public:
  MeldSearch(const MeldShape& shape, std::span<const uint8_t> counts) : shape_(shape) {
    for (int k = 0; k < shape.kinds; ++k) left_[k] = counts[k];
  }

  bool Run(int wilds) { return Search(0, wilds, false, false); }

 private:
  bool Wild(int k) const { return shape_.wildKinds >> k & 1; }
  bool RunAt(int k) const { return k >= 0 && (shape_.runStarts >> k & 1) && k + 2 < shape_.kinds; }

  // Takes a real tile of kind k if one is left, else one wild standing for k.
  bool Take(int k, int& wilds, bool& tookReal) {
    if (left_[k] > 0) {
      --left_[k];
      tookReal = true;
      return true;
    }
    tookReal = false;
    if (wilds == 0 || !Wild(k)) return false;
    --wilds;
    return true;
  }

  // A run starting at `start` that holds one real tile of kind p.
  bool TryRun(int start, int p, int wilds, bool pairUsed) {
    bool real[3] = {false, false, false};
    bool ok = true;
    --left_[p];
    int slot = 0;
    for (int k = start; k < start + 3 && ok; ++k, ++slot) {
      if (k == p) continue;
      ok = Take(k, wilds, real[slot]);
    }
    const bool found = ok && Search(p, wilds, pairUsed, false);
    slot = 0;
    for (int k = start; k < start + 3; ++k, ++slot)
      if (k != p && real[slot]) ++left_[k];
    ++left_[p];
    return found;
  }

  bool Search(int p, int wilds, bool pairUsed, bool tripletUsed) {
    while (p < shape_.kinds && left_[p] == 0) {
      ++p;
      tripletUsed = false;
    }
    if (p == shape_.kinds) {
      // Wilds left over form melds (and the pair) of their own.
      if (pairUsed) return wilds % 3 == 0;
      return wilds >= 2 && (wilds - 2) % 3 == 0 && (shape_.pairKinds & shape_.wildKinds) != 0;
    }
    const int have = left_[p];
    if (!pairUsed && (shape_.pairKinds >> p & 1)) {
      const int real = std::min(have, 2), need = 2 - real;
      if (need <= wilds && (need == 0 || Wild(p))) {
        left_[p] -= real;
        const bool found = Search(p, wilds - need, true, tripletUsed);
        left_[p] += real;
        if (found) return true;
      }
    }
    if (!tripletUsed) {
      const int real = std::min(have, 3), need = 3 - real;
      if (need <= wilds && (need == 0 || Wild(p))) {
        left_[p] -= real;
        const bool found = Search(p, wilds - need, pairUsed, true);
        left_[p] += real;
        if (found) return true;
      }
    }
    if (RunAt(p)) return TryRun(p, p, wilds, pairUsed);
    if (wilds > 0 && RunAt(p - 1) && Wild(p - 1)) return TryRun(p - 1, p, wilds, pairUsed);
    if (wilds > 1 && RunAt(p - 2) && Wild(p - 2) && Wild(p - 1)) return TryRun(p - 2, p, wilds, pairUsed);
    return false;
  }

  const MeldShape& shape_;
  std::array<int, MAX_INDEX> left_{};
};

}  // namespace

bool CanFormMelds(std::span<const uint8_t> counts, const MeldShape& shape, int wilds) {
  int sum = wilds;
  for (int k = 0; k < shape.kinds; ++k) sum += counts[k];
  if (MeldsNeeded(sum) < 0) return false;
  MeldSearch search(shape, counts);
  return search.Run(wilds);
}

}  // namespace mahjong
