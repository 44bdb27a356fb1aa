// The demo table played through the frame as the program plays it: every
// request it expects is sent, the hand ends in the state the table shows,
// and the screenshot holds the hands, groups, stock, seats and score view.
// A test program of its own: the engine is one per program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tessik/tests/TableHarness.h"
#include "win/surface.h"

namespace tessik {
namespace {

TEST(DemoTable, PlaysFromSittingDownToTheResult) {
  host::HeadlessHost host;
  const tctest::TempDir dir("tessik");
  test::PrepareProgram(host, dir);

  tableframe::FrameOptions options;
  options.table = TC_PROGRAM_DEMO_TABLE;
  options.headless = true;
  options.screenshot = dir.File("table.png");
  options.requests = dir.File("requests.txt");
  auto app = std::make_unique<CGameClientApp>();
  ASSERT_EQ(app->RunFrame(options, "tessik"), 0) << app->GetFailure();

  std::vector<std::string> sent;
  std::ifstream in(options.requests);
  for (std::string line; std::getline(in, line);) sent.push_back(line.substr(0, line.find("  #")));
  EXPECT_EQ(sent, (std::vector<std::string>{"expect ready", "expect 3 04020100", "expect 2 110100", "expect 9 ff",
                                            "expect 2 030100", "expect 9 ff"}));

  // The hand as it ended: the player's two chi groups, chair 0's dui, chair 2's kai.
  EXPECT_EQ(g_GameController.GetWeaveCount(1), 2);
  EXPECT_EQ(g_GameController.GetWeaveCount(0), 1);
  EXPECT_EQ(g_GameController.GetWeaveCount(2), 1);
  EXPECT_EQ(g_GameController.GetHuPoints(1), 3) << "the small 2-7-10";
  EXPECT_EQ(g_GameController.GetHuPoints(2), 9) << "the big kai";
  EXPECT_TRUE(g_TableScene.m_ScoreView.IsShown());
  EXPECT_EQ(WORD{g_TableScene.m_ScoreView.GetScoreInfo().wWinUser}, 1);
  EXPECT_EQ(g_TableScene.GetStockCount(), 4) << "four cards were left";
  EXPECT_EQ(g_TableScene.GetUserAction(1), ACTION_HU);

  // What the screenshot shows, at the points the 1194 x 900 view lays out.
  gdi::Surface shot;
  ASSERT_TRUE(gdi::LoadPng(options.screenshot.c_str(), &shot));
  auto pixel = [&](int x, int y) { return shot.At(x, y) & 0xFFFFFF; };
  const POINT hand{static_cast<LONG>(g_TableScene.m_HandCard.GetLeft()), static_cast<LONG>(g_TableScene.m_HandCard.GetTop())};
  EXPECT_EQ(pixel(hand.x + 6, hand.y + 220), 0xF6EED6u) << "a card face of the player's hand";
  const POINT info = g_TableScene.GetPoint(44);
  EXPECT_EQ(pixel(info.x + 5, info.y + 60), 0x10301Cu) << "chair 0's info box";
  const CWeaveCardControl& kai = g_TableScene.m_Weaves[2 * 7];
  EXPECT_EQ(pixel(static_cast<int>(kai.GetX()) + 60, static_cast<int>(kai.GetY()) + 17), 0xF6EED6u) << "chair 2's kai";
  const POINT row = g_TableScene.GetPoint(17);  // chair 0's played cards; the stock lies under the score view
  EXPECT_EQ(pixel(row.x + 6, row.y + 120), 0xF6EED6u) << "chair 0's played card";
  const POINT view = g_TableScene.GetPoint(32);
  EXPECT_EQ(pixel(view.x + 20, view.y + 250), 0x10301Cu) << "the score view";

  app.reset();
  wnd::SetHost(nullptr);
}

// Without its pack, or with the pack cut short, the program names the file
// and does not start (a window says so in a message box as well).
TEST(DemoTable, WithoutAWholePackTheProgramNamesItAndDoesNotStart) {
  const tctest::TempDir dir("tessik_pack");
  const tctest::ClientFolders built = tctest::Program();
  std::string whole;
  {
    std::ifstream in(built.resources + "/tessik/tessik.paq", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(whole.size(), 1000u);
  tctest::ClientFolders folders{built.name, dir.File("program"), dir.File("program") + "/res"};
  const std::string packs = folders.resources + "/tessik";
  std::filesystem::create_directories(packs);
  struct Case {
    const char* what;
    std::size_t kept;  // bytes of the pack written; 0: no pack
    std::string failure;
  };
  const Case cases[] = {
      {"no pack", 0, "cannot load the resource pack " + packs + "/*.paq: not found"},
      {"cut pack", whole.size() / 2, "cannot load the resource pack " + packs + "/tessik.paq: damaged or not a pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(packs + "/tessik.paq");
    if (c.kept) std::ofstream(packs + "/tessik.paq", std::ios::binary).write(whole.data(), static_cast<std::streamsize>(c.kept));
    host::HeadlessHost host;
    hgetest::PrepareProgram(host, dir, folders, g_HgeEngine);
    tableframe::FrameOptions options;
    options.table = TC_PROGRAM_DEMO_TABLE;
    options.headless = true;
    auto app = std::make_unique<CGameClientApp>();
    EXPECT_EQ(app->RunFrame(options, "tessik"), 1);
    EXPECT_EQ(app->GetFailure().substr(0, c.failure.size()), c.failure);
    app.reset();
    wnd::SetHost(nullptr);
  }
}

}  // namespace
}  // namespace tessik
