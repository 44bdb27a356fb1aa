// The sound output the wrappers open: on the headless host, SDL's silent driver.
#pragma once

namespace common {

void SelectAudioDriverForHost();

}  // namespace common
