// The button handlers of this client that other clients' windows use as
// their own: the win button of the win-offer and claim windows, and the view
// button that sends WM_USER+102 (Orrick's second game-type button, other
// clients' trustee button).
#pragma once

namespace orrick {

// Posts IDM_OPERATE (ACT_HU, 0) to the main window.
void OnWinButton();
// Sends WM_USER+102 (0, 0) to the main window and waits for it.
void OnButtonTrustee();

}  // namespace orrick
