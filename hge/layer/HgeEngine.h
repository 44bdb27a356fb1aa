// The engine helper (binds the engine to a parent window and runs one frame
// on request), the frame pump that asks a view for frames when asked, the
// resource engine with its packs and shared objects, and the engine object
// of the HGE-drawn clients.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/hgecore/hge.h"
#include "win/winbase.h"
#include "win/winuser.h"

namespace hge {

// One engine frame; wParam kPumpFrame when the frame pump asks for it (a
// frame nobody may see under virtual time), 0 from anyone else.
constexpr UINT WM_RUN_HGE_FRAME = WM_USER + 1;
constexpr WPARAM kPumpFrame = 1;
constexpr UINT WM_HGE_THREAD_EXIT = WM_USER + 2;

class CHgeEngineHelper {
 public:
  CHgeEngineHelper();
  CHgeEngineHelper(const CHgeEngineHelper& other);
  CHgeEngineHelper& operator=(const CHgeEngineHelper& other);
  virtual ~CHgeEngineHelper();

  void SetParentWnd(HWND parent) { parent_ = parent; }
  HWND GetParentWnd() const { return parent_; }
  HANDLE GetThreadHandle() const { return engineThread_; }
  DWORD GetThreadID() const { return engineThreadId_; }

  virtual bool InitHgeEngine();
  // Starts the engine thread and its watchdog; false, with neither left
  // running, when one of them could not start.
  virtual bool StartHgeEngine();
  virtual bool StopHgeEngine();
  virtual bool StartHgeLoop();

  bool ReSizeHgeWindow(const int& x, const int& y, const int& width, const int& height);
  bool SetFocusToHgeWindow();
  void ConcludeThread();

  // The watchdog's count of one-second waits (process-wide, never reset).
  static int WatchdogCount();

 private:
  static DWORD EngineThreadProc(LPVOID param);
  static DWORD WatchdogThreadProc(LPVOID param);

  HWND parent_ = nullptr;
  HANDLE engineThread_ = nullptr;
  DWORD engineThreadId_ = 0;
  HANDLE watchdogThread_ = nullptr;
  DWORD watchdogThreadId_ = 0;
};

// Sends the view a frame when one is asked for (the first at its start),
// at most one each kFrameInterval ms, and otherwise waits: an unchanged
// table costs nothing. Thread messages (WM_QUIT with 0 ends it) are looked
// at before each frame.
class CFramePumpThread {
 public:
  static constexpr DWORD kFrameInterval = 10;

  CFramePumpThread();
  virtual ~CFramePumpThread();
  CFramePumpThread(const CFramePumpThread&) = delete;
  CFramePumpThread& operator=(const CFramePumpThread&) = delete;

  bool Start(HWND target);
  bool StartThread();
  bool ConcludeThread(DWORD timeoutMs);
  bool AbortThread(DWORD exitCode);
  bool IsRunning() const;
  DWORD GetThreadId() const { return threadId_; }

  // Any thread: a frame as soon as the interval allows, or `ms` from now
  // (unless one comes sooner).
  void RequestFrame();
  void RequestFrameIn(DWORD ms);

 protected:
  virtual bool OnThreadStart() { return true; }
  virtual bool OnThreadConclude() { return true; }
  virtual int OnThreadRun();

 private:
  static DWORD ThreadProc(LPVOID param);

  // The tick the next frame is due at (UINT64_MAX: none asked for).
  std::uint64_t DueAt() const;
  void Wake();

  std::atomic<bool> run_{false};
  std::atomic<bool> wanted_{true};
  std::atomic<std::uint64_t> dueAt_{UINT64_MAX};
  std::uint64_t lastFrame_ = 0;
  bool sentOne_ = false;
  HANDLE wake_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE thread_ = nullptr;
  HWND target_ = nullptr;
};

class CHgeResourceManager;
class CHgeStringTable;
class CHgeGui;
class CHgeParticleManager;

class CHgeResourceEngine : public CHgeEngineHelper {
 public:
  CHgeResourceEngine();
  ~CHgeResourceEngine() override;
  CHgeResourceEngine(const CHgeResourceEngine&) = delete;
  CHgeResourceEngine& operator=(const CHgeResourceEngine&) = delete;

