// A table in the middle of a hand, for the view's pictures and benchmark:
// walls partly taken, discards, melds, hands, the out tile, the die gone.
#pragma once

#include "mabrel/app/GameClientView.h"

namespace mabrel::test {

inline void FillMidHand(CGameClientView& view) {
  const BYTE tiles[22] = {0x01, 0x12, 0x23, 0x31, 0x05, 0x16, 0x27, 0x33, 0x09, 0x11, 0x22,
                          0x34, 0x04, 0x15, 0x26, 0x37, 0x07, 0x18, 0x29, 0x32, 0x03, 0x14};
  for (int s = 0; s < kViewSeats; ++s) {
    view.m_WallTiles[s].SetTakenCounts(static_cast<WORD>(3 + 5 * s), static_cast<WORD>(s % 2 ? 6 : 8), 34);
    for (int i = 0; i < 11 + 2 * s; ++i) view.m_DiscardTiles[s].AddTile(tiles[(i + 3 * s) % 22]);
    const BYTE peng[3] = {tiles[s], tiles[s], tiles[s]};
    const BYTE gang[4] = {tiles[5 + s], tiles[5 + s], tiles[5 + s], tiles[5 + s]};
    view.m_MeldTiles[s][0].SetTiles(peng, 3);
    view.m_MeldTiles[s][1].SetTiles(gang, 4);
  }
  view.m_MeldTiles[0][1].m_cbFaces = 0;  // another seat's concealed gang
  for (WORD seat : {0, 1, 3}) view.OpponentOf(seat)->SetTileCount(7, seat == 1);
  const BYTE hand[7] = {0x02, 0x03, 0x04, 0x17, 0x17, 0x28, 0x29};
  view.m_HandControl.SetHandTiles(hand, 7, 0x35);
  view.m_HandControl.m_cbFaces = 1;
  view.m_HandControl.m_cbSelectable = 1;
  view.SetOutCardInfo(0, 0x26);
  view.SetDiscardMark(1);
  view.SetPromptFlags(true, false);
}

}  // namespace mabrel::test
