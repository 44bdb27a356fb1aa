// The demo table played through the program and its kernel as the program
// plays it: the requests it expects, the state the race ends in, and what
// the screenshots show (colour while racing; after the end a grey board
// under the ranks, the win text and the score).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "lindrel/app/GameClientApp.h"
#include "platform/frame/testing/Program.h"
#include "platform/frame/testing/TableRun.h"
#include "platform/glyphpad/UserFace.h"
#include "win/textcodec.h"

namespace {

using lindrel::CD3DWnd;

// What the race ended with, read as the program ends.
struct EndState {
  bool gameOver = false, running = true, rivalLost = false, ownLost = true, startEnabled = false;
  std::vector<std::uint8_t> rivalBoard;
  std::vector<std::string> log;  // UTF-8
  int items[3] = {-1, -1, -1};
};

class CEndRecordingApp : public lindrel::CGameClientApp {
 public:
  int ExitInstance() override {
    if (lindrel::CGameClientDlg* dlg = GetDialog(); dlg && dlg->GetSafeHwnd()) {
      CD3DWnd& board = dlg->View().m_D3DWnd;
      lindrel::CMyListView& panel = dlg->View().m_ListView;
      end.gameOver = board.IsGameOver();
      end.running = board.IsRunning();
      end.rivalLost = board.IsLost(0);
      end.ownLost = board.IsLost(lindrel::kLocalSeat);
      end.rivalBoard.assign(board.GetBoard(0), board.GetBoard(0) + lindrel::kBoardCells);
      for (const auto& line : panel.GetChatLog()) end.log.push_back(textcodec::GbkToUtf8(line.text));
      for (int i = 0; i < 3; ++i) end.items[i] = panel.GetItemCount(i);
      end.startEnabled = panel.GetDlgItem(lindrel::panel::IDC_START)->IsWindowEnabled();
    }
    return lindrel::CGameClientApp::ExitInstance();
  }
  EndState end;
};

bool IsGrey(std::uint32_t p) { return ((p >> 16) & 0xFF) == ((p >> 8) & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF); }

// Pixels of `shot` in the rectangle that `pick` accepts.
template <class Pick>
int Count(const gdi::Surface& shot, int x, int y, int w, int h, Pick pick) {
  int n = 0;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) n += pick(shot.At(xx, yy) & 0xFFFFFF) ? 1 : 0;
  return n;
}

TEST(DemoTable, OneRaceFromSittingDownToTheResult) {
  audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
  tctest::TableRun<CEndRecordingApp, lindrel::CGameClientDlg> run(tctest::Program(), 1280, 1024);
  run.options.output = run.dir;
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.app->GetFailure();
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 11 1d",
                                                      "expect 50 0100000001000000010000000200000001000000",
                                                      "expect 50 0200000001000000030000000200000003000000",
                                                      "expect 50 0200000001000000050000000200000005000000",
                                                      "expect 51", "expect 11 1d", "expect 11 1c"}));

  const EndState& end = run.app->end;
  EXPECT_TRUE(end.gameOver);
  EXPECT_FALSE(end.running);
  EXPECT_TRUE(end.rivalLost);
  EXPECT_FALSE(end.ownLost);
  EXPECT_TRUE(end.startEnabled);
  EXPECT_EQ(end.items[0] + end.items[1] + end.items[2], 0);
  // The rival's new board: two pairs.
  ASSERT_EQ(end.rivalBoard.size(), static_cast<std::size_t>(lindrel::kBoardCells));
  EXPECT_EQ(std::count(end.rivalBoard.begin(), end.rivalBoard.end(), 3), 2);
  EXPECT_EQ(std::count(end.rivalBoard.begin(), end.rivalBoard.end(), 9), 2);
  const std::vector<std::string> results = {"本局结束，成绩统计：", "玩家 : 名次: 1, 最后得分: 30",
                                            "对手 : 名次: 2, 最后得分: -5"};
  ASSERT_GE(end.log.size(), results.size());
  EXPECT_EQ(std::vector<std::string>(end.log.end() - 3, end.log.end()), results);

  // The board window sits at the dialog's top left: its coordinates are the shots'.
  gdi::Surface racing, shot = run.Shot();
  ASSERT_TRUE(gdi::LoadPng((run.dir + "/racing.png").c_str(), &racing));
  ASSERT_GE(shot.width, CD3DWnd::kWidth);
  ASSERT_GE(racing.width, CD3DWnd::kWidth);
  auto coloured = [](std::uint32_t p) { return !IsGrey(p); };
  // Cell (4, 9), below the result: a tile in colour while racing, grey after.
  const int cellX = 42 * 4, cellY = 190 + 47 * 9;
  EXPECT_GT(Count(racing, cellX, cellY, 42, 47, coloured), 40) << "a tile face in colour while racing";
  EXPECT_EQ(Count(shot, cellX, cellY, 42, 47, coloured), 0) << "the same tile grey after the end";
  EXPECT_GT(Count(shot, cellX, cellY, 42, 47, [](std::uint32_t p) { return (p & 0xFF) < 0x60; }), 20)
      << "its face still drawn";
  // The rival's new small board: its first pair at cells (1, 1) and (2, 1).
  EXPECT_NE(shot.At(156 + 10 + 5, 20 + 11 + 5) & 0xFFFFFF, shot.At(200, 40) & 0xFFFFFF) << "a small face";
  // The rank pictures: the silver second on the rival's small board (dark
  // blue while racing), the orange first on the own board right of the
  // score box.
  auto light = [](std::uint32_t p) { return (p >> 16) > 0x70 && ((p >> 8) & 0xFF) > 0x70 && (p & 0xFF) > 0x70; };
  EXPECT_GT(Count(shot, 222, 56, 45, 52, light), 45 * 52 * 2 / 3) << "the rival's rank";
  EXPECT_LT(Count(racing, 222, 56, 45, 52, light), 45 * 52 / 5);
  auto orange = [](std::uint32_t p) {
    return (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0xD0 && (p & 0xFF) < 0x70;
  };
  EXPECT_GT(Count(shot, 470, 492, 14, 50, orange), 14 * 50 / 2) << "the own rank";
  // The win text and the score line, in colour over the grey board.
  auto gold = [](std::uint32_t p) { return (p >> 16) > 0xB0 && ((p >> 8) & 0xFF) > 0x80 && (p & 0xFF) < 0x80; };
  EXPECT_GT(Count(shot, 300, 410, 160, 80, gold), 200) << "the win text";
  EXPECT_LT(Count(racing, 300, 410, 160, 80, gold), 50);
  EXPECT_GT(Count(shot, 320, 508, 120, 18, gold), 100) << "the score line";
}

