// The frame with the sample client on the headless host: scripts played on
// virtual time, what the client was given and sent, and what it drew.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "audio/mixer.h"
#include "platform/frame/ScriptTableKernel.h"
#include "platform/frame/testing/TempDir.h"
#include "platform/frame/tests/sample/SampleClient.h"
#include "platform/host/HeadlessHost.h"
#include "win/surface.h"
#include "win/textcodec.h"
#include "win/winbase.h"

namespace {

using sample::CGameClientDlg;

// Each test gets its own fixture object, so its own headless host, temporary folder and profile
// file. The host, profile path, sound sink and resource root are set process-wide, which is why
// SetUp points them all at this fixture before the test body runs.
class FrameTest : public ::testing::Test {
 protected:
  // The profile file is named but not created, so a test starts on default settings until a run
  // writes some. GAME_START.wav is the one sound put under res/wave; a test that plays another
  // name relies on it being absent.
  void SetUp() override {
    wnd::SetHost(&m_host);
    wnd::SetProfilePath(m_dir + "/frame_test.ini");
    audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
    SetResourceRoot(m_dir + "/res");
    WriteTone(m_dir + "/res/wave", "GAME_START.wav");
  }
  // The global host pointer refers to the member m_host, so it must be cleared here, before the
  // fixture and its host are destroyed.
  void TearDown() override {
    wnd::SetHost(nullptr);
    wnd::SetProfilePath("");
  }

