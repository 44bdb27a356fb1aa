// The engine helper, the frame pump and the resource engine.

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "hge/layer/HgeEngine.h"
#include "hge/layer/HgeResourceManager.h"
#include "hge/layer/HgeText.h"
#include "hge/testing/LayerFixture.h"
#include "win/resourcecheck.h"
#include "win/testing.h"

namespace hge {
namespace {

using hgetest::LayerTest;

class NotStartedTest : public LayerTest {
 protected:
  bool StartEngine() const override { return false; }
};

TEST_F(NotStartedTest, HelperCallsBeforeInitialisationGiveFalse) {
  CHgeEngineHelper helper;
  EXPECT_FALSE(helper.StartHgeLoop());
  EXPECT_FALSE(helper.ReSizeHgeWindow(0, 0, 10, 10));
  EXPECT_FALSE(helper.SetFocusToHgeWindow());
  EXPECT_FALSE(helper.InitHgeEngine()) << "no parent window";
  EXPECT_EQ(hge_->System_GetStateHwnd(HGE_HWND), nullptr);
  helper.ConcludeThread();
  helper.ConcludeThread();
  EXPECT_EQ(helper.GetThreadHandle(), nullptr);
}

int g_frames = 0;
bool CountFrame() {
  ++g_frames;
  return false;
}

TEST_F(NotStartedTest, InitialisedHelperRunsOneFramePerLoopAndMovesTheWindow) {
  CHgeEngineHelper helper;
  helper.SetParentWnd(parent_);
  ASSERT_TRUE(helper.InitHgeEngine());
  // The log is in the user's state folder, never beside the program.
  EXPECT_EQ(hge::EngineLogPath(), (dir_ / "state/tableclients/program/HgeEngine.log").string());
  EXPECT_NE(Log().find("Init done."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "HgeEngine.log"));
  hge_->System_SetStateFunc(HGE_FRAMEFUNC, CountFrame);
  g_frames = 0;
  EXPECT_TRUE(helper.StartHgeLoop());
  EXPECT_TRUE(helper.StartHgeLoop());
  EXPECT_EQ(g_frames, 2);
  EXPECT_TRUE(helper.ReSizeHgeWindow(0, 0, 80, 60));
  EXPECT_EQ(hge_->System_GetStateInt(HGE_SCREENWIDTH), 80);
  EXPECT_TRUE(helper.SetFocusToHgeWindow());
}

// A host that counts what reaches the display.
struct ShowingHost : hgetest::TestHost {
  void Present(HWND, const gdi::Surface&, const RECT&) override { ++presents; }
  int presents = 0;
};

bool RenderGreen() {
  HGE* hge = hgeCreate(HGE_VERSION);
  hge->Gfx_BeginScene(0);
  hge->Gfx_Clear(0xFF00FF00u);
  hge->Gfx_EndScene();
  hge->Release();
  return false;
}

TEST_F(NotStartedTest, AFrameIsOnTheDisplayWhenTheLoopReturns) {
  // Shown inside the frame's send, the next pump pause leaves the window's
  // thread idle; shown later, a slow display meets the next frame instead.
  {
    ShowingHost shown;
    CHgeEngineHelper helper;
    helper.SetParentWnd(parent_);
    ASSERT_TRUE(helper.InitHgeEngine());
    hge_->System_SetStateFunc(HGE_FRAMEFUNC, CountFrame);
    hge_->System_SetStateFunc(HGE_RENDERFUNC, RenderGreen);
    const int before = shown.presents;
    EXPECT_TRUE(helper.StartHgeLoop());
    EXPECT_EQ(shown.presents, before + 1);
    const gdi::Surface* painted = wnd::PaintedSurface(parent_);
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(painted->At(5, 5) & 0xFFFFFF, 0x00FF00u);
    hge_->System_SetStateFunc(HGE_RENDERFUNC, nullptr);
  }
  wnd::SetHost(&host_);
}

TEST_F(NotStartedTest, EngineThatFailsToStartIsReported) {
  HWND gone = hgetest::MakeParentWindow(10, 10);
  DestroyWindow(gone);
  CHgeEngineHelper helper;
  helper.SetParentWnd(gone);
  hge_->System_SetStateString(HGE_LOGFILE, hge::EngineLogPath().c_str());
  EXPECT_FALSE(helper.InitHgeEngine());
  EXPECT_NE(Log().find("The engine could not start"), std::string::npos) << Log();
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0].type & MB_ICONERROR, MB_ICONERROR);
}

