// Quenbry's claim window: one row for each operation the player may make on
// the offered card (对, 吃 with its stored choice, 招 with its stored
// choice), or the one row of a 挎 choice. A click on a row answers through
// the dialog; an offer the player must answer leaves the pass button
// disabled. The stored 挎, 招 and 吃 choices stay until the next of their
// kind is shown.
#pragma once

#include "common/ui/ChoiceWindows.h"
#include "platform/skin/SkinImage.h"
#include "quenbry/rules/GameRules.h"
#include "win/afxwin.h"
#include "zipai/controls/ResultWindows.h"

namespace quenbry {

class CClaimWindow : public common::CClaimWindowBase {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kRowHeight = 55;
  static constexpr UINT kWinButton = zipai::kClaimWinButton;
  static constexpr UINT kPassButton = zipai::kClaimPassButton;

  CClaimWindow();

  // The offers of `card` among the bits 0x02 (对), 0x04 (吃), 0x01 (招).
  void ShowClaimChoices(BYTE card, std::uint16_t mask);
  void ShowKuaOption(const tagKuaOption& option);
  void ShowZhaoOption(const tagZhaoOption& option);
  void ShowChiOption(const tagChiOption& option);

  bool RowAnswer(int row, BYTE* action, BYTE* card) const override;
  // The cards a row shows (up to nine) and its label cell; 0 for no row.
  int RowCards(int row, BYTE cards[9], int* labelCell) const;
  std::uint16_t GetMask() const { return m_wMask; }

  int OnCreate(LPCREATESTRUCT cs) override;

 protected:
  void DrawRow(CDC* dc, int row, int top) override;

 private:
  // The bit row `row` shows; 0 for no such row.
  std::uint16_t RowBit(int row) const;
  void Show(BYTE rows, bool passEnabled);

  std::uint16_t m_wMask = 0;
  BYTE m_cbCard = 0;
  BYTE m_cbKuaCards[9] = {};
  std::uint16_t m_wKuaAction = 0;
  BYTE m_cbZhaoCards[9] = {};
  BYTE m_cbChiCards[6] = {};
  BYTE m_cbChiReply = 0;
  CSkinImage m_ImageLabels;
};

}  // namespace quenbry
