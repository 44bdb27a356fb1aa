// The demo table played through the frame as the program plays it: every
// request it expects is sent, the hand ends in the state the table shows,
// and screenshots hold the hand's columns, weaves and discards in the middle
// of the hand and the result display at its end. A test program of its own:
// the engine is one per program.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pallowe/tests/TableHarness.h"
#include "win/surface.h"

namespace pallowe {
namespace {

constexpr std::uint32_t kPlainFace = 0xF6EED6;

TEST(DemoTable, PlaysFromSittingDownToTheResult) {
  host::HeadlessHost host;
  const tctest::TempDir dir("pallowe");
  test::PrepareProgram(host, dir);

  // The demo table with a screenshot in the middle of the hand, before the
  // winning draw.
  std::ifstream whole(TC_PROGRAM_DEMO_TABLE);
  std::stringstream text;
  text << whole.rdbuf();
  std::string script = text.str();
  const std::size_t win = script.find("# The player draws the second");
  ASSERT_NE(win, std::string::npos);
  script.insert(win, "wait 500\nscreenshot middle.png\n");
  {
    std::ofstream(dir.File("demo.table")) << script;
  }
  tableframe::FrameOptions options;
  options.table = dir.File("demo.table");
  options.headless = true;
  options.screenshot = dir.File("end.png");
  options.output = dir.File("");
  options.requests = dir.File("requests.txt");
  auto app = std::make_unique<CGameClientApp>();
  ASSERT_EQ(app->RunFrame(options, "pallowe"), 0) << app->GetFailure();

  std::vector<std::string> sent;
  std::ifstream in(options.requests);
  for (std::string line; std::getline(in, line);) sent.push_back(line.substr(0, line.find("  #")));
  EXPECT_EQ(sent, (std::vector<std::string>{"expect 1 03", "expect ready", "expect 3 1024", "expect 3 0105",
                                            "expect 2 2c", "expect 3 8000"}));

  gdi::Surface middle, end;
  ASSERT_TRUE(gdi::LoadPng(dir.File("middle.png").c_str(), &middle));
  ASSERT_TRUE(gdi::LoadPng(options.screenshot.c_str(), &end));
  auto pixel = [](const gdi::Surface& shot, float x, float y) {
    return shot.At(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
  };
  const std::vector<tagDiscardRecord>& discards = g_TableScene.m_Discards.Records();
  ASSERT_EQ(discards.size(), 3u) << "chair 3's, chair 0's and chair 1's, moved off the table by the draws";
  EXPECT_EQ(pixel(middle, static_cast<float>(discards[1].x - 6), static_cast<float>(discards[1].y - 25)), kPlainFace)
      << "chair 0's discard in the top row";
  const CWeaveSlot& peng = g_TableScene.Weave(2, 0);
  EXPECT_EQ(pixel(middle, static_cast<float>(peng.X() + 10), static_cast<float>(peng.Y() + 30)), kPlainFace)
      << "the player's peng";
  const CHandColumn& first = g_TableScene.m_Columns[0];
  EXPECT_EQ(pixel(middle, first.X() + 5, first.Y() + 40), kPlainFace) << "the first column";

  EXPECT_EQ(g_GameController.WeaveCount(test::kMe), 1);
  EXPECT_EQ(g_GameController.Weave(test::kMe, 0).cbAction, ACTION_PENG);
  EXPECT_EQ(g_GameController.GuangshengCount(), 1);
  EXPECT_EQ(g_GameController.StockCount(), 29) << "four cards drawn";
  EXPECT_EQ(g_TableScene.ActionMark(2), ACTION_HU);
  EXPECT_EQ(g_TableScene.m_RecordPanel.Total(2), 30);
  ASSERT_TRUE(g_TableScene.m_Result.IsShown());
  EXPECT_EQ(g_TableScene.m_Result.HandCount(), 1u);
  EXPECT_STREQ(g_TableScene.m_Result.Title(), "自摸");
  // The result display over the table: its back, and the winning hand's
  // first group (the peng) in its first column.
  const float c = static_cast<float>(static_cast<int>(g_TableScene.Width()) / 2);
  const float n = static_cast<float>(static_cast<int>(g_TableScene.Height()) / 2);
  EXPECT_EQ(pixel(end, c + 150, n - 100), 0x163A26u) << "the result's back";
  EXPECT_EQ(pixel(end, c - 139 + 10, n + 28 + 24 + 30), kPlainFace) << "the peng's last five";
  EXPECT_EQ(pixel(end, first.X() + 5, first.Y() + 140), kPlainFace) << "the columns beside it";

  wnd::SetHost(nullptr);
}

}  // namespace
}  // namespace pallowe
