// The messages the flower controls and view send, by their names in the
// clients' table of message ids (common/ui/Messages.h).
#pragma once

#include "common/ui/Messages.h"

namespace fenrow {

using namespace common::messages::fenrow;

}  // namespace fenrow
