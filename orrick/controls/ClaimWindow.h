// The claim window: one row per weave the player may make with the card just
// played or drawn (对, 吃, 开毛), or one row per kind held four times (毛); a
// click on a row answers through the dialog, the pass button declines. The
// win button stays disabled: wins come through the win-offer window.
#pragma once

#include "common/ui/ChoiceWindows.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"
#include "zipai/controls/ResultWindows.h"

namespace orrick {

class CClaimWindow : public common::CClaimWindowBase {
 public:
  static constexpr int kRowHeight = 55;
  // Kinds a hand of at most 21 cards can hold four times.
  static constexpr int kMaxMaoRows = 5;
  static constexpr UINT kWinButton = zipai::kClaimWinButton;
  static constexpr UINT kPassButton = zipai::kClaimPassButton;

  CClaimWindow();

  // Offers of `card`: the bits 0x20, 0x08 and 0x02 of `mask`, one row each.
  void ShowClaimChoices(BYTE card, BYTE mask);
  // The kinds held four times, one row each; kinds past five are not kept.
  void ShowMaoChoices(const BYTE* cards, BYTE count);

  bool RowAnswer(int row, BYTE* action, BYTE* card) const override;
  // The cards a row shows and its label cell; 0 cards for no such row.
  int RowCards(int row, BYTE cards[4], int* labelCell) const;

  int OnCreate(LPCREATESTRUCT cs) override;

 protected:
  void DrawRow(CDC* dc, int row, int top) override;

 private:
  BYTE m_cbMask = 0;
  BYTE m_cbCard = 0;
  BYTE m_cbFourCards[kMaxMaoRows] = {};
  CSkinImage m_ImageLabels;
};

}  // namespace orrick
