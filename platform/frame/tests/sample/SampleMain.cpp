// The sample client as a program: the frame's main() runs this application.
#include "platform/frame/tests/sample/SampleClient.h"

sample::CGameClientApp theApp;
