// The player's own concealed hand: up to 13 tiles in a row and, apart at the
// right end, the tile just drawn. Not a window: the view places it, paints it
// into its back buffer and asks it which tile the mouse is over. Its slot
// width, size, rise, cursor and laizi mark come from the tile table. Tiles
// may be selected (three to give away), and the hand drawn in the won style or
// with the tiles whose discard keeps it ready standing out.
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
  // Faces (true) or backs for every tile of the hand.
  void SetDisplayFaces(bool faces) { m_cbFaces = faces ? 1 : 0; }
  // The hovered tile byte; 0 when none or when the hand is not selectable.
  BYTE GetHoverTile() const;
  // The whole hand from the won strip.
  void SetWonFlag(bool won) { m_cbWon = won ? 1 : 0; }
  // With marks on, the tiles of kinds not flagged in `kinds` (by suit kind
  // index) come from the won strip; `kinds` is read only when turning on.
  void SetTingMarks(bool on, const BYTE kinds[27]);
  bool IsTingKind(BYTE tile) const;
  // Flips the selection of the tile under the point; false when none is there.
  bool ToggleSelection(int x, int y);
  // Selects the three slots (13: the current tile); others are ignored.
  void SetSelection(const WORD slots[3]);
  void ClearSelection();
  // The selected tiles, the current tile first: true for exactly three of one
  // suit. Three of mixed suits clear every selection and zero `tiles`; any
  // other number changes nothing.
  bool GetSelectedTiles(BYTE tiles[3]);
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

  static constexpr int kTingKinds = 27;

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
  BYTE m_cbWon = 0;
  DWORD m_dwTingMarks = 0;
  BYTE m_cbTingKinds[kTingKinds] = {};

 private:
  void DrawOne(CDC* dc, BYTE tile, int x, bool raised, bool wonStrip);
  BYTE& SelectedFlag(WORD slot);
  HandLayout m_Layout;
};

}  // namespace mahjong
