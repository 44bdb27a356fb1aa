// MIDI streams on the toolkit's virtual clock: a toolkit thread wakes the
// streams at their due times, so a headless host's RunFor plays the music and
// waits for it like any other thread of the program.
#pragma once

namespace common {

// Puts new MIDI streams on the toolkit's clock when the host runs on virtual
// time and no other stream clock was chosen.
void UseToolkitClockForStreams();

}  // namespace common
