// The older kernel on the table script, and its application base.

#include "platform/frame/ScriptTableKernel.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/frame/ComponentLoader.h"
#include "platform/frame/StartCheck.h"
#include "platform/frame/script/TableScript.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Hosts.h"
#include "win/host.h"
#include "win/resourcecheck.h"
#include "win/surface.h"
#include "win/winbase.h"

namespace tableframe {

namespace {

// The timer id only has to be distinct within the hidden window. The message number below is
// WM_APP plus an offset, so it stays in the range the platform leaves to applications.
constexpr UINT_PTR IDI_WAKE = 1;
constexpr UINT WM_KERNEL_WAKE = WM_APP + 0x3F2;

// One copy for the whole process: RunFrame writes it, InitKernel and Options() read it. A kernel
// started without RunFrame sees default-constructed options.
FrameOptions& RunOptions() {
  static FrameOptions options;
  return options;
}

// The factory of the linked kernel module: the running kernel
// application's kernel.
IOutsideComponent* CreateClientKernel(const ComponentId* id, std::uint32_t version) {
  // The cast gives null both when no application is running and when it is of another class, so
  // the test below covers both.
  auto* app = dynamic_cast<CKernelFrameApp*>(AfxGetApp());
  if (!app || !id || *id != IID_ITableKernel || !VersionPasses(version, VER_ITableKernel)) return nullptr;
  // The application keeps ownership and the caller gets a plain pointer. Release on it only sets a
  // flag; the kernel is destroyed by the application.
  return static_cast<ITableKernel*>(app->MakeKernel());
}

}  // namespace

// A hidden window whose timer and posted message wake the script.
class CScriptTableKernel::CWakeWindow : public CWnd {
 public:
  explicit CWakeWindow(CScriptTableKernel* kernel) : m_kernel(kernel) {
    CreateEx(0, nullptr, "table kernel", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
  }
  ~CWakeWindow() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  // Zero posts a message, so the wake arrives through the message loop and never inside the
  // caller's own call. Any other delay uses the one timer id, so a new request replaces a timer
  // still pending.
  void Wake(std::uint32_t ms) {
    if (!GetSafeHwnd()) return;
    if (ms == 0)
      PostMessage(WM_KERNEL_WAKE);
    else
      SetTimer(IDI_WAKE, ms);
  }

 protected:
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map = MessageMap(CWnd::GetMessageMap()).On(WM_KERNEL_WAKE, &CWakeWindow::OnWakeMessage);
    return &map;
  }
  void OnTimer(UINT_PTR) override { OnWakeMessage(0, 0); }
  LRESULT OnWakeMessage(WPARAM, LPARAM) {
    // The timer would otherwise repeat. It is stopped before OnWake because the link may ask for
    // its next wake in that call, and stopping it afterwards would cancel that new timer.
    KillTimer(IDI_WAKE);
    if (m_kernel->m_link) m_kernel->m_link->OnWake();
    return 0;
  }

