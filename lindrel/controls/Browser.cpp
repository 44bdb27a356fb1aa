// The browser opener on the toolkit's ShellExecute.

#include "lindrel/controls/Browser.h"

#include "win/winbase.h"
#include "win/winuser.h"

namespace lindrel {

void OpenBrowser(const std::string& address) {
  if (address.empty()) return;
  ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace lindrel
