// Ivesk's dialog, compiled once for the program and its tests.
#include "fenrow/app/GameClientDlgImpl.h"
#include "ivesk/app/GameClientDlg.h"

template class fenrow::TGameClientDlg<ivesk::MatchBuild>;
