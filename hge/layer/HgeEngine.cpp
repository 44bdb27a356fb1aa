// Engine helper, frame pump, resource engine and the clients' engine object.
// Threads are stopped by a flag (and the toolkit's cooperative stop, which
// also ends a send the thread is blocked in) and joined, never killed.

#include "hge/layer/HgeEngine.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "hge/PackPassword.h"
#include "hge/layer/HgeEffects.h"
#include "hge/layer/HgeGui.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeText.h"
#include "win/afxwin.h"
#include "win/resourcecheck.h"

namespace hge {

namespace {

struct tagHgeThreadStart {
  HANDLE event;
  HWND parent;
  CHgeEngineHelper* owner;
};

// Recorded by the threads at their start; one engine per program.
HWND g_engineParent = nullptr;
CHgeEngineHelper* g_engineOwner = nullptr;
HANDLE g_watchdogEvent = nullptr;
CHgeEngineHelper* g_watchdogOwner = nullptr;
std::atomic<int> g_watchdogCount{0};

std::mutex g_threadFields;  // the owner's handle and id fields, taken by whoever stops a thread

// Asks a thread to stop, joins it and closes its handle; the fields are
// cleared first so two stoppers never close the same handle.
void StopThread(HANDLE& handleField, DWORD& idField) {
  HANDLE handle;
  DWORD id;
  {
    std::lock_guard<std::mutex> lock(g_threadFields);
    handle = handleField;
    id = idField;
    if (!handle || !id) return;
    handleField = nullptr;
    idField = 0;
  }
  PostThreadMessage(id, WM_QUIT, 0, 0);
  if (GetCurrentThreadId() == id) {
    CloseHandle(handle);  // a thread stopping itself ends by returning
    return;
  }
  if (WaitForSingleObject(handle, 0) == WAIT_TIMEOUT) TerminateThread(handle, 0);
  CloseHandle(handle);
}

// Into a 260-character buffer, at most 259 characters kept.
void CopyName(char (&buffer)[260], const std::string& text) {
  std::size_t n = std::min<std::size_t>(text.size(), sizeof buffer - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

}  // namespace

const char* PackPassword() { return HGE_PACK_PASSWORD; }

// ---- engine helper --------------------------------------------------------------------------
CHgeEngineHelper::CHgeEngineHelper() = default;
CHgeEngineHelper::CHgeEngineHelper(const CHgeEngineHelper& o) = default;
CHgeEngineHelper& CHgeEngineHelper::operator=(const CHgeEngineHelper& o) = default;
CHgeEngineHelper::~CHgeEngineHelper() { ConcludeThread(); }

int CHgeEngineHelper::WatchdogCount() { return g_watchdogCount.load(); }

std::string EngineLogPath() {
  std::string folder = wnd::UserFolder("XDG_STATE_HOME", ".local/state");
  if (folder.empty()) return folder;
  CWinApp* app = AfxGetApp();
  std::string program = app && app->m_pszExeName && *app->m_pszExeName ? app->m_pszExeName : "program";
  std::replace(program.begin(), program.end(), '/', '_');
  folder += "/tableclients/" + program;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::string();
  return folder + "/HgeEngine.log";
}

bool CHgeEngineHelper::InitHgeEngine() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  if (!parent_) {
    hge->Release();
    return false;
  }
  hge->System_SetStateHwnd(HGE_HWNDPARENT, parent_);
  hge->System_SetStateString(HGE_LOGFILE, EngineLogPath().c_str());
  hge->System_SetStateBool(HGE_HIDEMOUSE, false);
  bool started = hge->System_Initiate();
  if (!started) {
    // Reported, not taken for a running engine.
    const char* why = hge->System_GetErrorMessage();
    hge->System_Log("The engine could not start: %s", why ? why : "");
    std::string text = std::string("The game's drawing engine could not start.\n") + (why ? why : "");
    MessageBox(parent_, text.c_str(), "Error", MB_OK | MB_ICONERROR);
  }
  hge->Release();
  return started;
}

bool CHgeEngineHelper::StartHgeLoop() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  bool ok = hge->System_GetStateHwnd(HGE_HWND) && hge->System_Start();
  hge->Release();
  // The frame is shown before the sender goes on: the pump's pause after
  // it is then time the window's thread has for input and timers, instead
  // of a display update that outlasts the pause and meets the next frame.
  if (ok && parent_ && IsWindow(parent_)) UpdateWindow(parent_);
  return ok;
}

bool CHgeEngineHelper::ReSizeHgeWindow(const int& x, const int& y, const int& width, const int& height) {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  HWND w = hge->System_GetStateHwnd(HGE_HWND);
  hge->Release();
  if (!w) return false;
  MoveWindow(w, x, y, width, height, TRUE);
  return true;
}

bool CHgeEngineHelper::SetFocusToHgeWindow() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  HWND w = hge->System_GetStateHwnd(HGE_HWND);
  hge->Release();
  if (!w) return false;
  SetFocus(w);
  return true;
}

