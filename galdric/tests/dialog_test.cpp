// The five-jing program's dialog through the frame on the headless host: the
// hu totals beside the seats, the counters kept after a hand, the ordinary
// room, the dialect read again by a play scene, the notice timer, the option
// dialog's radios, the moved texts, and the demo hand played whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fenrow/app/OptionDialog.h"
#include "fenrow/tests/ClientHarness.h"
#include "fenrow/tests/Scenes.h"
#include "fenrow/tests/Fixture.h"
#include "galdric/app/GameClientDlg.h"
#include "win/surface.h"

namespace fenrow {
namespace {

using galdric::CGameClientDlg;
using galdric::FiveJingBuild;
using Harness = apptest::TClientHarness<CGameClientDlg>;
using apptest::SentRequest;
using apptest::PlayScene;
using apptest::TableOptions;
using test::Canvas;

// With the player on chair 1, chair and view seat numbers coincide, so the tests index the view's
// counters by chair.
constexpr WORD kMe = 1;
constexpr WORD kLeft = 2;  // view seat 2

// A server's operate result for one weave; fields not given stay zero. The jing count travels
// separately from the card byte.
TOperateResult<FiveJingBuild> Weave(WORD chair, BYTE action, BYTE card, BYTE jing) {
  TOperateResult<FiveJingBuild> r{};
  r.wOperateChair = chair;
  r.cbAction = action;
  r.cbCardData = card;
  r.cbJingCount = jing;
  return r;
}

TEST(FiveJingDialog, SeatTotalsUseTheFiveJingValuesAndStayUntilStart) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene<FiveJingBuild>({0x02, 0x03}, 0)));
  // The left seat makes a three of 九 with two jing cards, then a claimed four of 大.
  ASSERT_TRUE(t.Send(Weave(kLeft, ACT_DUI, 0x19, 2)));
  // Row three, column 一 and 九, two jing cards: kFiveJingHuTable gives 5.
  EXPECT_EQ(t.View().m_cbHuTotal[2], 5) << "the three-jing build gives 2";
  ASSERT_TRUE(t.Send(Weave(kLeft, ACT_KAIZHAO, 0x24, 0)));
  // A claimed four of a red character adds 4, so 5 + 4 = 9.
  EXPECT_EQ(t.View().m_cbHuTotal[2], 9);
  ASSERT_TRUE(t.Send(Weave(0, ACT_CANG_FOUR, 0x21, 0)));
  ASSERT_TRUE(t.Send(Weave(kMe, ACT_CANG_FIVE, 0x05, 0)));
  // A declared four counts 1 and a declared five counts 2. The left seat's three and claimed four
  // are no declarations and leave its count at 0.
  const BYTE declared[3] = {1, 2, 0};
  for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(t.View().m_cbDeclareCount[seat], declared[seat]) << seat;

  TGameEnd<FiveJingBuild> end{};
  // Neither a providing nor a winning chair: the hand ends without a winner. The counters must
  // outlast this message, which is what kKeepSeatCounters asks for.
  end.wProvideChair = INVALID_CHAIR;
  end.wWinChair = INVALID_CHAIR;
  ASSERT_TRUE(t.Send(end));
  EXPECT_TRUE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_EQ(t.View().m_cbHuTotal[2], 9) << "kept under the result window";
  for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(t.View().m_cbDeclareCount[seat], declared[seat]) << seat;

  // Empties the request list, so the last check sees only what the start button sends. SendMessage
  // returns after the command is handled, so the counters can be read at once.
  t.TakeRequests();
  t.dlg->SendMessage(IDM_START, 0, 0);
  for (int seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(t.View().m_cbHuTotal[seat], 0) << seat;
    EXPECT_EQ(t.View().m_cbDeclareCount[seat], 0) << seat;
  }
  EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{{SentRequest::kReady, 0, {}}}));
}

