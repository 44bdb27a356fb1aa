// The program's application object; the frame's main() runs it.
#include "harvel/app/GameClientDlg.h"

harvel::CGameClientApp theApp;
