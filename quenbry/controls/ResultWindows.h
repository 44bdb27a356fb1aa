// The windows of a hand's end: CHuWindow offers the player the win the
// server found (eight groups of cards, the hu count or special hand and the
// score; 胡 and 弃 buttons), CScoreWindow shows the settlement (scores, the
// winner's weaves with their labels, hu values and gun marks, the game type
// with its gun total, or the reasons of a 笑胡). Both are dragged by their
// body.
#pragma once

#include <cstdint>

#include "common/ui/ChoiceWindows.h"
#include "quenbry/rules/GameRules.h"
#include "win/afxwin.h"
#include "zipai/controls/ResultWindows.h"

namespace quenbry {

inline constexpr int kHuGroups = 8;

#pragma pack(push, 1)
// The result of a finished hand or a 笑胡 report, as the dialog fills it.
struct tagScoreInfo {
  std::uint8_t cbKind;            // not drawn
  std::uint16_t wWinner;          // 0-2; 5 reports a 笑胡; anything else: nobody
  std::uint16_t wLaughChair;
  std::uint16_t wGameType;        // 1 to 4
  std::int64_t lServiceFee;
  std::int64_t lScore[GAME_PLAYER];
  char szName[GAME_PLAYER][32];   // GBK text, zero-terminated unless it fills the field
  std::uint8_t cbWinScore;
  std::uint16_t wHuCount;         // or a special hand, 100 to 102
  std::uint8_t cbGunCount[8];     // by card value - 1
  std::uint8_t cbReserved[4];
  std::uint8_t cbWeaveCount;      // 0 to 10
  tagWeaveItem WeaveItems[MAX_WEAVE];
  std::uint8_t cbLaughReason;     // 1 to 4
};
#pragma pack(pop)
static_assert(sizeof(tagScoreInfo) == 1 + 2 + 2 + 2 + 8 + 24 + 96 + 1 + 2 + 8 + 4 + 1 + 200 + 1);

// Texts the windows show, for the painters and tests.
// The name of a special hand (100 to 102), nullptr for a hu count.
const char* SpecialHandName(unsigned special);
// A weave's label in the result; nullptr for none.
const char* WeaveLabel(const tagWeaveItem& weave);
// The reason line of a 笑胡; nullptr for an unknown reason.
const char* LaughReasonText(unsigned reason);

// The family's result window over this game's record (372 x 428).
class CScoreWindow : public zipai::TResultWindow<tagScoreInfo> {
 public:
  void DrawResult(CDC* dc) override;
};

class CHuWindow : public common::COfferWindowBase {
 public:
  static constexpr UINT kHuButton = 202;
  static constexpr UINT kPassButton = 203;

  CHuWindow();
  void ShowHuOffer(const BYTE cards[kHuGroups][MAX_WEAVE_CARDS], const BYTE counts[kHuGroups], BYTE special,
                   BYTE score);
  // 13 x cards + 120.
  int LayoutWidth() const override;
  // The text under the cards: the special hand's name or "胡数:N胡".
  CString HuText() const;

  void OnPaint() override;

 private:
  BYTE m_cbCounts[kHuGroups] = {};
  BYTE m_cbCards[kHuGroups][MAX_WEAVE_CARDS] = {};
  BYTE m_cbSpecial = 0;
  BYTE m_cbScore = 0;
};

}  // namespace quenbry
