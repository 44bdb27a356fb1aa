// The program's application object; the frame's main() runs it.
#include "sotterby/app/GameClientDlg.h"

sotterby::CGameClientApp theApp;
