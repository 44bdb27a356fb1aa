// The entry of every client program: the application object the client
// defines runs through the frame.
#include "platform/frame/GameFrameApp.h"

int main(int argc, char** argv) { return CGameFrameApp::Main(argc, argv); }