// ---- frame pump ----------------------------------------------------------------------------
std::atomic<int> g_runFrames{0};
std::atomic<int> g_threadExits{0};
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RUN_HGE_FRAME) {
    ++g_runFrames;
    return 0;
  }
  if (msg == WM_HGE_THREAD_EXIT) {
    ++g_threadExits;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class PumpTest : public NotStartedTest {
 protected:
  void SetUp() override {
    NotStartedTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "HgePumpTarget";
    RegisterClass(&wc);
    view_ = CreateWindowEx(0, "HgePumpTarget", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent_, nullptr, nullptr,
                           nullptr);
    g_runFrames = 0;
    g_threadExits = 0;
  }
  // Moves the clock on a millisecond at a time, handling what comes, until
  // `done` holds (the pump reaches its waits at its own pace).
  template <typename F>
  bool AdvanceUntil(F done, std::uint64_t stepMs = 1) {
    return host_.PumpUntil([&] {
      if (done()) return true;
      host_.Advance(stepMs);
      return false;
    });
  }
  bool NextFrame() {
    int before = g_runFrames;
    return AdvanceUntil([&] { return g_runFrames > before; });
  }
  HWND view_ = nullptr;
};

TEST_F(PumpTest, SendsFramesWhenAskedAtMostOneEachIntervalAndRefusesASecondStart) {
  CFramePumpThread pump;
  EXPECT_TRUE(pump.Start(view_));
  EXPECT_TRUE(pump.IsRunning());
  EXPECT_FALSE(pump.StartThread()) << "already running";
  ASSERT_TRUE(NextFrame()) << "the first frame comes unasked";
  // Nothing asked for: a long stretch of time brings no frame.
  for (int i = 0; i < 50; ++i) {
    host_.Advance(100);
    wnd::PumpReady();
  }
  EXPECT_EQ(g_runFrames, 1);
  // Requests close together give one frame, the interval after the last.
  const std::uint64_t asked = host_.NowMs();
  pump.RequestFrame();
  ASSERT_TRUE(NextFrame());
  pump.RequestFrame();
  pump.RequestFrame();
  ASSERT_TRUE(NextFrame());
  EXPECT_GE(host_.NowMs() - asked, CFramePumpThread::kFrameInterval);
  for (int i = 0; i < 20; ++i) {
    host_.Advance(10);
    wnd::PumpReady();
  }
  EXPECT_EQ(g_runFrames, 3);
  // A frame asked for later comes then, not before.
  pump.RequestFrameIn(500);
  const std::uint64_t from = host_.NowMs();
  ASSERT_TRUE(NextFrame());
  EXPECT_GE(host_.NowMs() - from, 500u);
  EXPECT_TRUE(pump.AbortThread(0));
  EXPECT_FALSE(pump.IsRunning());
}

TEST_F(PumpTest, QuitWithZeroEndsTheLoopAndOtherCodesDoNot) {
  CFramePumpThread pump;
  pump.Start(view_);
  ASSERT_TRUE(NextFrame());
  PostThreadMessage(pump.GetThreadId(), WM_QUIT, 5, 0);
  pump.RequestFrame();
  ASSERT_TRUE(NextFrame()) << "still running";
  PostThreadMessage(pump.GetThreadId(), WM_QUIT, 0, 0);
  pump.RequestFrame();
  ASSERT_TRUE(AdvanceUntil([&] { return !pump.IsRunning(); }));
  EXPECT_TRUE(pump.ConcludeThread(0));
}

TEST_F(PumpTest, ConcludeWithoutWaitingKeepsTheHandleUntilThePassEnds) {
  CFramePumpThread pump;
  pump.Start(view_);
  ASSERT_TRUE(NextFrame());
  // The pump waits in a send for the view, which is not pumped.
  pump.RequestFrame();
  bool sending = false;
  for (int i = 0; i < 1000000 && !sending; ++i) {
    host_.Advance(1);
    std::this_thread::yield();
    sending = (GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE) != 0;
  }
  ASSERT_TRUE(sending) << "the pump reached its send";
  EXPECT_FALSE(pump.ConcludeThread(0));
  EXPECT_TRUE(pump.IsRunning()) << "the handle is kept";
  ASSERT_TRUE(AdvanceUntil([&] { return !pump.IsRunning(); }));
  EXPECT_TRUE(pump.ConcludeThread(0));
  EXPECT_LE(g_runFrames, 2) << "at most the frame it was sending";
}

TEST_F(PumpTest, ConcludeAnswersTheFrameThePumpWaitsFor) {
  CFramePumpThread pump;
  pump.Start(view_);
  // Let the pump reach its send; the view's thread does not pump meanwhile.
  ASSERT_TRUE(host_.PumpUntil([&] {
    if (g_runFrames > 0) return true;
    host_.Advance(1);
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    return false;
  }));
  EXPECT_TRUE(pump.ConcludeThread(INFINITE));
  EXPECT_FALSE(pump.IsRunning());
}

TEST_F(PumpTest, AbortWhileBlockedInASendAndNoFramesAfterDestroy) {
  {
    CFramePumpThread pump;
    pump.Start(view_);
    // The pump now waits for the view, which is not pumped.
    for (int i = 0; i < 20; ++i) host_.Advance(1);
    EXPECT_TRUE(pump.AbortThread(0));
    EXPECT_FALSE(pump.IsRunning());
    pump.Start(view_);
    ASSERT_TRUE(NextFrame());
    DestroyWindow(view_);
    int before = g_runFrames;
    for (int i = 0; i < 5; ++i) {
      pump.RequestFrame();
      host_.Advance(10);
      wnd::PumpReady();
    }
    EXPECT_EQ(g_runFrames, before);
  }  // the destructor stops the running pump without waiting for a frame
  SUCCEED();
}

// A quit ends the engine thread with its code after its clean-up: the
// parent told once, the engine shut down once (stopping it afterwards does
// not shut it down again), the watchdog let go.
TEST_F(PumpTest, EngineThreadEndsOnQuitWithItsCodeAfterItsCleanUp) {
  CHgeEngineHelper helper;
  helper.SetParentWnd(view_);
  hge_->System_SetStateString(HGE_LOGFILE, hge::EngineLogPath().c_str());
  ASSERT_TRUE(helper.InitHgeEngine());
  g_threadExits = 0;
  EXPECT_TRUE(helper.StartHgeEngine());
  ASSERT_NE(helper.GetThreadHandle(), nullptr);
  ASSERT_TRUE(NextFrame()) << "the engine thread asks the parent for frames";
  PostThreadMessage(helper.GetThreadID(), WM_QUIT, 7, 0);
  DWORD code = STILL_ACTIVE;
  ASSERT_TRUE(AdvanceUntil([&] {
    GetExitCodeThread(helper.GetThreadHandle(), &code);
    return code != STILL_ACTIVE;
  }));
  EXPECT_EQ(code, 7u);
  wnd::PumpReady();
  EXPECT_EQ(g_threadExits, 1);
  EXPECT_EQ(hge_->System_GetStateHwnd(HGE_HWND), nullptr) << "shut down";
  const int waits = CHgeEngineHelper::WatchdogCount();
  host_.Advance(5000);
  EXPECT_EQ(CHgeEngineHelper::WatchdogCount(), waits) << "the watchdog still counts";
  helper.StopHgeEngine();
  EXPECT_EQ(helper.GetThreadHandle(), nullptr);
  helper.ConcludeThread();
  const std::string log = Log();
  const std::size_t first = log.find("Shutting down.");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("Shutting down.", first + 1), std::string::npos) << log;
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

TEST_F(PumpTest, EngineStartWithoutItsThreadsIsReportedAndLeavesNoneRunning) {
  // Allowed starts: none (no engine thread), one (the engine thread without
  // its watchdog); the clients' engine object passes the helper's result on.
  for (int allowed : {0, 1}) {
    CHgeEngineHelper helper;
    CGameHgeEngine engine;
    for (CHgeEngineHelper* start : {&helper, static_cast<CHgeEngineHelper*>(&engine)}) {
      start->SetParentWnd(view_);
      wnd::LimitThreadStarts(allowed);
      const bool started = start->StartHgeEngine();
      wnd::LimitThreadStarts(-1);
      EXPECT_FALSE(started) << allowed;
      EXPECT_EQ(start->GetThreadHandle(), nullptr) << allowed;
      EXPECT_EQ(start->GetThreadID(), 0u) << allowed;
    }
  }
  CGameHgeEngine engine;
  engine.SetParentWnd(view_);
  EXPECT_TRUE(engine.StartHgeEngine());
  engine.ConcludeThread();
}

TEST_F(PumpTest, WatchdogGivesUpAfterItsNineHundredAndFirstWait) {
  CHgeEngineHelper helper;
  helper.SetParentWnd(view_);
  int before = CHgeEngineHelper::WatchdogCount();
  helper.StartHgeEngine();
  ASSERT_TRUE(AdvanceUntil([&] { return g_threadExits > 0; }, 500));
  EXPECT_EQ(CHgeEngineHelper::WatchdogCount(), before + 901);
  DWORD code = STILL_ACTIVE;
  ASSERT_TRUE(AdvanceUntil([&] {
    return !helper.GetThreadHandle() ||
           (GetExitCodeThread(helper.GetThreadHandle(), &code) && code != STILL_ACTIVE);
  }));
  helper.ConcludeThread();
  // The engine thread, stopped as it took its quit, may have told the parent
  // too: that word is read before the count starts again.
  wnd::PumpReady();
  // A second start goes on with the same count: it gives up after one more wait.
  g_threadExits = 0;
  helper.StartHgeEngine();
  ASSERT_TRUE(AdvanceUntil([&] { return g_threadExits > 0; }, 100));
  EXPECT_EQ(CHgeEngineHelper::WatchdogCount(), before + 902);
  helper.ConcludeThread();
}

// ---- resource engine -----------------------------------------------------------------------------
class TestEngine : public CHgeResourceEngine {
 public:
  int clientLoads = 0;
  const char* GetPackPassword() override { return "Pw123456"; }
  bool LoadClientResources() override {
    ++clientLoads;
    return true;
  }
};

TEST_F(LayerTest, ResourceEngineNamesFollowTheProgram) {
  TestEngine engine;
  engine.SetProgramName("C:\\Games\\Game.exe");
  EXPECT_STREQ(engine.GetProgramName(), "Game");
  EXPECT_STREQ(engine.GetResourceFolder(), "res\\Game");
  EXPECT_STREQ(engine.GetPackPattern(), "res\\Game\\*.paq");
  EXPECT_STREQ(engine.GetIniFileName(), "res\\Game\\config.ini");
  EXPECT_STREQ(engine.GetScriptName(), "script.res");
  CGameHgeEngine game;
  EXPECT_STREQ(game.GetScriptName(), "script1.res");
  ASSERT_EQ(std::strlen(game.GetPackPassword()), 8u);
  for (const char* p = game.GetPackPassword(); *p; ++p) EXPECT_TRUE(*p > ' ' && *p < 127);
}

TEST_F(LayerTest, EveryPackIsAttachedWithThePassword) {
  std::filesystem::create_directories(dir_ / "res/Game");
  for (const char* name : {"a", "b", "c"})
    ASSERT_TRUE(hgecore::WritePack((dir_ / "res/Game" / (std::string(name) + ".paq")).string(), "Pw123456",
                                   {{std::string(name) + ".txt", name}}));
  ASSERT_TRUE(hgecore::WritePack((dir_ / "res/Game/d.zip").string(), "Pw123456", {{"d.txt", "d"}}));
  Write("script.res", "Texture t { filename = x.png }\n");
  {
    TestEngine engine;
    engine.SetProgramName("Game");
    EXPECT_TRUE(engine.LoadResources());
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      void* data = hge_->Resource_Load(name);
      EXPECT_NE(data, nullptr) << name;
      hge_->Resource_Free(data);
    }
    EXPECT_EQ(hge_->Resource_Load("d.txt"), nullptr) << "another extension is not attached";
    EXPECT_EQ(engine.clientLoads, 1);
    ASSERT_NE(engine.GetResourceManager(), nullptr);
    EXPECT_EQ(engine.GetResourceManager()->Names(RES_TEXTURE).size(), 1u);
  }
  hge_->Resource_RemoveAllPacks();
}

