// The SDL2 backend: a borderless SDL window per top-level window showing its
// surface through the window's own frame buffer, SDL input as window input,
// the display's size, the wall clock and the desktop's link opener (message
// boxes are the toolkit's own windows). Leaves out high-DPI scaling and
// several displays.

#include "platform/host/SdlHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "win/textcodec.h"
#include "win/winuser.h"

// Carries the window toolkit's windows, picture and input to and from SDL. Windows are kept in
// m_windows by HWND, and a call that finds no entry has no effect. Present copies the changed part
// of a surface into the SDL window's frame buffer; Window::frame remembers which buffer holds the
// picture, so MoveTopLevel can force a full copy and PollEvent can answer an expose by itself.
// Input leaves through PollEvent, which empties g_pending before it asks SDL for more.
// WaitForEvent checks that queue before it sleeps, and Wake ends the sleep.
extern char** environ;

namespace host {

// Nothing here frees the SDL window by itself, so it has to be destroyed before its entry leaves
// m_windows.
struct SdlHost::Window {
  SDL_Window* window = nullptr;
  SDL_Surface* frame = nullptr;  // the frame buffer presented to, which holds the picture
  int width = 0;
  int height = 0;
};

namespace {

std::deque<wnd::HostEvent> g_pending;  // characters of one text event, and the like
// Made by SetCursorShape and owned here: freed when replaced or when the host goes.
SDL_Cursor* g_cursor = nullptr;

// SDL's key codes for letters, digits and F1 to F12 run without gaps, so an offset is enough:
// SDLK_c gives 'A' + 2, which is 'C'. Left and right modifiers share a code. A result of 0 means
// no code, and PollEvent drops such a key.
UINT VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<UINT>(k - SDLK_F1);
  switch (k) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
  }
  return 0;
}

// 1 for right, 2 for middle, 0 for the left and whatever else SDL reports.
int Button(Uint8 b) { return b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : 0; }

}  // namespace

// Null where no display is named or SDL's video cannot start, which makes InstallDefaultHost fall
// back to the headless host. A variable that is set but empty counts as not set.
std::unique_ptr<SdlHost> SdlHost::Open() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w)) return nullptr;
  // The window shows a picture drawn in software: the display's own shared
  // frame buffer, not an OpenGL context (which would load a GL driver for it).
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // PollEvent makes its characters from SDL_TEXTINPUT events, which come while text input is on.
  SDL_StartTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost());
}

SdlHost::SdlHost() : m_start(SDL_GetTicks64()) {}

SdlHost::~SdlHost() {
  // InstallDefaultHost sets the new host before the old one is destroyed, so this test keeps a
  // replaced host from unsetting its successor.
  if (&wnd::GetHost() == this) wnd::SetHost(nullptr);
  // Windows and cursor go while SDL's video is still up.
  for (auto& [h, win] : m_windows)
    if (win->window) SDL_DestroyWindow(win->window);
  m_windows.clear();
  if (g_cursor) SDL_FreeCursor(g_cursor);
  g_cursor = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also lets it free what its video start-up took (D-Bus).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

// The window starts hidden until ShowTopLevel. If SDL cannot make it, no entry is stored, and
// later calls for this HWND return early.
void SdlHost::CreateTopLevel(HWND hwnd, const RECT& rect, const char* title) {
  auto win = std::make_unique<Window>();
  // At least one pixel each way: left 10 and right 10 give a width of 1.
  win->width = std::max(1, static_cast<int>(rect.right - rect.left));
  win->height = std::max(1, static_cast<int>(rect.bottom - rect.top));
  win->window = SDL_CreateWindow(title ? title : "", rect.left, rect.top, win->width, win->height,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!win->window) return;
  m_windows[hwnd] = std::move(win);
}

void SdlHost::DestroyTopLevel(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  if (it->second->window) SDL_DestroyWindow(it->second->window);
  m_windows.erase(it);
}

void SdlHost::ShowTopLevel(HWND hwnd, bool show) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  if (show) {
    SDL_ShowWindow(it->second->window);
    SDL_RaiseWindow(it->second->window);
  } else {
    SDL_HideWindow(it->second->window);
  }
}

void SdlHost::MoveTopLevel(HWND hwnd, const RECT& rect) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  Window& win = *it->second;
  int w = std::max(1, static_cast<int>(rect.right - rect.left));
  int h = std::max(1, static_cast<int>(rect.bottom - rect.top));
  SDL_SetWindowPosition(win.window, rect.left, rect.top);
  // A plain move keeps the frame, so Present can go on copying changed parts. After a new size it
  // must copy everything, and comparing pointers would not be enough to tell, as a new buffer may
  // lie at the old one's address.
  if (w != win.width || h != win.height) {
    SDL_SetWindowSize(win.window, w, h);
    win.width = w;
    win.height = h;
    win.frame = nullptr;  // a new frame buffer comes with the size
  }
}

