/*
 * Drives the replay bar as a child of the test main window, from command line parsing through
 * loading a record to its buttons and pace. The fixture creates the bar before each test.
 * SavedRecord writes a valid record to a temporary folder, and a test hands its path, or a spoiled
 * or missing one, to the bar as a command line. Refused starts need a message box answer queued
 * first and a pump afterwards before the main window counts as closed.
 */
#include "morvane/app/ReplayWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "morvane/rules/RecordXmlDocument.h"
#include "morvane/tests/Fixture.h"
#include "morvane/tests/RecordTestSupport.h"

namespace morvane::test {
namespace {

class ReplayBarTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(), &main, IDC_REPLAY_BAR));
    bar.SetPosition(600, 500);
  }
  void TearDown() override {
    // The tests of refused starts close the main window, which takes its child windows with it, so
    // the bar may have no handle left here.
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    ControlsTest::TearDown();
  }
  // The command goes straight to the bar, not through the button, so it arrives even when that
  // button is hidden or disabled.
  void Press(UINT id) {
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    host->Pump();
  }
  std::string SavedRecord() {
    CGameRecord record;
    recordtest::FillRecord(record);
    const std::string path = (folder.path() / "hand.xml").string();
    // EXPECT is used because ASSERT returns without a value, which a function returning a string
    // cannot do.
    EXPECT_TRUE(record.Save(path));
    return path;
  }
  recordtest::TempFolder folder;
  CReplayWindow bar;
};

TEST_F(ReplayBarTest, CommandLines) {
  const struct {
    const char* line;
    // `before` is set ahead of the parse and `replay` is expected after it. Rows going from true
    // to false prove that a refused line clears the mode.
    bool before, replay;
    const char* file;
  } cases[] = {
      {"/GameName:Morvane /GameFile:a.xml", false, true, "a.xml"},
      {"/GameFile:C:\\My Records\\a.xml /GameName:Morvane", false, true, "C:\\My"},  // cut at the space
      {"/GameName:Morvane /GameFile:", true, false, ""},
      {"/GameName:morvane /GameFile:a.xml", true, false, ""},
      {"/GameName:Keswin /GameFile:a.xml", true, false, ""},
      {"", true, true, ""},  // no command line keeps the mode
      {nullptr, false, false, ""},
  };
  for (const auto& c : cases) {
    bar.SetReplayMode(c.before);
    const bool started = bar.ParseCommandLine(c.line);
    EXPECT_EQ(bar.IsReplayMode(), c.replay) << (c.line ? c.line : "(none)");
    // A parse that returns false checks the mode alone; its file column is not compared.
    if (started) {
      EXPECT_EQ(bar.FilePath(), c.file);
    }
  }
  // The first of two equal switches wins, and the next check shows that switch names are
  // case-sensitive.
  EXPECT_EQ(CReplayWindow::GetSwitchValue("x /A:1 /A:2", "/A:"), "1");
  EXPECT_EQ(CReplayWindow::GetSwitchValue("x /a:1", "/A:"), "");
}

TEST_F(ReplayBarTest, StartsFromTheCommandLineOrClosesTheMainWindow) {
  const std::string path = SavedRecord();
  // No view is passed, so this covers the bar and the loaded record alone.
  ASSERT_TRUE(bar.StartFromCommandLine(("/GameName:Morvane /GameFile:" + path).c_str(), nullptr));
  EXPECT_TRUE(bar.IsReplayMode());
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(bar.Phase(), 0);
  EXPECT_TRUE(bar.IsPaused());
  EXPECT_EQ(bar.Interval(), 1000u);
  EXPECT_GT(bar.Recorder().Record().GetTimelineCount(), 0u);

  // The answer has to be queued before the start, since the box comes up inside that call.
  host->AnswerNextMessageBox(IDOK);
  const std::string missing = (folder.path() / "missing.xml").string();
  EXPECT_FALSE(bar.StartFromCommandLine(("/GameName:Morvane /GameFile:" + missing).c_str(), nullptr));
  EXPECT_FALSE(bar.IsReplayMode());
  host->Pump();
  EXPECT_EQ(main.GetSafeHwnd(), nullptr);  // closed
}

