// The program's application object; the frame's main() runs it.
#include "fenrow/app/GameClientDlg.h"

fenrow::CGameClientApp theApp;
