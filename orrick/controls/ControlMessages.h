// The messages the character-card controls send, by their names in the
// clients' table of message ids (common/ui/Messages.h), and the resources
// they share.
#pragma once

#include "common/ui/Messages.h"
#include "win/afxwin.h"

namespace orrick {

using namespace common::messages::orrick;

inline constexpr UINT IDC_HAND_CURSOR = 149;  // over a card or a claim row

}  // namespace orrick