TEST_F(LayerTest, LoadResourcesWithoutPacksStillCreatesEverything) {
  TestEngine engine;
  engine.SetProgramName("Nothing");
  EXPECT_TRUE(engine.LoadResources());
  EXPECT_NE(engine.GetResourceManager(), nullptr);
  EXPECT_NE(engine.GetStringTable(), nullptr);
  EXPECT_NE(engine.GetGui(), nullptr);
  EXPECT_NE(engine.GetParticleManager(), nullptr);
  EXPECT_EQ(engine.clientLoads, 1);
  EXPECT_NE(Log().find("Script 'script.res' not found."), std::string::npos);
  TestEngine untouched;  // destroyed without LoadResources
}

// What the table cannot be drawn without is named, so that the frame can say
// the program cannot play: no pack, a pack cut short or of random bytes, a
// pack without the script, a picture the script names but the pack lacks.
TEST_F(LayerTest, PackOrPictureThatCannotLoadIsNamed) {
  const std::string folder = (dir_ / "res/Game").string();
  const std::string pack = folder + "/game.paq";
  const std::string script = "Texture t { filename = t.png }\nSprite s { texture = t\n rect = 0,0,4,4 }\n";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(hgecore::WritePack(pack, "Pw123456", {{"script.res", script}, {"other.txt", "x"}}));
  std::string whole;
  {
    std::ifstream in(pack, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string noScript = whole;
  ASSERT_TRUE(hgecore::WritePack(pack, "Pw123456", {{"other.txt", "x"}}));
  {
    std::ifstream in(pack, std::ios::binary);
    noScript.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    const char* bytes;  // nullptr: no pack
    std::size_t size;
    std::string failure;
  };
  const std::string random(400, '\x5a');
  const Case cases[] = {
      {"no pack", nullptr, 0, "resource pack " + folder + "/*.paq: not found"},
      {"cut pack", whole.data(), whole.size() / 2, "resource pack " + pack + ": damaged or not a pack"},
      {"random bytes", random.data(), random.size(), "resource pack " + pack + ": damaged or not a pack"},
      {"no script in the pack", noScript.data(), noScript.size(),
       "resource script script.res: not in the packs of " + folder},
      {"no picture in the pack", whole.data(), whole.size(), "picture t.png: missing or damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(pack);
    if (c.bytes) std::ofstream(pack, std::ios::binary).write(c.bytes, static_cast<std::streamsize>(c.size));
    wnd::ClearResourceFailures();
    {
      TestEngine engine;
      engine.SetProgramName("Game");
      engine.LoadResources();
      EXPECT_EQ(engine.GetResourceManager()->GetSprite("s") != nullptr, std::string(c.what) == "no picture in the pack");
    }
    hge_->Resource_RemoveAllPacks();
    EXPECT_EQ(wnd::ResourceFailures(), std::vector<std::string>{c.failure});
  }
  // A whole pack with all it names loads without a word.
  ASSERT_TRUE(hgecore::WritePack(pack, "Pw123456", {{"script.res", script}}));
  WritePng("t.png", 4, 4, 0xFF00FF00u);
  wnd::ClearResourceFailures();
  {
    TestEngine engine;
    engine.SetProgramName("Game");
    engine.LoadResources();
    EXPECT_NE(engine.GetResourceManager()->GetSprite("s"), nullptr);
  }
  hge_->Resource_RemoveAllPacks();
  EXPECT_EQ(wnd::ResourceFailures(), std::vector<std::string>{});
}

class Scene : public CHgeSceneHooks {
 public:
  int frames = 0, renders = 0, loads = 0;
  bool OnFrame() override { ++frames; return false; }
  bool OnRender() override { ++renders; return false; }
  bool LoadSceneResources() override { ++loads; return true; }
};

TEST_F(NotStartedTest, GameEngineForwardsItsCallbacksToTheScene) {
  Scene scene;
  CGameHgeEngine::SetScene(&scene);
  {
    CGameHgeEngine engine;
    engine.SetParentWnd(parent_);
    ASSERT_TRUE(engine.InitHgeEngine());
    EXPECT_STREQ(hge_->System_GetStateString(HGE_INIFILE), engine.GetIniFileName());
    EXPECT_TRUE(engine.LoadResources());
    EXPECT_EQ(scene.loads, 1);
    EXPECT_TRUE(engine.StartHgeLoop());
    EXPECT_EQ(scene.frames, 1);
    EXPECT_EQ(scene.renders, 1);
  }
  CGameHgeEngine::SetScene(nullptr);
}

}  // namespace
}  // namespace hge
