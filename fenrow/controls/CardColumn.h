// The player's hand columns: up to nine own-hand cards stacked top down in
// the kind order of the build, over the card clients' shared column (hover,
// right-click play and dragging live in common/ui/CardColumn.h). Left out:
// how the dialog fills the columns from a hand.
#pragma once

#include <cstdint>

#include "common/ui/CardColumn.h"
#include "fenrow/rules/GameRules.h"
#include "win/afxwin.h"

namespace fenrow {

// What a build changes in a column: the kind order of its cards, a card a
// right click never plays (the bie-zi card, which only moves by dragging),
// whether a played card stays until the server confirms it, and whether the
// view hears of mouse moves only over a card.
struct ColumnRules {
  std::uint8_t (*cardToIndex)(std::uint8_t card);
  BYTE keptCard;  // 0: none
  bool playKeepsCard = false;
  bool hoverOnlyOverCard = false;

  template <class Build>
  static constexpr ColumnRules For() {
    return {&TGameRules<Build>::CardToIndex, Build::kBieZiCards > 0 ? BIE_ZI_CARD : BYTE{0},
            Build::kPlayConfirmedByServer, Build::kHoverOnlyOverCard};
  }
};

// The flower hand column: up to nine cards, drawn from the hand strips (the
// jing strip for a jing card).
class CCardColumn : public common::CCardColumnBase {
 public:
  static constexpr int kMaxCards = 9;
  static constexpr UINT kCardCursor = 148;  // over a card that may be dragged

  explicit CCardColumn(const ColumnRules& rules = ColumnRules::For<ThreeJingBuild>());
  // The view sets its build's rules before it creates the column.
  void SetRules(const ColumnRules& rules) { m_Rules = rules; }

  BYTE CountKind(BYTE kindIndex) const;
  void SetSelectable(BYTE selectable) { SetHighlight(selectable != 0); }
  void SetPlayAllowed(BYTE allowed) { m_cbPlayFlag = allowed; }
  void SetShown(BYTE shown) { m_cbShowFlag = shown; }
  void SetDragAllowed(BYTE allowed) { m_cbCursorFlag = allowed; }
  BYTE IsPlayAllowed() const { return m_cbPlayFlag; }
  BYTE IsSelectable() const { return IsHighlighted() ? 1 : 0; }

  void DrawCard(CDC* dc, BYTE card, int x, int y) const override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;

 protected:
  BYTE KindOf(BYTE card) const override { return m_Rules.cardToIndex(card); }
  bool MayPlay(BYTE card) const override { return m_Rules.keptCard == 0 || card != m_Rules.keptCard; }

 private:
  ColumnRules m_Rules;
};

// The drag of a card between columns, as every card client has it.
using common::CCardDragData;
using common::CHandColumnDrag;

}  // namespace fenrow
