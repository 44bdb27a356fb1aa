/*
 * Keeps a hand of tiles set flush right, with the current tile apart at the right edge, and
 * handles pointing, selecting and drawing. HitTest is the base for the mouse: it gives a slot
 * number, kCurrentSlot or kNoSlot, which UpdateHover keeps and ToggleSelection uses to flip a
 * raised flag. Draw lifts tiles that are hovered or flagged. HitTest and Draw must agree on where
 * a slot lies, or the wrong tile would rise.
 */
#include "mahjong/controls/HandTileControl.h"

#include "mahjong/controls/TileImages.h"

namespace mahjong {

// Alignment 0 puts the near edge on the point, 1 the middle and 2 the far edge: x 400 with width
// 300 gives a left of 400, 250 or 100. Other values leave that edge where it was.
void CHandTileControl::SetBenchmarkPos(int x, int y, int xAlign, int yAlign) {
  m_nAnchorX = x;
  m_nAnchorY = y;
  m_nXAlign = xAlign;
  m_nYAlign = yAlign;
  switch (xAlign) {
    case 0: m_nLeft = x; break;
    case 1: m_nLeft = x - m_nWidth / 2; break;
    case 2: m_nLeft = x - m_nWidth; break;
    default: break;
  }
  switch (yAlign) {
    case 0: m_nTop = y; break;
    case 1: m_nTop = y - m_nHeight / 2; break;
    case 2: m_nTop = y - m_nHeight; break;
    default: break;
  }
}

// A hand that is too long is refused before anything changes. Otherwise the new tiles all start
// unraised.
bool CHandTileControl::SetHandTiles(const BYTE tiles[], WORD count, BYTE currentTile) {
  if (count > kMaxTiles) return false;
  m_wHandCount = count;
  for (WORD i = 0; i < count; ++i) m_Slots[i] = Slot{0, tiles[i]};
  m_cbCurrentTile = currentTile;
  m_cbCurrentRaised = 0;
  return true;
}

bool CHandTileControl::SetCurrentTile(BYTE tile) {
  m_cbCurrentTile = tile;
  m_cbCurrentRaised = 0;
  return true;
}

BYTE CHandTileControl::GetHoverTile() const {
  if (m_wHoverIndex == kNoSlot || m_cbSelectable == 0) return 0;
  if (m_wHoverIndex == kCurrentSlot) return m_cbCurrentTile;
  return m_wHoverIndex < kMaxTiles ? m_Slots[m_wHoverIndex].tile : 0;
}

WORD CHandTileControl::HitTest(CPoint point) const {
  const int dx = point.x - m_nLeft;
  const int dy = point.y - m_nTop;
  const int slot = m_Layout.slotWidth;
  // The top strip of height raise is the room for lifted tiles and does not count as a hit.
  if (dx < 0 || dx > m_nWidth || dy < m_Layout.raise || dy > m_nHeight || slot <= 0) return kNoSlot;
  // Right of the hand only the last slot's width belongs to the current tile; the gap before it
  // hits nothing.
  if (dx >= kMaxTiles * slot) return m_cbCurrentTile != 0 && dx >= m_nWidth - slot ? kCurrentSlot : kNoSlot;
  // Adding the count allows for empty places on the left: with 10 tiles, place 2 gives 12 and no
  // slot, place 3 gives 13 and slot 0.
  const int k = dx / slot + m_wHandCount;
  return k >= 13 ? static_cast<WORD>(k - 13) : kNoSlot;
}

// The flag changed is only ever set to true, so the caller must clear it first. The result tells
// whether the point is on a tile, even when selecting is off.
bool CHandTileControl::UpdateHover(int x, int y, bool& changed) {
  const WORD slot = HitTest(CPoint(x, y));
  if (m_cbSelectable == 0 && m_wHoverIndex != kNoSlot) {
    changed = true;
    m_wHoverIndex = kNoSlot;
  }
  if (slot != m_wHoverIndex && m_cbSelectable == 1) {
    changed = true;
    m_wHoverIndex = slot;
    ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(m_Layout.cursor)));
  }
  return slot != kNoSlot;
}

void CHandTileControl::SetTingMarks(bool on, const BYTE kinds[27]) {
  m_dwTingMarks = on ? 1 : 0;
  // Turning the marks off, or passing no kinds, keeps the kinds stored before.
  if (on && kinds)
    for (int k = 0; k < kTingKinds; ++k) m_cbTingKinds[k] = kinds[k];
}

