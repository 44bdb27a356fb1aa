// Ivesk's game dialog: the flower dialog compiled for MatchBuild.
#pragma once

#include "fenrow/app/GameClientDlg.h"
#include "ivesk/rules/Build.h"

extern template class fenrow::TGameClientDlg<ivesk::MatchBuild>;

namespace ivesk {

using CGameClientDlg = fenrow::TGameClientDlg<MatchBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace ivesk
