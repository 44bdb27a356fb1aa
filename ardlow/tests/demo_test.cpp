// The demo table played through the frame as the program plays it: every
// request it expects is sent, the hand ends in the state the table shows,
// and the screenshot holds the hands, the played cards, the back cards and
// the game-end panel. A test program of its own: the engine is one per
// program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ardlow/tests/TableHarness.h"
#include "audio/mixer.h"
#include "platform/frame/testing/TableRun.h"

namespace ardlow {
namespace {

TEST(DemoTable, PlaysFromSittingDownToTheResult) {
  audio::Mixer::Shared().SetSink(audio::Mixer::Sink::Capture);
  tctest::TableRun<CGameClientApp, CGameClientDlg> run(tctest::Program());
  g_TableScene.SetProgramName("ardlow");
  run.options.output = run.dir;
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  EXPECT_EQ(run.Requests(), (std::vector<std::string>{"expect ready", "expect 1 03", "expect 5 01", "expect 2 021303",
                                                      "expect 3", "expect 2 022818"}));

  // The hand as it ended: the farmers won, the player's 16 cards face up.
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  CHgeTableScene& s = g_TableScene;
  EXPECT_TRUE(s.GameEnd()->bVisible);
  EXPECT_EQ(s.GameEnd()->Score(1), -48);
  EXPECT_EQ(s.Hand(1)->GetCardCount(), 16);
  EXPECT_EQ(s.Hand(0)->GetCardCount(), 11);
  EXPECT_EQ(dlg->m_HistoryScore.GetHistoryScore(0)->lCollectScore, 24);
  EXPECT_TRUE(s.IsButtonVisible(BTN_START));
  const auto& chat = dlg->GetChatLines();
  ASSERT_GE(chat.size(), 4u);

  // What the screenshot shows, at the places the 1194 x 900 view lays out.
  const gdi::Surface shot = run.Shot();
  auto pixel = [&](int x, int y) { return shot.At(x, y) & 0xFFFFFF; };
  const hge::CHgeRect& hand = s.Hand(1)->rect;
  EXPECT_EQ(pixel(static_cast<int>(hand.x2) - 10, static_cast<int>(hand.y2) - 10), 0xFFFFFFu) << "the player's hand";
  const hge::CHgeRect& played = s.Played(2)->rect;
  EXPECT_EQ(pixel(static_cast<int>(played.x2) - 10, static_cast<int>(played.y2) - 10), 0xFFFFFFu)
      << "chair 2's last single";
  const hge::CHgeRect& back = s.BackCards()->rect;
  EXPECT_EQ(pixel(static_cast<int>(back.x1) + 80, static_cast<int>(back.y1) + 110), 0xFFFFFFu) << "a back card face up";
  EXPECT_EQ(pixel(597, 300), 0x183850u) << "the game-end panel";

  // In the middle of the hand, after chair 0's bomb: the player's lord mark
  // and the bomb face up in chair 0's row.
  gdi::Surface mid;
  ASSERT_TRUE(gdi::LoadPng((run.dir + "/ardlow_bomb.png").c_str(), &mid));
  const std::uint32_t lord = mid.At(38 + 5, 900 - 186 + 20 + 24) & 0xFFFFFF;
  EXPECT_TRUE((lord >> 16) > 0xC0 && ((lord >> 8) & 0xFF) > 0x90 && (lord & 0xFF) < 0x40) << std::hex << lord;
  EXPECT_EQ(mid.At(170 + 3 * 20 + 80, 900 / 2 - 30 + 50) & 0xFFFFFF, 0xFFFFFFu) << "chair 0's bomb";
  const std::uint32_t felt = pixel(120, 600);
  EXPECT_TRUE(((felt >> 8) & 0xFF) > (felt >> 16) && ((felt >> 8) & 0xFF) > (felt & 0xFF)) << "the green felt";
}

}  // namespace
}  // namespace ardlow
