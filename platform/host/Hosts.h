// Picks and installs the backend a program runs on: SDL when a display is
// there (DISPLAY or WAYLAND_DISPLAY set and SDL video starts), headless
// otherwise or when asked.
#pragma once

#include "platform/host/HeadlessHost.h"

namespace host {

// Installs the chosen backend (kept for the life of the program) and returns it.
wnd::Host& InstallDefaultHost(bool forceHeadless);
// The headless backend when it is the one installed, else null.
HeadlessHost* Headless();

}  // namespace host
