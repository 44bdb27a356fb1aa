/*
 * Copies up to three tiles and paints them in a row from either strip. SetTiles replaces only the
 * leading slots, while both draw methods paint all three, so earlier values can still show.
 */
#include "morvane/controls/ExchangeTiles.h"

#include "mahjong/controls/TileImages.h"

namespace morvane {

bool CExchangeTiles::SetTiles(const BYTE tiles[], WORD count) {
  if (count > kTiles) return false;
  for (WORD i = 0; i < count; ++i) m_cbTiles[i] = tiles[i];
  return true;
}

void CExchangeTiles::Draw(CDC* dc) {
  for (int i = 0; i < kTiles; ++i)
    mahjong::g_TileResource.m_SmallStrip.DrawTile(dc, m_cbTiles[i], m_nXPos + kSmallStep * i, m_nYPos);
}

void CExchangeTiles::DrawAt(CDC* dc, int x, int y) {
  for (int i = 0; i < kTiles; ++i) mahjong::g_TileResource.m_OwnStrip.DrawTile(dc, m_cbTiles[i], x + kOwnStep * i, y);
}

}  // namespace morvane
