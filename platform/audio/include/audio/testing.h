// Fault injection for tests of code above the WinMM stand-in.
#pragma once

namespace audio {

// The next `count` calls of midiStreamOut fail with MMSYSERR_NOMEM.
void FailNextMidiStreamOuts(int count);

}  // namespace audio