TEST(FiveJingDialog, ViewResetClearsTheCountersAndDisablesTheResultWindows) {
  Harness t;
  ASSERT_TRUE(t.Scene(PlayScene<FiveJingBuild>({0x02}, 0)));
  // A three of 一 without jing cards is worth 3, so the total is above zero before the reset.
  ASSERT_TRUE(t.Send(Weave(kLeft, ACT_DUI, 0x01, 0)));
  TGameEnd<FiveJingBuild> end{};
  end.wProvideChair = end.wWinChair = INVALID_CHAIR;
  ASSERT_TRUE(t.Send(end));
  ASSERT_TRUE(t.View().m_ScoreWindow.IsWindowEnabled());
  // Enabled by hand, as the score window was just seen to be enabled, so that finding both
  // disabled afterwards can only come from ResetTableView.
  t.View().m_HuWindow.EnableWindow(TRUE);
  t.View().ResetTableView();
  EXPECT_EQ(t.View().m_cbHuTotal[2], 0);
  EXPECT_FALSE(t.View().m_ScoreWindow.IsWindowVisible());
  EXPECT_FALSE(t.View().m_ScoreWindow.IsWindowEnabled());
  EXPECT_FALSE(t.View().m_HuWindow.IsWindowEnabled());
}

TEST(FiveJingDialog, EveryRoomIsOrdinary) {
  for (bool watching : {false, true}) {
    // Room kind 4 must behave like any other under RoomPolicy::kOrdinary: a player gets the start
    // button and its countdown, and ready is sent only on the button.
    Harness t(TableOptions{.watching = watching, .tableKind = 4});
    ASSERT_TRUE(t.Scene(tagSceneFree{0, INVALID_CHAIR}, watching));
    EXPECT_EQ(t.View().m_btStart.IsWindowVisible(), !watching);
    // A watcher has no start button and sends nothing, so the countdown and ready checks apply to
    // the player's pass alone.
    if (watching) {
      EXPECT_TRUE(t.TakeRequests().empty());
      continue;
    }
    EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
    // FiveJingBuild sets no kStartSeconds of its own, so this is the inherited value.
    EXPECT_EQ(t.dlg->GetTimerLeft(), 20u);
    EXPECT_TRUE(t.TakeRequests().empty()) << "no ready before the start button";
    t.dlg->SendMessage(IDM_START, 0, 0);
    EXPECT_EQ(t.TakeRequests(), (std::vector<SentRequest>{{SentRequest::kReady, 0, {}}}));
  }
}

TEST(FiveJingDialog, PlaySceneReadsTheDialectAgain) {
  Harness t;
  // Set to the opposite of the expected value, so that the 1 below can only come from the play
  // scene reading the option again.
  t.dlg->m_nNativeVoice = 0;
  ASSERT_TRUE(t.Scene(PlayScene<FiveJingBuild>({0x02}, 0)));
  EXPECT_EQ(t.dlg->m_nNativeVoice, 1) << "nothing stored: the Tarnholm voices";
  ASSERT_TRUE(t.Send(TOutCard<FiveJingBuild>{0, 0x03}));
  EXPECT_EQ(t.dlg->m_PlayedFiles.back(), "Sound\\Tarnholm方言\\boy\\三.mp3");
  // The second pass stores 0 while the dialog still holds 1; the next scene has to pick up the
  // stored value.
  kDialectOption.Write(0);
  ASSERT_TRUE(t.Scene(PlayScene<FiveJingBuild>({0x02}, 0)));
  EXPECT_EQ(t.dlg->m_nNativeVoice, 0);
}

TEST(FiveJingDialog, UserSittingDownWritesNoChatLine) {
  Harness t;
  const std::size_t lines = t.dlg->GetChatLines().size();
  tableframe::ScriptUser user;
  user.chair = 2;
  user.name = "新来的";
  t.dlg->OnLinkUserEnter(tableframe::MakeUserData(user));
  EXPECT_EQ(t.dlg->GetChatLines().size(), lines);
  // The user did take the chair, so the unchanged line count is not merely a message that went
  // unhandled.
  EXPECT_NE(t.dlg->GetUserData(2), nullptr);
}