  // A short 8 kHz mono 16-bit tone.
  static void WriteTone(const std::string& folder, const std::string& name) {
    // Writes a complete WAV by hand: 80 samples at 8000 Hz last 10 ms and take 160 bytes. The
    // integers go out in the machine's own byte order, so the file is valid where that order is
    // little-endian, as RIFF requires.
    std::filesystem::create_directories(folder);
    const std::uint32_t samples = 80;
    std::ofstream out(folder + "/" + name, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of remaining header plus 160 bytes of
    // samples, 196 in all. The data chunk below carries the 160 alone, so both must change
    // together if the sample count does.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A ramp of eight steps, 0 to 14000, repeated ten times, so the captured sound is not silence
    // and stays within the signed 16-bit range.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 8) * 2000));
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = m_dir + "/" + name;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the path is handed to the frame.
    std::ofstream(path) << text;
    return path;
  }

  // A file that does not exist reads as an empty string, so a missing request log shows up as a
  // failed comparison in the test and not as an error here.
  std::string Read(const std::string& name) {
    std::ifstream in(m_dir + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Plays a script from start to end and returns RunFrame's exit code. The tests here expect 0
  // when the script played through, 1 when the run failed and 2 when the script was refused. The
  // options come by value, so the caller's copy keeps its own table and headless settings;
  // table.txt is overwritten by each call.
  int Play(sample::CGameClientApp& app, const std::string& script, tableframe::FrameOptions options = {}) {
    options.table = Write("table.txt", script);
    options.headless = true;
    return app.RunFrame(options, "sample");
  }

  // The cast is unchecked: it holds for applications whose CreateGameDialog returns a
  // CGameClientDlg or a class derived from it. Tests call it after RunFrame has returned and while
  // the application is still in scope.
  static CGameClientDlg* Dlg(sample::CGameClientApp& app) { return static_cast<CGameClientDlg*>(app.GetGameFrame()); }

  host::HeadlessHost m_host;
  // Must stay declared before m_dir, whose initialiser reads its path; members are initialised in
  // declaration order.
  tctest::TempDir m_temp{"frame_test"};
  std::string m_dir = m_temp.path().string();
};

const char* kSeats =
    "table kind=4 chairs=3 autoready=1\n"
    "seat 0 name=\"东家\" face=2\n"
    "seat 1 name=\"玩家\" face=5\n"
    "seat 2 name=\"West\" face=7 status=ready\n"
    "me 1\n";

// The scene starts a 5-second countdown that ends in the client's own ready at 5000 ms. The status
// and message steps take no virtual time, so the turn countdown starts at that same moment and its
// request comes at 10000 ms. The 6000 ms windows leave one second to spare over each countdown.
TEST_F(FrameTest, SampleTablePlaysThroughOnVirtualTime) {
  sample::CGameClientApp app;
  tableframe::FrameOptions options;
  options.requests = m_dir + "/requests.txt";
  std::string script = std::string(kSeats) +
                       "scene 0 0a000000 05\n"
                       "expect ready within 6000\n"
                       "status 1 ready\nstatus 1 ready\nstatus 0 ready\n"
                       "message 100 0000\n"
                       "message 101 15\n"
                       "expect 1 15 within 6000\n";
  ASSERT_EQ(Play(app, script, options), 0) << app.GetFailure();
  CGameClientDlg* dlg = Dlg(app);
  EXPECT_EQ(dlg->m_scenes, 1);
  EXPECT_EQ(dlg->m_resets, 1) << "once when the table takes the player's own ready";
  EXPECT_EQ(dlg->m_commands, (std::vector<WORD>{100, 101}));
  // Each 5-second countdown ticks once a second down to 0: 4, 3, 2, 1, 0.
  std::vector<UINT> start, turn;
  // Sorts the ticks by timer id, so a tick from the start countdown arriving during the turn would
  // make one list too long.
  for (const auto& t : dlg->m_ticks) {
    EXPECT_EQ(t.chair, 1);
    (t.id == sample::IDI_START_GAME ? start : turn).push_back(t.left);
  }
  EXPECT_EQ(start, (std::vector<UINT>{4, 3, 2, 1, 0}));
  EXPECT_EQ(turn, (std::vector<UINT>{4, 3, 2, 1, 0}));
  // The log holds each request in the form of an expect step with its virtual time behind a #. An
  // exact match therefore also proves that nothing else was sent.
  EXPECT_EQ(Read("requests.txt"), "expect ready  # at 5000 ms\nexpect 1 15  # at 10000 ms\n");
  ASSERT_EQ(dlg->GetChatLines().size(), 1u);
  EXPECT_STREQ(dlg->GetChatLines()[0].text, "游戏开始");
  EXPECT_EQ(dlg->GetChatLines()[0].colour, FRAME_SYSTEM_COLOUR);
  EXPECT_EQ(dlg->GetPlayedSounds(), (std::vector<std::string>{"GAME_START"}));
}

// Counts the pixels of one colour in a PNG.
int CountColour(const std::string& path, COLORREF colour) {
  // Returns -1 when the picture cannot be loaded, which fails the lower bounds the tests set. The
  // comparison masks off the top byte, so alpha plays no part.
  gdi::Surface s;
  if (!gdi::LoadPng(path.c_str(), &s)) return -1;
  int n = 0;
  for (std::uint32_t p : s.pixels) n += (p & 0xFFFFFF) == (gdi::PixelFromColorref(colour) & 0xFFFFFF);
  return n;
}

TEST_F(FrameTest, ScreenshotShowsFacesNamesAndTheRunningCountdown) {
  sample::CGameClientApp app;
  std::filesystem::create_directory(m_dir + "/shots");
  std::string running = m_dir + "/shots/running.png";
  std::string stopped = m_dir + "/shots/stopped.png";
  // The first picture is taken 1500 ms into the start countdown, well before its end. The second
  // follows message 100 with no wait between, so the turn countdown has just begun and a clock
  // left over from the first countdown would show as extra ring pixels.
  std::string script = std::string(kSeats) +
                       "scene 0 0a000000 09\nwait 1500\nscreenshot shots/running.png\nmessage 100 0000\n"
                       "screenshot shots/stopped.png\n";
  tableframe::FrameOptions options;
  options.output = m_dir;  // the script's files go under the folder the command line names
  ASSERT_EQ(Play(app, script, options), 0) << app.GetFailure();
  // The countdown clock's ring, the face frames and the ready mark.
  const COLORREF ring = RGB(120, 60, 20), frame = RGB(70, 70, 90), ready = RGB(60, 180, 80);
  EXPECT_GT(CountColour(running, ring), 50);
  EXPECT_GT(CountColour(running, frame), 3 * 100);
  EXPECT_GT(CountColour(running, ready), 100);
  EXPECT_GT(CountColour(running, RGB(255, 255, 255)), 20) << "names in white";
  // Message 100 replaces the start countdown by the 5-second turn countdown:
  // still one clock, never two.
  EXPECT_NEAR(CountColour(stopped, ring), CountColour(running, ring), 10);
}

TEST_F(FrameTest, UnmetOrWrongExpectFailsNamingTheLine) {
  struct Case {
    const char* steps;
    const char* failure;
  };
  const Case cases[] = {
      {"scene 0 0a000000 09\nexpect 2 99 within 100\n",
       "line 7: expected 2 99, nothing was sent within 100 ms"},
      {"scene 0 0a000000 01\nexpect 1 15 within 3000\n", "line 7: expected 1 15, the client sent ready"},
      {"scene 0 0a000000 01\nmessage 77 00\n", "line 7: the client refused message 77 (1 bytes)"},
      {"scene 3\n", "line 6: the client refused the scene of status 3 (0 bytes)"},
  };
  for (const Case& c : cases) {
    sample::CGameClientApp app;
    EXPECT_EQ(Play(app, std::string(kSeats) + c.steps), 1) << c.steps;
    EXPECT_EQ(app.GetFailure(), c.failure);
  }
}

TEST_F(FrameTest, IgnoredRequestsAreLoggedButNotExpected) {
  sample::CGameClientApp app;
  tableframe::FrameOptions options;
  options.requests = m_dir + "/requests.txt";
  const std::string steps =
      "scene 0 0a000000 05\nexpect ready within 6000\n"
      "status 1 ready\nstatus 1 ready\nstatus 0 ready\nmessage 100 0000\nmessage 101 15\n"
      "expect 1 15 within 6000\n";
  EXPECT_EQ(Play(app, std::string(kSeats) + "ignore 1\n" + steps, options), 1);
  EXPECT_EQ(app.GetFailure(), "line 14: expected 1 15, nothing was sent within 6000 ms");
  EXPECT_NE(Read("requests.txt").find("expect 1 15  # at"), std::string::npos);
}

TEST_F(FrameTest, MalformedScriptIsRefusedBeforeAnythingRuns) {
  sample::CGameClientApp app;
  EXPECT_EQ(Play(app, std::string(kSeats) + "scene 0 0a000000 05\nmessage 101 151\n"), 2);
  EXPECT_NE(app.GetFailure().find("line 7: odd number of hex digits in '151'"), std::string::npos);
  EXPECT_EQ(app.GetGameFrame(), nullptr);
}

// Opening a fifo for reading blocks until someone writes to it, and /dev/zero has no end, so a
// frame that simply read the path would hang here. The kind of file has to be checked first. Each
// case also expects its own reason in the failure text.
TEST_F(FrameTest, ScriptThatIsNoRegularFileIsRefusedAtOnce) {
  const std::string fifo = m_dir + "/fifo.table";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* why;
  } cases[] = {{m_dir, "a folder, not a file"},
               {fifo, "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {m_dir + "/missing.table", "no such file"}};
  for (const auto& c : cases) {
    sample::CGameClientApp app;
    tableframe::FrameOptions options;
    options.table = c.path;
    options.headless = true;
    EXPECT_EQ(app.RunFrame(options, "sample"), 2) << c.path;
    EXPECT_EQ(app.GetFailure(), "cannot read the table script " + c.path + ": " + c.why);
  }
}

// A client whose table needs a picture that is not there.
class CPictureLessDlg : public CGameClientDlg {
 public:
  // The result of LoadBitmap is not acted on and the base class's answer is returned unchanged.
  // The run must therefore stop because the frame itself noticed the failed load, not because the
  // client reported it.
  bool InitGameClient() override {
    m_picture = ::LoadBitmap(AfxGetInstanceHandle(), "NO_SUCH_PICTURE");
    return CGameClientDlg::InitGameClient();
  }
  HBITMAP m_picture = nullptr;
};
class CPictureLessApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CPictureLessDlg; }
};

// Both runs happen in one process and the second uses the plain sample client, so a failed load
// remembered from the first run would wrongly stop the second.
TEST_F(FrameTest, PictureThatCannotLoadIsNamedAndTheTableDoesNotStart) {
  CPictureLessApp app;
  EXPECT_EQ(Play(app, std::string(kSeats) + "scene 0 0a000000 09\n"), 1);
  EXPECT_EQ(app.GetFailure(), "cannot load the picture NO_SUCH_PICTURE: not found");
  // The next run starts with a clean list.
  sample::CGameClientApp good;
  EXPECT_EQ(Play(good, std::string(kSeats) + "scene 0 0a000000 09\n"), 0) << good.GetFailure();
}

// An application on the older kernel whose window needs a picture that is
// not there: the same check stops it before its table starts.
class CPictureLessKernelApp : public tableframe::CKernelFrameApp {
 public:
  // Returns TRUE although the picture is missing, so the application itself reports a good start
  // and the frame's own check has to stop the run.
  BOOL InitInstance() override {
    if (!m_window.CreateEx(0, nullptr, "kernel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0))
      return FALSE;
    // The main window is a member of the application, not a heap object, so the pointer stays
    // valid for as long as the application does.
    m_pMainWnd = &m_window;
    m_picture = ::LoadBitmap(AfxGetInstanceHandle(), "NO_SUCH_PICTURE");
    return TRUE;
  }
  CWnd m_window;
  HBITMAP m_picture = nullptr;
};

TEST_F(FrameTest, KernelApplicationStopsOnAPictureThatCannotLoad) {
  CPictureLessKernelApp app;
  tableframe::FrameOptions options;
  options.headless = true;
  options.table = Write("table.txt", std::string(kSeats));
  EXPECT_EQ(app.RunFrame(options, "kernel"), 1);
  EXPECT_EQ(app.GetFailure(), "cannot load the picture NO_SUCH_PICTURE: not found");
}

// A client that says a chat line through the kernel when message 250 comes.
class CChattyDlg : public CGameClientDlg {
 public:
  // Answers false when the kernel interface cannot be had or refuses the line. The script player
  // treats false as a refused message, so the run then fails at the message step instead of at the
  // later expect.
  bool OnGameCommand(WORD sub, const void* data, WORD size) override {
    if (sub != 250) return CGameClientDlg::OnGameCommand(sub, data, size);
    auto* kernel = static_cast<IClientKernel*>(GetClientKernel(IID_IClientKernel, VER_IClientKernel));
    return kernel && kernel->SendChatMessage(0, "打得好", RGB(0, 0, 255));
  }
};
class CChattyApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CChattyDlg; }
};

// The first script expects the text the client says, the second another text. The failure must
// quote both the expected and the sent line, which shows that the chat text itself is compared and
// not just the fact that a chat line was sent.
TEST_F(FrameTest, ChatLinesMeetTheirExpect) {
  CChattyApp app;
  EXPECT_EQ(Play(app, std::string(kSeats) + "message 250 -\nexpect chat text=\"打得好\"\n"), 0) << app.GetFailure();
  CChattyApp other;
  EXPECT_EQ(Play(other, std::string(kSeats) + "message 250 -\nexpect chat text=\"你好\"\n"), 1);
  EXPECT_NE(other.GetFailure().find("expected chat text=\"你好\", the client sent chat text=\"打得好\""),
            std::string::npos)
      << other.GetFailure();
}

// A client that opens an option dialog when message 251 comes and says
// what was chosen in a chat line; its clock ticks while the dialog is open.
constexpr UINT kOptionDialog = 9100, kSoundBox = 9101, kTickTimer = 9200;
// Positions are in dialog units, not pixels. The tests below click at points worked out from these
// numbers, such as 30, 47 for the middle of OK (10 + 40/2, 40 + 14/2), so moving a control here
// means changing those clicks too.
const DialogTemplate kOptionTemplate{
    kOptionDialog, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 120, 60, "Options", "宋体", 9,
    {{9102, "BUTTON", BS_GROUPBOX, 5, 5, 110, 30, "Sound"},
     {kSoundBox, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 15, 80, 10, "Sound on"},
     {IDOK, "BUTTON", BS_DEFPUSHBUTTON, 10, 40, 40, 14, "OK"},
     {IDCANCEL, "BUTTON", BS_PUSHBUTTON, 60, 40, 40, 14, "Cancel"}}};
class CSoundDialog : public CDialog {
 public:
  explicit CSoundDialog(CWnd* parent) : CDialog(kOptionDialog, parent) {}
  // Runs in both directions: it sets the box from sound when the dialog opens and reads it back on
  // OK. Cancelling skips the reading back, so sound keeps its 0 even if the box was ticked.
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, kSoundBox, sound); }
  int sound = 0;
};
class COptionsDlg : public CGameClientDlg {
 public:
  bool OnGameCommand(WORD sub, const void* data, WORD size) override {
    if (sub != 251) return CGameClientDlg::OnGameCommand(sub, data, size);
    RegisterDialogTemplate(&kOptionTemplate);
    // A clock that ticks while the dialog is open.
    SetTimer(kTickTimer, 100, nullptr);
    CSoundDialog dialog(this);
    // Does not return until the dialog is closed, so the handler for message 251 is still running
    // while the script's next clicks and keys are played. The script has to go on from inside the
    // dialog's own message loop.
    const INT_PTR answer = dialog.DoModal();
    const std::string said = std::string(answer == IDOK ? "ok" : "cancel") + " sound=" + std::to_string(dialog.sound);
    auto* kernel = static_cast<IClientKernel*>(GetClientKernel(IID_IClientKernel, VER_IClientKernel));
    return kernel && kernel->SendChatMessage(0, said.c_str(), RGB(0, 0, 255));
  }
};
class COptionsApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new COptionsDlg; }
};