// A record whose timeline points past its lists is refused at the start:
// the reader's box, and the main window closes.
TEST_F(ReplayBarTest, ABadIndexAtTheStartClosesTheMainWindow) {
  const std::string path = SavedRecord();
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  // Attribute values are stored scrambled, so the search text must be scrambled with the same seed
  // to match the file.
  auto attr = [](const char* name, const char* value) {
    return std::string(" ") + name + "=\"" +
           CRecordXmlDocument::ScrambleValue(value, CRecordXmlDocument::SCRAMBLE_SEED) + "\"";
  };
  // Both attributes are matched together so that the right b is hit; only b changes, from 0 to 5,
  // past the end of its list.
  const std::string from = attr("a", "3") + attr("b", "0"), to = attr("a", "3") + attr("b", "5");
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), to);
  // The temporary stream closes at the end of this statement, so the changed record is on disk
  // before the bar reads it.
  std::ofstream(path, std::ios::binary) << text;
  const std::size_t boxes = host->MessageBoxes().size();
  host->AnswerNextMessageBox(IDOK);
  EXPECT_FALSE(bar.StartFromCommandLine(("/GameName:Morvane /GameFile:" + path).c_str(), nullptr));
  EXPECT_FALSE(bar.IsReplayMode());
  ASSERT_EQ(host->MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(host->MessageBoxes().back().text, "读取c结点出错");
  host->Pump();
  EXPECT_EQ(main.GetSafeHwnd(), nullptr);
}

TEST_F(ReplayBarTest, PaceAndButtonStates) {
  bar.ResetPlayer();
  EXPECT_TRUE(bar.Button(IDC_REPLAY_PLAY).IsWindowVisible());
  EXPECT_FALSE(bar.Button(IDC_REPLAY_STOP).IsWindowVisible());
  EXPECT_TRUE(bar.Button(IDC_REPLAY_STEP).IsWindowEnabled());
  EXPECT_FALSE(bar.Button(IDC_REPLAY_FASTER).IsWindowEnabled());
  EXPECT_EQ(bar.ToolTip(IDC_REPLAY_FASTER), CString("加速"));
  EXPECT_EQ(bar.ToolTip(IDC_REPLAY_OPEN), CString("打开记录"));
  Press(IDC_REPLAY_PLAY);
  EXPECT_FALSE(bar.IsPaused());
  EXPECT_TRUE(bar.Button(IDC_REPLAY_STOP).IsWindowVisible());
  EXPECT_FALSE(bar.Button(IDC_REPLAY_RESTART).IsWindowEnabled());
  // From 1000 ms the pace drops by 400 to 600 and 200, then to 100, where the faster button goes
  // dead.
  for (UINT want : {600u, 200u, 100u}) {
    Press(IDC_REPLAY_FASTER);
    EXPECT_EQ(bar.Interval(), want);
  }
  EXPECT_FALSE(bar.Button(IDC_REPLAY_FASTER).IsWindowEnabled());
  // The reset brings the interval back to 1000; without it the first slower press would not give
  // 1400. Five steps of 400 then reach the 3000 limit.
  bar.ResetPlayer();
  Press(IDC_REPLAY_PLAY);
  for (UINT want : {1400u, 1800u, 2200u, 2600u, 3000u}) {
    Press(IDC_REPLAY_SLOWER);
    EXPECT_EQ(bar.Interval(), want);
  }
  EXPECT_FALSE(bar.Button(IDC_REPLAY_SLOWER).IsWindowEnabled());
  EXPECT_TRUE(bar.Button(IDC_REPLAY_FASTER).IsWindowEnabled());
  // Stop during the dice keeps phase 0.
  Press(IDC_REPLAY_STOP);
  host->RunFor(3000);
  EXPECT_EQ(bar.Phase(), 0);
  EXPECT_TRUE(bar.IsPaused());
  // The buttons stand in one row from the bar's left, play and stop sharing the first place.
  CRect play, stop, slower;
  bar.Button(IDC_REPLAY_PLAY).GetWindowRect(&play);
  bar.Button(IDC_REPLAY_STOP).GetWindowRect(&stop);
  bar.Button(IDC_REPLAY_SLOWER).GetWindowRect(&slower);
  EXPECT_EQ(play.left, stop.left);
  EXPECT_EQ(slower.left, stop.right);
  CRect rc;
  bar.GetWindowRect(&rc);
  main.ScreenToClient(&rc);
  // SetUp gave only the corner (600, 500); the bar sizes itself to 160 by 28, hence 760 and 528.
  EXPECT_EQ(rc, CRect(600, 500, 760, 528));
}

}  // namespace
}  // namespace morvane::test
