// System states, the engine window and its input, the frame timer and the
// log file.

#include "platform/hgecore/src/engine.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "audio/mixer.h"
#include "win/winbase.h"
#include "win/winuser.h"

namespace hgecore {

namespace {

Engine* g_engine = nullptr;
constexpr const char* kWindowClass = "HgeEngineWindow";

// The window class is shared, so messages find the engine through g_engine; with none set they get
// default handling.
LRESULT EngineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_engine) return g_engine->WindowProc(hwnd, msg, wp, lp);
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Called only for button messages, so the default case stands for the middle button's.
int MouseKey(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return HGEK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return HGEK_RBUTTON;
    default: return HGEK_MBUTTON;
  }
}

}  // namespace

Engine* TheEngine() { return g_engine; }

Engine::Engine() { startMs_ = GetTickCount64(); }

Engine::~Engine() { ShutdownAll(); }

std::mutex g_create;  // hgeCreate and the last Release, from any thread

void Engine::Release() {
  // Held across the delete, so hgeCreate on another thread waits and makes a fresh engine instead
  // of adding a reference to a dying one.
  std::lock_guard<std::mutex> lock(g_create);
  if (--refs > 0) return;
  // Cleared before the delete: the destructor destroys the window, and its last messages must not
  // reach a half-destroyed engine.
  g_engine = nullptr;
  delete this;
}

