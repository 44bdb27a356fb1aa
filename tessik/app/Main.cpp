// The program: the frame's main() runs the one application object.
#include "tessik/app/GameClientDlg.h"

tessik::CGameClientApp theApp;
