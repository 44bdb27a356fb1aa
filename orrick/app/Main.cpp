// The program's application object; the frame's main() runs it.
#include "orrick/app/GameClientDlg.h"

orrick::CGameClientApp theApp;
