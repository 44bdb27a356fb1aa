/*
 * Decides whether a hand wins, is ready or can lay a gang, and counts the tiles left to wait for.
 * AnalyseHu is the core: both ready searches try tiles against it one by one, on copies of the
 * hand. FindWinningTiles sets the flags and clears the counts, so it has to run before
 * CountRemainingTiles, which reads those flags and fills the counts.
 */
#include "morvane/rules/GameRules.h"

#include <algorithm>

namespace morvane {

namespace {

constexpr mahjong::MeldShape kShape{MAX_INDEX, mahjong::SuitRunStarts(), 0, mahjong::KindMask(MAX_INDEX)};

}  // namespace

int CGameRules::GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) {
  return mahjong::MeldTilesInClaimOrder(kind, centre, tiles, ACT_FILL, ACT_GANG);
}

bool CGameRules::HasMissingSuit(Counts counts, MeldList melds) {
  bool held[3] = {};
  for (int k = 0; k < MAX_INDEX; ++k)
    if (counts[k] != 0) held[k / 9] = true;
  for (const tagMeldItem& meld : melds) {
    const uint8_t tile = meld.cbCenterTile;
    // Tiles 1 to 9 are the first suit and 17 to 25 the second; any other value falls to the third.
    // A centre of 18 marks the second suit.
    held[tile < 10 ? 0 : (tile >= 17 && tile <= 25) ? 1 : 2] = true;
  }
  return !(held[0] && held[1] && held[2]);
}

uint8_t CGameRules::AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) {
  info = {};
  mahjong::ForEachGangTile<MAX_INDEX>(
      counts, melds,
      [&info](uint8_t tile) {
        // Candidates past the fourth are dropped, since cbTiles has no room for them.
        if (info.cbCount < MAX_GANG) info.cbTiles[info.cbCount++] = tile;
      },
      [](int) { return false; });
  return info.cbCount > 0 ? ACT_GANG : ACT_NULL;
}

bool CGameRules::AnalyseMelds(Counts counts, MeldList melds, AnalyseItemList& items) {
  return mahjong::AnalyseMeldsExhaustive(counts, mahjong::SuitRunStarts(), melds, items);
}

// Tile 0 judges the hand as it stands. Any other tile is added first, so one that brings in the
// third suit gives ACT_NULL.
uint8_t CGameRules::AnalyseHu(Counts counts, MeldList melds, uint8_t tile) {
  uint8_t hand[MAX_INDEX];
  std::copy(counts.begin(), counts.end(), hand);
  if (tile != 0) {
    const uint8_t index = TileToIndex(tile);
    // A count of 0xFF would wrap to 0 on the increment below.
    if (index == mahjong::INVALID_INDEX || hand[index] == 0xFF) return ACT_NULL;
    ++hand[index];
  }
  if (!HasMissingSuit(hand, melds)) return ACT_NULL;
  return mahjong::CanFormMelds(hand, kShape, 0) ? ACT_HU : ACT_NULL;
}

namespace {

// Copies of kind k in the hand and the own melds: four leave no tile to win on.
int OwnCopies(Counts counts, MeldList melds, int k) {
  int n = counts[k];
  for (const tagMeldItem& meld : melds) {
    if (CGameRules::TileToIndex(meld.cbCenterTile) != k) continue;
    // A peng with the fourth tile in hand gives 3 + 1 = 4, which rules that kind out as a wait.
    n += meld.cbKind == ACT_PENG ? 3 : (meld.cbKind & (ACT_GANG | ACT_FILL)) ? 4 : 0;
  }
  return n;
}

}  // namespace

bool CGameRules::FindWinningTiles(Counts counts, MeldList melds, tagReadyTipInfo& tips) {
  bool any = false;
  for (int k = 0; k < MAX_INDEX; ++k) {
    tips.cbFlags[k] = OwnCopies(counts, melds, k) < 4 &&
                      AnalyseHu(counts, melds, IndexToTile(static_cast<uint8_t>(k))) != ACT_NULL;
    tips.lRemaining[k] = 0;
    any |= tips.cbFlags[k] != 0;
  }
  return any;
}

bool CGameRules::FindReadyDiscards(Counts counts, MeldList melds, std::span<uint8_t, MAX_INDEX> flags) {
  uint8_t copy[MAX_INDEX];
  std::copy(counts.begin(), counts.end(), copy);
  bool any = false;
  for (int k = 0; k < MAX_INDEX; ++k) {
    flags[k] = 0;
    if (copy[k] == 0) continue;
    --copy[k];
    // One winning tile is enough to flag the discard, so the search stops there.
    for (int t = 0; t < MAX_INDEX && !flags[k]; ++t)
      flags[k] = OwnCopies(Counts(copy), melds, t) < 4 &&
                 AnalyseHu(Counts(copy), melds, IndexToTile(static_cast<uint8_t>(t))) != ACT_NULL;
    ++copy[k];
    any |= flags[k] != 0;
  }
  return any;
}

void CGameRules::CountRemainingTiles(Counts counts, const tagMeldItem (&melds)[GAME_PLAYER][MAX_WEAVE],
                                     const uint8_t (&meldCounts)[GAME_PLAYER], tagReadyTipInfo& tips,
                                     const uint8_t (&discardCounts)[GAME_PLAYER],
                                     const uint8_t (&discards)[GAME_PLAYER][MAX_DISCARD]) {
  for (int k = 0; k < MAX_INDEX; ++k) {
    if (tips.cbFlags[k] != 1) continue;
    const uint8_t tile = IndexToTile(static_cast<uint8_t>(k));
    int seen = 0, exposed = 0;
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
      const int discarded = std::min<int>(discardCounts[chair], MAX_DISCARD);
      seen += static_cast<int>(std::count(discards[chair], discards[chair] + discarded, tile));
      const int laid = std::min<int>(meldCounts[chair], MAX_WEAVE);
      for (int i = 0; i < laid; ++i) {
        if (melds[chair][i].cbCenterTile != tile) continue;
        // Set rather than added, because the four tiles of a kind cannot make two such melds.
        if (melds[chair][i].cbKind == ACT_PENG) exposed = 3;
        else if (melds[chair][i].cbKind == ACT_GANG) exposed = 4;
      }
    }
    // With one tile held, two discarded and no meld, 4 - 0 - 1 - 2 leaves 1.
    tips.lRemaining[k] = 4 - exposed - counts[k] - seen;
  }
}

}  // namespace morvane
