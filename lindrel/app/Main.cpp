// The program object; the frame's main() runs it.
#include "lindrel/app/GameClientApp.h"

lindrel::CGameClientApp theApp;
