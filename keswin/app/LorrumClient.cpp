// Lorrum's dialog, compiled once for its program (lorrum/) and the tests.
#include "keswin/app/GameClientDlgImpl.h"

namespace keswin {

template class TGameClientDlg<LorrumBuild>;

}  // namespace keswin
