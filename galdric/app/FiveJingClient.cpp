// Galdric's dialog, compiled once for the program and its tests.
#include "fenrow/app/GameClientDlgImpl.h"
#include "galdric/app/GameClientDlg.h"

template class fenrow::TGameClientDlg<galdric::FiveJingBuild>;
