// What a table application checks once its window is up and before the
// table starts: the pictures it could not load (the program cannot play)
// and a profile left unread (it plays on the defaults). Said on stderr by
// the caller and, in a window, in a message box. Leaves out the loading.
#pragma once

#include <string>

class CWnd;

namespace tableframe {

// Empty when the table can start; otherwise the failure to report. Each
// profile notice is shown once in a window (headless runs have them on
// stderr only, where the profile reader put them).
std::string CheckTableStart(CWnd* window);

}  // namespace tableframe
