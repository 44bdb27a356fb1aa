// The program's application object; the frame's main() runs it.
#include "mabrel/app/GameClientDlg.h"

mabrel::CGameClientApp theApp;
