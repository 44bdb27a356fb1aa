// The program: the frame's main() runs the one application object.
#include "ardlow/app/GameClientDlg.h"

ardlow::CGameClientApp theApp;
