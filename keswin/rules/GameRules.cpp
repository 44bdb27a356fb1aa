/*
 * Decides from tile counts and exposed melds whether a mahjong hand with wild tiles wins, is ready
 * or can declare a gang. AnalyseHu adds the winning tile to a copy of the counts, tries the
 * winning patterns in a fixed order and reports the first that fits. The ready analyses run that
 * same win test over possible discards and winning tiles. Results depend on the stored laizi and
 * pi tiles, so both must be set for the hand before it is analysed.
 */
#include "keswin/rules/GameRules.h"

#include <algorithm>

namespace keswin {

namespace {

// The third field is 0 here, so no kind can be filled by a wild tile and a laizi counts as its own
// face.
constexpr MeldShape kPlainShape{MAX_INDEX, SuitRunStarts(), 0, KindMask(MAX_INDEX)};
// The laizi stand in for suit tiles only.
constexpr MeldShape kWildShape{MAX_INDEX, SuitRunStarts(), KindMask(SUIT_INDEX), KindMask(MAX_INDEX)};

bool Is258(int value) { return value == 2 || value == 5 || value == 8; }

// Suit kinds left unpaired once pairs and fours are taken out, the laizi's
// kind left out.
int UnpairedSuitKinds(Counts counts, uint8_t laiziIndex) {
  // A count of 1 or 3 leaves one tile over, while 2 and 4 leave none: counts of 1, 3, 4 and 2 give
  // 2 unpaired kinds.
  int unpaired = 0;
  for (int k = 0; k < SUIT_INDEX; ++k) {
    if (k == laiziIndex) continue;
    int c = counts[k];
    if (c == 4) c = 0;
    else if (c == 2 || c == 3) c -= 2;
    if (c != 0) ++unpaired;
  }
  return unpaired;
}

int SumOf(Counts counts) {
  int sum = 0;
  for (uint8_t c : counts) sum += c;
  return sum;
}

}  // namespace

uint8_t CWildTileRules::NextTile(uint8_t tile) {
  if (TileColor(tile) < 3 && TileValue(tile) == 9) return static_cast<uint8_t>(tile - 8);
  return static_cast<uint8_t>(tile + 1);
}

int CWildTileRules::GetMeldTiles(uint8_t kind, uint8_t centre, std::span<uint8_t, 4> tiles) const {
  const auto t = [centre](int delta) { return static_cast<uint8_t>(centre + delta); };
  switch (kind) {
    case ACT_CHI_LEFT: tiles[0] = t(0), tiles[1] = t(1), tiles[2] = t(2); return 3;
    case ACT_CHI_CENTER: tiles[0] = t(0), tiles[1] = t(-1), tiles[2] = t(1); return 3;
    case ACT_CHI_RIGHT: tiles[0] = t(0), tiles[1] = t(-1), tiles[2] = t(-2); return 3;
    case ACT_PENG: tiles[0] = tiles[1] = tiles[2] = centre; return 3;
    case ACT_GANG: {
      // The laizi is tested before the pi tile, so a tile set as both gives 1. Entries past the
      // returned count stay unwritten.
      const int n = IsSet(m_cbLaiziTile) && centre == m_cbLaiziTile ? 1
                    : IsSet(m_cbPiTile) && centre == m_cbPiTile     ? 3
                                                                    : 4;
      for (int i = 0; i < n; ++i) tiles[i] = centre;
      return n;
    }
    default: return 0;
  }
}

int CWildTileRules::GetLaiziCount(Counts counts) const {
  const uint8_t index = LaiziIndex();
  return index == INVALID_INDEX ? 0 : counts[index];
}

bool CWildTileRules::AnalyseMelds(Counts counts, MeldList melds, AnalyseItemList& items) const {
  return AnalyseMeldsExhaustive(counts, SuitRunStarts(), melds, items);
}

bool CWildTileRules::AnalyseMeldsWithLaizi(Counts counts) const {
  const int laizi = GetLaiziCount(counts);
  // False without a laizi even when the hand is complete by itself; that case needs
  // DecomposesWithMeld.
  if (laizi == 0 || laizi > 4) return false;
  uint8_t copy[MAX_INDEX];
  std::copy(counts.begin(), counts.end(), copy);
  // The laizi leave the counts and go in as a number instead, or each would be used twice, as a
  // tile and as a wild.
  copy[LaiziIndex()] = 0;
  return CanFormMelds(copy, kWildShape, laizi);
}

bool CWildTileRules::DecomposesWithMeld(Counts counts, MeldList melds) {
  if (!CanFormMelds(counts, kPlainShape, 0)) return false;
  // Melds in hand once the pair is taken off: 14 tiles give (14 - 2) / 3 = 4, a lone pair gives 0.
  return ItemHasMeld(melds, (SumOf(counts) - 2) / 3);
}

bool CWildTileRules::AddTile(Counts counts, uint8_t tile, uint8_t (&out)[MAX_INDEX]) {
  std::copy(counts.begin(), counts.end(), out);
  // Tile 0 adds nothing, so the counts are judged as they stand.
  if (tile == 0) return true;
  const uint8_t index = TileToIndex(tile);
  // A count of 0xFF would wrap to 0 on the increment, so it is refused.
  if (index == INVALID_INDEX || out[index] == 0xFF) return false;
  ++out[index];
  return true;
}

void CWildTileRules::AppendGangs(Counts counts, MeldList melds, bool excludeSpecialPengs, bool skipSpecialFours,
                                 tagGangInfo& info) const {
  const uint8_t laizi = LaiziIndex(), pi = PiIndex();
  const bool fourSkip = skipSpecialFours, pengSkip = excludeSpecialPengs;
  ForEachGangTile<MAX_INDEX>(
      counts, melds, [&info](uint8_t tile) { AppendGang(info, tile); },
      [&](int k) {
        const bool special = k == laizi || k == pi;
        // One filter serves both searches: a count of 4 means a concealed gang, another count a
        // peng to upgrade. A laizi held once beside its exposed peng is therefore ruled by
        // excludeSpecialPengs.
        return special && (counts[k] == 4 ? fourSkip : pengSkip);
      });
}

uint8_t CGameRules::AnalyseHu(Counts counts, MeldList melds, uint8_t tile, uint32_t right, tagHuResult& result) const {
  result = {};
  uint8_t hand[MAX_INDEX];
  if (!AddTile(counts, tile, hand)) return ACT_NULL;
  const Counts h(hand);
  const int laizi = GetLaiziCount(h);
  // Four laizi win whatever the other tiles are; those only decide the grade. This returns before
  // the pattern checks, so the kind stays HU_PLAIN and no one-suit right is added.
  if (laizi == 4) {
    result = {HU_PLAIN, right, AnalyseMeldsWithLaizi(h) ? GRADE_HARD : GRADE_SOFT};
    return ACT_HU;
  }
  const bool oneSuit = IsOneSuit(h, melds);
  if (oneSuit) right |= RIGHT_ONE_SUIT;
  // From here the order sets the reported kind: a hand that is both seven pairs and one suit
  // reports HU_SEVEN_PAIRS, with the suit kept only as a right.
  if (IsSevenPairs(h, melds)) {
    result = {HU_SEVEN_PAIRS, right, SevenPairsGrade(h, m_cbLaiziTile)};
    return ACT_HU;
  }
  if (IsAll258(h, melds)) {
    result = {HU_ALL_258, right, laizi != 0 ? GRADE_SOFT : GRADE_HARD};
    return ACT_HU;
  }
  const uint32_t kind = oneSuit ? HU_ONE_SUIT : HU_PLAIN;
  // Tried before the wild search, so a hand whose laizi fit as their own face is graded hard.
  if (DecomposesWithMeld(h, melds)) {
    result = {kind, right, GRADE_HARD};
    return ACT_HU;
  }
  if (laizi > 0 && AnalyseMeldsWithLaizi(h)) {
    result = {kind, right, GRADE_SOFT};
    return ACT_HU;
  }
  return ACT_NULL;
}

uint8_t CGameRules::AnalyseHuNoPi(Counts counts, MeldList melds, uint8_t tile, uint32_t right,
                                  tagHuResult& result) const {
  const uint8_t pi = PiIndex();
  // Looks at the counts before the winning tile is added, so winning on the pi tile itself is not
  // barred. The result is cleared here because AnalyseHu is not reached.
  if (pi != INVALID_INDEX && counts[pi] > 0) {
    result = {};
    return ACT_NULL;
  }
  return AnalyseHu(counts, melds, tile, right, result);
}

uint8_t CGameRules::AnalyseListen(Counts counts, MeldList melds, uint32_t right, int laiziAside) const {
  return AnalyseListenWith(*this, &CGameRules::AnalyseHu, counts, melds, right, laiziAside);
}

uint8_t CGameRules::AnalyseListenNoPi(Counts counts, MeldList melds, uint32_t right, int laiziAside) const {
  return AnalyseListenWith(*this, &CGameRules::AnalyseHuNoPi, counts, melds, right, laiziAside);
}

uint8_t CGameRules::AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) const {
  info = {};
  // Pengs of the laizi or pi tile are not upgraded, but four of either in hand still make a gang.
  AppendGangs(counts, melds, true, false, info);
  return info.cbCount > 0 ? ACT_GANG : ACT_NULL;
}

