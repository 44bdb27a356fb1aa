// Keswin's dialog, compiled once for the program and its tests.
#include "keswin/app/GameClientDlgImpl.h"

namespace keswin {

template class TGameClientDlg<KeswinBuild>;

}  // namespace keswin
