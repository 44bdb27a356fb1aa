// The program's application object; the frame's main() runs it.
#include "pendry/app/GameClientDlg.h"

pendry::CGameClientApp theApp;