void SdlHost::SetTitle(HWND hwnd, const char* title) {
  auto it = m_windows.find(hwnd);
  if (it != m_windows.end()) SDL_SetWindowTitle(it->second->window, title ? title : "");
}

void SdlHost::Present(HWND hwnd, const gdi::Surface& surface, const RECT& changed) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end() || !it->second->window || surface.width <= 0 || surface.height <= 0) return;
  Window& win = *it->second;
  // The window's frame buffer (the display's shared memory where it has it)
  // is written straight from the surface: no copy of the picture in between.
  SDL_Surface* frame = SDL_GetWindowSurface(win.window);
  if (!frame) return;
  // The whole overlap of surface and buffer, for a buffer that does not hold the picture yet.
  // Where it does and the sizes match, the changed part is enough: {-5, 10, 50, 40} on a 300 x 200
  // surface becomes x 0, y 10, 50 wide, 30 high.
  SDL_Rect area{0, 0, std::min(surface.width, frame->w), std::min(surface.height, frame->h)};
  if (frame == win.frame && frame->w == surface.width && frame->h == surface.height) {
    const int left = std::max(0, static_cast<int>(changed.left));
    const int top = std::max(0, static_cast<int>(changed.top));
    area = SDL_Rect{left, top, std::min(surface.width, static_cast<int>(changed.right)) - left,
                    std::min(surface.height, static_cast<int>(changed.bottom)) - top};
  }
  if (area.w <= 0 || area.h <= 0) return;
  // The masks say the buffer lays out its colours as the surface does, so rows can be copied as
  // bytes.
  if (frame->format->BytesPerPixel == 4 && frame->format->Rmask == 0x00FF0000u && frame->format->Gmask == 0x0000FF00u &&
      frame->format->Bmask == 0x000000FFu) {
    if (SDL_MUSTLOCK(frame)) SDL_LockSurface(frame);
    // Row by row, since the buffer's pitch is in bytes and may be more than its width times 4.
    for (int y = area.y; y < area.y + area.h; ++y)
      std::memcpy(static_cast<std::uint8_t*>(frame->pixels) + static_cast<std::size_t>(y) * frame->pitch + area.x * 4,
                  surface.Row(y) + area.x, static_cast<std::size_t>(area.w) * 4);
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
  } else {
    // Another pixel layout: SDL converts the area.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(surface.pixels.data()),
                                                           surface.width, surface.height, 32, surface.width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!from) return;
    // A surface with alpha blends by default, which would mix the picture with what the buffer
    // held before.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    // SDL_BlitSurface writes the clipped rectangle back into its last argument; a copy keeps
    // `area` as it is for the update below.
    SDL_Rect to = area;
    SDL_BlitSurface(from, &area, frame, &to);
    SDL_FreeSurface(from);
  }
  SDL_UpdateWindowSurfaceRects(win.window, &area, 1);
  // From here on this buffer holds the picture, which allows partial copies and expose updates.
  win.frame = frame;
}

SIZE SdlHost::ScreenSize() const {
  SDL_DisplayMode mode;
  // A stand-by size for when SDL cannot tell the first display's mode.
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return SIZE{1920, 1080};
  return SIZE{mode.w, mode.h};
}

// The first display less what the desktop keeps for panels, or the whole screen if SDL cannot
// tell. Right and bottom are one past the end: y 30 and height 1050 give bottom 1080.
RECT SdlHost::WorkArea() const {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
    SIZE s = ScreenSize();
    return RECT{0, 0, s.cx, s.cy};
  }
  return RECT{r.x, r.y, r.x + r.w, r.y + r.h};
}

