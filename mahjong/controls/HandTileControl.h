// The player's own concealed hand: up to 13 tiles in a row and, apart at the
// right end, the tile just drawn. Not a window: the view places it, paints it
// into its back buffer and asks it which tile the mouse is over. Its slot
// width, size, rise, cursor and laizi mark come from the tile table.
#pragma once

#include "mahjong/controls/TileTable.h"
#include "win/afxwin.h"

namespace mahjong {

class CHandTileControl {
 public:
  static constexpr WORD kMaxTiles = 13;
  static constexpr WORD kNoSlot = 0xFFFF;
  static constexpr WORD kCurrentSlot = 13;
  explicit CHandTileControl(const TileTable& table)
      : m_nWidth(table.hand.width), m_nHeight(table.hand.height), m_Layout(table.hand) {}
  virtual ~CHandTileControl() = default;

  // Alignments: 0 left/top, 1 centre/middle, 2 right/bottom.
  void SetBenchmarkPos(int x, int y, int xAlign, int yAlign);
  // False, with nothing changed, when count is above 13.
  bool SetHandTiles(const BYTE tiles[], WORD count, BYTE currentTile);
  bool SetCurrentTile(BYTE tile);
  // The hovered tile byte; 0 when none.
  BYTE GetHoverTile() const;
  // Slot under `point`: 0-12 a hand tile, 13 the current tile, 0xFFFF none.
  WORD HitTest(CPoint point) const;
  // Follows the mouse; `changed` is set when the hovered slot changed.
  // Returns whether the point is over a tile.
  bool UpdateHover(int x, int y, bool& changed);
  void Draw(CDC* dc);

  struct Slot {
    BYTE raised = 0;
    BYTE tile = 0;
  };

  BYTE m_cbLaiziTile = 0xFF;
  BYTE m_cbReserved = 0;
  BYTE m_cbSelectable = 0;
  BYTE m_cbFaces = 0;
  int m_nAnchorX = 0;
  int m_nAnchorY = 0;
  int m_nXAlign = 1;
  int m_nYAlign = 1;
  WORD m_wHandCount = 0;
  WORD m_wHoverIndex = kNoSlot;
  BYTE m_cbCurrentRaised = 0;
  BYTE m_cbCurrentTile = 0;
  Slot m_Slots[kMaxTiles];
  int m_nWidth;
  int m_nHeight;
  int m_nLeft = 0;
  int m_nTop = 0;

 private:
  void DrawOne(CDC* dc, BYTE tile, int x, bool raised);
  HandLayout m_Layout;
};

}  // namespace mahjong
