// Harvel's game dialog: the flower dialog compiled for OneBieZiBuild.
#pragma once

#include "fenrow/app/GameClientDlg.h"
#include "harvel/app/BieZiHand.h"
#include "harvel/rules/Build.h"

extern template class fenrow::TGameClientDlg<harvel::OneBieZiBuild>;

namespace harvel {

using CGameClientDlg = fenrow::TGameClientDlg<OneBieZiBuild>;
using CGameClientApp = common::TGameClientApp<CGameClientDlg>;

}  // namespace harvel
