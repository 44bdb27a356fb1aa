// Choosing the backend at start-up: SDL when a display can be had, headless
// otherwise or when asked (--headless).

#include "platform/host/Hosts.h"

#include <memory>

#include "platform/host/SdlHost.h"

namespace host {

namespace {
std::unique_ptr<wnd::Host> g_installed;
}

wnd::Host& InstallDefaultHost(bool forceHeadless) {
  std::unique_ptr<wnd::Host> chosen;
  if (!forceHeadless) chosen = SdlHost::Open();
  if (!chosen) chosen = std::make_unique<HeadlessHost>();
  wnd::SetHost(chosen.get());
  g_installed = std::move(chosen);
  return *g_installed;
}

HeadlessHost* Headless() { return dynamic_cast<HeadlessHost*>(&wnd::GetHost()); }

}  // namespace host
