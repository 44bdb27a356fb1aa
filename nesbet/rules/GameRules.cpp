/*
 * Judges wins, gangs and ready hands from a count per tile kind, where index k means suit k / 9
 * and value k % 9 + 1. AnalyseHu is the centre: it tries the special hands first and searches for
 * melds and an eye only if none fits. The ready searches take one discard away and ask AnalyseHu
 * about each candidate tile, so a change to the win rules also changes the ready button and the
 * lock. The functions keep no state; results go to the caller's records.
 */
#include "nesbet/rules/GameRules.h"

#include <algorithm>

namespace nesbet {

namespace {

using mahjong::CanFormMelds;
using mahjong::KindMask;
using mahjong::MeldShape;

// Runs may start on any kind of value 1 to 7 below 32 (the honour kinds
// never hold tiles in this game).
constexpr uint64_t RunStarts() {
  // The test stops runs from crossing suits: k = 6, value 7, may start 7-8-9, but k = 7 would need
  // the 1 of the next suit.
  uint64_t mask = 0;
  for (int k = 0; k < 32; ++k)
    if (k % 9 < 7) mask |= uint64_t{1} << k;
  return mask;
}

constexpr bool Is258(int value) { return value == 2 || value == 5 || value == 8; }

constexpr uint64_t EyeKinds258() {
  uint64_t mask = 0;
  for (int k = 0; k < MAX_INDEX; ++k)
    if (Is258(k % 9 + 1)) mask |= uint64_t{1} << k;
  return mask;
}

// The two shapes differ only in the eye mask: kAnyEye serves hands of one suit, kEye258 the
// ordinary win.
constexpr MeldShape kAnyEye{MAX_INDEX, RunStarts(), 0, KindMask(MAX_INDEX)};
constexpr MeldShape kEye258{MAX_INDEX, RunStarts(), 0, EyeKinds258()};

uint8_t SearchGangs(Counts counts, MeldList melds, tagGangInfo& info, uint8_t bit) {
  info = {};
  mahjong::ForEachGangTile<MAX_INDEX>(
      counts, melds,
      [&info](uint8_t tile) {
        // Further gang tiles are dropped once cbTiles is full, so cbCount stays within MAX_GANG.
        if (info.cbCount < MAX_GANG) info.cbTiles[info.cbCount++] = tile;
      },
      [](int) { return false; });
  return info.cbCount > 0 ? bit : ACT_NULL;
}

}  // namespace

int CGameRules::GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) {
  // ACT_GANG and ACT_FILL are named as the kinds that lay out four tiles.
  return mahjong::MeldTilesInClaimOrder(kind, centre, tiles, ACT_GANG, ACT_FILL);
}

uint8_t CGameRules::AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) {
  return SearchGangs(counts, melds, info, ACT_GANG);
}

uint8_t CGameRules::AnalyseFillTiles(Counts counts, MeldList melds, tagGangInfo& info) {
  return SearchGangs(counts, melds, info, ACT_FILL);
}

bool CGameRules::IsOneSuit(Counts counts, MeldList melds) {
  // The first held kind sets the suit, and both the other kinds and the melds are compared with
  // it; -1 means no tile has been seen yet.
  int color = -1;
  for (int k = 0; k < MAX_INDEX; ++k) {
    if (counts[k] == 0) continue;
    if (color < 0) color = k / 9;
    else if (k / 9 != color) return false;
  }
  for (const tagMeldItem& meld : melds)
    if (mahjong::TileColor(meld.cbCenterTile) != color) return false;
  return true;
}

bool CGameRules::IsAll258(Counts counts, MeldList melds) {
  for (int k = 0; k < MAX_INDEX; ++k)
    if (counts[k] != 0 && !Is258(k % 9 + 1)) return false;
  for (const tagMeldItem& meld : melds)
    if (!Is258(mahjong::TileValue(meld.cbCenterTile))) return false;
  return true;
}

bool CGameRules::AnalyseMelds(Counts counts, MeldList melds, AnalyseItemList& items) {
  return mahjong::AnalyseMeldsExhaustive(counts, RunStarts(), melds, items);
}