// The chat line is sent after DoModal has returned and carries both the button and the box's
// state, so one expect proves where the clicks landed. Clicking the box twice must give 0 again,
// and the last case ends the script with the dialog still open, which must neither hang nor fail.
TEST_F(FrameTest, ScriptClicksAndKeysReachTheModalDialogTheClientOpens) {
  // A control's centre in the dialog's client area.
  const SIZE unit = DialogBaseUnits("宋体", 9);
  // Turns dialog units into pixels: a quarter of the base width across, an eighth of the base
  // height down. Adding 2 and 4 first, half of each divisor, rounds to the nearest pixel. With a
  // base unit of 6 by 12, the point 30, 47 becomes 182 / 4 = 45 and 568 / 8 = 71.
  auto at = [&](int x, int y) {
    return std::to_string((x * unit.cx + 2) / 4) + " " + std::to_string((y * unit.cy + 4) / 8);
  };
  struct Case {
    const char* name;
    std::string input;
    const char* said;
  } cases[] = {
      {"box and OK", "click " + at(14, 20) + "\nclick " + at(30, 47) + "\n", "ok sound=1"},
      {"box twice and OK", "click " + at(14, 20) + "\nclick " + at(14, 20) + "\nclick " + at(30, 47) + "\n",
       "ok sound=0"},
      {"box and Esc", "click " + at(14, 20) + "\nkey escape\n", "cancel sound=0"},
      {"nothing: the script ends", "", ""},
  };
  for (const Case& c : cases) {
    COptionsApp app;
    // An empty text means the case expects no chat line, so no expect step is added.
    const std::string expect = *c.said ? std::string("expect chat text=\"") + c.said + "\"\n" : "";
    EXPECT_EQ(Play(app, std::string(kSeats) + "message 251 -\n" + c.input + expect), 0)
        << c.name << ": " << app.GetFailure();
  }
}

