// A shared library of ours for the LoadLibrary test.
extern "C" __attribute__((visibility("default"))) int WndTestAnswer() { return 42; }
