// The claim window: one row per chi, peng and gang the player may take, with
// the tiles the meld would hold, and the win, ready and give-up buttons. A
// click posts the choice to the game dialog; the dialog hides the window.
// Its pictures, rows, buttons and messages come from the tile table.
#pragma once

#include <type_traits>

#include "mahjong/controls/TileTable.h"
#include "platform/skin/SkinButton.h"
#include "platform/skin/SkinImage.h"
#include "win/afxwin.h"

namespace mahjong {

class CClaimWindow : public CWnd {
 public:
  static constexpr BYTE kNoRow = 0xFF;
  // Gang rows the window can hold; a table may keep fewer (maxGangRows).
  static constexpr int kMaxGangRows = 6;

  explicit CClaimWindow(const TileTable& table) : m_Layout(table.claim) {}

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Fills the window with an offer and shows it, from a gang record with a
  // count, its tiles and the laizi and pi gang tiles; a count larger than the
  // record's array is cut there.
  template <class GangRecord>
  void SetControlInfo(BYTE tile, BYTE actionMask, const GangRecord& gangInfo) {
    constexpr int kRecordTiles = static_cast<int>(std::extent_v<decltype(GangRecord::cbTiles)>);
    const int gangs = gangInfo.cbCount < kRecordTiles ? gangInfo.cbCount : kRecordTiles;
    SetControlInfo(tile, actionMask, gangInfo.cbTiles, gangs, gangInfo.cbLaiziTile, gangInfo.cbPiTile);
  }
  // The same from a list of gang tiles (the laizi and pi gangs named apart);
  // rows past the table's gang rows are left out.
  void SetControlInfo(BYTE tile, BYTE actionMask, const BYTE gangTiles[], int gangCount, BYTE laiziGang = 0,
                      BYTE piGang = 0);
  // The window's bottom-right corner in the view.
  void SetBenchmarkPos(int x, int y);
  // The ready button on or off until the next offer sets it by its mask.
  void EnableListen(bool enable);
  void RectifyControl();

  BYTE GetRowCount() const { return m_cbRowCount; }
  BYTE GetHoverRow() const { return m_cbHoverRow; }
  const ClaimLayout& Layout() const { return m_Layout; }

  int OnCreate(LPCREATESTRUCT cs) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

 private:
  int ChiPengRows() const;
  void PlaceButton(CSkinButton& button, const ClaimButton& spec, int x, int y);

  ClaimLayout m_Layout;

  BYTE m_cbActionMask = 0;
  BYTE m_cbTile = 0;
  BYTE m_cbGangTiles[kMaxGangRows] = {};
  BYTE m_cbLaiziGangTile = 0;
  BYTE m_cbPiGangTile = 0;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  BYTE m_cbRowCount = 0;
  BYTE m_cbHoverRow = kNoRow;
  CSkinButton m_btWin;
  CSkinButton m_btListen;
  CSkinButton m_btGiveUp;
  CSkinImage m_ImageTop;
  CSkinImage m_ImageMiddle;
  CSkinImage m_ImageBottom;
  CSkinImage m_ImageLabels;
};

}  // namespace mahjong