// The option panel's flags and whether it is shown, read as the program ends.
class COptionRecordingApp : public lindrel::CGameClientApp {
 public:
  int ExitInstance() override {
    if (lindrel::CGameClientDlg* dlg = GetDialog(); dlg && dlg->GetSafeHwnd()) {
      lindrel::COptionDialog& panel = dlg->View().m_OptionDlg;
      sound = panel.m_bSound;
      music = panel.m_bMusic;
      shown = panel.GetSafeHwnd() && panel.IsWindowVisible();
    }
    return lindrel::CGameClientApp::ExitInstance();
  }
  bool sound = true, music = true, shown = true;
};

TEST(DemoTable, TheOptionPanelIsWorkedByAScriptsClicks) {
  // The side panel's option button opens the panel over the board; its
  // boxes and buttons take clicks there, at the table window's points.
  const std::string seats = "table kind=0 chairs=4\nseat 1 name=\"玩家\" score=800\nme 1\nscene 0 -\n"
                            "click 840 45\n";  // the option button
  struct Case {
    const char* name;
    const char* clicks;
    bool sound, music;
  } cases[] = {
      {"both boxes off and OK", "click 122 56\nclick 122 94\nclick 79 139\n", false, false},
      {"music off and Cancel", "click 122 94\nclick 201 139\n", true, true},
      {"sound off and OK", "click 122 56\nclick 79 139\n", false, true},
  };
  for (const Case& c : cases) {
    tctest::TableRun<COptionRecordingApp, lindrel::CGameClientDlg> run(tctest::Program(), 1280, 1024);
    ASSERT_EQ(run.PlayText(seats + c.clicks), 0) << c.name << ": " << run.Failure();
    EXPECT_EQ(run.app->sound, c.sound) << c.name;
    EXPECT_EQ(run.app->music, c.music) << c.name;
    EXPECT_FALSE(run.app->shown) << c.name << ": OK and Cancel close the panel";
  }
}

// A program without its user-face module: the start-failure box names it,
// the program ends with a failure, and no kernel ever plays the table.
class CNoFaceApp : public lindrel::CGameClientApp {
 public:
  CNoFaceApp() { glyphpad::LinkUserFaceModule(false); }
};

TEST(DemoTable, WithoutTheUserFaceModuleTheProgramEndsBeforeItsKernel) {
  tctest::TableRun<CNoFaceApp, lindrel::CGameClientDlg> run(tctest::Program(), 1280, 1024);
  const std::size_t boxes = tctest::SharedHost().MessageBoxes().size();
  EXPECT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 1);
  EXPECT_EQ(run.app->GetFailure(), "头像组件加载失败");
  const auto& shown = tctest::SharedHost().MessageBoxes();
  ASSERT_EQ(shown.size(), boxes + 1);
  EXPECT_EQ(shown.back().text, "由于 [ 头像组件加载失败 ] 游戏程序即将退出。");
  EXPECT_TRUE(run.Requests().empty());
}

}  // namespace
