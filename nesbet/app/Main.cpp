// The program's application object; the frame's main() runs it.
#include "nesbet/app/GameClientDlg.h"

nesbet::CGameClientApp theApp;
