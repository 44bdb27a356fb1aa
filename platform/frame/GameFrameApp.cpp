/*
 * Turns a command line into one played table: Main reads the options, installs a host and calls
 * RunFrame, which lets the toolkit take the application through InitInstance, Run and
 * ExitInstance. InitInstance parses the script before any window exists, gives the dialog its
 * link, creates the window and starts the link last. Run leaves a real display to the toolkit's
 * loop and moves virtual time itself when headless. These steps share the first failure with its
 * exit code, and two flags that let the table's end and the exit be handled once.
 */
#include "platform/frame/GameFrameApp.h"

#include "platform/frame/ScriptTableKernel.h"
#include "platform/frame/StartCheck.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "audio/mixer.h"
#include "platform/host/Hosts.h"
#include "win/host.h"
#include "win/resourcecheck.h"
#include "win/winbase.h"

namespace tableframe {

std::string FrameUsage(const std::string& program) {
  return "usage: " + program +
         " [--table FILE] [--headless] [--screen WxH] [--screenshot FILE] [--output DIR] [--requests FILE] [--speed X] "
         "[--help] "
         "[program arguments]\n"
         "  --table FILE       play this table script (default: the demo table beside the program)\n"
         "  --headless         no window (the default when there is no display)\n"
         "  --screen WxH       the screen size the client sees\n"
         "  --screenshot FILE  write the table window as PNG when the script ends\n"
         "  --output DIR       the folder the script's screenshot lines write to (default: the current folder)\n"
         "  --requests FILE    write every request the client sends\n"
         "  --speed X          headless: run X times as fast as the wall clock (default: no waiting)\n"
         "exit status: 0 when the script ran through, 1 when it did not, 2 for bad options or a bad script\n";
}

// The options are gathered in a local copy that reaches the caller only when the whole line was
// good, so a false return leaves *out untouched. An option given twice keeps its last value.
bool ParseFrameOptions(const std::vector<std::string>& args, FrameOptions* out, std::string* error) {
  FrameOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i over the value it takes, so the loop does not read the value again as an option. A
    // value that starts with dashes is taken as it stands: "--table --headless" names a file
    // called "--headless".
    auto value = [&](std::string* into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = a + " needs a value";
        return false;
      }
      *into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--table") {
      if (!value(&o.table)) return false;
    } else if (a == "--screenshot") {
      if (!value(&o.screenshot)) return false;
    } else if (a == "--output") {
      if (!value(&o.output)) return false;
    } else if (a == "--requests") {
      if (!value(&o.requests)) return false;
    } else if (a == "--screen") {
      std::string s;
      if (!value(&s)) return false;
      int w = 0, h = 0;
      char x = 0, rest = 0;
      // The fourth conversion is there to catch trailing text: "1440x900" fills exactly three
      // fields, while "1440x900p" fills four and "1440" only one, and both are refused.
      if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 320 || h < 240 ||
          w > 16384 || h > 16384) {
        *error = "--screen takes WxH, e.g. 1440x900 (at least 320x240), not '" + s + "'";
        return false;
      }
      o.screenWidth = w;
      o.screenHeight = h;
    } else if (a == "--speed") {
      std::string s;
      if (!value(&s)) return false;
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      // *end catches trailing text such as "2x". The negated comparison also turns away NaN, which
      // a plain v < 0 would let through.
      if (!end || *end || !(v >= 0) || v > 1e6) {
        *error = "--speed takes a factor of 0 or more, not '" + s + "'";
        return false;
      }
      o.speed = v;
    } else if (a.rfind("--", 0) == 0 && a.size() > 2) {
      *error = "unknown option " + a + " (see --help)";
      return false;
    } else {
      // Plain words, single-dash arguments such as "-v" and a bare "--" end up here, in their
      // original order.
      o.passThrough.push_back(a);
    }
  }
  *out = std::move(o);
  return true;
}

}  // namespace tableframe

