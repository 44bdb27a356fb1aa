// The claim window: one row per weave the player may make of another seat's
// card (对, 开招, 团圆) or declare from his hand (藏, fours and fives); a click
// on a row answers through the dialog, the pass button declines.
#pragma once

#include "common/ui/ChoiceWindows.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace fenrow {

// Kinds offered as fours or fives: a count and up to nine cards, each with
// the number of bie-zi cards that complete that row.
struct tagClaimKindList {
  BYTE cbCount;
  BYTE cbCards[9];
  BYTE cbBieZi[9] = {};
};

class CClaimWindow : public common::CClaimWindowBase {
 public:
  static constexpr int kRowHeight = 56;
  static constexpr int kMaxListRows = 9;
  static constexpr UINT kWinButton = 100;
  static constexpr UINT kPassButton = 101;

  CClaimWindow();

  // Claims of `card` (flags 0x01, 0x02, 0x04); jing counts per odd kind 一 三 五 七 九.
  void ShowClaimChoices(BYTE card, BYTE flags, const BYTE jingCounts[5]);
  // Declarations from the hand (flags 0x10 fours, 0x20 fives). A four row of
  // an odd kind shows the player's jing count of it; a five row two jing
  // copies, or with `heldJingInFives` the player's count as well.
  void ShowCangChoices(BYTE card, BYTE flags, const tagClaimKindList& fours, const tagClaimKindList& fives,
                       const BYTE jingCounts[5], bool heldJingInFives = false);

  bool RowAnswer(int row, BYTE* action, BYTE* card) const override;
  // Bie-zi cards of a row (0 for claims and for no such row).
  BYTE RowBieZi(int row) const;
  // A click first lets the window be moved by its body, and a declaration
  // row answers with its bie-zi count: lParam (count << 16) | card.
  void SetBieZiInAnswer(bool on) { m_bBieZiInAnswer = on; }
  void OnLButtonDown(UINT flags, CPoint point) override;

  int OnCreate(LPCREATESTRUCT cs) override;

 protected:
  void DrawRow(CDC* dc, int row, int top) override;

 private:
  struct KindRows {
    BYTE cards[kMaxListRows];
    BYTE jing[kMaxListRows];
    BYTE bieZi[kMaxListRows];
    BYTE count;
  };
  void ResetRows(BYTE card, BYTE flags);
  // Draws one row of `cards` cards: its `bieZi` bie-zi cards first, then
  // copies of `card`, the first `jing` of them from the jing strip.
  void DrawCards(CDC* dc, int row, int top, BYTE card, int cards, BYTE jing, BYTE bieZi, int nameCell,
                 int frameHeight);

  BYTE m_cbActionFlags = 0;
  BYTE m_cbCard = 0;
  CSkinImage m_ImageNames;
  KindRows m_Fours = {};
  KindRows m_Fives = {};
  BYTE m_cbClaimJing[3] = {};  // 对, 开招, 团圆
  bool m_bBieZiInAnswer = false;
};

}  // namespace fenrow
