// Morvane's claim window is the family's (mahjong/controls/ClaimWindow.h) on
// Morvane's tile table: peng and gang rows, the win and give-up buttons.
#pragma once

#include "mahjong/controls/ClaimWindow.h"
#include "morvane/rules/GameRules.h"

namespace morvane {

using mahjong::CClaimWindow;

// Fills the window with an offer: at most four gang rows, whatever count the
// record carries.
inline void SetClaimOffer(CClaimWindow& window, BYTE tile, BYTE actionMask, const tagGangInfo& gang) {
  const int count = gang.cbCount < MAX_GANG ? gang.cbCount : MAX_GANG;
  window.SetControlInfo(tile, actionMask, gang.cbTiles, count);
}

}  // namespace morvane
