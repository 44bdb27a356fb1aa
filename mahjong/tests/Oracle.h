// Slow, literal reference of the mahjong decomposition and win analyses for
// the differential tests: candidates listed, every combination tried, every
// wild substitution enumerated. No pruning, no shortcuts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "mahjong/rules/TileRules.h"

namespace oracle {

using mahjong::tagAnalyseItem;
using mahjong::tagMeldItem;

inline uint8_t Tile(int k) { return static_cast<uint8_t>((k % 9 + 1) | ((k / 9) << 4)); }
inline int Kind(uint8_t tile) { return (tile >> 4) * 9 + (tile & 15) - 1; }

struct Cand {
  bool triplet;
  int k;
};

// Every decomposition of the counts, in the order the candidate
// combinations come in; runStart(k) says whether k, k+1, k+2 is a run.
inline std::vector<tagAnalyseItem> Items(const std::vector<int>& c, const std::function<bool(int)>& runStart,
                                         const std::vector<tagMeldItem>& melds, bool stopAtFirst = false) {
  std::vector<tagAnalyseItem> out;
  const int kinds = static_cast<int>(c.size());
  int sum = 0;
  for (int v : c) sum += v;
  if (sum < 2 || sum > 14 || (sum - 2) % 3) return out;
  const int n = (sum - 2) / 3;
  auto emit = [&](int pair, const std::vector<Cand>& chosen) {
    tagAnalyseItem item{};
    item.cbPairTile = Tile(pair);
    std::vector<std::pair<uint8_t, uint8_t>> all;
    for (const auto& m : melds) all.push_back({m.cbKind, m.cbCenterTile});
    for (const auto& m : chosen) all.push_back({static_cast<uint8_t>(m.triplet ? 8 : 1), Tile(m.k)});
    for (size_t i = 0; i < all.size() && i < 4; ++i) {
      item.cbMeldKind[i] = all[i].first;
      item.cbCenterTile[i] = all[i].second;
    }
    out.push_back(item);
  };
  if (n == 0) {
    for (int k = 0; k < kinds; ++k)
      if (c[k] == 2) {
        emit(k, {});
        break;
      }
    return out;
  }
  std::vector<Cand> cands;
  for (int k = 0; k < kinds; ++k) {
    if (c[k] == 0) continue;
    if (c[k] >= 3) cands.push_back({true, k});
    if (runStart(k) && k + 2 < kinds)
      for (int j = 1; j <= c[k]; ++j)
        if (c[k + 1] >= j && c[k + 2] >= j) cands.push_back({false, k});
  }
  std::vector<Cand> chosen;
  std::function<void(size_t)> rec = [&](size_t from) {
    if (static_cast<int>(chosen.size()) == n) {
      std::vector<int> left = c;
      for (const auto& m : chosen) {
        if (m.triplet) left[m.k] -= 3;
        else
          for (int t = 0; t < 3; ++t) left[m.k + t] -= 1;
      }
      for (int v : left)
        if (v < 0) return;
      for (int k = 0; k < kinds; ++k)
        if (left[k] == 2) {
          emit(k, chosen);
          return;
        }
      return;
    }
    for (size_t i = from; i < cands.size(); ++i) {
      if (stopAtFirst && !out.empty()) return;
      chosen.push_back(cands[i]);
      rec(i + 1);
      chosen.pop_back();
    }
  };
  rec(0);
  return out;
}

inline bool SuitRun(int k) { return k < 25 && k % 9 < 7; }

// Any choice of `wilds` suit kinds (order does not matter to a sum of counts)
// that makes test() true.
inline bool AnySubstitution(std::vector<int> c, int wilds, int from, const std::function<bool(const std::vector<int>&)>& test) {
  if (wilds == 0) return test(c);
  for (int k = from; k < 27; ++k) {
    ++c[k];
    if (AnySubstitution(c, wilds - 1, k, test)) return true;
    --c[k];
  }
  return false;
}

inline bool HasMeldItem(const std::vector<tagAnalyseItem>& items) {
  for (const auto& item : items)
    for (uint8_t kind : item.cbMeldKind)
      if (kind & 0x1F) return true;
  return false;
}

// Random hand: `size` tiles drawn from a 4-of-each wall of `kinds` kinds.
inline std::vector<int> RandomHand(std::mt19937& rng, int kinds, int size) {
  std::vector<int> wall;
  for (int k = 0; k < kinds; ++k)
    for (int i = 0; i < 4; ++i) wall.push_back(k);
  std::shuffle(wall.begin(), wall.end(), rng);
  std::vector<int> c(kinds, 0);
  for (int i = 0; i < size; ++i) ++c[wall[i]];
  return c;
}

// Random hand that is close to complete: melds and a pair, then a few tiles
// swapped for random ones, so wins and near-wins are common.
inline std::vector<int> NearHand(std::mt19937& rng, int kinds, int size, int suitsUsed = 3) {
  std::vector<int> c(kinds, 0);
  std::uniform_int_distribution<int> suit(0, suitsUsed - 1), value(0, 8), coin(0, 2);
  int placed = 0;
  for (int guard = 0; placed + 3 <= size - 2 && guard < 100; ++guard) {
    const int k = suit(rng) * 9 + value(rng);
    if (k >= kinds) continue;
    if (coin(rng) == 0 && k < 27 && k % 9 < 7 && c[k] < 4 && c[k + 1] < 4 && c[k + 2] < 4) {
      ++c[k], ++c[k + 1], ++c[k + 2];
      placed += 3;
    } else if (c[k] <= 1) {
      c[k] += 3;
      placed += 3;
    }
  }
  while (placed < size) {
    const int k = suit(rng) * 9 + value(rng);
    if (k < kinds && c[k] < 4) ++c[k], ++placed;
  }
  std::uniform_int_distribution<int> any(0, kinds - 1), swaps(0, 2);
  for (int s = swaps(rng); s > 0; --s) {
    int from;
    do from = any(rng);
    while (c[from] == 0);
    int to;
    do to = any(rng);
    while (c[to] >= 4);
    --c[from], ++c[to];
  }
  return c;
}

}  // namespace oracle
