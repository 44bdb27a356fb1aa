// The three-jing build's dialog, compiled once for the program and its tests.
#include "fenrow/app/GameClientDlgImpl.h"

namespace fenrow {

template class TGameClientDlg<ThreeJingBuild>;

}  // namespace fenrow