 private:
  CScriptTableKernel* m_kernel;
};

CScriptTableKernel::CScriptTableKernel() = default;

// A link that has not ended is told that the client is gone while the kernel's members still exist
// to take its calls. The wake window goes next, since its handler reaches through the kernel to
// the link.
CScriptTableKernel::~CScriptTableKernel() {
  if (m_link && !m_link->IsEnded()) m_link->OnClientClosed();
  m_wake.reset();
}

// To take effect, this must come before InitKernel, which reads a script from the options only
// when there is no link yet.
void CScriptTableKernel::UseScript(TableScript script, std::string requestLog) {
  m_link = std::make_unique<CScriptTableLink>(std::move(script), std::move(requestLog));
}

// The kernel's version is tested for both identifiers, so even IID_IUnknownEx must be asked for
// with a version that passes against VER_ITableKernel. The result is a void pointer, to be cast
// back to exactly the interface asked for.
void* CScriptTableKernel::QueryInterface(const ComponentId& id, std::uint32_t version) {
  if (!VersionPasses(version, VER_ITableKernel)) return nullptr;
  if (id == IID_ITableKernel) return static_cast<ITableKernel*>(this);
  if (id == IID_IUnknownEx) return static_cast<IUnknownEx*>(this);
  return nullptr;
}

// A null or unsuitable output also drops the one set before, and the call returns false.
bool CScriptTableKernel::SetMessageProxy(IUnknownEx* output) {
  m_pOutput =
      output ? static_cast<IMessageOutput*>(output->QueryInterface(IID_IMessageOutput, VER_ITableKernelSink)) : nullptr;
  return m_pOutput != nullptr;
}

// The sink comes first: without one nothing is read or started. A script that cannot be read or
// parsed is reported through m_onEnded as path, colon, reason, and the call returns false.
bool CScriptTableKernel::InitKernel(const char*, IUnknownEx* sink) {
  m_pSink =
      sink ? static_cast<ITableKernelSink*>(sink->QueryInterface(IID_ITableKernelSink, VER_ITableKernelSink)) : nullptr;
  if (!m_pSink) return false;
  if (!m_link) {
    const FrameOptions& options = RunOptions();
    std::string path = options.table;
    if (path.empty())
      path = ProgramFolder() + "/" + (AfxGetApp() && AfxGetApp()->m_pszExeName ? AfxGetApp()->m_pszExeName : "client") +
             ".table";
    std::string text, error;
    TableScript script;
    // Parsing runs only after a successful read; whichever step fails leaves its reason in the
    // error text.
    if (wnd::ReadRegularFile(path, kMaxScriptBytes, &text, &error) != wnd::FileRead::kOk ||
        !ParseTableScript(text, &script, &error)) {
      if (m_onEnded) m_onEnded(false, path + ": " + error);
      return false;
    }
    // Only a script read here gets the output folder put before its screenshot names; one handed
    // in through UseScript keeps its names as they are.
    if (!options.output.empty())
      for (ScriptStep& step : script.steps)
        if (step.kind == StepKind::kScreenshot) step.file = options.output + "/" + step.file;
    UseScript(std::move(script), options.requests);
  }
  // The wake window must exist before the link starts, because OnLinkWake drops a request when
  // there is no window to carry it.
  m_wake = std::make_unique<CWakeWindow>(this);
  LeaveModalsOpenForScript(true);
  m_link->Start(this);
  return true;
}

// The pointer leads into the kernel's own seat array, so later status and score changes show
// through it. It is null while the player's chair is out of range or empty.
const tagUserData* CScriptTableKernel::GetMeUser() {
  return Seated(m_setup.meChair) ? &m_users[m_setup.meChair] : nullptr;
}

const tagUserData* CScriptTableKernel::GetChairUser(WORD chair) { return Seated(chair) ? &m_users[chair] : nullptr; }

// The main command is ignored and only the sub command reaches the link. Without a link the answer
// is false.
bool CScriptTableKernel::SendGameData(WORD, WORD sub, const void* data, WORD size) {
  return m_link && m_link->SendData(sub, data, size);
}

bool CScriptTableKernel::SendGameCommand(WORD, WORD sub) { return m_link && m_link->SendData(sub, nullptr, 0); }

bool CScriptTableKernel::SendReady(const void* data, WORD size) { return m_link && m_link->SendUserReady(data, size); }

// No server relays chat: the player's line comes straight back.
bool CScriptTableKernel::SendChat(DWORD, const char* text, COLORREF colour) {
  // Without a sink, a seated player or a text nothing is shown, yet the call still answers true.
  const tagUserData* me = GetMeUser();
  if (m_pSink && me && text) m_pSink->OnChatMessage(me, 0, text, colour);
  return true;
}

HWND CScriptTableKernel::ClientWindow() const { return m_pSink ? m_pSink->GetClientWindow() : nullptr; }

// All seats are filled before the first OnUserEnter, so a client looking up other chairs during
// that call finds them. A user whose chair is 8 or above is skipped; if two name the same chair,
// the later one stays and is announced once.
void CScriptTableKernel::OnLinkTable(const TableSetup& setup) {
  m_setup = setup;
  m_attribute = tagTableAttribute{};
  m_attribute.wChairCount = setup.attribute.wChairCount;
  for (bool& s : m_seated) s = false;
  for (const tagUserData& user : setup.users) {
    if (user.wChairID >= MAX_CHAIR) continue;
    m_users[user.wChairID] = user;
    m_seated[user.wChairID] = true;
  }
  if (!m_pSink) return;
  for (WORD chair = 0; chair < MAX_CHAIR; ++chair)
    if (m_seated[chair]) m_pSink->OnUserEnter(&m_users[chair], chair, m_users[chair].cbUserStatus == US_LOOKON);
}

bool CScriptTableKernel::OnLinkScene(BYTE status, const void* data, WORD size) {
  return m_pSink && m_pSink->OnSceneMessage(status, m_setup.watching, data, size);
}

// The link carries only sub commands, so each message reaches the client under the fixed main
// command 400.
bool CScriptTableKernel::OnLinkMessage(WORD sub, const void* data, WORD size) {
  return m_pSink && m_pSink->OnSocketMessage(CMD_Command{400, sub}, data, size);
}

void CScriptTableKernel::OnLinkUserEnter(const tagUserData& user) {
  if (user.wChairID >= MAX_CHAIR) return;
  m_users[user.wChairID] = user;
  m_seated[user.wChairID] = true;
  if (m_pSink) m_pSink->OnUserEnter(&m_users[user.wChairID], user.wChairID, user.cbUserStatus == US_LOOKON);
}

void CScriptTableKernel::OnLinkUserLeave(WORD chair) {
  if (!Seated(chair)) return;
  // The copy is needed because the seat is cleared before the sink is told: during OnUserLeave the
  // chair already reads as empty, while the record passed still describes the user who left.
  const tagUserData user = m_users[chair];
  m_seated[chair] = false;
  m_users[chair] = tagUserData{};
  if (m_pSink) m_pSink->OnUserLeave(&user, chair, user.cbUserStatus == US_LOOKON);
}

// The new status is stored first, and the watching flag follows it rather than the old one.
void CScriptTableKernel::OnLinkUserStatus(WORD chair, BYTE status) {
  if (!Seated(chair)) return;
  m_users[chair].cbUserStatus = status;
  if (m_pSink) m_pSink->OnUserStatus(&m_users[chair], chair, status == US_LOOKON);
}

void CScriptTableKernel::OnLinkUserScore(WORD chair, LONGLONG score) {
  if (!Seated(chair)) return;
  m_users[chair].lScore = score;
  if (m_pSink) m_pSink->OnUserScore(&m_users[chair], chair, m_users[chair].cbUserStatus == US_LOOKON);
}

void CScriptTableKernel::OnLinkClick(int x, int y, int button, bool doubleClick) {
  ScriptClick(ClientWindow(), x, y, button, doubleClick);
}

void CScriptTableKernel::OnLinkPress(int x, int y, bool down, std::uint64_t at) {
  ScriptPress(ClientWindow(), x, y, down, at);
}

void CScriptTableKernel::OnLinkKey(UINT key) { ScriptKey(ClientWindow(), key); }

bool CScriptTableKernel::OnLinkScreenshot(const std::string& file) {
  HWND w = ClientWindow();
  // The client may still hand out a handle whose window is already destroyed, hence the second
  // test.
  if (!w || !IsWindow(w)) return false;
  const gdi::Surface* surface = wnd::PaintedSurface(w);
  return surface && gdi::SavePng(*surface, file.c_str());
}

void CScriptTableKernel::OnLinkWake(std::uint32_t ms) {
  if (m_wake) m_wake->Wake(ms);
}

void CScriptTableKernel::OnLinkEnded(bool ranThrough, const std::string& reason) {
  if (m_onEnded) m_onEnded(ranThrough, reason);
}

// ---- the application ----------------------------------------------------------------------

CKernelFrameApp::CKernelFrameApp() { RegisterLinkedModule(kKernelModule, kKernelFactory, &CreateClientKernel); }
CKernelFrameApp::~CKernelFrameApp() { RegisterLinkedModule(kKernelModule, nullptr, nullptr); }

const FrameOptions& CKernelFrameApp::Options() { return RunOptions(); }

// A second call destroys the earlier kernel, so pointers obtained from it end there. The callback
// may hold the application's address because the application owns the kernel.
CScriptTableKernel* CKernelFrameApp::MakeKernel() {
  m_kernel = std::make_unique<CScriptTableKernel>();
  m_kernel->m_onEnded = [this](bool ok, const std::string& why) { OnKernelEnded(ok, why); };
  return m_kernel.get();
}

// Only the first failure is kept, so later consequences do not hide the cause or change the exit
// code.
void CKernelFrameApp::Fail(const std::string& reason, int code) {
  if (m_failure.empty()) {
    m_failure = reason;
    m_exitCode = code;
  }
}

void CKernelFrameApp::OnKernelEnded(bool ranThrough, const std::string& reason) {
  if (m_ended) return;
  m_ended = true;
  LeaveModalsOpenForScript(false);
  // InitKernel's report for a script such as client.table contains ".table: " and gives exit code
  // 2; other failures give 1.
  if (!ranThrough) Fail(reason, reason.find(".table: ") != std::string::npos ? 2 : 1);
  // With a visible window, no screenshot asked for and a script that ran through, no quit is
  // posted and the window stays open.
  if (!ranThrough || !Options().screenshot.empty() || wnd::GetHost().IsHeadless()) PostQuitMessage(m_exitCode);
}

int CKernelFrameApp::Run() {
  if (const std::string failure = CheckTableStart(m_pMainWnd); !failure.empty()) {
    Fail(failure, 1);
    return ExitInstance();
  }
  host::HeadlessHost* headless = host::Headless();
  if (!headless) return CWinApp::Run();
  const auto wallStart = std::chrono::steady_clock::now();
  const std::uint64_t virtualStart = headless->NowMs();
  while (!m_ended && m_pMainWnd && m_pMainWnd->GetSafeHwnd()) {
    if (!wnd::PumpReady()) break;
    // The messages just handled may have ended the script or closed the window, so both are tested
    // again before the clock moves.
    if (m_ended || !m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) break;
    const std::uint64_t now = headless->NowMs();
    const std::uint64_t next = wnd::NextWakeTime();
    // The largest value means no wake is pending, so virtual time has nothing to move to. That is
    // a failure only if the script has not ended.
    if (next == UINT64_MAX) {
      if (m_kernel && m_kernel->GetLink() && !m_kernel->GetLink()->IsEnded())
        Fail("the table script stalled: nothing is left to happen", 1);
      break;
    }
    // The times are unsigned, so an overdue wake must give 0: with now 500 and next 480 the
    // difference would wrap to a huge step.
    const std::uint64_t step = next > now ? next - now : 0;
    if (Options().speed > 0) {
      // The due time is counted from the start of the run, so small delays do not add up. With a
      // start of 1000, now 1500, a step of 500 and speed 2, it is 500 ms after the wall-clock
      // start.
      auto due = wallStart + std::chrono::duration<double, std::milli>((now + step - virtualStart) / Options().speed);
      std::this_thread::sleep_until(due);
    }
    headless->RunFor(step);
  }
  wnd::PumpReady();
  MSG quit;
  // Quit messages at the head of the queue are removed so that they cannot end a later message
  // loop in the same process.
  while (PeekMessage(&quit, nullptr, 0, 0, PM_NOREMOVE) && quit.message == WM_QUIT)
    PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE);
  return ExitInstance();
}