// A client that keeps the answer of a dialog or message box once DoModal or
// MessageBox has returned: message 252 opens the option dialog, 254 asks a
// yes/no question, 256 asks it from a timer 100 ms later; message 253 refuses
// any record but the answer kept.
constexpr UINT kAskTimer = 9201;
constexpr char kQuestion[] = "游戏正在进行中，现在离开将会中断本局。\n确定要离开吗？";
// MB_DEFBUTTON2 makes No the default, which is why Enter is expected to give 7 (IDNO). A yes/no
// box has no Cancel button, so Esc has nothing to choose.
constexpr UINT kQuestionType = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
class CAnswerDlg : public CGameClientDlg {
 public:
  // m_answer is written once the modal call has returned, and message 253 compares its single byte
  // with it. If the script ran step 253 while the box was still closing, m_answer would be 0,
  // which is no button's id; the message would be refused and the run would fail.
  bool OnGameCommand(WORD sub, const void* data, WORD size) override {
    switch (sub) {
      case 252: {
        RegisterDialogTemplate(&kOptionTemplate);
        CSoundDialog dialog(this);
        m_answer = static_cast<int>(dialog.DoModal());
        return true;
      }
      case 253: return size == 1 && *static_cast<const BYTE*>(data) == m_answer;
      case 254: m_answer = MessageBox(kQuestion, "离开游戏", kQuestionType); return true;
      // Returns at once, so the box later opens from the timer, after the message step is over.
      // This covers a box that no script step is waiting on when it appears.
      case 256: SetTimer(kAskTimer, 100, nullptr); return true;
    }
    return CGameClientDlg::OnGameCommand(sub, data, size);
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kAskTimer) return CGameClientDlg::OnTimer(id);
    // Stopped before the box opens, because the box runs its own message loop: a timer still
    // running would tick in there and open further boxes.
    KillTimer(id);
    m_answer = MessageBox(kQuestion, "离开游戏", kQuestionType);
  }
  int m_answer = 0;
};
class CAnswerApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CAnswerDlg; }
};

// Opens the question once and says where its button `id` is in the box.
class CBoxProbe : public CWnd {
 public:
  // Fires inside the message loop of the box, where the box is the active modal dialog. The
  // button's screen rectangle is turned into the box's client coordinates, the form the script's
  // click steps use. The close is posted, not sent, so this handler ends before the box acts on
  // it.
  void OnTimer(UINT_PTR id) override {
    KillTimer(id);
    const HWND box = wnd::ActiveModalDialog();
    CRect r;
    ::GetWindowRect(::GetDlgItem(box, m_id), &r);
    CPoint p = r.CenterPoint();
    ::ScreenToClient(box, &p);
    m_at = std::to_string(p.x) + " " + std::to_string(p.y);
    ::PostMessage(box, WM_CLOSE, 0, 0);
  }
  int m_id = 0;
  std::string m_at;
};
// Opens the real question once to measure where a button lies. The timer is set before MessageBox
// because that call blocks. The result stays empty if the timer never found its chance, which the
// calling test checks for the Yes button.
std::string QuestionButtonAt(host::HeadlessHost& host, int id) {
  CBoxProbe probe;
  probe.m_id = id;
  probe.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
  probe.SetTimer(1, 10);
  // The box has to stay open until the probe's timer has looked at it. The setting is put back
  // straight after, so the runs that follow meet the host in its usual state.
  host.SetLeaveModalsOpen(true);
  ::MessageBox(probe.m_hWnd, kQuestion, "离开游戏", kQuestionType);
  host.SetLeaveModalsOpen(false);
  probe.DestroyWindow();
  // Drops the probe's own box from the host's record; the test counts message boxes and would
  // otherwise find these among them.
  host.ForgetHistory();
  return probe.m_at;
}

// Each script closes a dialog and checks the kept answer in the very next step, with no wait
// between. The bytes are the standard button ids: 01 OK, 02 Cancel, 06 Yes, 07 No. Had Esc closed
// the yes/no box, the kept answer would not be 06 after the click on Yes.
TEST_F(FrameTest, StepAfterTheClickThatClosesADialogRunsOnceTheProgramHasItsAnswer) {
  const SIZE unit = DialogBaseUnits("宋体", 9);
  const std::string ok = std::to_string((30 * unit.cx + 2) / 4) + " " + std::to_string((47 * unit.cy + 4) / 8);
  const std::string yes = QuestionButtonAt(m_host, IDYES), no = QuestionButtonAt(m_host, IDNO);
  ASSERT_FALSE(yes.empty());
  struct Case {
    const char* name;
    std::string steps;
    std::size_t boxes;
  } cases[] = {
      {"dialog OK", "message 252 -\nclick " + ok + "\nmessage 253 01\n", 0},
      {"dialog Esc", "message 252 -\nkey escape\nmessage 253 02\n", 0},
      {"box: a click on No", "message 254 -\nclick " + no + "\nmessage 253 07\n", 1},
      {"box: Esc does nothing on yes/no, then Yes", "message 254 -\nkey escape\nclick " + yes + "\nmessage 253 06\n", 1},
      {"box: Enter takes the default", "message 254 -\nkey return\nmessage 253 07\n", 1},
      {"box opened by a timer", "message 256 -\nwait 200\nclick " + yes + "\nmessage 253 06\n", 1},
      {"box left open: the script ends", "message 254 -\n", 1},
  };
  for (const Case& c : cases) {
    CAnswerApp app;
    EXPECT_EQ(Play(app, std::string(kSeats) + c.steps), 0) << c.name << ": " << app.GetFailure();
    EXPECT_EQ(m_host.MessageBoxes().size(), c.boxes) << c.name;
    // The host is shared by all cases, so its record is emptied after each; otherwise the expected
    // box counts would add up from case to case.
    m_host.ForgetHistory();
  }
}

// A client that reads its settings as it starts.
class CSettingsDlg : public CGameClientDlg {
 public:
  bool InitGameClient() override {
    // The default of 3 is what the test looks for when the profile cannot be read; m_level starts
    // at 0, so a 3 shows that the setting was really asked for.
    m_level = static_cast<int>(AfxGetApp()->GetProfileInt("GameOption", "Level", 3));
    return CGameClientDlg::InitGameClient();
  }
  int m_level = 0;
};
class CSettingsApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CSettingsDlg; }
};
// The headless host taken for a window on a display.
class WindowHost : public host::HeadlessHost {
 public:
  // Changes this one answer and keeps the rest of the headless host, so the code takes its path
  // for a real display while message boxes are still recorded and time stays virtual.
  bool IsHeadless() const override { return false; }
};

