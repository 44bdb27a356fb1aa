// The claim window: one row per weave the player may make of another seat's
// card (对, 开招, 团圆) or declare from his hand (藏, fours and fives); a click
// on a row answers through the dialog, the pass button declines.
#pragma once

#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace fenrow {

// Kinds offered as fours or fives: a count and up to nine cards, each with
// a flag set when the bie-zi card completes that row.
struct tagClaimKindList {
  BYTE cbCount;
  BYTE cbCards[9];
  BYTE cbBieZi[9] = {};
};

class CClaimWindow : public CWnd {
 public:
  static constexpr int kWidth = 173;
  static constexpr int kRowHeight = 56;
  static constexpr int kMaxListRows = 9;
  static constexpr UINT kWinButton = 100;
  static constexpr UINT kPassButton = 101;
  static constexpr BYTE kNoRow = 255;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The window's bottom-right corner in the view.
  void SetBenchmarkPos(int x, int y);
  // Claims of `card` (flags 0x01, 0x02, 0x04); jing counts per odd kind 一 三 五 七 九.
  void ShowClaimChoices(BYTE card, BYTE flags, const BYTE jingCounts[5]);
  // Declarations from the hand (flags 0x10 fours, 0x20 fives).
  void ShowCangChoices(BYTE card, BYTE flags, const tagClaimKindList& fours, const tagClaimKindList& fives,
                       const BYTE jingCounts[5]);
  void RecalcLayout();

  BYTE GetRowCount() const { return m_cbRowCount; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  // The answer of a row (action and card); false for no such row.
  bool RowAnswer(int row, BYTE* action, BYTE* card) const;

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;
  const MessageMap* GetMessageMap() const override;

 private:
  struct KindRows {
    BYTE cards[kMaxListRows];
    BYTE jing[kMaxListRows];
    BYTE bieZi[kMaxListRows];
    BYTE count;
  };
  void ResetRows(BYTE card, BYTE flags);
  void ShowRows();
  void OnWin();
  void OnPass();
  // Draws one row of `cards` cards: the bie-zi card first when `bieZi`, then
  // copies of `card`, the first `jing` of them from the jing strip.
  void DrawRow(CDC* dc, int row, BYTE card, int cards, BYTE jing, BYTE bieZi, int nameCell, int frameHeight);

  BYTE m_cbActionFlags = 0;
  BYTE m_cbCard = 0;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BYTE m_cbRowCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  CSkinButton m_btWin;
  CSkinButton m_btPass;
  CSkinImage m_ImageTop;
  CSkinImage m_ImageMiddle;
  CSkinImage m_ImageBottom;
  CSkinImage m_ImageNames;
  KindRows m_Fours = {};
  KindRows m_Fives = {};
  BYTE m_cbClaimJing[3] = {};  // 对, 开招, 团圆
};

}  // namespace fenrow
