// A sound library of the wrong version, for the loader's test.
extern "C" __attribute__((visibility("default"))) unsigned BASS_GetVersion() { return 0x02040000; }
