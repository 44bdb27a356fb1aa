// The headless backend: windows in memory, a virtual clock moved by RunFor,
// input injected by tests and scripts, answers to modal questions queued by
// them, and pictures written to PNG. Leaves out real devices.

#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <limits>

#include "win/afxwin.h"
#include "win/textcodec.h"

namespace host {

// Gives the toolkit a machine made of plain data. Input calls build an event and pass it straight
// to the toolkit for a window, while finished drawing comes back through Present into the matching
// entry of m_windows, where Picture and WritePng read it. Questions the toolkit asks take the
// oldest entry of an answer queue, so answers must be queued before the action that raises the
// question. m_now is the only clock: RunFor, AdvanceClock and WaitForEvent move it forward and
// then tell the toolkit through ClockAdvanced.
HeadlessHost::HeadlessHost() = default;

// Uninstalls itself only while it is still the current host, so destroying a replaced one leaves
// its successor in place. Paint-on-read is held by the toolkit, not by this object, so it has to
// be switched off here.
HeadlessHost::~HeadlessHost() {
  if (&wnd::GetHost() == this) wnd::SetHost(nullptr);
  if (m_paintOnRead) wnd::SetPaintOnRead(false);
}

void HeadlessHost::Pump() { wnd::PumpReady(); }

// Moves from one due time to the next. With the clock at 100, ms 50 and a timer due at 120, the
// target is 150: the clock stops at 120, the loop pumps there, and if the next wake time is 170 it
// leaves and sets the clock to 150.
void HeadlessHost::RunFor(std::uint64_t ms) {
  std::uint64_t target = m_now + ms;
  for (;;) {
    wnd::PumpReady();
    std::uint64_t next = wnd::NextWakeTime();
    if (next > target) break;
    std::uint64_t now = m_now;
    if (next <= now) {
      // Something due now was not taken (a thread busy elsewhere): move on.
      if (now >= target) break;
      // One millisecond of progress keeps the loop finite; with the old due time the clock would
      // stand still and the loop would spin.
      next = now + 1;
    }
    if (next > m_now) m_now = next;  // lands exactly on each due time
    wnd::ClockAdvanced();
  }
  // A handler that slept may have taken the clock past the target already;
  // the clock never goes back.
  if (m_now < target) m_now = target;
  // The final jump to the target needs its own notice and pump, since the loop has already ended.
  wnd::ClockAdvanced();
  wnd::PumpReady();
}

void HeadlessHost::AdvanceClock(std::uint64_t ms) {
  m_now += ms;
  wnd::ClockAdvanced();
}

// A zero or negative timeout, or auto-advance switched off, returns at once with the clock
// unchanged.
void HeadlessHost::WaitForEvent(int timeoutMs) {
  // A program's own loop with nothing to do: time passes to its next due time.
  if (m_autoAdvance && timeoutMs > 0) AdvanceClock(static_cast<std::uint64_t>(timeoutMs));
}

// Also replaces the work area, keeping 40 pixels free at the bottom: 1920 by 1080 gives a work
// area 1040 high, and a height of 30 gives 0. Call SetWorkArea after this, or its value is lost.
void HeadlessHost::SetScreen(int width, int height) {
  m_screen = SIZE{width, height};
  m_workArea = RECT{0, 0, width, std::max(0, height - 40)};
}

void HeadlessHost::SetWorkArea(const RECT& area) { m_workArea = area; }

void HeadlessHost::Inject(HWND hwnd, wnd::HostEvent event) { wnd::InjectInput(hwnd, event); }

void HeadlessHost::Mouse(wnd::HostEvent::Kind kind, HWND hwnd, int x, int y, int button, int clicks) {
  wnd::HostEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.button = button;
  e.clicks = clicks;
  Inject(hwnd, e);
}

void HeadlessHost::MouseMove(HWND hwnd, int x, int y) { Mouse(wnd::HostEvent::kMouseMove, hwnd, x, y, 0, 1); }

void HeadlessHost::MouseDown(HWND hwnd, int x, int y, int button) {
  Mouse(wnd::HostEvent::kMouseDown, hwnd, x, y, button, 1);
}

void HeadlessHost::MouseUp(HWND hwnd, int x, int y, int button) { Mouse(wnd::HostEvent::kMouseUp, hwnd, x, y, button, 1); }

void HeadlessHost::Click(HWND hwnd, int x, int y, int button) { wnd::InjectClick(hwnd, x, y, button, false); }

void HeadlessHost::DoubleClick(HWND hwnd, int x, int y) { wnd::InjectClick(hwnd, x, y, 0, true); }

void HeadlessHost::KeyDown(HWND hwnd, UINT vk) {
  wnd::HostEvent e;
  e.kind = wnd::HostEvent::kKeyDown;
  e.code = vk;
  Inject(hwnd, e);
}

void HeadlessHost::KeyUp(HWND hwnd, UINT vk) {
  wnd::HostEvent e;
  e.kind = wnd::HostEvent::kKeyUp;
  e.code = vk;
  Inject(hwnd, e);
}

void HeadlessHost::Key(HWND hwnd, UINT vk) { wnd::InjectKey(hwnd, vk); }

// Sends one character event per wide character, with no key-down or key-up around it.
void HeadlessHost::Type(HWND hwnd, const std::string& utf8) {
  for (wchar_t c : textcodec::Utf8ToWide(utf8)) {
    wnd::HostEvent e;
    e.kind = wnd::HostEvent::kChar;
    e.code = static_cast<UINT>(c);
    Inject(hwnd, e);
  }
}

void HeadlessHost::CloseBox(HWND hwnd) {
  wnd::HostEvent e;
  e.kind = wnd::HostEvent::kClose;
  Inject(hwnd, e);
}

void HeadlessHost::AnswerNextMessageBox(int id) { m_boxAnswers.push_back(id); }
void HeadlessHost::AnswerNextModal(ModalAnswer answer) { m_modalAnswers.push_back(std::move(answer)); }
// Wraps the id in a callable so that both overloads share one queue and keep their order.
void HeadlessHost::AnswerNextModal(int id) {
  m_modalAnswers.push_back([id](HWND) { return id; });
}
void HeadlessHost::AnswerNextFileDialog(const std::string& path) { m_fileAnswers.push_back(path); }
void HeadlessHost::AnswerNextColorDialog(COLORREF colour, bool ok) { m_colorAnswers.emplace_back(colour, ok); }

// A window that has never been presented has a picture of width 0 and yields null. The pointer
// leads into m_windows, so it dies with the window's entry and its pixels change with later
// Present calls.
const gdi::Surface* HeadlessHost::Picture(HWND topLevel) const {
  auto it = m_windows.find(topLevel);
  return it == m_windows.end() || it->second.picture.width == 0 ? nullptr : &it->second.picture;
}

bool HeadlessHost::IsShown(HWND topLevel) const {
  auto it = m_windows.find(topLevel);
  return it != m_windows.end() && it->second.shown;
}

// The order is that of the map's handle keys, not stacking or creation order.
std::vector<HWND> HeadlessHost::ShownTopLevels() const {
  std::vector<HWND> shown;
  for (const auto& [hwnd, window] : m_windows)
    if (window.shown) shown.push_back(hwnd);
  return shown;
}

// Queued answers are kept; only the records are cleared.
void HeadlessHost::ForgetHistory() {
  m_messageBoxes.clear();
  m_urls.clear();
  m_log.clear();
}

bool HeadlessHost::WritePng(HWND hwnd, const std::string& path) {
  HWND top = wnd::TopLevelWindow(hwnd);
  // Asking for the surface brings pending painting up to date before the picture is read.
  if (!top || !wnd::PaintedSurface(top)) return false;
  const gdi::Surface* picture = Picture(top);
  // Falls back to the toolkit's own surface when nothing has been presented yet.
  const gdi::Surface* source = picture ? picture : wnd::PaintedSurface(top);
  RECT area = wnd::WindowAreaInTopLevel(hwnd);
  int w = std::max(0L, static_cast<long>(area.right - area.left));
  int h = std::max(0L, static_cast<long>(area.bottom - area.top));
  gdi::Surface out(w, h);
  // Pixels outside the source are skipped and keep the new surface's initial value. An area 20
  // wide starting at column 90 of a 100-wide source fills only its first 10 columns.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (source->Contains(area.left + x, area.top + y)) out.Row(y)[x] = source->At(area.left + x, area.top + y);
  return gdi::SavePng(out, path.c_str());
}

void HeadlessHost::CreateTopLevel(HWND hwnd, const RECT& rect, const char* title) {
  Window& w = m_windows[hwnd];
  w.rect = rect;
  w.title = title ? title : "";
}

void HeadlessHost::DestroyTopLevel(HWND hwnd) { m_windows.erase(hwnd); }

void HeadlessHost::ShowTopLevel(HWND hwnd, bool show) { m_windows[hwnd].shown = show; }

void HeadlessHost::MoveTopLevel(HWND hwnd, const RECT& rect) { m_windows[hwnd].rect = rect; }

void HeadlessHost::SetTitle(HWND hwnd, const char* title) { m_windows[hwnd].title = title ? title : ""; }

// A first picture or a changed size copies the whole surface and ignores the changed rectangle,
// because the old pixels no longer line up.
void HeadlessHost::Present(HWND hwnd, const gdi::Surface& surface, const RECT& changed) {
  gdi::Surface& picture = m_windows[hwnd].picture;
  if (picture.width != surface.width || picture.height != surface.height) {
    picture = surface;
    return;
  }
  // The rest of the picture is what was shown before.
  const int left = std::max(0, static_cast<int>(changed.left)), right = std::min(surface.width, static_cast<int>(changed.right));
  const int top = std::max(0, static_cast<int>(changed.top)), bottom = std::min(surface.height, static_cast<int>(changed.bottom));
  // The left < right test matters because std::copy needs an ordered range: a change from 120 to
  // 130 on a 100-wide surface clips to left 120, right 100, and copies nothing.
  for (int y = top; left < right && y < bottom; ++y)
    std::copy(surface.Row(y) + left, surface.Row(y) + right, picture.Row(y) + left);
}

// Injected input goes straight to the toolkit's queue.
bool HeadlessHost::PollEvent(wnd::HostEvent*) { return false; }

int HeadlessHost::AskMessageBox(const wnd::MessageBoxRequest& request) {
  m_messageBoxes.push_back(request);
  // A queued answer wins over leaving the box open; 0 is returned only when there is none, or when
  // 0 itself was queued.
  if (m_boxAnswers.empty() && m_leaveModalsOpen) {
    m_log.push_back("message box \"" + request.caption + "\": " + request.text + " -> left open");
    return 0;
  }
  int answer = wnd::DefaultMessageBoxAnswer(request.type);
  if (!m_boxAnswers.empty()) {
    answer = m_boxAnswers.front();
    m_boxAnswers.pop_front();
  }
  m_log.push_back("message box \"" + request.caption + "\": " + request.text + " -> " + std::to_string(answer));
  return answer;
}

bool HeadlessHost::AnswerModal(HWND dialog, int templateId) {
  auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog));
  if (!dlg) return false;
  int answer = IDCANCEL;
  if (m_modalAnswers.empty() && m_leaveModalsOpen) {
    m_log.push_back("dialog " + std::to_string(templateId) + " -> left open");
    return false;
  }
  if (!m_modalAnswers.empty()) {
    // The answer is moved out and removed before it runs, because it may open another modal that
    // re-enters this method and must find the next answer at the front.
    ModalAnswer a = std::move(m_modalAnswers.front());
    m_modalAnswers.pop_front();
    answer = a(dialog);
  }
  m_log.push_back("dialog " + std::to_string(templateId) + " -> " + std::to_string(answer));
  // The callback may have destroyed the dialog itself, so the handle is checked before dlg is used
  // again.
  if (answer == 0 || !::IsWindow(dialog)) return true;
  if (answer == IDOK) {
    dlg->OnOK();
  } else if (answer == IDCANCEL) {
    dlg->OnCancel();
  } else {
    dlg->EndDialog(answer);
  }
  return true;
}