namespace {

// A real display with the screen size a run asked for (--screen): the
// client sizes and places its window as on that screen. Everything else goes
// to the display's backend.
class ScreenOverride : public wnd::Host {
 public:
  // The inner host is held by reference and has to outlive this object.
  ScreenOverride(wnd::Host& inner, int width, int height) : m_inner(inner), m_screen{width, height} {}
  const char* Name() const override { return m_inner.Name(); }
  bool IsHeadless() const override { return m_inner.IsHeadless(); }
  void CreateTopLevel(HWND h, const RECT& r, const char* t) override { m_inner.CreateTopLevel(h, r, t); }
  void DestroyTopLevel(HWND h) override { m_inner.DestroyTopLevel(h); }
  void ShowTopLevel(HWND h, bool show) override { m_inner.ShowTopLevel(h, show); }
  void MoveTopLevel(HWND h, const RECT& r) override { m_inner.MoveTopLevel(h, r); }
  void SetTitle(HWND h, const char* t) override { m_inner.SetTitle(h, t); }
  void Present(HWND h, const gdi::Surface& s, const RECT& changed) override { m_inner.Present(h, s, changed); }
  SIZE ScreenSize() const override { return m_screen; }
  // Leaves out the bottom 40 pixels, the same cut Main gives the headless host: 1440x900 has a
  // work area of 1440x860.
  RECT WorkArea() const override { return RECT{0, 0, m_screen.cx, m_screen.cy - 40}; }
  bool PollEvent(wnd::HostEvent* e) override { return m_inner.PollEvent(e); }
  void WaitForEvent(int ms) override { m_inner.WaitForEvent(ms); }
  std::uint64_t NowMs() const override { return m_inner.NowMs(); }
  bool IsVirtualTime() const override { return m_inner.IsVirtualTime(); }
  void AdvanceClock(std::uint64_t ms) override { m_inner.AdvanceClock(ms); }
  int AskMessageBox(const wnd::MessageBoxRequest& r) override { return m_inner.AskMessageBox(r); }
  bool AnswerModal(HWND d, int id) override { return m_inner.AnswerModal(d, id); }
  bool AskFileName(bool open, const std::string& filter, std::string* path) override {
    return m_inner.AskFileName(open, filter, path);
  }
  bool AskColor(COLORREF* c) override { return m_inner.AskColor(c); }
  void SetCursorShape(std::uintptr_t id) override { m_inner.SetCursorShape(id); }
  void SetCursorVisible(bool v) override { m_inner.SetCursorVisible(v); }
  void OpenUrl(const std::string& url) override { m_inner.OpenUrl(url); }

