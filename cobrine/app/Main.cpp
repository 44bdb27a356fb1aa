// The program's application object; the frame's main() runs it.
#include "cobrine/app/GameClientDlg.h"

cobrine::CGameClientApp theApp;