TEST(FiveJingDialog, NoticeScrollsOnTimer88888WithItsPeriod) {
  Harness t;
  tagNoticeInfo notice{};
  notice.cbKind = 1;
  // The 100 letters are followed by the record's zero bytes, which end the text.
  std::memset(notice.szText, 'a', 100);
  notice.dwScrollPeriod = 5000;
  ASSERT_TRUE(t.Send(notice));
  EXPECT_EQ(t.View().NoticeTimer(), 88888u);
  const int start = t.View().m_nScrollPos;
  // The clock stops 100 ms short of the 5000 ms period, then passes it by 100 ms: exactly one step
  // of two positions.
  t.host.RunFor(4900);
  EXPECT_EQ(t.View().m_nScrollPos, start) << "no step before the period";
  t.host.RunFor(200);
  EXPECT_EQ(t.View().m_nScrollPos, start + 2);
}

TEST(FiveJingDialog, OptionRadiosAre1006And1007) {
  Harness t;
  // Stores a value that is neither 0 nor 1, to show which radio such a value selects.
  kDialectOption.Write(2);
  t.dlg->m_nNativeVoice = kDialectOption.Read();
  bool quillby = false;
  // The answer has to be queued before ShowGameOptions, since the modal dialog runs inside that
  // call. The radios are read there, while the dialog exists, and carried out in the captured
  // flag.
  t.host.AnswerNextModal([&](HWND dialog) {
    quillby = IsDlgButtonChecked(dialog, 1007) == BST_CHECKED && IsDlgButtonChecked(dialog, 1006) != BST_CHECKED;
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_TRUE(quillby) << "any value but 1 selects the Quillby radio";
  // The default passed is the opposite of the expected value, here and in the second read, so an
  // entry that was not stored fails the check.
  EXPECT_EQ(t.app->GetProfileInt("GlobalOption", "PlayNativeSound0", 1), 0u);

  t.host.AnswerNextModal([&](HWND dialog) {
    CheckRadioButton(dialog, 1006, 1007, 1006);
    return IDOK;
  });
  t.dlg->ShowGameOptions();
  EXPECT_EQ(t.dlg->m_nNativeVoice, 1);
  EXPECT_EQ(t.app->GetProfileInt("GlobalOption", "PlayNativeSound0", 0), 1u);
}

// Pixels of `a` that differ from `b` in a rectangle.
int DiffIn(const Canvas& a, const Canvas& b, const CRect& r) {
  // The right and bottom edges are excluded, and the rectangle is not clipped here, so callers
  // keep it inside both canvases.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
  return n;
}

TEST(FiveJingDialog, StackLineAndDrawnHandLineStartFurtherLeft) {
  Harness t;
  CRect rc;
  t.View().GetClientRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  Canvas with(w, h), without(w, h);
  t.View().SetStackCount(20);
  t.View().DrawTableView(&with.dc, w, h);
  // With a count of 0 no line is drawn, so the two canvases differ only by the stack line. The
  // first band must contain its beginning, and the band ending two pixels before w / 2 - 80 must
  // be untouched.
  t.View().SetStackCount(0);
  t.View().DrawTableView(&without.dc, w, h);
  EXPECT_GT(DiffIn(with, without, CRect(w / 2 - 80, 15, w / 2 - 70, 33)), 0) << "the line starts at w / 2 - 80";
  EXPECT_EQ(DiffIn(with, without, CRect(w / 2 - 100, 15, w / 2 - 82, 33)), 0);

  tagHandResult drawn{};
  drawn.cbDrawn = 1;
  t.View().m_ScoreWindow.ShowResult(drawn);
  // Nothing is drawn on blank, so it stands for the untouched background: letters must appear from
  // x 40 and nothing before x 38.
  Canvas line(352, 368), blank(352, 368);
  t.View().m_ScoreWindow.DrawResult(&line.dc);
  EXPECT_GT(DiffIn(line, blank, CRect(40, 50, 78, 66)), 0) << "the drawn-hand line starts at x 40";
  EXPECT_EQ(DiffIn(line, blank, CRect(0, 40, 38, 70)), 0);
}

// ---- the demo hand ------------------------------------------------------------------------------

TEST(FiveJingDemo, PlaysTheWholeHandAndKeepsTheCountersUnderTheResult) {
  apptest::TTableRun<CGameClientDlg> run("galdric");
  ASSERT_EQ(run.Play(TC_PROGRAM_DEMO_TABLE), 0) << run.Failure();
  EXPECT_EQ(run.Requests(),
            (std::vector<std::string>{"expect ready", "expect 2 1005", "expect 3 0106", "expect 1 02", "expect 3 8000"}));
  CGameClientDlg* dlg = run.Dlg();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetGameStatus(), GS_FREE);
  CGameClientView& view = dlg->m_GameClientView;
  EXPECT_EQ(view.m_ScoreWindow.GetResult().cbWinner, kMe);
  // A three of 一 without jing cards is 3 in kFiveJingHuTable, and it is still there after the hand
  // is over.
  EXPECT_EQ(view.m_cbHuTotal[2], 3) << "the left seat's three of 一, five-jing value";
  EXPECT_EQ(view.m_cbDeclareCount[0], 1);
  EXPECT_EQ(view.m_cbDeclareCount[1], 1);

  // The table as shown: the left seat's total and the declaration counts
  // are those drawn from the final state, not zeros.
  gdi::Surface shot;
  ASSERT_TRUE(gdi::LoadPng(run.options.screenshot.c_str(), &shot));
  // The same recovery of the view's size from the first weave as in the base program's demo test.
  // The picture may be larger, but it must not be smaller, because the comparison below indexes it
  // without clipping.
  const int w = 2 * (view.m_WeaveCards[1][0].m_nX + 148);
  const int h = view.m_WeaveCards[1][0].m_nY + 153;
  ASSERT_LE(w, shot.width);
  ASSERT_LE(h, shot.height);
  // True when every pixel of the rectangle agrees in its low 24 bits; the top byte is ignored. The
  // picture's rows are shot.width long and the canvas's are w, so each has its own stride.
  auto matches = [&](const Canvas& c, const CRect& r) {
    int same = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        same += (shot.pixels[static_cast<std::size_t>(y) * shot.width + x] & 0xFFFFFF) ==
                (c.surface.pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF);
    return same == r.Width() * r.Height();
  };
  Canvas shown(w, h), zeroed(w, h);
  view.DrawTableView(&shown.dc, w, h);
  // The three counters are saved, zeroed for one drawing and put back. The second canvas shows how
  // the table would look if the counters had been cleared with the hand.
  const BYTE kept[3] = {view.m_cbDeclareCount[0], view.m_cbDeclareCount[1], view.m_cbHuTotal[2]};
  view.m_cbDeclareCount[0] = view.m_cbDeclareCount[1] = view.m_cbHuTotal[2] = 0;
  view.DrawTableView(&zeroed.dc, w, h);
  view.m_cbDeclareCount[0] = kept[0];
  view.m_cbDeclareCount[1] = kept[1];
  view.m_cbHuTotal[2] = kept[2];
  // Where the digits are drawn, relative to each seat's face: two declaration counts, then the
  // left seat's hu total.
  const CPoint counters[3] = {view.FacePoint[0] + CPoint(90, 45), view.FacePoint[1] + CPoint(90, 45),
                              view.FacePoint[2] + CPoint(142, 45)};
  for (const CPoint& at : counters) {
    // An area of 11 by 16 pixels around the digits. Matching the kept drawing is not enough, as a
    // misplaced rectangle would match too; differing from the zeroed drawing proves that it covers
    // the number.
    const CRect r(at.x - 1, at.y - 1, at.x + 10, at.y + 15);
    EXPECT_TRUE(matches(shown, r)) << at.x << "," << at.y;
    EXPECT_FALSE(matches(zeroed, r)) << at.x << "," << at.y;
  }
}

}  // namespace
}  // namespace fenrow
