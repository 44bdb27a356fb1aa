// Rules object of Lorrum, the second build of the wild-tile client: one win
// analysis per game type (1000 no laizi, 1001 up to four laizi, 1002 at most
// one laizi) and the gang search by game type.
#pragma once

#include "keswin/rules/GameRules.h"

namespace lorrum {

using keswin::Counts;
using keswin::MeldList;
using keswin::tagGangInfo;
using keswin::tagHuResult;

constexpr uint32_t GAME_TYPE_PLAIN = 1000;
constexpr uint32_t GAME_TYPE_LAIZI = 1001;
constexpr uint32_t GAME_TYPE_ONE_LAIZI = 1002;

class CGameRules : public keswin::CWildTileRules {
 public:
  CGameRules() : CWildTileRules(0) {}

  // The game type chosen at the table; it picks the gang search.
  void SetGameType(uint32_t type) { m_dwGameType = type; }
  uint32_t GetGameType() const { return m_dwGameType; }

  uint8_t AnalyseHuPlain(Counts counts, MeldList melds, uint8_t tile, uint32_t right, tagHuResult& result) const;
  uint8_t AnalyseHuLaizi(Counts counts, MeldList melds, uint8_t tile, uint32_t right, tagHuResult& result) const;
  uint8_t AnalyseHuOneLaizi(Counts counts, MeldList melds, uint8_t tile, uint32_t right, tagHuResult& result) const;
  // `laiziAside`: laizi out of play beyond the hand and the melds (keswin::AnalyseListenWith).
  uint8_t AnalyseListenPlain(Counts counts, MeldList melds, uint32_t right, int laiziAside = 0) const;
  uint8_t AnalyseListenLaizi(Counts counts, MeldList melds, uint32_t right, int laiziAside = 0) const;
  uint8_t AnalyseListenOneLaizi(Counts counts, MeldList melds, uint32_t right, int laiziAside = 0) const;

  // Exactly one laizi standing for any suit tile.
  bool AnalyseMeldsWithOneLaizi(Counts counts) const;

  uint8_t AnalyseGangTiles(Counts counts, MeldList melds, tagGangInfo& info) const;

 private:
  uint32_t m_dwGameType = GAME_TYPE_PLAIN;
};

}  // namespace lorrum
