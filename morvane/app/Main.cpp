// The program's application object; the frame's main() runs it.
#include "morvane/app/GameClientDlg.h"

morvane::CGameClientApp theApp;
