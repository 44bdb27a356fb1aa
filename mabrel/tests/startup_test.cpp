// Mabrel's start-up: the window by the screen's width, the chat bar over the
// table's bottom right corner after any resize, the frame's lines in the
// chat bar's log, and each failing step's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mabrel/controls/Voices.h"
#include "mabrel/tests/DialogHarness.h"

namespace mabrel::test {
namespace {

CRect ClientRectOf(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

void ExpectChatBarAtCorner(CGameClientDlg& dlg) {
  CRect client;
  dlg.GetClientRect(&client);
  const CRect bar = ClientRectOf(dlg, *dlg.ChatBar());
  EXPECT_EQ(bar.right, client.right - 3);
  EXPECT_EQ(bar.bottom, client.bottom - 4);
  EXPECT_TRUE(dlg.ChatBar()->IsWindowVisible());
}

// 800 and less: the view alone, maximised; up to 1024 maximised; wider, a
// window of 1024 x 734 centred in the work area.
TEST(MabrelStartup, WindowByScreenWidth) {
  const struct {
    int screen;
    bool viewOnly;
    bool maximised;
  } cases[] = {{800, true, true}, {1024, false, true}, {1025, false, false}, {1920, false, false}};
  for (const auto& c : cases) {
    DialogHarness t(c.screen);
    CRect window;
    t.dlg->GetWindowRect(&window);
    EXPECT_EQ(t.dlg->IsMaxSize(), c.maximised) << c.screen;
    if (!c.maximised) {
      EXPECT_EQ(window.Size(), CSize(1024, 734)) << c.screen;
      EXPECT_EQ(window.left, (c.screen - 1024) / 2) << c.screen;
    } else {
      EXPECT_EQ(window.Width(), c.screen) << c.screen;
    }
    EXPECT_EQ(t.dlg->m_ChatMessage.IsWindowVisible() != FALSE, false) << c.screen;
    ExpectChatBarAtCorner(*t.dlg);
    CRect client;
    t.dlg->GetClientRect(&client);
    EXPECT_EQ(ClientRectOf(*t.dlg, t.View()).Size(), client.Size()) << c.screen;
  }
}

TEST(MabrelStartup, ChatBarFollowsAResize) {
  DialogHarness t;
  t.dlg->SetWindowPos(nullptr, 0, 0, 900, 640, SWP_NOMOVE | SWP_NOZORDER);
  t.host.Pump();
  ExpectChatBarAtCorner(*t.dlg);
}

TEST(MabrelStartup, FrameLinesGoToTheChatBarLog) {
  DialogHarness t;
  t.dlg->InsertSystemString("一行");
  CString log;
  t.dlg->ChatBar()->Log().GetWindowText(log);
  EXPECT_NE(std::string(log).find("一行"), std::string::npos);
}

// A dialog whose start-up fails at one step.
class CFailingDlg : public CGameClientDlg {
 public:
  static StartupStep s_failAt;
  bool RunStartupStep(StartupStep step) override {
    return step != s_failAt && CGameClientDlg::RunStartupStep(step);
  }
};
StartupStep CFailingDlg::s_failAt = StartupStep::Count;

// Each step that can fail shows its text in a message box and takes the
// window down: the frame's creation fails and the program ends.
TEST(MabrelStartup, AFailingStepShowsItsText) {
  const struct {
    StartupStep step;
    const char* text;
  } cases[] = {{StartupStep::PlatformResource, "加载资源失败!"},
               {StartupStep::ChatBar, "游戏框架创建失败"},
               {StartupStep::Information, "信息组件创建失败"},
               {StartupStep::UserFace, "头像组件加载失败"},
               {StartupStep::Kernel, "游戏框架内核模块加载失败"},
               {StartupStep::ViewFaces, "头像资源接口设置失败"},
               {StartupStep::VideoFaces, "头像资源接口设置失败"},
               {StartupStep::InitKernel, "游戏框架逻辑模块初始化失败"},
               {StartupStep::KernelOutput, "获取消息输出模块失败"},
               {StartupStep::InitClient, "游戏框架初始化失败"}};
  for (const auto& c : cases) {
    host::HeadlessHost& host = tctest::HostFor(tctest::Program(), 1920, 1080);
    const std::size_t boxes = host.MessageBoxes().size();
    CFailingDlg::s_failAt = c.step;
    CGameClientApp app;
    auto dlg = std::make_unique<CFailingDlg>();
    std::vector<tctest::SentRequest> requests;
    dlg->SetTableLink(std::make_unique<tctest::RecordingLink>(&requests));
    EXPECT_FALSE(dlg->CreateFrame()) << c.text;
    EXPECT_EQ(dlg->GetSafeHwnd(), nullptr) << c.text;
    ASSERT_EQ(host.MessageBoxes().size(), boxes + 1) << c.text;
    EXPECT_EQ(host.MessageBoxes().back().text, c.text);
    dlg.reset();
    host.Pump();
  }
  CFailingDlg::s_failAt = StartupStep::Count;
}

// Every sound file the dialog may open lies beside the program: the tiles
// by gender and variant, the claims by gender, the effects.
TEST(MabrelStartup, SoundFilesBesideTheProgram) {
  const auto exists = [](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return std::filesystem::exists(std::string(TC_PROGRAM_DIR) + "/" + path);
  };
  if (!exists("MJSOUND\\OUT_CARD.mp3")) GTEST_SKIP() << "no voices made (espeak-ng or lame missing)";
  std::vector<std::string> paths = {kSoundGameStart, kSoundGameWarn, kSoundGameEnd, kSoundGameWin, kSoundGameLost};
  for (BYTE gender : {0, 1, 2}) {
    for (int kind = 0; kind < 34; ++kind)
      for (int variant : {1, 2}) paths.push_back(TileVoicePath(gender, CGameRules::IndexToTile(kind), variant));
    for (BYTE action : {0x00, 0x01, 0x02, 0x04, 0x08, 0x20, 0x40}) paths.push_back(ActionVoicePath(gender, action));
  }
  for (const std::string& path : paths) EXPECT_TRUE(exists(path)) << path;
}

}  // namespace
}  // namespace mabrel::test
