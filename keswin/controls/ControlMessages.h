// The messages the wild-tile windows send to the game dialog, by their names
// in the clients' table of message ids (common/ui/Messages.h).
#pragma once

#include "common/ui/Messages.h"

namespace keswin {

using namespace common::messages::keswin;

}  // namespace keswin
