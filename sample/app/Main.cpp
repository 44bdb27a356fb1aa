// The sample client as a program: the frame's main() runs this application.
#include "sample/app/GameClientDlg.h"

sample::CGameClientApp theApp;