// Gives one event a call. SDL events of no use here are skipped inside the loop, so false means
// that SDL's queue has run dry, not that one event was ignored.
bool SdlHost::PollEvent(wnd::HostEvent* event) {
  if (!g_pending.empty()) {
    *event = g_pending.front();
    g_pending.pop_front();
    return true;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Null for an id that matches no entry, such as a window destroyed while its events were still
    // queued; those events are dropped.
    auto windowOf = [&](Uint32 id) -> HWND {
      for (auto& [h, win] : m_windows)
        if (win->window && SDL_GetWindowID(win->window) == id) return h;
      return nullptr;
    };
    wnd::HostEvent out;
    switch (e.type) {
      case SDL_QUIT:
        // Quitting belongs to no window, so it returns before the window check at the end of the
        // loop.
        out.kind = wnd::HostEvent::kQuit;
        *event = out;
        return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          out.kind = wnd::HostEvent::kClose;
          out.window = windowOf(e.window.windowID);
          if (!out.window) continue;
          *event = out;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          // The frame buffer still holds the picture.
          HWND h = windowOf(e.window.windowID);
          auto it = m_windows.find(h);
          if (it != m_windows.end() && it->second->frame) SDL_UpdateWindowSurface(it->second->window);
        }
        continue;
      case SDL_MOUSEMOTION:
        out.kind = wnd::HostEvent::kMouseMove;
        out.window = windowOf(e.motion.windowID);
        out.x = e.motion.x;
        out.y = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? wnd::HostEvent::kMouseDown : wnd::HostEvent::kMouseUp;
        out.window = windowOf(e.button.windowID);
        out.x = e.button.x;
        out.y = e.button.y;
        out.button = Button(e.button.button);
        out.clicks = e.button.clicks;
        break;
      case SDL_MOUSEWHEEL: {
        out.kind = wnd::HostEvent::kMouseWheel;
        out.window = windowOf(e.wheel.windowID);
        // The wheel event's own x and y are scroll amounts, so the pointer's place is asked for
        // separately.
        SDL_GetMouseState(&out.x, &out.y);
        out.wheel = e.wheel.y;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? wnd::HostEvent::kKeyDown : wnd::HostEvent::kKeyUp;
        out.window = windowOf(e.key.windowID);
        out.code = VirtualKey(e.key.keysym.sym);
        if (!out.code) continue;
        if (out.kind == wnd::HostEvent::kKeyDown && (out.code == VK_BACK || out.code == VK_RETURN)) {
          // These reach edits as characters too (text input leaves them out).
          wnd::HostEvent ch = out;
          ch.kind = wnd::HostEvent::kChar;
          // The character codes of backspace and carriage return. The key press is returned by
          // this call and the character by the next one, so a window sees them in that order.
          ch.code = out.code == VK_BACK ? 8 : 13;
          g_pending.push_back(ch);
        }
        break;
      // One text event can hold several characters: the first is returned now, the rest wait in
      // g_pending for later calls.
      case SDL_TEXTINPUT: {
        HWND h = windowOf(e.text.windowID);
        if (!h) continue;
        for (wchar_t c : textcodec::Utf8ToWide(e.text.text)) {
          wnd::HostEvent ch;
          ch.kind = wnd::HostEvent::kChar;
          ch.window = h;
          ch.code = static_cast<UINT>(c);
          g_pending.push_back(ch);
        }
        if (g_pending.empty()) continue;
        *event = g_pending.front();
        g_pending.pop_front();
        return true;
      }
      default:
        continue;
    }
    if (!out.window) continue;
    *event = out;
    return true;
  }
  return false;
}

// Another thread's message ends the wait: an SDL user event, dropped when polled.
void SdlHost::Wake() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

// Queued characters are unknown to SDL, so sleeping with some left would hold them back. The null
// argument leaves the event that ends the wait in SDL's queue for PollEvent. A negative timeout
// waits without limit.
void SdlHost::WaitForEvent(int timeoutMs) {
  if (!g_pending.empty()) return;
  SDL_WaitEventTimeout(nullptr, timeoutMs < 0 ? -1 : timeoutMs);
}

std::uint64_t SdlHost::NowMs() const { return SDL_GetTicks64() - m_start; }

// An id not listed gives the arrow. If SDL cannot make the shape, g_cursor stays null and no
// cursor is set.
void SdlHost::SetCursorShape(std::uintptr_t cursorId) {
  SDL_SystemCursor shape = SDL_SYSTEM_CURSOR_ARROW;
  switch (cursorId) {
    case 32513: shape = SDL_SYSTEM_CURSOR_IBEAM; break;
    case 32514: shape = SDL_SYSTEM_CURSOR_WAIT; break;
    case 32515: shape = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
    case 32646: shape = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case 32648: shape = SDL_SYSTEM_CURSOR_NO; break;
    case 32649: shape = SDL_SYSTEM_CURSOR_HAND; break;
  }
  if (g_cursor) SDL_FreeCursor(g_cursor);
  g_cursor = SDL_CreateSystemCursor(shape);
  if (g_cursor) SDL_SetCursor(g_cursor);
}

void SdlHost::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void SdlHost::OpenUrl(const std::string& url) {
  // An argument list, never a shell: the link is one argument of the opener.
  std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The opener is looked up on the PATH and inherits this process's environment. If it cannot be
  // started, nothing is reported.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0) {
    // Reaped when it ends, without waiting here.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
}

// 0 stands for no window, as SDL does not give that id to one.
std::uint32_t SdlHost::SdlWindowId(HWND hwnd) const {
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() || !it->second->window ? 0 : SDL_GetWindowID(it->second->window);
}

}  // namespace host