// ---- log -------------------------------------------------------------------------------
void Engine::LogLine(const std::string& line) {
  if (logFile_.empty()) return;
  std::string path = ResolveProgramPath(Resource_MakePath(logFile_.c_str()));
  // Opened and closed for each line, so lines already written are kept if the program stops
  // abruptly.
  if (FILE* f = std::fopen(path.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void Engine::System_Log(const char* format, ...) {
  if (!format) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  // A longer message is cut to 4095 characters and the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  LogLine(buffer);
}

// ---- states ------------------------------------------------------------------------------
void Engine::System_SetStateBool(hgeBoolState state, bool value) {
  switch (state) {
    case HGE_USESOUND: useSound_ = value; break;
    case HGE_HIDEMOUSE: hideMouse_ = value; break;
    case HGE_WINDOWED: windowed_ = value; break;
    case HGE_TEXTUREFILTER: textureFilter_ = value; break;
    default: break;
  }
}

void Engine::System_SetStateFunc(hgeFuncState state, hgeCallback value) {
  switch (state) {
    case HGE_FRAMEFUNC: frameFunc_ = value; break;
    case HGE_RENDERFUNC: renderFunc_ = value; break;
    case HGE_GFXRESTOREFUNC: gfxRestoreFunc_ = value; break;
    case HGE_FOCUSLOSTFUNC: focusLostFunc_ = value; break;
    case HGE_FOCUSGAINFUNC: focusGainFunc_ = value; break;
    case HGE_EXITFUNC: exitFunc_ = value; break;
  }
}

void Engine::System_SetStateHwnd(hgeHwndState state, HWND value) {
  // The parent can only be chosen before the window exists.
  if (state == HGE_HWNDPARENT && !hwnd_) parent_ = value;
}

void Engine::System_SetStateInt(hgeIntState state, int value) {
  // The size states only shape a window still to be made; zero and negative values leave the
  // former size.
  if (hwnd_) return;
  if (state == HGE_SCREENWIDTH && value > 0) screenWidth_ = value;
  if (state == HGE_SCREENHEIGHT && value > 0) screenHeight_ = value;
}

void Engine::System_SetStateString(hgeStringState state, const char* value) {
  std::string v = value ? value : "";
  switch (state) {
    case HGE_LOGFILE:
      // An empty or null name turns logging off, as LogLine then returns at once.
      logFile_ = v;
      if (!v.empty()) {
        // A new log starts empty.
        std::string path = ResolveProgramPath(Resource_MakePath(v.c_str()));
        if (FILE* f = std::fopen(path.c_str(), "w")) std::fclose(f);
      }
      break;
    case HGE_INIFILE: iniFile_ = v; break;
    case HGE_TITLE:
      title_ = v;
      // Only a top-level window shows the title; under a parent it is just kept.
      if (hwnd_ && !parent_) SetWindowText(hwnd_, title_.c_str());
      break;
    default: break;
  }
}

bool Engine::System_GetStateBool(hgeBoolState state) {
  switch (state) {
    case HGE_USESOUND: return useSound_;
    case HGE_HIDEMOUSE: return hideMouse_;
    case HGE_WINDOWED: return windowed_;
    case HGE_TEXTUREFILTER: return textureFilter_;
    default: return false;
  }
}

hgeCallback Engine::System_GetStateFunc(hgeFuncState state) {
  switch (state) {
    case HGE_FRAMEFUNC: return frameFunc_;
    case HGE_RENDERFUNC: return renderFunc_;
    case HGE_GFXRESTOREFUNC: return gfxRestoreFunc_;
    case HGE_FOCUSLOSTFUNC: return focusLostFunc_;
    case HGE_FOCUSGAINFUNC: return focusGainFunc_;
    case HGE_EXITFUNC: return exitFunc_;
  }
  return nullptr;
}

HWND Engine::System_GetStateHwnd(hgeHwndState state) {
  if (state == HGE_HWND) return hwnd_ && IsWindow(hwnd_) ? hwnd_ : nullptr;
  return parent_;
}

int Engine::System_GetStateInt(hgeIntState state) {
  switch (state) {
    // Once the window exists this is its real size, not the requested one: with 800 set and a
    // parent 1024 wide, it gives 1024.
    case HGE_SCREENWIDTH: return hwnd_ ? backWidth_ : screenWidth_;
    case HGE_SCREENHEIGHT: return hwnd_ ? backHeight_ : screenHeight_;
    case HGE_SCREENBPP: return 32;
    case HGE_FPS: return fps_;
  }
  return 0;
}

// The pointers lead into the engine's own strings and hold until that state is set again. An unset
// log or ini name gives null, the title never does.
const char* Engine::System_GetStateString(hgeStringState state) {
  switch (state) {
    case HGE_LOGFILE: return logFile_.empty() ? nullptr : logFile_.c_str();
    case HGE_INIFILE: return iniFile_.empty() ? nullptr : iniFile_.c_str();
    case HGE_TITLE: return title_.c_str();
    default: return nullptr;
  }
}

// ---- system ------------------------------------------------------------------------------
bool Engine::System_Initiate() {
  // A second call while the window lives changes nothing; after WM_DESTROY has cleared hwnd_, a
  // call builds a new window.
  if (hwnd_) return true;
  char date[64] = "";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
  System_Log("Engine started, %s", date);
  System_Log("Application: %s", title_.c_str());

  // Each failure goes through here: the reason is kept for System_GetErrorMessage and logged, and
  // whatever was already made is undone.
  auto fail = [this](const char* reason) {
    error_ = reason;
    System_Log("Error: %s", reason);
    ShutdownAll();
    return false;
  };
  if (parent_ && !IsWindow(parent_)) return fail("System_Initiate: the parent window does not exist");

  WNDCLASS wc{};
  // The class stays registered after a shutdown, so a later start finds it and must not register
  // it again.
  if (!GetClassInfo(nullptr, kWindowClass, &wc)) {
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EngineWndProc;
    wc.lpszClassName = kWindowClass;
    if (!RegisterClass(&wc)) return fail("System_Initiate: can't register the window class");
  }
  int width = screenWidth_;
  int height = screenHeight_;
  DWORD style = WS_POPUP | WS_VISIBLE;
  if (parent_) {
    // A child covering the parent's client area; the clients move it later.
    RECT rc{};
    GetClientRect(parent_, &rc);
    width = rc.right - rc.left;
    height = rc.bottom - rc.top;
    style = WS_CHILD | WS_VISIBLE;
  }
  g_engine = this;
  hwnd_ = CreateWindowEx(0, kWindowClass, title_.c_str(), style, 0, 0, width, height, parent_, nullptr, nullptr,
                         nullptr);
  if (!hwnd_) return fail("System_Initiate: can't create the window");
  // Messages sent during CreateWindowEx come before hwnd_ is set, and WindowProc passes those to
  // DefWindowProc. A WM_SIZE among them is not noted, so the size is given here.
  ResizeBackBuffer(width, height);

  if (useSound_ && !soundAcquired_) {
    // Failing to open sound does not fail the start. The flag stays false, so ShutdownAll gives
    // back only an output that was really acquired.
    soundAcquired_ = audio::Mixer::Shared().AcquireOutput();
    if (!soundAcquired_) System_Log("Sound output could not be opened, effects stay silent");
  }
  // All clocks restart together, so the first frame's delta does not include the time between
  // making the engine and starting it.
  startMs_ = lastFrameMs_ = fpsSecondStart_ = GetTickCount64();
  delta_ = 0;
  System_Log("Init done.");
  return true;
}

// Used by a failed start, System_Shutdown and the destructor, so each step must cope with nothing
// being there. States and callbacks are kept, which lets System_Initiate run again with the same
// settings.
void Engine::ShutdownAll() {
  // Voices leave the shared mixer before the effects that list them are erased; afterwards their
  // numbers would be lost.
  for (auto& [handle, effect] : effects_)
    for (int voice : effect.voices) audio::Mixer::Shared().RemoveVoice(voice);
  effects_.clear();
  textures_.clear();
  DestroyRenderer();
  back_.Resize(0, 0);
  backWidth_ = backHeight_ = 0;
  Resource_RemoveAllPacks();
  if (hwnd_) {
    HWND h = hwnd_;
    // Cleared before DestroyWindow, so the messages it sends no longer match in WindowProc and no
    // focus callback runs during the teardown.
    hwnd_ = nullptr;
    if (IsWindow(h)) DestroyWindow(h);
  }
  if (soundAcquired_) audio::Mixer::Shared().ReleaseOutput();
  soundAcquired_ = false;
  keys_.fill(0);
  mouseOver_ = false;
}

void Engine::System_Shutdown() {
  if (!hwnd_ && textures_.empty() && effects_.empty() && packs_.empty()) return;
  System_Log("Shutting down.");
  ShutdownAll();
}

// Under a parent this runs one frame and returns, leaving the message loop to the caller. Without
// one it pumps messages and runs frames until the frame function returns true, WM_QUIT arrives or
// the window is gone.
bool Engine::System_Start() {
  if (!hwnd_ || !IsWindow(hwnd_)) {
    error_ = "System_Start: System_Initiate wasn't called";
    System_Log("%s", error_.c_str());
    return false;
  }
  if (!frameFunc_) {
    error_ = "System_Start: No frame function defined";
    System_Log("%s", error_.c_str());
    return false;
  }
  for (;;) {
    if (!parent_) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return true;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
    std::uint64_t now = GetTickCount64();
    // Seconds since the previous frame began: 16 ms gives 0.016. Under a parent this includes the
    // time the caller spent between calls.
    delta_ = static_cast<float>(now - lastFrameMs_) / 1000.0f;
    lastFrameMs_ = now;
    ++framesThisSecond_;
    // The rate is a plain count of the frames in a span of at least one second, and it stays 0
    // until the first span ends.
    if (now - fpsSecondStart_ >= 1000) {
      fps_ = framesThisSecond_;
      framesThisSecond_ = 0;
      fpsSecondStart_ = now;
    }
    bool stop = frameFunc_();
    // The frame function may have destroyed the window, so it is checked again. The render
    // function still runs on the frame that asks to stop.
    if (renderFunc_ && hwnd_) renderFunc_();
    // Cleared only after both callbacks, so input that arrived since the last frame is visible to
    // each of them, for one frame.
    ClearFrameInput();
    if (stop || parent_ || !hwnd_) break;
    Sleep(1);
  }
  return true;
}

float Engine::Timer_GetTime() { return static_cast<float>(GetTickCount64() - startMs_) / 1000.0f; }

// ---- window and input --------------------------------------------------------------------
void Engine::ClearFrameInput() {
  // Keeps the held bit and drops the two edges: a key pressed this frame goes from 3 to 1, a
  // released one from 4 to 0.
  for (auto& k : keys_) k &= 1;
  key_ = 0;
  char_ = 0;
  wheel_ = 0;
}

bool Engine::Input_KeyDown(int key) { return key >= 0 && key < 256 && (keys_[key] & 2); }
bool Engine::Input_KeyUp(int key) { return key >= 0 && key < 256 && (keys_[key] & 4); }
bool Engine::Input_GetKeyState(int key) { return key >= 0 && key < 256 && (keys_[key] & 1); }

void Engine::Input_GetMousePos(float* x, float* y) {
  if (x) *x = mouseX_;
  if (y) *y = mouseY_;
}

LRESULT Engine::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd != hwnd_) return DefWindowProc(hwnd, msg, wp, lp);
  auto press = [this](int key, bool down) {
    if (key <= 0 || key >= 256) return;
    if (down) {
      // Sets held and went-down together; a repeated key message sets the down edge again in a
      // later frame.
      keys_[key] |= 3;
      key_ = key;
    } else {
      // Clears held but keeps a down edge of the same frame: a quick click goes from 3 to 6, so
      // Input_KeyDown and Input_KeyUp both report it although the key is no longer held.
      keys_[key] = static_cast<std::uint8_t>((keys_[key] & ~1) | 4);
    }
  };
  auto mouseAt = [this](LPARAM l) {
    mouseX_ = static_cast<float>(GET_X_LPARAM(l));
    mouseY_ = static_cast<float>(GET_Y_LPARAM(l));
    bool inside = mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < backWidth_ && mouseY_ < backHeight_;
    if (!inside) {
      mouseOver_ = false;  // a captured mouse outside the window
    } else if (!mouseOver_) {
      mouseOver_ = true;
      // A leave request is good for one WM_MOUSELEAVE, so it is made anew each time the mouse
      // enters.
      TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd_, 0};
      TrackMouseEvent(&tme);
    }
  };
  switch (msg) {
    case WM_MOUSEMOVE: mouseAt(lp); return 0;
    case WM_MOUSELEAVE: mouseOver_ = false; return 0;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK:
      mouseAt(lp);
      press(MouseKey(msg), true);
      // A release outside the window still reaches it.
      SetCapture(hwnd_);
      return 0;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      mouseAt(lp);
      press(MouseKey(msg), false);
      // Capture lasts until the last of the three buttons is up: with left still held, releasing
      // right keeps it. It is given up only if this window still has it.
      if (!((keys_[HGEK_LBUTTON] | keys_[HGEK_RBUTTON] | keys_[HGEK_MBUTTON]) & 1) && GetCapture() == hwnd_)
        ReleaseCapture();
      return 0;
    // The cast keeps the sign: a high word of 0xFF88 is -120, one notch back. Notches add up until
    // the frame ends, and a movement under 120 counts as 0.
    case WM_MOUSEWHEEL: wheel_ += static_cast<SHORT>(HIWORD(wp)) / 120; return 0;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: press(static_cast<int>(wp & 0xFF), true); return 0;
    case WM_KEYUP: case WM_SYSKEYUP: press(static_cast<int>(wp & 0xFF), false); return 0;
    case WM_CHAR: char_ = static_cast<int>(wp); return 0;
    case WM_SIZE: ResizeBackBuffer(LOWORD(static_cast<std::uintptr_t>(lp)), HIWORD(static_cast<std::uintptr_t>(lp))); return 0;
    // Claims the background as erased, so nothing is painted over the window before the next
    // picture.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      // Repaints from the back buffer without running a frame. BeginPaint also marks the area
      // valid; otherwise WM_PAINT would keep coming.
      if (dc) PresentToWindow(dc, Whole());
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KILLFOCUS:
      if (focusLostFunc_) focusLostFunc_();
      return 0;
    case WM_SETFOCUS:
      if (focusGainFunc_) focusGainFunc_();
      return 0;
    case WM_DESTROY:
      // Gone with its parent: drawing and frames stop here.
      hwnd_ = nullptr;
      DestroyRenderer();
      return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
  }
}

}  // namespace hgecore

HGE* hgeCreate(int version) {
  // Any other version gets null, and no reference is counted.
  if (version != HGE_VERSION) return nullptr;
  using hgecore::g_engine;
  std::lock_guard<std::mutex> lock(hgecore::g_create);
  if (!g_engine) g_engine = new hgecore::Engine();
  // A new engine starts at 0 references, so its first caller brings it to 1 and one Release ends
  // it. No window exists until System_Initiate.
  ++g_engine->refs;
  return g_engine;
}
