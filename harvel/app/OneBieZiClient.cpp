// Harvel's dialog, compiled once for the program and its tests.
#include "fenrow/app/GameClientDlgImpl.h"
#include "harvel/app/GameClientDlg.h"

template class fenrow::TGameClientDlg<harvel::OneBieZiBuild>;
