/*
 * Judges wins, ready hands and gangs for three game types, each with its own treatment of the
 * laizi. The caller picks the win or ready method that suits the game type, as only
 * AnalyseGangTiles reads the stored one. Each win method works on a copy of the counts with the
 * winning tile added, and its ready counterpart repeats that test over discards and winning tiles.
 */
#include "keswin/rules/LorrumRules.h"

#include <algorithm>

namespace lorrum {

using namespace keswin;

namespace {

constexpr MeldShape kOneWildShape{MAX_INDEX, SuitRunStarts(), KindMask(SUIT_INDEX), KindMask(MAX_INDEX)};

}  // namespace

uint8_t CGameRules::AnalyseHuPlain(Counts counts, MeldList melds, uint8_t tile, uint32_t right,
                                   tagHuResult& result) const {
  result = {};
  uint8_t hand[MAX_INDEX];
  // The laizi count is not consulted, so a laizi tile would serve only as its own face.
  if (!AddTile(counts, tile, hand) || !DecomposesWithMeld(hand, melds)) return ACT_NULL;
  result = {HU_PLAIN, right, GRADE_HARD};
  return ACT_HU;
}

uint8_t CGameRules::AnalyseHuLaizi(Counts counts, MeldList melds, uint8_t tile, uint32_t right,
                                   tagHuResult& result) const {
  result = {};
  uint8_t hand[MAX_INDEX];
  if (!AddTile(counts, tile, hand)) return ACT_NULL;
  const int laizi = GetLaiziCount(hand);
  // Four laizi win outright and count as hard without a look at the other tiles.
  if (laizi == 4 || DecomposesWithMeld(hand, melds)) {
    result = {HU_PLAIN, right, GRADE_HARD};
    return ACT_HU;
  }
  if (laizi > 0 && AnalyseMeldsWithLaizi(hand)) {
    result = {HU_PLAIN, right, GRADE_SOFT};
    return ACT_HU;
  }
  return ACT_NULL;
}

uint8_t CGameRules::AnalyseHuOneLaizi(Counts counts, MeldList melds, uint8_t tile, uint32_t right,
                                      tagHuResult& result) const {
  result = {};
  uint8_t hand[MAX_INDEX];
  if (!AddTile(counts, tile, hand)) return ACT_NULL;
  const int laizi = GetLaiziCount(hand);
  // Counted after the winning tile is added and before the natural test: drawing a second laizi
  // gives no win, even if the pair would complete the hand.
  if (laizi >= 2) return ACT_NULL;
  if (DecomposesWithMeld(hand, melds)) {
    result = {HU_PLAIN, right, GRADE_HARD};
    return ACT_HU;
  }
  if (laizi == 1 && AnalyseMeldsWithOneLaizi(hand)) {
    result = {HU_PLAIN, right, GRADE_SOFT};
    return ACT_HU;
  }
  return ACT_NULL;
}

bool CGameRules::AnalyseMeldsWithOneLaizi(Counts counts) const {
  // A count of 1 also proves that LaiziIndex is valid for the write below.
  if (GetLaiziCount(counts) != 1) return false;
  uint8_t copy[MAX_INDEX];
  std::copy(counts.begin(), counts.end(), copy);
  copy[LaiziIndex()] = 0;
  return CanFormMelds(copy, kOneWildShape, 1);
}

uint8_t CGameRules::AnalyseListenPlain(Counts counts, MeldList melds, uint32_t right, int laiziAside) const {
  return AnalyseListenWith(*this, &CGameRules::AnalyseHuPlain, counts, melds, right, laiziAside);
}

uint8_t CGameRules::AnalyseListenLaizi(Counts counts, MeldList melds, uint32_t right, int laiziAside) const {
  return AnalyseListenWith(*this, &CGameRules::AnalyseHuLaizi, counts, melds, right, laiziAside);
}

// Since two laizi never win, a hand holding two is ready only by discarding one of them.
uint8_t CGameRules::AnalyseListenOneLaizi(Counts counts, MeldList melds, uint32_t right, int laiziAside) const {
  return AnalyseListenWith(*this, &CGameRules::AnalyseHuOneLaizi, counts, melds, right, laiziAside);
}

uint8_t CGameRules::AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) const {
  info = {};
  if (m_dwGameType == GAME_TYPE_ONE_LAIZI) {
    const uint8_t laizi = LaiziIndex(), pi = PiIndex();
    // One laizi or three pi tiles make a gang here, matching the tile counts GetMeldTiles gives.
    // They go in first, so the limit of MAX_GANG cannot crowd them out.
    if (laizi != INVALID_INDEX && counts[laizi] >= 1) {
      AppendGang(info, m_cbLaiziTile);
      info.cbLaiziTile = m_cbLaiziTile;
    }
    if (pi != INVALID_INDEX && counts[pi] == 3) {
      AppendGang(info, m_cbPiTile);
      info.cbPiTile = m_cbPiTile;
    }
    // Both filters are on, or a laizi held four times would be listed a second time.
    AppendGangs(counts, melds, true, true, info);
  } else {
    // Game type 1000 has neither laizi nor pi: nothing is left out.
    const bool special = m_dwGameType == GAME_TYPE_LAIZI;
    AppendGangs(counts, melds, special, false, info);
  }
  return info.cbCount > 0 ? ACT_GANG : ACT_NULL;
}

}  // namespace lorrum