  virtual const char* GetResourceFolder();
  virtual const char* GetStringTableName() { return "config.cfg"; }
  virtual const char* GetScriptName() { return "script.res"; }
  virtual const char* GetPackPattern();
  virtual const char* GetPackPassword() { return nullptr; }
  virtual bool LoadClientResources() = 0;
  virtual bool LoadResources();
  virtual const char* GetIniFileName();
  virtual bool OnHgeFrame() { return false; }
  virtual bool OnHgeRender() { return false; }
  virtual bool OnHgeGfxRestore() { return false; }
  // After a frame: whether the next is wanted without anything changing,
  // and in how many milliseconds it is due (a frame interval at least).
  virtual bool WantsFrames() { return false; }
  virtual DWORD FrameDueIn() { return 0; }

  // A pack that cannot be opened, and a script found in no pack (with no
  // pack at all: the pack), are noted as resources that cannot load
  // (win/resourcecheck.h), as is a picture that cannot be read.
  void AttachResourcePacks();
  bool CreateResourceObjects();

  CHgeResourceManager* GetResourceManager() const { return resourceManager_; }
  CHgeStringTable* GetStringTable() const { return stringTable_; }
  CHgeGui* GetGui() const { return gui_; }
  CHgeParticleManager* GetParticleManager() const { return particleManager_; }
  const char* GetProgramName() const { return programName_; }
  // Tests and tools name the program another way than the running binary.
  void SetProgramName(const char* name);

 protected:
  CHgeResourceManager* resourceManager_ = nullptr;
  CHgeStringTable* stringTable_ = nullptr;
  CHgeGui* gui_ = nullptr;
  CHgeParticleManager* particleManager_ = nullptr;
  char startDirectory_[260] = {};
  char programName_[260] = {};

 private:
  int packsFound_ = 0, packsOpened_ = 0;  // by the last AttachResourcePacks
};

// What the engine object of Tessik and Pallowe forwards its callbacks to:
// the client's one table scene.
class CHgeSceneHooks {
 public:
  virtual bool OnFrame() = 0;
  virtual bool OnRender() = 0;
  virtual bool LoadSceneResources() = 0;
  // Something on the table moves by itself (an animation is shown): frames
  // keep coming while it does, each when it is due (0: as often as they
  // may; INFINITE: none after all).
  virtual bool WantsFrames() { return false; }
  virtual DWORD FrameDueIn() { return 0; }
  // The view was reset, or laid out at a new size (after the engine's
  // window): a scene keeps what it shows in step.
  virtual void OnViewReset() {}
  virtual void OnViewLayout(float width, float height) {}

 protected:
  ~CHgeSceneHooks() = default;
};

class CGameHgeEngine : public CHgeResourceEngine {
 public:
  CGameHgeEngine() = default;
  ~CGameHgeEngine() override = default;

  bool InitHgeEngine() override;
  bool StartHgeEngine() override;
  bool StopHgeEngine() override;
  const char* GetScriptName() override { return "script1.res"; }
  const char* GetPackPassword() override;
  bool LoadClientResources() override;
  bool WantsFrames() override;
  DWORD FrameDueIn() override;

  // The table scene the callbacks reach (one per program).
  static void SetScene(CHgeSceneHooks* scene);
  static CHgeSceneHooks* Scene();
};

// The pack password of the HGE-drawn clients, a setting of the build.
const char* PackPassword();

// The engine's log: "tableclients/<program>/HgeEngine.log" in the user's
// state folder ($XDG_STATE_HOME or ~/.local/state), its folders made; empty
// (no log) without a home.
std::string EngineLogPath();

}  // namespace hge
