// The program's application object; the frame's main() runs it.
#include "joskar/app/GameClientDlg.h"

joskar::CGameClientApp theApp;