bool CGameRules::IsOneSuit(Counts counts, MeldList melds) const {
  const uint8_t laizi = LaiziIndex();
  int color = -1;
  for (int k = 0; k < MAX_INDEX; ++k) {
    if (counts[k] == 0 || k == laizi) continue;
    if (color < 0) {
      // Index 12 gives colour 1 and moves k to 17, so the search resumes at 18, where a further
      // tile other than the laizi fails the hand.
      color = k / 9;
      k = color * 9 + 8;  // the rest of this colour may hold anything
    } else {
      return false;
    }
  }
  for (const tagMeldItem& meld : melds)
    if (TileColor(meld.cbCenterTile) != color) return false;
  return true;
}

// Needs no decomposition: the values alone decide, and one chi among the melds rules it out. Index
// 13 has value 13 % 9 + 1 = 5 and passes.
bool CGameRules::IsAll258(Counts counts, MeldList melds) const {
  for (const tagMeldItem& meld : melds)
    if ((meld.cbKind != ACT_PENG && meld.cbKind != ACT_GANG) || !Is258(TileValue(meld.cbCenterTile))) return false;
  const uint8_t laizi = LaiziIndex();
  for (int k = 0; k < SUIT_INDEX; ++k)
    if (counts[k] != 0 && k != laizi && !Is258(k % 9 + 1)) return false;
  return true;
}

