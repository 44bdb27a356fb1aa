// What the profile reader said on stderr about a profile it keeps unread
// (there but not a readable text file: the program runs on the defaults),
// for a program with a window to show the player. Leaves out profiles that
// read well.
#pragma once

#include <string>
#include <vector>

namespace wnd {

// Each notice once, said since the last call.
std::vector<std::string> TakeProfileNotices();

}  // namespace wnd