void CHgeEngineHelper::ConcludeThread() {
  StopThread(engineThread_, engineThreadId_);
  StopThread(watchdogThread_, watchdogThreadId_);
}

bool CHgeEngineHelper::StartHgeEngine() {
  HANDLE events[2] = {CreateEvent(nullptr, FALSE, FALSE, nullptr), CreateEvent(nullptr, FALSE, FALSE, nullptr)};
  tagHgeThreadStart starts[2] = {{events[0], parent_, this}, {events[1], parent_, this}};
  engineThread_ = CreateThread(nullptr, 0, EngineThreadProc, &starts[0], 0, &engineThreadId_);
  if (!engineThread_) engineThreadId_ = 0;
  watchdogThread_ = CreateThread(nullptr, 0, WatchdogThreadProc, &starts[1], 0, &watchdogThreadId_);
  if (!watchdogThread_) watchdogThreadId_ = 0;
  if (engineThread_) WaitForSingleObject(events[0], INFINITE);
  if (watchdogThread_) WaitForSingleObject(events[1], INFINITE);
  if (events[0]) CloseHandle(events[0]);
  if (events[1]) CloseHandle(events[1]);
  if (engineThread_ && watchdogThread_ && events[0] && events[1]) return true;
  // Half an engine is none: the thread that did start is stopped again.
  ConcludeThread();
  return false;
}

bool CHgeEngineHelper::StopHgeEngine() {
  ConcludeThread();
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    hge->System_Shutdown();
    hge->Release();
  }
  PostQuitMessage(0);
  return true;
}

DWORD CHgeEngineHelper::EngineThreadProc(LPVOID param) {
  auto* start = static_cast<tagHgeThreadStart*>(param);
  if (!start) return 3;
  if (!start->event) return 1;
  HWND parent = start->parent;
  CHgeEngineHelper* owner = start->owner;
  SetEvent(start->event);
  if (!parent) return 4;
  g_engineParent = parent;
  g_engineOwner = owner;
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return 2;
  hge->Release();
  // A quit ends the loop; the thread then tells the parent, lets the
  // watchdog go and shuts the engine down, once. A thread stopped from
  // outside leaves inside a wait instead, and its stopper does that.
  DWORD exitCode = 0;
  for (;;) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (g_engineParent) SendMessage(g_engineParent, WM_RUN_HGE_FRAME, 0, 0);
      Sleep(10);  // a pause between frames instead of a busy loop
      continue;
    }
    GetMessage(&msg, nullptr, 0, 0);
    if (msg.message == WM_QUIT) {
      exitCode = static_cast<DWORD>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (HGE* h = hgeCreate(HGE_VERSION)) {
    h->System_Shutdown();
    h->Release();
  }
  PostMessage(g_engineParent, WM_HGE_THREAD_EXIT, 0, 0);
  // Signalled, not joined: the watchdog may be stopping this thread.
  if (g_watchdogEvent) SetEvent(g_watchdogEvent);
  return exitCode;
}

