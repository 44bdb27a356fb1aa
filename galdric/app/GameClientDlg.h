// Galdric's game dialog: the flower dialog compiled for FiveJingBuild.
#pragma once

#include "fenrow/app/GameClientDlg.h"
#include "galdric/rules/Build.h"

extern template class fenrow::TGameClientDlg<galdric::FiveJingBuild>;

namespace galdric {

using CGameClientDlg = fenrow::TGameClientDlg<FiveJingBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace galdric
