// The SDL2 backend: each top-level window is a real window showing its
// surface through the window's frame buffer; SDL mouse, keyboard, text and quit
// events become window input; the screen size comes from the display; the
// clock is the wall clock. Leaves out high-DPI scaling and several displays.
#pragma once

#include <map>
#include <memory>

#include "win/host.h"

namespace host {

class SdlHost : public wnd::Host {
 public:
  // Null when SDL video cannot start (no display).
  static std::unique_ptr<SdlHost> Open();
  ~SdlHost() override;

  const char* Name() const override { return "sdl"; }
  bool IsHeadless() const override { return false; }
  void CreateTopLevel(HWND hwnd, const RECT& rect, const char* title) override;
  void DestroyTopLevel(HWND hwnd) override;
  void ShowTopLevel(HWND hwnd, bool show) override;
  void MoveTopLevel(HWND hwnd, const RECT& rect) override;
  void SetTitle(HWND hwnd, const char* title) override;
  void Present(HWND hwnd, const gdi::Surface& surface, const RECT& changed) override;
  SIZE ScreenSize() const override;
  RECT WorkArea() const override;
  bool PollEvent(wnd::HostEvent* event) override;
  void WaitForEvent(int timeoutMs) override;
  void Wake() override;
  std::uint64_t NowMs() const override;
  bool IsVirtualTime() const override { return false; }
  void SetCursorShape(std::uintptr_t cursorId) override;
  void SetCursorVisible(bool visible) override;
  void OpenUrl(const std::string& url) override;

  // The SDL window id showing `hwnd` (0 if none), for tests that push events.
  std::uint32_t SdlWindowId(HWND hwnd) const;

 private:
  SdlHost();
  struct Window;
  std::map<HWND, std::unique_ptr<Window>> m_windows;
  std::uint64_t m_start = 0;
};

}  // namespace host
