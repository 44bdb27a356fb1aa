// The headless backend: no display. Windows live in memory, the clock only
// moves when a test or script advances it, input is injected as if from a
// person, modal questions are answered by the test, any window can be written
// to a PNG. Leaves out real input devices and sound.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "win/host.h"

namespace host {

class HeadlessHost : public wnd::Host {
 public:
  HeadlessHost();
  ~HeadlessHost() override;

  // ---- What a test or script drives ----
  // Advances the virtual clock by `ms`, firing due timers in order and
  // handling every message they cause; the clock lands exactly on each due time.
  void RunFor(std::uint64_t ms);
  // Handles what is queued (posted messages, input, painting) without
  // advancing the clock.
  void Pump();
  void SetScreen(int width, int height);
  void SetWorkArea(const RECT& area);

  // Input at coordinates of `hwnd`'s client area (any window: the point is
  // taken to its top-level window). Each call is handled before it returns.
  void MouseMove(HWND hwnd, int x, int y);
  void MouseDown(HWND hwnd, int x, int y, int button = 0);
  void MouseUp(HWND hwnd, int x, int y, int button = 0);
  void Click(HWND hwnd, int x, int y, int button = 0);
  void DoubleClick(HWND hwnd, int x, int y);
  void KeyDown(HWND hwnd, UINT vk);
  void KeyUp(HWND hwnd, UINT vk);
  void Key(HWND hwnd, UINT vk);  // down and up
  void Type(HWND hwnd, const std::string& utf8);
  void CloseBox(HWND hwnd);

  // Answers, taken in order. A message box with no answer queued takes its
  // default button and a modal dialog with none is cancelled; while
  // SetLeaveModalsOpen(true) both are left open for the nested loop (a table
  // script answers them: the message box is then the toolkit's own dialog).
  void AnswerNextMessageBox(int id);
  // Called with the created, initialised dialog; may inject input or call
  // EndDialog. Returning an id ends the dialog with it (IDOK / IDCANCEL go
  // through OnOK / OnCancel); 0 leaves it open for the nested loop.
  using ModalAnswer = std::function<int(HWND dialog)>;
  void AnswerNextModal(ModalAnswer answer);
  void AnswerNextModal(int id);
  void SetLeaveModalsOpen(bool open) { m_leaveModalsOpen = open; }
  void AnswerNextFileDialog(const std::string& path);  // empty: cancel
  void AnswerNextColorDialog(COLORREF colour, bool ok = true);

  // What was asked and done.
  const std::vector<wnd::MessageBoxRequest>& MessageBoxes() const { return m_messageBoxes; }
  const std::vector<std::string>& OpenedUrls() const { return m_urls; }
  std::uintptr_t CursorShape() const { return m_cursor; }
  bool CursorVisible() const { return m_cursorVisible; }
  const std::vector<std::string>& Log() const { return m_log; }
  // The last presented picture of a top-level window (null if none).
  const gdi::Surface* Picture(HWND topLevel) const;
  bool IsShown(HWND topLevel) const;
  // The top-level windows shown now.
  std::vector<HWND> ShownTopLevels() const;
  // Paints what is pending and writes the window (or the top-level window it
  // is in) to a PNG, clipped to `hwnd`'s own rectangle.
  bool WritePng(HWND hwnd, const std::string& path);
  // With `on`, windows are drawn only when a picture is read (WritePng,
  // PaintNow): Picture then shows the last one read. For runs that look at
  // few pictures, such as fuzzing. Off again when the host goes.
  void SetPaintOnRead(bool on) {
    m_paintOnRead = on;
    wnd::SetPaintOnRead(on);
  }
  // Paints what is pending in `topLevel` now.
  void PaintNow(HWND topLevel) { wnd::PaintedSurface(topLevel); }
  // Forgets the message boxes, links and log lines so far.
  void ForgetHistory();

  // ---- wnd::Host ----
  const char* Name() const override { return "headless"; }
  bool IsHeadless() const override { return true; }
  void CreateTopLevel(HWND hwnd, const RECT& rect, const char* title) override;
  void DestroyTopLevel(HWND hwnd) override;
  void ShowTopLevel(HWND hwnd, bool show) override;
  void MoveTopLevel(HWND hwnd, const RECT& rect) override;
  void SetTitle(HWND hwnd, const char* title) override;
  void Present(HWND hwnd, const gdi::Surface& surface, const RECT& changed) override;
  SIZE ScreenSize() const override { return m_screen; }
  RECT WorkArea() const override { return m_workArea; }
  bool PollEvent(wnd::HostEvent* event) override;
  // A program's own loop waiting with nothing to do moves the clock to its
  // next due time (on by default; RunFor is the test's way).
  void WaitForEvent(int timeoutMs) override;
  void SetAutoAdvance(bool on) { m_autoAdvance = on; }
  std::uint64_t NowMs() const override { return m_now; }
  bool IsVirtualTime() const override { return true; }
  void AdvanceClock(std::uint64_t ms) override;
  int AskMessageBox(const wnd::MessageBoxRequest& request) override;
  bool AnswerModal(HWND dialog, int templateId) override;
  bool AskFileName(bool open, const std::string& filter, std::string* path) override;
  bool AskColor(COLORREF* colour) override;
  void SetCursorShape(std::uintptr_t cursorId) override { m_cursor = cursorId; }
  void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
  void OpenUrl(const std::string& url) override;

 private:
  void Inject(HWND hwnd, wnd::HostEvent event);
  void Mouse(wnd::HostEvent::Kind kind, HWND hwnd, int x, int y, int button, int clicks);
  struct Window {
    RECT rect{};
    std::string title;
    bool shown = false;
    gdi::Surface picture;
  };
  std::map<HWND, Window> m_windows;
  std::atomic<std::uint64_t> m_now{0};
  bool m_autoAdvance = true;
  SIZE m_screen{1920, 1080};
  RECT m_workArea{0, 0, 1920, 1040};
  std::deque<int> m_boxAnswers;
  std::deque<ModalAnswer> m_modalAnswers;
  bool m_leaveModalsOpen = false;
  std::deque<std::string> m_fileAnswers;
  std::deque<std::pair<COLORREF, bool>> m_colorAnswers;
  std::vector<wnd::MessageBoxRequest> m_messageBoxes;
  std::vector<std::string> m_urls;
  std::vector<std::string> m_log;
  std::uintptr_t m_cursor = 0;
  bool m_cursorVisible = true;
  bool m_paintOnRead = false;
};

}  // namespace host