// A missing answer and a queued empty one both cancel, leaving *path as it was. On entry *path may
// hold a folder ending in a slash, which is logged before being overwritten.
bool HeadlessHost::AskFileName(bool open, const std::string& filter, std::string* path) {
  std::string answer;
  if (!m_fileAnswers.empty()) {
    answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
  }
  m_log.push_back(std::string(open ? "open" : "save") + " file -> " + (answer.empty() ? "cancel" : answer));
  if (!filter.empty()) m_log.push_back("file filter: " + filter);
  if (!path->empty() && path->back() == '/') m_log.push_back("file folder: " + *path);
  if (answer.empty()) return false;
  *path = answer;
  return true;
}

bool HeadlessHost::AskColor(COLORREF* colour) {
  if (m_colorAnswers.empty()) {
    m_log.push_back("colour -> cancel");
    return false;
  }
  // Copies the pair, so both values outlive the pop.
  auto [c, ok] = m_colorAnswers.front();
  m_colorAnswers.pop_front();
  m_log.push_back("colour -> " + (ok ? std::to_string(c) : std::string("cancel")));
  if (ok) *colour = c;
  return ok;
}

void HeadlessHost::OpenUrl(const std::string& url) {
  m_urls.push_back(url);
  m_log.push_back("open " + url);
}

}  // namespace host
