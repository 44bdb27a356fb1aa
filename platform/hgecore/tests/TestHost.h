// A minimal host for engine tests: no display, a virtual clock the test
// moves, message boxes recorded and answered with their default.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "win/host.h"
#include "win/winuser.h"

namespace hgetest {

class TestHost : public wnd::Host {
 public:
  TestHost() { wnd::SetHost(this); }
  ~TestHost() override { wnd::SetHost(nullptr); }

  const char* Name() const override { return "hge-test"; }
  bool IsHeadless() const override { return true; }
  void CreateTopLevel(HWND, const RECT&, const char*) override {}
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTitle(HWND, const char*) override {}
  // What a window shows: the changed area of each present copied over the
  // last picture, as a display keeps it.
  void Present(HWND, const gdi::Surface& surface, const RECT& changed) override {
    presents.push_back(changed);
    if (picture.width != surface.width || picture.height != surface.height) picture = surface;
    for (LONG y = changed.top; y < changed.bottom; ++y)
      for (LONG x = changed.left; x < changed.right; ++x) picture.Row(y)[x] = surface.Row(y)[x];
  }
  SIZE ScreenSize() const override { return SIZE{1920, 1080}; }
  RECT WorkArea() const override { return RECT{0, 0, 1920, 1040}; }
  bool PollEvent(wnd::HostEvent*) override { return false; }
  void WaitForEvent(int) override {}
  std::uint64_t NowMs() const override { return now_.load(); }
  bool IsVirtualTime() const override { return true; }
  void AdvanceClock(std::uint64_t ms) override { now_ += ms; }
  int AskMessageBox(const wnd::MessageBoxRequest& request) override {
    boxes.push_back(request);
    return wnd::DefaultMessageBoxAnswer(request.type);
  }
  void OpenUrl(const std::string&) override {}

  // Moves the clock on and lets waiting threads see it.
  void Advance(std::uint64_t ms) {
    now_ += ms;
    wnd::ClockAdvanced();
  }
  // Handles what is queued until `done` holds (threads need a moment of real
  // time to reach their next call); false if it never did within 60 s, a
  // guard against a hang that a loaded machine never comes near.
  template <typename F>
  bool PumpUntil(F done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      wnd::PumpReady();
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::yield();
    }
    return true;
  }

  std::vector<wnd::MessageBoxRequest> boxes;
  std::vector<RECT> presents;
  gdi::Surface picture;

 private:
  std::atomic<std::uint64_t> now_{1000};
};

// A plain top-level window to hold the engine.
inline HWND MakeParentWindow(int width, int height) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "HgeTestParent";
    RegisterClass(&wc);
    registered = true;
  }
  return CreateWindowEx(0, "HgeTestParent", "test", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                        nullptr, nullptr);
}

}  // namespace hgetest
