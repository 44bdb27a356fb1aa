// The program: the frame's main() runs the one application object.
#include "pallowe/app/GameClientDlg.h"

pallowe::CGameClientApp theApp;
