// Mabrel's claim window is the family's (mahjong/controls/ClaimWindow.h) on
// Mabrel's tile table: chi, peng and up to six gang rows, win and pass.
#pragma once

#include "mahjong/controls/ClaimWindow.h"
#include "mabrel/rules/GameRules.h"

namespace mabrel {

using mahjong::CClaimWindow;

// Fills the window with an offer: at most six gang rows, whatever count the
// record carries.
inline void SetClaimOffer(CClaimWindow& window, BYTE tile, BYTE actionMask, const tagGangInfo& gang) {
  const int count = gang.cbCount < MAX_GANG ? gang.cbCount : MAX_GANG;
  window.SetControlInfo(tile, actionMask, gang.cbTiles, count);
}

}  // namespace mabrel