TEST_F(FrameTest, ProfileThatCannotBeReadIsToldInAWindowAndTheTablePlaysOnDefaults) {
  // A folder where the profile should be: kept, and the program plays on.
  const std::string profile = m_dir + "/settings.ini";
  // A folder under the profile's name cannot be opened as a settings file, whatever rights the
  // test runs with, so the failure can be relied on.
  std::filesystem::create_directory(profile);
  wnd::SetProfilePath(profile);
  const std::string script = std::string(kSeats) + "scene 0 0a000000 09\n";
  {
    WindowHost window;
    wnd::SetHost(&window);
    CSettingsApp app;
    EXPECT_EQ(Play(app, script), 0) << app.GetFailure();
    EXPECT_EQ(static_cast<CSettingsDlg*>(app.GetGameFrame())->m_level, 3);
    ASSERT_EQ(window.MessageBoxes().size(), 1u);
    EXPECT_NE(window.MessageBoxes()[0].text.find(profile), std::string::npos) << window.MessageBoxes()[0].text;
    EXPECT_EQ(window.MessageBoxes()[0].type & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
    // Said once: the next start says nothing more.
    CSettingsApp again;
    EXPECT_EQ(Play(again, script), 0) << again.GetFailure();
    EXPECT_EQ(window.MessageBoxes().size(), 1u);
    // Must come before the block ends: window is a local object, and the global host pointer would
    // otherwise refer to it after it is gone. The two applications are destroyed before it, with
    // m_host already in place.
    wnd::SetHost(&m_host);
  }
  // Headless, the word is on stderr only.
  const std::string other = m_dir + "/other.ini";
  std::filesystem::create_directory(other);
  // A second path that has not been reported yet. With the first one the notice would already be
  // spent, and stderr could stay empty for that reason alone.
  wnd::SetProfilePath(other);
  CSettingsApp app;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Play(app, script), 0) << app.GetFailure();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(other), std::string::npos) << said;
  EXPECT_TRUE(m_host.MessageBoxes().empty());
  EXPECT_TRUE(std::filesystem::is_directory(other));
  wnd::SetProfilePath("");
}

// Two applications run one after the other on the same profile file, so the second can know the
// choices of the first through that file alone. Both switches start out on. The third run shows
// the order of authority: the script overrides the kept watching choice, while sound, which the
// script does not mention, keeps its stored value.
TEST_F(FrameTest, SoundSwitchAndWatchPermissionAreKeptForTheNextRun) {
  const std::string script = std::string(kSeats) + "scene 0 0a000000 09\n";
  {
    sample::CGameClientApp app;
    ASSERT_EQ(Play(app, script), 0) << app.GetFailure();
    EXPECT_TRUE(Dlg(app)->IsEnableSound());
    EXPECT_TRUE(Dlg(app)->IsAllowUserLookon());
    Dlg(app)->EnableSound(false);
    Dlg(app)->AllowUserLookon(0, false);
  }
  {
    sample::CGameClientApp app;
    ASSERT_EQ(Play(app, script), 0) << app.GetFailure();
    EXPECT_FALSE(Dlg(app)->IsEnableSound());
    EXPECT_FALSE(Dlg(app)->IsAllowUserLookon());
  }
  // A table that says whether the player lets others watch holds over the kept choice.
  std::string told = script;
  // The search finds the line of the player's own seat: the name= fields before it contain "me="
  // and not "me 1". The replacement keeps that text and adds a field behind it.
  told.replace(told.find("me 1"), 4, "me 1 userlookon=1");
  sample::CGameClientApp app;
  ASSERT_EQ(Play(app, told), 0) << app.GetFailure();
  EXPECT_TRUE(Dlg(app)->IsAllowUserLookon());
  EXPECT_FALSE(Dlg(app)->IsEnableSound());
}

TEST_F(FrameTest, ClientClosingBeforeTheEndFails) {
  sample::CGameClientApp app;
  EXPECT_EQ(Play(app, std::string(kSeats) + "scene 0 0a000000 09\nkey escape\nwait 100\nmessage 101 15\n"), 1);
  EXPECT_EQ(app.GetFailure(), "line 8: the client closed the table before the script ended");
}

TEST_F(FrameTest, EscapeMidHandAsksBeforeLeavingAWatcherLeavesAtOnce) {
  // A player mid-hand: the first Esc is answered no and the table stays, the second yes.
  const std::string hand = "scene 0 0a000000 09\nmessage 100 0000\nkey escape\nwait 100\nkey escape\nwait 100\n";
  {
    sample::CGameClientApp app;
    m_host.AnswerNextMessageBox(IDNO);
    m_host.AnswerNextMessageBox(IDYES);
    EXPECT_EQ(Play(app, std::string(kSeats) + hand + "message 101 15\n"), 1);
    EXPECT_EQ(app.GetFailure(), "line 11: the client closed the table before the script ended");
    ASSERT_EQ(m_host.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_host.MessageBoxes()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
  }
  // A watcher is never asked.
  std::string watcher = kSeats;
  watcher.replace(watcher.find("me 1"), 4, "me 1 watching=1");
  sample::CGameClientApp app;
  EXPECT_EQ(Play(app, watcher + hand + "message 101 15\n"), 1);
  EXPECT_EQ(app.GetFailure(), "line 9: the client closed the table before the script ended");
  EXPECT_EQ(m_host.MessageBoxes().size(), 2u);
}

// The window of 0 ms leaves no time for the turn countdown to send 1 15 by itself, so the request
// must come from the click. The single tick is the last one of the 1-second start countdown.
TEST_F(FrameTest, ScriptedClickPressesTheViewButton) {
  sample::CGameClientApp app;
  std::string script = std::string(kSeats) +
                       "scene 0 0a000000 01\nexpect ready\nmessage 100 0000\nmessage 101 15\n"
                       "click 50 35\nexpect 1 15 within 0\n";
  ASSERT_EQ(Play(app, script), 0) << app.GetFailure();
  EXPECT_EQ(Dlg(app)->m_ticks.size(), 1u) << "the click came before the turn countdown's first tick";
}

// A client whose every mouse move takes 250 ms to handle, keeping the times
// of its button messages.
class CSlowMouseDlg : public CGameClientDlg {
 public:
  // Moving the clock on here stands for a slow handler: messages behind a mouse move are handled
  // 250 ms late. The recorded value is the time stamped on the message itself, not the clock at
  // the moment of handling.
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_MOUSEMOVE) wnd::GetHost().AdvanceClock(250);
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP) m_buttonTimes.push_back(msg->time);
    return CGameClientDlg::PreTranslateMessage(msg);
  }
  std::vector<DWORD> m_buttonTimes;
};
class CSlowMouseApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new CSlowMouseDlg; }
};

// The gap between the two stamps must be exactly the 980 ms of the wait step. If the delay of the
// mouse moves leaked into the stamps, the press would look longer or shorter than the script asked
// for.
TEST_F(FrameTest, ScriptedPressIsHeldForItsWaitByItsMessagesTimesHoweverLateTheyAreHandled) {
  CSlowMouseApp app;
  ASSERT_EQ(Play(app, std::string(kSeats) + "scene 0 0a000000 09\npress 300 200\nwait 980\nrelease 300 200\n"), 0)
      << app.GetFailure();
  const auto& times = static_cast<CSlowMouseDlg*>(app.GetGameFrame())->m_buttonTimes;
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[1] - times[0], 980u);
}