bool CHandTileControl::IsTingKind(BYTE tile) const {
  const int colour = tile >> 4, value = tile & 0x0F;
  if (colour > 2 || value < 1 || value > 9) return false;
  // Three colours of nine kinds lie one after another, so 0x25 is entry 2 * 9 + 5 - 1 = 22.
  return m_cbTingKinds[colour * 9 + value - 1] != 0;
}

// The slot must be kCurrentSlot or a valid index; callers sort out kNoSlot before this.
BYTE& CHandTileControl::SelectedFlag(WORD slot) {
  return slot == kCurrentSlot ? m_cbCurrentRaised : m_Slots[slot].raised;
}

bool CHandTileControl::ToggleSelection(int x, int y) {
  const WORD slot = HitTest(CPoint(x, y));
  if (slot == kNoSlot) return false;
  BYTE& flag = SelectedFlag(slot);
  flag = flag != 0 ? 0 : 1;
  return true;
}

// This only raises tiles; those already raised stay so until ClearSelection.
void CHandTileControl::SetSelection(const WORD slots[3]) {
  for (int i = 0; i < 3; ++i)
    if (slots[i] < kMaxTiles || slots[i] == kCurrentSlot) SelectedFlag(slots[i]) = 1;
}

void CHandTileControl::ClearSelection() {
  for (Slot& s : m_Slots) s.raised = 0;
  m_cbCurrentRaised = 0;
}

bool CHandTileControl::GetSelectedTiles(BYTE tiles[3]) {
  BYTE picked[kMaxTiles + 1] = {};
  int n = 0;
  if (m_cbCurrentRaised != 0 && m_cbCurrentTile != 0) picked[n++] = m_cbCurrentTile;
  for (WORD i = 0; i < m_wHandCount; ++i)
    if (m_Slots[i].raised != 0) picked[n++] = m_Slots[i].tile;
  // With fewer or more than three tiles picked, both the selection and the output stay untouched.
  if (n != 3) return false;
  if ((picked[0] >> 4) == (picked[1] >> 4) && (picked[1] >> 4) == (picked[2] >> 4)) {
    for (int i = 0; i < 3; ++i) tiles[i] = picked[i];
    return true;
  }
  // Three tiles of mixed colours are all lowered again and the output is zeroed, so the player
  // starts over.
  ClearSelection();
  for (int i = 0; i < 3; ++i) tiles[i] = 0;
  return false;
}

void CHandTileControl::DrawOne(CDC* dc, BYTE tile, int x, bool raised, bool wonStrip) {
  const int y = raised ? m_nTop : m_nTop + m_Layout.raise;
  const bool face = m_cbFaces == 1;
  // While the marks are on, a tile outside the stored kinds is taken from the other strip, the one
  // also used for a won hand.
  const bool marked = m_dwTingMarks != 0 && !IsTingKind(tile);
  CTileResource& res = g_TileResource;
  (wonStrip || marked ? res.m_WonHandStrip : res.m_HandStrip).DrawTile(dc, face ? tile : BYTE(0), x, y);
  // The mark goes with the laizi's face, never with a back.
  if (m_Layout.laiziMark && face && tile != 0 && tile == m_cbLaiziTile) {
    const CPoint at = CPoint(x, y) + m_Layout.markOffset;
    g_TileResource.m_Info.DrawImage(dc, at.x, at.y, m_Layout.markSize, m_Layout.markSize, m_Layout.markSource.x,
                                    m_Layout.markSource.y);
  }
}

void CHandTileControl::Draw(CDC* dc) {
  const int n = m_wHandCount, slot = m_Layout.slotWidth;
  for (int i = 0; i < n; ++i)
    DrawOne(dc, m_Slots[i].tile, m_nLeft + slot * (kMaxTiles - n + i), m_Slots[i].raised != 0 || m_wHoverIndex == i,
            m_cbWon != 0);
  // The current tile never takes the won strip from the win flag, only from a ting mark.
  if (m_cbCurrentTile != 0)
    DrawOne(dc, m_cbCurrentTile, m_nLeft + m_nWidth - slot, m_cbCurrentRaised != 0 || m_wHoverIndex == kCurrentSlot,
            false);
}

}  // namespace mahjong
