// The program's application object; the frame's main() runs it.
#include "rivvel/app/GameClientDlg.h"

rivvel::CGameClientApp theApp;