bool CGameRules::IsSevenPairs(Counts counts, MeldList melds) const {
  if (!melds.empty()) return false;
  if (GetLaiziCount(counts) > 0) return IsSevenPairsWithLaizi(counts, m_cbLaiziTile);
  // Four of a kind count as two pairs.
  return std::all_of(counts.begin(), counts.end(), [](uint8_t c) { return c == 0 || c == 2 || c == 4; });
}

bool CGameRules::IsSevenPairsWithLaizi(Counts counts, uint8_t laizi) const {
  const uint8_t index = IsSet(laizi) ? TileToIndex(laizi) : INVALID_INDEX;
  if (index == INVALID_INDEX || counts[index] == 0) return false;
  // Each unpaired kind takes one laizi: two singles need two, and a third laizi without a partner
  // would not be enough for three.
  return counts[index] >= UnpairedSuitKinds(counts, index);
}

uint32_t CGameRules::SevenPairsGrade(Counts counts, uint8_t laizi) const {
  const uint8_t index = IsSet(laizi) ? TileToIndex(laizi) : INVALID_INDEX;
  // Hard when the other suit tiles pair up unaided: six pairs and two laizi are hard, five pairs,
  // two singles and two laizi are soft.
  return UnpairedSuitKinds(counts, index) == 0 ? GRADE_HARD : GRADE_SOFT;
}

}  // namespace keswin
