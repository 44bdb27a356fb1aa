// A table in the middle of a hand for the view's tests and benchmark: walls
// part taken, twelve discards and a meld per seat, two more melds (one a
// concealed gang of another seat), the opponents' hands, the own hand with a
// drawn tile, the exchanged tiles and the last discard shown large.
#pragma once

#include "morvane/app/GameClientView.h"

namespace morvane::test {

inline void FillMidHand(CGameClientView& view) {
  for (int s = 0; s < kViewSeats; ++s) {
    view.m_WallTiles[s].SetTakenCounts(static_cast<WORD>(4 + s), static_cast<WORD>(s), 28);
    for (int i = 0; i < 12; ++i)
      view.m_DiscardTiles[s].AddTile(static_cast<BYTE>(0x01 + (i + s) % 9 + 0x10 * ((i + s) % 3)));
    const BYTE peng[3] = {static_cast<BYTE>(0x13 + s), static_cast<BYTE>(0x13 + s), static_cast<BYTE>(0x13 + s)};
    view.m_MeldTiles[s][0].SetTiles(peng, 3);
  }
  const BYTE gang[4] = {0x27, 0x27, 0x27, 0x27};
  view.m_MeldTiles[0][1].SetTiles(gang, 4);
  view.m_MeldTiles[0][1].m_cbBacks = 1;
  view.m_MeldTiles[0][1].m_cbFaces = 0;
  view.m_MeldTiles[2][1].SetTiles(gang, 4);
  for (WORD s : {0, 1, 3}) view.OpponentOf(s)->SetTileCount(10, s == 1 ? 1 : 0);
  const BYTE hand[10] = {0x01, 0x02, 0x03, 0x05, 0x05, 0x11, 0x12, 0x13, 0x18, 0x19};
  view.m_HandControl.SetHandTiles(hand, 10, 0x06);
  view.m_HandControl.m_cbFaces = 1;
  view.m_HandControl.m_cbSelectable = 1;
  const BYTE given[3] = {0x21, 0x23, 0x29};
  view.m_OwnExchange.SetTiles(given, 3);
  view.SetBankerUser(2);
  view.SetCurrentUser(1);
  view.SetOutTileInfo(3, 0x17);
  view.SetDiscardArrow(3);
  view.SetBaseScore(10);
  view.SetExchangeDirection(3);
  view.SetTingAvailable(1);
}

}  // namespace morvane::test
