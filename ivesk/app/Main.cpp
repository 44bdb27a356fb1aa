// The program's application object; the frame's main() runs it.
#include "ivesk/app/GameClientDlg.h"

ivesk::CGameClientApp theApp;