uint8_t CGameRules::AnalyseHu(Counts counts, MeldList melds, uint8_t tile, uint16_t rights, tagHuResult& result) {
  result = {};
  uint8_t hand[MAX_INDEX];
  std::copy(counts.begin(), counts.end(), hand);
  // Tile 0 means that counts already include the winning tile; any other tile is added to the
  // local copy, leaving the caller's counts alone.
  if (tile != 0) {
    const uint8_t index = TileToIndex(tile);
    // A count of 0xFF would wrap to 0 when raised, so it is refused together with tiles that have
    // no index.
    if (index == mahjong::INVALID_INDEX || hand[index] == 0xFF) return ACT_NULL;
    ++hand[index];
  }
  const Counts h(hand);
  uint16_t kind = 0;
  // Must come before the pairs test, which reads this bit to choose between HU_TRIPLE and
  // HU_DOUBLE.
  if (IsOneSuit(h, melds)) rights |= RIGHT_ONE_SUIT;
  // Four of a kind passes as two pairs, and a single meld rules the hand out. Seven pairs within
  // one suit give 0x500, over mixed suits 0x300.
  if (melds.empty() && std::all_of(h.begin(), h.end(), [](uint8_t c) { return c == 0 || c == 2 || c == 4; })) {
    rights |= RIGHT_SEVEN_PAIRS;
    kind = (rights & RIGHT_ONE_SUIT) ? HU_TRIPLE : HU_DOUBLE;
  }
  // Needs no melds or eye, so the shape search is skipped; it also raises seven pairs of mixed
  // suits from HU_DOUBLE to HU_TRIPLE.
  if (IsAll258(h, melds)) {
    kind = HU_TRIPLE;
    rights |= RIGHT_ALL_258;
  }
  if (kind < HU_DOUBLE) {
    // One suit lifts the limit on the eye: four runs with a pair of 1s win here, but in mixed
    // suits the same shape fails for want of a 2, 5 or 8 eye.
    if (rights & RIGHT_ONE_SUIT) {
      if (!CanFormMelds(h, kAnyEye, 0)) return ACT_NULL;
      kind = HU_DOUBLE;
    } else {
      if (!CanFormMelds(h, kEye258, 0)) return ACT_NULL;
      kind = HU_PLAIN;
      rights |= RIGHT_PLAIN;
    }
  }
  // Written only on a win; each earlier return leaves the result zeroed.
  result = {kind, rights, 0};
  return ACT_HU;
}

namespace {

// The ready search for one discard, every kind tried as the winning tile.
bool IsReadyAfterDiscard(Counts counts, MeldList melds, uint8_t discard, uint16_t rights) {
  // GetMeldTiles is handed over so that tiles lying in melds can be counted too. The lambda drops
  // the win details, since only whether the hand wins matters.
  return mahjong::IsReadyAfterDiscard<MAX_INDEX>(counts, melds, &CGameRules::GetMeldTiles, discard, MAX_INDEX,
                                                [&](Counts rest, uint8_t tile) {
                                                  tagHuResult result;
                                                  return CGameRules::AnalyseHu(rest, melds, tile, rights, result) !=
                                                         ACT_NULL;
                                                });
}

}  // namespace

uint8_t CGameRules::AnalyseListen(Counts counts, MeldList melds, uint16_t rights) {
  // Stops at the first discard that leaves the hand ready, so a hand that is not ready costs the
  // most.
  for (int k = 0; k < MAX_INDEX; ++k)
    if (IsReadyAfterDiscard(counts, melds, static_cast<uint8_t>(k), rights)) return ACT_LISTEN;
  return ACT_NULL;
}

bool CGameRules::DiscardKeepsReady(Counts counts, MeldList melds, uint8_t tile) {
  // Rights of 0 let the one-suit exception come from the tiles alone; a preset RIGHT_ONE_SUIT
  // would allow any eye.
  return IsReadyAfterDiscard(counts, melds, TileToIndex(tile), 0);
}

}  // namespace nesbet
