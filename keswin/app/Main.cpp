// The program's application object; the frame's main() runs it.
#include "keswin/app/GameClientDlg.h"

keswin::CGameClientApp theApp;
