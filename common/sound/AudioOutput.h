// The sound output the wrappers open: on the headless host, SDL's silent
// driver and no synthesiser.
#pragma once

namespace common {

void SelectAudioDriverForHost();

}  // namespace common
