/*
 * Turns the collected load failures and profile notices into one verdict: a missing resource stops
 * the start with a reason, while unread settings only bring a warning.
 */
#include "platform/frame/StartCheck.h"

#include <vector>

#include "win/afxwin.h"
#include "win/host.h"
#include "win/profilenotice.h"
#include "win/resourcecheck.h"

namespace tableframe {

std::string CheckTableStart(CWnd* window) {
  const bool shown = window && window->GetSafeHwnd() && !wnd::GetHost().IsHeadless();
  if (std::vector<std::string> missing = wnd::ResourceFailures(); !missing.empty()) {
    std::string text = "The game cannot start: it cannot load";
    for (const std::string& m : missing) text += "\n  the " + m;
    if (shown) window->MessageBox(text.c_str(), "Error", MB_OK | MB_ICONERROR);
    // The message box lists every missing resource; the returned line names the first and adds
    // "(and more)" when there are others.
    return "cannot load the " + missing.front() + (missing.size() > 1 ? " (and more)" : "");
  }
  for (const std::string& notice : wnd::TakeProfileNotices()) {
    const std::string text = "The game's settings cannot be read, so it plays on its default settings:\n" + notice;
    if (shown) window->MessageBox(text.c_str(), "Settings", MB_OK | MB_ICONWARNING);
  }
  return "";
}

}  // namespace tableframe