// The order matters: the screenshot needs the window and the kernel, the link's verdict needs the
// kernel, and the window goes before the kernel it may still call. A repeated call only returns
// the exit code.
int CKernelFrameApp::ExitInstance() {
  if (m_exited) return m_exitCode;
  m_exited = true;
  LeaveModalsOpenForScript(false);
  if (!Options().screenshot.empty() && m_kernel && !m_kernel->OnLinkScreenshot(Options().screenshot))
    Fail("cannot write the screenshot " + Options().screenshot, 1);
  if (m_kernel) {
    ITableLink* link = m_kernel->GetLink();
    // An unfinished script counts as this failure only while the window is still up; after a
    // closed window the link's own end reason decides below.
    if (link && !link->IsEnded() && m_failure.empty() && m_pMainWnd && m_pMainWnd->GetSafeHwnd())
      Fail("the program ended before the table script did", 1);
    if (link && !link->IsEnded()) link->OnClientClosed();
    if (link && link->IsEnded() && !link->RanThrough()) Fail(link->EndReason(), 1);
  }
  CWnd* main = m_pMainWnd;
  m_pMainWnd = nullptr;
  if (main && main->GetSafeHwnd()) main->DestroyWindow();
  m_kernel.reset();
  return m_exitCode;
}

int CKernelFrameApp::RunFrame(const FrameOptions& options, const char* programName) {
  // The options must be stored before the application runs, because the kernel reads them while it
  // is being initialised.
  RunOptions() = options;
  wnd::ClearResourceFailures();
  std::vector<std::string> args = {programName ? programName : "client"};
  args.insert(args.end(), options.passThrough.begin(), options.passThrough.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not change from here on. The closing
  // null is not counted in the size passed on.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  RunApplication(static_cast<int>(args.size()), argv.data());
  if (!m_failure.empty()) {
    std::string name = programName ? programName : "client";
    if (std::size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    std::fprintf(stderr, "%s: %s\n", name.c_str(), m_failure.c_str());
  }
  return m_exitCode;
}

}  // namespace tableframe
