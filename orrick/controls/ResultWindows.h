// The windows that show a winning layout: CHuWindow offers the player the win
// the server found (six weaves and the pair, hu count and score; 胡 and 过
// buttons), CScoreWindow shows the result of a finished hand. Both are
// dragged by their body.
#pragma once

#include <cstdint>

#include "common/ui/ChoiceWindows.h"
#include "orrick/rules/CardRules.h"
#include "win/afxwin.h"
#include "zipai/controls/ResultWindows.h"

namespace orrick {

#pragma pack(push, 1)
// The result of a finished hand, as the dialog fills it.
struct tagScoreInfo {
  std::uint8_t cbFirstByte;     // from the end message of end kind 0; not drawn
  std::uint16_t wWinner;        // winning chair
  std::uint16_t wProvideUser;   // chair that played the winning card
  std::int64_t lTax;
  std::int64_t lScore[GAME_PLAYER];
  char szName[GAME_PLAYER][32];  // GBK text, zero-terminated unless it fills the field
  std::uint8_t cbScore;
  std::uint16_t wHuCount;
  std::uint8_t cbPairCards[2];
  std::uint8_t cbWeaveCount;    // 6 for a win, 0 otherwise
  tagWeaveItem WeaveItems[MAX_WEAVE];
};
#pragma pack(pop)
static_assert(sizeof(tagScoreInfo) == 1 + 2 + 2 + 8 + 24 + 96 + 1 + 2 + 2 + 1 + 60);

// The family's result window over this game's record (352 x 368).
class CScoreWindow : public zipai::TResultWindow<tagScoreInfo> {
 public:
  // Hu value the pair column shows: the hu count less the weaves' hu.
  int PairHuCount() const;
  void DrawResult(CDC* dc) override;
};

class CHuWindow : public common::COfferWindowBase {
 public:
  static constexpr UINT kHuButton = 202;
  static constexpr UINT kPassButton = 203;

  CHuWindow();
  void ShowHuOffer(const BYTE cards[MAX_WEAVE][MAX_WEAVE_CARDS], const BYTE counts[MAX_WEAVE], const BYTE pair[2],
                   std::uint16_t huCount, BYTE score);
  // (cards of the six weaves + 2 + 8) x 15.
  int LayoutWidth() const override;

  void OnPaint() override;

 private:
  BYTE m_cbCounts[MAX_WEAVE] = {};
  BYTE m_cbCards[MAX_WEAVE][MAX_WEAVE_CARDS] = {};
  BYTE m_cbPair[2] = {};
  std::uint16_t m_wHuCount = 0;
  BYTE m_cbScore = 0;
};

}  // namespace orrick
