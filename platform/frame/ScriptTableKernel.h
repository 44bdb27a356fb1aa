// The older table kernel on the frame's table link: a client written
// against ITableKernel gets its table from the table script the frame's
// options name (the demo table beside the program by default). Seats,
// scenes, messages and system lines reach the client's sink and text
// output on the UI thread; its requests meet the script's `expect` lines.
// CKernelFrameApp is the application base of such a client: it runs the
// frame's options, virtual time and exit status as CGameFrameApp does.
#pragma once

#include <memory>
#include <string>

#include "platform/frame/GameFrameApp.h"
#include "platform/frame/TableKernel.h"
#include "platform/frame/TableLink.h"
#include "win/afxwin.h"

namespace tableframe {

class CScriptTableKernel : public ITableKernel, public ITableLinkSink {
 public:
  CScriptTableKernel();
  ~CScriptTableKernel();
  CScriptTableKernel(const CScriptTableKernel&) = delete;
  CScriptTableKernel& operator=(const CScriptTableKernel&) = delete;

  // The script to play instead of reading the frame's options (tests).
  void UseScript(TableScript script, std::string requestLog = "");

  // ---- ITableKernel ----
  void Release() override { m_released = true; }
  void* QueryInterface(const ComponentId& id, std::uint32_t version) override;
  bool SetMessageProxy(IUnknownEx* output) override;
  bool Reserved3() override { return false; }
  bool InitKernel(const char* commandLine, IUnknownEx* sink) override;
  bool Reserved5() override { return false; }
  bool IsLookonUser() override { return m_setup.watching; }
  bool Reserved7() override { return false; }
  const tagTableAttribute* GetTableAttribute() override { return &m_attribute; }
  bool Reserved9() override { return false; }
  bool Reserved10() override { return false; }
  void NotifyGameEnd() override {}
  bool Reserved12() override { return false; }
  WORD GetMeChair() override { return m_setup.meChair; }
  const tagUserData* GetMeUser() override;
  const tagUserData* GetChairUser(WORD chair) override;
  bool Reserved16() override { return false; }
  bool SendGameData(WORD main, WORD sub, const void* data, WORD size) override;
  bool SendGameCommand(WORD main, WORD sub) override;
  bool Reserved19() override { return false; }
  bool Reserved20() override { return false; }
  bool Reserved21() override { return false; }
  bool SendReady(const void* data, WORD size) override;
  bool SendChat(DWORD target, const char* text, COLORREF colour) override;

  // ---- ITableLinkSink ----
  void OnLinkTable(const TableSetup& setup) override;
  bool OnLinkScene(BYTE status, const void* data, WORD size) override;
  bool OnLinkMessage(WORD sub, const void* data, WORD size) override;
  void OnLinkUserEnter(const tagUserData& user) override;
  void OnLinkUserLeave(WORD chair) override;
  void OnLinkUserStatus(WORD chair, BYTE status) override;
  void OnLinkUserScore(WORD chair, LONGLONG score) override;
  void OnLinkLookon(bool allow) override {}
  void OnLinkClick(int x, int y, int button, bool doubleClick) override;
  void OnLinkPress(int x, int y, bool down, std::uint64_t at) override;
  void OnLinkKey(UINT key) override;
  bool OnLinkScreenshot(const std::string& file) override;
  void OnLinkWake(std::uint32_t ms) override;
  void OnLinkEnded(bool ranThrough, const std::string& reason) override;

  ITableLink* GetLink() const { return m_link.get(); }
  bool IsReleased() const { return m_released; }
  // Called once the script has ended (ran through or not, and why).
  std::function<void(bool, const std::string&)> m_onEnded;

 private:
  class CWakeWindow;
  HWND ClientWindow() const;
  bool Seated(WORD chair) const { return chair < MAX_CHAIR && m_seated[chair]; }

  std::unique_ptr<ITableLink> m_link;
  std::unique_ptr<CWakeWindow> m_wake;
  ITableKernelSink* m_pSink = nullptr;
  IMessageOutput* m_pOutput = nullptr;
  TableSetup m_setup;
  tagTableAttribute m_attribute{};
  tagUserData m_users[MAX_CHAIR] = {};
  bool m_seated[MAX_CHAIR] = {};
  bool m_released = false;
};

// The application of a client on the older kernel. The client's
// InitInstance makes its window, which loads the kernel by its module name
// (kKernelModule, linked into the program while the application lives, its
// factory making the kernel); Run steps virtual time
// headless until the kernel's script ends or the window goes.
class CKernelFrameApp : public CWinApp {
 public:

  CKernelFrameApp();
  ~CKernelFrameApp() override;

  int Run() override;
  int ExitInstance() override;
  int RunFrame(const FrameOptions& options, const char* programName);

  // The frame's options of this run, and the kernel that plays its script.
  static const FrameOptions& Options();
  CScriptTableKernel* MakeKernel();
  CScriptTableKernel* GetKernel() const { return m_kernel.get(); }
  int ExitCode() const { return m_exitCode; }
  // Why the run failed (empty: it did not).
  const std::string& GetFailure() const { return m_failure; }

 protected:
  void Fail(const std::string& reason, int code);

 private:
  void OnKernelEnded(bool ranThrough, const std::string& reason);
  std::unique_ptr<CScriptTableKernel> m_kernel;
  std::string m_failure;
  int m_exitCode = 0;
  bool m_ended = false;
  bool m_exited = false;
};

}  // namespace tableframe
