// Pictures a program asked for and could not load: each is named on stderr
// when it first fails and kept, so that the program can say it cannot play.
// Leaves out sounds and fonts.
#pragma once

#include <string>
#include <vector>

namespace wnd {

// `what` names the picture and why ("picture USER_FRAME: not found").
void NoteResourceFailure(const std::string& what);
// Every failure noted since the last clear, in order, each once.
std::vector<std::string> ResourceFailures();
void ClearResourceFailures();

}  // namespace wnd
