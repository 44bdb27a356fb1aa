// Cobrine's dialog, compiled once for the program and its tests.
#include "cobrine/app/GameClientDlg.h"
#include "fenrow/app/GameClientDlgImpl.h"

template class fenrow::TGameClientDlg<cobrine::TwoBieZiBuild>;