 private:
  wnd::Host& m_inner;
  SIZE m_screen;
};

// Keeps what follows the last forward slash: "bin/client" gives "client", and a name without a
// slash comes back whole.
std::string BaseName(const char* path) {
  std::string p = path ? path : "client";
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

// The frame is linked into the program, so its library name stands for the
// program's own module: its pictures ("CONTROL_BACK") are in the program's res/.
CGameFrameApp::CGameFrameApp() { ::SetModuleAlias("Tableframe.dll", ::GetModuleHandle(nullptr)); }
// The dialog is owned here from CreateGameDialog on. An open window is destroyed first, while the
// derived dialog is still whole; inside the base destructor its overrides would no longer be
// called.
CGameFrameApp::~CGameFrameApp() {
  if (m_pGameFrame && m_pGameFrame->GetSafeHwnd()) m_pGameFrame->DestroyWindow();
  delete m_pGameFrame;
}

// The first failure wins, and its exit code stays with it, since later ones may only follow from
// it. An empty m_failure means that nothing failed, so a reason must have text.
void CGameFrameApp::Fail(const std::string& reason, int code) {
  if (m_failure.empty()) {
    m_failure = reason;
    m_exitCode = code;
  }
}

// True also when there is nothing to write: no file was asked for, or the window is already gone.
bool CGameFrameApp::WriteScreenshot() {
  if (m_options.screenshot.empty() || !m_pGameFrame || !m_pGameFrame->GetSafeHwnd()) return true;
  return m_pGameFrame->OnLinkScreenshot(m_options.screenshot);
}

// m_ended turns away a second report and is also what stops the headless loop in Run. Fail has to
// come before PostQuitMessage, which posts the exit code that Fail sets.
void CGameFrameApp::OnTableEnded(bool ranThrough, const std::string& reason) {
  if (m_ended) return;
  m_ended = true;
  tableframe::LeaveModalsOpenForScript(false);
  if (!ranThrough) Fail(reason, 1);
  // A real window stays open for the player when the script ran through,
  // unless a screenshot was asked for: then the program ends with it.
  if (!ranThrough || !m_options.screenshot.empty() || wnd::GetHost().IsHeadless()) PostQuitMessage(m_exitCode);
}

// Each early return calls Fail first, because m_exitCode starts at 0 and FALSE alone would not
// change it.
BOOL CGameFrameApp::InitInstance() {
  std::string path = m_options.table;
  if (path.empty()) path = ProgramFolder() + "/" + (m_pszExeName ? m_pszExeName : "client") + ".table";
  wnd::ClearResourceFailures();
  std::string text, error;
  if (wnd::ReadRegularFile(path, tableframe::kMaxScriptBytes, &text, &error) != wnd::FileRead::kOk) {
    Fail("cannot read the table script " + error, 2);
    return FALSE;
  }
  tableframe::TableScript script;
  if (!tableframe::ParseTableScript(text, &script, &error)) {
    Fail(path + ": " + error, 2);
    return FALSE;
  }
  if (!m_options.output.empty()) {
    // The folder goes in front of the step's name as written: "shots" and "a.png" give
    // "shots/a.png". The --screenshot path is not changed by it.
    for (tableframe::ScriptStep& step : script.steps)
      if (step.kind == tableframe::StepKind::kScreenshot) step.file = m_options.output + "/" + step.file;
  }
  m_pGameFrame = CreateGameDialog();
  if (!m_pGameFrame) {
    Fail("the client made no game dialog", 1);
    return FALSE;
  }
  m_pMainWnd = m_pGameFrame;
  auto link = std::make_unique<tableframe::CScriptTableLink>(std::move(script), m_options.requests);
  // Taken before the dialog becomes the owner, for the Start call at the end.
  tableframe::ITableLink* linkPtr = link.get();
  m_pGameFrame->SetTableLink(std::move(link));
  // Set before the window is created, so that an end reported from then on reaches OnTableEnded.
  // ExitInstance takes it away again.
  m_pGameFrame->m_onLinkEnded = [this](bool ok, const std::string& why) { OnTableEnded(ok, why); };
  if (!m_pGameFrame->CreateFrame()) {
    Fail("the table window could not be created", 1);
    return FALSE;
  }
  if (!m_pGameFrame->InitGameClient()) {
    Fail("the client did not start (InitGameClient)", 1);
    return FALSE;
  }
  m_pGameFrame->ShowGameFrame();
  m_pGameFrame->UpdateWindow();
  if (const std::string failure = tableframe::CheckTableStart(m_pGameFrame); !failure.empty()) {
    Fail(failure, 1);
    return FALSE;
  }
  // Holds for the time the script plays; OnTableEnded and ExitInstance both switch it off again.
  tableframe::LeaveModalsOpenForScript(true);
  // Comes last, so that the script meets a client whose window, InitGameClient and start check are
  // done.
  linkPtr->Start(m_pGameFrame);
  return TRUE;
}

int CGameFrameApp::Run() {
  host::HeadlessHost* headless = host::Headless();
  if (!headless) return CWinApp::Run();
  // Virtual time: jump from one due time to the next until the script ends
  // or the window goes; --speed paces the jumps against the wall clock.
  const auto wallStart = std::chrono::steady_clock::now();
  const std::uint64_t virtualStart = headless->NowMs();
  while (!m_ended && m_pGameFrame && m_pGameFrame->GetSafeHwnd()) {
    if (!wnd::PumpReady()) break;  // the program was asked to quit
    // Tested again because the messages just handled may have ended the script or destroyed the
    // window.
    if (m_ended || !m_pGameFrame->GetSafeHwnd()) break;
    const std::uint64_t now = headless->NowMs();
    const std::uint64_t next = wnd::NextWakeTime();
    // The queue is drained and no wake is due, so virtual time has nowhere to go and the loop
    // would turn for ever. This counts as a failure only while the script is unfinished.
    if (next == UINT64_MAX) {
      tableframe::ITableLink* link = m_pGameFrame->GetTableLink();
      if (link && !link->IsEnded()) Fail("the table script stalled: nothing is left to happen", 1);
      break;
    }
    // With now at 1000, a wake at 1250 gives a step of 250. One already past gives 0, where the
    // unsigned subtraction would wrap round.
    const std::uint64_t step = next > now ? next - now : 0;
    if (m_options.speed > 0) {
      // Measured from the start of the run and not from the last step, so that sleeping errors do
      // not add up. At speed 2, a wake 3000 ms into the run is due 1500 ms after wallStart.
      auto due = wallStart + std::chrono::duration<double, std::milli>((now + step - virtualStart) / m_options.speed);
      std::this_thread::sleep_until(due);
    }
    headless->RunFor(step);
  }
  wnd::PumpReady();
  // The quit message has done its work; a later run in the same process
  // (tests) starts with an empty queue.
  MSG quit;
  // Looks before it removes, so only quit messages at the head are taken out and another message
  // stays queued.
  while (PeekMessage(&quit, nullptr, 0, 0, PM_NOREMOVE) && quit.message == WM_QUIT)
    PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE);
  return ExitInstance();
}

int CGameFrameApp::ExitInstance() {
  // The toolkit's loop may ask twice.
  if (m_exited) return m_exitCode;
  m_exited = true;
  tableframe::LeaveModalsOpenForScript(false);
  // Has to come before the window is destroyed below, since the picture is taken from it.
  if (!WriteScreenshot()) Fail("cannot write the screenshot " + m_options.screenshot, 1);
  if (m_pGameFrame) {
    tableframe::ITableLink* link = m_pGameFrame->GetTableLink();
    // A window still open means that the script was cut short. With the window gone, the link is
    // told so, and the next test reads how the link judged that end.
    if (link && !link->IsEnded() && m_failure.empty()) {
      if (m_pGameFrame->GetSafeHwnd())
        Fail("the program ended before the table script did", 1);
      else
        link->OnClientClosed();
    }
    if (link && link->IsEnded() && !link->RanThrough()) Fail(link->EndReason(), 1);
    // Cleared before DestroyWindow, whose OnDestroy tells an unfinished link that the client
    // closed; the resulting end must not come back into OnTableEnded.
    m_pGameFrame->m_onLinkEnded = nullptr;
    // No longer the main window: its going does not ask the loop to quit.
    m_pMainWnd = nullptr;
    if (m_pGameFrame->GetSafeHwnd()) m_pGameFrame->DestroyWindow();
  }
  m_pMainWnd = nullptr;
  return m_exitCode;
}

int CGameFrameApp::RunFrame(const tableframe::FrameOptions& options, const char* programName) {
  m_options = options;
  std::vector<std::string> args = {programName ? programName : "client"};
  // The application gets the program name and its own arguments, without the options the frame has
  // read.
  args.insert(args.end(), options.passThrough.begin(), options.passThrough.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change after this loop and has to
  // last until RunApplication returns. The closing null is not counted in argc.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  RunApplication(static_cast<int>(args.size()), argv.data());
  if (!m_failure.empty()) std::fprintf(stderr, "%s: %s\n", BaseName(programName).c_str(), m_failure.c_str());
  return m_exitCode;
}

int CGameFrameApp::Main(int argc, char** argv) {
  const std::string program = BaseName(argc > 0 ? argv[0] : "client");
  std::vector<std::string> args(argv + 1, argv + argc);
  tableframe::FrameOptions options;
  std::string error;
  if (!tableframe::ParseFrameOptions(args, &options, &error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(tableframe::FrameUsage(program).c_str(), stdout);
    return 0;
  }
  auto* app = dynamic_cast<CGameFrameApp*>(AfxGetApp());
  auto* kernelApp = dynamic_cast<tableframe::CKernelFrameApp*>(AfxGetApp());
  if (!app && !kernelApp) {
    std::fprintf(stderr, "%s: the program has no table application\n", program.c_str());
    return 1;
  }
  wnd::Host& host = host::InstallDefaultHost(options.headless);
  if (host.IsHeadless()) {
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    if (options.screenWidth > 0) {
      host::Headless()->SetScreen(options.screenWidth, options.screenHeight);
      host::Headless()->SetWorkArea(RECT{0, 0, options.screenWidth, options.screenHeight - 40});
    }
  } else if (options.screenWidth > 0) {
    // Static because SetHost is given its address, which has to stay valid after this block is
    // left.
    static ScreenOverride screen(host, options.screenWidth, options.screenHeight);
    wnd::SetHost(&screen);
  }
  // A client on the older kernel plays the script through its kernel.
  if (kernelApp) return kernelApp->RunFrame(options, argc > 0 ? argv[0] : "client");
  return app->RunFrame(options, argc > 0 ? argv[0] : "client");
}
