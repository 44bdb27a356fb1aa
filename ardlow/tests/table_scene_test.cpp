// The table scene of the running program: layout with clockwise order, the
// hand animations, the buttons' messages, the back cards turning over and
// what a frame draws (probed on the engine's back buffer).

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ardlow/controls/ControlMessages.h"
#include "ardlow/tests/TableHarness.h"

namespace ardlow {
namespace {

using test::SharedTable;
using test::Table;

TEST(Scene, ClockwiseOrderSwapsTheSideColumns) {
  Table& t = SharedTable();
  t.Layout(1194, 900);
  CHgeTableScene& s = g_TableScene;
  // The order is a stored option and the scene is shared between tests, so it is set explicitly
  // before the starting positions are taken.
  s.SetDeasilOrder(false);
  const POINT frame = s.GetAnchor(CHgeTableScene::ANCHOR_FRAME, 0), name = s.GetAnchor(CHgeTableScene::ANCHOR_NAME, 0);
  const float cards = s.Hand(0)->GetPositionX();
  EXPECT_EQ(frame.x, 8);
  EXPECT_EQ(cards, 86);
  s.SetDeasilOrder(true);
  // The frame keeps its margin of 8 but on the other side: its left edge goes to 1194 - 164 =
  // 1030. The hand's position is mirrored too, from 86 to 1108, and seat 2 takes the left column
  // that seat 0 had.
  EXPECT_EQ(s.GetAnchor(CHgeTableScene::ANCHOR_FRAME, 0).x, 1194 - 164);
  EXPECT_EQ(s.GetAnchor(CHgeTableScene::ANCHOR_NAME, 0).x, 1194 - 164 + 35);
  EXPECT_EQ(s.Hand(0)->GetPositionX(), 1194 - 86);
  EXPECT_EQ(s.GetAnchor(CHgeTableScene::ANCHOR_FRAME, 2).x, 8);
  EXPECT_EQ(kDeasilOrderOption.Read(), 1);
  // Going back must restore the captured positions exactly; it also leaves the stored option off
  // for later tests.
  s.SetDeasilOrder(false);
  EXPECT_EQ(s.GetAnchor(CHgeTableScene::ANCHOR_FRAME, 0).x, frame.x);
  EXPECT_EQ(s.GetAnchor(CHgeTableScene::ANCHOR_NAME, 0).y, name.y);
  EXPECT_EQ(s.Hand(0)->GetPositionX(), cards);
}

TEST(Scene, HandAnimations) {
  CHgeTableScene& s = g_TableScene;
  SharedTable();
  struct Case {
    BYTE type, count;
    bool rocket, bomb, plane, straight;
  };
  // The type alone doesn't decide. HAND_THREE_WITH_PAIR plays the plane with 10 cards, which is
  // two triples with their pairs, but nothing with 5. A plain pair starts none of the four.
  const Case cases[] = {
      {HAND_ROCKET, 2, true, false, false, false},     {HAND_BOMB, 4, false, true, false, false},
      {HAND_THREE_WITH_PAIR, 10, false, false, true, false}, {HAND_THREE_WITH_PAIR, 5, false, false, false, false},
      {HAND_PLANE, 6, false, false, true, false},      {HAND_STRAIGHT, 5, false, false, false, true},
      {HAND_PAIR, 2, false, false, false, false},
  };
  for (WORD seat = 0; seat < 3; ++seat)
    for (const Case& c : cases) {
      // The players outlive each case, so one left running would be taken for the effect of the
      // next hand. Only the straight has a player per seat; the other three are shared.
      s.Rocket().Stop();
      s.Bomb().Stop();
      s.Plane().Stop();
      s.Straight(seat).Stop();
      s.PlayHandAnimation(seat, c.type, c.count);
      // The casts make a failure print numbers, since a BYTE would be streamed as a character.
      EXPECT_EQ(s.Rocket().IsPlaying(), c.rocket) << int(c.type) << "/" << int(c.count);
      EXPECT_EQ(s.Bomb().IsPlaying(), c.bomb) << int(c.type);
      EXPECT_EQ(s.Plane().IsPlaying(), c.plane) << int(c.type) << "/" << int(c.count);
      EXPECT_EQ(s.Straight(seat).IsPlaying(), c.straight) << int(c.type);
    }
  s.Plane().Stop();
}

TEST(Scene, WantsFramesOnlyWhileSomethingPlaysToItsEnd) {
  SharedTable();
  CHgeTableScene& s = g_TableScene;
  s.ResetScene();
  // Earlier tests use the same scene, and any of these players still running could make
  // WantsFrames true before the test has started anything.
  for (CAnimationPlayer* p : {&s.Rocket(), &s.Bomb(), &s.DealAnimation(), &s.TurnClock(), &s.Reveal(0), &s.Reveal(1),
                              &s.Reveal(2)})
    p->Stop();
  for (WORD seat = 0; seat < 3; ++seat)
    for (CAnimationPlayer* p : {&s.Warning(seat), &s.Straight(seat), &s.PairStraight(seat)}) p->Stop();
  s.Plane().Stop();
  EXPECT_FALSE(s.WantsFrames());
  // The turn clock and the warning may run for as long as a player thinks, so they must not ask
  // for continuous frames. The bomb ends by itself and does.
  s.TurnClock().Play();
  s.Warning(0).Play();
  EXPECT_FALSE(s.WantsFrames()) << "a waiting table rests between the countdown's ticks";
  s.Bomb().Play();
  EXPECT_TRUE(s.WantsFrames());
  s.Bomb().Stop();
  s.TurnClock().Stop();
  s.Warning(0).Stop();
}

TEST(Scene, EachButtonSendsItsMessageOnlyWhenEnabled) {
  SharedTable();
  CHgeTableScene& s = g_TableScene;
  std::vector<std::pair<UINT, WPARAM>> sent;
  // The scene's own handler is set aside and put back at the end. The replacement refers to the
  // local vector, so it must not stay in the shared scene after this test.
  auto keep = std::move(s.m_SendCommand);
  s.m_SendCommand = [&sent](UINT message, WPARAM wParam) { sent.emplace_back(message, wParam); };
  // Entry n belongs to control 1100 + n: for example 1106 is entry 6 and sends a call score of
  // 255, the value for no call.
  const std::pair<UINT, WPARAM> expected[19] = {
      {IDM_OUT_CARD, 0},   {IDM_TRUSTEE, 1},    {IDM_TRUSTEE, 0},    {IDM_CALL_SCORE, 1}, {IDM_CALL_SCORE, 2},
      {IDM_CALL_SCORE, 3}, {IDM_CALL_SCORE, 255}, {IDM_HINT, 0},     {IDM_PASS_CARD, 0},  {IDM_DOUBLE, 1},
      {IDM_DOUBLE, 0},     {IDM_SORT_CARDS, 0}, {IDM_QUICK_PICK, 2}, {IDM_QUICK_PICK, 1}, {IDM_QUICK_PICK, 4},
      {IDM_QUICK_PICK, 3}, {IDM_START, 0},      {IDM_AFTER_END, 1},  {IDM_AFTER_END, 0}};
  for (int id = 1100; id <= 1118; ++id) {
    hge::CHgeGuiControl* button = s.GetGui()->GetControl(id);
    ASSERT_NE(button, nullptr) << id;
    // Visibility is set for each button in turn because a command can hide or show others, as the
    // trustee pair does. With the button visible, being disabled is the only reason left for it to
    // send nothing.
    button->bVisible = true;
    button->bEnabled = false;
    s.OnGuiCommand(id);
    EXPECT_TRUE(sent.empty()) << id << " disabled";
    button->bEnabled = true;
    s.OnGuiCommand(id);
    // This has to be an ASSERT because the next line reads the first element.
    ASSERT_EQ(sent.size(), 1u) << id;
    EXPECT_EQ(sent[0], expected[id - 1100]) << id;
    sent.clear();
  }
  s.OnGuiCommand(1007);  // the back cards' control
  EXPECT_TRUE(sent.empty());
  // Control 1102 sent trustee 0 after 1101 had sent 1, so the pair ends in the off state.
  EXPECT_TRUE(s.IsButtonVisible(BTN_TRUSTEE_ON)) << "trustee off shows the on button again";
  EXPECT_FALSE(s.IsButtonVisible(BTN_TRUSTEE_OFF));
  s.m_SendCommand = std::move(keep);
  s.ResetScene();
}

TEST(Scene, BackCardsTurnOverOneAfterAnother) {
  Table& t = SharedTable();
  CHgeTableScene& s = g_TableScene;
  // The order is that of the wire record: the flag, three back cards, the banker's chair and the
  // score.
  const CMD_S_DoubleStart start{1, {0x13, 0x14, 0x2C}, 0, 2};
  t.Fresh();
  ASSERT_TRUE(t.Message(SC_DOUBLE_START, start));
  CHgeBackCardControl* back = s.BackCards();
  EXPECT_EQ(back->GetRevealStep(), 0u);
  std::vector<std::vector<BYTE>> shown;
  for (int k = 0; k < 3; ++k) {
    // Stopping the player stands in for the animation running out. The step advances only in the
    // frame that follows, so Frame must come before the cards are read.
    s.Reveal(k).Stop();  // its turn has ended
    t.Frame();
    std::vector<BYTE> cards;
    // A card that has not been turned yet is listed as 0, so the first round gives 0x13, 0, 0.
    for (const tagCardItem& item : back->Items()) cards.push_back(item.cbCardData);
    shown.push_back(cards);
    // The step counts the cards turned, 1 and then 2, but after the third it becomes kRevealDone
    // and not 3.
    EXPECT_EQ(back->GetRevealStep(), k < 2 ? std::uint32_t(k + 1) : CHgeBackCardControl::kRevealDone);
  }
  EXPECT_EQ(shown[0], (std::vector<BYTE>{0x13, 0, 0}));
  EXPECT_EQ(shown[1], (std::vector<BYTE>{0x13, 0x14, 0}));
  EXPECT_EQ(shown[2], (std::vector<BYTE>{0x13, 0x14, 0x2C}));
  EXPECT_FALSE(s.GetDoubleRound());
}

TEST(Scene, TaskLinesReadTheFramesTasks) {
  SharedTable();
  tagTaskItem task{};
  std::snprintf(task.szTaskName, sizeof task.szTaskName, "win");
  task.wProgress = 2;
  task.wGoal = 5;
  g_TableScene.RefreshTaskLines({task});
  ASSERT_EQ(g_TableScene.TaskLines().size(), 1u);
  // The literal is split because a hex escape takes in every hex digit that follows; unsplit, the
  // 2 would become part of the escape.
  EXPECT_EQ(g_TableScene.TaskLines()[0], "win\xA3\xBA" "2/5");
  g_TableScene.ClearTaskLines();
}

TEST(Scene, AFrameDrawsTheHandTheBankerAndTheEndPanel) {
  Table& t = SharedTable();
  t.Layout(1194, 900);
  t.Fresh();
  CHgeTableScene& s = g_TableScene;
  const BYTE hand[] = {0x01, 0x12, 0x23, 0x34};
  s.Hand(1)->SetCards(hand, 4);
  s.Hand(1)->SetShowFaces(true);
  s.SetBanker(1, 2);
  // Pixels are read from the back buffer, so a change to the scene shows up only after a frame has
  // been drawn.
  t.Frame();
  const hge::CHgeRect& r = s.Hand(1)->rect;
  EXPECT_EQ(t.Pixel(static_cast<int>(r.x2) - 10, static_cast<int>(r.y2) - 10), 0xFFFFFFu) << "a card face";
  const POINT lord = s.GetAnchor(CHgeTableScene::ANCHOR_BANKER, 1);
  const std::uint32_t gold = t.Pixel(lord.x + 5, lord.y + 24);
  // The mark is tested by range, with strong red, fairly strong green and little blue, so small
  // differences in shading don't fail it.
  EXPECT_TRUE((gold >> 16) > 0xC0 && ((gold >> 8) & 0xFF) > 0x90 && (gold & 0xFF) < 0x40) << std::hex << gold
                                                                                           << ": the lord mark";
  // The probe is halfway across the 1194 layout. It is read before the panel is shown, so the
  // comparison doesn't depend on the table's own colour there.
  const std::uint32_t before = t.Pixel(597, 300);
  s.GameEnd()->SetVisible(true);
  t.Frame();
  EXPECT_NE(t.Pixel(597, 300), before) << "the end panel over the table";
  s.GameEnd()->SetVisible(false);
  s.ResetScene();
}

TEST(Scene, TheBankersStakeHoldsAtTheRangesEnds) {
  Table& t = SharedTable();
  CHgeTableScene& s = g_TableScene;
  // The stake is base times score, held at the ends of the 64-bit range. INT64_MAX / 2 + 1 is
  // 2^62, and three times that would wrap to a negative number; INT64_MIN times 2 would wrap to 0.
  // A score of 0 gives 0 even at the lower end, and 255 shows that the whole byte is used as
  // unsigned: -7 x 255 = -1785.
  const struct {
    std::int64_t base;
    BYTE score;
    std::int64_t stake;
  } cases[] = {
      {10, 3, 30},
      {INT64_MAX / 2 + 1, 3, INT64_MAX},
      {std::int64_t{1} << 61, 12, INT64_MAX},
      {INT64_MIN, 2, INT64_MIN},
      {INT64_MIN, 0, 0},
      {-7, 255, -1785},
  };
  for (const auto& c : cases) {
    s.SetBaseScore(c.base);
    s.SetBanker(0, c.score);
    EXPECT_EQ(s.GetBankerStake(), c.stake) << c.base << " x " << int{c.score};
    // Drawing a frame for each case takes the extreme values through the painting code as well.
    t.Frame();
  }
  s.ResetScene();
}

}  // namespace
}  // namespace ardlow
