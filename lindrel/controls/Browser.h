// Opens an address in the desktop's browser through the toolkit's opener
// (http and https only, one argument, no shell). Every failure is silent.
#pragma once

#include <string>

namespace lindrel {

void OpenBrowser(const std::string& address);

}  // namespace lindrel
