// The program's application object; the frame's main() runs it.
#include "galdric/app/GameClientDlg.h"

galdric::CGameClientApp theApp;