// Checks the records as raw bytes as well as through their fields, because clients depend on the
// exact offsets. A field moved or resized in the structures would still compile but fail here.
TEST_F(FrameTest, SeatsKernelAndEvents) {
  sample::CGameClientApp app;
  std::string script = std::string(kSeats) + "task name=\"赢三局\" progress=1 goal=3\n" +
                       "enter 0 name=\"西家的名字很长很长很长很长很长很长\" gender=2 score=-77 level=9\n"
                       "status 2 offline\nscore 1 1234\nleave 2\nlookon 1\n";
  ASSERT_EQ(Play(app, script), 0) << app.GetFailure();
  CGameClientDlg* dlg = Dlg(app);
  // Records at the byte offsets the clients read.
  const auto* user = reinterpret_cast<const std::uint8_t*>(dlg->GetUserData(0));
  ASSERT_NE(user, nullptr);
  std::string gbk = textcodec::Utf8ToGbk("西家的名字很长很长很长很长很长很长");
  // The name is made of two-byte GBK characters and the limit of 31 falls in the middle of one, so
  // the cut comes at 30 bytes, fifteen whole characters. Reading the record as a C string also
  // shows that the cut name is terminated.
  std::size_t cut = textcodec::GbkCutLength(gbk, 31);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(user + 30)), gbk.substr(0, cut));
  EXPECT_EQ(user[126], 2);
  LONGLONG score;
  // Copied byte by byte because offset 145 is not aligned for an 8-byte integer; reading it
  // through a cast pointer would be undefined.
  std::memcpy(&score, user + 145, 8);
  EXPECT_EQ(score, -77);
  const LONGLONG seatScore = dlg->GetUserData(1)->lScore;  // a packed field: read by value
  EXPECT_EQ(seatScore, 1234);
  EXPECT_EQ(dlg->GetUserData(2), nullptr);
  // A chair number far beyond the three seats must give null like an empty seat, not read past the
  // table.
  EXPECT_EQ(dlg->GetUserData(8), nullptr);
  EXPECT_TRUE(dlg->IsAllowLookon());
  auto* kernel = static_cast<IClientKernel*>(dlg->GetClientKernel(IID_IClientKernel, VER_IClientKernel));
  ASSERT_NE(kernel, nullptr);
  const auto* attr = reinterpret_cast<const std::uint8_t*>(kernel->GetServerAttribute());
  ASSERT_NE(attr, nullptr);
  // Two-byte fields put together low byte first: the table's kind 4 at offset 4 and its 3 chairs
  // at offset 6.
  EXPECT_EQ(attr[4] | attr[5] << 8, 4);
  EXPECT_EQ(attr[6] | attr[7] << 8, 3);
  EXPECT_EQ(attr[12], 1);
  EXPECT_TRUE(dlg->IsAutoReady());
  EXPECT_TRUE(dlg->IsMatchTable());
  // An interface id the kernel does not know gives null even with a valid version, so callers have
  // to check the pointer.
  EXPECT_EQ(dlg->GetClientKernel(FrameIID{1}, VER_IClientKernel), nullptr);
  // The item shop's questions: users found by id among the seated, the
  // table's chair count, and a purchase refused (no item shop here).
  EXPECT_EQ(kernel->SearchUserByUserID(1001), dlg->GetUserData(1));
  EXPECT_EQ(kernel->SearchUserByGameID(1000), dlg->GetUserData(0));
  EXPECT_EQ(kernel->SearchUserByUserID(1002), nullptr) << "chair 2 left";
  EXPECT_EQ(kernel->GetChairCount(), 3);
  EXPECT_EQ(kernel->GetTableID(), 0);
  EXPECT_FALSE(kernel->SendPropertyRequest(1, 1, 1000));
  ASSERT_EQ(dlg->GetTaskList().size(), 1u);
  // The task record is read by offset too: a 16-byte GBK name at 6, then progress at 22 and goal
  // at 24, both two bytes with the low byte first.
  const auto* task = reinterpret_cast<const std::uint8_t*>(&dlg->GetTaskList()[0]);
  EXPECT_EQ(textcodec::GbkFieldToUtf8(task + 6, 16), "赢三局");
  EXPECT_EQ(task[22] | task[23] << 8, 1);
  EXPECT_EQ(task[24] | task[25] << 8, 3);
  ASSERT_EQ(dlg->GetChatLines().size(), 2u);
  EXPECT_NE(std::string(dlg->GetChatLines()[1].text).find("[West]"), std::string::npos);
}

// A client whose enter hook does nothing of the frame's.
class QuietEnterDlg : public CGameClientDlg {
 public:
  void OnEventUserEnter(const tagUserData*, WORD, bool) override {}
};
class QuietEnterApp : public sample::CGameClientApp {
 public:
  CGameFrameDlg* CreateGameDialog() override { return new QuietEnterDlg; }
};

// The base class's hook writes the chat line, so replacing it with an empty one separates the two
// effects: no chat line appears, but the seat must still be redrawn. The wait before the enter
// step lets the table be painted with the chair empty first.
TEST_F(FrameTest, SeatShowsWhoSatDownWhateverTheEnterHookDoes) {
  QuietEnterApp app;
  tableframe::FrameOptions options;
  options.screenshot = m_dir + "/seat.png";
  const std::string script = "table kind=0 chairs=3\nseat 1 name=\"玩家\" face=5\nme 1\nwait 100\n"
                             "enter 0 name=\"东家\" face=2\nwait 100\n";
  ASSERT_EQ(Play(app, script, options), 0) << app.GetFailure();
  CGameClientDlg* dlg = Dlg(app);
  EXPECT_TRUE(dlg->GetChatLines().empty()) << "the hook wrote nothing";
  gdi::Surface painted;
  ASSERT_TRUE(gdi::LoadPng(options.screenshot.c_str(), &painted));
  // The name of chair 0, white on the green table, at its view seat.
  const CPoint name = dlg->m_GameClientView.NamePoint[dlg->SwitchViewChairID(0)];
  // Looks through a 40 by 16 pixel area from the name's position, clipped to the picture, and
  // counts near-white pixels instead of exact white so that softened glyph edges count too. More
  // than five is enough to tell text from the bare table.
  int white = 0;
  for (int y = name.y; y < name.y + 16 && y < painted.height; ++y)
    for (int x = name.x; x < name.x + 40 && x < painted.width; ++x) {
      const std::uint32_t p = painted.pixels[static_cast<std::size_t>(y) * painted.width + x];
      white += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    }
  EXPECT_GT(white, 5) << "the seat was drawn after the user sat down";
}