DWORD CHgeEngineHelper::WatchdogThreadProc(LPVOID param) {
  auto* start = static_cast<tagHgeThreadStart*>(param);
  if (!start) return 3;
  if (!start->event) return 1;
  CHgeEngineHelper* owner = start->owner;
  SetEvent(start->event);
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  g_watchdogEvent = event;
  g_watchdogOwner = owner;
  if (WaitForSingleObject(event, 1000) == WAIT_OBJECT_0) return 0;
  for (;;) {
    if (++g_watchdogCount > 900) {
      if (!g_watchdogOwner) return 0;
      PostMessage(g_engineParent, WM_HGE_THREAD_EXIT, 0, 0);
      StopThread(g_watchdogOwner->engineThread_, g_watchdogOwner->engineThreadId_);
      return 0;
    }
    if (WaitForSingleObject(event, 1000) == WAIT_OBJECT_0) return 0;
  }
}

// ---- frame pump --------------------------------------------------------------------------
namespace {
struct tagThreadParameter {
  bool result;
  HANDLE event;
  CFramePumpThread* thread;
};
}  // namespace

CFramePumpThread::CFramePumpThread() : wake_(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {}

CFramePumpThread::~CFramePumpThread() {
  // Stopped by its flag; a pump blocked in a send to the view is released.
  if (!ConcludeThread(0)) AbortThread(0);
  if (wake_) CloseHandle(wake_);
}

void CFramePumpThread::Wake() {
  if (wake_) SetEvent(wake_);
}

void CFramePumpThread::RequestFrame() {
  wanted_ = true;
  Wake();
}

void CFramePumpThread::RequestFrameIn(DWORD ms) {
  const std::uint64_t at = GetTickCount64() + ms;
  std::uint64_t due = dueAt_.load();
  while (at < due && !dueAt_.compare_exchange_weak(due, at)) {
  }
  Wake();
}

std::uint64_t CFramePumpThread::DueAt() const {
  std::uint64_t due = dueAt_.load();
  if (wanted_) due = std::min(due, sentOne_ ? lastFrame_ + kFrameInterval : 0);
  return due;
}

bool CFramePumpThread::Start(HWND target) {
  target_ = target;
  StartThread();
  return true;
}

bool CFramePumpThread::IsRunning() const { return thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT; }

bool CFramePumpThread::StartThread() {
  if (thread_) {
    if (IsRunning()) return false;
    CloseHandle(thread_);
    thread_ = nullptr;
    threadId_ = 0;
  }
  tagThreadParameter param{false, CreateEvent(nullptr, FALSE, FALSE, nullptr), this};
  if (!param.event) return false;
  run_ = true;
  wanted_ = true;  // the first frame at once
  sentOne_ = false;
  thread_ = CreateThread(nullptr, 0, ThreadProc, &param, 0, &threadId_);
  if (!thread_) {
    run_ = false;
    threadId_ = 0;
    CloseHandle(param.event);
    return false;
  }
  WaitForSingleObject(param.event, INFINITE);
  CloseHandle(param.event);
  if (param.result) return true;
  ConcludeThread(INFINITE);
  return false;
}

DWORD CFramePumpThread::ThreadProc(LPVOID p) {
  auto* param = static_cast<tagThreadParameter*>(p);
  CFramePumpThread* self = param->thread;
  bool ok = false;
  try {
    ok = self->OnThreadStart();
  } catch (...) {
    ok = false;
  }
  param->result = ok;
  SetEvent(param->event);  // the record is not touched after this
  if (ok) {
    while (self->run_) {
      const std::uint64_t due = self->DueAt(), now = GetTickCount64();
      if (due > now) {
        const std::uint64_t wait = due == UINT64_MAX ? INFINITE : due - now;
        WaitForSingleObject(self->wake_, static_cast<DWORD>(std::min<std::uint64_t>(wait, INFINITE)));
        continue;
      }
      self->wanted_ = false;
      if (self->dueAt_.load() <= now) self->dueAt_ = UINT64_MAX;
      self->lastFrame_ = now;
      self->sentOne_ = true;
      if (!self->run_ || self->OnThreadRun() == 0) break;
    }
  }
  try {
    self->OnThreadConclude();
  } catch (...) {
  }
  return 0;
}

int CFramePumpThread::OnThreadRun() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      if (msg.wParam == 0) return 0;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  SendMessage(target_, WM_RUN_HGE_FRAME, kPumpFrame, 0);
  return 1;
}

