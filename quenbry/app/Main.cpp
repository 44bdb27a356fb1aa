// The program's application object; the frame's main() runs it.
#include "quenbry/app/GameClientDlg.h"

quenbry::CGameClientApp theApp;