// The frame is linked in: its library name answers the program's module,
// whose res/ holds the frame's pictures; a loaded library of that name would
// come first.
TEST_F(FrameTest, FrameLibraryNameIsTheProgramsModule) {
  sample::CGameClientApp app;
  EXPECT_EQ(::GetModuleHandle("Tableframe.dll"), ::GetModuleHandle(nullptr));
  EXPECT_EQ(::GetModuleHandle("TABLEFRAME.DLL"), ::GetModuleHandle(nullptr));
  EXPECT_EQ(::GetModuleHandle("Otherframe.dll"), nullptr);
}

// All the valid rows follow (chair + chairs + chairs / 2 - me) % chairs. For 4 chairs, me 3 and
// chair 0 that is (0 + 4 + 2 - 3) % 4 = 3; adding the chair count keeps the sum from going
// negative. The last row asks for chair 3 at a table of three and must get INVALID_CHAIR.
TEST(SwitchViewChair, OwnSeatIsHalfTheChairCount) {
  struct Case {
    WORD chairs, me, chair, view;
  };
  const Case cases[] = {{3, 1, 1, 1}, {3, 1, 0, 0}, {3, 0, 0, 1}, {3, 0, 2, 0}, {4, 0, 0, 2}, {4, 0, 1, 3},
                        {4, 3, 0, 3}, {2, 0, 0, 1}, {2, 0, 1, 0}, {5, 4, 4, 2}, {3, 1, 3, INVALID_CHAIR}};
  for (const Case& c : cases) {
    sample::CGameClientDlg dlg;
    tableframe::TableSetup setup;
    setup.attribute.wChairCount = c.chairs;
    setup.meChair = c.me;
    dlg.OnLinkTable(setup);
    EXPECT_EQ(dlg.SwitchViewChairID(c.chair), c.view) << c.chairs << " " << c.me << " " << c.chair;
  }
}

// Follows the ticks by hand: one second of the first countdown gives 200 with 4 left, then the
// replacement gives 202 with 1 and 0. It has run out after two of the five seconds, so the rest
// add nothing and the timer's chair is invalid again. The count of 3 at the end shows that
// stopping with id 0 worked.
TEST_F(FrameTest, OneCountdownAtATime) {
  sample::CGameClientDlg dlg;
  ASSERT_TRUE(dlg.CreateFrame());
  tableframe::TableSetup setup;
  setup.attribute.wChairCount = 3;
  dlg.OnLinkTable(setup);
  EXPECT_FALSE(dlg.SetGameTimer(MAX_CHAIR, 200, 5));
  ASSERT_TRUE(dlg.SetGameTimer(1, 200, 5));
  m_host.RunFor(1000);
  EXPECT_FALSE(dlg.KillGameTimer(201)) << "another id leaves it running";
  ASSERT_TRUE(dlg.SetGameTimer(2, 202, 2)) << "a new countdown replaces it";
  m_host.RunFor(5000);
  std::vector<std::pair<UINT, UINT>> ticks;
  for (const auto& t : dlg.m_ticks) ticks.emplace_back(t.id, t.left);
  EXPECT_EQ(ticks, (std::vector<std::pair<UINT, UINT>>{{200, 4}, {202, 1}, {202, 0}}));
  EXPECT_EQ(dlg.GetTimerChair(), INVALID_CHAIR);
  ASSERT_TRUE(dlg.SetGameTimer(0, 203, 9));
  EXPECT_TRUE(dlg.KillGameTimer(0)) << "0 stops whatever runs";
  m_host.RunFor(3000);
  EXPECT_EQ(dlg.m_ticks.size(), 3u);
  dlg.DestroyWindow();
}

// An argument that is neither an option nor an option's value is kept for the program in
// passThrough. The refused sets cover a missing value, a size that is not WxH, a screen too small,
// a negative speed and an unknown option.
TEST(FrameOptions, ReadsTheCommandLine) {
  tableframe::FrameOptions o;
  std::string error;
  ASSERT_TRUE(tableframe::ParseFrameOptions({"--table", "t.txt", "--headless", "--screen", "1024x768", "--speed",
                                             "2.5", "--screenshot", "s.png", "--output", "shots", "--requests", "r.txt",
                                             "game.xml"},
                                            &o, &error));
  EXPECT_EQ(o.table, "t.txt");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.screenWidth, 1024);
  EXPECT_EQ(o.screenHeight, 768);
  EXPECT_DOUBLE_EQ(o.speed, 2.5);
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.output, "shots");
  EXPECT_EQ(o.requests, "r.txt");
  EXPECT_EQ(o.passThrough, (std::vector<std::string>{"game.xml"}));
  const std::vector<std::vector<std::string>> bad = {
      {"--table"}, {"--screen", "wide"}, {"--screen", "10x10"}, {"--speed", "-1"}, {"--frobnicate"}};
  for (const auto& args : bad) EXPECT_FALSE(tableframe::ParseFrameOptions(args, &o, &error)) << args[0];
}

}  // namespace

