/*
 * Turns two button clicks into main-window messages, one queued and one handled before the call
 * returns.
 */
#include "orrick/controls/ButtonHandlers.h"

#include "common/ui/WindowHelp.h"
#include "orrick/controls/ControlMessages.h"
#include "orrick/rules/CardRules.h"

namespace orrick {

void OnWinButton() { common::PostToMainWindow(IDM_OPERATE, ACT_HU, 0); }

void OnButtonTrustee() { common::SendToMainWindow(IDM_GAME_TYPE_B); }

}  // namespace orrick