bool CFramePumpThread::ConcludeThread(DWORD timeoutMs) {
  if (thread_ && IsRunning()) {
    run_ = false;
    Wake();
    // A frame the pump is waiting for is still answered while this waits
    // (on the view's thread), so the pump can finish its pass.
    DWORD start = GetTickCount();
    for (;;) {
      DWORD waited = GetTickCount() - start;
      if (timeoutMs != INFINITE && waited >= timeoutMs) {
        if (WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) return false;
        break;
      }
      DWORD slice = timeoutMs == INFINITE ? 10 : std::min<DWORD>(10, timeoutMs - waited);
      if (WaitForSingleObject(thread_, slice) == WAIT_OBJECT_0) break;
      MSG msg;
      PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
  }
  if (thread_) CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
  return true;
}

bool CFramePumpThread::AbortThread(DWORD exitCode) {
  run_ = false;
  Wake();
  if (thread_ && IsRunning()) TerminateThread(thread_, exitCode);
  if (thread_) CloseHandle(thread_);
  thread_ = nullptr;
  threadId_ = 0;
  return true;
}

// ---- resource engine ----------------------------------------------------------------------------
CHgeResourceEngine::CHgeResourceEngine() {
  GetCurrentDirectory(sizeof startDirectory_, startDirectory_);
  char module[260] = {};
  GetModuleFileName(nullptr, module, sizeof module);
  module[sizeof module - 1] = 0;
  SetProgramName(module);
}

void CHgeResourceEngine::SetProgramName(const char* path) {
  std::string p = path ? path : "";
  std::size_t slash = p.find_last_of("\\/");
  if (slash != std::string::npos) p = p.substr(slash + 1);
  std::size_t dot = p.rfind('.');
  if (dot != std::string::npos && dot > 0) p = p.substr(0, dot);
  std::snprintf(programName_, sizeof programName_, "%s", p.c_str());
}

CHgeResourceEngine::~CHgeResourceEngine() {
  delete stringTable_;
  stringTable_ = nullptr;
  delete gui_;
  gui_ = nullptr;
  delete particleManager_;
  particleManager_ = nullptr;
  delete resourceManager_;
  resourceManager_ = nullptr;
}

const char* CHgeResourceEngine::GetResourceFolder() {
  static char buffer[260];
  CopyName(buffer, "res\\" + std::string(programName_));
  return buffer;
}

const char* CHgeResourceEngine::GetPackPattern() {
  static char buffer[260];
  CopyName(buffer, "res\\" + std::string(programName_) + "\\*.paq");
  return buffer;
}

const char* CHgeResourceEngine::GetIniFileName() {
  static char buffer[260];
  CopyName(buffer, "res\\" + std::string(programName_) + "\\config.ini");
  return buffer;
}

bool CHgeResourceEngine::LoadResources() {
  AttachResourcePacks();
  return CreateResourceObjects();
}

void CHgeResourceEngine::AttachResourcePacks() {
  packsFound_ = packsOpened_ = 0;
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  std::vector<std::string> names;
  for (const char* n = hge->Resource_EnumFiles(GetPackPattern()); n; n = hge->Resource_EnumFiles()) names.push_back(n);
  for (const std::string& n : names) {
    std::string full = std::string(hge->Resource_MakePath()) + GetResourceFolder() + "\\" + n;
    if (hge->Resource_AttachPack(full.c_str(), GetPackPassword())) ++packsOpened_;
    else wnd::NoteResourceFailure("resource pack " + ResolveProgramPath(full.c_str()) + ": damaged or not a pack");
  }
  packsFound_ = static_cast<int>(names.size());
  hge->Release();
}

bool CHgeResourceEngine::CreateResourceObjects() {
  // A second load (a program started again in one process) makes new
  // objects; scene objects may still point into the old ones, so those are
  // kept, reachable, for the rest of the process.
  static auto* const kept = new std::vector<const void*>;
  for (const void* old : {static_cast<const void*>(stringTable_), static_cast<const void*>(resourceManager_),
                          static_cast<const void*>(gui_), static_cast<const void*>(particleManager_)})
    if (old) kept->push_back(old);
  stringTable_ = new CHgeStringTable(GetStringTableName());
  resourceManager_ = new CHgeResourceManager(GetScriptName());
  // Without its script the table has nothing to draw: named (unless a
  // damaged pack was) before what the client then asks for in vain.
  for (const std::string& script : resourceManager_->MissingScripts()) {
    if (packsOpened_ < packsFound_) break;
    HGE* hge = hgeCreate(HGE_VERSION);
    const std::string folder = hge ? ResolveProgramPath(hge->Resource_MakePath(GetResourceFolder())) : GetResourceFolder();
    if (hge) hge->Release();
    wnd::NoteResourceFailure(packsFound_ == 0 ? "resource pack " + folder + "/*.paq: not found"
                                              : "resource script " + script + ": not in the packs of " + folder);
  }
  gui_ = new CHgeGui();
  particleManager_ = new CHgeParticleManager();
  return LoadClientResources();
}

// ---- the clients' engine object ----------------------------------------------------------------
namespace {
CHgeSceneHooks* g_scene = nullptr;
bool FrameFunc() { return g_scene ? g_scene->OnFrame() : false; }
bool RenderFunc() { return g_scene ? g_scene->OnRender() : false; }
bool GfxRestoreFunc() { return false; }
}  // namespace

void CGameHgeEngine::SetScene(CHgeSceneHooks* scene) { g_scene = scene; }
CHgeSceneHooks* CGameHgeEngine::Scene() { return g_scene; }

bool CGameHgeEngine::InitHgeEngine() {
  if (!CHgeEngineHelper::InitHgeEngine()) return false;
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return false;
  hge->System_SetStateFunc(HGE_FRAMEFUNC, FrameFunc);
  hge->System_SetStateFunc(HGE_RENDERFUNC, RenderFunc);
  hge->System_SetStateString(HGE_INIFILE, GetIniFileName());
  hge->System_SetStateFunc(HGE_GFXRESTOREFUNC, GfxRestoreFunc);
  hge->System_SetStateBool(HGE_HIDEMOUSE, false);
  hge->Release();
  return true;
}

bool CGameHgeEngine::StartHgeEngine() { return CHgeEngineHelper::StartHgeEngine(); }

bool CGameHgeEngine::WantsFrames() { return g_scene && g_scene->WantsFrames(); }
DWORD CGameHgeEngine::FrameDueIn() { return g_scene ? g_scene->FrameDueIn() : 0; }

bool CGameHgeEngine::StopHgeEngine() {
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    // Every layer object holds and gives back its own reference, so only
    // this call's reference is released here; the engine ends with the last.
    hge->Resource_RemoveAllPacks();
    hge->Release();
  }
  PostQuitMessage(0);
  return true;
}

const char* CGameHgeEngine::GetPackPassword() { return PackPassword(); }

bool CGameHgeEngine::LoadClientResources() { return g_scene ? g_scene->LoadSceneResources() : true; }

}  // namespace hge