namespace {

// Paints the whole view one colour and notes the threads it ran on.
class SolidPainter : public CThreadDraw {
 public:
  bool InitDraw(CDC* dc) override {
    initThread = std::this_thread::get_id();
    return true;
  }
  void UnInitDraw() override { uninitThread = std::this_thread::get_id(); }
  void ThreadDrawView(CDC* dc, int width, int height) override {
    dc->FillSolidRect(0, 0, width, height, RGB(10, 200, 30));
    frames.fetch_add(1);
  }
  // Plain members written on the painting thread. They may be read once the view is destroyed,
  // because the thread has been joined by then; frames is atomic because the test polls it while
  // the thread runs.
  std::thread::id initThread, uninitThread;
  std::atomic<int> frames{0};
};

class PaintedView : public CGameFrameView {
 public:
  explicit PaintedView(CThreadDraw* painter) : CGameFrameView(true, 24, painter) {}
};

// A 200 x 100 window that a painted view fills.
struct PaintedWindow {
  // The painter is passed in by pointer and not owned, so it must outlive this window; the tests
  // declare it first for that reason.
  explicit PaintedWindow(CThreadDraw* painter) : view(painter) {
    top.CreateEx(0, nullptr, "t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1);
  }
  // The view goes first, since destroying it is what stops the painting thread. One test destroys
  // the view itself, hence the check for a live handle.
  ~PaintedWindow() {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    top.DestroyWindow();
  }
  CWnd top;
  PaintedView view;
};

// A 10 x 10 square at a place the test moves; a frame with the square where
// it was drawn is kept.
class SquarePainter : public CThreadDraw {
 public:
  // Compares the wanted place with the one last drawn. drawnAt starts at -1, which differs from
  // the first place of 20, so the first frame is drawn without a special case.
  bool FrameChanged() override { return at.load() != drawnAt; }
  void ThreadDrawView(CDC* dc, int width, int height) override {
    // Takes the place once and draws from that copy. Reading the atomic again further down could
    // put the square where drawnAt does not say it is if the test moves it in between, and the
    // next change might then be missed.
    drawnAt = at.load();
    dc->FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    dc->FillSolidRect(drawnAt, 60, 10, 10, RGB(250, 250, 0));
    frames.fetch_add(1);
  }
  std::atomic<int> at{20};
  int drawnAt = -1;
  std::atomic<int> frames{0};
};

class PaintCounter : public CWnd {
 public:
  void OnPaint() override {
    // Creating the paint DC is what marks the area as painted; without it the window would stay
    // invalid and keep being asked to paint, and the count would mean nothing.
    CPaintDC dc(this);
    ++paints;
  }
  int paints = 0;
};

TEST_F(FrameTest, ThreadPainterDrawsTheViewAndStopsWithIt) {
  SolidPainter painter;
  PaintedWindow window(&painter);
  ASSERT_NE(window.view.GetSafeHwnd(), nullptr);
  EXPECT_TRUE(painter.IsRunning());
  // Time is virtual but the painter is a real thread, so the test lets up to fifty 10 ms rounds
  // pass and stops as soon as three frames are there, without relying on a fixed delay.
  for (int i = 0; i < 50 && painter.frames.load() < 3; ++i) m_host.RunFor(10);
  m_host.Pump();
  EXPECT_GE(painter.frames.load(), 3);
  EXPECT_GT(painter.GetSpeed(), 0u);
  const gdi::Surface* s = wnd::PaintedSurface(window.top.m_hWnd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(gdi::ColorrefFromPixel(s->At(100, 50)), RGB(10, 200, 30));
  window.view.DestroyWindow();
  EXPECT_FALSE(painter.IsRunning()) << "stopped by its flag and joined";
  EXPECT_NE(painter.initThread, std::this_thread::get_id());
  EXPECT_EQ(painter.uninitThread, painter.initThread);
}

// The strip covers rows 0 to 20 and the square rows 60 to 70, so moving the square never touches
// the strip. An unchanged paint count for the strip therefore shows that the invalid area was
// limited to what changed and was not the whole view.
TEST_F(FrameTest, ThreadPainterKeepsUnchangedFramesAndRepaintsOnlyWhatChanged) {
  SquarePainter painter;
  PaintedWindow window(&painter);
  PaintCounter strip;
  ASSERT_TRUE(strip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &window.view, 2));
  for (int i = 0; i < 50 && painter.frames.load() < 1; ++i) m_host.RunFor(10);
  // Gives the thread time for more frames after the first; the count must still be 1 because the
  // square has not moved.
  m_host.RunFor(200);
  m_host.Pump();
  EXPECT_EQ(painter.frames.load(), 1) << "nothing moved: the frame is kept";
  EXPECT_GT(painter.GetSpeed(), 1u) << "kept frames count as shown";
  const int stripPaints = strip.paints;

  painter.at = 120;
  for (int i = 0; i < 50 && painter.frames.load() < 2; ++i) m_host.RunFor(10);
  m_host.Pump();
  EXPECT_EQ(painter.frames.load(), 2);
  const gdi::Surface* s = wnd::PaintedSurface(window.top.m_hWnd);
  ASSERT_NE(s, nullptr);
  // Column 125 lies in the square's new place, 120 to 130, and column 25 in the old one, 20 to 30.
  // Checking both shows that the old place was repainted as well as the new.
  EXPECT_EQ(gdi::ColorrefFromPixel(s->At(125, 65)), RGB(250, 250, 0));
  EXPECT_EQ(gdi::ColorrefFromPixel(s->At(25, 65)), RGB(0, 0, 0));
  EXPECT_EQ(strip.paints, stripPaints) << "the strip lies outside what changed";
}

}  // namespace

namespace {

// Walks one window through its layouts in order: split, split with a wider chat side, view only,
// and split again. Each step starts from the state the last one left, so the order of the blocks
// matters.
TEST_F(FrameTest, ChatSideSoundSwitchAndViewOnly) {
  sample::CGameClientDlg dlg;
  ASSERT_TRUE(dlg.CreateFrame());
  dlg.ShowWindow(SW_SHOW);
  CRect client, view;
  dlg.GetClientRect(&client);
  dlg.m_GameClientView.GetWindowRect(&view);
  EXPECT_LT(view.Width(), client.Width());
  EXPECT_TRUE(dlg.m_ChatMessage.IsWindowVisible());
  // The splitter dragged left widens the chat side.
  dlg.OnSplitterEvent(&dlg.m_VorSplitter, 0, client.Width() - 400, 0);
  CRect wider;
  dlg.m_ChatMessage.GetWindowRect(&wider);
  EXPECT_GT(wider.Width(), 380);
  // View only: the whole width for the view, the option and sound buttons
  // still shown, in a bar below it.
  dlg.ShowViewControl(true);
  dlg.m_GameClientView.GetWindowRect(&view);
  // GetWindowRect answers in screen coordinates, so the view is brought into the dialog's client
  // area here, as each button is below, before their edges are compared.
  dlg.ScreenToClient(&view);
  EXPECT_EQ(view.Width(), client.Width());
  EXPECT_FALSE(dlg.m_ChatMessage.IsWindowVisible());
  for (CWnd* button : {static_cast<CWnd*>(&dlg.m_btOption), static_cast<CWnd*>(&dlg.m_btSound)}) {
    CRect r;
    button->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_TRUE(button->IsWindowVisible());
    EXPECT_GE(r.top, view.bottom);
    EXPECT_LE(r.right, client.right);
    EXPECT_LE(r.bottom, client.bottom);
  }
  // The sound button turns sound off: nothing plays.
  CRect sound;
  // The button's place is read after the split layout is back, because view-only mode had moved
  // it; a position taken earlier would send the click to the wrong spot.
  dlg.ShowViewControl(false);
  dlg.m_btSound.GetWindowRect(&sound);
  dlg.ScreenToClient(&sound);
  m_host.Click(dlg.m_hWnd, sound.CenterPoint().x, sound.CenterPoint().y);
  EXPECT_FALSE(dlg.IsEnableSound());
  EXPECT_FALSE(dlg.PlayGameSound(AfxGetInstanceHandle(), "GAME_START"));
  dlg.EnableSound(true);
  EXPECT_TRUE(dlg.PlayGameSound(AfxGetInstanceHandle(), "GAME_START"));
  // Sound is on at this point, so the false here comes from the missing file, whereas the first
  // false above came from the switch.
  EXPECT_FALSE(dlg.PlayGameSound(AfxGetInstanceHandle(), "NO_SUCH_SOUND"));
  dlg.DestroyWindow();
}

}  // namespace
