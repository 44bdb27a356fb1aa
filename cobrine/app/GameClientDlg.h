// Cobrine's game dialog: the flower dialog compiled for TwoBieZiBuild.
#pragma once

#include "cobrine/app/BieZiHand.h"
#include "cobrine/rules/Build.h"
#include "fenrow/app/GameClientDlg.h"

extern template class fenrow::TGameClientDlg<cobrine::TwoBieZiBuild>;

namespace cobrine {

using CGameClientDlg = fenrow::TGameClientDlg<TwoBieZiBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace cobrine
